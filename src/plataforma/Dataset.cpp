/*
 * Presents a SELECT's rows as a Qt table model that fetches them in pages from a forward-only
 * query and lets the current row be edited, inserted, saved or deleted. open() runs the statement,
 * filtered by the master's current value for a detail, and describes its columns once per
 * attachment. Each column's FieldInfo comes from the provider, else from the driver's type, and
 * lookup columns follow the table's own. Edits go into a buffer copied from the row; post() writes
 * only changed fields, under the condition that they still hold what was read. Writes made while a
 * Transaction is open are remembered and undone from the rows if it rolls back.
 */
#include "Dataset.h"

#include "Conflito.h"
#include "Dinheiro.h"
#include "Transaction.h"
#include "Vivos.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <QPointer>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <cmath>
#include <ibase.h>

namespace plataforma {

namespace {

// The one provider for the process; empty until setFieldInfoProvider is called, and then fieldInfo
// answers nothing.
FieldInfoProvider& provider() {
    static FieldInfoProvider p;
    return p;
}

// Only the driver's Qt type is known here, so Money, FixedText and TextBlob never come from this
// mapping, only from the provider; any type not listed, including strings, becomes Text.
FieldInfo infoFromType(const QSqlField& f) {
    FieldInfo info;
    switch (f.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::ULongLong: info.kind = FieldInfo::Kind::Integer; break;
        case QMetaType::Double:
        case QMetaType::Float: info.kind = FieldInfo::Kind::Number; break;
        case QMetaType::QDate: info.kind = FieldInfo::Kind::Date; break;
        case QMetaType::QTime: info.kind = FieldInfo::Kind::Time; break;
        case QMetaType::QDateTime: info.kind = FieldInfo::Kind::DateTime; break;
        case QMetaType::QByteArray: info.kind = FieldInfo::Kind::Blob; break;
        default: info.kind = FieldInfo::Kind::Text; break;
    }
    return info;
}

// The columns of a statement as the driver described them. The driver's record() runs a
// catalogue query (in a read-write transaction of its own) for every scaled column, each time
// it is asked; a statement's columns cannot change while the attachment lives (the schema is
// brought up to date before anything opens), so they are asked once per attachment.
struct Descricao {
    QStringList nomes;
    std::vector<FieldInfo> tipos;  // from the driver's types, for columns the catalogue lacks
};

// The cache key is the connection name, the attachment's handle number and the statement text,
// joined by a separator, so a reconnection or a changed statement is described again.
QString chaveDaDescricao(const QSqlDatabase& db, const QString& statement) {
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // A new attachment gets a new handle (the client library does not reuse them).
    const QString anexo = h.isValid() && h.metaType().sizeOf() == sizeof(isc_db_handle)
                              ? QString::number(*static_cast<const isc_db_handle*>(h.constData()))
                              : QString();
    // With no valid handle, or a zero one, the key is empty and descrever neither reads nor fills
    // the cache.
    if (anexo.isEmpty() || anexo == QLatin1String("0")) return {};
    return db.connectionName() + QLatin1Char('\x1f') + anexo + QLatin1Char('\x1f') + statement;
}

// Guards the description cache and the counter below, which every dataset shares.
QMutex& travaDescricoes() {
    static QMutex m;
    return m;
}
QHash<QString, Descricao>& descricoes() {
    static QHash<QString, Descricao> d;
    return d;
}
// How many descriptions were asked of the driver rather than found in the cache; read through
// descricoesLidasDoDriver.
int& descricoesPedidas() {
    static int n = 0;
    return n;
}

// The lock is dropped while record() runs, so two datasets opening the same statement at once may
// both ask the driver; each then inserts the same description under the same key.
Descricao descrever(const QSqlDatabase& db, const QSqlQuery& q, const QString& statement) {
    const QString chave = chaveDaDescricao(db, statement);
    if (!chave.isEmpty()) {
        QMutexLocker trava(&travaDescricoes());
        const auto it = descricoes().constFind(chave);
        if (it != descricoes().cend()) return *it;
    }
    Descricao d;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        d.nomes << rec.fieldName(i).toUpper();
        d.tipos.push_back(infoFromType(rec.field(i)));
    }
    QMutexLocker trava(&travaDescricoes());
    ++descricoesPedidas();
    if (!chave.isEmpty()) {
        // Past 2000 entries the whole cache is dropped rather than trimmed, and each statement is
        // described again on its next open.
        if (descricoes().size() > 2000) descricoes().clear();  // statements built on the fly
        descricoes().insert(chave, d);
    }
    return d;
}

// Decides right alignment in data().
bool isNumericKind(FieldInfo::Kind k) {
    return k == FieldInfo::Kind::Integer || k == FieldInfo::Kind::Money ||
           k == FieldInfo::Kind::Number;
}

// Null equals only null; two numbers compare as doubles, so 1 and 1.0 match; a date on either side
// compares as dates; anything else compares as text. With partial, a must start with b: "Silva
// Ltda" matches "Sil".
bool sameValue(const QVariant& a, const QVariant& b, bool caseInsensitive, bool partial) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    const int ta = a.metaType().id(), tb = b.metaType().id();
    auto numeric = [](int t) {
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double ||
               t == QMetaType::UInt || t == QMetaType::ULongLong || t == QMetaType::Short ||
               t == QMetaType::Float;
    };
    if (numeric(ta) && numeric(tb)) return a.toDouble() == b.toDouble();
    if (ta == QMetaType::QDate || tb == QMetaType::QDate) return a.toDate() == b.toDate();
    const QString sa = a.toString(), sb = b.toString();
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return partial ? sa.startsWith(sb, cs) : sa.compare(sb, cs) == 0;
}

// Built once; formats Number with a decimal comma and dot grouping, 1234.5 showing as "1.234,50".
const QLocale& brasil() {
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

}  // namespace

void setFieldInfoProvider(FieldInfoProvider p) { provider() = std::move(p); }

