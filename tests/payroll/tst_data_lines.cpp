/*
 * Exercises the payroll line dataset DPla of PayrollData against the database of one
 * PayrollFixture. It covers the inclusion mark a line gets from its payroll's category, which
 * lines are listed and in what order, and what a new line starts with. It checks that stored and
 * shown results equal prepareLineSave and computeLine, and that the factor and rights guards
 * refuse bad saves. It also covers BONO 14 and AGUINALDO receipts summed from twelve regular
 * payrolls. Lines reach the database two ways: insertLine posts through DPla so its save and
 * guards run, while regularYear and insertRow write rows through company().
 */
#include "refusal.h"
#include "payroll_data_helpers.h"

#include "payroll/calc/annual_bonus.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/data/payroll_texts.h"
#include "store/user_error.h"

#include <QtTest>

#include <memory>

using namespace PayrollCalc;
using namespace PayrollOps;

// Payroll lines: what a save computes and stores, the guards, the listing and the bonus sums.
class TestDataLines : public QObject {
    Q_OBJECT

private slots:
    // One fixture serves every test of the class, so rows made by earlier tests stay in its
    // database; the tests add the employees and payrolls they need instead of counting on empty
    // tables.
    void initTestCase();
    void cleanupTestCase();
    // Signing in as ADMIN before every test undoes lineChangesNeedRightEight's switch to LECT,
    // which would otherwise make later saves fail with the rights refusal.
    void init();

    void inclusionMarkByCategory_data();
    void inclusionMarkByCategory();
    void linesListedByNameWithoutPositionless();
    void newLineDefaults();

    void storedCentsAreTheArithmetic_data();
    void storedCentsAreTheArithmetic();
    void shownValuesFollowTheHeaderAtOnce();
    void zeroBaseFactorIsRefused();
    void zeroFactorsTogetherAreFine();
    void lineChangesNeedRightEight();

    void bono14LineFollowsTheMarks();
    void inclusionMarkIsNormalised_data();
    void inclusionMarkIsNormalised();
    void aguinaldoReceipt_data();
    void aguinaldoReceipt();

private:
    // Appends through the payroll's line dataset, so the post runs the dataset's own save and
    // guards; the new line stays DPla's current record, which shownValuesFollowTheHeaderAtOnce
    // reads straight afterwards.
    int insertLine(int employee, const QVariantMap &values);
    // Twelve monthly "SALARIOS" payrolls of 2023 with one line each for the employee.
    QList<int> regularYear(int employee, double oOrdi, double oExtra);

    // Held by pointer so it is built in initTestCase and destroyed in cleanupTestCase, once for
    // the whole class.
    std::unique_ptr<PayrollFixture> m_f;
};

void TestDataLines::initTestCase() { m_f = std::make_unique<PayrollFixture>(); }

void TestDataLines::cleanupTestCase() { m_f.reset(); }

void TestDataLines::init() { m_f->signInAs(QStringLiteral("ADMIN")); }

int TestDataLines::insertLine(int employee, const QVariantMap &values)
{
    Dataset &d = m_f->payroll().DPla;
    d.append();
    d.setValue(QStringLiteral("PERSONAL"), employee);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        d.setValue(it.key(), it.value());
    d.post();
    // The id is read after post, once the save has filled DETPLAID for the new record.
    return d.value(QStringLiteral("DETPLAID")).toInt();
}

QList<int> TestDataLines::regularYear(int employee, double oOrdi, double oExtra)
{
    QList<int> lines;
    for (int month = 1; month <= 12; ++month) {
        // Last day of each month: for month 2, 2023-02-01 plus a month is 2023-03-01, minus a day
        // 2023-02-28; month 12 gives 2023-12-31, still inside the year.
        const QDate date = QDate(2023, month, 1).addMonths(1).addDays(-1);
        const int plaid = m_f->company().addPayroll({{QStringLiteral("FECHA"), date.startOfDay()},
                                                     {QStringLiteral("Anio"), 2023},
                                                     {QStringLiteral("Mes"), month}});
        // oOrdi and oExtra are written as given, so the bonus receipts sum these figures, twelve
        // per employee.
        lines << m_f->company().addPayrollLine({{QStringLiteral("PLAID"), plaid},
                                                {QStringLiteral("PERSONAL"), employee},
                                                {QStringLiteral("oOrdi"), oOrdi},
                                                {QStringLiteral("oExtra"), oExtra},
                                                {QStringLiteral("iBonifi"), 250.0}});
    }
    return lines;
}

