// Writing a dataset's changes to its updating table with prepared statements.
#include "store/dataset_private.h"
#include "store/connection_revival.h"
#include "store/db_connection.h"
#include "store/temporal.h"
#include "store/user_error.h"

#include <QLocale>
#include <algorithm>
#include <QMutex>
#include <cmath>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

#include <memory>

namespace {

// Guards the process-wide schema cache; the lock is held only around cache reads and writes.
QMutex schemaMutex;
QHash<QString, std::shared_ptr<TableSchema>> &schemaCache()
{
    static QHash<QString, std::shared_ptr<TableSchema>> cache;
    return cache;
}

// Embedded backticks are doubled: a`b becomes `a``b`.
QString quoteName(const QString &name)
{
    QString n = name;
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

// The first table after a top-level FROM, when it is a plain name.
QString firstTable(const QString &sql)
{
    // The depth counter skips a FROM inside parentheses, such as one in a subquery; quoted text is
    // skipped, with a backslash escaping the next character.
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            for (++i; i < n && sql[i] != c; ++i)
                if (sql[i] == u'\\')
                    ++i;
            continue;
        }
        if (c == u'(') { ++depth; continue; }
        if (c == u')') { --depth; continue; }
        if (depth != 0 || (c != u'f' && c != u'F'))
            continue;
        // A letter, digit, underscore or backtick just before the F means FROM is only part of a
        // longer word.
        if (i > 0 && (sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_' || sql[i - 1] == u'`'))
            continue;
        if (QStringView(sql).mid(i, 4).compare(u"FROM", Qt::CaseInsensitive) != 0)
            continue;
        qsizetype j = i + 4;
        // FROM followed by a letter or digit is a longer word as well.
        if (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
            continue;
        while (j < n && sql[j].isSpace())
            ++j;
        qsizetype k = j;
        // Backticks, dots and $ are kept while scanning, so FROM `db`.`t` gives "db.t" once
        // backticks are removed; FROM ( gives an empty name, which leaves the dataset unable to
        // write.
        while (k < n && (sql[k].isLetterOrNumber() || sql[k] == u'_' || sql[k] == u'`' || sql[k] == u'.'
                         || sql[k] == u'$'))
            ++k;
        QString name = sql.mid(j, k - j);
        name.remove(u'`');
        return name;
    }
    return QString();
}