// Empty when no provider is set or when the provider knows nothing of the column; callers then
// fall back to the driver's type.
std::optional<FieldInfo> fieldInfo(const QString& table, const QString& column) {
    if (!provider()) return std::nullopt;
    return provider()(table, column);
}

// Rounds to the nearest cent instead of truncating, because the double product can land just under
// a whole number: 19.9 gives 1990, not 1989. Null or invalid counts as zero.
qint64 toCents(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return 0;
    return std::llround(v.toDouble() * 100.0);
}

QVariant fromCents(qint64 cents) { return QVariant(double(cents) / 100.0); }

// Only the part of the mask before its first ';' is used. Each '9' or '0' takes the next digit and
// any other character is copied as is. Output stops when the digits run out and any surplus digits
// are appended. Mask "(99) 9999-9999" with "1133334444" gives "(11) 3333-4444", and with "113333"
// it gives "(11) 3333".
QString applyMask(const QString& mask, const QString& digits) {
    const QString pattern = mask.section(QLatin1Char(';'), 0, 0);
    QString out;
    int next = 0;
    for (const QChar m : pattern) {
        if (next >= digits.size()) break;
        if (m == QLatin1Char('9') || m == QLatin1Char('0'))
            out += digits.at(next++);
        else
            out += m;
    }
    return out + digits.mid(next);
}

// Null and invalid values show as empty text; a field's own formatter takes precedence over
// everything kind-based below.
QString formatValue(const QVariant& v, const FieldInfo& info) {
    if (v.isNull() || !v.isValid()) return {};
    if (info.formatter) return info.formatter(v);
    switch (info.kind) {
        case FieldInfo::Kind::Money:
            return Dinheiro::doBanco(v).exibicao();
        case FieldInfo::Kind::Integer:
            // A display format made only of zeros pads with leading zeros to its length: "00000"
            // shows 42 as "00042".
            if (!info.displayFormat.isEmpty() &&
                info.displayFormat.count(QLatin1Char('0')) == info.displayFormat.size())
                return QString::number(v.toLongLong())
                    .rightJustified(info.displayFormat.size(), QLatin1Char('0'));
            return QString::number(v.toLongLong());
        case FieldInfo::Kind::Number: return brasil().toString(v.toDouble(), 'f', 2);
        case FieldInfo::Kind::Date: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case FieldInfo::Kind::Time: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        case FieldInfo::Kind::DateTime:
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        case FieldInfo::Kind::Blob: return {};
        // Only the first line of a long text is shown in the grid.
        case FieldInfo::Kind::TextBlob: return v.toString().section(QLatin1Char('\n'), 0, 0);
        case FieldInfo::Kind::Text: {
            // Telephones, postal codes and CPFs are kept as digits and shown in their mask.
            const QString s = v.toString();
            // A mask beginning with "99/99" is not applied, and neither is any mask to a value
            // that has anything besides digits.
            if (!info.mask.isEmpty() && !info.mask.startsWith(QLatin1String("99/99")) && !s.isEmpty() &&
                std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); }))
                return applyMask(info.mask, s);
            return s;
        }
        // Already padded to its declared size by readValue.
        case FieldInfo::Kind::FixedText: return v.toString();
    }
    return v.toString();
}

namespace {

// Every dataset alive, so a reconnection can open again the ones being browsed.
Vivos<Dataset>& datasetsVivos() {
    // The constructor enters each dataset here and the destructor takes it out, so the registry
    // holds only live datasets.
    static Vivos<Dataset> d;
    return d;
}

}  // namespace

Dataset::Dataset(const QString& connectionName, QObject* parent)
    : QAbstractTableModel(parent), m_connection(connectionName) {
    datasetsVivos().entrou(this);
}

Dataset::~Dataset() { datasetsVivos().saiu(this); }

// Guarded pointers: one becomes null if its dataset is destroyed after this call.
std::vector<QPointer<Dataset>> Dataset::browsing(const QString& connectionName) {
    return datasetsVivos().destaLinha([&](const Dataset& d) {
        return d.m_connection == connectionName && d.m_state == State::Browse;
    });
}

QSqlDatabase Dataset::database() const { return QSqlDatabase::database(m_connection, false); }

bool Dataset::isFirebird() const { return database().driverName() == QLatin1String("QIBASE"); }

// Closing first keeps the rows from ever belonging to a statement other than m_sql.
void Dataset::setSql(const QString& sql) {
    if (isOpen()) close();
    m_sql = sql;
}

// Unlike setSql, this also names the table that post() and remove() write to.
void Dataset::setTable(const QString& table) {
    setSql(QStringLiteral("SELECT * FROM ") + table);
    m_updateTable = table;
}

void Dataset::setUpdateTable(const QString& table) { m_updateTable = table; }

// An explicit update table wins; otherwise the first word after FROM, without quotes and
// upper-cased, so "select * from clientes c" yields "CLIENTES". With no match it is empty, and
// post() refuses to write.
QString Dataset::updateTable() const {
    if (!m_updateTable.isEmpty()) return m_updateTable;
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+\"?([A-Za-z0-9_$]+)\"?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(m_sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// An empty result means no key: post() and remove() then find the row by every non-blob column,
// and refresh() cannot return to the same record.
QString Dataset::keyField() const {
    if (!m_keyField.isEmpty()) return m_keyField;
    // The table's key is its first column ending in _CODIGO or _ID.
    for (const Field& f : m_fields) {
        if (f.name.endsWith(QLatin1String("_CODIGO")) || f.name.endsWith(QLatin1String("_ID")))
            return f.name;
    }
    if (updateTable() == QLatin1String("CONFIGURACOES")) return QStringLiteral("CHAVE");
    return {};
}

// Stored with a leading colon, so "nome" and ":nome" name the same binding and the later one
// replaces the earlier.
void Dataset::bindValue(const QString& placeholder, const QVariant& value) {
    m_bindings.insert(placeholder.startsWith(QLatin1Char(':')) ? placeholder
                                                                : QLatin1Char(':') + placeholder,
                      value);
}

// A detail runs its statement as a derived table filtered by its detail field; with master field
// CLI_CODIGO, the master's current value is bound to :vorn_mestre.
QString Dataset::statementToRun() const {
    if (!m_master) return m_sql;
    return QStringLiteral("SELECT * FROM (%1) VORN_DETALHE WHERE VORN_DETALHE.%2 = :vorn_mestre")
        .arg(m_sql, m_detailField);
}

// A binding is applied only when its name appears in the statement text, so bindings left over for
// another statement are ignored. A closed master binds null, and a detail then shows no rows.
std::unique_ptr<QSqlQuery> Dataset::prepare(const QString& statement) const {
    QSqlDatabase db = database();
    if (!db.isOpen()) throw DbError::connectionClosed(statement);
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    if (!q->prepare(statement)) throw DbError(q->lastError(), statement);
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it)
        if (statement.contains(it.key())) q->bindValue(it.key(), it.value());
    if (m_master && statement.contains(QLatin1String(":vorn_mestre"))) {
        QVariant v = m_master->isOpen() ? m_master->value(m_masterField) : QVariant();
        q->bindValue(QStringLiteral(":vorn_mestre"), v);
    }
    return q;
}

