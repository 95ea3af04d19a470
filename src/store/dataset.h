#pragma once
#include "store/field_info.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class Dataset;
class FilterExpression;

// A light handle on one field of a dataset, as `ds.field("apellido")` returns it.
// It reads and writes the dataset's current row (the edit buffer while editing, or the
// row being calculated inside a calc-fields handler). NULL reads as empty: asString() "",
// asInt() 0, asDouble() 0, asDate() an invalid QDate, asBool() false.
class Field {
public:
    Field(Dataset *dataset, int index) : m_dataset(dataset), m_index(index) {}

    int index() const { return m_index; }
    const FieldInfo &info() const;
    const QString &name() const { return info().name; }
    FieldType type() const { return info().type; }

    bool isNull() const;
    QVariant value() const;              // typed QVariant; a null QVariant of the field's type for NULL
    QString asString() const;            // dates "dd/MM/yyyy", date-times "dd/MM/yyyy HH:mm:ss" (date only at midnight)
    int asInt() const;                   // numbers truncated toward zero; text parsed, 0 when not a number
    qint64 asInt64() const;
    double asDouble() const;
    bool asBool() const;                 // numbers: non-zero; text: "SI", "S", "TRUE", "1" (any case)
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    // Assigns (dataset in Edit or Insert, or a calculated field inside a calc handler).
    // The value is converted to the field's type: "" and null become NULL for numbers and dates;
    // text that is not a number or a date throws UserError. Re-runs the calculated fields.
    void setValue(const QVariant &value);
    void clear();                        // sets NULL
    Field &operator=(const QVariant &value) { setValue(value); return *this; }

private:
    Dataset *m_dataset;
    int m_index;
};