const TableSchema *loadSchema(const QSqlDatabase &db, const QString &table)
{
    // The key holds connection, host, port, database and the lower-cased table, so one table name
    // on two servers is cached twice.
    const QString cacheKey = db.connectionName() + u'|' + db.hostName() + u'|' + QString::number(db.port()) + u'|'
                             + db.databaseName() + u'|' + table.toLower();
    {
        QMutexLocker lock(&schemaMutex);
        const auto it = schemaCache().constFind(cacheKey);
        if (it != schemaCache().constEnd())
            return it->get();
    }
    // The server is queried without the lock held.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A refused SHOW COLUMNS is not cached, so the next open asks again.
    if (!q.exec(QStringLiteral("SHOW COLUMNS FROM ") + quoteName(table)))
        return nullptr;
    auto schema = std::make_shared<TableSchema>();
    schema->name = table;
    // Captures the size and the optional scale: "varchar(40)" gives 40, and "decimal(12,2)" gives
    // 12 and 2.
    static const QRegularExpression sizeRe(QStringLiteral("^\\w+\\((\\d+)(?:,(\\d+))?\\)"));
    while (q.next()) {
        const QString name = q.value(0).toString();
        const QString type = q.value(1).toString().toLower();
        const QString key = q.value(3).toString();
        // SHOW COLUMNS returns Field, Type, Null, Key, Default and Extra in that order.
        const bool notNull = q.value(2).toString() == u"NO";
        const bool noDefault = q.value(4).isNull();
        const QString extra = q.value(5).toString().toLower();
        const QString lower = name.toLower();
        schema->index.insert(lower, int(schema->columns.size()));
        schema->columns << name;
        if (key == u"PRI")
            schema->primaryKey << name;
        if (extra.contains(u"auto_increment"))
            schema->autoIncrement = name;
        // Required means NOT NULL, no default and not AUTO_INCREMENT, a column the server cannot
        // fill by itself.
        if (notNull && noDefault && !extra.contains(u"auto_increment"))
            schema->required.insert(lower);
        const bool isUnsigned = type.contains(u"unsigned");
        const auto m = sizeRe.match(type);
        if (m.hasMatch()) {
            if (type.startsWith(u"varchar") || type.startsWith(u"char"))
                schema->sizes.insert(lower, m.captured(1).toInt());
            if (type.startsWith(u"decimal") && !m.captured(2).isEmpty()) {
                const int digits = m.captured(1).toInt(), decimals = m.captured(2).toInt();
                schema->decimals.insert(lower, decimals);
                // (10^p - 1) / 10^s: exact integers divided once, so that it equals the typed "999999999999.99".
                const double largest = (std::pow(10.0, digits) - 1) / std::pow(10.0, decimals);
                schema->ranges.insert(lower, {isUnsigned ? 0.0 : -largest, largest});
            }
        }
        // Integer columns hold what their storage size holds.
        static const std::pair<const char16_t *, int> integerBits[] = {
            {u"tinyint", 8}, {u"smallint", 16}, {u"mediumint", 24}, {u"bigint", 64}, {u"int", 32}};
        for (const auto &[typeName, bits] : integerBits)
            if (type.startsWith(QStringView(typeName))) {
                const double span = std::ldexp(1.0, bits);
                // Example: signed smallint has span 65536, giving -32768 to 32767; unsigned
                // tinyint gives 0 to 255.
                schema->ranges.insert(lower, isUnsigned ? std::pair{0.0, span - 1} : std::pair{-span / 2, span / 2 - 1});
                break;
            }
    }
    // The columns of each unique key, to name the fields of a duplicate.
    QSqlQuery keys(db);
    keys.setForwardOnly(true);
    // SHOW INDEX puts Non_unique at 1, Key_name at 2 and Column_name at 4; a refused SHOW INDEX
    // leaves the schema without unique keys.
    if (keys.exec(QStringLiteral("SHOW INDEX FROM ") + quoteName(table)))
        while (keys.next())
            if (keys.value(1).toInt() == 0)
                schema->uniqueKeys[keys.value(2).toString().toLower()] << keys.value(4).toString();
    // A table that reports no columns is not cached and counts as not found.
    if (schema->columns.isEmpty())
        return nullptr;
    QMutexLocker lock(&schemaMutex);
    schemaCache().insert(cacheKey, schema);
    return schema.get();
}

[[noreturn]] void serverFailure(const QSqlQuery &q, const DbConnection::ColumnNaming &naming = {})
{
    throw DbConnection::serverError(SqlParams::serverText(q), naming);
}

} // namespace