// The statement runs before the model reset begins, so a failing statement throws with no reset
// pending and leaves the dataset closed.
void Dataset::open() {
    if (isOpen()) close();
    const QString statement = statementToRun();
    auto q = prepare(statement);
    if (!q->exec()) throw DbError(q->lastError(), statement);

    beginResetModel();
    m_query = std::move(q);
    m_fields.clear();
    m_fieldIndex.clear();
    m_rows.clear();
    // Asked once per attachment; later opens of the same statement reuse the names and types.
    const Descricao descricao = descrever(database(), *m_query, statement);
    const QString table = updateTable();
    for (int i = 0; i < int(descricao.nomes.size()); ++i) {
        Field f;
        f.name = descricao.nomes[i];
        // Catalogue information beats the driver's type; a label set on the dataset beats both.
        f.info = fieldInfo(table, f.name).value_or(descricao.tipos[size_t(i)]);
        if (m_labels.contains(f.name)) f.info.label = m_labels.value(f.name);
        m_fieldIndex.insert(f.name, int(m_fields.size()));
        m_fields.push_back(f);
    }
    // Lookup columns always follow the table's columns, in m_lookups order. fetchRows, rawValue,
    // setValue and loadLookupKeys all count on columns from fields minus lookups onward being
    // lookups.
    for (const Lookup& l : m_lookups) {
        Field f;
        f.name = l.name.toUpper();
        if (l.source)
            f.info = fieldInfo(l.source->updateTable(), l.resultField.toUpper())
                         .value_or(l.source->info(l.resultField));
        f.info.label = l.label;
        m_fieldIndex.insert(f.name, int(m_fields.size()));
        m_fields.push_back(f);
    }
    m_atEnd = false;
    // A new generation marks writes remembered before this open as belonging to rows that are
    // gone; rolledBack then refreshes instead of patching rows.
    ++m_generation;
    std::fill(m_lookupCacheValid.begin(), m_lookupCacheValid.end(), false);
    m_state = State::Inactive;  // the first page arrives inside the reset, without row signals
    try {
        // A cursor opened inside an operation would die at its commit: read it whole now.
        if (Transaction::isActive(m_connection))
            fetchAll();
        else
            fetchRows(m_pageSize);
    } catch (...) {
        endResetModel();
        close();
        throw;
    }
    m_state = State::Browse;
    endResetModel();
    m_current = -1;
    // Forced, so listeners hear about the first row even when the row number did not change.
    moveTo(m_rows.empty() ? -1 : 0, true);
    emit stateChanged(m_state);
    emit reopened();
}

int Dataset::descricoesLidasDoDriver() {
    QMutexLocker trava(&travaDescricoes());
    return descricoesPedidas();
}

// Bindings of earlier statements are dropped, so only the given values are bound.
void Dataset::openSql(const QString& sql, const QVariantMap& values) {
    close();
    m_bindings.clear();
    m_sql = sql;
    for (auto it = values.cbegin(); it != values.cend(); ++it) bindValue(it.key(), it.value());
    open();
}

// Leaves the dataset closed and without bindings, whether or not a row was found.
QVariant Dataset::firstValue(const QString& sql, const QVariantMap& values, const QString& field) {
    openSql(sql, values);
    const QVariant v = isEmpty() ? QVariant() : value(field);
    close();
    m_bindings.clear();
    return v;
}

// Returns at once when already closed and holding no query, so no reset or signal is sent twice.
void Dataset::close() {
    if (!isOpen() && !m_query) return;
    beginResetModel();
    ++m_generation;
    m_query.reset();
    m_rows.clear();
    m_atEnd = true;
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    m_buffer.clear();
    m_changed.clear();
    endResetModel();
    emit stateChanged(m_state);
}

// The key of the current row is read before reopening, then located again. If the record is gone,
// the old row number is clamped: row 5 with three rows left becomes row 2. Without a key, the
// dataset stays on the first row chosen by open().
void Dataset::refresh() {
    const QString key = keyField();
    QVariant keyValue = (!key.isEmpty() && m_current >= 0) ? value(key) : QVariant();
    const int oldRow = m_current;
    open();
    if (keyValue.isValid() && !keyValue.isNull()) {
        if (!locate(key, keyValue)) setCurrentRow(qMin(oldRow, int(m_rows.size()) - 1));
    }
}

// Runs m_sql as a statement without rows and returns the number of rows it changed; the dataset
// stays closed.
int Dataset::execute() {
    if (isOpen()) close();
    auto q = prepare(m_sql);
    if (!q->exec()) throw DbError(q->lastError(), m_sql);
    return q->numRowsAffected();
}

