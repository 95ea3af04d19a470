#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariantMap>

class Dataset;

// The queries of the attendance windows and reports, with the parameters they take.
namespace AttendanceQueries {

// Days of a year that have punches (by the stored Anio/Mes/Dia, the load date once the
// server's triggers set them): sanio, smes, sdia, totregs. Parameter :anio.
QString loadDaysSql();
// The punches of one such day with the employee's name, by CODIGO. Parameters :anio, :mes, :dia.
QString dayPunchesSql();
// Punches by a range of CODIGO, all their columns. Parameters :primero, :ultimo.
QString codeRangeSql();
// The punches of one date between two times of the day, every employee, by H, M: H, M, Hora,
// CodEmp, nombres, Departamento, Fecha, Evento. Parameters :fecha, :hasta_fecha, :desde, :hasta.
QString timeRangeSql();
QVariantMap timeRangeParams(const QDate &date, const QTime &from, const QTime &to);

// The month grid: one line per punch (identical punches of an employee folded into one line
// whose mint adds up) of every employee at work, inside a window of minutes of the day, with
// the punch hour in the column of its day (dia1 ... dia31). The punch is placed by its own date
// (Fecha, read as a range over the month so that its index serves). Parameters :desde, :hasta
// (first day of the month and of the next), :mini, :maxi (minutes of the day).
QString monthGridSql();
QVariantMap monthGridParams(int year, int month, int startMinute, int endMinute);

// The punch status text: "Entrada" for event 1, "Salida" for any other.
QString eventText(int event);
// Adds the calculated `cevento` to a dataset that has `Evento`.
void addEventText(Dataset &dataset);

// The filter text for a department chosen in a list item "CODREF-Name" (empty for the first
// item, "Mostrar todos"): codref = 'CODREF', quotes inside doubled.
QString departmentFilter(const QString &itemText, bool showAll);

// Minutes of the day of an "hh:mm" text (seconds ignored). Throws UserError naming the field
// when the text is not a time.
int minuteOfDay(const QString &text, const QString &fieldCaption);

}