// Each type gets a QVariant that is null yet carries that type, so a NULL is bound with the
// column's type.
QVariant nullOf(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return QVariant(QMetaType::fromType<qlonglong>());
    case FieldType::Double: return QVariant(QMetaType::fromType<double>());
    case FieldType::Date: return QVariant(QMetaType::fromType<QDate>());
    case FieldType::Time: return QVariant(QMetaType::fromType<QTime>());
    case FieldType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    case FieldType::Bool: return QVariant(QMetaType::fromType<bool>());
    case FieldType::Bytes: return QVariant(QMetaType::fromType<QByteArray>());
    // String leaves the switch and takes the QString null below.
    case FieldType::String: break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

QVariant bindableValue(const QVariant &value, FieldType type)
{
    // Only null values are replaced; others pass through unchanged.
    if (value.isNull())
        return nullOf(type);
    return value;
}

void Dataset::setGroupedInserts(bool on)
{
    d->groupedInserts = on;
}

int Dataset::pendingInserts() const
{
    return int(d->pendingInserts.size());
}

int Dataset::lastFlushWritten() const
{
    return d->flushWritten;
}

void Dataset::flushInserts()
{
    std::vector<Private::PendingInsert> rows;
    // The pending list is emptied before any row is written, so this call writes each row at most
    // once.
    rows.swap(d->pendingInserts);
    d->flushWritten = 0;
    if (rows.empty())
        return;
    // Statements stay well under the server's 65,535 parameters.
    const size_t perStatement = std::max<size_t>(1, 30000 / std::max<qsizetype>(1, rows.front().values.size()));
    // Rows that give their own value to the auto-increment key are written one by one.
    const QString autoKey = d->schema->autoIncrement;
    const bool keyed = !autoKey.isEmpty();
    // The server's key step is asked for only when the table has an auto-increment column.
    const int keyStep = keyed ? d->keyStepOfGroupedInserts() : 0;
    // Without an auto-increment column every group is grouped; with one, only when the server
    // promises a step and no row supplies its own key, since otherwise the keys handed back could
    // not be matched to rows.
    const bool grouped = !keyed
                         || (keyStep > 0
                             && std::none_of(rows.begin(), rows.end(), [&](const Private::PendingInsert &row) {
                                    return row.names.contains(quoteName(autoKey), Qt::CaseInsensitive);
                                }));
    size_t from = 0;
    while (from < rows.size()) {
        size_t to = from + 1;
        // A group is a run of consecutive rows with identical column lists, capped at
        // perStatement.
        while (to < rows.size() && to - from < perStatement && rows[to].names == rows[from].names)
            ++to;
        // A refused statement wrote none of its rows: they go one by one, so that the rows before
        // the refused one are stored and the refusal names its own row.
        if (grouped && to - from > 1 && d->insertGroup(rows, from, to, keyStep)) {
            // flushWritten counts rows as they are stored, so after a refusal it tells how many
            // rows preceded it.
            d->flushWritten += int(to - from);
        } else {
            for (size_t r = from; r < to; ++r) {
                d->insertOne(rows[r]);
                ++d->flushWritten;
            }
        }
        from = to;
    }
}

void Dataset::setGroupedUpdates(bool on)
{
    d->groupedUpdates = on;
}

void Dataset::dropPendingUpdates()
{
    d->pendingUpdates.clear();
}

void Dataset::flushUpdates()
{
    std::vector<Private::PendingUpdate> rows;
    rows.swap(d->pendingUpdates);
    // A statement's CASEs read the keys as they were before it: a row saved twice, or saved
    // after a change of its key, waits for the next statement; a change of key goes alone.
    QStringList keyColumns;
    for (const QString &k : std::as_const(d->keys))
        keyColumns << quoteName(k);
    // Compares quoted column names case-insensitively against the quoted keys.
    const auto setsKey = [&keyColumns](const Private::PendingUpdate &row) {
        return std::any_of(row.names.begin(), row.names.end(),
                           [&keyColumns](const QString &n) { return keyColumns.contains(n, Qt::CaseInsensitive); });
    };
    size_t from = 0;
    while (from < rows.size()) {
        // The server tries a column's WHENs one by one for every row: a few rows per statement
        // keep that short, and rows that set the same columns reuse the statement.
        size_t to = from;
        QSet<QString> saved;
        // At most 32 rows go in one statement.
        while (to < rows.size() && to - from < 32) {
            if (setsKey(rows[to])) {
                // A key-changing row at the start goes alone; later in a run it ends the run
                // before itself.
                if (to == from)
                    ++to;
                break;
            }
            QStringList key;
            for (const QVariant &v : rows[to].keyValues)
                key << v.toString();
            // Key parts are joined with 0x1f, so the keys ("a","bc") and ("ab","c") give different
            // texts.
            const QString text = key.join(QChar(0x1f));
            // A second save of the same row ends the run and starts the next statement.
            if (saved.contains(text))
                break;
            saved.insert(text);
            ++to;
        }
        // A refused statement wrote none of its rows: they go one by one, so that the rows
        // before the refused one are written and the refusal names its own row.
        if (to - from == 1 || !d->updateGroup(rows, from, to))
            for (size_t r = from; r < to; ++r)
                d->updateOne(rows[r]);
        from = to;
    }
}

void Dataset::clearSchemaCache()
{
    QMutexLocker lock(&schemaMutex);
    schemaCache().clear();
}

void Dataset::Private::resolveUpdateTable()
{
    table.clear();
    schema = nullptr;
    keys.clear();
    keyFieldIdx.clear();
    own.assign(size_t(fields.size()), false);
    columnSql.assign(size_t(fields.size()), QString());
    // A declared table wins over the one found after FROM.
    const QString name = declaredTable.isEmpty() ? firstTable(parsed.sql) : declaredTable;
    // A read-only dataset never loads a schema, so every field below becomes read-only.
    if (!name.isEmpty() && !readOnly)
        schema = loadSchema(db, name);
    if (!schema) {
        for (FieldInfo &f : fields)
            f.readOnly = true;
        return;
    }
    table = name;
    // Declared keys replace the table's primary key.
    keys = declaredKeys.isEmpty() ? schema->primaryKey : declaredKeys;
    for (const QString &k : std::as_const(keys)) {
        // A key not read by the query is stored as -1; saving and deleting then refuse with its
        // name.
        const int f = fieldIndex.value(k.toLower(), -1);
        keyFieldIdx.push_back(f);
        if (f >= 0)
            fields[f].key = true;
    }
    for (int i = 0; i < fields.size(); ++i) {
        FieldInfo &f = fields[i];
        if (f.calculated)
            continue;
        const QString lower = f.name.toLower();
        const bool isColumn = schema->index.contains(lower) && !readOnlyNames.contains(lower);
        // A repeated name (a joined column of the same name) is never written.
        own[size_t(i)] = isColumn && fieldIndex.value(lower) == i;
        f.readOnly = !own[size_t(i)];
        if (own[size_t(i)]) {
            // Columns are written with the server's spelling, whatever spelling the query used.
            columnSql[size_t(i)] = quoteName(schema->columns[schema->index.value(lower)]);
            if (schema->sizes.contains(lower))
                f.size = schema->sizes.value(lower);
            if (schema->decimals.contains(lower))
                f.decimals = schema->decimals.value(lower);
            f.required = schema->required.contains(lower);
            if (const auto range = schema->ranges.constFind(lower); range != schema->ranges.constEnd()) {
                f.hasRange = true;
                f.minimum = range->first;
                f.maximum = range->second;
            }
            if (schema->autoIncrement.compare(f.name, Qt::CaseInsensitive) == 0)
                f.autoValue = true;
        }
    }
}

QSqlQuery &Dataset::Private::statement(const QString &sqlText)
{
    ConnectionRevival::reviveIfLost(db);
    // A new generation means the connection was reopened, and statements prepared on the old one
    // are dropped.
    if (const quint64 current = ConnectionRevival::generation(db); current != statementsGeneration) {
        statements.clear();
        statementsGeneration = current;
    }
    auto it = statements.find(sqlText);
    if (it == statements.end()) {
        QSqlQuery q(db);
        // A refused prepare throws, and nothing is cached for that text.
        if (!q.prepare(sqlText))
            serverFailure(q);
        // Statements are cached by their exact text, so rows that set the same columns reuse one
        // prepared statement.
        it = statements.insert(sqlText, q);
    }
    return it.value();
}

DbConnection::ColumnNaming Dataset::Private::naming() const
{
    DbConnection::ColumnNaming n;
    // Maps a column named in a server error to the field's message name, or an empty string when
    // no field has it.
    n.caption = [this](const QString &column) {
        const int f = fieldIndex.value(column.toLower(), -1);
        return f >= 0 ? fields[f].messageName() : QString();
    };
    n.value = [this](const QString &column) {
        const int f = fieldIndex.value(column.toLower(), -1);
        if (f < 0 || size_t(f) >= buffer.size())
            return QString();
        const QVariant &v = buffer[size_t(f)];
        // Doubles are shown in Guatemalan Spanish number format with the field's decimals, or the
        // shortest form when the field has none.
        if (v.typeId() == QMetaType::Double)
            return QLocale(QLocale::Spanish, QLocale::Guatemala)
                .toString(v.toDouble(), 'f', fields[f].decimals >= 0 ? fields[f].decimals : QLocale::FloatingPointShortest);
        return v.toString();
    };
    n.keyColumns = [this](const QString &key) {
        // Gives the columns of a unique key, so a duplicate error can name the fields involved.
        return schema ? schema->uniqueKeys.value(key.toLower()) : QStringList();
    };
    n.size = [this](const QString &column) { return schema ? schema->sizes.value(column.toLower()) : 0; };
    return n;
}

void Dataset::Private::checkRequired()
{
    if (!schema)
        return;
    const bool inserting = state == Insert;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldInfo &f = fields[i];
        // Only written, required fields are checked; an update checks only the fields it changed,
        // since unchanged ones are not sent.
        if (!own[size_t(i)] || !f.required || (!inserting && !modified[size_t(i)]))
            continue;
        const QVariant &v = buffer[size_t(i)];
        // A blank key (a user's code, say) is as missing as none.
        const bool missing = v.isNull() || (f.key && f.type == FieldType::String && v.toString().trimmed().isEmpty());
        if (!missing)
            continue;
        const QString caption = f.messageName();
        const QString details = QStringLiteral("%1.%2").arg(table, f.name);
        // A field without a caption gets the generic message; both messages carry table.field as
        // details.
        if (caption.isEmpty())
            throw UserError(QStringLiteral("Falta un dato obligatorio"), details);
        throw UserError(QStringLiteral("El dato «%1» es obligatorio").arg(caption), details);
    }
}

