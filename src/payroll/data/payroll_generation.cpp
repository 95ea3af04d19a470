// Filling a payroll: the month, half-month, Bono 14 and aguinaldo generators and the single
// receipt.
#include "payroll/data/payroll_operations.h"

#include "payroll/calc/annual_bonus.h"
#include "payroll/calc/money4.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_lock.h"
#include "payroll/data/payroll_texts.h"
#include "payroll/data/save_batch.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <functional>
#include <optional>

using namespace PayrollCalc;

namespace PayrollOps {

namespace {

// Employee amounts enter a line on the 4-decimal step; a half-month line takes half of some.
double copied(double amount, bool halve = false)
{
    long double x = amount;
    if (halve)
        x *= 0.5L;
    return static_cast<double>(R4(x).value());
}

// Inserts and saves a regular line for the employee; the line rules compute and store it.
void insertRegularLine(PayrollData &p, const EmployeePay &e, bool halfMonth)
{
    Dataset &d = p.DPla;
    PendingEdit line(d, PendingEdit::Append);
    d.setValue(QStringLiteral("PERSONAL"), e.codemp);
    d.setValue(QStringLiteral("PerBase"), copied(e.PerBase));
    d.setValue(QStringLiteral("PerTrab"), copied(e.PerTrab, halfMonth));
    d.setValue(QStringLiteral("eDescLey"), copied(e.DescLey, halfMonth));
    d.setValue(QStringLiteral("iBonifi"), copied(e.Bonificacion, halfMonth));
    d.setValue(QStringLiteral("Caja_Ahorro"), copied(e.caja_ahorro, halfMonth));
    d.setValue(QStringLiteral("iOtBonifi"), copied(e.otBonificacion, halfMonth));
    d.setValue(QStringLiteral("iBase"), copied(e.Sueldos));
    d.setValue(QStringLiteral("pIgss"), p.Pla.value(QStringLiteral("PorLabIGSS")).toDouble());
    d.setValue(QStringLiteral("pIrtra"), p.Pla.value(QStringLiteral("pIrtra")).toDouble());
    d.setValue(QStringLiteral("pIntecap"), p.Pla.value(QStringLiteral("pIntecap")).toDouble());
    d.setValue(QStringLiteral("CalculoManual"), 0);
    line.post();
}

// Inserts and saves an aguinaldo receipt: half of the employee's average month of the period.
void insertAguinaldoLine(PayrollData &p, int codemp)
{
    const double amount =
        aguinaldoAmount(p.headerSettings(), p.aguinaldoSums(codemp, p.bonusPeriodStart(), p.bonusPeriodEnd()));
    Dataset &d = p.DPla;
    PendingEdit line(d, PendingEdit::Append);
    d.setValue(QStringLiteral("PERSONAL"), codemp);
    d.setValue(QStringLiteral("eDescLey"), 0);
    d.setValue(QStringLiteral("PerBase"), 31);
    d.setValue(QStringLiteral("PerTrab"), 31);
    d.setValue(QStringLiteral("iBonifi"), 0);
    d.setValue(QStringLiteral("iOtBonifi"), 0);
    d.setValue(QStringLiteral("iBase"), 0);
    d.setValue(QStringLiteral("iAguinaldo"), amount);
    d.setValue(QStringLiteral("Devengado"), amount);
    line.post();
}

// Inserts and saves a Bono 14 line; the save computes the same Bono 14 again from the marks.
void insertBono14Line(PayrollData &p, const EmployeePay &e)
{
    const double amount = bono14Amount(p.bono14OrdinarySum(e.codemp, p.bonusPeriodStart(), p.bonusPeriodEnd()));
    Dataset &d = p.DPla;
    PendingEdit line(d, PendingEdit::Append);
    d.setValue(QStringLiteral("PERSONAL"), e.codemp);
    d.setValue(QStringLiteral("eDescLey"), 0);
    d.setValue(QStringLiteral("PerBase"), copied(e.PerBase));
    d.setValue(QStringLiteral("PerTrab"), copied(e.PerBase));
    d.setValue(QStringLiteral("iBonifi"), 0);
    d.setValue(QStringLiteral("iBase"), 0);
    d.setValue(QStringLiteral("iOtBonifi"), 0);
    d.setValue(QStringLiteral("iBono14"), amount);
    d.setValue(QStringLiteral("Devengado"), amount);
    line.post();
}

void reopenAfterError(PayrollData &p)
{
    // With the server gone the lines cannot be read again; the error that stopped the work is
    // the one the user must read.
    try {
        p.reopenLines();
    } catch (const UserError &) {
    }
}

} // namespace

GenerationCheck checkGeneration(PayrollData &p)
{
    p.hasRight(8, true);
    if (!p.isPayrollLoaded())
        return GenerationCheck::NoPayroll;
    // A closed payroll takes no new lines; the server would refuse the first one anyway.
    if (p.isHistorical())
        throw UserError(PayrollTexts::historical);
    if (p.storedLineCount(p.payrollId()) > 0)
        return GenerationCheck::HasLines;
    return GenerationCheck::Ready;
}

GenerationCheck checkRegularGeneration(PayrollData &p)
{
    const GenerationCheck check = checkGeneration(p);
    if (check == GenerationCheck::NoPayroll)
        return check;
    // Salaries copied into a bonus payroll would be paid twice, with no quotas.
    const QString category = p.category();
    if (category == categoryBono14)
        throw UserError(PayrollTexts::regularGenerationOnBonus.arg(category, QStringLiteral("Generar Planilla de Bono 14")));
    if (category == categoryAguinaldo)
        throw UserError(PayrollTexts::regularGenerationOnBonus.arg(category, QStringLiteral("Generar Planilla de Aguinaldos")));
    return check;
}

QList<DepartmentRow> departmentRows(PayrollData &p)
{
    Dataset deptos(p.db(), QStringLiteral("SELECT DEPTOID, Departamento FROM deptos ORDER BY orden, Departamento"));
    deptos.setReadOnly(true);
    deptos.open();
    QList<DepartmentRow> rows;
    for (deptos.first(); !deptos.eof(); deptos.next())
        rows << DepartmentRow{deptos.value(QStringLiteral("DEPTOID")).toInt(),
                              deptos.value(QStringLiteral("Departamento")).toString(), true};
    return rows;
}

namespace {

void refuseGeneration(GenerationCheck check)
{
    switch (check) {
    case GenerationCheck::NoPayroll:
        throw UserError(PayrollTexts::addPayrollFirst);
    case GenerationCheck::HasLines:
        throw UserError(PayrollTexts::linesAlreadyEntered);
    case GenerationCheck::Ready:
        break;
    }
}

using InsertLine = std::function<void(const EmployeePay &)>;
using BeginDepartment = std::function<void(int department)>;

// The loop every generator shares, once its own checks passed: one line per active employee
// of each checked department, under the payroll's lock, saved in batches.
int generateForDepartments(PayrollData &p, const QList<DepartmentRow> &rows, const Progress &progress,
                           const InsertLine &insert, const BeginDepartment &beginDepartment = {})
{
    if (rows.isEmpty())
        throw UserError(PayrollTexts::noDepartment);
    PayrollLock lock(p);
    // Another workstation may have filled the payroll between the check and the lock.
    if (p.storedLineCount(p.payrollId()) > 0)
        throw UserError(PayrollTexts::linesAlreadyEntered);
    p.Pla.checkBrowseMode();
    if (!p.DPla.isOpen())
        p.DPla.open();

    const QDate fecha = p.Pla.value(QStringLiteral("FECHA")).toDate();
    int created = 0;
    // The lines are read again once generated.
    NoRereadAfterPost noReread(p.DPla);
    // The lines' rules run as each is posted; the INSERTs go together before each commit.
    SaveBatch batch(p.db(), &p.DPla);
    try {
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].checked) {
                if (beginDepartment)
                    beginDepartment(rows[i].id);
                p.openDepartmentEmployees(rows[i].id, fecha);
                for (p.pers4.first(); !p.pers4.eof(); p.pers4.next()) {
                    const EmployeePay e = employeePayOf(p.pers4);
                    if (e.Laborando != 1)
                        continue;
                    batch.begin();
                    insert(e);
                    batch.saved();
                    ++created;
                }
                p.pers4.close();
            }
            reportProgress(progress, i + 1, int(rows.size()));
        }
        batch.finish();
        p.reopenLines();
    } catch (const UserError &e) {
        batch.finishQuietly();
        p.pers4.close();
        reopenAfterError(p);
        throw UserError(PayrollTexts::keptBeforeError.arg(batch.committed()).arg(e.message()), e.details());
    } catch (...) {
        batch.finishQuietly();
        p.pers4.close();
        reopenAfterError(p);
        throw;
    }
    return created;
}

