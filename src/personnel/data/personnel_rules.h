#pragma once
#include <QDate>
#include <QString>

class TDatos1;

// The rules every window editing employees, departments, positions, subordinates,
// attributions and document formats obeys: rights checks, defaults of new rows, clean-up
// and validation before a save, refusals to delete rows still in use, and the calculated
// fields of the employee record. They are handlers on the shared datasets of TDatos1.
class Dataset;

namespace PersonnelRules {

// Adds the handlers to the datasets of `data`; a second call on the same module does nothing.
void install(TDatos1 &data);

// Age in whole years: the days from birth to today over 365.25, truncated toward zero.
// An unknown birth date gives no age (returns false).
bool ageInYears(const QDate &birth, const QDate &today, int *years);

// An employee with payroll lines cannot be deleted: refuses with employeeInUseRefusal().
void refuseDeletingEmployeeInUse(TDatos1 &data, int codemp);

// The pay and days a payroll line copies from the employee may not be negative: a line refuses
// them, so a negative one saved here would only stop the next payroll generation midway.
void refuseNegativePay(const Dataset &employee);

// Creates one employee through the server's f_crear_persona (qcrearper) and returns its code.
// The caller checks the right to add employees first.
int createEmployee(TDatos1 &data);

// "Apellidos, Nombres" from the two trimmed parts.
QString fullName(const QString &surnames, const QString &givenNames);

// Texts of the refusals.
QString blankNamesRefusal();
QString missingPositionRefusal();
QString missingBossPositionRefusal();
QString missingDepartmentRefusal();
QString blankDepartmentRefusal();
QString blankPositionRefusal();
QString employeeInUseRefusal();
QString departmentInUseRefusal();
QString positionInUseRefusal();

}