void Dataset::Private::writeRow()
{
    if (table.isEmpty() || !schema)
        throw UserError(QStringLiteral("No es posible modificar un conjunto de datos de solo lectura"));
    const bool inserting = state == Insert;
    QStringList names;   // quoted
    QVariantList values;
    for (int i = 0; i < fields.size(); ++i) {
        if (!own[size_t(i)])
            continue;
        const QVariant &v = buffer[size_t(i)];
        bool include;
        if (inserting)
            include = modified[size_t(i)] || !v.isNull();
        else
            include = updateMode == UpdateMode::AllColumns || modified[size_t(i)];
        if (!include)
            continue;
        names << columnSql[size_t(i)];
        values << bindableValue(v, fields[i].type);
    }
    if (inserting) {
        // The row's stored position goes with the insert, so the server's key can be set on it
        // later.
        PendingInsert row{physOf(pos), names, values};
        if (groupedInserts)
            pendingInserts.push_back(std::move(row));
        else
            insertOne(row);
        return;
    }
    // An update that changes nothing sends no statement.
    if (names.isEmpty())
        return;   // nothing changed
    PendingUpdate row{names, values, {}};
    const int phys = physOf(pos);
    for (qsizetype k = 0; k < keys.size(); ++k) {
        if (keyFieldIdx[size_t(k)] < 0)
            throw UserError(QStringLiteral("No es posible guardar: la consulta no incluye la clave %1 de la tabla %2")
                                .arg(keys[k], table));
        // Key values are read for the row's stored position and bound with each key field's type.
        row.keyValues << bindableValue(keyValue(phys, int(k)), fields[keyFieldIdx[size_t(k)]].type);
    }
    // With no keys the loop above adds nothing, and the save is refused here.
    if (keys.isEmpty())
        throw UserError(QStringLiteral("No es posible guardar: la tabla %1 no tiene clave").arg(table));
    if (groupedUpdates)
        pendingUpdates.push_back(std::move(row));
    else
        updateOne(row);
}

