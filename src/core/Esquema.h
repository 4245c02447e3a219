#pragma once
// The catalogue of every table and column the program knows: the single source of the
// database definitions (DDL) and of the captions, display formats and entry masks that
// grids and forms show.

#include <QString>
#include <QStringList>
#include <vector>

namespace esquema {

enum class Tipo {
    Texto,         // VARCHAR(n)
    TextoFixo,     // CHAR(n), blank-padded
    Inteiro,       // 32-bit
    InteiroGrande, // 64-bit
    Data,
    Hora,
    DataHora,
    Moeda,      // DECIMAL(15,2) DEFAULT 0, carried in whole cents
    Numero,     // DOUBLE PRECISION (percentages)
    Quantidade, // DECIMAL(15,3) DEFAULT 0: stock and sold quantities, to the thousandth
    TextoLongo, // text blob
    Imagem      // binary blob holding a JPEG or bitmap
};

enum class Base { Principal, Temp, Gerador };

struct Coluna {
    const char* nome;
    Tipo tipo;
    int tamanho;       // characters, for Texto and TextoFixo
    bool obrigatorio;  // the program's forms require a value; the database does not enforce it
    const char* rotulo;
    const char* formato;  // display format of numbers ("00000")
    const char* mascara;  // entry mask of text and date fields ("99/99/9999;1;_")
    // Added by this program on top of the salon's database: an older database (a backup made
    // before) may lack it until the schema steps add it.
    bool acrescimo = false;
};

struct Tabela {
    const char* nome;
    const char* chave;  // empty: the table has no key (EMPRESA)
    Base base;
    std::vector<Coluna> colunas;
    // May be missing from a salon's database: added by this program (by the schema steps, or
    // created at login as the employee table is).
    bool acrescimo = false;

    const Coluna* coluna(const QString& nome) const;
};

struct Indice {
    const char* nome;
    const char* tabela;
    const char* colunas;  // comma-separated, or "COMPUTED BY (...)" expression
    bool descendente;
    bool unico;
};

// A client's birthday as month * 100 + day, the expression the birthday index is built on:
// a search must use it exactly for the index to serve it.
extern const QString EXPRESSAO_ANIVERSARIO;

// Every table of the three databases, in definition order.
const std::vector<Tabela>& tabelas();
const std::vector<Indice>& indices();

const Tabela* tabela(const QString& nome, Base base = Base::Principal);
// The column of that name in any table of the main database (column names carry a per-table
// prefix, so they are unique there), falling back to the scratch and generator databases.
const Coluna* coluna(const QString& nomeColuna);
const Coluna* coluna(const QString& nomeTabela, const QString& nomeColuna, Base base = Base::Principal);

// The generator holding the keys of a keyed main-database table.
QString geradorDe(const Tabela& t);

// Statements that build the main database from nothing, in order (tables, generators,
// triggers, indexes). Triggers are single statements; callers that feed isql wrap them
// with SET TERM.
QStringList ddlPrincipal();
// The pieces of that script, one object each (schema steps build missing objects with them).
QString ddlTabela(const Tabela& t);
QString ddlColuna(const Tabela& t, const Coluna& c);
bool temGerador(const Tabela& t);
QString ddlGatilhoChave(const Tabela& t);
QString ddlIndice(const Indice& i);
// The cash book's booking order: the one-row control table, its row (idempotent) and the
// BEFORE INSERT trigger of CAIXA that draws the key and stores the balance under its lock.
QString ddlTabelaControleCaixa();
QString ddlLinhaControleCaixa();
QString ddlGatilhoCaixa();
// The appointment book's rule: one control row per professional (a new employee gets one
// from a trigger), the exception and the trigger that refuses overlapping bookings.
QString ddlTabelaControleAgenda();
QString ddlLinhasControleAgenda();
QStringList ddlRegraDaAgenda();
// The words of the clients' names, for the name search: the table holds, for each client, the
// name from each of its words on (upper case, no accents, punctuation as blanks, one blank
// between words), so a search for a word, a word's beginning or consecutive words reads only
// the index range of what was typed. A procedure cuts a name into those pieces, a trigger of
// CLIENTES keeps them, and a view joins them to their clients for a search read from the
// words. Statements in the order they are built; none carries a colon (see the cash book).
QString ddlTabelaPalavrasClientes();
QString ddlProcedimentoPalavras();
QStringList ddlIndicesPalavrasClientes();
QString ddlGatilhoPalavrasClientes();
QString ddlVisaoClientesPorPalavra();
// Writes the pieces of every client that has none yet.
QString ddlPreencherPalavrasClientes();
// The view a search read from the words runs on.
extern const char* const VISAO_CLIENTES_POR_PALAVRA;
// The clients' pending reminders (the oldest due date of an open receivable not reminded
// since, per client), kept by triggers of the receivables, the reminders' records and the
// clients: the table, its exception, procedure, triggers and indexes, in that order. Their
// statements carry parameters' colons of their own: run them as they are, never prepared
// with values. And the statements that count the table again from the receivables.
QStringList ddlLembretesPendentes();
QStringList ddlRecontarLembretesPendentes();
// CREATE TABLE IF NOT EXISTS statements for temp.db or gerador_dados.db3.
QStringList ddlSqlite(Base base);

// The employee table as the program issues it when the table is missing: the table,
// its key trigger and the default employee, in that order.
QStringList funcionariosDDL();
// The factory default employee's three-digit password.
extern const char* const SENHA_PADRAO;
extern const char* const NOME_FUNCIONARIO_PADRAO;

}  // namespace esquema