// Money is rounded to whole cents. CHAR text loses its padding and is padded again to the declared
// size in characters, so a CHAR(3) read as "AB" plus blanks becomes "AB ". Dates and times are
// converted to their Qt types.
QVariant Dataset::readValue(const QVariant& raw, const FieldInfo& info) const {
    if (raw.isNull()) return {};
    switch (info.kind) {
        case FieldInfo::Kind::Money: return fromCents(toCents(raw));
        case FieldInfo::Kind::FixedText: {
            // The driver pads CHAR(n) to its byte length; the program sees n characters.
            QString s = raw.toString();
            int end = s.size();
            while (end > 0 && s.at(end - 1) == QLatin1Char(' ')) --end;
            s.truncate(end);
            return info.size > 0 ? s.leftJustified(info.size, QLatin1Char(' ')) : s;
        }
        case FieldInfo::Kind::TextBlob:
            if (raw.metaType().id() == QMetaType::QByteArray)
                return QString::fromUtf8(raw.toByteArray());
            return raw.toString();
        case FieldInfo::Kind::Date:
            return raw.metaType().id() == QMetaType::QDate ? raw : QVariant(raw.toDate());
        case FieldInfo::Kind::Time:
            return raw.metaType().id() == QMetaType::QTime ? raw : QVariant(raw.toTime());
        case FieldInfo::Kind::DateTime:
            return raw.metaType().id() == QMetaType::QDateTime ? raw : QVariant(raw.toDateTime());
        default: return raw;
    }
}

// Lookup cells are left null in each row and are computed on demand from the row's key.
void Dataset::fetchRows(int count) {
    if (m_atEnd || !m_query) return;
    std::vector<Row> fresh;
    // The driver answers record() with a catalogue query per column: counted once, at open.
    const int tableFields = int(m_fields.size()) - int(m_lookups.size());
    const int width = int(m_fields.size());
    while (int(fresh.size()) < count) {
        if (!m_query->next()) {
            const QSqlError err = m_query->lastError();
            m_atEnd = true;
            m_query.reset();  // ends the read transaction
            // An error from the driver shows only after next() fails, so it is checked here;
            // otherwise a broken read would look like the end of the rows.
            if (err.isValid()) throw DbError(err, m_sql);
            break;
        }
        Row r(width);
        for (int i = 0; i < tableFields; ++i) r[i] = readValue(m_query->value(i), m_fields[i].info);
        fresh.push_back(std::move(r));
    }
    if (fresh.empty()) return;
    const int first = int(m_rows.size());
    // No row signals while the model is inside the reset of open() (state Inactive) or while
    // signals are blocked.
    const bool signal = m_state != State::Inactive && !signalsBlocked();
    if (signal) beginInsertRows({}, first, first + int(fresh.size()) - 1);
    for (Row& r : fresh) m_rows.push_back(std::move(r));
    if (signal) endInsertRows();
}

// Reads in pages of 4096 until the query is exhausted.
void Dataset::fetchAll() {
    while (!m_atEnd) fetchRows(4096);
}

int Dataset::recordCount() {
    fetchAll();
    return int(m_rows.size());
}

// bof is set at row 0 or before. eof is set only when no row is current, or the row is the last
// one loaded and nothing more is left to fetch. The signal is sent only on a change of row, unless
// forced.
void Dataset::moveTo(int row, bool forceSignal) {
    const int old = m_current;
    m_current = row;
    m_bof = row <= 0;
    m_eof = row < 0 || (row >= int(m_rows.size()) - 1 && m_atEnd);
    if (forceSignal || old != row) emit currentRowChanged(row);
}

// Pages are fetched until the row requested is loaded or the rows run out, then the row is clamped
// to the last one.
void Dataset::setCurrentRow(int row) {
    requireBrowse("mover");
    while (row >= int(m_rows.size()) && !m_atEnd) fetchRows(m_pageSize);
    if (m_rows.empty()) return moveTo(-1);
    moveTo(qBound(0, row, int(m_rows.size()) - 1));
}

bool Dataset::first() {
    requireBrowse("mover");
    if (m_rows.empty()) return false;
    moveTo(0);
    return true;
}

bool Dataset::last() {
    requireBrowse("mover");
    fetchAll();
    if (m_rows.empty()) return false;
    moveTo(int(m_rows.size()) - 1);
    return true;
}

// At the last loaded row, one more page is fetched before deciding there is no next row.
bool Dataset::next() {
    requireBrowse("mover");
    if (m_current + 1 >= int(m_rows.size())) fetchRows(m_pageSize);
    if (m_current + 1 >= int(m_rows.size())) {
        m_eof = true;
        return false;
    }
    moveTo(m_current + 1);
    m_eof = false;
    return true;
}

bool Dataset::prior() {
    requireBrowse("mover");
    if (m_current <= 0) {
        m_bof = true;
        return false;
    }
    moveTo(m_current - 1);
    return true;
}

// Scans from the first row, fetching at least 1024 rows at a time. On no match it returns false
// and leaves the current row where it was. A lookup column is compared through rawValue, which may
// read the other table.
bool Dataset::locate(const QString& field, const QVariant& value, LocateOptions options) {
    requireBrowse("localizar");
    const int col = fieldIndex(field);
    if (col < 0) throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(field));
    for (int i = 0;; ++i) {
        if (i >= int(m_rows.size())) {
            if (m_atEnd) return false;
            fetchRows(qMax(m_pageSize, 1024));
            if (i >= int(m_rows.size())) return false;
        }
        if (sameValue(rawValue(m_rows[i], col), value, options & CaseInsensitive,
                      options & PartialKey)) {
            moveTo(i);
            return true;
        }
    }
}

QStringList Dataset::fieldNames() const {
    QStringList names;
    for (const Field& f : m_fields) names << f.name;
    return names;
}

// Names are matched without regard to case, since field names are stored upper-cased.
int Dataset::fieldIndex(const QString& field) const {
    return m_fieldIndex.value(field.toUpper(), -1);
}

// An unknown name gives a default FieldInfo rather than an error.
FieldInfo Dataset::info(const QString& field) const {
    const int i = fieldIndex(field);
    return i >= 0 ? m_fields[i].info : FieldInfo{};
}

