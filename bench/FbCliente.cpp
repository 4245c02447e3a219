/*
 * Wraps the Firebird ISC C API in three classes that each own one handle: Banco an attachment,
 * Transacao a transaction on it, and Comando a prepared statement run in one transaction at a
 * time. Every API call fills an ISC_STATUS_ARRAY, and verificar turns a failed one into an Erro
 * carrying the engine's messages. Comando keeps its descriptors, parameter buffers and column
 * buffers in an Estado, so bound values and fetched rows live in memory it owns. A SELECT's rows
 * are read between executar() and the proxima() that returns false, and every Comando must go
 * before the Banco whose attachment it uses.
 */
#include "FbCliente.h"

#include <ibase.h>

#include <cstring>
#include <ctime>

namespace fbc {

namespace {

// Character set number of UTF8 in Firebird: text parameters declare it so the engine never
// mistakes them for raw bytes.
constexpr short CHARSET_UTF8 = 4;

// The status vector reports an error when its first element is 1 and the second holds a non-zero
// code; success leaves s[1] at zero.
bool falhou(const ISC_STATUS* s) {
    return s[0] == 1 && s[1] != 0;
}

// fb_interpret moves p along the vector and yields one message per call until none is left, so a
// multi-part error reads "first - second - ..." and ends with its SQLCODE.
std::string descrever(const ISC_STATUS* status) {
    std::string texto;
    char linha[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(linha, sizeof linha, &p)) {
        if (!texto.empty()) texto += " - ";
        texto += linha;
    }
    return texto + " (SQLCODE " + std::to_string(isc_sqlcode(status)) + ")";
}

// Each API call below is followed by this check; the context string goes in front of the engine's
// messages.
void verificar(const ISC_STATUS* status, const std::string& onde) {
    if (falhou(status)) throw Erro(onde + ": " + descrever(status));
}

// std::tm counts years from 1900 and months from 0, so month 3 is stored as tm_mon 2 before the
// library encodes the day.
ISC_DATE codificarData(const Data& d) {
    std::tm t{};
    t.tm_year = d.ano - 1900;
    t.tm_mon = d.mes - 1;
    t.tm_mday = d.dia;
    ISC_DATE r = 0;
    isc_encode_sql_date(&t, &r);
    return r;
}

// ISC_TIME counts ten-thousandths of a second since midnight: 10:30:15 gives (36000 + 1800 + 15) ×
// 10000 = 378150000.
ISC_TIME codificarHora(const Hora& h) {
    return ISC_TIME((h.hora * 3600 + h.minuto * 60 + h.segundo) * 10000);
}

}  // namespace

// --- Banco -----------------------------------------------------------------------------

Banco::Banco(const std::string& caminho, int paginasCache) {
    // The parameter buffer starts with its version byte; each option after it is a tag, a one-byte
    // length and the value, so a text value must fit in 255 bytes.
    std::string dpb(1, char(isc_dpb_version1));
    auto texto = [&dpb](char tag, const std::string& v) {
        dpb += tag;
        dpb += char(v.size());
        dpb += v;
    };
    texto(isc_dpb_user_name, "SYSDBA");
    texto(isc_dpb_lc_ctype, "UTF8");
    // The cache size goes as a four-byte little-endian integer: 50000 pages is written as 0x50,
    // 0xC3, 0x00, 0x00. A zero or negative count leaves the option out.
    if (paginasCache > 0) {
        dpb += char(isc_dpb_num_buffers);
        dpb += char(4);
        for (int i = 0; i < 4; ++i) dpb += char((paginasCache >> (8 * i)) & 0xff);
    }
    ISC_STATUS_ARRAY s;
    isc_attach_database(s, short(caminho.size()), caminho.c_str(), &m_handle, short(dpb.size()),
                        dpb.data());
    // A failed attach throws from the constructor, so the object never exists and its destructor
    // never runs.
    verificar(s, "não foi possível abrir o banco " + caminho);
}

// A zero handle means nothing is attached; errors from detaching are not checked.
Banco::~Banco() {
    if (m_handle) {
        ISC_STATUS_ARRAY s;
        isc_detach_database(s, &m_handle);
    }
}

// If the statement throws, commit is never reached and the local Transacao rolls back in its
// destructor.
void Banco::executar(const std::string& sql) {
    Transacao t(*this);
    t.executar(sql);
    t.commit();
}

// --- Transacao -------------------------------------------------------------------------

Transacao::Transacao(Banco& banco) : m_banco(banco) {
    // Read-write, concurrency (snapshot) isolation, and waiting on lock conflicts instead of
    // failing at once.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
    ISC_STATUS_ARRAY s;
    isc_start_transaction(s, &m_handle, 1, banco.handle(), short(sizeof tpb), tpb);
    verificar(s, "início de transação");
}

// commit() zeroes the handle, so only a transaction that was never committed is rolled back here.
Transacao::~Transacao() {
    if (m_handle) {
        ISC_STATUS_ARRAY s;
        isc_rollback_transaction(s, &m_handle);
    }
}

// Runs the text once without keeping a statement handle, in dialect 3 like every statement in this
// file.
void Transacao::executar(const std::string& sql) {
    ISC_STATUS_ARRAY s;
    isc_dsql_execute_immediate(s, m_banco.handle(), &m_handle, 0, sql.c_str(), SQL_DIALECT_V6,
                               nullptr);
    verificar(s, sql);
}

void Transacao::commit() {
    ISC_STATUS_ARRAY s;
    isc_commit_transaction(s, &m_handle);
    verificar(s, "commit");
    // Clearing the handle after a successful commit keeps the destructor from rolling back a
    // finished transaction.
    m_handle = 0;
}

// --- Comando ---------------------------------------------------------------------------

struct Comando::Estado {
    std::string sql;
    isc_stmt_handle stmt = 0;
    XSQLDA* entrada = nullptr;
    XSQLDA* saida = nullptr;
    // One buffer and one null indicator per parameter; descriptor entries point into them, so the
    // outer vectors are sized once in the constructor and never resized after that.
    std::vector<std::vector<char>> bufEntrada;
    std::vector<short> indEntrada;
    std::vector<std::vector<char>> bufSaida;
    std::vector<short> indSaida;
    // The statement type reported by the engine; executar uses it to tell a SELECT from other
    // statements.
    int tipo = 0;
    bool cursorAberto = false;
    // One reusable 65535-byte buffer receives blob segments in lerTexto; that is the most an
    // unsigned short segment length can describe.
    std::vector<char> segmento = std::vector<char>(65535);

