#pragma once
// A grid model for tables of any size: it reads rows in windows, by key, never the whole
// result.
//
// The order is a keyset: a unique, never-NULL key column (the table's code), optionally
// preceded by a non-unique column (a name, a date) for a composite (column, key) order,
// ascending or descending. NULLs of the leading column come where Firebird puts them: first
// ascending, last descending. A grid over such an order needs an index on (column, key) (or
// on the key alone) to open at once; without one the engine sorts the table on every window.
//
// How it reads:
// - Rows come in windows of `linhasPorJanela`, each read by one prepared statement that
//   starts from a key ("the 64 rows from key k on"); at most `janelasGuardadas` windows stay
//   in memory, the least recently used going first. Memory does not grow with the table.
// - At opening the first window and the last row (read from the other end of the index)
//   are read; the row count is estimated from the keys at both ends, and a worker on a
//   second attachment counts the rows and takes every 64th key (the anchors) in the
//   background. Until they arrive a row far from both ends is found by interpolating its key
//   (integer keys), or by continuing from a neighbouring window. When the anchors arrive and
//   differ from the estimate (gaps in the keys), the rows are placed again quietly: the
//   view's current row stays on its key.
// - Reads run on an attachment of the model's own, in one read-only read-committed
//   transaction (see LeituraFirebird.h): a grid left open holds back nothing in the engine.
//   A grid that goes leaves its attachment for the next one (tomarConexaoLeitura); fechar()
//   detaches it for good.
//
// Captions, display formats and kinds of the columns come from the catalogue
// (plataforma::fieldInfo), so values show exactly as Dataset shows them. Statements stay
// prepared from one opening to the next; fechar() drops them with the attachment. For a full
// grid painted quickly, set a DelegadoSimples on the view; fit its columns with
// ajustarColunasATela (AjusteDeColunas.h), which measures one screenful.
//
// What a window uses:
//   GradeJanelada grade(formBanco->alvo());
//   OrdemGrade o;  o.tabela = "CAIXA";  o.chave = "CAIXA_CODIGO";  o.descendente = true;
//   grade.abrir(o);                      // throws DbError
//   view->setModel(&grade);
//   grade.vazia();                       // the "no rows" check
//   grade.chaveDaLinha(row);             // the record an edit/delete/pick acts on
//   grade.linhaDaChave(codigo);          // e.g. a record just saved, to make it current
//   grade.atualizar();                   // other workstations wrote: re-read, current row kept
// Positions are never a record's identity: act on chaveDaLinha(currentIndex().row()).

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

#include "Dataset.h"
#include "Firebird.h"
#include "Planilha.h"

class QThread;

namespace plataforma {

class ConexaoLeitura;
class Interrupcao;
class ComandoLeitura;

// A column the grid computes for each row, from an expression the program writes (never text
// the user typed): a name from another table looked up by key, say
// "(SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = CAIXA_FUNCIONARIO)". Such a column
// is only shown: the order and the filter never use it.
struct ColunaCalculada {
    QString nome;       // the column's name in the grid (a plain identifier)
    QString expressao;  // the value of one row, a scalar expression over the table's columns
    QString rotulo;     // its caption
};

struct OrdemGrade {
    QString tabela;           // the table read; also where the captions are looked up
    QStringList colunas;      // the columns shown, in order; empty: every column but blobs.
                              // The name of a calculated column puts it in its place.
    QList<ColunaCalculada> calculadas;  // shown after the table's when colunas does not place them
    QString chave;            // unique and never NULL (the table's code)
    QString colunaOrdem;      // optional: a non-unique column ordered before the key
    bool descendente = false; // both columns in the same direction
    // Optional fixed condition, written by the program (never text the user typed), with '?'
    // marks for its values ("CAIXA_DATA >= ?").
    QString filtro;
    QVariantList valoresFiltro;  // for the filter's marks, in order; always bound
    // Optional captions by column name, in place of the catalogue's labels.
    QHash<QString, QString> titulos;
    // Optional: the same rows (same key and order column) read from another table or view by
    // another condition, which the engine finds faster as a whole than by walking the order
    // (a search whose matches are few next to the table). The background count and anchors
    // read every row, so they read them this way; the windows still read `tabela`.
    QString tabelaTodas;
    QString filtroTodas;
    QVariantList valoresTodas;
    // Optional: at most this many rows are expected (a search that found few matches, each
    // read of them sorting all it found). The grid then reads them all in one statement and
    // knows its count at once: no last row, no estimate, no background count, each of which
    // would find and sort them all again. More rows than this (up to what the grid keeps in
    // memory), and the grid reads as any other.
    int lerTodasAte = 0;
};

class GradeJanelada : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int linhasPorJanela = 64;
    static constexpr int janelasGuardadas = 64;