FieldInfo Dataset::info(int column) const {
    return column >= 0 && column < int(m_fields.size()) ? m_fields[column].info : FieldInfo{};
}

// Each lookup has its own cache, keyed by the key's text. A cache marked invalid is emptied on
// first use rather than when it was invalidated; a miss loads a batch of keys.
QVariant Dataset::lookupValue(int li, const Row& row) const {
    const Lookup& l = m_lookups[li];
    if (!l.source) return {};
    const int kc = fieldIndex(l.keyField);
    if (kc < 0) return {};
    const QVariant key = row[kc];
    if (key.isNull()) return {};
    // The cache vectors are emptied by addLookup, so they are grown again here to one entry per
    // lookup.
    if (m_lookupCache.size() < m_lookups.size()) {
        m_lookupCache.resize(m_lookups.size());
        m_lookupCacheValid.resize(m_lookups.size(), false);
    }
    if (!m_lookupCacheValid[li]) {
        m_lookupCache[li].clear();
        m_lookupCacheValid[li] = true;
    }
    const QString k = key.toString();
    auto it = m_lookupCache[li].constFind(k);
    if (it != m_lookupCache[li].cend()) return *it;
    loadLookupKeys(li, row);
    return m_lookupCache[li].value(k);
}

// The one SELECT fills every lookup that shares this source table, source key and own key field.
// It asks for each result column once, whatever the number of lookups that show it.
void Dataset::loadLookupKeys(int li, const Row& wanted) const {
    // Names from another table are read by key for the rows at hand, never by reading the
    // whole other table (nor by trusting whatever rows another window left in its dataset).
    const Lookup& l = m_lookups[li];
    const QString table = l.source->updateTable();
    const int kc = fieldIndex(l.keyField);
    if (table.isEmpty() || kc < 0) return;
    // Every lookup on the same table and key is filled by the same read.
    std::vector<int> together;
    QStringList results;
    for (int i = 0; i < int(m_lookups.size()); ++i) {
        const Lookup& o = m_lookups[i];
        if (!o.source || o.source->updateTable() != table ||
            o.sourceKeyField.compare(l.sourceKeyField, Qt::CaseInsensitive) != 0 ||
            o.keyField.compare(l.keyField, Qt::CaseInsensitive) != 0)
            continue;
        if (!m_lookupCacheValid[i]) {
            m_lookupCache[i].clear();
            m_lookupCacheValid[i] = true;
        }
        together.push_back(i);
        if (!results.contains(o.resultField.toUpper())) results << o.resultField.toUpper();
    }
    // The key asked for, then the keys of the neighbouring rows not read yet.
    constexpr int batch = 64;
    QVariantList keys{wanted[kc]};
    QSet<QString> seen{wanted[kc].toString()};
    const int centre = m_current >= 0 ? m_current : 0;
    for (int d = 0; d < int(m_rows.size()) && keys.size() < batch; ++d) {
        for (int r : {centre + d, centre - d - 1}) {
            if (r < 0 || r >= int(m_rows.size()) || keys.size() >= batch) continue;
            const QVariant v = m_rows[r][kc];
            if (v.isNull() || seen.contains(v.toString()) ||
                m_lookupCache[li].contains(v.toString()))
                continue;
            seen.insert(v.toString());
            keys << v;
        }
    }
    QStringList marks;
    for (int i = 0; i < keys.size(); ++i) marks << QStringLiteral("?");
    const QString stmt = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                             .arg(l.sourceKeyField, results.join(QStringLiteral(", ")), table,
                                  marks.join(QStringLiteral(", ")));
    // A key with no row reads as empty, and is not asked for again.
    for (const QVariant& k : keys)
        for (int i : together) m_lookupCache[i].insert(k.toString(), QVariant());
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(stmt)) return;
    for (const QVariant& k : keys) q.addBindValue(k);
    if (!q.exec()) return;
    while (q.next()) {
        const QString k = q.value(0).toString();
        for (int i : together) {
            const Lookup& o = m_lookups[i];
            // Column 0 of the result is the source key, so a result field's column is its position
            // in results plus one.
            const int c = results.indexOf(o.resultField.toUpper()) + 1;
            // Where lookup i sits among the dataset's fields, so its value is read with that
            // field's info.
            const int column = int(m_fields.size()) - int(m_lookups.size()) + i;
            m_lookupCache[i].insert(k, readValue(q.value(c), m_fields[column].info));
        }
    }
}

// A lookup column has no stored value; it is worked out from the row's key through the lookup
// cache.
QVariant Dataset::rawValue(const Row& row, int column) const {
    const int lookupStart = int(m_fields.size()) - int(m_lookups.size());
    if (column >= lookupStart) return lookupValue(column - lookupStart, row);
    return row[column];
}

// While editing or inserting, the buffer is read instead of the stored row; with no current row,
// the value is null.
QVariant Dataset::value(const QString& field) const {
    const int col = fieldIndex(field);
    if (col < 0) throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(field));
    if (m_state == State::Edit || m_state == State::Insert) return rawValue(m_buffer, col);
    if (m_current < 0 || m_current >= int(m_rows.size())) return {};
    return rawValue(m_rows[m_current], col);
}

// Only the current row is read from the buffer; any other row comes from the stored rows, even
// during an edit.
QVariant Dataset::value(int row, const QString& field) const {
    const int col = fieldIndex(field);
    if (col < 0) throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(field));
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return rawValue(m_buffer, col);
    if (row < 0 || row >= int(m_rows.size())) return {};
    return rawValue(m_rows[row], col);
}

// Lookup columns are included, so building the record can read the other tables.
QVariantMap Dataset::currentRecord() const {
    QVariantMap record;
    for (const Field& f : m_fields) record.insert(f.name, value(f.name));
    return record;
}

