#pragma once
// The grid of a window over a Dataset: the columns it shows and their order (by name; the
// catalogue gives captions and formats through the Dataset), the current row kept in step
// with the view's selection both ways and by its key across reopenings, a colour per row
// (computed once per row, again after the data changes) and the "no rows" check.

#include <QAbstractProxyModel>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

#include <QTableView>

#include "Dataset.h"

namespace plataforma {



class GradeDados : public QAbstractProxyModel {
    Q_OBJECT
public:
    // colunas: the columns shown, in this order; empty shows every column of the dataset.
    explicit GradeDados(Dataset* dados, const QStringList& colunas = {}, QObject* parent = nullptr);
    ~GradeDados() override;

    Dataset* dados() const { return m_dados; }
    void definirColunas(const QStringList& colunas);
    QStringList colunas() const;            // the names shown, in order
    int colunaDe(const QString& nome) const;  // column of the grid, -1 when not shown
    QString nomeDaColuna(int coluna) const;

    // The row's background (a QColor or QBrush, or an invalid QVariant for the default),
    // asked once per row and kept until the data changes.
    using RegraDeCor = std::function<QVariant(const Dataset& dados, int linha)>;
    void definirCorDaLinha(RegraDeCor regra);

    // The view shows this grid; its current row and the dataset's current row follow each
    // other from now on.
    void ligar(QTableView* view);
    QTableView* view() const { return m_view; }

    // The "no rows" check: no open dataset, no row, or no current row.
    bool semLinhas() const;
    // The key of the current row (null when there is none); the edit, delete and choose
    // actions act on this key.
    QVariant chaveAtual() const { return m_chave; }
    // Puts the dataset's cursor back on the row of the current key, reading on when the row
    // is further down; false when that row is no longer in the listing.
    bool irParaChaveAtual();
    // A window opening anew starts on the first row of its listing, not on the row another
    // window left current.
    void esquecerLinha();
    // Every field of the row with the current key (empty when that row is gone).
    QVariantMap registroAtual();

    // --- model -----------------------------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    bool hasChildren(const QModelIndex& parent = {}) const override;

private:
    void mapearColunas();
    void cursorMudou();
    void selecaoMudou(const QModelIndex& atual);
    void aposReabrir();
    void mostrarLinhaAtual();
    int linhaDaChave(const QVariant& chave, bool lerAdiante) const;

    QPointer<Dataset> m_dados;
    QPointer<QTableView> m_view;
    QStringList m_nomes;      // as asked
    QList<int> m_mapa;        // grid column -> dataset column
    RegraDeCor m_regraDeCor;
    mutable QHash<int, QVariant> m_cores;
    QVariant m_chave;
    QVariant m_chaveAntes;  // the key before a reopening, put back once it is open
    bool m_sincronizando = false;
    bool m_reiniciando = false;  // a change of rows is being announced
};

}  // namespace plataforma
