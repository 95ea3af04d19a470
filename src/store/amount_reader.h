#pragma once
#include <QLocale>
#include <QString>
#include <QVariant>

// The program's one reader of typed numbers: the windows, the command line and the imports
// all read amounts and whole numbers through it, and refuse the same texts with the same
// Spanish words, naming the caption the user sees.
//
// Accepted: "1234.5", "1,234.50", "-3", "Q 1,234.50", and "1234,50" or "1.234,50" where the
// locale writes a decimal comma. Refused: a misplaced thousands comma ("1,5"), more decimals
// than the column keeps, anything that is not plain digits (NaN, infinity, "1e15"), and
// anything beyond the column's range.
namespace AmountReader {

// The largest amount the program keeps: what a decimal(14,2) column holds.
constexpr double maximumAmount = 999999999999.99;

struct Column {
    QString caption;                  // as the user sees it: "Sueldo Base"
    bool whole = false;               // a whole number (no decimals at all)
    int decimals = 4;                 // decimals kept; more are refused
    double minimum = -maximumAmount;  // smallest value
    double maximum = maximumAmount;   // largest value
};

// The value of `text` for the column: a double (or a qint64 for whole numbers), or a null
// QVariant for an empty text. Throws UserError with the refusal otherwise.
QVariant read(const QString &text, const Column &column, const QLocale &locale = QLocale());

// The refusal of a number beyond a column's limits, typed or assigned by the program:
// "El valor 1,000,000,000,000.00 de «Sueldo Base» está fuera del rango permitido: de ... a ...".
QString outOfRangeRefusal(double value, const QString &caption, double minimum, double maximum, int decimals);

// The same, returning the refusal instead of throwing; empty when the text reads.
QString refusal(const QString &text, const Column &column, const QLocale &locale = QLocale());

}
