#pragma once
// A record set over one statement: the stand-in for data-aware record-set components.
// It is also the grid model: views bind to it directly and rows are fetched as they are
// seen, so a grid over a table of a million rows opens at once.

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QSqlDatabase>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DbError.h"

class QSqlQuery;

namespace plataforma {

// What the catalogue tells about a column: its caption, display format and kind.
struct FieldInfo {
    enum class Kind { Text, FixedText, Integer, Money, Number, Date, Time, DateTime, TextBlob, Blob };
    Kind kind = Kind::Text;
    int size = 0;
    bool required = false;
    QString label;
    QString displayFormat;  // "00000": a code with leading zeros
    QString mask;           // entry mask of text and date fields
    // How the value is shown when neither format nor mask says it (taxpayer numbers).
    std::function<QString(const QVariant&)> formatter;
};

// Answers for (table, column); the table may be empty for computed columns.
using FieldInfoProvider =
    std::function<std::optional<FieldInfo>(const QString& table, const QString& column)>;
void setFieldInfoProvider(FieldInfoProvider provider);
std::optional<FieldInfo> fieldInfo(const QString& table, const QString& column);

// Money travels as a double through the driver; inside the program it is whole cents.
qint64 toCents(const QVariant& v);
QVariant fromCents(qint64 cents);

// The digits of a value laid into an entry mask: "(99) 999999999;0;_" shows 81999887766 as
// "(81) 999887766"; literals after the last digit are left out.
QString applyMask(const QString& mask, const QString& digits);
// Display text of a value by its field description ("R$ 1.234,50", "00042", "31/12/2026").
QString formatValue(const QVariant& v, const FieldInfo& info);

// A value as the driver takes it for a field of this kind (money as an exact amount, a
// fixed-width text without the blanks the database pads it with; null stays null).
QVariant paraOBanco(const QVariant& v, const FieldInfo& info);

class Dataset : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    struct Lookup {
        QString name;          // the computed column's name ("ClienteNome")
        QString label;         // its caption
        QString keyField;      // column of this dataset holding the key
        QPointer<Dataset> source;
        QString sourceKeyField;
        QString resultField;   // column of the source shown
    };

    explicit Dataset(const QString& connectionName, QObject* parent = nullptr);
    ~Dataset() override;

    // --- statement ---------------------------------------------------------------
    QString connectionName() const { return m_connection; }
    QSqlDatabase database() const;
    void setSql(const QString& sql);
    QString sql() const { return m_sql; }
    // Whole-table dataset: "SELECT * FROM table".
    void setTable(const QString& table);
    // The table that append/edit/delete write to; taken from "FROM <table>" when not set.
    void setUpdateTable(const QString& table);
    QString updateTable() const;
    void setKeyField(const QString& field) { m_keyField = field; }
    QString keyField() const;
    // Saving an edited row also requires each field it writes to still hold the value read
    // (the fields named in `ignored`, a last-changed date, never count); when one does not,
    // post() writes nothing and throws ConflitoDeGravacao (Conflito.h) naming the fields.
    void setRequireUnchanged(bool on, const QStringList& ignored = {}) {
        m_requireUnchanged = on;
        m_unchangedIgnored = ignored;
    }
    // Values for ":name" placeholders of the statement; they are always bound, never spliced.
    void bindValue(const QString& placeholder, const QVariant& value);
    void clearBindings() { m_bindings.clear(); }
    void setPageSize(int rows) { m_pageSize = qMax(1, rows); }
    // A caption of this dataset's own for a field (a computed total, say).
    void setFieldLabel(const QString& field, const QString& label) {
        m_labels.insert(field.toUpper(), label);
    }

    // --- open / close / run --------------------------------------------------------
    void open();
    // Closes, takes the statement and its values (bound, never spliced) and opens.
    void openSql(const QString& sql, const QVariantMap& values = {});
    // How many times, in this process, a statement's columns were asked of the driver (each
    // statement once per attachment; later openings reuse the description).
    static int descricoesLidasDoDriver();
    // A one-off query: the first row's value of the field (null when there is no row); the
    // dataset is left closed.
    QVariant firstValue(const QString& sql, const QVariantMap& values, const QString& field);
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    // The datasets of this thread open for browsing (not being edited) on the connection:
    // what is opened again after the connection is.
    static std::vector<QPointer<Dataset>> browsing(const QString& connectionName);
    // Reopens the statement and puts the cursor back on the row with the same key.
    void refresh();
    // Runs a statement that returns no rows (INSERT, UPDATE, DELETE, DDL); returns the
    // number of rows affected.
    int execute();

