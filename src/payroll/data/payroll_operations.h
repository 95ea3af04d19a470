#pragma once
#include "store/progress.h"
#include "store/employee_pay.h"
#include "store/user_error.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <utility>

class Dataset;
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

// The loaded payroll as a delete confirmation names it: "la planilla 16 «Sueldos de Diciembre
// 2026»" (category and date when it has no title).
QString payrollName(PayrollData &p);
// The same with its stored receipts: "... con sus 142 recibos", "... con su recibo", "... sin recibos".
QString payrollWithLinesName(PayrollData &p);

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

// The month and half-month generators' check: as checkGeneration, and a "BONO 14" or
// "AGUINALDO 50%" payroll is refused (its lines come from its own generator).
GenerationCheck checkRegularGeneration(PayrollData &p);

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


// ---- Bono 14 and aguinaldo ----

// "Generar Planilla de Bono 14" before the department dialog: right 8 (raising), a "BONO 14"
// header (raising PayrollTexts::notBono14Payroll), then as checkGeneration.
GenerationCheck checkBono14Generation(PayrollData &p);
// The header of a Bono 14 payroll before its lines: the five quota percentages at 0 and
// PlanillaBono = 1, saved. Kept even when the clerk stops afterwards.
void prepareBono14Header(PayrollData &p);
// Refuses a bonus period with a date missing or a start after its end, saying which.
void checkBonusPeriod(const QDate &from, const QDate &to);
// The period proposed for a bonus payroll dated `payrollDate`: 1 July of the year before to
// 30 June for "BONO 14", 1 December of the year before to 30 November for "AGUINALDO 50%";
// nothing for other categories.
std::pair<QDate, QDate> proposedBonusPeriod(const QString &category, const QDate &payrollDate);
// Saves the bonus period on the header (the dates dialog, the command line's --desde/--hasta).
// Refuses an empty date or a start after the end; a failed save leaves the header as it was.
void setBonusPeriod(PayrollData &p, const QDate &from, const QDate &to);
// The Bono 14 generator: one line per active employee of each checked department, in row
// order, employees by name, with the Bono 14 of the header's bonus period (an employee
// without regular lines in it gets 0). Refuses as checkBono14Generation, and with
// PayrollTexts::noDepartment for no rows. Lines saved before a failure stay
// (PayrollTexts::keptBeforeError). Returns the number of lines created.
int generateBono14(PayrollData &p, const QList<DepartmentRow> &rows, const Progress &progress = {});

// The header of an aguinaldo payroll before its lines: PlanillaAguinaldo = 1 and the five
// quota percentages at 0, saved. The category is not checked.
void prepareAguinaldoHeader(PayrollData &p);
// "Generar Planilla de Aguinaldos" before the department dialog: as checkGeneration, and a
// header without a valid bonus period is refused (checkBonusPeriod) before anything is written.
GenerationCheck checkAguinaldoGeneration(PayrollData &p);
// The aguinaldo generator, like generateBono14 with the header's ag_* switches; refuses as
// checkAguinaldoGeneration. Returns the number of lines created.
int generateAguinaldo(PayrollData &p, const QList<DepartmentRow> &rows, const Progress &progress = {});

// "Recalcular Bono 14": saves every line again with a new touch value in `actualizar` (a
// "BONO 14" payroll recomputes its Bono 14 from the current marks). Stops at the first
// refusal, keeping the lines before it. Returns the number of lines saved; DPla ends on its
// first line.
int recalculateBono14(PayrollData &p, const Progress &progress = {});
// "Recalcular bono 14 Seleccionado": the same for one line, which stays current.
void recalculateBono14Line(PayrollData &p, int detplaid);

// "Detalle de aguinaldo": the employee's lines of "SALARIOS" payrolls dated in the bonus
// period, by date. Columns AnioMes (year × 100 + month, shown "####-##"), FECHA, oOrdi,
// oExtra, iBonifi, iOtrosIng, iOtBonifi; parameters personal, desde and hasta (dates as
// year × 10000 + month × 100 + day).
QString aguinaldoDetailSql();
// Opens `ds` (read-only) on the aguinaldo detail of the current line's employee and the
// header's bonus period. Refuses when no payroll is loaded or it has no current line.
void openAguinaldoDetail(PayrollData &p, Dataset &ds);
// The footer of the detail: the totals of its five amounts.
struct AguinaldoDetailTotals {
    double oOrdi = 0;
    double oExtra = 0;
    double iBonifi = 0;
    double iOtrosIng = 0;
    double iOtBonifi = 0;
};
AguinaldoDetailTotals aguinaldoDetailTotals(Dataset &ds);

