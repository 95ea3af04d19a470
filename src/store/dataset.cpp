/*
 * Holds a query's result in memory as one ColumnStore per field, with the calculated fields'
 * columns after the query's. `all` lists the stored row numbers and `view` the visible ones after
 * filter and sort; `pos` indexes `view` and `physOf` maps it to a stored row. An edit works on a
 * per-field buffer: edit or insert fills it, setValue marks fields modified, and post writes it
 * through writeRow and copies it into the columns, while cancel drops it. Each step fires the
 * handlers added with `on` and, unless controls are disabled, Qt signals. Calculated fields are
 * computed lazily per row, and detail datasets reopen on the master's current row.
 */
#include "store/dataset.h"

#include "store/amount_reader.h"

#include "store/dataset_private.h"
#include "store/temporal.h"
#include "store/user_error.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Restores the calculation context however a calc handler leaves.
struct CalcScope {
    // The calculation context in force before this scope began, put back by the destructor so that
    // a handler reading another row's calculated field returns to the right target.
    Dataset::Private *d;
    bool inCalc, onBuffer;
    int row;
    // `buffer` true sends calculated values to the edit buffer (row -1); otherwise they go to
    // stored row `r`.
    CalcScope(Dataset::Private *p, bool buffer, int r)
        : d(p), inCalc(p->inCalc), onBuffer(p->calcOnBuffer), row(p->calcRow)
    {
        d->inCalc = true;
        d->calcOnBuffer = buffer;
        d->calcRow = r;
    }
    ~CalcScope()
    {
        d->inCalc = inCalc;
        d->calcOnBuffer = onBuffer;
        d->calcRow = row;
    }
};

