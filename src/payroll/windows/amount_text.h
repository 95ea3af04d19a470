#pragma once
#include <QString>
#include <QVariant>

// How the payroll windows write amounts. No widgets.
namespace AmountText {

// A computed amount under "###,###,##0.00;(###,###,##0.00);   -   ": thousands separators and
// cents, negatives in parentheses, and a dash for what shows as zero.
QString money(long double value);

// An amount the user types over: cents always, up to four decimals when the value has them,
// thousands separators; NULL as an empty text.
QString input(const QVariant &value);

// A typed amount back to a number, by the program's one reader (amount_reader.h): "1,234.50",
// "1234.5", "-3" and the like. An empty text is NULL (ok, null QVariant); what the reader
// refuses ("1,5", "nan") leaves *ok false.
QVariant parseAmount(const QString &text, bool *ok);
// The same for whole numbers ("1,000" included).
QVariant parseWhole(const QString &text, bool *ok);

}
