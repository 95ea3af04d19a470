#pragma once
#include <QString>
#include <QStringList>

// Formats a number with a display pattern of the "###,##0.00" kind: a "," anywhere before
// the decimal point asks for thousands separators, the "0"s and "#"s after "." give the
// decimals. Separators are "," and "." as the program shows amounts (1,234.50). A pattern of
// sections "positive;-negative;zero" formats negatives with the second and zeros with the third
// ("######;-######; " shows zeros blank).
QString formatNumberPattern(long double value, const QString &pattern);

// "###,##0" with the decimals asked for: "###,##0.00" for 2.
QString groupedPattern(int decimals);

// A plain number's text ("-1234567.125") with "," between thousands ("-1,234,567.125");
// any other text is returned as it is.
QString withThousandsSeparators(const QString &number);

// A column total as the totals footer shows it: "###,##0.00".
inline QString formatTotal(long double value) { return formatNumberPattern(value, QStringLiteral("###,##0.00")); }

// The names of a SumFields text ("sordi, sextra"), trimmed and lower-cased, blanks left out.
QStringList sumFieldNames(const QString &sumFields);