    // calloc leaves every field zeroed, and at least one slot is always allocated, so a statement
    // with no parameters or columns still gets a valid descriptor.
    static XSQLDA* alocar(int n) {
        auto* d = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n < 1 ? 1 : n)));
        d->version = SQLDA_VERSION1;
        d->sqln = short(n < 1 ? 1 : n);
        return d;
    }
    // Positions are 0-based and checked against the count the engine described; a bad position
    // throws instead of writing past the descriptor.
    XSQLVAR& var(int i) {
        if (i < 0 || i >= entrada->sqld) throw Erro("parâmetro fora do intervalo: " + sql);
        return entrada->sqlvar[i];
    }
    // Rebinds position i to the given type. The buffer only grows. The low bit of sqltype marks
    // the value nullable and indicator 0 says it is present. sqldata is set again on every bind
    // because a resize may move the buffer.
    char* reservar(int i, short tipoSql, size_t tamanho) {
        XSQLVAR& v = var(i);
        auto& b = bufEntrada[i];
        if (b.size() < tamanho) b.resize(tamanho);
        v.sqltype = short(tipoSql | 1);
        v.sqllen = short(tamanho);
        v.sqlscale = 0;
        v.sqlsubtype = 0;
        v.sqldata = b.data();
        indEntrada[i] = 0;
        v.sqlind = &indEntrada[i];
        return b.data();
    }
};

