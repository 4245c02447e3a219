/*
 * Reads a Firebird database through its C client API. ConexaoLeitura attaches and keeps one
 * read-only, read-committed transaction for its whole life. ComandoLeitura prepares a statement on
 * that connection, binds QVariant values into input buffers, executes, and fetches rows into
 * per-column buffers that valor turns back into QVariant. Every failure becomes a DbError carrying
 * the server text, the SQL code and the statement, and it is marked as a lost connection when the
 * status says so. On the main thread, attachments can be parked and reused, at most two at a time.
 * Interrupcao lets another thread cancel the operation running on its associated attachment.
 */
#include "LeituraFirebird.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QThread>
#include <QTime>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DbError.h"
#include "Plataforma.h"
#include "StatusFirebird.h"

namespace plataforma {

namespace {

// The status vector reports an error when its first element is 1 and the error code after it is
// nonzero.
bool falhou(const ISC_STATUS* s) { return s[0] == 1 && s[1] != 0; }

// The message joins the caller's text with the server's text. The SQL code travels as a string.
// Callers rely on this function never returning.
[[noreturn]] void lancar(const ISC_STATUS* status, const QString& oQue, const QString& sql = {}) {
    DbError e(QStringLiteral("%1\n%2").arg(oQue, textoDoStatus(status)), sql,
              QString::number(isc_sqlcode(status)));
    if (estadoDoStatus(status) != ConnectionState::Alive) e.markConnectionLost();
    throw e;
}

// calloc zeroes every slot, and a count below 1 still gets one slot. Descriptors are released with
// std::free, both when they are reallocated and in Estado's destructor.
XSQLDA* alocarDescricao(int n) {
    const int k = n < 1 ? 1 : n;
    auto* d = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(k)));
    d->version = SQLDA_VERSION1;
    d->sqln = short(k);
    return d;
}

// A parameter-block entry is the tag, one length byte, then the bytes: "SYSDBA" gives the tag, 6,
// then the six letters. UTF-8 text longer than 255 bytes is cut to 255, because the length must
// fit in one byte.
void anexarTexto(std::string& bloco, char tag, const QString& valor) {
    const QByteArray v = valor.toUtf8();
    bloco += tag;
    bloco += char(qMin(v.size(), qsizetype(255)));
    bloco.append(v.constData(), size_t(qMin(v.size(), qsizetype(255))));
}

// Firebird counts days from 17 November 1858 (the modified Julian day).
constexpr qint64 JULIANO_DO_DIA_ZERO = 2400001;

// Day 0 maps to Julian day 2400001, and deData reverses it: the day after that date gives 1.
QDate paraData(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + JULIANO_DO_DIA_ZERO); }
ISC_DATE deData(const QDate& d) { return ISC_DATE(d.toJulianDay() - JULIANO_DO_DIA_ZERO); }
// ISC_TIME counts ten-thousandths of a second since midnight.
QTime paraHora(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }
ISC_TIME deHora(const QTime& t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

}  // namespace

// --- the connection ---------------------------------------------------------------------

ConexaoLeitura::ConexaoLeitura(const FirebirdTarget& alvo) : m_alvo(alvo) {
    ensureFirebirdLockFolder();
    // The block starts with its version byte. The user defaults to SYSDBA when empty, and a
    // password is sent only when one is given. UTF8 as the character set matches the toUtf8 and
    // fromUtf8 conversions used throughout.
    std::string dpb(1, char(isc_dpb_version1));
    anexarTexto(dpb, isc_dpb_user_name,
                alvo.user.isEmpty() ? QStringLiteral("SYSDBA") : alvo.user);
    if (!alvo.password.isEmpty()) anexarTexto(dpb, isc_dpb_password, alvo.password);
    anexarTexto(dpb, isc_dpb_lc_ctype, QStringLiteral("UTF8"));
    const QByteArray nome = alvo.connectionString().toUtf8();
    ISC_STATUS_ARRAY s;
    if (isc_attach_database(s, short(nome.size()), nome.constData(), &m_banco, short(dpb.size()),
                            dpb.data())) {
        m_banco = 0;
        lancar(s, QStringLiteral("Não foi possível abrir o banco de dados %1 para leitura.")
                      .arg(alvo.connectionString()));
    }
    // Read-only and read committed: sees every commit at once, never waits on a writer's
    // lock (it reads the last committed version) and holds back no garbage collection.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_nowait};
    // If the transaction cannot start, the attachment is detached here, because a throwing
    // constructor never runs the destructor. The detach uses a separate status array so the
    // original error is the one reported.
    if (isc_start_transaction(s, &m_transacao, 1, &m_banco, short(sizeof tpb), tpb)) {
        m_transacao = 0;
        ISC_STATUS_ARRAY s2;
        isc_detach_database(s2, &m_banco);
        lancar(s, QStringLiteral("Não foi possível iniciar a leitura do banco de dados."));
    }
}

