/*
 * Exercises payroll line generation and the bulk operations on a payroll's lines against one
 * shared PayrollFixture. Each test function builds its own employees and payroll through the
 * fixture's company, and most also build their own department. It then calls a PayrollOps function
 * on the PayrollData and checks two things: the open datasets (DPla for lines, Pla for the header,
 * sumdatospcor for totals) and the rows read back from the database. Refusals are caught by
 * refusalOf as message strings and compared with PayrollTexts, so a change of wording in
 * PayrollTexts keeps these checks passing.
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

// Filling payrolls (generators, single receipts) and the bulk operations on their lines.
class TestDataGeneration : public QObject {
    Q_OBJECT

private slots:
    // Builds the shared fixture once; init only signs in again, so no database state is reset
    // between test functions.
    void initTestCase();
    void cleanupTestCase();
    void init();

    void generatedLineValues_data();
    void generatedLineValues();
    void chosenDepartmentsAndActiveEmployeesOnly();
    void departmentRowsInListOrder();
    void generatorRefusals();
    void regularGeneratorsRefuseBonusPayrolls_data();
    void regularGeneratorsRefuseBonusPayrolls();
    void everyDepartmentUncheckedCreatesNothing();
    void historicalPayrollTakesNoLines();
    void failureKeepsTheLinesBefore();
    void retiredEmployeeReceipt();

    void updateAllStopsAtTheFirstRefusal();
    void deleteChosenLines();
    void daysWorkedAnswer_data();
    void daysWorkedAnswer();
    void changeDaysWorkedRecomputes();
    void deleteAllLines();
    void transferCodeIsBoundAsIs();

private:
    // Counts the payroll's lines stored in the database, as opposed to DPla.recordCount(), which
    // counts what the dataset currently holds.
    int lines(int idpla) const;
    // A payroll of one department's active employees (month generator) with lines by name.
    int generatedPayroll(int department);

    // Owned here from initTestCase to cleanupTestCase; every test function reaches the database
    // and the PayrollData through it.
    std::unique_ptr<PayrollFixture> m_f;
};

void TestDataGeneration::initTestCase() { m_f = std::make_unique<PayrollFixture>(); }

void TestDataGeneration::cleanupTestCase() { m_f.reset(); }

// Every test function starts as ADMIN, so a function that signs in as a restricted user does not
// affect the next one.
void TestDataGeneration::init() { m_f->signInAs(QStringLiteral("ADMIN")); }

int TestDataGeneration::lines(int idpla) const { return m_f->payroll().storedLineCount(idpla); }

// The count returned by generateLines is ignored; callers walk DPla or query the stored lines to
// learn what was written.
int TestDataGeneration::generatedPayroll(int department)
{
    PayrollData &p = m_f->payroll();
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    generateLines(p, GenerationMode::Month, {{department, QString(), true}});
    return id;
}

// In the month row, days and amounts are kept whole. In the half-month row, 15 days are worked,
// the per-period amounts are halved and ordinary pay is 3000 × 15 / 30 = 1500.
void TestDataGeneration::generatedLineValues_data()
{
    QTest::addColumn<bool>("halfMonth");
    QTest::addColumn<double>("perTrab");
    QTest::addColumn<double>("share");
    QTest::addColumn<double>("oOrdi");
    QTest::newRow("month") << false << 30.0 << 1.0 << 3000.0;
    QTest::newRow("half month") << true << 15.0 << 0.5 << 1500.0;
}

void TestDataGeneration::generatedLineValues()
{
    QFETCH(bool, halfMonth);
    QFETCH(double, perTrab);
    QFETCH(double, share);
    QFETCH(double, oOrdi);
    PayrollData &p = m_f->payroll();
    // A fresh department holds only the one employee below, so exactly one line is expected.
    const int department = m_f->company().addDepartment(QStringLiteral("Valores"));
    const int employee = m_f->company().addEmployee({{QStringLiteral("DEPTO"), department},
                                                     {QStringLiteral("Sueldos"), 3000.0},
                                                     {QStringLiteral("PerBase"), 30.0},
                                                     {QStringLiteral("PerTrab"), 30.0},
                                                     {QStringLiteral("Bonificacion"), 250.0},
                                                     {QStringLiteral("DescLey"), 100.01},
                                                     {QStringLiteral("caja_ahorro"), 50.0},
                                                     {QStringLiteral("otBonificacion"), 80.0}});
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    QCOMPARE(generateLines(p, halfMonth ? GenerationMode::HalfMonth : GenerationMode::Month,
                           {{department, QStringLiteral("Valores"), true}}),
             1);
    // DPla holds only the open payroll's lines, and its single record is current, so DETPLAID is
    // read without moving the cursor.
    QCOMPARE(p.DPla.recordCount(), 1);
    const int line = p.DPla.value(QStringLiteral("DETPLAID")).toInt();
    const QVariantMap stored = m_f->storedLine(line);
    QCOMPARE(stored.value(QStringLiteral("PLAID")).toInt(), id);
    QCOMPARE(stored.value(QStringLiteral("PERSONAL")).toInt(), employee);
    // iBase and PerBase are copied unscaled in both modes; only PerTrab follows the mode.
    QCOMPARE(stored.value(QStringLiteral("iBase")).toDouble(), 3000.0);
    QCOMPARE(stored.value(QStringLiteral("PerBase")).toDouble(), 30.0);
    QCOMPARE(stored.value(QStringLiteral("PerTrab")).toDouble(), perTrab);
    // Bonus, savings box and other bonus are scaled by the share: 250, 50 and 80 in month mode
    // become 125, 25 and 40 in half-month mode.
    QCOMPARE(stored.value(QStringLiteral("iBonifi")).toDouble(), 250.0 * share);
    QCOMPARE(stored.value(QStringLiteral("Caja_Ahorro")).toDouble(), 50.0 * share);
    QCOMPARE(stored.value(QStringLiteral("iOtBonifi")).toDouble(), 80.0 * share);
    // Half of 100.01 is 50.005, kept on the 4-decimal step.
    QCOMPARE(stored.value(QStringLiteral("eDescLey")).toDouble(), halfMonth ? 50.005 : 100.01);
    // The employee sets no quotas, so 4.83, 1.0 and 1.0 come from the generator and do not depend
    // on the employee.
    QCOMPARE(stored.value(QStringLiteral("pIgss")).toDouble(), 4.83);
    QCOMPARE(stored.value(QStringLiteral("pIrtra")).toDouble(), 1.0);
    QCOMPARE(stored.value(QStringLiteral("pIntecap")).toDouble(), 1.0);
    QCOMPARE(stored.value(QStringLiteral("CalculoManual")).toInt(), 0);
    QCOMPARE(stored.value(QStringLiteral("oOrdi")).toDouble(), oOrdi);

    // Every stored cent is the arithmetic's.
    const PayrollLineSave expected = prepareLineSave(PayrollHeaderSettings(), m_f->storedInputs(line));
    for (const auto &[name, value] : storedResults(expected))
        QVERIFY2(stored.value(name).toDouble() == value, qPrintable(name));
}

// A is checked and has two active employees plus one with Laborando 0. B is unchecked. C is
// checked and has one active employee plus one with Laborando 2. Only the three employees left at
// the default Laborando are expected, so both 0 and 2 are excluded.
void TestDataGeneration::chosenDepartmentsAndActiveEmployeesOnly()
{
    PayrollData &p = m_f->payroll();
    const int a = m_f->company().addDepartment(QStringLiteral("A"));
    const int b = m_f->company().addDepartment(QStringLiteral("B"));
    const int c = m_f->company().addDepartment(QStringLiteral("C"));
    QList<int> expected;
    expected << m_f->company().addEmployee({{QStringLiteral("DEPTO"), a}, {QStringLiteral("nombres"), QStringLiteral("A, Uno")}});
    expected << m_f->company().addEmployee({{QStringLiteral("DEPTO"), a}, {QStringLiteral("nombres"), QStringLiteral("A, Dos")}});
    m_f->company().addEmployee({{QStringLiteral("DEPTO"), a}, {QStringLiteral("Laborando"), 0}});
    m_f->company().addEmployee({{QStringLiteral("DEPTO"), b}});
    expected << m_f->company().addEmployee({{QStringLiteral("DEPTO"), c}});
    m_f->company().addEmployee({{QStringLiteral("DEPTO"), c}, {QStringLiteral("Laborando"), 2}});

    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    QList<std::pair<int, int>> steps;
    const int created = generateLines(p, GenerationMode::Month,
                                      {{a, QStringLiteral("A"), true}, {b, QStringLiteral("B"), false},
                                       {c, QStringLiteral("C"), true}},
                                      [&steps](const ProgressStep &s) { steps << std::pair{s.done, s.total}; });
    QCOMPARE(created, 3);
    QCOMPARE(steps, (QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    QList<int> got;
    for (p.DPla.first(); !p.DPla.eof(); p.DPla.next())
        got << p.DPla.value(QStringLiteral("PERSONAL")).toInt();
    // Both lists are sorted so the check covers which employees got lines, not the order DPla
    // holds them in.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(got, expected);
    QCOMPARE(lines(id), 3);
    // The totals were read again.
    QCOMPARE(p.sumdatospcor.value(QStringLiteral("sbruto")).toDouble(), 9000.0);
}

void TestDataGeneration::departmentRowsInListOrder()
{
    PayrollData &p = m_f->payroll();
    // Added last and named "Zeta", yet it must come first. The order therefore follows the 0
    // passed after the name, not the name or the id.
    const int last = m_f->company().addDepartment(QStringLiteral("Zeta primero"), 0);
    const QList<DepartmentRow> rows = departmentRows(p);
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.first().id, last);
    // Every department row starts checked, so by default the generator would cover all
    // departments.
    for (const DepartmentRow &r : rows)
        QVERIFY(r.checked);
}

void TestDataGeneration::generatorRefusals()
{
    PayrollData &p = m_f->payroll();
    const int department = m_f->company().addDepartment(QStringLiteral("Rechazos"));
    const int employee = m_f->company().addEmployee({{QStringLiteral("DEPTO"), department}});
    const QList<DepartmentRow> rows{{department, QString(), true}};

    // openPayroll(0) leaves no payroll loaded, and both the check and the generator refuse for
    // that reason.
    p.openPayroll(0);
    QCOMPARE(checkGeneration(p), GenerationCheck::NoPayroll);
    QCOMPARE(refusalOf([&] { generateLines(p, GenerationMode::Month, rows); }), PayrollTexts::addPayrollFirst);

    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    // An empty department list is refused before anything is written.
    QCOMPARE(refusalOf([&] { generateLines(p, GenerationMode::Month, {}); }), PayrollTexts::noDepartment);
    QCOMPARE(lines(id), 0);

    // One line inserted directly makes the payroll count as having lines, so generation is refused
    // in half-month mode too and the line is left alone.
    m_f->company().addPayrollLine({{QStringLiteral("PLAID"), id}, {QStringLiteral("PERSONAL"), employee}});
    QCOMPARE(checkGeneration(p), GenerationCheck::HasLines);
    QCOMPARE(refusalOf([&] { generateLines(p, GenerationMode::HalfMonth, rows); }), PayrollTexts::linesAlreadyEntered);
    QCOMPARE(lines(id), 1);

    // For a read-only user, checkGeneration itself refuses with the rights message.
    m_f->signInAs(QStringLiteral("LECT"));
    QCOMPARE(refusalOf([&] { checkGeneration(p); }), TDatos1::rightsRefusal());
}

void TestDataGeneration::regularGeneratorsRefuseBonusPayrolls_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("halfMonth");
    QTest::addColumn<QString>("generator");
    // The third column is the bonus generator's name, which the refusal text points the user to.
    QTest::newRow("bono 14, month") << categoryBono14 << false << QStringLiteral("Generar Planilla de Bono 14");
    QTest::newRow("bono 14, half month") << categoryBono14 << true << QStringLiteral("Generar Planilla de Bono 14");
    QTest::newRow("aguinaldo, month") << categoryAguinaldo << false << QStringLiteral("Generar Planilla de Aguinaldos");
}

// Salaries copied into a bonus payroll are refused before any line is written.
void TestDataGeneration::regularGeneratorsRefuseBonusPayrolls()
{
    QFETCH(QString, category);
    QFETCH(bool, halfMonth);
    QFETCH(QString, generator);
    PayrollData &p = m_f->payroll();
    // The data tag goes into the department name, so each data row gets its own department.
    const int department = m_f->company().addDepartment(QStringLiteral("Bono %1").arg(QTest::currentDataTag()));
    m_f->company().addEmployee({{QStringLiteral("DEPTO"), department}, {QStringLiteral("caja_ahorro"), 100.0}});
    const int id = createPayroll(p, category);
    // The expected message is built from the category and the generator name by arg, in that
    // order.
    const QString refusal = PayrollTexts::regularGenerationOnBonus.arg(category, generator);
    // Both the standalone check and the generator refuse with the same text in either mode, and no
    // line reaches the database.
    QCOMPARE(refusalOf([&] { checkRegularGeneration(p); }), refusal);
    QCOMPARE(refusalOf([&] {
                 generateLines(p, halfMonth ? GenerationMode::HalfMonth : GenerationMode::Month, {{department, QString(), true}});
             }),
             refusal);
    QCOMPARE(lines(id), 0);
}

void TestDataGeneration::everyDepartmentUncheckedCreatesNothing()
{
    PayrollData &p = m_f->payroll();
    const int department = m_f->company().addDepartment(QStringLiteral("Nadie"));
    m_f->company().addEmployee({{QStringLiteral("DEPTO"), department}});
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    // An all-unchecked list is not refused: it returns 0 created lines and leaves DPla open.
    QCOMPARE(generateLines(p, GenerationMode::Month, {{department, QString(), false}}), 0);
    QCOMPARE(lines(id), 0);
    QVERIFY(p.DPla.isOpen());
}

void TestDataGeneration::historicalPayrollTakesNoLines()
{
    PayrollData &p = m_f->payroll();
    const int department = m_f->company().addDepartment(QStringLiteral("Histórica"));
    m_f->company().addEmployee({{QStringLiteral("DEPTO"), department}});
    // A payroll inserted with Operado 1 is historical from the start, and both the check and the
    // generator refuse it.
    const int id = m_f->company().addPayroll({{QStringLiteral("Operado"), 1}});
    loadPayroll(p, id);
    QCOMPARE(refusalOf([&] { checkGeneration(p); }), PayrollTexts::historical);
    QCOMPARE(refusalOf([&] { generateLines(p, GenerationMode::Month, {{department, QString(), true}}); }),
             PayrollTexts::historical);
    QCOMPARE(lines(id), 0);
}

void TestDataGeneration::failureKeepsTheLinesBefore()
{
    PayrollData &p = m_f->payroll();
    const int department = m_f->company().addDepartment(QStringLiteral("Falla"));
    QList<int> employees;
    for (const char *name : {"Falla, Ana", "Falla, Beto", "Falla, Carlos", "Falla, Diana"})
        employees << m_f->company().addEmployee({{QStringLiteral("DEPTO"), department},
                                                 {QStringLiteral("nombres"), QString::fromUtf8(name)}});
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    // The trigger runs after detpla_bi and fails only the insert for the third employee, at index
    // 2.
    m_f->company().exec(QStringLiteral("CREATE TRIGGER test_detpla_fail BEFORE INSERT ON detpla FOR EACH ROW FOLLOWS detpla_bi "
                                       "BEGIN IF NEW.PERSONAL = %1 THEN SIGNAL SQLSTATE '45000' "
                                       "SET MESSAGE_TEXT = 'linea rechazada'; END IF; END")
                            .arg(employees[2]));
    const QString error = refusalOf([&] { generateLines(p, GenerationMode::Month, {{department, QString(), true}}); });
    // The trigger is dropped before any assertion, so a failing check cannot leave it active for
    // later test functions.
    m_f->company().exec(QStringLiteral("DROP TRIGGER test_detpla_fail"));
    QVERIFY2(error.contains(QStringLiteral("linea rechazada")), qPrintable(error));
    // The two lines written before the refused one stay, so generation is not undone as a whole.
    QCOMPARE(lines(id), 2);
    // DPla is back in Browse holding the stored lines. A rerun would now be refused, because the
    // payroll counts as having lines.
    QCOMPARE(p.DPla.state(), Dataset::Browse);
    QCOMPARE(p.DPla.recordCount(), 2);
    QCOMPARE(checkGeneration(p), GenerationCheck::HasLines);
}

void TestDataGeneration::retiredEmployeeReceipt()
{
    PayrollData &p = m_f->payroll();
    // This employee has no department and is not working, yet a single receipt may still be added
    // for them.
    const int retired = m_f->company().addEmployee({{QStringLiteral("Laborando"), 0}, {QStringLiteral("Sueldos"), 4500.0}});
    QCOMPARE(employeePay(p, retired).Laborando, 0);
    p.openPayroll(0);
    QCOMPARE(refusalOf([&] { checkAddReceipt(p); }), PayrollTexts::noPayroll);
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    // addReceipt returns the new DETPLAID and leaves DPla positioned on that line.
    const int line = addReceipt(p, retired);
    QCOMPARE(p.DPla.value(QStringLiteral("DETPLAID")).toInt(), line);
    // The full salary of 4500 is taken as ordinary pay, with the default employee quota.
    QCOMPARE(m_f->storedLine(line).value(QStringLiteral("oOrdi")).toDouble(), 4500.0);
    QCOMPARE(m_f->storedLine(line).value(QStringLiteral("pIgss")).toDouble(), 4.83);
    // A second receipt of the same employee is allowed.
    addReceipt(p, retired);
    QCOMPARE(lines(id), 2);
    // An unknown employee id is refused, and the id appears in the message.
    QCOMPARE(refusalOf([&] { addReceipt(p, 999999); }), PayrollTexts::unknownEmployee.arg(999999));
}

void TestDataGeneration::updateAllStopsAtTheFirstRefusal()
{
    PayrollData &p = m_f->payroll();
    const int department = m_f->company().addDepartment(QStringLiteral("Actualizar"));
    QList<int> employees;
    for (const char *name : {"Act, Ana", "Act, Beto", "Act, Carlos"})
        employees << m_f->company().addEmployee({{QStringLiteral("DEPTO"), department},
                                                 {QStringLiteral("nombres"), QString::fromUtf8(name)}});
    const int id = generatedPayroll(department);
    // Overtime everywhere, then a broken second line and a new multiplier.
    m_f->company().exec(QStringLiteral("UPDATE detpla SET HorasExtras = 10 WHERE PLAID = %1").arg(id));
    m_f->company().exec(QStringLiteral("UPDATE detpla SET FactorBase = 0 WHERE PERSONAL = %1").arg(employees[1]));
    // The lines were changed behind the dataset, so DPla must be reread before updating.
    p.reopenLines();
    p.Pla.edit();
    // The header's overtime multiplier is raised from its default of 1.5 to 2.0.
    p.Pla.setValue(QStringLiteral("ExtrasBase"), 2.0);
    p.Pla.post();
    QList<std::pair<int, int>> steps;
    const QString error = refusalOf([&] { updateAllLines(p, [&steps](const ProgressStep &s) { steps << std::pair{s.done, s.total}; }); });
    QVERIFY(error.contains(QStringLiteral("Factor/Días base")));
    // Only the first line reported progress, so the update stopped at the second line and never
    // reached the third.
    QCOMPARE(steps, (QList<std::pair<int, int>>{{1, 3}}));
    QCOMPARE(p.DPla.state(), Dataset::Browse);
    auto oExtra = [&](int employee) {
        return m_f->company().scalar(QStringLiteral("SELECT oExtra FROM detpla WHERE PERSONAL = :e AND PLAID = :p"),
                                     {{QStringLiteral("e"), employee}, {QStringLiteral("p"), id}})
            .toDouble();
    };
    // 3000 / 30 days / 8 hours = 12.5 per hour; × 2.0 = 25; × 10 hours = 250. The first line's
    // update stays stored after the refusal.
    QCOMPARE(oExtra(employees[0]), 250.0);
    // The refused line and the unreached line keep no overtime pay.
    QCOMPARE(oExtra(employees[1]), 0.0);
    QCOMPARE(oExtra(employees[2]), 0.0);
}

void TestDataGeneration::deleteChosenLines()
{
    PayrollData &p = m_f->payroll();
    const int department = m_f->company().addDepartment(QStringLiteral("Borrar"));
    for (int i = 0; i < 3; ++i)
        m_f->company().addEmployee({{QStringLiteral("DEPTO"), department}});
    const int id = generatedPayroll(department);
    QList<int> ids;
    for (p.DPla.first(); !p.DPla.eof(); p.DPla.next())
        ids << p.DPla.value(QStringLiteral("DETPLAID")).toInt();
    // The first and third lines are deleted by id, and the return value is the number removed.
    QCOMPARE(deleteLines(p, {ids[0], ids[2]}), 2);
    QCOMPARE(lines(id), 1);
    QCOMPARE(p.DPla.recordCount(), 1);
    // DPla is left on the one remaining line.
    QCOMPARE(p.DPla.value(QStringLiteral("DETPLAID")).toInt(), ids[1]);
    // Deleting an id that is no longer in the payroll is refused, and the id appears in the
    // message.
    QCOMPARE(refusalOf([&] { deleteLines(p, {ids[0]}); }), PayrollTexts::unknownLine.arg(ids[0]));
}

void TestDataGeneration::daysWorkedAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("days");
    // Whole numbers 1 to 31 are accepted, with surrounding blanks trimmed. Zero, 32, words,
    // decimals and negatives are rejected.
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("31 with blanks") << " 31 " << 31;
    QTest::newRow("0") << "0" << -1;
    QTest::newRow("32") << "32" << -1;
    QTest::newRow("text") << "quince" << -1;
    QTest::newRow("decimal") << "15.5" << -1;
    QTest::newRow("negative") << "-3" << -1;
}

void TestDataGeneration::daysWorkedAnswer()
{
    QFETCH(QString, answer);
    QFETCH(int, days);
    // Starts at -1 so a failed parse must leave it at -1; the expected day count for every
    // rejected row is -1.
    int parsed = -1;
    QCOMPARE(parseDaysWorked(answer, &parsed), days > 0);
    QCOMPARE(parsed, days);
}

void TestDataGeneration::changeDaysWorkedRecomputes()
{
    PayrollData &p = m_f->payroll();
    const int department = m_f->company().addDepartment(QStringLiteral("Días"));
    for (int i = 0; i < 2; ++i)
        m_f->company().addEmployee({{QStringLiteral("DEPTO"), department}});
    const int id = generatedPayroll(department);
    QList<int> ids;
    for (p.DPla.first(); !p.DPla.eof(); p.DPla.next())
        ids << p.DPla.value(QStringLiteral("DETPLAID")).toInt();
    // Out-of-range days refuse the whole call, whatever lines it lists.
    for (int wrong : {0, 32})
        QCOMPARE(refusalOf([&] { changeDaysWorked(p, ids, wrong); }), PayrollTexts::wrongDays);
    // Only the listed line changes: its PerTrab becomes 10 and its ordinary pay 3000 × 10 / 30 =
    // 1000. The other line keeps 3000.
    QCOMPARE(changeDaysWorked(p, {ids[1]}, 10), 1);
    QCOMPARE(m_f->storedLine(ids[0]).value(QStringLiteral("oOrdi")).toDouble(), 3000.0);
    QCOMPARE(m_f->storedLine(ids[1]).value(QStringLiteral("PerTrab")).toDouble(), 10.0);
    QCOMPARE(m_f->storedLine(ids[1]).value(QStringLiteral("oOrdi")).toDouble(), 1000.0);
    QCOMPARE(lines(id), 2);
}

void TestDataGeneration::deleteAllLines()
{
    PayrollData &p = m_f->payroll();
    const int department = m_f->company().addDepartment(QStringLiteral("Todos"));
    for (int i = 0; i < 2; ++i)
        m_f->company().addEmployee({{QStringLiteral("DEPTO"), department}});
    const int id = generatedPayroll(department);
    // This line belongs to another payroll and must survive deleteAllLines on the loaded payroll.
    const int other = m_f->company().addPayroll();
    m_f->company().addPayrollLine({{QStringLiteral("PLAID"), other}});
    // The name is qualified because the test slot has the same name.
    QCOMPARE(PayrollOps::deleteAllLines(p), 2);
    QCOMPARE(lines(id), 0);
    QCOMPARE(lines(other), 1);
    QVERIFY(p.DPla.isEmpty());
    // Once emptied, the payroll may be generated again.
    QCOMPARE(checkGeneration(p), GenerationCheck::Ready);
}

void TestDataGeneration::transferCodeIsBoundAsIs()
{
    PayrollData &p = m_f->payroll();
    const int department = m_f->company().addDepartment(QStringLiteral("Transferencia"));
    for (int i = 0; i < 2; ++i)
        m_f->company().addEmployee({{QStringLiteral("DEPTO"), department}});
    const int id = generatedPayroll(department);
    // The code carries quotes, a semicolon and an OR clause. It can only match unchanged in the
    // query below if it is stored as a bound value.
    const QString code = QStringLiteral("TR-\"77\"; x' OR '1'='1");
    p.Pla.edit();
    // The surrounding blanks are stored on the header, while the lines must get the trimmed code.
    p.Pla.setValue(QStringLiteral("transferencia"), QStringLiteral("  ") + code + QStringLiteral("  "));
    p.Pla.post();
    applyTransferToAllLines(p);
    QCOMPARE(m_f->company().scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = :p AND Transferencia = :t"),
                                   {{QStringLiteral("p"), id}, {QStringLiteral("t"), code}}).toInt(),
             2);
    // The current DPla record shows the new code without a manual reread.
    QCOMPARE(p.DPla.value(QStringLiteral("Transferencia")).toString(), code);
}

QTEST_GUILESS_MAIN(TestDataGeneration)
#include "tst_data_generation.moc"