void TestDataLines::inclusionMarkByCategory_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("mark");
    // Only SALARIOS lines are expected to be marked SI; every other category in the table gets NO.
    QTest::newRow("salarios") << "SALARIOS" << "SI";
    QTest::newRow("bono 14") << "BONO 14" << "NO";
    QTest::newRow("aguinaldo") << "AGUINALDO 50%" << "NO";
    QTest::newRow("liquidacion") << "LIQUIDACION" << "NO";
    QTest::newRow("otros bonos") << "OTROS BONOS" << "NO";
}

void TestDataLines::inclusionMarkByCategory()
{
    QFETCH(QString, category);
    QFETCH(QString, mark);
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    const int id = createPayroll(p, category);
    // The line is saved through the dataset of a payroll just created with this category, so its
    // mark can only come from the category.
    const int line = insertLine(employee, {{QStringLiteral("iBase"), 3000.0}});
    QCOMPARE(m_f->storedLine(line).value(QStringLiteral("bono14_incluir")).toString(), mark);
    // Whatever a client sends, the trigger decides.
    const QString opposite = mark == u"SI" ? QStringLiteral("NO") : QStringLiteral("SI");
    // The direct insert asks for the opposite mark; reading the expected mark back shows the
    // stored value ignores what the insert supplied.
    const int direct = m_f->company().insertRow(QStringLiteral("detpla"), {{QStringLiteral("PLAID"), id},
                                                                          {QStringLiteral("PERSONAL"), employee},
                                                                          {QStringLiteral("bono14_incluir"), opposite}});
    QCOMPARE(m_f->storedLine(direct).value(QStringLiteral("bono14_incluir")).toString(), mark);
}

void TestDataLines::linesListedByNameWithoutPositionless()
{
    PayrollData &p = m_f->payroll();
    // Names are surname first, so Alvarez sorts before Barrios and Zapata.
    const int zoila = m_f->company().addEmployee({{QStringLiteral("nombres"), QStringLiteral("Zapata, Zoila")}});
    const int adan = m_f->company().addEmployee({{QStringLiteral("nombres"), QStringLiteral("Alvarez, Adán")}});
    // PUESTO 987654 is what keeps this employee's line out of the listing, though the line is
    // stored.
    const int lost = m_f->company().addEmployee({{QStringLiteral("nombres"), QStringLiteral("Barrios, Beto")},
                                                 {QStringLiteral("PUESTO"), 987654}});
    const int id = m_f->company().addPayroll();
    // Inserted out of name order, so the listing's order has to come from its sort and not from
    // insertion.
    for (int e : {zoila, lost, adan})
        m_f->company().addPayrollLine({{QStringLiteral("PLAID"), id}, {QStringLiteral("PERSONAL"), e}});
    loadPayroll(p, id);
    // All three lines are stored but DPla shows two: the line of the employee with that PUESTO is
    // left out.
    QCOMPARE(p.storedLineCount(id), 3);
    QCOMPARE(p.DPla.recordCount(), 2);
    p.DPla.first();
    QCOMPARE(p.DPla.value(QStringLiteral("PERSONAL")).toInt(), adan);
    QCOMPARE(p.DPla.value(QStringLiteral("bPersonal")).toString(), QStringLiteral("Alvarez, Adán"));
    QVERIFY(!p.DPla.value(QStringLiteral("bPuesto")).toString().isEmpty());
    p.DPla.next();
    QCOMPARE(p.DPla.value(QStringLiteral("PERSONAL")).toInt(), zoila);
}

