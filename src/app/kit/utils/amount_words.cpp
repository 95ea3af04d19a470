/*
 * Spells amounts and dates in lower-case Spanish words for printed documents. wholeWords spells
 * the integer part group by group, and amountInWords adds the currency, the cents as "NN/100" and,
 * when asked, "exactos". amountInWords then folds double blanks and lowercases the result.
 * dateInWords combines amountInWords for the day and year with monthName.
 */
#include "app/kit/utils/amount_words.h"

#include <QStringList>
#include <cmath>

namespace {

// kUnits is indexed directly by n for 2 through 19; index 0 is empty, and n = 1 is handled
// separately.
const char *const kUnits[] = {"", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve",
                              "diez", "once", "doce", "trece", "catorce", "quince", "dieciseis",
                              "diecisiete", "dieciocho", "diecinueve"};
// kTens is indexed by the tens digit; entries 0 and 1 are empty because numbers below 20 use
// kUnits and the twenties use "veinti".
const char *const kTens[] = {"", "", "veinte", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta",
                             "ochenta", "noventa"};
const char *const kHundreds[] = {"", "ciento", "doscientos", "trescientos", "cuatrocientos", "quinientos",
                                 "seiscientos", "setecientos", "ochocientos", "novecientos"};

// Only the first "uno" becomes "un". It is applied before "mil" and "millones": wholeWords(31,
// false) gives "treinta y uno", so 31000 reads "treinta y un mil".
QString firstUnoToUn(QString words)
{
    const qsizetype at = words.indexOf(QLatin1String("uno"));
    if (at >= 0)
        words.replace(at, 3, QStringLiteral("un"));
    return words;
}

// Words of a whole number, group by group from the left. Each group leaves its own trailing
// blank, which the caller's clean-up folds; the documents rely on that spacing.
QString wholeWords(qint64 n, bool hasCurrency)
{
    QString out;
    while (n > 0) {
        // With a currency, one is "un", otherwise "uno". This case is checked before the n < 20
        // case.
        if (n == 1) {
            out += hasCurrency ? QStringLiteral("un") : QStringLiteral("uno");
            n = 0;
        } else if (n < 20) {
            out += QLatin1String(kUnits[n]);
            n = 0;
        } else if (n < 100) {
            const qint64 tens = n / 10;
            // For 27, "veinti" is written, n drops to 7 and "siete" is appended with no blank,
            // giving "veintisiete". For 21 it gives "veintiun" or "veintiuno".
            if (n == 20) {
                out += QStringLiteral("veinte ");
                n = 0;
            } else if (tens == 2) {
                out += QStringLiteral("veinti");
                n -= 20;
            } else if (n % 10 == 0) {
                out += QLatin1String(kTens[tens]) + QLatin1Char(' ');
                n = 0;
            } else {
                out += QLatin1String(kTens[tens]) + QStringLiteral(" y ");
                n -= tens * 10;
            }
        } else if (n < 1000) {
            // One hundred on its own is "cien"; 101 to 199 start with "ciento".
            if (n == 100) {
                out += QStringLiteral("cien ");
                n = 0;
            } else {
                out += QLatin1String(kHundreds[n / 100]) + QLatin1Char(' ');
                n %= 100;
            }
        } else if (n < 1000000) {
            const qint64 thousands = n / 1000;
            // Exactly one thousand is "un mil", e.g. 1500 gives "un mil " followed by "quinientos
            // ".
            if (thousands == 1)
                out += QStringLiteral("un mil ");
            else
                out += firstUnoToUn(wholeWords(thousands, hasCurrency)) + QStringLiteral(" mil ");
            n %= 1000;
        } else {
            // Spanish counts thousands of millions ("mil millones"); a "billon" is 10^12.
            const qint64 millions = n / 1000000;
            if (millions == 1) {
                out += QStringLiteral("un millon ");
            } else if (millions < 1000) {
                out += firstUnoToUn(wholeWords(millions, hasCurrency)) + QStringLiteral(" millones ");
            } else {
                // The range cap in amountInWords allows at most 2147 millions. For example,
                // 1250000000 gives "mil doscientos cincuenta  millones ", with a double blank that
                // the clean-up folds.
                const qint64 thousands = millions / 1000;
                const qint64 rest = millions % 1000;
                QString words = thousands == 1
                    ? QStringLiteral("mil")
                    : firstUnoToUn(wholeWords(thousands, hasCurrency)) + QStringLiteral(" mil");
                if (rest > 0)
                    words += QLatin1Char(' ') + firstUnoToUn(wholeWords(rest, hasCurrency));
                out += words + QStringLiteral(" millones ");
            }
            n %= 1000000;
        }
    }
    return out;
}

// Cents of the fractional part, halves to even. The product is first snapped to a millionth
// so that an amount typed as 0.005 or 1234.56 is taken at its decimal value, not at the
// binary neighbour the conversion left.
long long centsOf(long double fraction)
{
    // The fraction of 1234.56 is snapped to 56 cents before rounding. Under the default rounding
    // mode, ties go to even: 0.005 gives 0 cents and 0.015 gives 2.
    const long double cents = nearbyintl(fraction * 100.0L * 1000000.0L) / 1000000.0L;
    return llrintl(cents);
}

} // namespace

QString amountInWords(long double amount, const QString &currency, bool exact)
{
    // The early results are returned as written, without lowercasing.
    if (amount > 2147000000.0L)
        return QStringLiteral("Fuera de Rango");
    if (amount == 0.0L)
        return QStringLiteral("cero");

    QString text;
    if (amount < 0) {
        text = QLatin1Char(' ') + currency;
        if (exact)
            text += QStringLiteral(" exactos");
    } else {
        // An amount below one is written only as cents followed by the currency.
        const bool belowOne = amount < 1.0L;
        const long double whole = truncl(amount);
        // A non-empty currency selects "un" over "uno".
        text = wholeWords(static_cast<qint64>(whole), !currency.isEmpty());
        if (!belowOne)
            text += QLatin1Char(' ') + currency;
        const long long cents = centsOf(amount - whole);
        if (cents > 0) {
            // With currency "pesos", 0.5 gives "50/100 pesos".
            if (belowOne)
                text = QString::number(cents) + QStringLiteral("/100 ") + currency;
            else
                text += QStringLiteral(" con ") + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'))
                        + QStringLiteral("/100");
        } else if (exact) {
            // "exactos" is added only when there are no cents.
            text += QStringLiteral(" exactos");
        }
    }
    // One left-to-right pass: three blanks in a row become two, as printed documents show.
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    // Trimming drops the blanks that the groups leave at the ends, and lowercasing also applies to
    // the currency.
    return text.trimmed().toLower();
}

QString dateInWords(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // Day and year are spelled with no currency and exact set to true, so each comes back ending
    // in "exactos". The day's "exactos" runs straight into "de ".
    QString text = amountInWords(date.day(), QString(), true) + QStringLiteral("de ") + monthName(date.month())
                   + QStringLiteral(" de ") + amountInWords(date.year(), QString(), true);
    // Every "uno" becomes "un", e.g. day 1 gives "un" and the year 2021 gives "dos mil veintiun".
    text.replace(QLatin1String("uno"), QLatin1String("un"));
    // Removing "exactos" leaves the blank before it: 15 March 2024 gives "quince de marzo de dos
    // mil veinticuatro ".
    text.remove(QLatin1String("exactos"));
    return text;
}

QString monthName(int month)
{
    static const char *const names[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                        "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    // A month outside 1..12 gives an empty string.
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(names[month - 1]).toLower();
}