// Splits on semicolons or commas, trims each part and drops blanks: "cod; nombre,,fecha" gives
// cod, nombre, fecha.
QStringList splitList(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// Turns "field [ASC|DESC]" parts into (field index, descending) pairs: "nombre, fecha desc" gives
// (nombre, false), (fecha, true). An empty text gives no keys. An unknown field, more than two
// words, or a second word other than ASC or DESC throws UserError for the whole text.
std::vector<std::pair<int, bool>> parseSort(const Dataset &ds, const QString &order)
{
    std::vector<std::pair<int, bool>> keys;
    for (const QString &part : order.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const int f = ds.fieldIndex(words[0]);
        bool desc = false;
        if (f < 0 || words.size() > 2)
            throw UserError(QStringLiteral("Orden no válido: %1").arg(order.trimmed()));
        if (words.size() == 2) {
            if (words[1].compare(u"DESC", Qt::CaseInsensitive) == 0)
                desc = true;
            else if (words[1].compare(u"ASC", Qt::CaseInsensitive) != 0)
                throw UserError(QStringLiteral("Orden no válido: %1").arg(order.trimmed()));
        }
        keys.emplace_back(f, desc);
    }
    return keys;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Private helpers

void Dataset::Private::fire(Event event)
{
    // Copy: a handler may add or remove handlers.
    std::vector<Handler> run;
    // Handlers of the event run in the order they were added; an exception from one skips the rest
    // and reaches the caller.
    for (const HandlerEntry &h : handlers)
        if (h.event == event)
            run.push_back(h.fn);
    for (const Handler &fn : run)
        fn(*q);
}

// Every field handler is called for every field change; each handler checks the Field itself.
void Dataset::Private::fireFieldChanged(int field)
{
    if (fieldHandlers.empty())
        return;
    std::vector<FieldHandler> run;
    for (const auto &h : fieldHandlers)
        run.push_back(h.second);
    const Field f(q, field);
    for (const FieldHandler &fn : run)
        fn(*q, f);
}

// Inactive is the closed state; any other state has fields and rows loaded.
void Dataset::Private::requireOpen() const
{
    if (state == Inactive)
        throw UserError(QStringLiteral("No es posible realizar esta operación con el conjunto de datos cerrado"));
}

// An empty `table` means no update table was resolved when the dataset opened, so there is nowhere
// to write.
void Dataset::Private::requireModify() const
{
    requireOpen();
    if (readOnly || table.isEmpty())
        throw UserError(QStringLiteral("No es posible modificar un conjunto de datos de solo lectura"));
}

// Returns true while controls are disabled and records that a refresh is owed, so that
// enableControls emits one set of signals instead of each change's own.
bool Dataset::Private::quiet()
{
    if (disabled > 0) {
        pendingNotify = true;
        return true;
    }
    return false;
}

// The row is marked valid before its handlers run, so reading a calculated field of the same row
// from inside them does not start the calculation again. Its calculated cells are cleared first,
// so a handler that sets only some of them leaves the others null. The row stays valid after a
// failure and is not recalculated until `calcValid` is reset.
void Dataset::Private::ensureCalc(int phys)
{
    if (!hasCalc || calcValid[size_t(phys)])
        return;
    calcValid[size_t(phys)] = true;
    for (int f = 0; f < fields.size(); ++f)
        if (fields[f].calculated)
            columns[size_t(f)].set(phys, QVariant());
    CalcScope scope(this, false, phys);
    try {
        fire(CalcFields);
    } catch (const std::exception &) {
        // A failing calculation leaves its fields empty; reading a row must not throw.
    }
}

// The stale flag is cleared first, so a failing calculation is not retried on every read; the next
// setValue marks it stale again.
void Dataset::Private::calcBuffer()
{
    bufferCalcStale = false;
    if (!hasCalc)
        return;
    for (int f = 0; f < fields.size(); ++f)
        if (fields[f].calculated)
            buffer[size_t(f)] = QVariant();
    CalcScope scope(this, true, -1);
    fire(CalcFields);
}

// The buffer is recalculated only when a calculated field is read; plain fields come straight from
// it.
const QVariant &Dataset::Private::bufferAt(int field)
{
    if (bufferCalcStale && fields[field].calculated) {
        try {
            calcBuffer();
        } catch (const std::exception &) {
            // As for a row: a failing calculation leaves its fields empty; reading must not throw.
        }
    }
    return buffer[size_t(field)];
}

// While a handler is calculating this very row, its own calculated cells are read as they stand
// rather than calculated again.
QVariant Dataset::Private::cell(int phys, int field)
{
    if (fields[field].calculated && !(inCalc && calcRow == phys))
        ensureCalc(phys);
    return columns[size_t(field)].value(phys);
}

bool Dataset::Private::cellIsNull(int phys, int field)
{
    if (fields[field].calculated && !(inCalc && calcRow == phys))
        ensureCalc(phys);
    return columns[size_t(field)].isNull(phys);
}

// Calculation target first, then the edit buffer, then the current visible row; a closed or empty
// dataset gives an invalid QVariant.
QVariant Dataset::Private::current(int field)
{
    if (inCalc)
        return calcOnBuffer ? buffer[size_t(field)] : columns[size_t(field)].value(calcRow);
    if (editing())
        return bufferAt(field);
    if (state == Inactive || pos < 0)
        return QVariant();
    return cell(physOf(pos), field);
}

// A key field that was not found among the query's fields has index -1 and reads as null.
QVariant Dataset::Private::keyValue(int phys, int keyNo)
{
    const int f = keyFieldIdx[size_t(keyNo)];
    return f < 0 ? QVariant() : columns[size_t(f)].value(phys);
}

// Copies every field, calculated ones included (cell computes them), and starts the edit with
// nothing marked modified.
void Dataset::Private::loadBuffer()
{
    const int phys = physOf(pos);
    buffer.assign(size_t(fields.size()), QVariant());
    for (int f = 0; f < fields.size(); ++f)
        buffer[size_t(f)] = cell(phys, f);
    bufferCalcStale = false;
    modified.assign(size_t(fields.size()), false);
    anyModified = false;
}

// Storage shrinks only when the dropped row is the last stored one; any other row keeps its stored
// slot, which nothing in `all` or `view` refers to any longer.
void Dataset::Private::dropInsertedRow()
{
    const int phys = physOf(pos);
    view.erase(view.begin() + pos);
    all.erase(std::find(all.begin(), all.end(), phys));
    if (phys == storedRows - 1) {
        for (ColumnStore &c : columns)
            c.popBack();
        calcValid.pop_back();
        --storedRows;
    }
}

// A phys of -1 tells the pending insert that its row no longer exists in memory.
void Dataset::Private::clearData()
{
    // Pending inserts are still written by the next flush; their rows in memory are gone.
    for (PendingInsert &row : pendingInserts)
        row.phys = -1;
    columns.clear();
    all.clear();
    view.clear();
    calcValid.clear();
    buffer.clear();
    modified.clear();
    anyModified = false;
    storedRows = 0;
    pos = -1;
    bof = eof = true;
}

// After a filter change: rebuilds the visible rows, staying on the same row while it is still
// visible; leaving it counts as a scroll and the details follow.
void Dataset::Private::refilterKeepingRow()
{
    const int keep = pos >= 0 ? physOf(pos) : -1;
    rebuildView(keep);
    if (!quiet()) {
        emit q->layoutChanged();
        emit q->currentRowChanged(pos);
    }
    // Either the kept row is no longer visible (rebuildView moved to the first row) or there was
    // none; AfterScroll is fired only when some row is current.
    if (pos < 0 || physOf(pos) != keep) {
        if (pos >= 0)
            fire(Dataset::AfterScroll);
        detailsFollow();
    }
}

// Rebuilds `view` and sets the position: e.g. with view 4, 2, 7 and keepPhys 7 the position
// becomes 2. When keepPhys is not visible the position becomes 0, and -1 with bof and eof both
// true when nothing is visible.
void Dataset::Private::rebuildView(int keepPhys)
{
    // Filter first, then sort what is left: a stable sort gives the same order either way.
    if (filtered && !filter.isEmpty()) {
        // One object serves as both the table and its row: row(index) moves it to that stored row
        // and returns itself, so a row reference is good only until the next call.
        struct Rows : FilterRow, FilterTable {
            Private *d;
            int phys = 0;
            bool isNull(int f) const override { return d->cellIsNull(phys, f); }
            double number(int f) const override { return d->columns[size_t(f)].number(phys); }
            bool numberValue(int f, double *value) const override
            {
                if (d->cellIsNull(phys, f))
                    return false;
                *value = d->columns[size_t(f)].number(phys);
                return true;
            }
            // Dates and times are read as the integer key the column keeps for them.
            qint64 temporal(int f) const override { return d->columns[size_t(f)].intAt(phys); }
            QStringView text(int f, QString &scratch) const override
            {
                d->cellIsNull(phys, f);   // computes a calculated field first
                return d->columns[size_t(f)].textView(phys, scratch);
            }
            const FilterRow &row(int index) override
            {
                phys = index;
                return *this;
            }
            // No stored column is offered for a calculated field, so the filter reads it through
            // the accessors above, which calculate it first.
            const ColumnStore *storedColumn(int f) const override
            {
                return d->fields[f].calculated ? nullptr : &d->columns[size_t(f)];
            }
        } rows;
        rows.d = this;
        view.clear();
        view.reserve(all.size());
        // The filter is given the stored rows of `all` in their order and fills `view`.
        filter.select(rows, all, view);
    } else {
        view = all;
    }
    if (!sortKeys.empty()) {
        // The comparison below reads the columns directly, so calculated sort keys are computed
        // for every visible row beforehand.
        for (const auto &k : sortKeys)
            if (fields[k.first].calculated)
                for (int r : view)
                    ensureCalc(r);
        // Most comparisons are settled by a number taken from the first key.
        const ColumnStore &firstColumn = columns[size_t(sortKeys.front().first)];
        const bool firstDescending = sortKeys.front().second;
        // Each visible row is paired with its first key's prefix number. Only when two prefixes
        // tie are all keys compared in full, the first one included, and rows equal on every key
        // keep their earlier order.
        std::vector<std::pair<quint64, int>> keyed;
        keyed.reserve(view.size());
        for (int r : view)
            keyed.emplace_back(firstColumn.sortPrefix(r), r);
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
            if (a.first != b.first)
                return firstDescending ? a.first > b.first : a.first < b.first;
            for (const auto &k : sortKeys) {
                const int c = columns[size_t(k.first)].compare(a.second, b.second);
                if (c != 0)
                    return k.second ? c > 0 : c < 0;
            }
            return false;
        });
        for (size_t i = 0; i < keyed.size(); ++i)
            view[i] = keyed[i].second;
    }
    pos = -1;
    if (keepPhys >= 0) {
        const auto it = std::find(view.begin(), view.end(), keepPhys);
        if (it != view.end())
            pos = int(it - view.begin());
    }
    if (pos < 0 && !view.empty())
        pos = 0;
    // bof is true on the first row or with no rows; eof only with no rows.
    bof = pos <= 0;
    eof = view.empty();
}