    explicit GradeJanelada(const FirebirdTarget& alvo, QObject* parent = nullptr);
    ~GradeJanelada() override;

    // Opens the grid on this order (closing any earlier one). Throws DbError when the
    // database refuses the statement or cannot be reached.
    void abrir(const OrdemGrade& ordem);
    // Closes the grid and its attachment.
    void fechar();
    bool aberta() const { return m_aberta; }
    const OrdemGrade& ordem() const { return m_ordem; }
    const FirebirdTarget& alvo() const { return m_alvo; }
    // Every row of the grid's filter in its order, in the columns it shows with their
    // captions and formats: what an export to a spreadsheet writes. The grid must be open.
    ConsultaPlanilha consultaPlanilha() const;

    // True when the grid has no row at all.
    bool vazia() const { return m_aberta && m_linhas == 0; }
    // True once the row count is known exactly (the anchors arrived or the table is small).
    bool contagemExata() const { return m_exata; }
    // The anchors are computed at every opening and refresh unless this is turned off (to
    // measure or test the estimated state); calcularAncoras() then starts them by hand.
    // A whole table in the order of its integer key places its rows by the keys at both
    // ends, so its count waits until a row away from the first and the last screenfuls is
    // read (or until it is waited for): the count of a whole cash book walks a million rows
    // on the server, at every opening and refresh, for a list mostly looked at by its end.
    void setAncorasAutomaticas(bool sim) { m_ancorasAutomaticas = sim; }
    void calcularAncoras();
    // True while the anchors are being computed.
    bool contando() const { return m_trabalhador != nullptr; }
    // Waits (running events) until the row count is exact, starting the count when it has
    // not started; false when it timed out.
    bool esperarContagem(int milissegundos = 30000);

    // The key of a row (reading its window when needed); null outside the rows.
    QVariant chaveDaLinha(int linha) const;
    // The row that shows this key now, or -1 when the grid has no such row. Keys far from
    // the rows read are found with a few reads of at most a window each, never by counting:
    // while the count is estimated, a row far from both ends is placed where the anchors
    // were before the last refresh (or by interpolating its sort key between the first and
    // the last row), and placed exactly, quietly, when the anchors arrive.
    int linhaDaChave(const QVariant& chave);
    // A column's value in a row, as Dataset gives it (money as whole reais in a double).
    QVariant valor(int linha, const QString& coluna) const;
    int indiceDaColuna(const QString& coluna) const;
    QString nomeDaColuna(int coluna) const;
    FieldInfo infoDaColuna(int coluna) const;

    // Reads again what other workstations (or this one) wrote: the row count is estimated
    // again, the anchors are recomputed, and every row the view holds (its current row, its
    // selection) stays on its key. Throws DbError.
    void atualizar();

    // Drops the grid's attachment and its statements (the server restarted, the program
    // reconnected) and, when open, reads again on a fresh one. A failure is reported
    // through falhou.
    void renovarConexao();

