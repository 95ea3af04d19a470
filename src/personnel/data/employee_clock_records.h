#pragma once
#include <QDate>

class Dataset;
class TDatos1;

// The two views of one employee's clock records that the employee window shows.
namespace EmployeeClockRecords {

// Records of the employee (:codemp) whose day lies between :pfe and :ufe, both days whole,
// ordered by date, code and time, with `cevento` ("Entrada" for event 1, else "Salida"), the
// short day name `sdia` and the weekday number `wdia` (1 = Sunday ... 7 = Saturday).
// Editing, adding or deleting a record asks right 15.
void setupByDate(Dataset &records, TDatos1 &data);
void loadByDate(Dataset &records, int codemp, const QDate &from, const QDate &to);

// One month (:anio, :mes) of the employee, one row per day of the table `dias` and record of
// that punch date:
// `sfecha1` (yyyy-mm-dd, empty for a day the month does not have), `sdia`, `wdia`, `coddia`
// and `d01` ... `d31`, where only the column of the record's day holds its time. Read-only.
void setupByMonth(Dataset &month);
void loadByMonth(Dataset &month, int codemp, int year, int monthNumber);

// SQL for the Spanish short day name ("Dom" ... "Sáb") of a date expression, whatever the
// server's language settings.
QString dayNameSql(const QString &date);

}
