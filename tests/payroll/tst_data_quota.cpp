/*
 * Tests quota correction on a generated payroll. quotaPage reports, per quota, the gap between the
 * quota of the payroll total and the sum of the line quotas. adjustQuota spreads that gap one cent
 * per line, first lines first, into aLab, aPat, aIrtra or aIntecap. removeAdjustments clears those
 * columns and leaves each line's totals as its own save computes them. payrollOf builds a new
 * department, its employees and a SALARIOS payroll per call, so each test sees only its own lines,
 * and stored reads the database row to check what an operation kept.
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

// "Corrección de la Planilla": the quota cents spread over the lines, and taken away again.
class TestDataQuota : public QObject {
    Q_OBJECT

private slots:
    // The shared fixture keeps its database between tests, so payrollOf makes a fresh department
    // each time.
    void initTestCase();
    void cleanupTestCase();
    // ADMIN before every test, since the refusal tests switch to LECT, HIST or CAPT.
    void init();

    void adjust_data();
    void adjust();
    void adjustedLabourCentLowersTheNet();
    void quotaOfTheTotalOnTheLinesBase();
    void removeAdjustments();
    void totalsFollowTheAdjustments();
    void removedAdjustmentsLeaveWhatASaveStores();
    void removeAdjustmentsRefusals_data();
    void removeAdjustmentsRefusals();
    void historicalPayrollIsNotAdjusted();

private:
    // A generated payroll of one new department whose employees earn these base salaries;
    // returns its lines in the payroll's order (by name).
    QList<int> payrollOf(const QList<double> &salaries, const QVariantMap &header = {});
    // Reads the database row, not DPla, so it sees what an operation actually stored.
    double stored(int detplaid, const QString &column) const;

    std::unique_ptr<PayrollFixture> m_f;
    // Bumped by each payrollOf call to give every payroll a distinct department name and surname.
    int m_counter = 0;
};

void TestDataQuota::initTestCase() { m_f = std::make_unique<PayrollFixture>(); }

void TestDataQuota::cleanupTestCase() { m_f.reset(); }

void TestDataQuota::init() { m_f->signInAs(QStringLiteral("ADMIN")); }

QList<int> TestDataQuota::payrollOf(const QList<double> &salaries, const QVariantMap &header)
{
    // A new department keeps generateLines to the employees made just below.
    const int department = m_f->company().addDepartment(QStringLiteral("Cuotas %1").arg(++m_counter));
    for (int i = 0; i < salaries.size(); ++i)
        m_f->company().addEmployee({{QStringLiteral("DEPTO"), department},
                                    {QStringLiteral("apellido"), QStringLiteral("Q%1").arg(m_counter)},
                                    {QStringLiteral("nombre"), QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0'))},
                                    {QStringLiteral("Sueldos"), salaries[i]},
                                    {QStringLiteral("PerBase"), 30.0},
                                    {QStringLiteral("PerTrab"), 30.0}});
    PayrollData &p = m_f->payroll();
    // Header settings are passed through, e.g. ChVaca in quotaOfTheTotalOnTheLinesBase.
    createPayroll(p, categorySalarios, header);
    generateLines(p, GenerationMode::Month, {{department, QString(), true}});
    QList<int> lines;
    // Collected from DPla's listing, so list indexes match the order the expected adjustments are
    // given in.
    for (p.DPla.first(); !p.DPla.eof(); p.DPla.next())
        lines << p.DPla.value(QStringLiteral("DETPLAID")).toInt();
    return lines;
}

double TestDataQuota::stored(int detplaid, const QString &column) const
{
    return m_f->storedLine(detplaid).value(column).toDouble();
}

void TestDataQuota::adjust_data()
{
    QTest::addColumn<int>("quota");
    QTest::addColumn<QList<double>>("salaries");
    QTest::addColumn<double>("earlierAdjustment");   // on every line, before the run
    QTest::addColumn<double>("difference");
    QTest::addColumn<QList<double>>("adjustments");  // of the lines, in order, after the run
    QTest::addColumn<bool>("settles");               // the difference is 0 afterwards

    // A list of n copies of v.
    const auto times = [](int n, double v) { return QList<double>(n, v); };
    // 1000.10 × 4.83 % = 48.30483: each line loses 0.00483 to its rounding.
    QTest::newRow("labour +0.01") << int(Quota::Labour) << times(3, 1000.10) << 0.0 << 0.01
                                  << QList<double>{0.01, 0, 0} << true;
    // 7 × 48.30 = 338.10 against 338.13381 → 338.13: three cents for the first three lines.
    QTest::newRow("labour +0.03") << int(Quota::Labour) << times(7, 1000.10) << 0.0 << 0.03
                                  << QList<double>{0.01, 0.01, 0.01, 0, 0, 0, 0} << true;
    // 1000.11 × 4.83 % = 48.305313: each line gains 0.004687.
    QTest::newRow("labour -0.02") << int(Quota::Labour) << times(5, 1000.11) << 0.0 << -0.02
                                  << QList<double>{-0.01, -0.01, 0, 0, 0} << true;
    // 1000.55 × 1 % = 10.0055.
    QTest::newRow("IRTRA -0.01") << int(Quota::Irtra) << times(2, 1000.55) << 0.0 << -0.01
                                 << QList<double>{-0.01, 0} << true;
    // Earlier cents of -0.05 leave 0.11 to spread over two lines: the loop ends at the last.
    QTest::newRow("more cents than lines") << int(Quota::Labour) << times(2, 1000.10) << -0.05 << 0.11
                                           << QList<double>{0.01, 0.01} << false;
    // 2000.00 leaves no rounding remainder for the employer quota.
    QTest::newRow("nothing to spread") << int(Quota::Employer) << times(2, 1000.00) << 0.0 << 0.0
                                       << QList<double>{0, 0} << true;
}

void TestDataQuota::adjust()
{
    QFETCH(int, quota);
    QFETCH(QList<double>, salaries);
    QFETCH(double, earlierAdjustment);
    QFETCH(double, difference);
    QFETCH(QList<double>, adjustments);
    QFETCH(bool, settles);

    // The column is picked by Quota's integer value, so the list has to follow Labour, Employer,
    // Irtra, Intecap as 0 to 3.
    const Quota q = Quota(quota);
    const QString column = QStringList{QStringLiteral("aLab"), QStringLiteral("aPat"), QStringLiteral("aIrtra"),
                                       QStringLiteral("aIntecap")}[quota];
    const QList<int> lines = payrollOf(salaries);
    PayrollData &p = m_f->payroll();
    // Written straight to the table, the same value on every line of the payroll.
    if (earlierAdjustment != 0)
        Dataset::exec(p.db(), QStringLiteral("UPDATE detpla SET %1 = :a WHERE PLAID = :p").arg(column),
                      {{QStringLiteral("a"), earlierAdjustment}, {QStringLiteral("p"), p.payrollId()}});
    const QuotaPage before = quotaPage(p);
    QCOMPARE(before.difference(q), difference);
    // No header flag adds to the base here, so base and gross sums agree.
    QCOMPARE(before.sbase, before.sbruto);

    // adjustQuota must return the number of lines it gave a cent.
    const int changed = int(std::count_if(adjustments.cbegin(), adjustments.cend(), [](double a) { return a != 0; }));
    QCOMPARE(adjustQuota(p, q), changed);
    // A line given a cent holds that cent in place of its earlier value (0.01 after -0.05); other
    // lines keep the earlier adjustment.
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(stored(lines[i], column), adjustments[i] != 0 ? adjustments[i] : earlierAdjustment);
    // The dataset stays on the same payroll after the run.
    QCOMPARE(p.payrollId(), m_f->storedLine(lines.first()).value(QStringLiteral("PLAID")).toInt());

    if (settles) {
        QCOMPARE(quotaPage(p).difference(q), 0.0);
        // A second run finds nothing to spread and changes nothing.
        QCOMPARE(adjustQuota(p, q), 0);
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(stored(lines[i], column), adjustments[i]);
    }
}

void TestDataQuota::adjustedLabourCentLowersTheNet()
{
    const QList<int> lines = payrollOf({1000.10, 1000.10, 1000.10});
    PayrollData &p = m_f->payroll();
    const QuotaPage page = quotaPage(p);
    // slab is 3 × 48.30; sdlab is 3000.30 × 4.83 % = 144.91449 rounded.
    QCOMPARE(page.slab, 144.90);
    QCOMPARE(page.sdlab, 144.91);
    const double net = stored(lines[0], QStringLiteral("onet"));
    const double employer = stored(lines[0], QStringLiteral("oPat"));
    // The labour cent goes to the first line only.
    adjustQuota(p, Quota::Labour);
    // Subtracted in long double and rounded, so the expectation is exact cents.
    QCOMPARE(stored(lines[0], QStringLiteral("onet")), R2(static_cast<long double>(net) - 0.01L));
    QCOMPARE(stored(lines[1], QStringLiteral("aLab")), 0.0);
    // An employer cent moves only the employer figures, never the net.
    adjustQuota(p, Quota::Employer);
    QCOMPARE(stored(lines[0], QStringLiteral("onet")), R2(static_cast<long double>(net) - 0.01L));
    QCOMPARE(stored(lines[0], QStringLiteral("oPat")), employer);
}

void TestDataQuota::quotaOfTheTotalOnTheLinesBase()
{
    // Vacations in the quota base: 1500.00 × 4.83 % = 72.45 on each line, no cent to spread.
    const QList<int> lines = payrollOf({1000.00, 1000.00, 1000.00}, {{QStringLiteral("ChVaca"), 1}});
    PayrollData &p = m_f->payroll();
    // editLine saves 500 of vacations on each line, which ChVaca puts in the quota base.
    for (int id : lines)
        editLine(p, id, {{QStringLiteral("iVacaciones"), 500.0}});
    const QuotaPage page = quotaPage(p);
    QCOMPARE(page.sbruto, 3000.0);
    // sbase 4500 = 3 × 1500, while sbruto stays at the 3000 of ordinary pay.
    QCOMPARE(page.sbase, 4500.0);
    QCOMPARE(page.slab, 217.35);
    QCOMPARE(page.sdlab, 217.35);
    QCOMPARE(page.diflab, 0.0);
    QCOMPARE(page.difpat, 0.0);
    const double net = stored(lines[0], QStringLiteral("onet"));
    // No line changes and the net stays.
    QCOMPARE(adjustQuota(p, Quota::Labour), 0);
    QCOMPARE(stored(lines[0], QStringLiteral("onet")), net);
}

void TestDataQuota::removeAdjustments()
{
    const QList<int> lines = payrollOf({1000.10, 1000.10, 1000.10, 1000.10, 1000.10, 1000.10, 1000.10});
    PayrollData &p = m_f->payroll();
    // Differences before any adjustment, to compare after removal.
    const QuotaPage before = quotaPage(p);
    for (Quota q : {Quota::Labour, Quota::Employer, Quota::Irtra, Quota::Intecap})
        adjustQuota(p, q);
    QCOMPARE(quotaPage(p).diflab, 0.0);
    // Qualified because the test slot has the same name.
    PayrollOps::removeAdjustments(p);
    const QuotaPage after = quotaPage(p);
    for (Quota q : {Quota::Labour, Quota::Employer, Quota::Irtra, Quota::Intecap})
        QCOMPARE(after.difference(q), before.difference(q));
    for (int id : lines)
        for (const char *column : {"aLab", "aPat", "aIrtra", "aIntecap"})
            QCOMPARE(stored(id, QLatin1String(column)), 0.0);
}

// 5,250.00 × 4.83 % = 253.5750, stored 253.58 on both lines; the quota of the total,
// 10,500.00 × 4.83 % = 507.15, takes a cent from the first line. Its receipt must add up:
// 253.58 − 0.01 withheld, 5,500.00 (with the incentive bonus) − 253.57 paid; without the
// cent, 253.58 and 5,246.42 again.
void TestDataQuota::totalsFollowTheAdjustments()
{
    const QList<int> lines = payrollOf({5250.00, 5250.00});
    PayrollData &p = m_f->payroll();
    // Snapshot of the second line's whole row; neither run may touch it.
    const QVariantMap untouched = m_f->storedLine(lines[1]);
    // 507.15 − 2 × 253.58 = -0.01.
    QCOMPARE(quotaPage(p).diflab, -0.01);

    const auto totals = [&](int line) {
        return QList<double>{stored(line, QStringLiteral("oLab")), stored(line, QStringLiteral("aLab")),
                             stored(line, QStringLiteral("Deducido")), stored(line, QStringLiteral("onet"))};
    };
    QCOMPARE(adjustQuota(p, Quota::Labour), 1);
    QCOMPARE(totals(lines[0]), (QList<double>{253.58, -0.01, 253.57, 5246.43}));
    QCOMPARE(m_f->storedLine(lines[1]), untouched);

    PayrollOps::removeAdjustments(p);
    QCOMPARE(totals(lines[0]), (QList<double>{253.58, 0.0, 253.58, 5246.42}));
    QCOMPARE(m_f->storedLine(lines[1]), untouched);
}

// Whatever the operation, a line's stored totals are what its own save stores: after
// "Eliminar Ajustes" no line keeps a cent of the adjustments in its deductions, net or employer
// total, listed in the window or not.
void TestDataQuota::removedAdjustmentsLeaveWhatASaveStores()
{
    const QList<int> lines = payrollOf({1000.10, 1000.11, 5250.00, 4002.28, 1000.55, 3634.59});
    PayrollData &p = m_f->payroll();
    // A line whose employee has no position is not listed, and still has its cents taken away.
    const int unlisted = lines.last();
    const int employee = m_f->storedLine(unlisted).value(QStringLiteral("PERSONAL")).toInt();
    // PUESTO 0 drops this line from the listing; the change is made in the database directly.
    m_f->company().exec(QStringLiteral("UPDATE pers SET PUESTO = 0 WHERE CODEMP = %1").arg(employee));
    // Its totals are zeroed, so they come back right only if the removal stores what a save of
    // this line would.
    Dataset::exec(p.db(), QStringLiteral("UPDATE detpla SET aLab = -0.01, aPat = 0.01, aIrtra = -0.01, aIntecap = 0.01, "
                                         "Deducido = 0, onet = 0, oPat = 0 WHERE DETPLAID = :id"),
                  {{QStringLiteral("id"), unlisted}});
    // reopenLines makes the dataset reread rows changed behind it.
    p.reopenLines();
    for (Quota q : {Quota::Labour, Quota::Employer, Quota::Irtra, Quota::Intecap}) {
        // Every line starts with -0.01 in this quota's column, so the run meets lines that already
        // hold a cent.
        Dataset::exec(p.db(), QStringLiteral("UPDATE detpla SET %1 = -0.01 WHERE PLAID = :p")
                                  .arg(QStringList{"aLab", "aPat", "aIrtra", "aIntecap"}[int(q)]),
                      {{QStringLiteral("p"), p.payrollId()}});
        p.reopenLines();
        adjustQuota(p, q);
    }
    // Checks that the runs left a cent on the first line for the removal to clear.
    QVERIFY(stored(lines[0], QStringLiteral("aLab")) != 0);

    PayrollOps::removeAdjustments(p);
    // Expected totals use the payroll's own header settings.
    const PayrollHeaderSettings header = p.headerSettings();
    for (int id : lines) {
        const QVariantMap row = m_f->storedLine(id);
        for (const char *column : {"aLab", "aPat", "aIrtra", "aIntecap"})
            QCOMPARE(row.value(QLatin1String(column)).toDouble(), 0.0);
        // Each line, the unlisted one included, must hold exactly what prepareLineSave computes
        // from its stored inputs.
        const PayrollLineSave save = prepareLineSave(header, m_f->storedInputs(id));
        for (const auto &[column, value] : storedResults(save))
            QVERIFY2(row.value(column).toDouble() == value,
                     qPrintable(QStringLiteral("line %1 %2: %3, a save stores %4")
                                    .arg(id).arg(column).arg(row.value(column).toDouble()).arg(value)));
    }
}

void TestDataQuota::removeAdjustmentsRefusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("historical");
    QTest::addColumn<QString>("message");
    // LECT gets the rights text; CAPT, on a historical payroll, is expected to get the historical
    // bulk text instead.
    QTest::newRow("without right 8") << "LECT" << false << TDatos1::rightsRefusal();
    QTest::newRow("historical payroll") << "CAPT" << true << PayrollTexts::historicalBulk;
}

void TestDataQuota::removeAdjustmentsRefusals()
{
    QFETCH(QString, user);
    QFETCH(bool, historical);
    QFETCH(QString, message);

    const QList<int> lines = payrollOf({1000.10, 1000.10, 1000.10});
    PayrollData &p = m_f->payroll();
    // Adjusted as ADMIN first, so there is a cent the refused removal must leave.
    adjustQuota(p, Quota::Labour);
    if (historical) {
        // HIST marks the payroll historical; toggleHistorical must return true.
        m_f->signInAs(QStringLiteral("HIST"));
        QVERIFY(toggleHistorical(p));
    }
    m_f->signInAs(user);
    QCOMPARE(refusalOf([&] { PayrollOps::removeAdjustments(p); }), message);
    // The first line still holds the 0.01 from the ADMIN run.
    QCOMPARE(stored(lines[0], QStringLiteral("aLab")), 0.01);
}

void TestDataQuota::historicalPayrollIsNotAdjusted()
{
    const QList<int> lines = payrollOf({1000.10, 1000.10, 1000.10});
    PayrollData &p = m_f->payroll();
    m_f->signInAs(QStringLiteral("HIST"));
    QVERIFY(toggleHistorical(p));
    // Even the HIST user is refused with the historical text, and no cent is placed.
    QVERIFY(refusalOf([&] { adjustQuota(p, Quota::Labour); }).contains(PayrollTexts::historical));
    QCOMPARE(stored(lines[0], QStringLiteral("aLab")), 0.0);
}

QTEST_GUILESS_MAIN(TestDataQuota)
#include "tst_data_quota.moc"