void TestDataLines::newLineDefaults()
{
    PayrollData &p = m_f->payroll();
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    // Appending on a payroll just created fills PLAID with that payroll's id and both factors with
    // 30.
    p.DPla.append();
    QCOMPARE(p.DPla.value(QStringLiteral("PLAID")).toInt(), id);
    QCOMPARE(p.DPla.value(QStringLiteral("FactorBase")).toInt(), 30);
    QCOMPARE(p.DPla.value(QStringLiteral("FactorTrabajo")).toInt(), 30);
    // These fields start at zero rather than null; the next group is expected to stay null.
    for (const char *name : {"PERSONAL", "iBase", "PerTrab", "iBono14", "onet", "aLab", "pIgss", "CalculoManual"}) {
        QVERIFY2(!p.DPla.field(QLatin1String(name)).isNull(), name);
        QCOMPARE(p.DPla.value(QLatin1String(name)).toDouble(), 0.0);
    }
    for (const char *name : {"Caja_Ahorro", "Nota", "Altas", "FechaAltas", "Linea", "Transferencia"})
        QVERIFY2(p.DPla.field(QLatin1String(name)).isNull(), name);
    // Cancelling stores nothing and leaves DPla out of insert for the next test.
    p.DPla.cancel();
}

void TestDataLines::storedCentsAreTheArithmetic_data()
{
    QTest::addColumn<bool>("chBoni");
    QTest::addColumn<QVariantMap>("values");
    // Each row gives the field values to post and whether the payroll header has ChBoni set.
    auto row = [](const char *name, bool chBoni, const QVariantMap &values) {
        QTest::newRow(name) << chBoni << values;
    };
    row("half period", false,
        {{"iBase", 3000.0}, {"PerBase", 30.0}, {"PerTrab", 15.0}});
    // PerBase 0 is expected to pay the full salary whatever PerTrab says.
    row("no periods: full salary", false, {{"iBase", 3000.0}, {"PerBase", 0.0}, {"PerTrab", 12.0}});
    row("thirty-one days", false,
        {{"iBase", 3000.0}, {"PerBase", 30.0}, {"PerTrab", 30.0}, {"FactorTrabajo", 31}});
    row("overtime", false,
        {{"iBase", 3000.0}, {"PerBase", 30.0}, {"PerTrab", 30.0}, {"HorasExtras", 10}});
    row("bonus outside the quota base", false,
        {{"iBase", 3000.0}, {"PerBase", 30.0}, {"PerTrab", 30.0}, {"iBonifi", 250.0}});
    row("bonus inside the quota base", true,
        {{"iBase", 3000.0}, {"PerBase", 30.0}, {"PerTrab", 30.0}, {"iBonifi", 250.0}});
    // 125.125 checks that the bonus input is rounded to cents before use.
    row("bonus rounded to cents", false,
        {{"iBase", 2873.33}, {"PerBase", 30.0}, {"PerTrab", 17.0}, {"iBonifi", 125.125}});
    row("manual percentages", false,
        {{"iBase", 4123.45}, {"PerBase", 30.0}, {"PerTrab", 30.0}, {"CalculoManual", 1},
         {"pIgss", 0.0}, {"pIrtra", 2.0}, {"pIntecap", 0.5}});
    // Every input at once, with cent adjustments aLab 0.01 and aPat -0.01, a period of 1 in 2 and
    // a 29-day work factor.
    row("everything", true,
        {{"iBase", 5432.1}, {"PerBase", 2.0}, {"PerTrab", 1.0}, {"FactorTrabajo", 29}, {"HorasExtras", 7},
         {"iVacaciones", 812.4}, {"iAguinaldo", 100.05}, {"iBonifi", 125.0}, {"iOtrosIng", 33.333},
         {"iBono14", 10.0}, {"iOtBonifi", 100.0}, {"eAnticipos", 200.0}, {"ePrestamos", 150.75},
         {"eDescLey", 12.5}, {"eDescCol", 7.125}, {"eDescCamp", 1.0}, {"Caja_Ahorro", 55.55},
         {"aLab", 0.01}, {"aPat", -0.01}});
}

