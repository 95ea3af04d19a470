#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// Named parameters (":codemp") in SQL text, turned into positional marks for the driver so
// that each value is bound, never spliced. Marks inside quotes, backquotes and comments, and
// the ":=" operator, are left alone.
struct ParsedSql {
    QString sql;            // with "?" in place of each mark
    QStringList params;     // lower-cased name of each "?", in order (a name may repeat)
    QStringList names;      // distinct names as first written, in order of appearance
};

namespace SqlParams {

ParsedSql parse(const QString &sql);

// Prepares (when there are marks) and runs `parsed` on `query`, binding each mark through
// `valueOf(lowerName)`; extra positional values are bound after them. Returns false on a
// server error (read it from query.lastError()).
bool run(QSqlQuery &query, const ParsedSql &parsed, const std::function<QVariant(const QString &)> &valueOf,
         const QVariantList &extra = {});

// The server's own text of a failed statement, as the user should read it.
QString serverText(const QSqlQuery &query);

}