// For each link parameter, takes the master's current value of the field at the same position in
// the list. It is null when the master is closed or empty, has fewer master fields or lacks the
// field. E.g. master fields "cod" and params "codigo" set parameter codigo to the master's cod.
// Names are stored lower-cased, as setParam does.
void Dataset::Private::applyMaster()
{
    if (!master)
        return;
    Dataset *m = master;
    for (int i = 0; i < linkParams.size(); ++i) {
        QVariant v;
        if (m->isOpen() && !m->isEmpty() && i < masterFields.size() && m->hasField(masterFields[i]))
            v = m->value(masterFields[i]);
        params.insert(linkParams[i].toLower(), v);
    }
}

// A pending edit on the detail is posted or cancelled before the detail is closed and opened again
// on the master's new values; a closed detail stays closed.
void Dataset::Private::followMaster()
{
    if (state == Inactive)
        return;
    q->checkBrowseMode();
    applyMaster();
    q->close();
    q->open();
}

// While controls are disabled the details wait for enableControls. The list is copied so that a
// detail changing its master while following does not disturb the loop, and details already
// destroyed are skipped.
void Dataset::Private::detailsFollow()
{
    if (details.empty())
        return;
    if (disabled > 0) {
        pendingDetails = true;
        return;
    }
    const auto list = details;
    for (const QPointer<Dataset> &det : list)
        if (det)
            det->d->followMaster();
}

// Called before the master leaves its row or changes, so each detail's edit is posted or cancelled
// while it still belongs to the old master row.
void Dataset::Private::detailsCheckBrowse()
{
    const auto list = details;
    for (const QPointer<Dataset> &det : list)
        if (det && det->isOpen())
            det->checkBrowseMode();
}

// ---------------------------------------------------------------------------------------------
// Definition

Dataset::Dataset(QObject *parent) : QObject(parent), d(std::make_unique<Private>(this)) {}

Dataset::Dataset(const QSqlDatabase &db, const QString &sql, QObject *parent) : Dataset(parent)
{
    setDatabase(db);
    setSql(sql);
}

// Takes this dataset out of its master's list so the master no longer reopens it.
Dataset::~Dataset()
{
    if (d->master) {
        auto &list = d->master->d->details;
        list.erase(std::remove(list.begin(), list.end(), QPointer<Dataset>(this)), list.end());
    }
}

// Statements kept for the previous connection are dropped with it.
void Dataset::setDatabase(const QSqlDatabase &db)
{
    d->db = db;
    d->statements.clear();
}

QSqlDatabase Dataset::database() const { return d->db; }

// Trailing semicolons are removed before parsing: "select * from emp;;" becomes "select * from
// emp".
void Dataset::setSql(const QString &sql)
{
    QString text = sql.trimmed();
    while (text.endsWith(u';'))
        text.chop(1);
    d->sql = text;
    d->parsed = SqlParams::parse(text);
}

const QString &Dataset::sql() const { return d->sql; }

QStringList Dataset::paramNames() const { return d->parsed.names; }

// Parameter names are case-insensitive: every name is stored lower-cased.
void Dataset::setParam(const QString &name, const QVariant &value) { d->params.insert(name.toLower(), value); }

QVariant Dataset::param(const QString &name) const { return d->params.value(name.toLower()); }

void Dataset::setParams(const QVariantMap &params)
{
    for (auto it = params.begin(); it != params.end(); ++it)
        setParam(it.key(), it.value());
}

// Only declared here; open resolves the table and keys actually used, and while closed the getters
// below report these declared ones.
void Dataset::setUpdateTable(const QString &table, const QStringList &keyFields)
{
    d->declaredTable = table;
    d->declaredKeys = keyFields;
}

QString Dataset::updateTable() const { return d->state == Inactive ? d->declaredTable : d->table; }

QStringList Dataset::keyFields() const { return d->state == Inactive ? d->declaredKeys : d->keys; }

void Dataset::setUpdateMode(UpdateMode mode) { d->updateMode = mode; }

void Dataset::setRefreshAfterPost(bool on) { d->refreshAfterPost = on; }
void Dataset::setPostScope(PostScope scope) { d->postScope = std::move(scope); }

void Dataset::setReadOnly(bool readOnly) { d->readOnly = readOnly; }

bool Dataset::isReadOnly() const { return d->readOnly; }

// Stored lower-cased, so field names match whatever their spelling.
void Dataset::setReadOnlyFields(const QStringList &names)
{
    d->readOnlyNames.clear();
    for (const QString &n : names)
        d->readOnlyNames.insert(n.toLower());
}

// Only a definition: its column is added, after the query's columns, on the next open.
void Dataset::addCalcField(const QString &name, FieldType type, int size)
{
    d->calcDefs.append({name, type, size});
}

// Kept by lower-cased name so it still applies after the dataset is closed and opened again; while
// open, the field is updated at once.
void Dataset::setFieldLabel(const QString &name, const QString &label)
{
    d->labels.insert(name.toLower(), label);
    const int f = fieldIndex(name);
    if (f >= 0)
        d->fields[f].label = label;
}

void Dataset::setFieldCaption(const QString &name, const QString &caption)
{
    d->captions.insert(name.toLower(), caption);
    const int f = fieldIndex(name);
    if (f >= 0)
        d->fields[f].caption = caption;
}

void Dataset::setDisplayFormat(const QString &name, const QString &pattern)
{
    d->formats.insert(name.toLower(), pattern);
    const int f = fieldIndex(name);
    if (f >= 0)
        d->fields[f].displayFormat = pattern;
}

// Both handler lists draw ids from one counter, so an id is unique across them and removeHandler
// can search both.
int Dataset::on(Event event, Handler handler)
{
    const int id = d->nextHandlerId++;
    d->handlers.push_back({id, event, std::move(handler)});
    return id;
}

