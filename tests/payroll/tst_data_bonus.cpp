/*
 * Tests the Bono 14 and aguinaldo payroll operations at the data level, with no windows. One
 * PayrollFixture serves every test and signs in as ADMIN before each one. The helpers make a fresh
 * department with one employee, and regular payroll lines dated inside or outside the July 2023 to
 * June 2024 period. A test then generates a bonus payroll over that department and reads stored
 * line values back by DETPLAID. bono14Line follows the order the operations need: create the
 * payroll, check it, prepare the header, set the period, then generate. The remaining tests
 * compare refusal texts with PayrollTexts and confirm that refused calls leave the header and
 * lines as they were.
 */
#include "refusal.h"
#include "payroll_data_helpers.h"

#include "payroll/data/payroll_operations.h"
#include "payroll/data/payroll_texts.h"
#include "store/user_error.h"

#include <QtTest>

#include <memory>

using namespace PayrollCalc;
using namespace PayrollOps;

// Bono 14 and aguinaldo payrolls: generated from the regular payrolls of the bonus period,
// recalculated after the inclusion marks change.
class TestDataBonus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void bono14OfThePeriod_data();
    void bono14OfThePeriod();
    void lineMarkedNoThenRecalculated();
    void typedMarks_data();
    void typedMarks();
    void bono14InARegularPayrollIsRefused();
    void aguinaldoSwitches_data();
    void aguinaldoSwitches();
    void aguinaldoDetail();
    void aguinaldoWithoutPeriodWritesNothing();
    void bonusPeriodRefusalsSayWhy_data();
    void bonusPeriodRefusalsSayWhy();
    void bonusPayrollsStartWithTheLawsPeriod_data();
    void bonusPayrollsStartWithTheLawsPeriod();
    void bono14BasePrintGuards();

private:
    // One department with one active employee; returns the employee.
    int employeeOfNewDepartment(int *department);
    // A "SALARIOS" payroll dated `fecha` with one line of the employee.
    int regularLine(int employee, const QDate &fecha, double oOrdi, double oExtra = 0);
    // Twelve month-end payrolls from July 2023 to June 2024, one line each.
    QList<int> twelveMonths(int employee, double oOrdi, double oExtra = 0);
    // A generated "BONO 14" payroll over July 2023 - June 2024 for the department; its line.
    int bono14Line(int department);
    // Reads one column of the stored detpla line through the fixture, not from the open dataset.
    QVariant stored(int detplaid, const QString &column) const;

    // The fixture and its data last across all tests, so lines from earlier tests stay in the
    // company.
    std::unique_ptr<PayrollFixture> m_f;
    // Numbers the departments ("Depto 1", "Depto 2", …) so each test generates over a department
    // holding only its own employee.
    int m_counter = 0;
};

// The bonus period used by the helpers and by most expectations: 1 July 2023 to 30 June 2024.
const QDate periodStart(2023, 7, 1);
const QDate periodEnd(2024, 6, 30);

void TestDataBonus::initTestCase() { m_f = std::make_unique<PayrollFixture>(); }

void TestDataBonus::cleanupTestCase() { m_f.reset(); }

void TestDataBonus::init() { m_f->signInAs(QStringLiteral("ADMIN")); }

int TestDataBonus::employeeOfNewDepartment(int *department)
{
    *department = m_f->company().addDepartment(QStringLiteral("Depto %1").arg(++m_counter));
    // Monthly salary 3,000.00, with 30 of 30 days worked.
    return m_f->company().addEmployee({{QStringLiteral("DEPTO"), *department}, {QStringLiteral("Sueldos"), 3000.0},
                                       {QStringLiteral("PerBase"), 30.0}, {QStringLiteral("PerTrab"), 30.0}});
}

int TestDataBonus::regularLine(int employee, const QDate &fecha, double oOrdi, double oExtra)
{
    // Anio and Mes are copied from the same date that gives FECHA, so the three always agree.
    const int idpla = m_f->company().addPayroll({{QStringLiteral("FECHA"), fecha.startOfDay()},
                                                 {QStringLiteral("Anio"), fecha.year()},
                                                 {QStringLiteral("Mes"), fecha.month()}});
    return m_f->company().addPayrollLine({{QStringLiteral("PLAID"), idpla}, {QStringLiteral("PERSONAL"), employee},
                                          {QStringLiteral("oOrdi"), oOrdi}, {QStringLiteral("oExtra"), oExtra}});
}