// The statement is prepared first with a one-slot output descriptor, which still reports the real
// column count in sqld; if there are more columns, the descriptor is reallocated and described
// again. The input side repeats the same two steps with describe_bind.
Comando::Comando(Transacao& t, const std::string& sql) : m(std::make_unique<Estado>()), m_t(&t) {
    m->sql = sql;
    ISC_STATUS_ARRAY s;
    isc_dsql_allocate_statement(s, t.banco().handle(), &m->stmt);
    verificar(s, sql);
    m->saida = Estado::alocar(1);
    isc_dsql_prepare(s, t.handle(), &m->stmt, 0, sql.c_str(), SQL_DIALECT_V6, m->saida);
    verificar(s, sql);
    if (m->saida->sqld > m->saida->sqln) {
        const int n = m->saida->sqld;
        std::free(m->saida);
        m->saida = Estado::alocar(n);
        isc_dsql_describe(s, &m->stmt, SQL_DIALECT_V6, m->saida);
        verificar(s, sql);
    }
    m->entrada = Estado::alocar(1);
    isc_dsql_describe_bind(s, &m->stmt, SQL_DIALECT_V6, m->entrada);
    verificar(s, sql);
    if (m->entrada->sqld > m->entrada->sqln) {
        const int n = m->entrada->sqld;
        std::free(m->entrada);
        m->entrada = Estado::alocar(n);
        isc_dsql_describe_bind(s, &m->stmt, SQL_DIALECT_V6, m->entrada);
        verificar(s, sql);
    }
    // Every parameter starts as null, so a position left unbound goes to the engine as NULL.
    m->bufEntrada.resize(m->entrada->sqld);
    m->indEntrada.assign(m->entrada->sqld, -1);
    for (int i = 0; i < m->entrada->sqld; ++i) nulo(i);

    // Each column gets a buffer of sqllen bytes, plus 2 for a VARYING's length prefix and one
    // spare byte; fetches write straight into them through sqldata and sqlind.
    const int n = m->saida->sqld;
    m->bufSaida.resize(n);
    m->indSaida.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = m->saida->sqlvar[i];
        size_t tam = size_t(v.sqllen);
        if ((v.sqltype & ~1) == SQL_VARYING) tam += 2;
        m->bufSaida[i].resize(tam + 1);
        v.sqldata = m->bufSaida[i].data();
        v.sqlind = &m->indSaida[i];
    }

    // The reply is the item tag, a two-byte little-endian length, then the value; without the tag
    // tipo stays 0, and executar then runs the statement as a non-SELECT.
    const char pedido[] = {isc_info_sql_stmt_type};
    char resposta[16] = {};
    isc_dsql_sql_info(s, &m->stmt, sizeof pedido, pedido, sizeof resposta, resposta);
    verificar(s, sql);
    if (resposta[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(resposta + 1, 2));
        m->tipo = int(isc_vax_integer(resposta + 3, len));
    }
}

// The plan uses the same reply layout (tag, two-byte length, text) in a 32768-byte buffer; leading
// newlines and spaces are stripped from the text.
std::string Comando::plano() const {
    ISC_STATUS_ARRAY s;
    const char pedido[] = {isc_info_sql_get_plan};
    std::vector<char> resposta(32768);
    isc_dsql_sql_info(s, &m->stmt, sizeof pedido, pedido, short(resposta.size()), resposta.data());
    verificar(s, m->sql);
    if (resposta[0] != isc_info_sql_get_plan) return {};
    const int len = int(isc_vax_integer(resposta.data() + 1, 2));
    std::string p(resposta.data() + 3, size_t(len));
    while (!p.empty() && (p.front() == '\n' || p.front() == ' ')) p.erase(p.begin());
    return p;
}

Comando::~Comando() {
    ISC_STATUS_ARRAY s;
    // DSQL_drop frees the statement; the descriptors came from calloc and are returned with free.
    if (m->stmt) isc_dsql_free_statement(s, &m->stmt, DSQL_drop);
    std::free(m->entrada);
    std::free(m->saida);
}

// A cursor belongs to the transaction it was opened in, so an open one is closed before the
// statement switches to t.
void Comando::usar(Transacao& t) {
    ISC_STATUS_ARRAY s;
    if (m->cursorAberto) isc_dsql_free_statement(s, &m->stmt, DSQL_close);
    m->cursorAberto = false;
    m_t = &t;
}

int Comando::parametros() const {
    return m->entrada->sqld;
}

// Even a null needs a valid type and length in the descriptor, so an 8-byte nullable INT64 is
// declared with indicator -1.
void Comando::nulo(int i) {
    XSQLVAR& v = m->var(i);
    auto& b = m->bufEntrada[i];
    if (b.size() < 8) b.resize(8);
    v.sqltype = short(SQL_INT64 | 1);
    v.sqllen = 8;
    v.sqlscale = 0;
    v.sqldata = b.data();
    m->indEntrada[i] = -1;
    v.sqlind = &m->indEntrada[i];
}

void Comando::inteiro(int i, int64_t valor) {
    std::memcpy(m->reservar(i, SQL_INT64, 8), &valor, 8);
}

// A scale of -2 makes the engine read the integer as hundredths: 1234 binds as 12.34.
void Comando::centavos(int i, int64_t valor) {
    std::memcpy(m->reservar(i, SQL_INT64, 8), &valor, 8);
    m->var(i).sqlscale = -2;
}

void Comando::real(int i, double valor) {
    std::memcpy(m->reservar(i, SQL_DOUBLE, 8), &valor, 8);
}