// Quota percentages at 0 and the payroll's kind marked, before a bonus payroll's lines.
void prepareBonusHeader(PayrollData &p, const char *kindColumn)
{
    p.requirePayroll();
    p.hasRight(8, true);
    PendingEdit header(p.Pla);
    for (const char *name : {"PorLabIGSS", "pIgss", "pIrtra", "pIntecap", "PorPatIGSS"})
        p.Pla.setValue(QLatin1String(name), 0);
    p.Pla.setValue(QLatin1String(kindColumn), 1);
    header.post();
}

} // namespace

int generateLines(PayrollData &p, GenerationMode mode, const QList<DepartmentRow> &rows, const Progress &progress)
{
    refuseGeneration(checkRegularGeneration(p));
    const bool halfMonth = mode == GenerationMode::HalfMonth;
    return generateForDepartments(p, rows, progress,
                                  [&](const EmployeePay &e) { insertRegularLine(p, e, halfMonth); });
}

GenerationCheck checkBono14Generation(PayrollData &p)
{
    p.hasRight(8, true);
    if (!isBono14Payroll(p.category()))
        throw UserError(PayrollTexts::notBono14Payroll);
    return checkGeneration(p);
}

void prepareBono14Header(PayrollData &p)
{
    if (!isBono14Payroll(p.category()))
        throw UserError(PayrollTexts::notBono14Payroll);
    prepareBonusHeader(p, "PlanillaBono");
}

