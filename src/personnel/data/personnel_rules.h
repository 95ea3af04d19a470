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

// The pay columns are plain numbers on the server: a third decimal would be stored as typed
// while every print and payroll shows it rounded. Only what is typed now (or a new row) is
// checked: an older stored amount must not block the save of another field.
void refuseFractionsOfACent(const Dataset &employee);

// The one rule on an employee's sex, for the card, the bulk list and the import: "M" or "F",
// written as the letter or the word ("masculino", "Femenino") in any case; empty is not chosen
// yet. Anything else is refused, naming `who` (the employee, or nothing where the caller
// names the row itself).
QString genderLetter(const QString &written, const QString &who = QString());
// The same on the row being saved: Genero is stored as its letter, or the save is refused
// naming the employee.
void normaliseGender(Dataset &employee);

// The vacation notice's template: the settings row "GOCE_VACACIONES" (Configuraciones). The
// format of that name in the formats window writes it; an empty path removes it.
QString vacationFormatId();
bool isVacationFormat(const QString &id);
void setVacationTemplate(TDatos1 &data, const QString &path);
// Where the vacation notice's template is, as the settings hold it ("" when not set up).
QString vacationTemplate(TDatos1 &data);

// Creates one employee through the server's f_crear_persona (qcrearper) and returns its code.
// The caller checks the right to add employees first.
int createEmployee(TDatos1 &data);

// A row f_crear_persona made that was never saved with names: both name parts blank.
bool isUnnamedEmployee(TDatos1 &data, int codemp);

// The question before an employee is deleted, naming whom ("sin nombres" when there are none).
QString employeeDeleteQuestion(const QString &names, const QString &code);
// Deletes such a row again, with the attributions, subordinates and permits typed on it, in
// one transaction. False (and nothing deleted) when the row has names by now, has payroll
// lines, or is gone.
bool discardUnnamedEmployee(TDatos1 &data, int codemp);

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
