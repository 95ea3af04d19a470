#pragma once
#include <QSqlDatabase>
#include <QString>

// The server's own description of a company database (information_schema: tables, columns,
// indexes, triggers, routines) as stable text, one item per line, for comparison with a
// reviewed expected description kept beside the tests.
namespace SchemaDescription {

QString describe(QSqlDatabase db);

// Path of an expected-description file in the source tree (tests/store/<fileName>).
QString expectedPath(const QString &fileName);

}
