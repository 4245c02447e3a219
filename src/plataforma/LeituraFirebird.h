#pragma once
// A read path straight through the Firebird client library, beside the Qt connection.
//
// Qt's driver starts every transaction as a read-write snapshot: a grid left open on it holds
// back the engine's garbage collection for as long as the window stays open, and the driver
// asks the catalogue about every scaled column of every statement it runs. A grid browses
// instead on an attachment of its own, in ONE read-only read-committed transaction kept for
// the attachment's life (it sees every commit as it happens and holds nothing back), with
// statements prepared once and run many times.
//
// Values come out exactly as the Qt driver gives them for the same rows (the tests compare
// both): integers as int/qlonglong, scaled decimals as double, DOUBLE as double, DATE as
// QDate, TIME as QTime, TIMESTAMP as QDateTime, VARCHAR as QString (UTF-8), blobs (text ones
// too) as QByteArray of their bytes, BOOLEAN as bool, NULL as a null QVariant. CHAR
// comes with its trailing blanks removed (the driver pads it to its byte length, which says
// nothing about the characters stored).
//
// One connection and its statements belong to one thread at a time.

#include <QString>
#include <QVariant>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "Dataset.h"
#include "Firebird.h"

namespace plataforma {

class ConexaoLeitura {
public:
    // Attaches to the database the Qt connection uses (the embedded engine for a local file,
    // "host/port:path" for a server) and starts the read transaction. Throws DbError.
    explicit ConexaoLeitura(const FirebirdTarget& alvo);
    ~ConexaoLeitura();
    ConexaoLeitura(const ConexaoLeitura&) = delete;
    ConexaoLeitura& operator=(const ConexaoLeitura&) = delete;

    const FirebirdTarget& alvo() const { return m_alvo; }
    // Whether the engine still answers on this attachment.
    bool responde();
    // Asks the engine to end the statement running on this attachment now (it fails with
    // "cancelled" in the thread that runs it). May be called from another thread.
    void interromper();
    unsigned int* banco() { return &m_banco; }
    unsigned int* transacao() { return &m_transacao; }

private:
    FirebirdTarget m_alvo;
    unsigned int m_banco = 0;
    unsigned int m_transacao = 0;
};

// A reading one thread does and another may stop: the engine ends the statement at once
// instead of finishing work nobody waits for any more (a count of a list already closed).
class Interrupcao {
public:
    // The attachment now reading (nullptr before it goes). Once stopped, it is stopped too.
    void associar(ConexaoLeitura* conexao);
    // Marks the reading stopped and ends what its attachment is running.
    void interromper();
    bool interrompida() const { return m_interrompida.load(std::memory_order_relaxed); }

private:
    std::mutex m_mutex;
    ConexaoLeitura* m_conexao = nullptr;
    std::atomic_bool m_interrompida{false};
};

// Reading attachments kept between grids. A new attachment costs the engine more than the
// attach itself: its first statement, and its first statement on each table, take about a
// millisecond more than on an attachment that has read before, which would double the data
// time of every window that opens a grid. So a grid gives its attachment back when it goes,
// and the next grid of the same database takes it (its read-only read-committed transaction
// holds nothing back while it waits). At most two wait, and only for the program's main
// thread; a kept attachment that no longer answers (a server that restarted) is dropped and
// a new one made.
//
// Takes a kept attachment to this database, or attaches anew. Throws DbError.
std::unique_ptr<ConexaoLeitura> tomarConexaoLeitura(const FirebirdTarget& alvo);
// Keeps the attachment for the next grid (on the main thread; elsewhere it detaches).
void devolverConexaoLeitura(std::unique_ptr<ConexaoLeitura> conexao);
// Detaches every kept attachment: before the database file is replaced, the program's
// connection is opened again or the engine ends.
void liberarConexoesDeLeitura();
// How many attachments are waiting (for tests).
int conexoesDeLeituraGuardadas();

// A column of a statement's result, as the statement itself describes it.
struct ColunaLida {
    QString nome;     // the column's name (its alias when the statement gives one)
    QString tabela;   // the table it comes from; empty for computed columns
    int tipoSql = 0;  // SQL_VARYING, SQL_INT64... without the null flag
    int escala = 0;   // negative for scaled decimals (DECIMAL(15,2): -2)
    int subtipo = 0;  // blobs: 1 text, 0 binary
    int bytes = 0;    // the length the engine reserves for the value
    bool anulavel = true;
};

// A statement prepared once; values for its '?' marks are bound on each run, never spliced.
class ComandoLeitura {
public:
    // Prepares the statement in the connection's transaction. Throws DbError.
    ComandoLeitura(ConexaoLeitura& conexao, const QString& sql);
    ~ComandoLeitura();
    ComandoLeitura(const ComandoLeitura&) = delete;
    ComandoLeitura& operator=(const ComandoLeitura&) = delete;

    const QString& sql() const { return m_sql; }
    int parametros() const;
    const std::vector<ColunaLida>& colunas() const { return m_colunas; }
    // The engine's plan for the statement, as isql shows it ("PLAN (CAIXA ORDER ...)").
    QString plano() const;

    // Opens the cursor with these values for the '?' marks, in order (a previous cursor of
    // the statement is closed first). Throws DbError.
    void executar(const QVariantList& valores = {});
    // Moves to the next row; false at the end (the cursor is then closed). Throws DbError.
    bool proxima();
    // A column of the current row, converted as the Qt driver converts it.
    QVariant valor(int coluna) const;
    bool nulo(int coluna) const;
    void fechar();

private:
    struct Estado;
    std::unique_ptr<Estado> m;
    ConexaoLeitura& m_conexao;
    QString m_sql;
    std::vector<ColunaLida> m_colunas;
};

// How a column the catalogue does not describe (a computed one) is shown, from its type.
FieldInfo infoDoTipo(const ColunaLida& c);

}  // namespace plataforma
