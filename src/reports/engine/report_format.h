#pragma once
#include <QString>
#include <QVariant>

// Display masks of template fields.
//  - numbers: up to three sections "positive;negative;zero", each a pattern of '#', '0', ','
//    and '.' with any literal text around it: "###,##0.00;(###,##0.00);0.00" prints
//    -1234.5 as "(1,234.50)". The negative section prints the absolute value. Without a
//    negative section a negative amount gets a leading "-".
//  - dates and times: Qt's letters ("dd/MM/yyyy", "hh:mm"), applied when the value is a date.
// Without a mask: numbers as they come (no trailing zeros), dates as dd/MM/yyyy, date-times at
// midnight as dates.
QString formatReportValue(const QVariant &value, const QString &mask);
// True for a value of a numeric type (what a mask formats as a number).
bool isNumber(const QVariant &v);