// Commits the read-only transaction before detaching. Errors at this point are ignored.
ConexaoLeitura::~ConexaoLeitura() {
    ISC_STATUS_ARRAY s;
    if (m_transacao) isc_commit_transaction(s, &m_transacao);
    if (m_banco) isc_detach_database(s, &m_banco);
}

// A short round trip asking for the attachment id. The answer itself is not read; only the call's
// success counts.
bool ConexaoLeitura::responde() {
    ISC_STATUS_ARRAY s;
    const char pedido[] = {isc_info_attachment_id, isc_info_end};
    char resposta[32];
    return m_banco && !isc_database_info(s, &m_banco, short(sizeof pedido), pedido,
                                         short(sizeof resposta), resposta);
}

// Asks the server to cancel the operation running on this attachment. The call waiting in the
// other thread then fails, and lancar throws there.
void ConexaoLeitura::interromper() {
    ISC_STATUS_ARRAY s;
    if (m_banco) fb_cancel_operation(s, &m_banco, fb_cancel_raise);
}

// Runs under the mutex, so interromper on another thread sees either the old connection or the new
// one. An interruption that came before the association cancels the new connection at once.
// Passing null detaches.
void Interrupcao::associar(ConexaoLeitura* conexao) {
    const std::lock_guard<std::mutex> trava(m_mutex);
    m_conexao = conexao;
    if (m_conexao && interrompida()) m_conexao->interromper();
}

void Interrupcao::interromper() {
    const std::lock_guard<std::mutex> trava(m_mutex);
    // The flag is set first, so an associar that comes later still cancels.
    m_interrompida.store(true);
    if (m_conexao) m_conexao->interromper();
}

// --- attachments kept between grids -------------------------------------------------------

namespace {

constexpr size_t kConexoesGuardadas = 2;

std::vector<std::unique_ptr<ConexaoLeitura>>& guardadas() {
    static std::vector<std::unique_ptr<ConexaoLeitura>> g;
    return g;
}

// All fields are compared, credentials included, so an attachment is reused only for identical
// settings.
bool mesmoBanco(const FirebirdTarget& a, const FirebirdTarget& b) {
    return a.database == b.database && a.host == b.host && a.port == b.port && a.user == b.user &&
           a.password == b.password;
}

// False when no application exists. The parked list has no lock, so it is touched only from the
// application's thread.
bool naLinhaPrincipal() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

// Off the main thread a new attachment is always made. On the main thread the first matching
// parked one is taken out. If it does not answer, it is destroyed and a new attachment is made.
// For example, from [A for db1, B for db2], asking for db2 removes B and returns it if it answers.
std::unique_ptr<ConexaoLeitura> tomarConexaoLeitura(const FirebirdTarget& alvo) {
    if (naLinhaPrincipal()) {
        auto& g = guardadas();
        for (auto it = g.begin(); it != g.end(); ++it) {
            if (!mesmoBanco((*it)->alvo(), alvo)) continue;
            std::unique_ptr<ConexaoLeitura> c = std::move(*it);
            g.erase(it);
            if (c->responde()) return c;
            break;  // gone quiet: a new attachment instead
        }
    }
    return std::make_unique<ConexaoLeitura>(alvo);
}

void devolverConexaoLeitura(std::unique_ptr<ConexaoLeitura> conexao) {
    // From any other thread the connection is simply destroyed when the parameter goes out of
    // scope.
    if (!conexao || !naLinhaPrincipal()) return;
    auto& g = guardadas();
    // The newest goes to the front, and the oldest beyond two are destroyed. Returning C to [A, B]
    // gives [C, A, B], then B is dropped.
    g.insert(g.begin(), std::move(conexao));
    while (g.size() > kConexoesGuardadas) g.pop_back();
}

void liberarConexoesDeLeitura() {
    // Also clears when the application object no longer exists.
    if (naLinhaPrincipal() || !QCoreApplication::instance()) guardadas().clear();
}

int conexoesDeLeituraGuardadas() { return int(guardadas().size()); }

// --- the statement ------------------------------------------------------------------------

struct ComandoLeitura::Estado {
    // The descriptors' sqldata and sqlind point into bufEntrada, indEntrada, bufSaida and
    // indSaida. The output vectors are sized once in the constructor and must not be resized
    // afterwards.
    isc_stmt_handle stmt = 0;
    XSQLDA* entrada = nullptr;
    XSQLDA* saida = nullptr;
    std::vector<std::vector<char>> bufEntrada;
    std::vector<short> indEntrada;
    std::vector<std::vector<char>> bufSaida;
    std::vector<short> indSaida;
    bool ehConsulta = false;
    bool cursorAberto = false;
    // Mutable so valor, which is const, can reuse one buffer for blob segments.
    mutable std::vector<char> segmento;