void Dataset::Private::updateOne(const PendingUpdate &row)
{
    QStringList sets;
    for (const QString &n : row.names)
        sets << n + QStringLiteral(" = ?");
    QStringList where;
    for (const QString &k : std::as_const(keys))
        where << quoteName(k) + QStringLiteral(" = ?");
    const QString text = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(quoteName(table), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    QSqlQuery &q = statement(text);
    int bound = 0;
    for (const QVariant &v : row.values)
        q.bindValue(bound++, v);
    for (const QVariant &v : row.keyValues)
        q.bindValue(bound++, v);
    if (!q.exec())
        serverFailure(q, naming());
    const int changed = q.numRowsAffected();
    q.finish();
    // The server counts the rows an UPDATE changed, not those it found: none changed may also
    // mean that another user deleted the row, and then nothing was saved.
    if (changed == 0 && rowsFound({row.keyValues}) == 0)
        throw UserError(QStringLiteral("Este registro ya no existe en la base de datos: otro usuario lo eliminó. "
                                       "Lo escrito no se guardó."));
}

int Dataset::Private::rowsFound(const QList<QVariantList> &keyValues)
{
    QStringList match;
    for (const QString &k : std::as_const(keys))
        match << quoteName(k) + QStringLiteral(" = ?");
    QStringList where;
    // One parenthesised match per row, joined by OR: for key id and 3 rows, "(`id` = ?) OR (`id` =
    // ?) OR (`id` = ?)", with values bound row by row.
    for (qsizetype r = 0; r < keyValues.size(); ++r)
        where << QLatin1Char('(') + match.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    QSqlQuery &q = statement(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(quoteName(table), where.join(QStringLiteral(" OR "))));
    int bound = 0;
    for (const QVariantList &values : keyValues)
        for (const QVariant &v : values)
            q.bindValue(bound++, v);
    if (!q.exec() || !q.next())
        serverFailure(q);
    const int found = q.value(0).toInt();
    q.finish();
    return found;
}

bool Dataset::Private::updateGroup(const std::vector<PendingUpdate> &rows, size_t from, size_t to)
{
    // Every column any row sets, in the order first seen; none of them is a key.
    QStringList columns;
    for (size_t r = from; r < to; ++r)
        for (const QString &n : rows[r].names)
            if (!columns.contains(n))
                columns << n;
    QStringList match;
    for (const QString &k : std::as_const(keys))
        match << quoteName(k) + QStringLiteral(" = ?");
    const QString rowMatch = match.join(QStringLiteral(" AND "));
    QStringList sets;
    QVariantList values;
    for (const QString &column : std::as_const(columns)) {
        QString cases;
        for (size_t r = from; r < to; ++r) {
            const qsizetype at = rows[r].names.indexOf(column);
            if (at < 0)
                continue;
            // Example: row A sets x and row B sets x and y, which gives x = CASE WHEN A THEN ?
            // WHEN B THEN ? ELSE x END, and y = CASE WHEN B THEN ? ELSE y END.
            cases += QStringLiteral(" WHEN ") + rowMatch + QStringLiteral(" THEN ?");
            // Each WHEN binds the row's keys and then its value; the WHERE's keys are appended
            // after every CASE, matching the text's order.
            values << rows[r].keyValues << rows[r].values[at];
        }
        sets << QStringLiteral("%1 = CASE%2 ELSE %1 END").arg(column, cases);
    }
    QStringList where;
    for (size_t r = from; r < to; ++r) {
        where << QLatin1Char('(') + rowMatch + QLatin1Char(')');
        values << rows[r].keyValues;
    }
    QSqlQuery &q = statement(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                 .arg(quoteName(table), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" OR "))));
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    // A refused statement returns false instead of throwing, so the caller can write the rows one
    // by one.
    if (!q.exec()) {
        q.finish();
        return false;
    }
    const int changed = q.numRowsAffected();
    q.finish();
    if (changed == int(to - from))
        return true;
    // A row another user deleted is named by the row-by-row writing.
    QList<QVariantList> keyValues;
    for (size_t r = from; r < to; ++r)
        keyValues << rows[r].keyValues;
    // Fewer rows changed can still be a full success when unchanged values were saved; it fails
    // only if a row is gone.
    return rowsFound(keyValues) == int(to - from);
}

