#pragma once
// The report engine: a template (Modelo) over named record sets, laid out page by page.
// The rows of the listed record set are read once, in order, into a spool file on disk while
// the pages are counted, so memory does not grow with the number of rows; a page is drawn
// again on demand from where it starts in the spool. Drawing is in tenths of a millimetre.

#include <QImage>
#include <QMap>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

#include "Dataset.h"

class QPainter;
class QPagedPaintDevice;

namespace relatorios {

// Rows the caller already holds (a chart's figures), handed over in place of a statement.
// A QImage value prints through an image item ("Conjunto.COLUNA").
struct Tabela {
    QStringList colunas;                      // upper case
    std::vector<plataforma::FieldInfo> info;  // how each column prints, in the same order
    QList<QVariantList> linhas;
};

// A column worked out from each row of the listed record set once it is read (a PIX code
// from an instalment's amount and number); a template uses it as any other column.
struct Calculada {
    QStringList le;                                              // the columns it reads (upper case)
    std::function<QVariant(const QVariantList& valores)> valor;  // given their values, in that order
};

// A named record set handed to a template: its statement with every value bound.
struct Fonte {
    QString sql;
    QVariantMap valores;
    QString conexao;  // empty: the main connection
    // For a sub-band's record set: bound parameter (without ':') -> column of the master row.
    QMap<QString, QString> mestre;
    // When set, the record set is these rows and the statement is not used (not for
    // sub-bands).
    std::shared_ptr<const Tabela> tabela = {};
    // Of the listed record set: columns worked out from each row, by name (upper case).
    QMap<QString, Calculada> calculadas = {};
};
using Fontes = QMap<QString, Fonte>;

// The salon's data, the record set every printed list carries in its header ("Empresa").
Fonte fonteDaEmpresa();

class Relatorio {
public:
    Relatorio();
    ~Relatorio();
    Relatorio(const Relatorio&) = delete;
    Relatorio& operator=(const Relatorio&) = delete;

    // Reads the template, opens its record sets and checks every name it uses. False with a
    // Portuguese message naming the file when something is missing or broken.
    bool preparar(const QString& arquivoModelo, const Fontes& fontes, QString& erro);

    // Counts pages for about `ms` milliseconds (reading rows as it goes); true once the last
    // page is known. A failure while reading ends the counting and is kept in erro().
    bool paginar(int ms);
    bool paginacaoCompleta() const { return m_completa; }
    int paginasProntas() const { return m_prontas; }  // pages that can be drawn
    int totalPaginas() const { return m_completa ? m_prontas : -1; }
    qint64 linhasLidas() const { return m_lidas; }
    QString erro() const { return m_erro; }
    QString titulo() const;

    // Page size in tenths of a millimetre.
    QSizeF tamanhoPagina() const;
    // Draws a page (from 0) on a painter whose unit is a tenth of a millimetre.
    void desenharPagina(int pagina, QPainter& p);
    // The page as a picture at a given scale (pixels per tenth of a millimetre).
    QImage imagemDaPagina(int pagina, double escala);

    // Both count the pages first (the progress answers false to cancel), then draw them all.
    using Progresso = std::function<bool(int feitas, int total)>;
    bool gravarPdf(const QString& caminho, QString& erro, const Progresso& progresso = {});
    bool imprimir(QPagedPaintDevice& dispositivo, int dpi, QString& erro, const Progresso& progresso = {});
    // The rows of the listed record set, as printed, for spreadsheets: UTF-8, ";" between fields.
    bool gravarCsv(const QString& caminho, QString& erro, const Progresso& progresso = {});

    struct Dados;

private:
    bool completar(const Progresso& progresso, QString& erro);
    bool desenharTodas(QPagedPaintDevice& d, int dpi, const Progresso& progresso, QString& erro);

    std::unique_ptr<Dados> d;
    bool m_completa = false;
    int m_prontas = 0;
    qint64 m_lidas = 0;
    QString m_erro;
};

}  // namespace relatorios