    ~Estado() {
        std::free(entrada);
        std::free(saida);
    }
    // Grows the slot's buffer (it never shrinks it) and re-points sqldata, since growing can move
    // the buffer. It sets the nullable bit on the type and sets the indicator to not-null.
    // Example: SQL_INT64 is stored as SQL_INT64|1.
    char* reservar(int i, short tipo, size_t tamanho, short escala = 0) {
        XSQLVAR& v = entrada->sqlvar[i];
        auto& b = bufEntrada[size_t(i)];
        if (b.size() < tamanho) b.resize(tamanho);
        v.sqltype = short(tipo | 1);
        v.sqllen = short(tamanho);
        v.sqlscale = escala;
        v.sqlsubtype = 0;
        v.sqldata = b.data();
        indEntrada[size_t(i)] = 0;
        v.sqlind = &indEntrada[size_t(i)];
        return b.data();
    }
};

ComandoLeitura::ComandoLeitura(ConexaoLeitura& conexao, const QString& sql)
    : m(std::make_unique<Estado>()), m_conexao(conexao), m_sql(sql) {
    const QByteArray texto = sql.toUtf8();
    ISC_STATUS_ARRAY s;
    const QString erro = QStringLiteral("Não foi possível preparar a consulta.");
    if (isc_dsql_allocate_statement(s, conexao.banco(), &m->stmt)) lancar(s, erro, sql);
    // Prepares with room for 32 columns. If the statement has more, sqld exceeds sqln, and the
    // descriptor is reallocated and described again.
    m->saida = alocarDescricao(32);
    if (isc_dsql_prepare(s, conexao.transacao(), &m->stmt, 0, texto.constData(), SQL_DIALECT_V6,
                         m->saida))
        lancar(s, erro, sql);
    if (m->saida->sqld > m->saida->sqln) {
        const int n = m->saida->sqld;
        std::free(m->saida);
        m->saida = alocarDescricao(n);
        if (isc_dsql_describe(s, &m->stmt, SQL_DIALECT_V6, m->saida)) lancar(s, erro, sql);
    }
    // Parameters follow the same scheme, starting with room for 8.
    m->entrada = alocarDescricao(8);
    if (isc_dsql_describe_bind(s, &m->stmt, SQL_DIALECT_V6, m->entrada)) lancar(s, erro, sql);
    if (m->entrada->sqld > m->entrada->sqln) {
        const int n = m->entrada->sqld;
        std::free(m->entrada);
        m->entrada = alocarDescricao(n);
        if (isc_dsql_describe_bind(s, &m->stmt, SQL_DIALECT_V6, m->entrada)) lancar(s, erro, sql);
    }
    m->bufEntrada.resize(size_t(m->entrada->sqld));
    // Each parameter starts as null (-1) until executar fills it.
    m->indEntrada.assign(size_t(m->entrada->sqld), -1);

    const int n = m->saida->sqld;
    m->bufSaida.resize(size_t(n));
    m->indSaida.assign(size_t(n), 0);
    m_colunas.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = m->saida->sqlvar[i];
        ColunaLida c;
        c.nome = QString::fromUtf8(v.aliasname, v.aliasname_length);
        // The alias is used when present; otherwise the column's own name.
        if (c.nome.isEmpty()) c.nome = QString::fromUtf8(v.sqlname, v.sqlname_length);
        c.tabela = QString::fromUtf8(v.relname, v.relname_length);
        c.tipoSql = v.sqltype & ~1;
        c.escala = v.sqlscale;
        c.subtipo = v.sqlsubtype;
        c.bytes = v.sqllen;
        c.anulavel = v.sqltype & 1;
        m_colunas.push_back(c);
        // A VARYING column needs 2 more bytes for its length prefix, and every buffer gets one
        // byte of slack.
        size_t tamanho = size_t(v.sqllen) + (c.tipoSql == SQL_VARYING ? 2 : 0);
        m->bufSaida[size_t(i)].resize(tamanho + 1);
        v.sqldata = m->bufSaida[size_t(i)].data();
        v.sqlind = &m->indSaida[size_t(i)];
    }