void TestDataLines::storedCentsAreTheArithmetic()
{
    QFETCH(bool, chBoni);
    QFETCH(QVariantMap, values);
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    createPayroll(p, QStringLiteral("SALARIOS"));
    // ChBoni is set on the header before the line is posted, so the save sees it.
    if (chBoni) {
        p.Pla.edit();
        p.Pla.setValue(QStringLiteral("ChBoni"), 1);
        p.Pla.post();
    }
    const int line = insertLine(employee, values);

    // Only ChBoni is set on the expected header; its other settings are PayrollHeaderSettings
    // defaults, which must agree with what createPayroll gives the payroll for the comparison to
    // hold.
    PayrollHeaderSettings header;
    header.ChBoni = chBoni;
    // Inputs are read back from the stored row, so the expectation starts from exactly what was
    // kept, rounding included.
    const PayrollLineInputs inputs = m_f->storedInputs(line);
    const PayrollLineSave expected = prepareLineSave(header, inputs);
    const QVariantMap stored = m_f->storedLine(line);
    // Each stored result must equal prepareLineSave's value under ==, not QCOMPARE's fuzzy double
    // comparison; the message prints 17 significant digits so even a last-bit difference shows.
    for (const auto &[name, value] : storedResults(expected))
        QVERIFY2(stored.value(name).toDouble() == value,
                 qPrintable(QStringLiteral("%1: %2 instead of %3").arg(name).arg(stored.value(name).toDouble(), 0, 'g', 17)
                                .arg(value, 0, 'g', 17)));
    // The bonus input itself is kept in cents.
    QCOMPARE(inputs.iBonifi, R2(R4(values.value(QStringLiteral("iBonifi")).toDouble())));

    // What the line shows is what its save stored, to the cent, the labour quota with its
    // cent; the adjusted quotas, which are not stored, are the cents of their arithmetic.
    QVERIFY(p.DPla.locate(QStringLiteral("DETPLAID"), line));
    // Shown fields paired with the stored columns they must match exactly.
    for (const auto &[shownField, storedColumn] :
         {std::pair{"cOrdi", "oOrdi"}, std::pair{"cExtra", "oExtra"}, std::pair{"cBruto", "oBruto"},
          std::pair{"cPat", "oPat"}, std::pair{"Dev", "Devengado"}, std::pair{"Ded", "Deducido"},
          std::pair{"Net", "onet"}})
        QVERIFY2(p.DPla.value(QLatin1String(shownField)).toDouble() == stored.value(QLatin1String(storedColumn)).toDouble(),
                 shownField);
    // cLab adds stored oLab and aLab in long double and rounds to cents once; e.g. oLab 253.58
    // with aLab -0.01 shows 253.57.
    QCOMPARE(p.DPla.value(QStringLiteral("cLab")).toDouble(),
             R2(static_cast<long double>(stored.value(QStringLiteral("oLab")).toDouble()) + inputs.aLab));
    const PayrollLineResult computed = computeLine(header, inputs);
    // cAPat is not stored, so it is checked against computeLine's value rounded to four places and
    // then to cents.
    QCOMPARE(p.DPla.value(QStringLiteral("cAPat")).toDouble(), R2(R4(computed.cAPat)));
}

void TestDataLines::shownValuesFollowTheHeaderAtOnce()
{
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    createPayroll(p, QStringLiteral("SALARIOS"));
    const int line = insertLine(employee, {{QStringLiteral("iBase"), 3000.0}, {QStringLiteral("PerBase"), 30.0},
                                           {QStringLiteral("PerTrab"), 30.0}, {QStringLiteral("HorasExtras"), 10}});
    // Ten overtime hours on the header as created show 187.5.
    QCOMPARE(p.DPla.value(QStringLiteral("cExtra")).toDouble(), 187.5);
    p.Pla.edit();
    // The header is only in edit, not posted, yet the line's shown cExtra already uses ExtrasBase
    // 2.0.
    p.Pla.setValue(QStringLiteral("ExtrasBase"), 2.0);
    QCOMPARE(p.DPla.value(QStringLiteral("cExtra")).toDouble(), 250.0);
    p.Pla.post();
    // The stored result waits for the next save of the line.
    QCOMPARE(m_f->storedLine(line).value(QStringLiteral("oExtra")).toDouble(), 187.5);
    // updateAllLines resaves every line of the payroll and returns how many, one here; only then
    // does stored oExtra become 250.
    QCOMPARE(updateAllLines(p), 1);
    QCOMPARE(m_f->storedLine(line).value(QStringLiteral("oExtra")).toDouble(), 250.0);
}