void checkBonusPeriod(const QDate &from, const QDate &to)
{
    if (!from.isValid() && !to.isValid())
        throw UserError(PayrollTexts::bonusPeriodMissing);
    if (!from.isValid())
        throw UserError(PayrollTexts::bonusPeriodStartMissing);
    if (!to.isValid())
        throw UserError(PayrollTexts::bonusPeriodEndMissing);
    if (from > to)
        throw UserError(PayrollTexts::bonusPeriodReversed.arg(from.toString(QStringLiteral("dd/MM/yyyy")),
                                                              to.toString(QStringLiteral("dd/MM/yyyy"))));
    // Longer than a year, the base would sum the pay of several years and overpay the bonus.
    if (to >= from.addYears(1))
        throw UserError(PayrollTexts::bonusPeriodTooLong.arg(from.toString(QStringLiteral("dd/MM/yyyy")),
                                                             to.toString(QStringLiteral("dd/MM/yyyy"))));
}

std::pair<QDate, QDate> proposedBonusPeriod(const QString &category, const QDate &payrollDate)
{
    const int year = (payrollDate.isValid() ? payrollDate : QDate::currentDate()).year();
    if (category == categoryBono14)
        return {QDate(year - 1, 7, 1), QDate(year, 6, 30)};
    if (category == categoryAguinaldo)
        return {QDate(year - 1, 12, 1), QDate(year, 11, 30)};
    return {};
}

void setBonusPeriod(PayrollData &p, const QDate &from, const QDate &to)
{
    p.requirePayroll();
    checkBonusPeriod(from, to);
    PendingEdit header(p.Pla);
    p.Pla.setValue(QStringLiteral("bono_fecha_inicial"), from.startOfDay());
    p.Pla.setValue(QStringLiteral("bono_fecha_final"), to.startOfDay());
    header.post();
}

int generateBono14(PayrollData &p, const QList<DepartmentRow> &rows, const Progress &progress)
{
    refuseGeneration(checkBono14Generation(p));
    checkBonusPeriod(p.bonusPeriodStart(), p.bonusPeriodEnd());
    // One summing query per department; each line's save takes its employee's sum from it.
    const QDate from = p.bonusPeriodStart();
    const QDate to = p.bonusPeriodEnd();
    QHash<int, double> sums;
    std::optional<KnownBono14Sums> known;
    const int created = generateForDepartments(
        p, rows, progress, [&](const EmployeePay &e) { insertBono14Line(p, e); },
        [&](int department) {
            known.reset();
            sums = p.bono14OrdinarySums(department, from, to);
            known.emplace(p, sums, from, to);
        });
    known.reset();
    p.reopenBonusInclusion();
    return created;
}

void prepareAguinaldoHeader(PayrollData &p)
{
    prepareBonusHeader(p, "PlanillaAguinaldo");
}

GenerationCheck checkAguinaldoGeneration(PayrollData &p)
{
    const GenerationCheck check = checkGeneration(p);
    // Without a period every receipt would be 0.00.
    if (check == GenerationCheck::Ready)
        checkBonusPeriod(p.bonusPeriodStart(), p.bonusPeriodEnd());
    return check;
}

int generateAguinaldo(PayrollData &p, const QList<DepartmentRow> &rows, const Progress &progress)
{
    refuseGeneration(checkAguinaldoGeneration(p));
    return generateForDepartments(p, rows, progress,
                                  [&](const EmployeePay &e) { insertAguinaldoLine(p, e.codemp); });
}

EmployeePay employeePay(PayrollData &p, int codemp)
{
    Dataset pers(p.db(), QStringLiteral("SELECT CODEMP, Laborando, DescLey, PerBase, PerTrab, Bonificacion, Sueldos, "
                                        "caja_ahorro, otBonificacion FROM pers WHERE CODEMP = :codemp"));
    pers.setReadOnly(true);
    pers.setParam(QStringLiteral("codemp"), codemp);
    pers.open();
    if (pers.isEmpty())
        throw UserError(PayrollTexts::unknownEmployee.arg(codemp));
    return employeePayOf(pers);
}

void checkAddReceipt(PayrollData &p)
{
    p.requirePayroll();
    p.hasRight(8, true);
}

int addReceipt(PayrollData &p, int codemp)
{
    checkAddReceipt(p);
    const EmployeePay e = employeePay(p, codemp);
    p.Pla.checkBrowseMode();
    if (!p.DPla.isOpen())
        p.DPla.open();
    if (p.category() == categoryAguinaldo)
        insertAguinaldoLine(p, e.codemp);
    else
        insertRegularLine(p, e, false);
    const int detplaid = p.DPla.value(QStringLiteral("DETPLAID")).toInt();
    p.reopenLines();
    p.DPla.locate(QStringLiteral("DETPLAID"), detplaid);
    return detplaid;
}

}