    // Asks for the statement type so executar knows whether a cursor opens. The reply is a tag, a
    // 2-byte little-endian length, then the value.
    const char pedido[] = {isc_info_sql_stmt_type};
    char resposta[16] = {};
    if (isc_dsql_sql_info(s, &m->stmt, sizeof pedido, pedido, sizeof resposta, resposta))
        lancar(s, erro, sql);
    if (resposta[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(resposta + 1, 2));
        const long tipo = isc_vax_integer(resposta + 3, len);
        m->ehConsulta = tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
    }
}

ComandoLeitura::~ComandoLeitura() {
    ISC_STATUS_ARRAY s;
    if (m->stmt) isc_dsql_free_statement(s, &m->stmt, DSQL_drop);
}

int ComandoLeitura::parametros() const { return m->entrada->sqld; }

// The buffer starts at 4096 bytes and doubles while the reply is truncated and the buffer is under
// 32000 bytes. An empty string comes back when the reply does not start with the plan tag.
QString ComandoLeitura::plano() const {
    const char pedido[] = {isc_info_sql_get_plan};
    std::vector<char> resposta(4096);
    ISC_STATUS_ARRAY s;
    for (;;) {
        if (isc_dsql_sql_info(s, &m->stmt, sizeof pedido, pedido, short(resposta.size()), resposta.data()))
            lancar(s, QStringLiteral("Não foi possível ler o plano da consulta."), m_sql);
        if (resposta[0] == isc_info_truncated && resposta.size() < 32000) {
            resposta.resize(resposta.size() * 2);
            continue;
        }
        break;
    }
    if (resposta[0] != isc_info_sql_get_plan) return {};
    const int n = int(isc_vax_integer(resposta.data() + 1, 2));
    return QString::fromUtf8(resposta.data() + 3, n).trimmed();
}

void ComandoLeitura::fechar() {
    if (!m->cursorAberto) return;
    ISC_STATUS_ARRAY s;
    // DSQL_close closes the cursor and keeps the prepared statement for the next execution.
    isc_dsql_free_statement(s, &m->stmt, DSQL_close);
    m->cursorAberto = false;
}