void TestDataLines::zeroBaseFactorIsRefused()
{
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    p.DPla.append();
    p.DPla.setValue(QStringLiteral("PERSONAL"), employee);
    p.DPla.setValue(QStringLiteral("iBase"), 3000.0);
    // A zero base factor with a 31-day work factor is the refused pair; zeroFactorsTogetherAreFine
    // shows that both zero is accepted.
    p.DPla.setValue(QStringLiteral("FactorBase"), 0);
    p.DPla.setValue(QStringLiteral("FactorTrabajo"), 31);
    // The refusal must be exactly the text lineInputError builds from the current record's inputs;
    // a second post fails the same way because the first left the record unsaved.
    QCOMPARE(refusalOf([&] { p.DPla.post(); }), lineInputError(p.lineInputs(p.DPla)));
    QVERIFY(refusalOf([&] { p.DPla.post(); }).contains(QStringLiteral("Factor/Días base")));
    // The refused post keeps the record in Insert with its values, so it can be corrected, as the
    // next lines do.
    QCOMPARE(p.DPla.state(), Dataset::Insert);
    QCOMPARE(p.storedLineCount(id), 0);
    // Corrected, it saves.
    p.DPla.setValue(QStringLiteral("FactorBase"), 30);
    p.DPla.post();
    QCOMPARE(p.storedLineCount(id), 1);
    // An existing line cannot be given such factors either.
    p.DPla.edit();
    p.DPla.setValue(QStringLiteral("FactorBase"), 0);
    QVERIFY(!refusalOf([&] { p.DPla.post(); }).isEmpty());
    QCOMPARE(p.DPla.state(), Dataset::Edit);
    p.DPla.cancel();
    // After cancel DPla is still on the line just saved, so its DETPLAID finds the stored row.
    QCOMPARE(m_f->storedLine(p.DPla.value(QStringLiteral("DETPLAID")).toInt()).value(QStringLiteral("FactorBase")).toInt(),
             30);
}

void TestDataLines::zeroFactorsTogetherAreFine()
{
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    createPayroll(p, QStringLiteral("SALARIOS"));
    const int line = insertLine(employee, {{QStringLiteral("iBase"), 3000.0}, {QStringLiteral("FactorBase"), 0},
                                           {QStringLiteral("FactorTrabajo"), 0}});
    // With both factors zero the line saves and oOrdi is the whole base, 3000.
    QCOMPARE(m_f->storedLine(line).value(QStringLiteral("oOrdi")).toDouble(), 3000.0);
}