QList<int> TestDataBonus::twelveMonths(int employee, double oOrdi, double oExtra)
{
    QList<int> lines;
    for (int m = 0; m < 12; ++m) {
        const QDate first = periodStart.addMonths(m);
        // Gives the last day of each month, for example 29 February 2024, so the twelfth payroll
        // falls on periodEnd itself.
        lines << regularLine(employee, first.addDays(first.daysInMonth() - 1), oOrdi, oExtra);
    }
    return lines;
}

int TestDataBonus::bono14Line(int department)
{
    PayrollData &p = m_f->payroll();
    // Dated 15 July 2024, after the period set below.
    createPayroll(p, categoryBono14, {{QStringLiteral("FECHA"), QDate(2024, 7, 15)}});
    // Throwing stops the test before a half-built payroll is used.
    if (checkBono14Generation(p) != GenerationCheck::Ready)
        throw UserError(QStringLiteral("not ready"));
    prepareBono14Header(p);
    // Set after prepareBono14Header, on the header just prepared.
    setBonusPeriod(p, periodStart, periodEnd);
    // The department has one employee, so any count other than 1 means the generation went wrong.
    if (generateBono14(p, {{department, QString(), true}}) != 1)
        throw UserError(QStringLiteral("expected one line"));
    // Relies on DPla being left on the generated line.
    return p.DPla.value(QStringLiteral("DETPLAID")).toInt();
}

QVariant TestDataBonus::stored(int detplaid, const QString &column) const
{
    return m_f->storedLine(detplaid).value(column);
}

void TestDataBonus::bono14OfThePeriod_data()
{
    QTest::addColumn<QList<QDate>>("dates");
    QTest::addColumn<double>("oOrdi");
    QTest::addColumn<double>("bono14");

    QList<QDate> months, halves, sixMonths;
    for (int m = 0; m < 12; ++m) {
        const QDate first = periodStart.addMonths(m);
        const QDate last = first.addDays(first.daysInMonth() - 1);
        months << last;
        halves << first.addDays(14) << last;
        // Months 6 to 11 are January to June 2024, the second half of the period.
        if (m >= 6)
            sixMonths << last;
    }
    QTest::newRow("twelve monthly payrolls") << months << 3000.0 << 3000.0;
    QTest::newRow("twenty-four half-month payrolls") << halves << 1500.0 << 3000.0;
    QTest::newRow("hired mid-period") << sixMonths << 3000.0 << 1500.0;
    // The last month is dated on the end of the period; the day after does not count.
    QTest::newRow("the day after the end") << (QList<QDate>(months) << periodEnd.addDays(1)) << 3000.0 << 3000.0;
    // A line dated 30 June 2023 is outside the period and adds nothing.
    QTest::newRow("the day before the start") << (QList<QDate>(months) << periodStart.addDays(-1)) << 3000.0 << 3000.0;
    QTest::newRow("no regular line") << QList<QDate>{} << 3000.0 << 0.0;
}

void TestDataBonus::bono14OfThePeriod()
{
    QFETCH(QList<QDate>, dates);
    QFETCH(double, oOrdi);
    QFETCH(double, bono14);

    int department = 0;
    const int employee = employeeOfNewDepartment(&department);
    for (const QDate &d : dates)
        regularLine(employee, d, oOrdi);
    const int line = bono14Line(department);

    // The bonus equals Devengado, and the line takes no labour quota.
    QCOMPARE(stored(line, QStringLiteral("iBono14")).toDouble(), bono14);
    QCOMPARE(stored(line, QStringLiteral("Devengado")).toDouble(), bono14);
    QCOMPARE(stored(line, QStringLiteral("PerTrab")).toDouble(), 30.0);
    QCOMPARE(stored(line, QStringLiteral("oLab")).toDouble(), 0.0);
    // The header of a bonus payroll bears no quotas.
    const PayrollData &p = m_f->payroll();
    for (const char *column : {"PorLabIGSS", "pIgss", "pIrtra", "pIntecap", "PorPatIGSS"})
        QCOMPARE(p.Pla.value(QLatin1String(column)).toDouble(), 0.0);
    // The header is flagged as a bonus payroll.
    QCOMPARE(p.Pla.value(QStringLiteral("PlanillaBono")).toInt(), 1);
}