void ComandoLeitura::executar(const QVariantList& valores) {
    // Closing first lets the same statement run again while rows from the previous run are still
    // pending.
    fechar();
    if (valores.size() != m->entrada->sqld)
        throw DbError(QStringLiteral("A consulta espera %1 valores e recebeu %2.")
                          .arg(m->entrada->sqld)
                          .arg(valores.size()),
                      m_sql);
    for (int i = 0; i < m->entrada->sqld; ++i) {
        const QVariant& v = valores[i];
        XSQLVAR& var = m->entrada->sqlvar[i];
        // A null gets a typed slot, and then its indicator is set to -1.
        if (!v.isValid() || v.isNull()) {
            m->reservar(i, SQL_INT64, 8);
            m->indEntrada[size_t(i)] = -1;
            continue;
        }
        // Integer types are sent as INT64 and floating types as DOUBLE; dates and times are
        // converted. Every other type goes as UTF-8 text.
        switch (v.metaType().id()) {
            case QMetaType::Bool: {
                const char b = v.toBool() ? 1 : 0;
                *m->reservar(i, SQL_BOOLEAN, 1) = b;
                break;
            }
            case QMetaType::Short:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong: {
                const qint64 x = v.toLongLong();
                std::memcpy(m->reservar(i, SQL_INT64, 8), &x, 8);
                break;
            }
            case QMetaType::Float:
            case QMetaType::Double: {
                const double x = v.toDouble();
                std::memcpy(m->reservar(i, SQL_DOUBLE, 8), &x, 8);
                break;
            }
            case QMetaType::QDate: {
                const ISC_DATE d = deData(v.toDate());
                std::memcpy(m->reservar(i, SQL_TYPE_DATE, sizeof d), &d, sizeof d);
                break;
            }
            case QMetaType::QTime: {
                const ISC_TIME t = deHora(v.toTime());
                std::memcpy(m->reservar(i, SQL_TYPE_TIME, sizeof t), &t, sizeof t);
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                const ISC_TIMESTAMP ts{deData(dt.date()), deHora(dt.time())};
                std::memcpy(m->reservar(i, SQL_TIMESTAMP, sizeof ts), &ts, sizeof ts);
                break;
            }
            default: {
                const QByteArray u = v.toString().toUtf8();
                // The limit keeps the text plus its 2-byte prefix within a short: 32765 + 2 =
                // 32767.
                if (u.size() > 32765)
                    throw DbError(QStringLiteral("Texto longo demais para a consulta."), m_sql);
                char* p = m->reservar(i, SQL_VARYING, size_t(u.size()) + 2);
                const short n = short(u.size());
                std::memcpy(p, &n, 2);
                std::memcpy(p + 2, u.constData(), size_t(u.size()));
                // reservar set sqllen to the text length plus 2. Here it becomes the text length
                // alone: 10 bytes use a 12-byte buffer with sqllen 10.
                var.sqllen = n;
                var.sqlsubtype = 4;  // UTF8: never taken for raw bytes
                break;
            }
        }
    }
    ISC_STATUS_ARRAY s;
    // A statement without parameters executes with no input descriptor.
    XSQLDA* entrada = m->entrada->sqld > 0 ? m->entrada : nullptr;
    if (isc_dsql_execute(s, m_conexao.transacao(), &m->stmt, SQL_DIALECT_V6, entrada))
        lancar(s, QStringLiteral("A consulta ao banco de dados falhou."), m_sql);
    // Only SELECT statements leave a cursor open. For any other statement, proxima returns false
    // at once.
    m->cursorAberto = m->ehConsulta;
}

bool ComandoLeitura::proxima() {
    if (!m->cursorAberto) return false;
    ISC_STATUS_ARRAY s;
    const ISC_STATUS r = isc_dsql_fetch(s, &m->stmt, SQL_DIALECT_V6, m->saida);
    // A return of 100 is treated as the end of the rows, and the cursor is closed.
    if (r == 100) {
        fechar();
        return false;
    }
    if (falhou(s)) {
        fechar();
        lancar(s, QStringLiteral("A leitura das linhas da consulta falhou."), m_sql);
    }
    return true;
}

// at() throws std::out_of_range for an index outside the columns.
bool ComandoLeitura::nulo(int c) const { return m->indSaida.at(size_t(c)) < 0; }