void TestDataLines::lineChangesNeedRightEight()
{
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    const int line = insertLine(employee, {{QStringLiteral("iBase"), 3000.0}});
    // Switching to LECT after the line exists; each operation below must fail with the same rights
    // text.
    m_f->signInAs(QStringLiteral("LECT"));
    QCOMPARE(refusalOf([&] { p.DPla.edit(); }), TDatos1::rightsRefusal());
    QCOMPARE(refusalOf([&] { p.DPla.remove(); }), TDatos1::rightsRefusal());
    // append itself is allowed; the refusal comes at post, and cancel then drops the record.
    p.DPla.append();
    p.DPla.setValue(QStringLiteral("PERSONAL"), employee);
    QCOMPARE(refusalOf([&] { p.DPla.post(); }), TDatos1::rightsRefusal());
    p.DPla.cancel();
    // The bulk operations are refused too, without changing anything.
    QCOMPARE(refusalOf([&] { editLine(p, line, {{QStringLiteral("iBase"), 1.0}}); }), TDatos1::rightsRefusal());
    QCOMPARE(refusalOf([&] { updateAllLines(p); }), TDatos1::rightsRefusal());
    QCOMPARE(refusalOf([&] { deleteLines(p, {line}); }), TDatos1::rightsRefusal());
    QCOMPARE(refusalOf([&] { changeDaysWorked(p, {line}, 10); }), TDatos1::rightsRefusal());
    QCOMPARE(refusalOf([&] { deleteAllLines(p); }), TDatos1::rightsRefusal());
    QCOMPARE(refusalOf([&] { applyTransferToAllLines(p); }), TDatos1::rightsRefusal());
    QCOMPARE(refusalOf([&] { addReceipt(p, employee); }), TDatos1::rightsRefusal());
    // Still one line, with its original base.
    QCOMPARE(p.storedLineCount(id), 1);
    QCOMPARE(m_f->storedLine(line).value(QStringLiteral("iBase")).toDouble(), 3000.0);
}

void TestDataLines::bono14LineFollowsTheMarks()
{
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    // Twelve regular lines of 3000 in 2023, one per monthly payroll.
    const QList<int> regular = regularYear(employee, 3000.0, 0.0);
    // A regular payroll one day after the period does not count.
    const int late = m_f->company().addPayroll({{QStringLiteral("FECHA"), QDate(2024, 1, 1).startOfDay()}});
    // If its 9000 were counted, the receipt below would exceed 3000.
    m_f->company().addPayrollLine({{QStringLiteral("PLAID"), late}, {QStringLiteral("PERSONAL"), employee},
                                   {QStringLiteral("oOrdi"), 9000.0}});
    // The BONO 14 period covers all of 2023.
    createPayroll(p, QStringLiteral("BONO 14"), {{QStringLiteral("bono_fecha_inicial"), QDate(2023, 1, 1)},
                                                 {QStringLiteral("bono_fecha_final"), QDate(2023, 12, 31)}});
    // addReceipt saves the receipt line; its 3000 fits 12 × 3000 / 12, with base and incentive
    // bonus left at zero.
    const int line = addReceipt(p, employee);
    QVariantMap stored = m_f->storedLine(line);
    QCOMPARE(stored.value(QStringLiteral("iBono14")).toDouble(), 3000.0);
    QCOMPARE(stored.value(QStringLiteral("Devengado")).toDouble(), 3000.0);
    QCOMPARE(stored.value(QStringLiteral("iBase")).toDouble(), 0.0);
    QCOMPARE(stored.value(QStringLiteral("iBonifi")).toDouble(), 0.0);

    // The inclusion list follows the current line: the twelve lines of the period and this one.
    QVERIFY(p.DPla.locate(QStringLiteral("DETPLAID"), line));
    // Twelve regular lines are listed; the late payroll's line is not.
    QCOMPARE(p.qincbono14.recordCount(), 12);
    QVERIFY(p.qincbono14.locate(QStringLiteral("DETPLAID"), regular.first()));
    p.qincbono14.edit();
    // Lowercase "no" is stored as NO, as inclusionMarkIsNormalised checks.
    p.qincbono14.setValue(QStringLiteral("bono14_incluir"), QStringLiteral("no"));
    p.qincbono14.post();
    // A mark changes nothing by itself.
    QCOMPARE(m_f->storedLine(line).value(QStringLiteral("iBono14")).toDouble(), 3000.0);

    // Resaving the receipt recomputes the bonus from the marks: 11 × 3000 / 12 = 2750, and the
    // advance of 100 leaves a net of 2650.
    p.DPla.edit();
    p.DPla.setValue(QStringLiteral("eAnticipos"), 100.0);
    p.DPla.post();
    stored = m_f->storedLine(line);
    QCOMPARE(stored.value(QStringLiteral("iBono14")).toDouble(), 2750.0);
    QCOMPARE(stored.value(QStringLiteral("Devengado")).toDouble(), 2750.0);
    QCOMPARE(stored.value(QStringLiteral("onet")).toDouble(), 2650.0);
}

