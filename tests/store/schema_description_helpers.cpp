/*
 * Builds a text description of the current database from MySQL/MariaDB information_schema. For
 * each table, by name, it gives the engine and collation, then the columns in ordinal order, then
 * the indexes with their columns in index order. Triggers and routines follow, each with its body
 * on the next line with whitespace collapsed. Every query orders its rows, so equal schemas give
 * identical text, and any failing query throws UserError with the driver's message. expectedPath
 * finds the reviewed file that text is compared with.
 */
#include "schema_description_helpers.h"

#include "store/user_error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace SchemaDescription {

namespace {

// Prepares and runs a query with no bound values, throwing UserError with the driver's text if it
// fails.
QSqlQuery run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    q.prepare(sql);
    if (!q.exec())
        throw UserError(q.lastError().text());
    return q;
}

// Prints NULL for a null value, so a missing engine or collation is not confused with an empty
// one.
QString text(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

// Collapses runs of whitespace, newlines included, to single spaces and trims the ends. A trigger
// or routine body thus fits on one line, and reindenting it leaves the text unchanged.
QString squeezed(const QString &s)
{
    return s.simplified();
}

} // namespace

QString describe(QSqlDatabase db)
{
    QStringList lines;
    QSqlQuery tables = run(db, QStringLiteral(
        "SELECT TABLE_NAME, ENGINE, TABLE_COLLATION FROM information_schema.TABLES "
        "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"));
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        lines << QStringLiteral("table %1 engine=%2 collation=%3")
                     .arg(table, text(tables.value(1)), text(tables.value(2)));

        // Column and index queries bind :t per table, so they are prepared here rather than
        // through run().
        QSqlQuery columns(db);
        columns.prepare(QStringLiteral(
            "SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA, COLLATION_NAME "
            "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :t "
            "ORDER BY ORDINAL_POSITION"));
        columns.bindValue(QStringLiteral(":t"), table);
        if (!columns.exec())
            throw UserError(columns.lastError().text());
        while (columns.next()) {
            QString line = QStringLiteral("  column %1 %2").arg(columns.value(0).toString(), columns.value(1).toString());
            if (columns.value(2).toString() == QLatin1String("NO"))
                line += QStringLiteral(" not-null");
            // A NULL default is left out, while an empty-string default still prints as
            // "default=".
            if (!columns.value(3).isNull())
                line += QStringLiteral(" default=") + columns.value(3).toString();
            if (!columns.value(4).toString().isEmpty())
                line += QLatin1Char(' ') + columns.value(4).toString();
            if (!columns.value(5).isNull())
                line += QStringLiteral(" collation=") + columns.value(5).toString();
            lines << line;
        }

        QSqlQuery indexes(db);
        indexes.prepare(QStringLiteral(
            "SELECT INDEX_NAME, NON_UNIQUE, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX SEPARATOR ', ') "
            "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :t "
            "GROUP BY INDEX_NAME, NON_UNIQUE ORDER BY INDEX_NAME"));
        indexes.bindValue(QStringLiteral(":t"), table);
        if (!indexes.exec())
            throw UserError(indexes.lastError().text());
        while (indexes.next()) {
            // NON_UNIQUE 0 marks a unique index. A two-column primary key, for example, prints as
            // "  index PRIMARY unique (a, b)".
            lines << QStringLiteral("  index %1%2 (%3)")
                         .arg(indexes.value(0).toString(),
                              indexes.value(1).toInt() == 0 ? QStringLiteral(" unique") : QString(),
                              indexes.value(2).toString());
        }
    }

    QSqlQuery triggers = run(db, QStringLiteral(
        "SELECT TRIGGER_NAME, ACTION_TIMING, EVENT_MANIPULATION, EVENT_OBJECT_TABLE, ACTION_STATEMENT "
        "FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() ORDER BY TRIGGER_NAME"));
    while (triggers.next()) {
        lines << QStringLiteral("trigger %1 %2 %3 on %4")
                     .arg(triggers.value(0).toString(), triggers.value(1).toString(),
                          triggers.value(2).toString(), triggers.value(3).toString());
        lines << QStringLiteral("  ") + squeezed(triggers.value(4).toString());
    }

    QSqlQuery routines = run(db, QStringLiteral(
        "SELECT ROUTINE_NAME, ROUTINE_TYPE, DTD_IDENTIFIER, ROUTINE_DEFINITION "
        "FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() ORDER BY ROUTINE_NAME"));
    while (routines.next()) {
        // The routine type is lower-cased, giving e.g. "function f returns int". A NULL return
        // type prints as NULL through text().
        lines << QStringLiteral("%1 %2 returns %3")
                     .arg(routines.value(1).toString().toLower(), routines.value(0).toString(),
                          text(routines.value(2)));
        lines << QStringLiteral("  ") + squeezed(routines.value(3).toString());
    }
    // Ends with a newline, so the text matches a file whose last line is terminated.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString expectedPath(const QString &fileName)
{
    const QString root = qEnvironmentVariable("PAGORA_SOURCE_DIR");
    if (root.isEmpty()) // run outside CTest: beside this source file
        return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(fileName);
    // Under CTest, the file is looked up in tests/store under the source root.
    return QDir(root).filePath(QStringLiteral("tests/store/") + fileName);
}

} // namespace SchemaDescription