// An index outside the columns gives an invalid QVariant. A null comes back as a null QVariant of
// the type a value would have, so a scaled INT64 null is a null double. SHORT and LONG nulls fall
// to the default case and give int, or double when scaled.
QVariant ComandoLeitura::valor(int c) const {
    if (c < 0 || c >= int(m_colunas.size())) return {};
    const XSQLVAR& v = m->saida->sqlvar[c];
    const char* p = v.sqldata;
    const int tipo = v.sqltype & ~1;
    if (nulo(c)) {
        switch (tipo) {
            case SQL_VARYING:
            case SQL_TEXT: return QVariant(QMetaType::fromType<QString>());
            case SQL_TYPE_DATE: return QVariant(QMetaType::fromType<QDate>());
            case SQL_TYPE_TIME: return QVariant(QMetaType::fromType<QTime>());
            case SQL_TIMESTAMP: return QVariant(QMetaType::fromType<QDateTime>());
            case SQL_DOUBLE:
            case SQL_FLOAT: return QVariant(QMetaType::fromType<double>());
            case SQL_BOOLEAN: return QVariant(QMetaType::fromType<bool>());
            case SQL_BLOB: return QVariant(QMetaType::fromType<QByteArray>());
            case SQL_INT64:
                return v.sqlscale < 0 ? QVariant(QMetaType::fromType<double>())
                                      : QVariant(QMetaType::fromType<qlonglong>());
            default:
                return v.sqlscale < 0 ? QVariant(QMetaType::fromType<double>())
                                      : QVariant(QMetaType::fromType<int>());
        }
    }
    // Divides by 10 to the power of the negative scale: the stored value 12345 with scale -2 gives
    // 123.45. The table covers powers up to 18, and pow handles larger ones.
    auto escalar = [&](qint64 x) -> QVariant {
        static const double potencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                           1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                           1e14, 1e15, 1e16, 1e17, 1e18};
        const int e = -v.sqlscale;
        return QVariant(double(x) / (e < 19 ? potencias[e] : std::pow(10.0, e)));
    };
    switch (tipo) {
        case SQL_VARYING: {
            short n;
            std::memcpy(&n, p, 2);
            return QString::fromUtf8(p + 2, n);
        }
        // CHAR values are padded with blanks to the column width, and trailing blanks are removed:
        // 'AB   ' gives "AB".
        case SQL_TEXT: {
            int n = v.sqllen;
            while (n > 0 && p[n - 1] == ' ') --n;
            return QString::fromUtf8(p, n);
        }
        case SQL_SHORT: {
            qint16 x;
            std::memcpy(&x, p, 2);
            return v.sqlscale < 0 ? escalar(x) : QVariant(int(x));
        }
        case SQL_LONG: {
            qint32 x;
            std::memcpy(&x, p, 4);
            return v.sqlscale < 0 ? escalar(x) : QVariant(int(x));
        }
        case SQL_INT64: {
            qint64 x;
            std::memcpy(&x, p, 8);
            return v.sqlscale < 0 ? escalar(x) : QVariant(qlonglong(x));
        }
        case SQL_DOUBLE: {
            double x;
            std::memcpy(&x, p, 8);
            return x;
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, p, 4);
            return double(x);
        }
        case SQL_BOOLEAN: return bool(*p);
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, p, sizeof d);
            return paraData(d);
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, p, sizeof t);
            return paraHora(t);
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            return QDateTime(paraData(ts.timestamp_date), paraHora(ts.timestamp_time));
        }
        // Reads the blob in segments of up to 32768 bytes. isc_segment marks a partial segment,
        // which is still appended. End of blob stops the loop. The bytes are returned as they are,
        // whatever the subtype.
        case SQL_BLOB: {
            QByteArray conteudo;
            ISC_STATUS_ARRAY s;
            isc_blob_handle blob = 0;
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            if (isc_open_blob2(s, m_conexao.banco(), m_conexao.transacao(), &blob, &id, 0,
                               nullptr))
                lancar(s, QStringLiteral("Não foi possível ler um texto longo do banco."), m_sql);
            if (m->segmento.empty()) m->segmento.resize(32768);
            for (;;) {
                unsigned short lido = 0;
                const ISC_STATUS r = isc_get_segment(s, &blob, &lido,
                                                     (unsigned short)m->segmento.size(),
                                                     m->segmento.data());
                if (r == isc_segstr_eof) break;
                if (r != 0 && r != isc_segment) {
                    // Closes the blob with a separate status array, so the read error is the one
                    // reported.
                    ISC_STATUS_ARRAY s2;
                    isc_close_blob(s2, &blob);
                    lancar(s, QStringLiteral("Não foi possível ler um texto longo do banco."),
                           m_sql);
                }
                conteudo.append(m->segmento.data(), lido);
            }
            isc_close_blob(s, &blob);
            return conteudo;
        }
        default:
            // The message carries the numeric type code.
            throw DbError(QStringLiteral("Tipo de coluna que o programa não sabe ler (%1).")
                              .arg(tipo),
                          m_sql);
    }
}

// Sets only the kind. Scaled integers count as Number. A blob of subtype 1 is TextBlob, any other
// blob is Blob, and every type not listed (VARYING, TEXT, BOOLEAN) counts as Text.
FieldInfo infoDoTipo(const ColunaLida& c) {
    FieldInfo info;
    switch (c.tipoSql) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            info.kind = c.escala < 0 ? FieldInfo::Kind::Number : FieldInfo::Kind::Integer;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE: info.kind = FieldInfo::Kind::Number; break;
        case SQL_TYPE_DATE: info.kind = FieldInfo::Kind::Date; break;
        case SQL_TYPE_TIME: info.kind = FieldInfo::Kind::Time; break;
        case SQL_TIMESTAMP: info.kind = FieldInfo::Kind::DateTime; break;
        case SQL_BLOB:
            info.kind = c.subtipo == 1 ? FieldInfo::Kind::TextBlob : FieldInfo::Kind::Blob;
            break;
        default: info.kind = FieldInfo::Kind::Text; break;
    }
    return info;
}

}  // namespace plataforma