// A VARYING value is a two-byte length followed by the bytes. For "ABC" the buffer holds 3 and
// then A, B, C, and sqllen goes back to 3 after reservar counted the prefix. The UTF8 subtype
// keeps the bytes from being taken as raw octets.
void Comando::texto(int i, std::string_view utf8) {
    // Text longer than this is refused before any byte is copied, so the length always fits the
    // signed two-byte prefix.
    if (utf8.size() > 32000) throw Erro("texto longo demais para um parâmetro: " + m->sql);
    char* p = m->reservar(i, SQL_VARYING, utf8.size() + 2);
    const short n = short(utf8.size());
    std::memcpy(p, &n, 2);
    std::memcpy(p + 2, utf8.data(), utf8.size());
    XSQLVAR& v = m->var(i);
    v.sqllen = n;
    v.sqlsubtype = CHARSET_UTF8;
}

void Comando::data(int i, const Data& d) {
    const ISC_DATE v = codificarData(d);
    std::memcpy(m->reservar(i, SQL_TYPE_DATE, sizeof v), &v, sizeof v);
}

void Comando::hora(int i, const Hora& h) {
    const ISC_TIME v = codificarHora(h);
    std::memcpy(m->reservar(i, SQL_TYPE_TIME, sizeof v), &v, sizeof v);
}

// A timestamp is the encoded date and the encoded time side by side, encoded by the same helpers
// as data() and hora().
void Comando::dataHora(int i, const Data& d, const Hora& h) {
    ISC_TIMESTAMP v{codificarData(d), codificarHora(h)};
    std::memcpy(m->reservar(i, SQL_TIMESTAMP, sizeof v), &v, sizeof v);
}

// Running the statement again closes its previous cursor first; the input descriptor is passed
// only when the statement has parameters.
void Comando::executar() {
    ISC_STATUS_ARRAY s;
    if (m->cursorAberto) {
        isc_dsql_free_statement(s, &m->stmt, DSQL_close);
        m->cursorAberto = false;
    }
    XSQLDA* entrada = m->entrada->sqld > 0 ? m->entrada : nullptr;
    // SELECT and SELECT FOR UPDATE open a cursor for proxima() to read; any other statement runs
    // to completion here.
    if (m->tipo == isc_info_sql_stmt_select || m->tipo == isc_info_sql_stmt_select_for_upd) {
        isc_dsql_execute(s, m_t->handle(), &m->stmt, SQL_DIALECT_V6, entrada);
        verificar(s, m->sql);
        m->cursorAberto = true;
    } else {
        // A statement with RETURNING hands back its single row at once.
        XSQLDA* saida = m->saida->sqld > 0 ? m->saida : nullptr;
        isc_dsql_execute2(s, m_t->handle(), &m->stmt, SQL_DIALECT_V6, entrada, saida);
        verificar(s, m->sql);
    }
}

// isc_dsql_fetch returns 100 after the last row; the cursor is closed then, so later calls return
// false without calling the engine.
bool Comando::proxima() {
    if (!m->cursorAberto) return false;
    ISC_STATUS_ARRAY s;
    const ISC_STATUS r = isc_dsql_fetch(s, &m->stmt, SQL_DIALECT_V6, m->saida);
    if (r == 100) {
        isc_dsql_free_statement(s, &m->stmt, DSQL_close);
        m->cursorAberto = false;
        return false;
    }
    verificar(s, m->sql);
    return true;
}

int Comando::colunas() const {
    return m->saida->sqld;
}

// at() throws std::out_of_range for a column number outside the result.
bool Comando::ehNulo(int c) const {
    return m->indSaida.at(c) < 0;
}

// A null reads as 0. DECIMAL and NUMERIC columns give their stored integer with no scale applied,
// and a DOUBLE is truncated toward zero.
int64_t Comando::lerInteiro(int c) const {
    if (ehNulo(c)) return 0;
    const XSQLVAR& v = m->saida->sqlvar[c];
    switch (v.sqltype & ~1) {
        case SQL_SHORT: {
            int16_t x;
            std::memcpy(&x, v.sqldata, 2);
            return x;
        }
        case SQL_LONG: {
            int32_t x;
            std::memcpy(&x, v.sqldata, 4);
            return x;
        }
        case SQL_INT64: {
            int64_t x;
            std::memcpy(&x, v.sqldata, 8);
            return x;
        }
        case SQL_DOUBLE: {
            double x;
            std::memcpy(&x, v.sqldata, 8);
            return int64_t(x);
        }
        default:
            throw Erro("coluna não é numérica: " +
                       std::string(v.sqlname, size_t(v.sqlname_length)));
    }
}