int Dataset::onFieldChanged(FieldHandler handler)
{
    const int id = d->nextHandlerId++;
    d->fieldHandlers.emplace_back(id, std::move(handler));
    return id;
}

void Dataset::removeHandler(int id)
{
    auto &h = d->handlers;
    h.erase(std::remove_if(h.begin(), h.end(), [id](const Private::HandlerEntry &e) { return e.id == id; }), h.end());
    auto &f = d->fieldHandlers;
    f.erase(std::remove_if(f.begin(), f.end(), [id](const auto &e) { return e.first == id; }), f.end());
}

// Leaves the previous master's list first. Without detailFields, the detail fields filled on
// insert are the link parameter names themselves. E.g. setMaster(m, "cod", "codigo") copies the
// master's cod into the detail's codigo on each insert.
void Dataset::setMaster(Dataset *master, const QString &masterFields, const QString &params,
                        const QString &detailFields)
{
    if (d->master) {
        auto &list = d->master->d->details;
        list.erase(std::remove(list.begin(), list.end(), QPointer<Dataset>(this)), list.end());
    }
    d->master = master;
    d->masterFields = splitList(masterFields);
    d->linkParams = splitList(params);
    d->detailFields = detailFields.isEmpty() ? d->linkParams : splitList(detailFields);
    if (master)
        master->d->details.emplace_back(this);
}

Dataset *Dataset::master() const { return d->master; }

// ---------------------------------------------------------------------------------------------
// Open, close, refresh

void Dataset::open()
{
    if (d->state != Inactive)
        return;
    // BeforeOpen runs before the master's values are applied, so its handlers can still change the
    // SQL or parameters.
    d->fire(BeforeOpen);
    d->applyMaster();
    QList<FieldInfo> queryFields;
    std::vector<ColumnStore> columns;
    int rows = 0;
    // The result is read into locals before the old data is cleared; prepared statements are
    // dropped after the read.
    d->read(queryFields, columns, rows);
    d->clearData();
    d->statements.clear();
    d->setupFields(queryFields);
    d->columns = std::move(columns);
    // Each calculated field gets a column of nulls, one per row, and every row is marked not yet
    // calculated.
    for (const Private::CalcDef &c : std::as_const(d->calcDefs)) {
        ColumnStore col(c.type);
        col.reserve(rows);
        for (int r = 0; r < rows; ++r)
            col.appendNull();
        d->columns.push_back(std::move(col));
    }
    d->storedRows = rows;
    d->all.resize(size_t(rows));
    for (int r = 0; r < rows; ++r)
        d->all[size_t(r)] = r;
    d->calcValid.assign(size_t(rows), false);
    d->resolveUpdateTable();
    // A filter or sort set while closed is checked now; one that does not fit is dropped.
    try {
        d->filter = FilterExpression::compile(d->filterText, d->fields, d->filterCaseInsensitive);
    } catch (const UserError &) {
        d->filter = FilterExpression();
    }
    try {
        d->sortKeys = parseSort(*this, d->sortText);
    } catch (const UserError &) {
        d->sortKeys.clear();
    }
    // The state must be Browse before rebuildView and the handlers run, since they read rows
    // through the open dataset.
    d->state = Browse;
    d->rebuildView(-1);
    d->fire(AfterOpen);
    if (!d->view.empty())
        d->fire(AfterScroll);
    if (!d->quiet()) {
        emit stateChanged(d->state);
        emit layoutChanged();
        emit currentRowChanged(d->pos);
    }
    // Details reopen on the master's first row, or with null parameters when it has none.
    d->detailsFollow();
}

void Dataset::close()
{
    // Field definitions and the spelling cache go too, since the next open may give other fields
    // at other positions.
    if (d->state == Inactive)
        return;
    d->fire(BeforeClose);
    d->clearData();
    d->fields.clear();
    d->fieldIndex.clear();
    d->spelledIndex.clear();
    d->own.clear();
    d->state = Inactive;
    d->fire(AfterClose);
    if (!d->quiet()) {
        emit stateChanged(d->state);
        emit layoutChanged();
        emit currentRowChanged(-1);
    }
    // Details are not closed: each reopens with null link parameters, because the master is now
    // closed.
    d->detailsFollow();
}

void Dataset::refresh()
{
    if (d->state == Inactive)
        return;
    // A pending edit is posted or cancelled first, and the key of the current row is kept so the
    // same row can be found in the new result.
    checkBrowseMode();
    d->fire(BeforeRefresh);
    QVariantList key;
    const int oldPos = d->pos;
    if (d->pos >= 0) {
        const int phys = d->physOf(d->pos);
        for (size_t k = 0; k < d->keyFieldIdx.size(); ++k)
            key << d->keyValue(phys, int(k));
    }
    d->applyMaster();
    QList<FieldInfo> queryFields;
    std::vector<ColumnStore> columns;
    int rows = 0;
    // Unlike open, the update table, filter and sort are not worked out again; the field
    // definitions already in place are reused.
    d->read(queryFields, columns, rows);
    // Same SQL, same fields: keep the definitions, replace the values.
    for (const Private::CalcDef &c : std::as_const(d->calcDefs)) {
        ColumnStore col(c.type);
        col.reserve(rows);
        for (int r = 0; r < rows; ++r)
            col.appendNull();
        columns.push_back(std::move(col));
    }
    // The count includes the calculated columns on both sides, so it compares only the number of
    // query columns.
    if (columns.size() != d->columns.size())
        throw UserError(QStringLiteral("Las columnas de la consulta cambiaron; cierre y abra de nuevo los datos"));
    d->columns = std::move(columns);
    d->storedRows = rows;
    d->all.resize(size_t(rows));
    for (int r = 0; r < rows; ++r)
        d->all[size_t(r)] = r;
    d->calcValid.assign(size_t(rows), false);
    d->rebuildView(-1);
    int target = -1;
    // The key is used only when there are key fields and every value is non-null, since find
    // matches a null probe only against null cells.
    bool keyUsable = !key.isEmpty();
    for (const QVariant &v : std::as_const(key))
        keyUsable = keyUsable && !v.isNull();
    if (keyUsable) {
        QStringList names;
        for (int f : d->keyFieldIdx)
            names << d->fields[f].name;
        target = find(names, key);
    }
    // Without the old row, the old position is kept within range: at position 9 with 4 rows left,
    // the current row becomes 3.
    if (target < 0 && !d->view.empty())
        target = std::clamp(oldPos, 0, int(d->view.size()) - 1);
    d->pos = target;
    d->bof = d->pos <= 0;
    d->eof = d->view.empty();
    d->fire(AfterRefresh);
    if (!d->view.empty())
        d->fire(AfterScroll);
    if (!d->quiet()) {
        emit layoutChanged();
        emit currentRowChanged(d->pos);
    }
    d->detailsFollow();
}

