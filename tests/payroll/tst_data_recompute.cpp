#include "payroll_data_helpers.h"

#include "payroll/data/payroll_operations.h"
#include "payroll/data/payroll_texts.h"
#include "store/user_error.h"

#include <QtTest>

#include <memory>

using namespace PayrollCalc;
using namespace PayrollOps;

// The yearly recomputation: closed payrolls recomputed too, the session flag never left on.
class TestDataRecompute : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void historicalPayrollIsRecomputed();
    void flagIsClearAfterAFailure();
    void closedPayrollsNeedTheRightToReopen();

private:
    // A generated payroll of the department dated `fecha`, its stored results spoiled; closed
    // when asked.
    int spoiledPayroll(const QDate &fecha, bool historical);
    QVariant scalar(const QString &sql, int id) const;
    bool sessionFlagClear() const;

    std::unique_ptr<PayrollFixture> m_f;
    int m_department = 0;
};

void TestDataRecompute::initTestCase()
{
    m_f = std::make_unique<PayrollFixture>();
    m_department = m_f->company().addDepartment(QStringLiteral("Recalculo"));
    for (double salary : {3000.0, 4500.0})
        m_f->company().addEmployee({{QStringLiteral("DEPTO"), m_department}, {QStringLiteral("Sueldos"), salary},
                                    {QStringLiteral("PerBase"), 30.0}, {QStringLiteral("PerTrab"), 30.0}});
}

void TestDataRecompute::cleanupTestCase() { m_f.reset(); }

void TestDataRecompute::init() { m_f->signInAs(QStringLiteral("HIST")); }

QVariant TestDataRecompute::scalar(const QString &sql, int id) const
{
    return m_f->company().scalar(sql, {{QStringLiteral("id"), id}});
}

int TestDataRecompute::spoiledPayroll(const QDate &fecha, bool historical)
{
    PayrollData &p = m_f->payroll();
    const int id = createPayroll(p, categorySalarios, {{QStringLiteral("FECHA"), fecha}});
    generateLines(p, GenerationMode::Month, {{m_department, QString(), true}});
    m_f->company().exec(QStringLiteral("UPDATE detpla SET oOrdi = 1, onet = 1 WHERE PLAID = %1").arg(id));
    if (historical)
        toggleHistorical(p);
    return id;
}

bool TestDataRecompute::sessionFlagClear() const
{
    QSqlQuery q(m_f->payroll().db());
    return !m_f->payroll().Actualizando && q.exec(QStringLiteral("SELECT @pagora_recalculo IS NULL")) && q.next()
           && q.value(0).toInt() == 1;
}

void TestDataRecompute::historicalPayrollIsRecomputed()
{
    const int closed = spoiledPayroll(QDate(2031, 1, 31), true);
    const int open = spoiledPayroll(QDate(2031, 2, 28), false);
    const int otherYear = spoiledPayroll(QDate(2032, 1, 31), false);
    PayrollData &p = m_f->payroll();
    QList<int> steps;
    const RecomputationResult r =
        recomputeYear(p, 2031, [&](const ProgressStep &s) { steps << s.done; });
    QCOMPARE(r.payrolls, 2);
    QCOMPARE(r.lines, 4);
    QCOMPARE(steps, (QList<int>{1, 2}));
    const QString sums = QStringLiteral("SELECT SUM(oOrdi) FROM detpla WHERE PLAID = :id");
    QCOMPARE(scalar(sums, closed).toDouble(), 7500.0);
    QCOMPARE(scalar(sums, open).toDouble(), 7500.0);
    QCOMPARE(scalar(sums, otherYear).toDouble(), 2.0);
    QCOMPARE(scalar(QStringLiteral("SELECT Operado FROM pla WHERE IDPLA = :id"), closed).toInt(), 1);
    QVERIFY(sessionFlagClear());
    // The closed one was reopened and closed again by its user, on the record; the open one was not.
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(accion, ' ', usuario) ORDER BY IDREAPERTURA) FROM reaperturas"
                                   " WHERE IDPLA = :id"), closed).toString(),
             QStringLiteral("REABIERTA HIST,CERRADA HIST"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM reaperturas WHERE IDPLA = :id"), open).toInt(), 0);
    // Pla is back on the payroll it held, and a closed payroll is closed again.
    QCOMPARE(p.payrollId(), otherYear);
    p.openPayroll(closed);
    p.DPla.first();
    QCOMPARE(p.DPla.state(), Dataset::Browse);
    bool refused = false;
    try {
        editLine(p, p.DPla.value(QStringLiteral("DETPLAID")).toInt(), {{QStringLiteral("HorasExtras"), 1}});
    } catch (const UserError &e) {
        refused = e.message() == PayrollTexts::historical;
    }
    QVERIFY(refused);
}

void TestDataRecompute::flagIsClearAfterAFailure()
{
    const int first = spoiledPayroll(QDate(2033, 1, 31), true);
    const int failing = spoiledPayroll(QDate(2033, 2, 28), false);
    // A line that cannot be saved as it stands stops the work on its payroll.
    m_f->company().exec(
        QStringLiteral("UPDATE detpla SET iBase = -5 WHERE DETPLAID = (SELECT MAX(DETPLAID) FROM detpla WHERE PLAID = %1)")
            .arg(failing));
    PayrollData &p = m_f->payroll();
    bool failed = false;
    try {
        recomputeYear(p, 2033);
    } catch (const UserError &) {
        failed = true;
    }
    QVERIFY(failed);
    QVERIFY(sessionFlagClear());
    const QString sums = QStringLiteral("SELECT SUM(oOrdi) FROM detpla WHERE PLAID = :id");
    // The payroll before the failure stays recomputed; the failing one is left as it was.
    QCOMPARE(scalar(sums, first).toDouble(), 7500.0);
    QCOMPARE(scalar(sums, failing).toDouble(), 2.0);
    // With the flag clear, the closed payroll refuses changes again, at the server too.
    bool serverRefused = false;
    try {
        Dataset::exec(p.db(), QStringLiteral("UPDATE detpla SET oOrdi = 5 WHERE PLAID = :id"), {{QStringLiteral("id"), first}});
    } catch (const UserError &) {
        serverRefused = true;
    }
    QVERIFY(serverRefused);
}

// A year with a closed payroll is recomputed only by a user who may reopen payrolls; refused
// before anything changes.
void TestDataRecompute::closedPayrollsNeedTheRightToReopen()
{
    const int closed = spoiledPayroll(QDate(2034, 1, 31), true);
    const int open = spoiledPayroll(QDate(2034, 2, 28), false);
    m_f->signInAs(QStringLiteral("CAPT"));
    PayrollData &p = m_f->payroll();
    bool refused = false;
    try {
        recomputeYear(p, 2034);
    } catch (const UserError &e) {
        refused = e.message() == TDatos1::rightsRefusal();
    }
    QVERIFY(refused);
    const QString sums = QStringLiteral("SELECT SUM(oOrdi) FROM detpla WHERE PLAID = :id");
    QCOMPARE(scalar(sums, closed).toDouble(), 2.0);
    QCOMPARE(scalar(sums, open).toDouble(), 2.0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM reaperturas WHERE IDPLA = :id"), closed).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestDataRecompute)
#include "tst_data_recompute.moc"