void TestDataBonus::lineMarkedNoThenRecalculated()
{
    int department = 0;
    const int employee = employeeOfNewDepartment(&department);
    const QList<int> regular = twelveMonths(employee, 3000.0);
    const int line = bono14Line(department);
    PayrollData &p = m_f->payroll();

    // The inclusion panel of the line's employee lists the twelve lines and writes only the mark.
    p.reopenBonusInclusion();
    QCOMPARE(p.qincbono14.recordCount(), 12);
    QVERIFY(p.qincbono14.locate(QStringLiteral("DETPLAID"), regular[3]));
    p.qincbono14.edit();
    p.qincbono14.setValue(QStringLiteral("bono14_incluir"), QStringLiteral("NO"));
    p.qincbono14.post();
    QCOMPARE(stored(regular[3], QStringLiteral("bono14_incluir")).toString(), QStringLiteral("NO"));
    // Posting the mark leaves the line's amounts as stored.
    QCOMPARE(stored(regular[3], QStringLiteral("oOrdi")).toDouble(), 3000.0);
    // A mark changes nothing by itself.
    QCOMPARE(stored(line, QStringLiteral("iBono14")).toDouble(), 3000.0);

    // Returns the number of recalculated lines. With one of twelve lines excluded, the bonus is 11
    // × 3,000 / 12 = 2,750.
    QCOMPARE(recalculateBono14(p), 1);
    QCOMPARE(stored(line, QStringLiteral("iBono14")).toDouble(), 2750.0);
    QCOMPARE(stored(line, QStringLiteral("Devengado")).toDouble(), 2750.0);

    // Marked again, the chosen line alone is recalculated.
    Dataset::exec(p.db(), QStringLiteral("UPDATE detpla SET bono14_incluir = 'SI' WHERE DETPLAID = :id"),
                  {{QStringLiteral("id"), regular[3]}});
    recalculateBono14Line(p, line);
    QCOMPARE(stored(line, QStringLiteral("iBono14")).toDouble(), 3000.0);
    // After the single-line recalculation, DPla stays on that line.
    QCOMPARE(p.DPla.value(QStringLiteral("DETPLAID")).toInt(), line);
}

void TestDataBonus::typedMarks_data()
{
    // In these rows "s" and "si" store SI; every other input shown, the empty one included, stores
    // NO.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("s") << "s" << "SI";
    QTest::newRow("si") << "si" << "SI";
    QTest::newRow("x") << "x" << "NO";
    QTest::newRow("no") << "no" << "NO";
    QTest::newRow("empty") << "" << "NO";
}

void TestDataBonus::typedMarks()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    int department = 0;
    const int employee = employeeOfNewDepartment(&department);
    const int regular = regularLine(employee, QDate(2023, 9, 30), 3000.0);
    // Set to 'XX' first, so the stored value after posting can only come from the typed mark.
    Dataset::exec(m_f->payroll().db(), QStringLiteral("UPDATE detpla SET bono14_incluir = 'XX' WHERE DETPLAID = :id"),
                  {{QStringLiteral("id"), regular}});
    bono14Line(department);
    PayrollData &p = m_f->payroll();
    p.reopenBonusInclusion();
    QVERIFY(p.qincbono14.locate(QStringLiteral("DETPLAID"), regular));
    p.qincbono14.edit();
    p.qincbono14.setValue(QStringLiteral("bono14_incluir"), typed);
    p.qincbono14.post();
    QCOMPARE(this->stored(regular, QStringLiteral("bono14_incluir")).toString(), stored);
}

void TestDataBonus::bono14InARegularPayrollIsRefused()
{
    PayrollData &p = m_f->payroll();
    // A regular payroll: each Bono 14 step must refuse it.
    const int id = createPayroll(p, categorySalarios);
    QCOMPARE(refusalOf([&] { checkBono14Generation(p); }), PayrollTexts::notBono14Payroll);
    QCOMPARE(refusalOf([&] { prepareBono14Header(p); }), PayrollTexts::notBono14Payroll);
    QCOMPARE(refusalOf([&] { generateBono14(p, departmentRows(p)); }), PayrollTexts::notBono14Payroll);
    // The refusals leave the header's labour rate at 4.83 and store no line.
    QCOMPARE(m_f->company().scalar(QStringLiteral("SELECT PorLabIGSS FROM pla WHERE IDPLA = :id"), {{QStringLiteral("id"), id}})
                 .toDouble(),
             4.83);
    QCOMPARE(p.storedLineCount(id), 0);
}

void TestDataBonus::aguinaldoSwitches_data()
{
    QTest::addColumn<bool>("withExtra");
    QTest::addColumn<double>("aguinaldo");
    QTest::newRow("ag_ordinario only") << false << 1500.0;
    QTest::newRow("ag_extra added") << true << 1525.0;
}