void TestDataLines::inclusionMarkIsNormalised_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Only "s" and "si" become SI; any other text, empty included, is stored as NO.
    QTest::newRow("s") << "s" << "SI";
    QTest::newRow("si") << "si" << "SI";
    QTest::newRow("x") << "x" << "NO";
    QTest::newRow("no") << "no" << "NO";
    QTest::newRow("empty") << "" << "NO";
}

void TestDataLines::inclusionMarkIsNormalised()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    // One regular line in a payroll dated inside June 2022, the only line the bonus period below
    // covers.
    const int plaid = m_f->company().addPayroll({{QStringLiteral("FECHA"), QDate(2022, 6, 30).startOfDay()}});
    const int line = m_f->company().addPayrollLine({{QStringLiteral("PLAID"), plaid}, {QStringLiteral("PERSONAL"), employee}});
    createPayroll(p, QStringLiteral("BONO 14"), {{QStringLiteral("bono_fecha_inicial"), QDate(2022, 6, 1)},
                                                 {QStringLiteral("bono_fecha_final"), QDate(2022, 6, 30)}});
    // Creating the receipt makes qincbono14 list the period's lines; the one regular line is its
    // single record.
    addReceipt(p, employee);
    QCOMPARE(p.qincbono14.recordCount(), 1);
    p.qincbono14.edit();
    p.qincbono14.setValue(QStringLiteral("bono14_incluir"), typed);
    p.qincbono14.post();
    // The mark is read from the regular line's database row, not from qincbono14.
    QCOMPARE(m_f->storedLine(line).value(QStringLiteral("bono14_incluir")).toString(), stored);
}

void TestDataLines::aguinaldoReceipt_data()
{
    QTest::addColumn<bool>("withExtra");
    QTest::addColumn<double>("aguinaldo");
    // The expected figures fit 12 × 3000 / 12 × 0.5 = 1500 for ordinary pay; with ag_extra the
    // monthly 50 of overtime adds 12 × 50 / 12 × 0.5 = 25, hence 1525.
    QTest::newRow("ordinary only") << false << 1500.0;
    QTest::newRow("with overtime") << true << 1525.0;
}

void TestDataLines::aguinaldoReceipt()
{
    QFETCH(bool, withExtra);
    QFETCH(double, aguinaldo);
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    regularYear(employee, 3000.0, 50.0);
    createPayroll(p, QStringLiteral("AGUINALDO 50%"), {{QStringLiteral("bono_fecha_inicial"), QDate(2023, 1, 1)},
                                                       {QStringLiteral("bono_fecha_final"), QDate(2023, 12, 31)},
                                                       {QStringLiteral("ag_extra"), withExtra ? 1 : 0}});
    const int line = addReceipt(p, employee);
    // The new receipt is left as DPla's current record.
    QCOMPARE(p.DPla.value(QStringLiteral("DETPLAID")).toInt(), line);
    const QVariantMap stored = m_f->storedLine(line);
    QCOMPARE(stored.value(QStringLiteral("iAguinaldo")).toDouble(), aguinaldo);
    QCOMPARE(stored.value(QStringLiteral("Devengado")).toDouble(), aguinaldo);
    QCOMPARE(stored.value(QStringLiteral("onet")).toDouble(), aguinaldo);
    // The receipt carries only the aguinaldo: periods of 31, no base and no labour quota.
    QCOMPARE(stored.value(QStringLiteral("PerBase")).toDouble(), 31.0);
    QCOMPARE(stored.value(QStringLiteral("PerTrab")).toDouble(), 31.0);
    QCOMPARE(stored.value(QStringLiteral("iBase")).toDouble(), 0.0);
    QCOMPARE(stored.value(QStringLiteral("oLab")).toDouble(), 0.0);
}

QTEST_GUILESS_MAIN(TestDataLines)
#include "tst_data_lines.moc"
