/*
 * Turns a typed amount or whole number into a QVariant, checking it against a Column's rules:
 * whole or not, decimals kept, minimum and maximum. readText does all the work and returns either
 * a value or a refusal text prefixed with the column caption; read throws that refusal as a
 * UserError, while refusal only returns it. A blank text gives an empty QVariant and no refusal.
 * Range refusals are worded by outOfRangeRefusal.
 */
#include "store/amount_reader.h"

#include "store/user_error.h"

#include <cmath>
#include <limits>

namespace AmountReader {

namespace {

// Digits with thousands separators every three, the first group one to three digits.
bool wellGrouped(const QString &integer, QChar group)
{
    // A text with no separator is one part and passes when it has one to three characters;
    // "1,234,567" passes, "12,34" and ",123" fail. Digits are checked separately by allDigits.
    const QStringList parts = integer.split(group);
    if (parts.first().isEmpty() || parts.first().size() > 3)
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (parts[i].size() != 3)
            return false;
    return true;
}

bool allDigits(const QString &text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // Empty is refused, so "5." with nothing after the point is not a number.
    return !text.isEmpty();
}

struct Reading {
    QVariant value;
    QString refusal;
};

Reading readText(const QString &typed, const Column &column, const QLocale &locale)
{
    // Quoted, trimmed copy of the input used in every refusal message.
    const QString quoted = QStringLiteral("\"%1\"").arg(typed.trimmed());
    auto refuse = [&](const QString &why) {
        return Reading{QVariant(), column.caption.isEmpty() ? why : column.caption + QStringLiteral(": ") + why};
    };
    const QString notANumber = column.whole
                                   ? QStringLiteral("%1 no es un número entero válido.").arg(quoted)
                                   : QStringLiteral("%1 no es una cantidad válida (escriba por ejemplo 1,234.50).").arg(quoted);

    QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    // The currency sign, as amounts are often copied from documents.
    if (t.startsWith(QLatin1Char('Q'), Qt::CaseInsensitive) && !column.whole)
        t = t.mid(1).trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t = t.mid(1).trimmed();
    } else if (t.startsWith(QLatin1Char('+'))) {
        t = t.mid(1).trimmed();
    }

    // Which mark is the decimal one: the last of two different marks; a lone point; a lone
    // comma only where the locale writes a decimal comma and it does not group thousands.
    QChar decimal = QLatin1Char('.');
    QChar group = QLatin1Char(',');
    const qsizetype lastPoint = t.lastIndexOf(QLatin1Char('.'));
    const qsizetype lastComma = t.lastIndexOf(QLatin1Char(','));
    // Both marks present: the later one is the decimal, so "1.234,50" reads as 1234.50.
    if (lastPoint >= 0 && lastComma >= 0) {
        if (lastComma > lastPoint)
            std::swap(decimal, group);
    } else if (lastComma >= 0 && locale.decimalPoint() == QStringLiteral(",")) {
        const qsizetype first = t.indexOf(QLatin1Char(','));
        const bool groups = wellGrouped(t, QLatin1Char(','));
        // In a decimal-comma locale "12,5" reads as 12.5, but "1,234" keeps the comma as thousands
        // and reads 1234; in a decimal-point locale "12,5" is refused as badly grouped.
        if (first == lastComma && !groups)
            std::swap(decimal, group);
    }

    QString integer = t;
    QString fraction;
    const qsizetype at = t.indexOf(decimal);
    if (at >= 0) {
        // A second decimal mark is refused, so "1.234.567" with no comma is not a number.
        if (t.indexOf(decimal, at + 1) >= 0)
            return refuse(notANumber);
        integer = t.left(at);
        fraction = t.mid(at + 1);
        // ".5" reads as 0.5.
        if (integer.isEmpty())
            integer = QStringLiteral("0");
        if (!allDigits(fraction))
            return refuse(notANumber);
    }
    if (integer.contains(group)) {
        const QString digitsOnly = QString(integer).remove(group);
        if (!allDigits(digitsOnly))
            return refuse(notANumber);
        if (!wellGrouped(integer, group))
            return refuse(QStringLiteral("%1 tiene mal puesta la separación de miles (escriba 1,234.50 o 1234.50).").arg(quoted));
        integer = digitsOnly;
    }
    if (!allDigits(integer))
        return refuse(notANumber);
    // A whole column accepts a fraction of zeros only: "12.00" reads as 12, "12.5" is refused.
    if (column.whole && !fraction.isEmpty() && fraction.count(QLatin1Char('0')) != fraction.size())
        return refuse(notANumber);
    if (!column.whole && fraction.size() > column.decimals) {
        // Zeros past the kept decimals change nothing.
        const QString beyond = fraction.mid(column.decimals);
        // With 2 decimals kept, "3.1400" passes and "3.145" is refused.
        if (beyond.count(QLatin1Char('0')) != beyond.size())
            return refuse(QStringLiteral("%1 tiene más de %2 decimales.").arg(quoted).arg(column.decimals));
    }

    bool ok = false;
    // Rebuilt in C-locale form, the fraction dropped for whole columns, so the conversion never
    // depends on the user's locale.
    const QString plain = (negative ? QStringLiteral("-") : QString()) + integer
                          + (fraction.isEmpty() || column.whole ? QString() : QLatin1Char('.') + fraction);
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return refuse(notANumber);
    if (!(value >= column.minimum && value <= column.maximum))
        return {QVariant(), outOfRangeRefusal(value, column.caption, column.minimum, column.maximum,
                                              column.whole ? 0 : 2)};
    if (column.whole)
        return {QVariant(qlonglong(value)), QString()};
    return {QVariant(value), QString()};
}

} // namespace

QString outOfRangeRefusal(double value, const QString &caption, double minimum, double maximum, int decimals)
{
    // Amounts are written the Guatemalan way: thousands with commas, a decimal point.
    const QLocale guatemala(QLocale::Spanish, QLocale::Guatemala);
    // E.g. value 1500, caption "Sueldo", range 0 to 1000 with 2 decimals gives "El valor 1,500.00
    // de «Sueldo» está fuera del rango permitido: de 0.00 a 1,000.00".
    return QStringLiteral("El valor %1%2 está fuera del rango permitido: de %3 a %4")
        .arg(guatemala.toString(value, 'f', decimals),
             caption.isEmpty() ? QString() : QStringLiteral(" de «%1»").arg(caption),
             guatemala.toString(minimum, 'f', decimals), guatemala.toString(maximum, 'f', decimals));
}

QVariant read(const QString &text, const Column &column, const QLocale &locale)
{
    Reading r = readText(text, column, locale);
    if (!r.refusal.isEmpty())
        throw UserError(r.refusal);
    return r.value;
}

QString refusal(const QString &text, const Column &column, const QLocale &locale)
{
    return readText(text, column, locale).refusal;
}

}
