/*
 * Builds the demo company's payrolls with the same payroll operations a clerk uses. fill reads
 * every employee once from pers, then fillMonth makes one "SALARIOS" payroll per month. It creates
 * the header, runs the month generator, deletes the lines of people who did not work that month,
 * adds receipts for people gone since, applies each person's adjustments and, before the last
 * month, signs the payroll three times and makes it historical. fillBono14 then creates the Bono
 * 14 payroll and generates it. fillCompany runs fill inside a session of the shared data module
 * and disconnects afterwards, even when filling throws.
 */
#include "payroll/data/payroll_demo.h"

#include "payroll/calc/annual_bonus.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_operations.h"
#include "store/datos1.h"
#include "store/demo_company.h"
#include "store/user_error.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace PayrollDemo {

namespace {

// Indexed by month - 1, so month 3 gives "Marzo".
const char *const monthNames[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                  "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// Loans are paid back in eight monthly instalments, March to October.
constexpr int loanFirstMonth = 3;
constexpr int loanInstalments = 8;

// One row of pers, read once and shared by every month's adjustments.
struct Employee {
    int codemp = 0;
    QDate hired;
    QDate left;        // null while working
    bool working = false;
    double perBase = 0;
    double perTrab = 0;
    double salary = 0;
    double bonus = 0;
};

// Rounds to two decimals half away from zero: 333.3333 becomes 33333.33, rounds to 33333 and gives
// 333.33.
double cents(double amount)
{
    return double(std::llround(amount * 100.0)) / 100.0;
}

// Every employee keyed by CODEMP; only Laborando = 1 counts as working.
QHash<int, Employee> readEmployees(PayrollData &p)
{
    Dataset pers(p.db(), QStringLiteral("SELECT CODEMP, FechaIngreso, FechaFin, Laborando, PerBase, PerTrab, Sueldos, "
                                        "Bonificacion FROM pers ORDER BY CODEMP"));
    pers.setReadOnly(true);
    pers.open();
    QHash<int, Employee> employees;
    for (pers.first(); !pers.eof(); pers.next()) {
        Employee e;
        e.codemp = pers.value(QStringLiteral("CODEMP")).toInt();
        e.hired = pers.value(QStringLiteral("FechaIngreso")).toDate();
        e.left = pers.value(QStringLiteral("FechaFin")).toDate();
        e.working = pers.value(QStringLiteral("Laborando")).toInt() == 1;
        e.perBase = pers.value(QStringLiteral("PerBase")).toDouble();
        e.perTrab = pers.value(QStringLiteral("PerTrab")).toDouble();
        e.salary = pers.value(QStringLiteral("Sueldos")).toDouble();
        e.bonus = pers.value(QStringLiteral("Bonificacion")).toDouble();
        employees.insert(e.codemp, e);
    }
    return employees;
}

// Hired on or before the month's last day and either still working or gone on or after its first
// day; an employee without a hiring date never counts.
bool workedIn(const Employee &e, const QDate &first, const QDate &last)
{
    return e.hired.isValid() && e.hired <= last && (e.working || (e.left.isValid() && e.left >= first));
}

// The inputs that differ from what the generator copied for this month, if any.
QVariantMap adjustments(const Employee &e, int month, const QDate &first, const QDate &last)
{
    QVariantMap values;
    QStringList notes;

    // A commercial month has 30 days: people hired or gone during the month are paid their days.
    const bool hiredNow = e.hired >= first;
    const bool leftNow = !e.working && e.left.isValid() && e.left <= last;
    if (hiredNow || leftNow) {
        const int from = hiredNow ? std::min(e.hired.day(), 30) : 1;
        const int to = leftNow ? std::min(e.left.day(), 30) : 30;
        // Hired on the 10th and still working: from 10 to 30 gives 21 days, so PerTrab 30 becomes
        // 21 and a bonus of 250 becomes 175.00. A 31st counts as the 30th, and the floor of 1 day
        // covers a leaving day before the hiring day.
        const int days = std::max(1, to - from + 1);
        values.insert(QStringLiteral("PerTrab"), double(std::lround(e.perTrab * days / 30.0)));
        values.insert(QStringLiteral("iBonifi"), cents(e.bonus * days / 30.0));
        values.insert(QStringLiteral("Altas"), hiredNow ? QStringLiteral("A") : QStringLiteral("B"));
        values.insert(QStringLiteral("FechaAltas"), (hiredNow ? e.hired : e.left).startOfDay());
        return values;
    }

    const int code = e.codemp;
    // Half a month of vacations once a year for a third of the people with a year of service;
    // teachers, paid by periods, rest with the school calendar.
    const bool vacations = e.perBase == 30 && code % 3 == 0 && e.hired.addYears(1) <= first
                           && 1 + code % 11 == month;
    // Code 33 is a multiple of 3 and 1 + 33 % 11 is 1, so with 30 base days and a year of service
    // the vacations fall in January.
    if (vacations) {
        values.insert(QStringLiteral("PerTrab"), e.perTrab / 2);
        values.insert(QStringLiteral("iVacaciones"), cents(e.salary / 2));
        notes << QStringLiteral("Vacaciones: 15 días");
    } else if ((code * 7 + month * 3) % 12 == 0) {
        // Code 3 in May gives 21 + 15 = 36, a multiple of 12, so 4 + (8 % 5) * 3 = 13 extra hours.
        values.insert(QStringLiteral("HorasExtras"), 4 + (code + month) % 5 * 3);
        notes << QStringLiteral("Horas extras por inventario");
    }
    if (code % 17 == 5)
        values.insert(QStringLiteral("eAnticipos"), cents(e.salary * 0.4));
    // March is instalment 1 and October instalment 8; other months fall outside
    // 1..loanInstalments.
    const int instalment = month - loanFirstMonth + 1;
    if (code % 10 == 3 && e.hired.year() < year - 1 && instalment >= 1 && instalment <= loanInstalments) {
        // Code 13 pays 200 + 50 * (13 % 6) = 250 per instalment.
        values.insert(QStringLiteral("ePrestamos"), 200.0 + 50 * (code % 6));
        notes << QStringLiteral("Préstamo: cuota %1 de %2").arg(instalment).arg(loanInstalments);
    }
    // Notes of vacations or overtime and of a loan are joined into one Nota.
    if (!notes.isEmpty())
        values.insert(QStringLiteral("Nota"), notes.join(QStringLiteral("; ")));
    return values;
}

// One month: header, generated lines, the month's people and extras, then the sign-off.
int fillMonth(PayrollData &p, const QHash<int, Employee> &employees, int month)
{
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    // Month 3 gives "Marzo 2026", used in the title "Sueldos de Marzo 2026".
    const QString name = QLatin1String(monthNames[month - 1]) + QLatin1Char(' ') + QString::number(year);
    PayrollOps::createPayroll(p, PayrollCalc::categorySalarios,
                              {{QStringLiteral("FECHA"), last.startOfDay()},
                               {QStringLiteral("Titulo_Planilla"), QStringLiteral("Sueldos de ") + name}});
    // The generator copies the current staff into lines, so the loop below corrects it for the
    // month.
    PayrollOps::generateLines(p, PayrollOps::GenerationMode::Month, PayrollOps::departmentRows(p));

    // The generator takes today's staff: drop people not yet hired, add people gone since.
    QList<int> notYetHired;
    QHash<int, int> lineOf;   // employee -> line
    for (p.DPla.first(); !p.DPla.eof(); p.DPla.next()) {
        const int codemp = p.DPla.value(QStringLiteral("PERSONAL")).toInt();
        const int line = p.DPla.value(QStringLiteral("DETPLAID")).toInt();
        // A code missing from employees yields a default Employee with no hiring date, so its line
        // is deleted.
        if (!workedIn(employees.value(codemp), first, last))
            notYetHired << line;
        else
            lineOf.insert(codemp, line);
    }
    if (!notYetHired.isEmpty())
        PayrollOps::deleteLines(p, notYetHired);
    QList<int> codes = employees.keys();
    // Sorted so that added receipts and edits follow the same code order on every run.
    std::sort(codes.begin(), codes.end());
    for (int codemp : std::as_const(codes)) {
        const Employee &e = employees[codemp];
        // Working people already got a generated line; only people gone since who worked this
        // month need an added receipt.
        if (!e.working && workedIn(e, first, last))
            lineOf.insert(codemp, PayrollOps::addReceipt(p, codemp));
    }

    for (int codemp : std::as_const(codes)) {
        if (!lineOf.contains(codemp))
            continue;
        const QVariantMap values = adjustments(employees[codemp], month, first, last);
        // Only lines with a change are edited, one save each.
        if (!values.isEmpty())
            PayrollOps::editLine(p, lineOf.value(codemp), values);
    }

    // Every month but the last is signed by management, accounting and audit, then made
    // historical; the last stays open for editing.
    if (month < lastMonth) {
        PayrollOps::sign(p, PayrollOps::Signature::Management);
        PayrollOps::sign(p, PayrollOps::Signature::Accounting);
        PayrollOps::sign(p, PayrollOps::Signature::Audit);
        PayrollOps::toggleHistorical(p);
    }
    // The number of lines the payroll keeps after deletions and added receipts.
    return int(lineOf.size());
}

// The Bono 14 of July, generated as the clerk generates it, for every department.
int fillBono14(PayrollData &p, const QHash<int, Employee> &employees)
{
    PayrollOps::createPayroll(p, PayrollCalc::categoryBono14,
                              {{QStringLiteral("FECHA"), bono14Date.startOfDay()},
                               {QStringLiteral("Titulo_Planilla"), QStringLiteral("Bono 14 de %1").arg(year)}});
    PayrollOps::prepareBono14Header(p);
    PayrollOps::setBonusPeriod(p, bono14PeriodStart, bono14PeriodEnd);
    // Takes the period just written to the header; its sums come from the months filled before.
    int lines = PayrollOps::generateBono14(p, PayrollOps::departmentRows(p));
    // The generator takes today's staff: people hired after July have no Bono 14 there.
    QList<int> notYetHired;
    for (p.DPla.first(); !p.DPla.eof(); p.DPla.next())
        if (employees.value(p.DPla.value(QStringLiteral("PERSONAL")).toInt()).hired > bono14Date)
            notYetHired << p.DPla.value(QStringLiteral("DETPLAID")).toInt();
    if (!notYetHired.isEmpty())
        lines -= PayrollOps::deleteLines(p, notYetHired);
    return lines;
}

} // namespace

int fill(PayrollData &p, const Progress &progress)
{
    const QHash<int, Employee> employees = readEmployees(p);
    int lines = 0;
    // Months run in order, so each month's payroll is created after the previous one is signed.
    for (int month = firstMonth; month <= lastMonth; ++month) {
        const int made = fillMonth(p, employees, month);
        lines += made;
        reportProgress(progress, QStringLiteral("Planilla de %1 %2: %3 recibos%4.")
                         .arg(QLatin1String(monthNames[month - 1]))
                         .arg(year)
                         .arg(made)
                         .arg(month < lastMonth ? QStringLiteral(", firmada e histórica")
                                                : QStringLiteral(", en edición")));
    }
    // Runs after all the months, so the Bono 14 sums read the stored "SALARIOS" lines.
    const int bono14 = fillBono14(p, employees);
    lines += bono14;
    reportProgress(progress, QStringLiteral("Bono 14 de %1: %2 recibos, en edición.").arg(year).arg(bono14));
    return lines;
}

void fillCompany(const ConnectionSettings &company, const Progress &progress)
{
    // The rules read the session of the one shared data module, which the program's start-up
    // made; a module already in a session is not taken over.
    if (!Datos1)
        throw UserError(QStringLiteral("El módulo de datos no está disponible"));
    // Refused rather than reconnected, so an open session is left as it is.
    if (Datos1->isConnected())
        throw UserError(QStringLiteral("Las planillas de demostración se cargan antes de abrir una sesión."));
    TDatos1 &datos = *Datos1;
    datos.connect(company);
    // Destroyed on any way out of this function after connect succeeded, so the session is closed
    // even when loadSEG or fill throws.
    struct Disconnect {
        TDatos1 &datos;
        ~Disconnect() { datos.disconnect(); }
    } disconnectAfter{datos};
    // The payroll rules check rights against the signed-in user, so the demo user must be loaded
    // before filling.
    if (!datos.loadSEG(QString::fromUtf8(DemoCompany::userCode)))
        throw UserError(QStringLiteral("La empresa de demostración no tiene el usuario %1.")
                            .arg(QString::fromUtf8(DemoCompany::userCode)));
    fill(Payroll(), progress);
}

}