bool Dataset::isOpen() const { return d->state != Inactive; }

Dataset::State Dataset::state() const { return d->state; }

bool Dataset::isEditing() const { return d->editing(); }

bool Dataset::canModify() const { return d->state != Inactive && !d->readOnly && !d->table.isEmpty(); }

// ---------------------------------------------------------------------------------------------
// Fields

int Dataset::fieldCount() const { return int(d->fields.size()); }

const FieldInfo &Dataset::fieldInfo(int index) const { return d->fields[index]; }

QList<FieldInfo> Dataset::fields() const { return d->fields; }

// Spellings found are cached exactly as written; names not found are looked up again each time.
int Dataset::fieldIndex(const QString &name) const
{
    // Rules name the same fields again and again: remember each spelling once it is found.
    const auto spelled = d->spelledIndex.constFind(name);
    if (spelled != d->spelledIndex.constEnd())
        return spelled.value();
    const int index = d->fieldIndex.value(name.toLower(), -1);
    if (index >= 0)
        d->spelledIndex.insert(name, index);
    return index;
}

bool Dataset::hasField(const QString &name) const { return fieldIndex(name) >= 0; }

Field Dataset::field(const QString &name)
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw UserError(QStringLiteral("El campo %1 no existe en la consulta").arg(name));
    return Field(this, f);
}

Field Dataset::field(int index)
{
    if (index < 0 || index >= d->fields.size())
        throw UserError(QStringLiteral("El campo número %1 no existe en la consulta").arg(index));
    return Field(this, index);
}

QVariant Dataset::value(const QString &name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw UserError(QStringLiteral("El campo %1 no existe en la consulta").arg(name));
    return value(f);
}

// Null becomes the type's own value from nullOf; isNullAt is the way to tell a null apart.
QVariant Dataset::value(int index) const
{
    const QVariant v = d->current(index);
    return v.isNull() ? nullOf(d->fields[index].type) : v;
}

void Dataset::setValue(const QString &name, const QVariant &value) { field(name).setValue(value); }

// During a calculation, only calculated fields can be set, and the value goes to whatever the
// calculation targets. Outside one, only stored fields of a row in edit can be set. Each
// assignment marks the field modified and the buffer's calculations stale, then emits signals
// (unless quiet) and runs the field handlers.
void Dataset::setValue(int index, const QVariant &value)
{
    const FieldInfo &info = d->fields[index];
    if (d->inCalc) {
        if (!info.calculated)
            throw UserError(QStringLiteral("Al calcular solo se asignan campos calculados (%1)").arg(info.name));
        const QVariant v = convertToFieldType(value, info);
        if (d->calcOnBuffer)
            d->buffer[size_t(index)] = v;
        else
            d->columns[size_t(index)].set(d->calcRow, v);
        return;
    }
    if (info.calculated)
        throw UserError(QStringLiteral("El campo calculado %1 no se puede asignar").arg(info.name));
    if (!d->editing())
        throw UserError(QStringLiteral("El registro no está en edición; no es posible asignar el campo %1").arg(info.name));
    const QVariant v = convertToFieldType(value, info);
    d->buffer[size_t(index)] = v;
    d->modified[size_t(index)] = true;
    d->anyModified = true;
    d->bufferCalcStale = d->hasCalc;
    if (!d->quiet()) {
        emit fieldChanged(index);
        emit rowChanged(d->pos);
    }
    d->fireFieldChanged(index);
}

bool Dataset::isModified() const { return d->editing() && d->anyModified; }

bool Dataset::isFieldModified(int index) const { return d->editing() && d->modified[size_t(index)]; }

// The row in edit is read from the buffer, so grids show unsaved values.
QVariant Dataset::valueAt(int row, int index) const
{
    if (d->state == Inactive || row < 0 || row >= int(d->view.size()))
        return QVariant();
    QVariant v = (d->editing() && row == d->pos) ? d->bufferAt(index) : d->cell(d->physOf(row), index);
    return v.isNull() ? nullOf(d->fields[index].type) : v;
}

// The stored value under the edit; an inserted row has none and gives an invalid QVariant.
QVariant Dataset::originalValue(int index) const
{
    if (d->state == Inactive || d->state == Insert || d->pos < 0 || d->pos >= int(d->view.size()))
        return QVariant();
    const QVariant v = d->cell(d->physOf(d->pos), index);
    return v.isNull() ? nullOf(d->fields[index].type) : v;
}

bool Dataset::isNullAt(int row, int index) const
{
    if (d->state == Inactive || row < 0 || row >= int(d->view.size()))
        return true;
    if (d->editing() && row == d->pos)
        return d->bufferAt(index).isNull();
    return d->cellIsNull(d->physOf(row), index);
}

QString Dataset::textAt(int row, int index) const
{
    if (d->state == Inactive || row < 0 || row >= int(d->view.size()))
        return QString();
    if (d->editing() && row == d->pos)
        return Field(const_cast<Dataset *>(this), index).asString();
    const int phys = d->physOf(row);
    // Called for its side effect: it calculates the row first when the field is calculated.
    d->cellIsNull(phys, index);
    return d->columns[size_t(index)].text(phys);
}

double Dataset::doubleAt(int row, int index) const
{
    if (d->state == Inactive || row < 0 || row >= int(d->view.size()))
        return 0;
    if (d->editing() && row == d->pos)
        return Field(const_cast<Dataset *>(this), index).asDouble();
    const int phys = d->physOf(row);
    d->cellIsNull(phys, index);
    return d->columns[size_t(index)].number(phys);
}