void Dataset::Private::setKey(int phys, const QVariant &id)
{
    // Nothing is set without an auto-increment column, with an invalid id or with a position
    // outside the stored rows.
    if (schema->autoIncrement.isEmpty() || !id.isValid() || phys < 0 || phys >= storedRows)
        return;
    const int f = fieldIndex.value(schema->autoIncrement.toLower(), -1);
    if (f < 0)
        return;
    // The server's id is converted to the field's type before it is stored.
    const QVariant key = convertToFieldType(id, fields[f].type, fields[f].messageName());
    // The row being posted holds its values in the edit buffer until post() stores them.
    if (editing() && pos >= 0 && physOf(pos) == phys && buffer[size_t(f)].isNull())
        buffer[size_t(f)] = key;
    else if (cellIsNull(phys, f))
        columns[size_t(f)].set(phys, key);
}

void Dataset::Private::insertOne(const PendingInsert &row)
{
    QStringList marks;
    // One placeholder per column, bound in the row's column order.
    for (qsizetype n = 0; n < row.names.size(); ++n)
        marks << QStringLiteral("?");
    const QString text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoteName(table), row.names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QSqlQuery &q = statement(text);
    for (int i = 0; i < row.values.size(); ++i)
        q.bindValue(i, row.values[i]);
    if (!q.exec())
        serverFailure(q, naming());
    // The server-assigned key goes into the row, so that it can be read back.
    setKey(row.phys, q.lastInsertId());
    q.finish();
}