// One query of the program: SQL with named parameters read into memory, browsed, filtered,
// sorted and edited, with its changes written to one updating table.
//
//   Dataset pla(db, "SELECT * FROM pla WHERE IDPLA = :idpla");
//   pla.setParam("idpla", 12);
//   pla.open();
//   pla.on(Dataset::BeforePost, [](Dataset &d) { d.setValue("Anio", d.field("FECHA").asDate().year()); });
//   pla.edit(); pla.setValue("Titulo", "Enero"); pla.post();
//
// Rows: `row()` is the 0-based position among the visible (filtered, sorted) rows, -1 when
// there is none; `recNo()` is the same position counted from 1 (0 when empty), as the status
// line and the row colouring show it. While inserting, the new row is part of the visible rows
// at its position until it is posted or cancelled.
//
// Every failure and refusal is a UserError with a Spanish text: server errors carry the
// server's errors in Spanish with the field's caption (DbConnection::describeError) and the
// server's own text as details; a handler refuses by throwing UserError, and
// the dataset then stays in the state it had, the database unchanged.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    // Handler events, in the order the original data-access layer fires them.
    enum Event {
        BeforeOpen, AfterOpen, BeforeClose, AfterClose,
        BeforeInsert,   // before a new row exists; refuse to prevent the insert
        NewRecord,      // defaults of a new row; assignments here do not count as changes
        AfterInsert,    // after the new row is current (state Insert); assignments count as changes
        BeforeEdit, AfterEdit,
        BeforePost,     // may assign fields (they re-run the calculation) or refuse
        AfterPost,      // the row is written and re-read; state Browse
        BeforeCancel, AfterCancel,
        BeforeDelete, AfterDelete,
        BeforeScroll, AfterScroll,   // AfterScroll also after open, refresh and delete
        CalcFields,     // assign the calculated fields of the row being read
        BeforeRefresh, AfterRefresh,
        UpdateRecord,   // before post and before a pending edit is checked: bound widgets
                        // assign the values the user is still typing
    };
    Q_ENUM(Event)

    using Handler = std::function<void(Dataset &)>;
    // Called after a field of the current row was assigned (not for calculated fields).
    using FieldHandler = std::function<void(Dataset &, const Field &)>;

    // CaseInsensitive ignores accents too, as a clerk typing "jose" expects to find "José".
    enum LocateOption { LocateExact = 0, CaseInsensitive = 1, PartialKey = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    enum class UpdateMode {
        ChangedColumns,   // UPDATE sets only the columns assigned since edit()
        AllColumns,       // UPDATE sets every column of the updating table the query reads
    };

    explicit Dataset(QObject *parent = nullptr);
    Dataset(const QSqlDatabase &db, const QString &sql, QObject *parent = nullptr);
    ~Dataset() override;

    // ---- definition (change only while closed, except parameters) ----
    void setDatabase(const QSqlDatabase &db);
    QSqlDatabase database() const;
    void setSql(const QString &sql);
    const QString &sql() const;
    // Parameters are the ":name" marks of the SQL (outside quotes and comments), matched
    // case-insensitively; each is always bound, never spliced. An unset parameter binds NULL.
    QStringList paramNames() const;
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void setParams(const QVariantMap &params);

    // The one table that insert, post and delete write, and its key fields. By default the
    // table is the first one after FROM and the keys are its primary key (from the server).
    void setUpdateTable(const QString &table, const QStringList &keyFields = {});
    QString updateTable() const;
    QStringList keyFields() const;
    void setUpdateMode(UpdateMode mode);
    // Re-read the row from the server after each insert and post (default on), so that the
    // values of defaults and triggers show.
    void setRefreshAfterPost(bool on);
    // Bulk loops: while on, post() of a new row runs every rule but leaves the INSERT pending;
    // flushInserts() writes the pending rows in multi-row statements and puts the server's keys
    // into them. A refused row stops the flush with its error: the rows before it are written,
    // the rest are dropped. Rows stay pending until flushed: flush before committing.
    void setGroupedInserts(bool on);
    void flushInserts();
    int pendingInserts() const;
    int lastFlushWritten() const;   // rows the last flush wrote, also when it stopped at a refusal
    // The same for saved edits: while on, post() of an edited row runs every rule but leaves its
    // UPDATE pending; flushUpdates() writes the pending rows in few statements, in the order
    // posted. A refused statement is written again row by row: the rows before the refused one
    // are written, its error goes on, the rest are dropped. Flush before committing;
    // dropPendingUpdates() forgets them after a transaction was rolled back.
    void setGroupedUpdates(bool on);
    void flushUpdates();
    void dropPendingUpdates();
    // Runs around the rules and the write of every post(): given, it must call `save` once. A
    // data module uses it to read, compute and write a row under one lock of the server (open a
    // transaction, hold the row, save, commit), so that a save made on a stale copy of the row
    // cannot undo another user's change. A throw from `save` leaves the row in edit, as always.
    using PostScope = std::function<void(Dataset &, const std::function<void()> &save)>;
    void setPostScope(PostScope scope);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // Fields the query reads that must never be written even though the updating table has a
    // column of that name (a joined table's column of the same name, say).
    void setReadOnlyFields(const QStringList &names);
    // A field computed by the CalcFields handlers; declare before open().
    void addCalcField(const QString &name, FieldType type, int size = 0);
    // Title and display pattern for views; may be set before or after open().
    void setFieldLabel(const QString &name, const QString &label);
    void setDisplayFormat(const QString &name, const QString &pattern);
    // The label the user sees beside the field's edit box; refusals and server errors name the
    // field by it (see FieldInfo::messageName). Binders set it from their widget's label.
    void setFieldCaption(const QString &name, const QString &caption);

    // ---- handlers ----
    // Handlers of one event run in the order added. Returns an id for removeHandler().
    int on(Event event, Handler handler);
    int onFieldChanged(FieldHandler handler);
    void removeHandler(int id);

    // ---- master-detail ----
    // This dataset's parameters follow the master's current row: each parameter in `params`
    // takes the value of the master field in the same position of `masterFields`
    // (";"-separated lists). The detail re-opens when the master scrolls, opens, refreshes or
    // posts, and closes with it. A new detail row gets the master's values in `detailFields`
    // (default: the parameter names, where the dataset has such fields).
    // Example: dpla.setMaster(&pla, "IDPLA", "PLAID").
    void setMaster(Dataset *master, const QString &masterFields, const QString &params,
                   const QString &detailFields = QString());
    Dataset *master() const;

    // ---- open / close ----
    void open();        // reads every row; throws UserError on a server error (stays closed)
    void close();       // discards a pending edit
    void refresh();     // posts a pending edit, re-reads, returns to the same key (or position)
    bool isOpen() const;
    State state() const;
    bool isEditing() const;       // Edit or Insert
    bool canModify() const;       // open, not read-only, with an updating table

    // ---- fields ----
    int fieldCount() const;
    const FieldInfo &fieldInfo(int index) const;
    QList<FieldInfo> fields() const;
    int fieldIndex(const QString &name) const;    // case-insensitive; -1 when there is none
    bool hasField(const QString &name) const;
    Field field(const QString &name);              // throws UserError for an unknown field
    Field field(int index);
    QVariant value(const QString &name) const;     // of the current row; see Field
    QVariant value(int index) const;
    void setValue(const QString &name, const QVariant &value);
    void setValue(int index, const QVariant &value);
    bool isModified() const;                       // a field was assigned since edit/insert
    bool isFieldModified(int index) const;

    // Values of any visible row without moving (views, exports). The pending edit shows on
    // its row. Calculated fields are computed when first read.
    QVariant valueAt(int row, int index) const;
    // The current row's value as it was read, before the assignments of the edit under way.
    QVariant originalValue(int index) const;
    bool isNullAt(int row, int index) const;
    QString textAt(int row, int index) const;      // as Field::asString()
    double doubleAt(int row, int index) const;     // NULL and non-numbers 0

    // Sum of a field over the visible rows (NULL and non-numbers count 0), in extended
    // precision. Fast: no scrolling, no handlers (apart from calculated fields).
    long double sum(int index) const;
    long double sum(const QString &name) const;

    // ---- navigation (a pending edit is posted first, or cancelled if nothing changed) ----
    int recordCount() const;
    int row() const;
    int recNo() const;
    bool isEmpty() const;
    bool eof() const;        // true after next() on the last row, or when empty
    bool bof() const;        // true after prior() on the first row, after first(), or when empty
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);    // clamped to the visible rows
    void moveBy(int delta);
    void setRecNo(int recNo);
    // Moves to the first visible row whose field equals the value (PartialKey: begins with
    // it; CaseInsensitive for text). Returns false and stays put when none matches.
    bool locate(const QString &field, const QVariant &value, LocateOptions options = LocateExact);
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = LocateExact);
    // The first visible row matching, or -1; does not move.
    int find(const QStringList &fields, const QVariantList &values, LocateOptions options = LocateExact) const;

    // ---- editing ----
    void insert();      // new row at the current position
    void append();      // new row at the end
    void edit();        // edit the current row (an empty dataset inserts instead)
    void post();        // writes the row; on failure stays in Edit/Insert with the user's values
    void cancel();
    void remove();      // deletes the current row (cancels a pending insert instead)
    void checkBrowseMode();   // posts a pending edit, or cancels it when nothing changed
    void updateRecord();      // bound widgets assign what the user is still typing (UpdateRecord)

    // ---- client-side filter and sort ----
    // The forms the grid's filter bar writes; see FilterExpression. An invalid expression
    // throws UserError and the previous filter stays in force.
    void setFilter(const QString &expression);
    QString filter() const;
    void setFiltered(bool on);
    bool isFiltered() const;
    void setFilterCaseInsensitive(bool on);    // text comparisons of the filter ignore case and accents
    bool filterCaseInsensitive() const;
    // "campo1 ASC;campo2 DESC" (also "," as separator, "Asc"/"Desc" any case, ASC by default);
    // stable; empty text: the server's order. Throws UserError for an unknown field.
    void setSort(const QString &order);
    QString sort() const;

    // ---- notifications ----
    // Nestable: while disabled no signal reaches views and details do not follow; the last
    // enableControls() sends one layoutChanged (and the detail re-opens) if anything happened.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // Recomputes the calculated fields of every row (after a change they depend on elsewhere).
    void recalculate();

    // ---- one-shot statements (parameters as in datasets, names case-insensitive) ----
    // Runs a statement; returns the rows affected. Throws UserError with the server's text.
    static int exec(const QSqlDatabase &db, const QString &sql, const QVariantMap &params = {});
    // Runs an INSERT and returns the server-assigned key (LAST_INSERT_ID).
    static QVariant execInsert(const QSqlDatabase &db, const QString &sql, const QVariantMap &params = {});
    // First column of the first row, or a null QVariant when there is no row.
    static QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantMap &params = {});
    // Forgets the cached column lists of updating tables (after a schema upgrade).
    static void clearSchemaCache();