// Only table columns can be set. The value is normalised as if read from the database, so money is
// rounded and CHAR padded, and a null or invalid value becomes null. The field is marked changed
// even when the value equals the old one; post() skips such fields.
void Dataset::setValue(const QString& field, const QVariant& v) {
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("O registro não está em edição nem em inclusão."));
    const int col = fieldIndex(field);
    const int lookupStart = int(m_fields.size()) - int(m_lookups.size());
    if (col < 0 || col >= lookupStart)
        throw DbError(QStringLiteral("Campo '%1' não pode ser alterado.").arg(field));
    m_buffer[col] = v.isValid() && !v.isNull() ? readValue(v, m_fields[col].info) : QVariant();
    m_changed[col] = true;
    if (m_current >= 0) emit dataChanged(index(m_current, col), index(m_current, col));
}

void Dataset::requireBrowse(const char* what) const {
    if (m_state == State::Inactive)
        throw DbError(QStringLiteral("O conjunto de dados não está aberto (%1).")
                          .arg(QLatin1String(what)));
    if (m_state != State::Browse)
        throw DbError(QStringLiteral("Salve ou cancele o registro em edição antes de continuar."));
}

// Emits only when the state actually changes.
void Dataset::setState(State s) {
    if (m_state == s) return;
    m_state = s;
    emit stateChanged(s);
}

// A row of nulls is appended as the new record's place. m_original is cleared because an insert
// has nothing read to compare against. The state becomes Insert before moveTo, so views show the
// buffer for that row.
void Dataset::append() {
    requireBrowse("incluir");
    m_buffer.assign(m_fields.size(), QVariant());
    m_changed.assign(m_fields.size(), false);
    m_original.clear();
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.push_back(Row(m_fields.size()));
    endInsertRows();
    m_state = State::Insert;
    moveTo(row);
    emit stateChanged(m_state);
}

// The buffer and m_original both start as copies of the row; post() compares the two to find what
// changed.
void Dataset::edit() {
    requireBrowse("alterar");
    if (m_current < 0 || m_current >= int(m_rows.size()))
        throw DbError(QStringLiteral("Não há registro para alterar."));
    m_buffer = m_rows[m_current];
    m_original = m_buffer;
    m_changed.assign(m_fields.size(), false);
    setState(State::Edit);
}

// The inverse of readValue for writing: money is rounded to cents, and CHAR text loses the padding
// readValue added, so "AB " is written as "AB".
QVariant paraOBanco(const QVariant& v, const FieldInfo& info) {
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (info.kind) {
        case FieldInfo::Kind::Money: return fromCents(toCents(v));
        case FieldInfo::Kind::Date: return v.toDate();
        case FieldInfo::Kind::Time: return v.toTime();
        case FieldInfo::Kind::DateTime: return v.toDateTime();
        case FieldInfo::Kind::FixedText: {
            QString s = v.toString();
            while (s.endsWith(QLatin1Char(' '))) s.chop(1);
            return s;
        }
        default: return v;
    }
}

// Brings in what the database set on saving, such as a key or defaults. Without a key, or when the
// read fails or finds no row, the buffer is kept as typed.
void Dataset::rereadRow(Row& row) {
    const QString key = keyField();
    const int kc = fieldIndex(key);
    if (kc < 0 || row[kc].isNull()) return;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    const QString stmt =
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(updateTable(), key);
    if (!q.prepare(stmt)) return;
    q.addBindValue(row[kc]);
    if (!q.exec() || !q.next()) return;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const int col = fieldIndex(rec.fieldName(i));
        if (col >= 0) row[col] = readValue(q.value(i), m_fields[col].info);
    }
}