    // --- rows and navigation ---------------------------------------------------------
    int recordCount();  // fetches every row
    bool isEmpty() const { return m_rows.empty() && m_atEnd; }
    int fetchedCount() const { return int(m_rows.size()); }
    bool allFetched() const { return m_atEnd; }
    void fetchAll();
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    bool first();
    bool last();
    bool next();
    bool prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    enum LocateOption { NoOptions = 0, CaseInsensitive = 1, PartialKey = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)
    // Moves to the first row whose field equals the value; false leaves the cursor alone.
    bool locate(const QString& field, const QVariant& value, LocateOptions options = NoOptions);

    // --- fields ----------------------------------------------------------------------
    QStringList fieldNames() const;  // table columns, then lookup columns
    int fieldIndex(const QString& field) const;
    bool hasField(const QString& field) const { return fieldIndex(field) >= 0; }
    FieldInfo info(const QString& field) const;
    FieldInfo info(int column) const;
    QVariant value(const QString& field) const;  // current row, or the edit buffer
    QVariant value(int row, const QString& field) const;
    // Every field of the current row (lookups included), by name.
    QVariantMap currentRecord() const;
    QString text(const QString& field) const { return value(field).toString(); }
    qint64 cents(const QString& field) const { return toCents(value(field)); }
    void setValue(const QString& field, const QVariant& value);
    void setCents(const QString& field, qint64 cents) { setValue(field, fromCents(cents)); }

    // --- editing one row of one table -------------------------------------------------
    State state() const { return m_state; }
    void append();
    void edit();
    // Writes the edited row with bound values; a new row gets the key the database gave it.
    void post();
    void cancel();
    void remove();

    // --- lookups and master-detail -----------------------------------------------------
    void addLookup(const Lookup& lookup);
    // The dataset holds the rows whose detailField equals the master's current masterField.
    void setMaster(Dataset* master, const QString& masterField, const QString& detailField);

    // --- model -------------------------------------------------------------------------
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

signals:
    void currentRowChanged(int row);
    void stateChanged(plataforma::Dataset::State state);
    void reopened();

private:
    struct Field {
        QString name;
        FieldInfo info;
    };
    using Row = std::vector<QVariant>;

    void fetchRows(int count);
    QVariant readValue(const QVariant& raw, const FieldInfo& info) const;
    QVariant lookupValue(int lookupIndex, const Row& row) const;
    void loadLookupKeys(int lookupIndex, const Row& wanted) const;
    QVariant rawValue(const Row& row, int column) const;
    void requireBrowse(const char* what) const;
    void setState(State s);
    void moveTo(int row, bool forceSignal = false);
    void masterMoved();
    void rereadRow(Row& row);
    QString statementToRun() const;
    std::unique_ptr<QSqlQuery> prepare(const QString& statement) const;
    bool isFirebird() const;
    // Writes made inside an operation, undone in memory when the operation rolls back.
    struct Pending {
        State kind;      // Insert, Edit, or Inactive for a deleted row
        QVariant key;    // the row's key as the database holds it
        int row = -1;    // where the row was (deleted rows go back there)
        Row typed;       // the edit buffer before the write
        std::vector<bool> changed;
        Row original;
        Row stored;      // the row before the write (the deleted row itself)
    };
    void remember(Pending p);
    void rolledBack();
    int rowOfKey(const QVariant& key) const;

    QString m_connection;
    QString m_sql;
    QString m_updateTable;
    QString m_keyField;
    bool m_requireUnchanged = false;
    QStringList m_unchangedIgnored;
    QHash<QString, QVariant> m_bindings;
    QHash<QString, QString> m_labels;
    int m_pageSize = 256;

    std::unique_ptr<QSqlQuery> m_query;
    std::vector<Field> m_fields;
    QHash<QString, int> m_fieldIndex;  // upper-case name -> column
    std::vector<Row> m_rows;
    bool m_atEnd = true;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    Row m_buffer;
    std::vector<bool> m_changed;
    Row m_original;

    std::vector<Lookup> m_lookups;
    mutable std::vector<QHash<QString, QVariant>> m_lookupCache;
    mutable std::vector<bool> m_lookupCacheValid;

    quint64 m_generation = 0;  // grows at every open and close: undo applies to these rows only
    std::vector<Pending> m_pending;
    quint64 m_pendingGeneration = 0;

    QPointer<Dataset> m_master;
    QString m_masterField;
    QString m_detailField;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Dataset::LocateOptions)

}  // namespace plataforma
