#pragma once
#include <QString>

class Dataset;
class TDatos1;

// The personnel bulk edit list works on its own query over pers, not on the shared employee
// dataset, so it carries its own rules: the list's save steps, the add refusal, and the
// right to change employees (15) and the deletion guard that the employee window has too.
namespace PersonnelEditList {

// The employee list: every pers column but the photo and the clock hours, with the position
// and department names (bpuesto, bdepto), of the current (activo 1) or former (0) employees,
// by surname. Writes back to pers by CODEMP.
void setUp(Dataset &list, TDatos1 &data);

// The payroll lines of one employee (param codemp) in one year (param anio).
void setUpLines(Dataset &lines, TDatos1 &data);

// Sets Nacionalidad on every listed row from the first to the last, saving each. A refusal
// stops the walk at that row (left in edit) and keeps the rows saved before it. An empty
// answer is refused before anything changes. Returns how many rows were saved. Views, the
// list's details and the staff lists elsewhere follow once, at the end.
int setNationality(Dataset &list, TDatos1 &data, const QString &nationality);

// Sets DEPTO or PUESTO of the current row to `id` and saves the row.
void moveCurrent(Dataset &list, const QString &codeField, int id);

QString addRefusal();
QString blankGivenNameRefusal();
QString blankSurnameRefusal();
QString blankNationalityRefusal();

}