// The state, the buffer, the changed flags, the original and the stored row are copied before
// anything is written, so a rollback can restore the record as typed.
void Dataset::post() {
    if (m_state != State::Edit && m_state != State::Insert) return;
    const QString table = updateTable();
    if (table.isEmpty()) throw DbError(QStringLiteral("Não há tabela para gravar o registro."));
    const QString key = keyField();
    const int kc = fieldIndex(key);
    const int tableFields = int(m_fields.size()) - int(m_lookups.size());
    QSqlDatabase db = database();
    const State before = m_state;
    const Row typed = m_buffer;
    const std::vector<bool> typedChanged = m_changed;
    const Row original = m_original;
    const Row stored = m_rows[m_current];

    if (m_state == State::Insert) {
        QStringList cols, marks;
        QVariantList vals;
        for (int i = 0; i < tableFields; ++i) {
            if (!m_changed[i]) continue;
            if (i == kc && m_buffer[i].isNull()) continue;  // the database gives the key
            cols << m_fields[i].name;
            marks << QStringLiteral("?");
            vals << paraOBanco(m_buffer[i], m_fields[i].info);
        }
        QString stmt = cols.isEmpty()
                           ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                           : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, cols.join(QStringLiteral(", ")),
                                      marks.join(QStringLiteral(", ")));
        // RETURNING hands back the key the database assigned; when no row comes back, the driver's
        // last insert id is tried.
        if (kc >= 0) stmt += QStringLiteral(" RETURNING ") + key;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(stmt)) throw DbError(q.lastError(), stmt);
        for (const QVariant& v : vals) q.addBindValue(v);
        if (!q.exec()) throw DbError(q.lastError(), stmt);
        if (kc >= 0) {
            if (q.next())
                m_buffer[kc] = q.value(0);
            else if (q.lastInsertId().isValid())
                m_buffer[kc] = q.lastInsertId();
        }
        q.finish();
    } else {
        QStringList sets;
        QVariantList vals;
        QStringList unchanged;          // the fields written must still hold what was read
        QVariantList unchangedVals;
        QList<CampoConferido> checked;
        for (int i = 0; i < tableFields; ++i) {
            // A field marked changed whose value equals what was read is neither written nor
            // checked.
            if (!m_changed[i] || sameValue(m_buffer[i], m_original[i], false, false)) continue;
            const Field& f = m_fields[i];
            sets << f.name + QStringLiteral(" = ?");
            vals << paraOBanco(m_buffer[i], f.info);
            // When checks are switched off, or the field is listed as ignored, it is written
            // without the condition that it still holds the value read.
            if (!m_requireUnchanged || m_unchangedIgnored.contains(f.name, Qt::CaseInsensitive)) continue;
            unchanged << condicaoInalterado(f.name, f.info.kind);
            unchangedVals << valorDaCondicao(paraOBanco(m_original[i], f.info), f.info.kind);
            checked.append({f.name, f.info, m_original[i], m_buffer[i]});
        }
        if (!sets.isEmpty()) {
            QString where;
            QVariantList whereVals;
            if (kc >= 0) {
                where = key + QStringLiteral(" = ?");
                // The row is found by the key as read, not as possibly typed.
                whereVals << m_original[kc];
                for (const QString& c : unchanged) where += QStringLiteral(" AND ") + c;
                whereVals << unchangedVals;
            } else {
                // A table without a key: find the row by what it held before.
                QStringList conds;
                // Without a key, each non-blob column must still hold what was read; other drivers
                // use "IS ?" in place of Firebird's null-aware comparison.
                const QString same = isFirebird() ? QStringLiteral(" IS NOT DISTINCT FROM ?")
                                                  : QStringLiteral(" IS ?");
                for (int i = 0; i < tableFields; ++i) {
                    const auto k = m_fields[i].info.kind;
                    if (k == FieldInfo::Kind::Blob || k == FieldInfo::Kind::TextBlob) continue;
                    conds << m_fields[i].name + same;
                    whereVals << paraOBanco(m_original[i], m_fields[i].info);
                }
                where = conds.join(QStringLiteral(" AND "));
            }
            const QString stmt = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                     .arg(table, sets.join(QStringLiteral(", ")), where);
            QSqlQuery q(db);
            if (!q.prepare(stmt)) throw DbError(q.lastError(), stmt);
            for (const QVariant& v : vals) q.addBindValue(v);
            for (const QVariant& v : whereVals) q.addBindValue(v);
            if (!q.exec()) throw DbError(q.lastError(), stmt);
            // With a key and checks on, no row changed means a field was changed elsewhere or the
            // row is gone, so the caller gets the fields for the conflict message; any other case
            // gets a generic message.
            if (q.numRowsAffected() == 0 && kc >= 0 && m_requireUnchanged)
                throw ConflitoDeGravacao(checked, stmt);
            if (q.numRowsAffected() == 0)
                throw DbError(QStringLiteral("O registro foi alterado ou excluído por outro "
                                             "usuário. Atualize a lista e tente novamente."),
                              stmt);
        }
    }
    // Only after a successful write does the buffer become the stored row, and the state return to
    // Browse.
    rereadRow(m_buffer);
    m_rows[m_current] = m_buffer;
    m_buffer.clear();
    m_changed.clear();
    m_original.clear();
    setState(State::Browse);
    emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
    // Inside an open operation, the write is remembered so a rollback can take it out of the rows.
    if (Transaction::isActive(m_connection)) {
        const int kc = fieldIndex(key);
        remember({before, kc >= 0 ? m_rows[m_current][kc] : QVariant(), m_current, typed,
                  typedChanged, original, stored});
    }
}

// Hooks are registered only for the first write of an operation. The QPointer keeps a destroyed
// dataset from being called, and a commit simply forgets the list.
void Dataset::remember(Pending p) {
    if (m_pending.empty()) {
        // One hook per operation: at its end the list is either forgotten or undone.
        QPointer<Dataset> self(this);
        // Ties the list to this open; rolledBack compares it with the current generation.
        m_pendingGeneration = m_generation;
        Transaction::onRollback(m_connection, [self] {
            if (self) self->rolledBack();
        });
        Transaction::onCommit(m_connection, [self] {
            if (self) self->m_pending.clear();
        });
    }
    m_pending.push_back(std::move(p));
}

// A linear search of the loaded rows by the key column; -1 without a key or for a null key.
int Dataset::rowOfKey(const QVariant& key) const {
    const int kc = fieldIndex(keyField());
    if (kc < 0 || key.isNull()) return -1;
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (sameValue(m_rows[i][kc], key, false, false)) return i;
    return -1;
}

// The list is moved out first, so a refresh or signal below starts with an empty list. Writes are
// undone from the newest to the oldest, and a deletion (kind Inactive) puts its row back at its
// old place, clamped to the rows there now.
void Dataset::rolledBack() {
    std::vector<Pending> pending = std::move(m_pending);
    m_pending.clear();
    if (pending.empty()) return;
    if (m_generation != m_pendingGeneration) {
        // Reopened inside the operation: its rows showed writes that are gone now.
        if (m_state == State::Browse) refresh();
        return;
    }
    // The newest write of a dataset left browsing goes back to edit or insert, as typed, so
    // the user can try again; every other write is taken out of the rows, found by key.
    const bool restoreLast = m_state == State::Browse && pending.back().kind != State::Inactive;
    for (int i = int(pending.size()) - 1; i >= 0; --i) {
        const Pending& p = pending[std::size_t(i)];
        if (p.kind == State::Inactive) {
            const int at = qBound(0, p.row, int(m_rows.size()));
            beginInsertRows({}, at, at);
            m_rows.insert(m_rows.begin() + at, p.stored);
            endInsertRows();
            // While a record is being edited, the current row is shifted so it still points at
            // that record after the insertion above it.
            if (m_current >= at && m_state != State::Browse) ++m_current;
            continue;
        }
        const int row = rowOfKey(p.key);
        if (row < 0) continue;
        if (i == int(pending.size()) - 1 && restoreLast) {
            m_rows[row] = p.stored;
            m_buffer = p.typed;  // a new row has no key again
            m_changed = p.changed;
            m_original = p.original;
            moveTo(row);
            setState(p.kind);
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        } else if (p.kind == State::Insert) {
            beginRemoveRows({}, row, row);
            m_rows.erase(m_rows.begin() + row);
            endRemoveRows();
            if (m_current > row) --m_current;
        } else {
            m_rows[row] = p.stored;
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        }
    }
    // Clamped and signalled again, since rows may have been added or removed around the current
    // one.
    if (m_state == State::Browse)
        moveTo(m_rows.empty() ? -1 : qBound(0, m_current, int(m_rows.size()) - 1), true);
}

