#pragma once
#include "store/progress.h"
#include "store/employee_pay.h"
#include "store/user_error.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class PayrollData;

// What the payroll window and the command line do to payrolls, on the datasets and rules of
// PayrollData. No windows here: questions (confirmations, the department dialog, the employee
// search) are the caller's, made before calling; refusals are UserError with the program's
// text, shown by the caller. The datasets are left as the window expects them afterwards.
namespace PayrollOps {

// ---- headers ----

// The categories offered when a payroll is created; the first is preselected.
QStringList creationCategories();
// Every category the header accepts.
QStringList allCategories();

// Creates a header of this category with the defaults (right 8), applies `values` (column ->
// value, e.g. FECHA, Titulo_Planilla) over them, saves it and reopens Pla on it. Categories
// other than "SALARIOS" get all five quota percentages at 0. Returns the new IDPLA. A failed
// save leaves the new header unsaved in Pla, to be corrected or cancelled.
int createPayroll(PayrollData &p, const QString &category, const QVariantMap &values = {});

// One payroll as the selection list shows it.
struct PayrollSummary {
    int idpla = 0;
    QDate fecha;
    QString category;
    QString title;
    bool historical = false;
    QString state() const;   // "EN EDICION" or "HISTORICA"
};
// The payrolls of one year (Anio), newest FECHA first.
QList<PayrollSummary> findPayrolls(PayrollData &p, int year);
// The same list as a query for the selection dialog's own dataset (parameter anio; columns
// IDPLA, FECHA, CODCATEGORIA, Titulo_Planilla, ESTADO, Operado).
QString payrollListSql();
// Reopens Pla (and its lines) on this payroll; refuses a number that does not exist.
void loadPayroll(PayrollData &p, int idpla);

// Deletes the loaded payroll and its lines (right 8, not historical), in one transaction.
void deletePayroll(PayrollData &p);

enum class Signature {
    Management,   // "Gerencia": aprobado, right 12
    Accounting,   // "Contabilidad": verifContabilidad, right 11
    Audit,        // "Auditoría": verifAuditoria, right 13
};
// Writes the signed-in user's code into the signature column; needs the signature's right
// only (not right 8). A historical payroll cannot be signed.
void sign(PayrollData &p, Signature which);

// "Histórica": closes an editable payroll or reopens a historical one (right 19). Returns
// true when the payroll is historical afterwards.
bool toggleHistorical(PayrollData &p);

// ---- line generation ----

enum class GenerationMode { Month, HalfMonth };
enum class GenerationCheck {
    Ready,
    NoPayroll,   // show PayrollTexts::addPayrollFirst as information
    HasLines,    // show PayrollTexts::linesAlreadyEntered as an error
};
// What a generator window checks before asking for departments: right 8 (raising), then
// whether a payroll is loaded and still without lines.
GenerationCheck checkGeneration(PayrollData &p);

// One row of the department selection: every department, by orden then name, checked.
struct DepartmentRow {
    int id = 0;
    QString name;
    bool checked = true;
};
QList<DepartmentRow> departmentRows(PayrollData &p);

// The month or half-month generator: one line per active employee (Laborando = 1) of each
// checked department, in row order, employees by name; `progress` after each row, checked or
// not. Refuses as checkGeneration does, and with PayrollTexts::noDepartment when `rows` is
// empty. Lines saved before a failure stay. Returns the number of lines created; the lines
// and totals are reopened.
int generateLines(PayrollData &p, GenerationMode mode, const QList<DepartmentRow> &rows,
                  const Progress &progress = {});

// ---- single receipt ----

// The pay values of an employee; refuses an employee code that does not exist.
EmployeePay employeePay(PayrollData &p, int codemp);

// "Agregar recibo individual" before the search: a loaded payroll, then right 8.
void checkAddReceipt(PayrollData &p);
// Adds one line for the employee (the caller has asked PayrollTexts::notWorkingQuestion for an
// employee not working): an aguinaldo receipt in an "AGUINALDO 50%" payroll, otherwise a
// regular line. Returns its DETPLAID; the lines are reopened on it.
int addReceipt(PayrollData &p, int codemp);

// ---- lines of the loaded payroll ----

// Moves DPla to the line; refuses a line that is not listed in the loaded payroll.
void locateLine(PayrollData &p, int detplaid);
// Sets inputs of one line (column -> value) and saves it (the line rules apply).
void editLine(PayrollData &p, int detplaid, const QVariantMap &values, bool confirmed = false);

// The refusal of a line the clerk has not confirmed (days worked beyond the base days, a
// negative net): what a window asks about and the command line refuses without --forzar.
class LineDoubt : public UserError {
public:
    using UserError::UserError;
};

// "Actualizar todos los Recibos de la Planilla": edits and saves every line, so every stored
// result follows the header as it is now. Stops at the first refusal, leaving the lines
// before it saved. Returns the number of lines saved.
int updateAllLines(PayrollData &p, const Progress &progress = {});

// "Eliminar seleccionados": deletes these lines (the window passes the marked lines, or the
// current one when fewer than two are marked). Returns the number deleted.
int deleteLines(PayrollData &p, const QList<int> &detplaids);

// The answer of "Modificar en lote" as days worked: an integer from 1 to 31.
bool parseDaysWorked(const QString &text, int *days);
// "Cambiar Dias Trabajados": sets PerTrab of these lines and saves them; days outside 1 to 31
// are refused with PayrollTexts::wrongDays. Returns the number of lines saved.
int changeDaysWorked(PayrollData &p, const QList<int> &detplaids, int days);

// "Eliminar Todos los Recibos de la Planilla": refused on a historical payroll with
// PayrollTexts::historicalBulk. Returns the number of lines deleted.
int deleteAllLines(PayrollData &p);

// "Aplicar a todos los recibos": the header's transferencia (blanks trimmed) into every line's
// Transferencia. Returns the number of lines written.
int applyTransferToAllLines(PayrollData &p);

}