int Dataset::Private::keyStepOfGroupedInserts()
{
    // The server hands one statement's new keys out consecutively, each the increment after
    // the one before, only under the "traditional" (0) and "consecutive" (1) lock modes. Under
    // "interleaved" (2) another session's rows may take keys in between: no grouping then.
    QSqlQuery q(db);
    // If the server refuses the query, the step is 0 and inserts are not grouped.
    if (!q.exec(QStringLiteral("SELECT @@innodb_autoinc_lock_mode, @@auto_increment_increment")) || !q.next())
        return 0;
    const int lockMode = q.value(0).toInt();
    const int step = q.value(1).toInt();
    // Example: lock mode 1 with auto_increment_increment 2 gives a step of 2; a step of 0 is
    // raised to 1.
    return lockMode == 0 || lockMode == 1 ? std::max(1, step) : 0;
}

bool Dataset::Private::insertGroup(const std::vector<PendingInsert> &rows, size_t from, size_t to, int keyStep)
{
    const PendingInsert &first = rows[from];
    QStringList marks;
    for (qsizetype n = 0; n < first.names.size(); ++n)
        marks << QStringLiteral("?");
    const QString tuple = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList tuples;
    for (size_t r = from; r < to; ++r)
        tuples << tuple;
    const QString text = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                             .arg(quoteName(table), first.names.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", ")));
    QSqlQuery &q = statement(text);
    int bound = 0;
    // Values are bound row by row, matching the order of the tuples.
    for (size_t r = from; r < to; ++r)
        for (const QVariant &v : rows[r].values)
            q.bindValue(bound++, v);
    if (!q.exec())
        return false;
    // The statement's first new key; the others follow it by the server's step.
    if (keyStep > 0) {
        const qlonglong firstKey = q.lastInsertId().toLongLong();
        // Example: first key 100, step 1, 3 rows gives 100, 101 and 102.
        for (size_t r = from; r < to; ++r)
            setKey(rows[r].phys, firstKey + qlonglong(r - from) * keyStep);
    }
    q.finish();
    return true;
}