void TestDataBonus::aguinaldoSwitches()
{
    QFETCH(bool, withExtra);
    QFETCH(double, aguinaldo);

    int department = 0;
    const int employee = employeeOfNewDepartment(&department);
    twelveMonths(employee, 3000.0, 50.0);
    PayrollData &p = m_f->payroll();
    createPayroll(p, categoryAguinaldo,
                  {{QStringLiteral("bono_fecha_inicial"), periodStart}, {QStringLiteral("bono_fecha_final"), periodEnd},
                   {QStringLiteral("ag_extra"), withExtra ? 1 : 0}});
    QCOMPARE(checkGeneration(p), GenerationCheck::Ready);
    prepareAguinaldoHeader(p);
    QCOMPARE(generateAguinaldo(p, {{department, QString(), true}}), 1);
    const int line = p.DPla.value(QStringLiteral("DETPLAID")).toInt();
    QCOMPARE(stored(line, QStringLiteral("iAguinaldo")).toDouble(), aguinaldo);
    QCOMPARE(stored(line, QStringLiteral("Devengado")).toDouble(), aguinaldo);
    QCOMPARE(stored(line, QStringLiteral("PerBase")).toDouble(), 31.0);
    QCOMPARE(p.Pla.value(QStringLiteral("PlanillaAguinaldo")).toInt(), 1);
    QCOMPARE(p.Pla.value(QStringLiteral("PorLabIGSS")).toDouble(), 0.0);
    // A second run is refused while the lines are there.
    QCOMPARE(refusalOf([&] { generateAguinaldo(p, {{department, QString(), true}}); }), PayrollTexts::linesAlreadyEntered);
}

void TestDataBonus::aguinaldoDetail()
{
    int department = 0;
    const int employee = employeeOfNewDepartment(&department);
    twelveMonths(employee, 3000.0, 50.0);
    // Dated 1 July 2024, after the period, so its 999 must not reach the detail.
    regularLine(employee, periodEnd.addDays(1), 999.0);
    // Lines of other categories are not part of the base.
    const int bonus = m_f->company().addPayroll({{QStringLiteral("FECHA"), QDate(2024, 3, 15).startOfDay()},
                                                 {QStringLiteral("CODCATEGORIA"), categoryBono14}});
    m_f->company().addPayrollLine({{QStringLiteral("PLAID"), bonus}, {QStringLiteral("PERSONAL"), employee},
                                   {QStringLiteral("oOrdi"), 777.0}});
    PayrollData &p = m_f->payroll();
    createPayroll(p, categoryAguinaldo,
                  {{QStringLiteral("bono_fecha_inicial"), periodStart}, {QStringLiteral("bono_fecha_final"), periodEnd}});
    prepareAguinaldoHeader(p);
    generateAguinaldo(p, {{department, QString(), true}});

    Dataset detail;
    openAguinaldoDetail(p, detail);
    // Twelve months, from 202307 to 202406, so neither the line after the period nor the Bono 14
    // line is listed.
    QCOMPARE(detail.recordCount(), 12);
    detail.first();
    QCOMPARE(detail.value(QStringLiteral("AnioMes")).toInt(), 202307);
    detail.last();
    QCOMPARE(detail.value(QStringLiteral("AnioMes")).toInt(), 202406);
    const AguinaldoDetailTotals t = aguinaldoDetailTotals(detail);
    // 12 × 3,000 = 36,000 and 12 × 50 = 600.
    QCOMPARE(t.oOrdi, 36000.0);
    QCOMPARE(t.oExtra, 600.0);
    QCOMPARE(t.iBonifi, 0.0);

    // A fresh aguinaldo payroll without lines has no current line for the detail.
    createPayroll(p, categoryAguinaldo);
    QCOMPARE(refusalOf([&] { openAguinaldoDetail(p, detail); }), PayrollTexts::noCurrentLine);
}

void TestDataBonus::bono14BasePrintGuards()
{
    PayrollData &p = m_f->payroll();
    // Opening id 0 leaves no payroll, which is the first guard.
    p.openPayroll(0);
    QCOMPARE(refusalOf([&] { checkBono14BasePrint(p); }), PayrollTexts::noPayroll);
    createPayroll(p, categorySalarios);
    QCOMPARE(refusalOf([&] { checkBono14BasePrint(p); }), PayrollTexts::notBono14Print);
    createPayroll(p, categoryBono14);
    QCOMPARE(refusalOf([&] { checkBono14BasePrint(p); }), QString());
}

