#pragma once
#include <QString>
#include <QVariantList>

// Fills each "?" of a template with the next value, written as text: nothing for a null
// value, decimal digits for integers, the shortest text for floating values, dd/MM/yyyy for
// dates, "True"/"False", strings as they are (no quotes added).
//
// For display and message texts only. Values never reach the server this way: every SQL
// value of the program is a bound parameter.
QString fillSqlTemplate(const QString &sqlTemplate, const QVariantList &values);