// Adds up the visible rows, the row in edit taken from its buffer and nulls skipped. An
// out-of-range index, such as -1 for an unknown name, gives 0.
long double Dataset::sum(int index) const
{
    if (d->state == Inactive || index < 0 || index >= d->fields.size())
        return 0;
    const ColumnStore &c = d->columns[size_t(index)];
    const bool calc = d->fields[index].calculated;
    long double total = 0;
    const int editRow = d->editing() ? d->pos : -1;
    for (size_t i = 0; i < d->view.size(); ++i) {
        if (int(i) == editRow) {
            total += Field(const_cast<Dataset *>(this), index).asDouble();
            continue;
        }
        const int phys = d->view[i];
        if (calc)
            d->ensureCalc(phys);
        if (c.isNull(phys))
            continue;
        switch (c.type()) {
        case FieldType::Double: total += c.realAt(phys); break;
        case FieldType::Integer:
        case FieldType::Bool: total += c.intAt(phys); break;
        default: total += c.number(phys); break;
        }
    }
    return total;
}

long double Dataset::sum(const QString &name) const { return sum(fieldIndex(name)); }

// ---------------------------------------------------------------------------------------------
// Navigation

int Dataset::recordCount() const { return int(d->view.size()); }

int Dataset::row() const { return d->pos; }

int Dataset::recNo() const { return d->pos + 1; }

bool Dataset::isEmpty() const { return d->view.empty(); }

bool Dataset::eof() const { return d->eof; }

bool Dataset::bof() const { return d->bof; }

// A pending edit is posted or cancelled first. If that cancels an insert, the rows after it move
// up by one: with an insert at row 2 cancelled, a move to 5 goes to 4. The target is then clamped
// to the visible rows. Moving to the current row only resets bof and eof.
void Dataset::moveTo(int row)
{
    if (d->state == Inactive)
        return;
    if (d->editing()) {
        const bool inserting = d->state == Insert;
        const int insertedAt = d->pos;
        const size_t before = d->view.size();
        checkBrowseMode();
        // A cancelled empty insert took its row away: later rows moved up by one.
        if (inserting && d->view.size() < before && row > insertedAt)
            --row;
    }
    if (d->view.empty()) {
        d->bof = d->eof = true;
        return;
    }
    row = std::clamp(row, 0, int(d->view.size()) - 1);
    d->bof = d->eof = false;
    if (row == d->pos)
        return;
    // Details close their edits before BeforeScroll, so scroll handlers see them settled.
    d->detailsCheckBrowse();
    d->fire(BeforeScroll);
    d->pos = row;
    d->fire(AfterScroll);
    if (!d->quiet())
        emit currentRowChanged(d->pos);
    d->detailsFollow();
}

void Dataset::moveBy(int delta)
{
    if (d->state == Inactive)
        return;
    // With no current row (-1) the move counts from row 0.
    moveTo(std::max(0, d->pos) + delta);
}

void Dataset::setRecNo(int recNo) { moveTo(recNo - 1); }

void Dataset::first()
{
    moveTo(0);
    // Set after the move because moveTo clears both flags.
    d->bof = true;
    d->eof = d->view.empty();
}

void Dataset::last()
{
    moveTo(int(d->view.size()) - 1);
    d->eof = true;
    d->bof = d->view.empty();
}

void Dataset::next()
{
    if (d->state == Inactive)
        return;
    if (d->editing())
        checkBrowseMode();
    // On the last row next() sets eof without moving, which ends a "while not eof, next" loop.
    if (d->view.empty() || d->pos >= int(d->view.size()) - 1) {
        d->eof = true;
        return;
    }
    moveTo(d->pos + 1);
}

void Dataset::prior()
{
    if (d->state == Inactive)
        return;
    if (d->editing())
        checkBrowseMode();
    if (d->view.empty() || d->pos <= 0) {
        d->bof = true;
        return;
    }
    moveTo(d->pos - 1);
}

bool Dataset::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    return locate(QStringList{field}, QVariantList{value}, options);
}

bool Dataset::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    if (d->state == Inactive)
        return false;
    checkBrowseMode();
    const int row = find(fields, values, options);
    if (row < 0)
        return false;
    moveTo(row);
    return true;
}