// Without a period every receipt would be 0.00: refused before the header is touched.
void TestDataBonus::aguinaldoWithoutPeriodWritesNothing()
{
    int department = 0;
    const int employee = employeeOfNewDepartment(&department);
    twelveMonths(employee, 3000.0);
    PayrollData &p = m_f->payroll();
    // Both dates are stored as null, replacing any default period.
    const int id = createPayroll(p, categoryAguinaldo,
                                 {{QStringLiteral("bono_fecha_inicial"), QVariant()}, {QStringLiteral("bono_fecha_final"), QVariant()}});
    QCOMPARE(refusalOf([&] { checkAguinaldoGeneration(p); }), PayrollTexts::bonusPeriodMissing);
    QCOMPARE(refusalOf([&] { generateAguinaldo(p, {{department, QString(), true}}); }), PayrollTexts::bonusPeriodMissing);
    // Nothing is written: no lines, and the header keeps PlanillaAguinaldo at 0.
    QCOMPARE(p.storedLineCount(id), 0);
    QCOMPARE(m_f->company().scalar(QStringLiteral("SELECT PlanillaAguinaldo FROM pla WHERE IDPLA = :id"), {{QStringLiteral("id"), id}})
                 .toInt(),
             0);
}

void TestDataBonus::bonusPeriodRefusalsSayWhy_data()
{
    // The rows show that a period of one day and one of exactly a full year are accepted. Ending
    // one day later, on 1 July 2024, makes it too long. Refusal texts show dates as dd/MM/yyyy.
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("both missing") << QDate() << QDate() << PayrollTexts::bonusPeriodMissing;
    QTest::newRow("start missing") << QDate() << periodEnd << PayrollTexts::bonusPeriodStartMissing;
    QTest::newRow("end missing") << periodStart << QDate() << PayrollTexts::bonusPeriodEndMissing;
    QTest::newRow("start after end")
        << QDate(2024, 7, 1) << QDate(2024, 6, 30)
        << QStringLiteral("La fecha inicial del período del bono (01/07/2024) es posterior a la fecha final (30/06/2024) ...");
    QTest::newRow("one day") << QDate(2024, 5, 31) << QDate(2024, 5, 31) << QString();
    QTest::newRow("the whole year") << periodStart << periodEnd << QString();
    QTest::newRow("a year and a day")
        << periodStart << QDate(2024, 7, 1)
        << PayrollTexts::bonusPeriodTooLong.arg(QStringLiteral("01/07/2023"), QStringLiteral("01/07/2024"));
    QTest::newRow("six and a half years")
        << QDate(2020, 1, 1) << QDate(2026, 6, 30)
        << PayrollTexts::bonusPeriodTooLong.arg(QStringLiteral("01/01/2020"), QStringLiteral("30/06/2026"));
}

void TestDataBonus::bonusPeriodRefusalsSayWhy()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, refusal);
    PayrollData &p = m_f->payroll();
    const int id = createPayroll(p, categoryBono14, {{QStringLiteral("FECHA"), QDate(2024, 7, 15)}});
    // The header starts from the period worked out from FECHA, 15 July 2024, so a refused call
    // must leave bono_fecha_final at 30 June 2024.
    QCOMPARE(refusalOf([&] { setBonusPeriod(p, from, to); }), refusal);
    // A refused period leaves the header's as it was.
    QCOMPARE(m_f->company().scalar(QStringLiteral("SELECT bono_fecha_final FROM pla WHERE IDPLA = :id"), {{QStringLiteral("id"), id}})
                 .toDate(),
             refusal.isEmpty() ? to : periodEnd);
}

void TestDataBonus::bonusPayrollsStartWithTheLawsPeriod_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::newRow("bono 14") << categoryBono14 << QDate(2026, 7, 14) << QDate(2025, 7, 1) << QDate(2026, 6, 30);
    QTest::newRow("aguinaldo") << categoryAguinaldo << QDate(2026, 12, 15) << QDate(2025, 12, 1) << QDate(2026, 11, 30);
    QTest::newRow("salarios") << categorySalarios << QDate(2026, 12, 31) << QDate() << QDate();
}

void TestDataBonus::bonusPayrollsStartWithTheLawsPeriod()
{
    QFETCH(QString, category);
    QFETCH(QDate, fecha);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    PayrollData &p = m_f->payroll();
    const int id = createPayroll(p, category, {{QStringLiteral("FECHA"), fecha}});
    const QVariantMap key{{QStringLiteral("id"), id}};
    QCOMPARE(m_f->company().scalar(QStringLiteral("SELECT bono_fecha_inicial FROM pla WHERE IDPLA = :id"), key).toDate(), from);
    QCOMPARE(m_f->company().scalar(QStringLiteral("SELECT bono_fecha_final FROM pla WHERE IDPLA = :id"), key).toDate(), to);
}

// Runs without a GUI application, since no widget is created.
QTEST_GUILESS_MAIN(TestDataBonus)
#include "tst_data_bonus.moc"
