#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// How the cells of a clock export are read. Each reader returns nothing when the text is not
// a value of its kind; the import then stops with clockValueError().
namespace ClockValues {

// The worker's clock code: the digits of the text, in order ("AB-0042" is 42). Nothing when
// there is no digit or the number is too large to be a code.
std::optional<qint64> code(const QString &text);

// A date: the usual export forms dd/MM/yyyy, d/M/yyyy, yyyy-MM-dd, dd-MM-yyyy (each may carry
// a time after it, which is ignored here), then the short and long forms of the locale.
std::optional<QDate> date(const QString &text);

// A time: HH:mm:ss, HH:mm, h:mm:ss AP (AM/PM, "a. m."/"p. m."), a date and a time in one cell
// (its time is taken), then the locale's forms. Seconds are kept, milliseconds dropped.
std::optional<QTime> time(const QString &text);

// True when the cell carries a date as well as its time ("02/11/2026 07:35:19").
std::optional<QDateTime> dateTime(const QString &text);

// The event code: a whole number, blanks around allowed.
std::optional<int> event(const QString &text);

// "Fila 3, columna Fecha: "31/02/2026" no es una fecha válida." `what` is the phrase after
// "no es" ("una fecha válida").
QString valueError(int row, const QString &column, const QString &text, const QString &what);

}