signals:
    void stateChanged(Dataset::State state);
    void currentRowChanged(int row);        // the current row moved (or a new row became current)
    void fieldChanged(int fieldIndex);      // a field of the current row was assigned
    void rowChanged(int row);               // a whole row's values changed (post, cancel, recalculation)
    void rowInserted(int row);              // a pending new row appeared at this visible position
    void rowRemoved(int row);               // a visible row went away (delete, cancelled insert)
    void layoutChanged();                   // rows replaced: open, close, refresh, filter, sort

public:
    struct Private;   // implementation detail

private:
    friend class Field;
    std::unique_ptr<Private> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Dataset::LocateOptions)

// Begin/commit/rollback around multi-row work; rolls back when left without commit().
class Transaction {
public:
    explicit Transaction(const QSqlDatabase &db);   // throws UserError when it cannot begin
    ~Transaction();
    void commit();                                  // throws UserError with the server's text
    void rollback();
    // True while a Transaction is open on this connection: work that must run inside one opens
    // its own only when none is (the server has no nested transactions: BEGIN would commit).
    static bool isOpen(const QSqlDatabase &db);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

// A pending edit or new row that is cancelled unless posted: the twin of Transaction. A
// refusal or a failed save anywhere between start and post() leaves the dataset in Browse
// with nothing written, and the error goes on to the caller.
//
//   PendingEdit line(d, PendingEdit::Append);
//   d.setValue(QStringLiteral("PERSONAL"), code);
//   line.post();
class PendingEdit {
public:
    enum Start { Edit, Append };
    explicit PendingEdit(Dataset &dataset, Start start = Edit);   // edit() or append()
    ~PendingEdit();
    void post();
    PendingEdit(const PendingEdit &) = delete;
    PendingEdit &operator=(const PendingEdit &) = delete;

private:
    Dataset &m_dataset;
    bool m_posted = false;
};
