// Reading a query's rows into compact column storage.
#include "store/dataset_private.h"
#include "store/connection_revival.h"
#include "store/db_connection.h"
#include "store/raw_result_reader.h"
#include "store/temporal.h"
#include "store/user_error.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// A large read leaves freed buffers behind; hand their pages back.
void trimFreedMemory(int rows)
{
#ifdef __GLIBC__
    // Only reads of more than 10,000 rows pay for the trim.
    if (rows > 10000)
        malloc_trim(0);
#else
    Q_UNUSED(rows);
#endif
}

} // namespace

void Dataset::Private::read(QList<FieldInfo> &outFields, std::vector<ColumnStore> &outColumns, int &outRows)
{
    // An invalid connection is refused before any revival is tried.
    if (!db.isValid())
        throw UserError(QStringLiteral("No hay conexión con la base de datos"));
    ConnectionRevival::reviveIfLost(db);
    int rows = 0;
    // The streaming reader is tried only for statements without parameters; when it declines, the
    // query path below runs and clears both outputs first.
    if (parsed.params.isEmpty() && RawResultReader::stream(db, parsed.sql, outFields, outColumns, &rows)) {
        outRows = rows;
        trimFreedMemory(rows);
        return;
    }

    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool ok = SqlParams::run(query, parsed, [this](const QString &name) { return params.value(name); });
    if (!ok)
        throw DbConnection::serverError(SqlParams::serverText(query));

    const QSqlRecord rec = query.record();
    const int n = rec.count();
    outFields.clear();
    outColumns.clear();
    std::vector<FieldType> types;
    for (int i = 0; i < n; ++i) {
        const FieldInfo info = RawResultReader::fieldInfo(rec.field(i));
        outFields << info;
        outColumns.emplace_back(info.type);
        types.push_back(info.type);
    }
    // Qt gives -1 when the driver cannot tell the size, and the columns are then grown as rows
    // arrive.
    const int expected = query.size();
    if (expected > 0)
        for (ColumnStore &c : outColumns)
            c.reserve(expected);

    RawResultReader::settleTimeZone();
    while (query.next()) {
        for (int i = 0; i < n; ++i) {
            const QVariant v = query.value(i);
            ColumnStore &c = outColumns[size_t(i)];
            // A null of any type still appends one entry, so every column holds exactly one entry
            // per row read.
            if (v.isNull()) {
                c.appendNull();
                continue;
            }
            switch (types[size_t(i)]) {
            case FieldType::Integer: c.appendInt(v.toLongLong()); break;
            case FieldType::Double: c.appendDouble(v.toDouble()); break;
            case FieldType::String: {
                const QString s = v.toString();
                c.appendText(s);
                break;
            }
            case FieldType::Bytes: c.appendBytes(v.toByteArray()); break;
            case FieldType::Date: {
                const QDate date = v.toDate();
                // Dates, times and date-times are stored as integer keys from Temporal, and an
                // invalid value is stored as null.
                date.isValid() ? c.appendInt(Temporal::dateKey(date)) : c.appendNull();
                break;
            }
            case FieldType::Time: {
                const QTime t = v.toTime();
                t.isValid() ? c.appendInt(Temporal::timeKey(t)) : c.appendNull();
                break;
            }
            // DateTime and any type not listed above take this branch.
            default: {
                const QDateTime dt = v.toDateTime();
                dt.isValid() ? c.appendInt(Temporal::dateTimeKey(dt)) : c.appendNull();
                break;
            }
            }
        }
        ++rows;
    }
    // An error while fetching ends next() early, so it is checked after the loop and thrown
    // instead of passing a short result as complete.
    if (query.lastError().isValid())
        throw DbConnection::serverError(SqlParams::serverText(query));
    query.finish();
    outRows = rows;
    trimFreedMemory(rows);
}

void Dataset::Private::setupFields(const QList<FieldInfo> &queryFields)
{
    fields = queryFields;
    // Calculated fields are appended after the query's fields, read-only, so a query field's index
    // equals its column in the result.
    for (const CalcDef &c : std::as_const(calcDefs)) {
        FieldInfo info;
        info.name = c.name;
        info.type = c.type;
        info.size = c.size;
        info.calculated = true;
        info.readOnly = true;
        fields << info;
    }
    hasCalc = !calcDefs.isEmpty();
    fieldIndex.clear();
    spelledIndex.clear();
    for (int i = 0; i < fields.size(); ++i) {
        const QString lower = fields[i].name.toLower();
        if (!fieldIndex.contains(lower))   // a repeated name: the first one wins
            fieldIndex.insert(lower, i);
        // Labels, captions and formats are keyed by lower-case name, so repeated names get the
        // same texts.
        fields[i].label = labels.value(lower);
        fields[i].caption = captions.value(lower);
        fields[i].displayFormat = formats.value(lower);
    }
}