    // Statements run for windows since opening (for measuring and testing the read path).
    int leituras() const { return m_leituras; }
    // Milliseconds spent reading from the database and converting rows, in this grid's life.
    double tempoDeLeitura() const { return m_msLeitura; }
    int janelasEmMemoria() const { return int(m_janelas.size()); }
    // Each statement the grid runs on the user's behalf, as it runs (the benchmark runs the
    // same ones through the engine alone); the anchors' worker is not included.
    struct Leitura {
        QString sql;
        QVariantList valores;
        bool preparada;  // prepared by this call
        bool executada;  // false: only prepared, to describe the columns
    };
    void setRegistroDeLeituras(std::function<void(const Leitura&)> registro) {
        m_registro = std::move(registro);
    }
    // The background of a row (the BackgroundRole of each of its cells), computed from its
    // values through valor(linha, coluna); an invalid value leaves the view's own.
    void setCorDaLinha(std::function<QVariant(int linha)> cor) { m_corDaLinha = std::move(cor); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

signals:
    // The exact row count arrived (the rows may have been placed again).
    void contagemConcluida(int linhas);
    // A read failed (a lost connection): the message for the user. The rows read stay.
    void falhou(const QString& mensagem);

private:
    struct Posicao {  // a row's place in the order: (leading column, key)
        QVariant coluna;
        QVariant chave;
    };
    using Linha = std::vector<QVariant>;  // the select list, shown columns first
    struct Janela {
        std::vector<Linha> linhas;  // rows of positions [inicio, inicio + linhas.size())
        int inicio = 0;
        quint64 uso = 0;
    };
    struct Coluna {
        QString nome;
        FieldInfo info;
    };

    // Runs a statement of the grid, preparing it the first time.
    ComandoLeitura& executar(const QString& sql, const QVariantList& valores) const;
    // The grid's attachment, taken when it has none.
    ConexaoLeitura& conexao() const;
    // A read of the user's that failed: reported; a lost connection drops the attachment and
    // is reported once.
    void falhaDeLeitura(const DbError& e) const;
    // Drops the attachment when the error says it is dead; reads wait for the next refresh.
    void largarConexaoPerdida(const DbError& e) const;
    void limpar();
    QString sqlBase() const;
    // Rows in the order (or against it when reverso) from a position (the start when null),
    // at most n. Inclusive: the position's own row comes too.
    std::vector<Linha> buscar(bool reverso, const Posicao* de, bool inclusivo, int n) const;
    std::vector<Linha> buscarSegmento(bool reverso, int segmento, const Posicao* de,
                                      bool inclusivo, int n) const;
    Posicao posicaoDe(const Linha& l) const;
    int comparar(const Posicao& a, const Posicao& b) const;  // in the grid's order
    const Janela* janela(int indice) const;
    Janela carregar(int indice) const;
    const Linha* linha(int row) const;
    void estimar();
    void iniciarAncoras();
    // The count waits for a row away from both ends (see setAncorasAutomaticas).
    bool contarQuandoPreciso() const;
    void pedirContagem() const;
    void aplicarAncoras(quint64 geracao, std::vector<Posicao> ancoras, int total);
    // Where the row of this position is likely to be while the count is not exact; `antes`:
    // the rows right before it, the nearest first; `desde`: it and the rows after it.
    int linhaEstimada(const Posicao& p, const std::vector<Linha>& antes,
                      const std::vector<Linha>& desde) const;
    std::optional<Posicao> posicaoDaChave(const QVariant& chave) const;
    void guardarJanela(int indice, Janela j) const;
    // Puts the model in a new state (windows dropped, count changed) keeping every row the
    // views hold on its key.
    // trocarEstado returns the new row count.
    void reorganizar(const std::function<int()>& trocarEstado);
    // Cancels the anchors' worker; waits for every cancelled one to end when asked.
    void pararAncoras(bool esperar = false);
    void relatarErro(const DbError& e) const;

    FirebirdTarget m_alvo;
    OrdemGrade m_ordem;
    bool m_aberta = false;
    mutable std::unique_ptr<ConexaoLeitura> m_conexao;
    // The attachment was found dead: reads give blank rows, untold, until the grid is read
    // again (atualizar, abrir) or renewed.
    mutable bool m_semConexao = false;
    mutable QHash<QString, std::shared_ptr<ComandoLeitura>> m_comandos;
    std::vector<Coluna> m_colunas;  // shown
    QStringList m_selecao;          // the select list
    QString m_sqlBase, m_qChave, m_qOrdem;  // "SELECT ... FROM ...", quoted names
    QString m_qChaveSemIndice, m_qOrdemSemIndice;  // the same values, no index serving them
    int m_idxChave = -1;
    int m_idxOrdem = -1;
    bool m_chaveInteira = false;
    bool m_ordemAnulavel = false;

    int m_linhas = 0;    // what rowCount reports
    int m_contagem = 0;  // the count of the current state (estimated or exact)
    bool m_exata = false;
    bool m_ancorasAutomaticas = true;
    std::vector<Posicao> m_ancoras;  // the position of every linhasPorJanela-th row
    // The anchors before the grid was read again, until the new ones arrive.
    std::vector<Posicao> m_ancorasAnteriores;
    Posicao m_primeira, m_ultima;  // the first and the last row when the count was estimated
    QVariant m_primeiraChave, m_ultimaChave;  // for interpolating integer keys

    mutable QHash<int, Janela> m_janelas;
    mutable quint64 m_relogio = 0;
    mutable int m_leituras = 0;
    mutable double m_msLeitura = 0;

    std::function<void(const Leitura&)> m_registro;
    std::function<QVariant(int)> m_corDaLinha;
    QHash<QString, QString> m_expressoes;  // calculated columns: name -> expression
    QThread* m_trabalhador = nullptr;
    std::vector<QThread*> m_aposentados;  // cancelled, ending on their own
    std::shared_ptr<Interrupcao> m_cancelar;
    quint64 m_geracao = 0;
};

// The statement of the rows a grid opened on this order shows (its filter and its order),
// with named values (":f1"...): what a printed list reads, so it prints exactly the rows of
// the window.
std::pair<QString, QVariantMap> consultaDaGrade(const OrdemGrade& o);

// After the program reconnected to the database: drops the kept reading attachments and
// gives every grid of this thread a fresh one, read again.
void renovarConexoesDeLeitura();

}  // namespace plataforma