void Dataset::Private::deleteRow(int phys)
{
    if (table.isEmpty() || !schema)
        throw UserError(QStringLiteral("No es posible modificar un conjunto de datos de solo lectura"));
    QStringList where;
    QVariantList values;
    for (qsizetype k = 0; k < keys.size(); ++k) {
        // Deletion needs every key field, because a partial match could remove other rows.
        if (keyFieldIdx[size_t(k)] < 0)
            throw UserError(QStringLiteral("No es posible eliminar: la consulta no incluye la clave %1 de la tabla %2")
                                .arg(keys[k], table));
        where << quoteName(keys[k]) + QStringLiteral(" = ?");
        values << bindableValue(keyValue(phys, int(k)), fields[keyFieldIdx[size_t(k)]].type);
    }
    // No keys means an empty WHERE, and the delete is refused.
    if (where.isEmpty())
        throw UserError(QStringLiteral("No es posible eliminar: la tabla %1 no tiene clave").arg(table));
    QSqlQuery &q = statement(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteName(table), where.join(QStringLiteral(" AND "))));
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        serverFailure(q);
    q.finish();
}

void Dataset::Private::rereadRow(int phys)
{
    QVariantList keyValues;
    for (qsizetype k = 0; k < keys.size(); ++k) {
        // The row cannot be found again when a key is not read by the query or is still null, so
        // it is left as it is.
        if (keyFieldIdx[size_t(k)] < 0)
            return;
        const QVariant v = keyValue(phys, int(k));
        if (v.isNull())
            return;
        keyValues << bindableValue(v, fields[keyFieldIdx[size_t(k)]].type);
    }
    if (keyValues.isEmpty())
        return;
    QStringList where;
    for (const QString &k : std::as_const(keys))
        where << QStringLiteral("pagora_row.") + quoteName(k) + QStringLiteral(" = ?");
    // Calculated fields come last, so the query's fields are the leading columns.
    const int queryFields = int(columns.size()) - int(calcDefs.size());

    // The row as the query shows it (joined fields included), else the table's own columns.
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        ParsedSql wrapped = parsed;
        // The dataset's own query is wrapped, keeping its parameters, and filtered to this row by
        // its keys.
        wrapped.sql = QStringLiteral("SELECT * FROM (%1) AS pagora_row WHERE %2").arg(parsed.sql, where.join(QStringLiteral(" AND ")));
        if (SqlParams::run(q, wrapped, [this](const QString &name) { return params.value(name); }, keyValues)
            && q.record().count() == queryFields && q.next()) {
            for (int i = 0; i < queryFields; ++i)
                columns[size_t(i)].set(phys, convertToFieldType(q.value(i), fields[i].type, fields[i].messageName()));
            return;
        }
    }
    // The fallback reads the table's own columns by name, and only fields the dataset writes are
    // refreshed.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QStringList plainWhere;
    for (const QString &k : std::as_const(keys))
        plainWhere << quoteName(k) + QStringLiteral(" = ?");
    if (!q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(quoteName(table), plainWhere.join(QStringLiteral(" AND ")))))
        return;
    for (int i = 0; i < keyValues.size(); ++i)
        q.bindValue(i, keyValues[i]);
    // A row that is gone leaves the stored values unchanged.
    if (!q.exec() || !q.next())
        return;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c) {
        const int f = fieldIndex.value(rec.fieldName(c).toLower(), -1);
        if (f >= 0 && own[size_t(f)])
            columns[size_t(f)].set(phys, convertToFieldType(q.value(c), fields[f].type, fields[f].messageName()));
    }
}
