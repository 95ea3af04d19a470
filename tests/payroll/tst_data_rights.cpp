/*
 * Checks that each payroll operation that writes lines is refused to a user signed in as LECT, and
 * that nothing in detpla changes. initTestCase works as ADMIN: it builds one department with three
 * employees and a Bono 14 payroll whose lines come from its own generator. The data function wraps
 * seventeen operations as Operation callables that share one signature, and each takes only the
 * ids it needs. Each row reloads the payroll as ADMIN, takes its own snapshot, switches to LECT
 * and runs its operation. It then requires the rights refusal text and an unchanged snapshot.
 */
#include "payroll_data_helpers.h"

#include "payroll/data/payroll_operations.h"
#include "store/user_error.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace PayrollCalc;
using namespace PayrollOps;

// Every operation that writes lines needs right 8: a user without it is told so, and no line
// changes.
class TestDataRights : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void lineOperationsNeedRight8_data();
    void lineOperationsNeedRight8();

private:
    QString snapshot() const;

    std::unique_ptr<PayrollFixture> m_f;
    int m_department = 0;
    int m_payroll = 0;
    int m_line = 0;
    int m_employee = 0;
};

using Operation = std::function<void(PayrollData &, int line, int department, int employee)>;
// Registering the std::function type lets QTest::addColumn and QFETCH carry the callables through
// the QVariant-based data table.
Q_DECLARE_METATYPE(Operation)

void TestDataRights::initTestCase()
{
    m_f = std::make_unique<PayrollFixture>();
    m_f->signInAs(QStringLiteral("ADMIN"));
    m_department = m_f->company().addDepartment(QStringLiteral("Permisos"));
    // Each pass overwrites m_employee, so only the last employee's id is kept; only the addReceipt
    // row uses it.
    for (double salary : {1000.10, 1000.10, 1000.10})
        m_employee = m_f->company().addEmployee({{QStringLiteral("DEPTO"), m_department}, {QStringLiteral("Sueldos"), salary}});
    PayrollData &p = m_f->payroll();
    // A Bono 14 payroll, so that its own operations are tried too; its lines come from its generator.
    m_payroll = createPayroll(p, categoryBono14, {{QStringLiteral("FECHA"), QDate(2029, 7, 15)}});
    prepareBono14Header(p);
    generateBono14(p, {{m_department, QString(), true}});
    // m_line is the DETPLAID of DPla's current record after generation. The rows that edit,
    // delete, change days or recalculate a single line aim at it.
    m_line = p.DPla.value(QStringLiteral("DETPLAID")).toInt();
}

void TestDataRights::cleanupTestCase() { m_f.reset(); }

QString TestDataRights::snapshot() const
{
    // Counts and sums the columns the operations can touch, over all of detpla rather than this
    // payroll alone, so a write anywhere shows. GROUP_CONCAT skips NULLs, so IFNULL turns an empty
    // transfer into '-' and a change from NULL to a value still alters the string.
    return m_f->company()
        .scalar(QStringLiteral("SELECT CONCAT_WS('|', COUNT(*), SUM(onet), SUM(iBono14), SUM(aLab), SUM(PerTrab), "
                               "SUM(HorasExtras), GROUP_CONCAT(IFNULL(Transferencia, '-')), SUM(actualizar)) FROM detpla"))
        .toString();
}

void TestDataRights::lineOperationsNeedRight8_data()
{
    QTest::addColumn<Operation>("operation");
    // Builds one ticked DepartmentRow for the test department with an empty text field, the list
    // shape the generators take.
    auto rows = [](int d) { return QList<DepartmentRow>{{d, QString(), true}}; };
    QTest::newRow("generar mes") << Operation([rows](PayrollData &p, int, int d, int) {
        generateLines(p, GenerationMode::Month, rows(d));
    });
    QTest::newRow("generar bono 14") << Operation([rows](PayrollData &p, int, int d, int) { generateBono14(p, rows(d)); });
    QTest::newRow("generar aguinaldo") << Operation([rows](PayrollData &p, int, int d, int) { generateAguinaldo(p, rows(d)); });
    QTest::newRow("preparar bono 14") << Operation([](PayrollData &p, int, int, int) { prepareBono14Header(p); });
    QTest::newRow("preparar aguinaldo") << Operation([](PayrollData &p, int, int, int) { prepareAguinaldoHeader(p); });
    QTest::newRow("agregar recibo") << Operation([](PayrollData &p, int, int, int e) { addReceipt(p, e); });
    QTest::newRow("modificar recibo") << Operation([](PayrollData &p, int l, int, int) {
        editLine(p, l, {{QStringLiteral("HorasExtras"), 3}});
    });
    QTest::newRow("actualizar todos") << Operation([](PayrollData &p, int, int, int) { updateAllLines(p); });
    QTest::newRow("eliminar seleccionados") << Operation([](PayrollData &p, int l, int, int) { deleteLines(p, {l}); });
    QTest::newRow("cambiar dias") << Operation([](PayrollData &p, int l, int, int) { changeDaysWorked(p, {l}, 15); });
    QTest::newRow("eliminar todos") << Operation([](PayrollData &p, int, int, int) { deleteAllLines(p); });
    QTest::newRow("aplicar transferencia") << Operation([](PayrollData &p, int, int, int) { applyTransferToAllLines(p); });
    QTest::newRow("recalcular bono 14") << Operation([](PayrollData &p, int, int, int) { recalculateBono14(p); });
    QTest::newRow("recalcular seleccionado") << Operation([](PayrollData &p, int l, int, int) { recalculateBono14Line(p, l); });
    QTest::newRow("ajustar") << Operation([](PayrollData &p, int, int, int) { adjustQuota(p, Quota::Labour); });
    QTest::newRow("eliminar ajustes") << Operation([](PayrollData &p, int, int, int) { removeAdjustments(p); });
    // The year matches the payroll's date in initTestCase, so the yearly recomputation has a
    // payroll to reach.
    QTest::newRow("recalculo anual") << Operation([](PayrollData &p, int, int, int) { recomputeYear(p, 2029); });
}

void TestDataRights::lineOperationsNeedRight8()
{
    QFETCH(Operation, operation);
    PayrollData &p = m_f->payroll();
    // The payroll is reloaded as ADMIN, so each row starts from the stored state, and the snapshot
    // is taken before the user becomes LECT.
    m_f->signInAs(QStringLiteral("ADMIN"));
    loadPayroll(p, m_payroll);
    const QString before = snapshot();
    m_f->signInAs(QStringLiteral("LECT"));
    QString message;
    try {
        operation(p, m_line, m_department, m_employee);
    } catch (const UserError &e) {
        message = e.message();
    }
    // If the operation throws nothing, message stays empty and this fails, so an operation that
    // quietly runs without the right is caught.
    QCOMPARE(message, TDatos1::rightsRefusal());
    QCOMPARE(snapshot(), before);
}

QTEST_GUILESS_MAIN(TestDataRights)
#include "tst_data_rights.moc"