// Moves the stored integer to two decimals. At scale -4, 123456 is divided twice and gives 1234
// cents; at scale 0, 12 is multiplied twice and gives 1200. A DOUBLE is rounded half away from
// zero, so -0.456 gives -46.
int64_t Comando::lerCentavos(int c) const {
    if (ehNulo(c)) return 0;
    const XSQLVAR& v = m->saida->sqlvar[c];
    if ((v.sqltype & ~1) == SQL_DOUBLE)
        return int64_t(lerReal(c) * 100.0 + (lerReal(c) >= 0 ? 0.5 : -0.5));
    int64_t x = lerInteiro(c);
    for (int e = v.sqlscale; e < -2; ++e) x /= 10;
    for (int e = v.sqlscale; e > -2; --e) x *= 10;
    return x;
}

// Divides by ten once per decimal place of the scale: 1234 at scale -2 gives 12.34.
double Comando::lerReal(int c) const {
    if (ehNulo(c)) return 0;
    const XSQLVAR& v = m->saida->sqlvar[c];
    if ((v.sqltype & ~1) == SQL_DOUBLE) {
        double x;
        std::memcpy(&x, v.sqldata, 8);
        return x;
    }
    double x = double(lerInteiro(c));
    for (int e = 0; e > v.sqlscale; --e) x /= 10.0;
    return x;
}

// CHAR comes back at its full declared length, VARYING by its two-byte prefix, and a blob is read
// whole, segment by segment. Any other type becomes the decimal text of lerInteiro, which throws
// for non-numeric columns.
std::string Comando::lerTexto(int c) {
    if (ehNulo(c)) return {};
    XSQLVAR& v = m->saida->sqlvar[c];
    switch (v.sqltype & ~1) {
        case SQL_TEXT:
            return std::string(v.sqldata, size_t(v.sqllen));
        case SQL_VARYING: {
            short n;
            std::memcpy(&n, v.sqldata, 2);
            return std::string(v.sqldata + 2, size_t(n));
        }
        case SQL_BLOB: {
            std::string out;
            ISC_STATUS_ARRAY s;
            isc_blob_handle blob = 0;
            auto* id = reinterpret_cast<ISC_QUAD*>(v.sqldata);
            isc_open_blob2(s, m_t->banco().handle(), m_t->handle(), &blob, id, 0, nullptr);
            verificar(s, "abrir blob");
            for (;;) {
                unsigned short lido = 0;
                const ISC_STATUS r = isc_get_segment(
                    s, &blob, &lido, (unsigned short)m->segmento.size(), m->segmento.data());
                // isc_segment means only part of a segment fit the buffer; that part and a whole
                // segment are both appended, and the loop goes on until end of blob.
                if (r == isc_segstr_eof) break;
                if (r != 0 && r != isc_segment) verificar(s, "ler blob");
                out.append(m->segmento.data(), lido);
            }
            isc_close_blob(s, &blob);
            return out;
        }
        default:
            return std::to_string(lerInteiro(c));
    }
}

// Accepts DATE and TIMESTAMP, dropping the time part; a null gives a zero Data and any other type
// throws.
Data Comando::lerData(int c) const {
    if (ehNulo(c)) return {};
    const XSQLVAR& v = m->saida->sqlvar[c];
    std::tm t{};
    if ((v.sqltype & ~1) == SQL_TYPE_DATE) {
        isc_decode_sql_date(reinterpret_cast<const ISC_DATE*>(v.sqldata), &t);
    } else if ((v.sqltype & ~1) == SQL_TIMESTAMP) {
        isc_decode_timestamp(reinterpret_cast<const ISC_TIMESTAMP*>(v.sqldata), &t);
    } else {
        throw Erro("coluna não é data");
    }
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

// A blob counts by the length of its fetched contents and any other column by its declared byte
// length; a null column adds nothing.
size_t Comando::lerLinhaInteira() {
    size_t bytes = 0;
    for (int c = 0; c < m->saida->sqld; ++c) {
        if (ehNulo(c)) continue;
        const XSQLVAR& v = m->saida->sqlvar[c];
        if ((v.sqltype & ~1) == SQL_BLOB)
            bytes += lerTexto(c).size();
        else
            bytes += size_t(v.sqllen);
    }
    return bytes;
}

}  // namespace fbc