// The state returns to Browse before the placeholder row is removed, so views repainting during
// the removal read stored rows rather than the buffer.
void Dataset::cancel() {
    if (m_state == State::Insert) {
        const int row = m_current;
        m_state = State::Browse;
        beginRemoveRows({}, row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
        m_buffer.clear();
        m_changed.clear();
        moveTo(m_rows.empty() ? -1 : qMin(row, int(m_rows.size()) - 1));
        emit stateChanged(m_state);
    } else if (m_state == State::Edit) {
        m_buffer.clear();
        m_changed.clear();
        setState(State::Browse);
        emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
    }
}

// Deletes by key, or without a key by every non-blob column as read. The deleted row is remembered
// as kind Inactive with its position, so a rollback reinserts it. If that emptied the loaded rows,
// the next page is fetched.
void Dataset::remove() {
    requireBrowse("excluir");
    if (m_current < 0 || m_current >= int(m_rows.size()))
        throw DbError(QStringLiteral("Não há registro para excluir."));
    const QString table = updateTable();
    const QString key = keyField();
    const int kc = fieldIndex(key);
    const Row& row = m_rows[m_current];
    QSqlQuery q(database());
    QString stmt;
    if (kc >= 0) {
        stmt = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key);
        if (!q.prepare(stmt)) throw DbError(q.lastError(), stmt);
        q.addBindValue(row[kc]);
    } else {
        QStringList conds;
        QVariantList vals;
        const QString same = isFirebird() ? QStringLiteral(" IS NOT DISTINCT FROM ?")
                                          : QStringLiteral(" IS ?");
        const int tableFields = int(m_fields.size()) - int(m_lookups.size());
        for (int i = 0; i < tableFields; ++i) {
            const auto k = m_fields[i].info.kind;
            if (k == FieldInfo::Kind::Blob || k == FieldInfo::Kind::TextBlob) continue;
            conds << m_fields[i].name + same;
            vals << paraOBanco(row[i], m_fields[i].info);
        }
        stmt = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, conds.join(QStringLiteral(" AND ")));
        if (!q.prepare(stmt)) throw DbError(q.lastError(), stmt);
        for (const QVariant& v : vals) q.addBindValue(v);
    }
    if (!q.exec()) throw DbError(q.lastError(), stmt);
    const int r = m_current;
    const Row removed = m_rows[r];
    beginRemoveRows({}, r, r);
    m_rows.erase(m_rows.begin() + r);
    endRemoveRows();
    if (Transaction::isActive(m_connection))
        remember({State::Inactive, {}, r, {}, {}, {}, removed});
    if (m_rows.empty() && !m_atEnd) fetchRows(m_pageSize);
    moveTo(m_rows.empty() ? -1 : qMin(r, int(m_rows.size()) - 1), true);
}

// Adding a lookup empties every lookup cache. Any reset, insertion, removal or change in the
// source dataset marks all of them invalid and repaints every row.
void Dataset::addLookup(const Lookup& lookup) {
    m_lookups.push_back(lookup);
    m_lookupCache.clear();
    m_lookupCacheValid.clear();
    if (Dataset* src = lookup.source.data()) {
        auto invalidate = [this] {
            std::fill(m_lookupCacheValid.begin(), m_lookupCacheValid.end(), false);
            if (!m_rows.empty())
                emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1));
        };
        connect(src, &QAbstractItemModel::modelReset, this, invalidate);
        connect(src, &QAbstractItemModel::rowsInserted, this, invalidate);
        connect(src, &QAbstractItemModel::rowsRemoved, this, invalidate);
        connect(src, &QAbstractItemModel::dataChanged, this, invalidate);
    }
}

// Links to a previous master are cut first. The detail reopens whenever the master moves or
// reopens.
void Dataset::setMaster(Dataset* master, const QString& masterField, const QString& detailField) {
    if (m_master) disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    if (master) {
        connect(master, &Dataset::currentRowChanged, this, &Dataset::masterMoved);
        connect(master, &Dataset::reopened, this, &Dataset::masterMoved);
    }
}

// A detail being edited is left alone, and so is every detail while the master inserts, since the
// new master row has no key value yet.
void Dataset::masterMoved() {
    if (!isOpen() || m_state != State::Browse) return;
    if (m_master && m_master->state() == State::Insert) return;
    open();
}

int Dataset::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int Dataset::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

// The row being edited shows the buffer. DisplayRole gives the formatted text, EditRole the raw
// value, and numeric kinds are aligned right.
QVariant Dataset::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || idx.row() >= int(m_rows.size()) || idx.column() >= int(m_fields.size()))
        return {};
    const bool editing =
        idx.row() == m_current && (m_state == State::Edit || m_state == State::Insert);
    const Row& row = editing ? m_buffer : m_rows[idx.row()];
    const FieldInfo& fi = m_fields[idx.column()].info;
    switch (role) {
        case Qt::DisplayRole: return formatValue(rawValue(row, idx.column()), fi);
        case Qt::EditRole: return rawValue(row, idx.column());
        case Qt::TextAlignmentRole:
            return isNumericKind(fi.kind) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                          : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        default: return {};
    }
}

// Columns show their label or, without one, their name; rows are numbered from 1.
QVariant Dataset::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
    if (o == Qt::Horizontal) {
        if (section < 0 || section >= int(m_fields.size())) return {};
        const Field& f = m_fields[section];
        return f.info.label.isEmpty() ? f.name : f.info.label;
    }
    return section + 1;
}

// Lets views pull further pages as they scroll, until the query is exhausted or the dataset
// closes.
bool Dataset::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_atEnd && m_state != State::Inactive;
}

void Dataset::fetchMore(const QModelIndex& parent) {
    if (parent.isValid()) return;
    fetchRows(m_pageSize);
}

}  // namespace plataforma
