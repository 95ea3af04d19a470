/*
 * Number-to-text helpers for grid displays and totals: a pattern formatter that splits sectioned
 * patterns and recurses into one section, a thousands-separator inserter and a SumFields splitter.
 */
#include "grid/number_pattern.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

QString formatNumberPattern(long double value, const QString &pattern)
{
    // "positive;negative;zero": the negative section's leading "-" is its sign, a zero section
    // without digits is shown as it stands (" " shows zeros blank).
    if (pattern.contains(QLatin1Char(';'))) {
        const QStringList sections = pattern.split(QLatin1Char(';'));
        const QString positive = sections.at(0);
        // The zero section applies when the positive section shows no digit 1-9: 0.3 under
        // "######" gives "0", so "######;-######; " returns " ".
        if (sections.size() > 2 && formatNumberPattern(value, positive).indexOf(QRegularExpression(QStringLiteral("[1-9]"))) < 0) {
            const QString &zero = sections.at(2);
            return zero.contains(QRegularExpression(QStringLiteral("[0#]"))) ? formatNumberPattern(0, zero) : zero;
        }
        // An empty negative section leaves negatives to the positive section; "-######" formats -5
        // as "-" plus "5".
        if (value < 0 && !sections.at(1).isEmpty()) {
            QString negative = sections.at(1);
            const bool sign = negative.startsWith(QLatin1Char('-'));
            if (sign)
                negative.remove(0, 1);
            return (sign ? QStringLiteral("-") : QString()) + formatNumberPattern(-value, negative);
        }
        return formatNumberPattern(value, positive);
    }
    const int point = pattern.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    int decimals = 0;
    if (point >= 0) {
        // Decimals count the run of 0s and #s right after the point: "###,##0.00" gives 2, so
        // 1234.5 shows as "1,234.50".
        for (int i = point + 1; i < pattern.size() && (pattern[i] == QLatin1Char('0') || pattern[i] == QLatin1Char('#')); ++i)
            ++decimals;
    }
    // A fixed English (United States) locale gives "," and "." whatever the system locale.
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    if (!integerPart.contains(QLatin1Char(',')))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Round in extended precision first, so that a total like 2.675 keeps its cent.
    const long double scale = std::pow(10.0L, decimals);
    const long double rounded = std::round(value * scale) / scale;
    QString text = locale.toString(double(rounded), 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && text.indexOf(QRegularExpression(QStringLiteral("[1-9]"))) < 0)
        text.remove(0, 1);   // no "-0.00"
    return text;
}

QString groupedPattern(int decimals)
{
    return decimals > 0 ? QStringLiteral("###,##0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("###,##0");
}

QString withThousandsSeparators(const QString &number)
{
    static const QRegularExpression plain(QStringLiteral("^-?([0-9]+)(\\.[0-9]+)?$"));
    const QRegularExpressionMatch m = plain.match(number);
    if (!m.hasMatch())
        return number;
    QString text = number;
    // Commas go in from right to left so earlier positions do not shift: in "-1234567.125" the
    // digits end at 8, so commas are inserted at 5, then at 2.
    for (qsizetype at = m.capturedEnd(1) - 3; at > m.capturedStart(1); at -= 3)
        text.insert(at, QLatin1Char(','));
    return text;
}

QStringList sumFieldNames(const QString &sumFields)
{
    QStringList names;
    for (const QString &part : sumFields.split(QLatin1Char(','))) {
        // " sordi, ,SEXTRA" gives sordi and sextra.
        const QString name = part.trimmed().toLower();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}
