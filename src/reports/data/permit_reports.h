#pragma once
#include <QDate>

class Tdr1;

// The two permit reports, each with its own query on the report module's connection:
// "Reporte de eventos" lists one employee's permits between two days (both included) with the
// employee's position and department; the range report lists every employee's permits,
// ordered by date and name. Templates: permisos_empleado.xml ("PermisosEmpleado", the employee in
// "EmpleadoPermisos") and
// permisos_rango.xml ("PermisosRango", its dates as text in "RangoPermisos"), each also reading "datos".
namespace PermitReports {

void printEmployeeEvents(Tdr1 &module, int codemp, const QDate &from, const QDate &to);
void printByDateRange(Tdr1 &module, const QDate &from, const QDate &to);

// "05/mar/2024": the range report's date format.
QString shortMonthDate(const QDate &date);

}