// Returns the first visible row whose fields all match, or -1; a field count differing from the
// value count also gives -1. A null or invalid value matches only null cells. Numbers and bools
// are compared as doubles, and dates and times by their integer key. A value that does not
// convert, like "abc" for a number, is compared as text, and PartialKey always compares text by
// prefix: "Mar" matches "Martínez".
int Dataset::find(const QStringList &fieldNames, const QVariantList &values, LocateOptions options) const
{
    if (d->state == Inactive || fieldNames.size() != values.size())
        return -1;
    const Qt::CaseSensitivity cs = options.testFlag(CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(PartialKey);
    struct Probe {
        int field;
        FieldType type;
        bool isNull;
        double number;
        qint64 key;
        QString text;
        bool asText;
    };
    std::vector<Probe> probes;
    for (int i = 0; i < fieldNames.size(); ++i) {
        const int f = fieldIndex(fieldNames[i]);
        if (f < 0)
            throw UserError(QStringLiteral("El campo %1 no existe en la consulta").arg(fieldNames[i]));
        Probe p{f, d->fields[f].type, values[i].isNull() || !values[i].isValid(), 0, 0, values[i].toString(), true};
        if (!p.isNull && !partial) {
            if (isNumeric(p.type) || p.type == FieldType::Bool) {
                bool ok = false;
                p.number = values[i].toDouble(&ok);
                p.asText = !ok;
            } else if (p.type == FieldType::Date || p.type == FieldType::Time || p.type == FieldType::DateTime) {
                p.asText = !Temporal::keyOf(values[i], p.type, &p.key);
            }
        }
        if (cs == Qt::CaseInsensitive)
            p.text = FilterExpression::fold(p.text);
        probes.push_back(p);
    }
    QString scratch, folded;
    for (int row = 0; row < int(d->view.size()); ++row) {
        // The row in edit is compared by its buffered values, not the stored ones.
        const bool onBuffer = d->editing() && row == d->pos;
        const int phys = d->physOf(row);
        bool match = true;
        for (const Probe &p : probes) {
            const bool null = onBuffer ? d->bufferAt(p.field).isNull() : d->cellIsNull(phys, p.field);
            if (p.isNull) {
                match = null;
            } else if (null) {
                match = false;
            } else if (!p.asText && (isNumeric(p.type) || p.type == FieldType::Bool)) {
                const double v = onBuffer ? d->buffer[size_t(p.field)].toDouble() : d->columns[size_t(p.field)].number(phys);
                match = v == p.number;
            } else if (!p.asText) {
                qint64 k = 0;
                if (onBuffer)
                    Temporal::keyOf(d->buffer[size_t(p.field)], p.type, &k);
                else
                    k = d->columns[size_t(p.field)].intAt(phys);
                match = k == p.key;
            } else {
                QStringView v = onBuffer ? QStringView(scratch = textAt(row, p.field))
                                         : d->columns[size_t(p.field)].textView(phys, scratch);
                if (cs == Qt::CaseInsensitive) {
                    // Accents too, as the filters compare: "jose" finds "José".
                    FilterExpression::fold(v, folded);
                    v = folded;
                }
                match = partial ? v.startsWith(p.text) : v.compare(p.text) == 0;
            }
            if (!match)
                break;
        }
        if (match)
            return row;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Editing

void Dataset::insert()
{
    // The pending edit is settled and the details closed before BeforeInsert, so its handlers see
    // a dataset in Browse.
    d->requireModify();
    checkBrowseMode();
    d->detailsCheckBrowse();
    d->fire(BeforeInsert);
    d->fire(BeforeScroll);
    // The new row is shown at the current position, or at 0 with no rows, and is stored after
    // every other row, where it is marked calculated since its calculations run on the buffer.
    const int at = d->view.empty() ? 0 : std::max(0, d->pos);
    const int phys = d->storedRows++;
    for (ColumnStore &c : d->columns)
        c.appendNull();
    d->calcValid.push_back(true);
    d->all.push_back(phys);
    d->view.insert(d->view.begin() + at, phys);
    d->pos = at;
    d->buffer.assign(size_t(d->fields.size()), QVariant());
    d->modified.assign(size_t(d->fields.size()), false);
    d->state = Insert;
    try {
        if (d->master) {
            Dataset *m = d->master;
            // Link fields are filled from the master's current row before NewRecord, so its
            // handlers can read them.
            for (int i = 0; i < d->detailFields.size() && i < d->masterFields.size(); ++i) {
                const int f = fieldIndex(d->detailFields[i]);
                if (f >= 0 && m->isOpen() && !m->isEmpty() && m->hasField(d->masterFields[i]))
                    d->buffer[size_t(f)] = convertToFieldType(m->value(d->masterFields[i]), d->fields[f].type,
                                                              d->fields[f].name);
            }
        }
        d->bufferCalcStale = d->hasCalc;
        d->fire(NewRecord);
    } catch (...) {
        d->dropInsertedRow();
        d->state = Browse;
        d->buffer.clear();
        d->pos = d->view.empty() ? -1 : std::min(at, int(d->view.size()) - 1);
        throw;
    }
    // Values set by the master link or by NewRecord handlers do not count as changes, so an insert
    // with nothing typed is cancelled rather than posted by checkBrowseMode.
    std::fill(d->modified.begin(), d->modified.end(), false);
    d->anyModified = false;
    d->bof = d->eof = false;
    if (!d->quiet()) {
        emit rowInserted(at);
        emit stateChanged(d->state);
        emit currentRowChanged(d->pos);
    }
    d->fire(AfterInsert);
    d->fire(AfterScroll);
    d->detailsFollow();
}

void Dataset::append()
{
    d->requireModify();
    checkBrowseMode();
    // Leaving an earlier row counts as a scroll: the details are settled and BeforeScroll fires
    // before the position moves to the last row.
    if (!d->view.empty() && d->pos != int(d->view.size()) - 1) {
        // A new row at the end: the current row becomes the position after the last.
        d->detailsCheckBrowse();
        d->fire(BeforeScroll);
        d->pos = int(d->view.size()) - 1;
    }
    // insert() puts the row at the current position; step past the last row.
    const int last = int(d->view.size());
    // One past the last row: with 3 visible rows the new row goes to position 3; with none, to 0.
    d->pos = last;
    if (d->view.empty())
        d->pos = 0;
    try {
        insert();
    } catch (...) {
        // A failed insert leaves the position past the end; it is pulled back to the last row, or
        // -1 when there are no rows.
        if (d->state == Browse && d->pos >= int(d->view.size()))
            d->pos = int(d->view.size()) - 1;
        throw;
    }
}

void Dataset::edit()
{
    d->requireOpen();
    if (d->editing())
        return;
    // Editing an empty dataset starts an insert instead.
    if (d->view.empty()) {
        insert();
        return;
    }
    d->requireModify();
    d->fire(BeforeEdit);
    d->loadBuffer();
    d->state = Edit;
    if (!d->quiet())
        emit stateChanged(d->state);
    d->fire(AfterEdit);
}

void Dataset::post()
{
    d->requireOpen();
    if (!d->editing())
        return;
    // An UpdateRecord handler may itself post or cancel, leaving nothing to save.
    d->fire(UpdateRecord);
    if (!d->editing())
        return;
    const auto save = [this] {
        d->fire(BeforePost);
        d->checkRequired();
        d->writeRow();
    };
    // A post scope receives the save step and decides how it runs around it. If writing fails, the
    // exception leaves the row in edit with its buffer intact.
    if (d->postScope)
        d->postScope(*this, save);
    else
        save();
    // Only after the write succeeds does the buffer replace the stored values; calculated fields
    // are left for the next read to compute.
    const int phys = d->physOf(d->pos);
    for (int f = 0; f < d->fields.size(); ++f)
        if (!d->fields[f].calculated)
            d->columns[size_t(f)].set(phys, d->buffer[size_t(f)]);
    if (d->refreshAfterPost)
        d->rereadRow(phys);
    d->calcValid[size_t(phys)] = false;
    d->state = Browse;
    d->buffer.clear();
    d->modified.clear();
    d->anyModified = false;
    if (!d->quiet()) {
        emit stateChanged(d->state);
        emit rowChanged(d->pos);
    }
    d->fire(AfterPost);
    d->detailsFollow();
}

void Dataset::cancel()
{
    if (!d->editing())
        return;
    d->fire(BeforeCancel);
    // A cancelled insert takes its row away and moves to the row now in its place, or the last
    // one; a cancelled edit keeps the row as stored.
    const bool wasInsert = d->state == Insert;
    const int row = d->pos;
    if (wasInsert) {
        d->dropInsertedRow();
        d->pos = d->view.empty() ? -1 : std::min(row, int(d->view.size()) - 1);
        d->bof = d->pos <= 0;
        d->eof = d->view.empty();
    }
    d->state = Browse;
    d->buffer.clear();
    d->modified.clear();
    d->anyModified = false;
    if (!d->quiet()) {
        if (wasInsert)
            emit rowRemoved(row);
        emit stateChanged(d->state);
        if (wasInsert)
            emit currentRowChanged(d->pos);
        else
            emit rowChanged(d->pos);
    }
    d->fire(AfterCancel);
    if (wasInsert) {
        if (!d->view.empty())
            d->fire(AfterScroll);
        d->detailsFollow();
    }
}

void Dataset::remove()
{
    d->requireOpen();
    // Removing a row still being inserted only cancels it, as it was never written.
    if (d->state == Insert) {
        cancel();
        return;
    }
    if (d->view.empty())
        throw UserError(QStringLiteral("No hay ningún registro seleccionado ..."));
    d->requireModify();
    d->fire(UpdateRecord);
    d->detailsCheckBrowse();
    d->fire(BeforeDelete);
    d->fire(BeforeScroll);
    const int row = d->pos;
    const int phys = d->physOf(row);
    // The row is deleted on the server before it leaves memory, so a failing delete leaves it in
    // place. Unsaved changes of a row in edit are dropped with it.
    d->deleteRow(phys);
    const bool wasEditing = d->editing();
    d->view.erase(d->view.begin() + row);
    d->all.erase(std::find(d->all.begin(), d->all.end(), phys));
    d->state = Browse;
    d->buffer.clear();
    d->modified.clear();
    d->anyModified = false;
    d->pos = d->view.empty() ? -1 : std::min(row, int(d->view.size()) - 1);
    d->bof = d->pos <= 0;
    d->eof = d->view.empty();
    if (!d->quiet()) {
        emit rowRemoved(row);
        if (wasEditing)
            emit stateChanged(d->state);
        emit currentRowChanged(d->pos);
    }
    d->fire(AfterDelete);
    if (!d->view.empty())
        d->fire(AfterScroll);
    d->detailsFollow();
}

void Dataset::updateRecord()
{
    if (d->editing())
        d->fire(UpdateRecord);
}

void Dataset::checkBrowseMode()
{
    if (!d->editing())
        return;
    d->fire(UpdateRecord);
    if (!d->editing())
        return;
    // Posts when any field changed, otherwise cancels, which for an insert removes the untouched
    // row.
    if (d->anyModified)
        post();
    else
        cancel();
}

// ---------------------------------------------------------------------------------------------
// Filter and sort

void Dataset::setFilter(const QString &expression)
{
    if (d->state == Inactive) {
        // Checked against the fields when the dataset opens.
        d->filterText = expression;
        return;
    }
    // Compiled before the pending edit is settled, so an invalid expression throws with the edit
    // and the previous filter untouched.
    FilterExpression compiled = FilterExpression::compile(expression, d->fields, d->filterCaseInsensitive);
    checkBrowseMode();
    d->filterText = expression;
    d->filter = std::move(compiled);
    // With filtering off, the new expression is only kept until it is turned on.
    if (d->filtered) {
        d->refilterKeepingRow();
    }
}

QString Dataset::filter() const { return d->filterText; }

void Dataset::setFiltered(bool on)
{
    if (d->filtered == on)
        return;
    d->filtered = on;
    if (d->state == Inactive)
        return;
    checkBrowseMode();
    // The expression was compiled when set, or when the dataset opened, so only the visible rows
    // change here.
    d->refilterKeepingRow();
}

bool Dataset::isFiltered() const { return d->filtered; }

void Dataset::setFilterCaseInsensitive(bool on)
{
    if (d->filterCaseInsensitive == on)
        return;
    d->filterCaseInsensitive = on;
    // The filter is compiled again because letter case is decided at compile time.
    if (d->state != Inactive && !d->filterText.isEmpty())
        setFilter(d->filterText);
}

bool Dataset::filterCaseInsensitive() const { return d->filterCaseInsensitive; }

void Dataset::setSort(const QString &order)
{
    // While closed the text is kept unchecked; open parses it and drops it if it does not fit.
    if (d->state == Inactive) {
        d->sortText = order.trimmed();
        return;
    }
    // Parsed first, so an invalid order throws before the pending edit is settled or the sort is
    // changed.
    std::vector<std::pair<int, bool>> keys = parseSort(*this, order);
    checkBrowseMode();
    d->sortText = order.trimmed();
    d->sortKeys = std::move(keys);
    // Sorting keeps the same rows, so the current row is found again and no scroll is reported.
    const int keep = d->pos >= 0 ? d->physOf(d->pos) : -1;
    d->rebuildView(keep);
    if (!d->quiet()) {
        emit layoutChanged();
        emit currentRowChanged(d->pos);
    }
}

QString Dataset::sort() const { return d->sortText; }

// ---------------------------------------------------------------------------------------------
// Notifications

void Dataset::disableControls() { ++d->disabled; }

// Calls nest: only the enable matching the first disable emits the owed signals once and lets the
// details follow; an enable without a disable does nothing.
void Dataset::enableControls()
{
    if (d->disabled == 0)
        return;
    if (--d->disabled > 0)
        return;
    if (d->pendingNotify) {
        d->pendingNotify = false;
        emit stateChanged(d->state);
        emit layoutChanged();
        emit currentRowChanged(d->pos);
    }
    if (d->pendingDetails) {
        d->pendingDetails = false;
        d->detailsFollow();
    }
}

bool Dataset::controlsDisabled() const { return d->disabled > 0; }

void Dataset::recalculate()
{
    if (d->state == Inactive || !d->hasCalc)
        return;
    // Stored rows are only marked stale and calculated when next read; the edit buffer is
    // calculated at once.
    std::fill(d->calcValid.begin(), d->calcValid.end(), false);
    if (d->editing())
        d->calcBuffer();
    if (!d->quiet())
        emit layoutChanged();
}