// "Base cálculo para planilla bono 14" before printing: a loaded payroll, of "BONO 14".
void checkBono14BasePrint(PayrollData &p);

// ---- quota correction ----

enum class Quota {
    Labour,     // aLab,     diflab
    Employer,   // aPat,     difpat
    Irtra,      // aIrtra,   difirtra
    Intecap,    // aIntecap, difintecap
};
// The command line's names: "lab", "pat", "irtra", "intecap"; false for any other.
bool parseQuota(const QString &text, Quota *quota);

// The values of "Corrección de la Planilla", as sumdatospcor holds them. `sbase` is the
// quota base of the lines (oBruto plus what the header's switches include) on which the
// quotas of the total are taken; with no switch on it equals `sbruto`.
struct QuotaPage {
    double slab = 0, spat = 0, sirtra = 0, sintecap = 0;
    double sbruto = 0, sbase = 0;
    double sdlab = 0, sdpat = 0, sdirtra = 0, sdintecap = 0;
    double porlab1 = 0, porpat = 0, porirtra = 0, porintecap = 0;
    double diflab = 0, difpat = 0, difirtra = 0, difintecap = 0;
    double difference(Quota q) const;
};
// Rereads sumdatospcor and returns its values (all 0 when no payroll is loaded).
QuotaPage quotaPage(PayrollData &p);

// "Ajustar": spreads the quota's current difference over the lines from the first, one cent
// each (replacing an earlier adjustment), through the line save (right 8, historical guard).
// A refused save stops the loop and keeps the cents before it. Returns the lines adjusted.
int adjustQuota(PayrollData &p, Quota quota, const Progress &progress = {});
// "Eliminar Ajustes": every adjustment of the payroll's lines back to 0; right 8, refused
// on a historical payroll. Returns the number of lines written.
int removeAdjustments(PayrollData &p);

// ---- yearly recomputation ----

struct RecomputationResult {
    int payrolls = 0;
    int lines = 0;
};
// Saves again every line of every payroll whose Anio is `year`, historical ones included,
// one transaction per payroll, with `progress` after each payroll. Leaves Actualizando and
// the server's session flag clear whatever happens; a failure keeps the payrolls committed
// before it. Pla ends on the payroll it held before (or empty).
RecomputationResult recomputeYear(PayrollData &p, int year, const Progress &progress = {});
// The years that have payrolls, newest first (the year list dialog).
QList<int> payrollYears(PayrollData &p);

// ---- bank-transfer file ----

struct BankTransferRow {
    QString account;   // pers.NoCuenta
    double amount = 0; // detpla.oNet
    QString name;      // pers.Nombres
};
// The loaded payroll's lines with their employees, in the order the server returns them.
QList<BankTransferRow> bankTransferRows(PayrollData &p);
// The file "Exportar a excel" writes: a title line, one line per row (references from
// *reference + 1 on; *reference advances) and the formula line: four empty values and
// "=suma(E2:E<n+1>)". Every value quoted (a quote in it doubled), CR LF, Windows-1252,
// amounts as "Q1,234.56".
QByteArray bankTransferFile(const QString &debitAccount, const QDate &payDate,
                            const QList<BankTransferRow> &rows, int *reference);
// The rows without an account to credit, as "name (amount)" one per row.
QStringList withoutAccount(const QList<BankTransferRow> &rows);
// Writes the loaded payroll's transfer file at `path`. Rows without an account are refused
// (PayrollTexts::withoutAccountRefusal, listing them) unless `leaveOutWithoutAccount`, which
// writes the file without them. Returns the number of rows written.
int writeBankTransferFile(PayrollData &p, const QString &debitAccount, const QDate &payDate,
                          const QString &path, int *reference, bool leaveOutWithoutAccount = false);

}
