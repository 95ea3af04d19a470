/*
 * Checks the salary book against a test database built once in initTestCase: three workers, 2025
 * payrolls made in reverse month order so payroll ids do not follow the months, and a 2024 payroll
 * whose lines carry the number 99. Pure calculations are checked by data-driven rows. Line
 * numbering is checked in the database through lines(), which puts a worker's lines in the book's
 * order. The Tdr1 datasets are opened with parameters and read field by field. Prints are checked
 * by swapping the presenter or printer callback for one that renders a PDF, then measuring where
 * words land. The command-line tests run pagora-cli as a separate process.
 */
#include "report_test_helpers.h"
#include "test_company.h"

#include "data_startup.h"
#include "reports/data/salary_book.h"
#include "reports/data/tdr1.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QtTest>

#include <algorithm>
#include <memory>

// The legal salary book: the amounts of its lines, the numbering of the rows, the header and
// content datasets, and where the positioned prints put each line on the sheet.
class TestSalaryBook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void bookPay_data();
    void bookPay();
    void identityNumber_data();
    void identityNumber();
    void chosenMonths_data();
    void chosenMonths();

    void numberingWrapsAfterTheLinesPerPage();
    void numberingLeavesOtherYearsAndWorkers();
    void numberingRefusesAWorkerWithoutLines();
    void ageCountsWholeYears_data();
    void ageCountsWholeYears();
    void headerKeepsTheIdentityText();
    void contentLineWithoutBasePeriod();
    void printsRefuseWithoutLines_data();
    void printsRefuseWithoutLines();

    void linePrintsAtItsRow_data();
    void linePrintsAtItsRow();
    void fullBookStartsWithTheHeaderPage();

    void cliNumbersAndPrintsTheChosenMonths();
    void cliRefusals_data();
    void cliRefusals();

private:
    // Outcome of one pagora-cli run: the exit code and the whole standard output and error,
    // decoded as UTF-8; code stays -1 only if nothing is assigned.
    struct Result {
        int code = -1;
        QString out, err;
    };
    Result cli(const QStringList &arguments);
    // The book's lines of one worker in the order the book prints them: (DETPLAID, Linea).
    QList<std::pair<int, int>> lines(int codemp, int year) const;
    // Creates a payroll for the month and returns its id; each call makes a new payroll, even for
    // a month that already has one.
    int payroll(int year, int month);

    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<TDatos1> m_datos;
    // Taken from m_datos once it has connected; it is used only while m_datos lives.
    Tdr1 *m_dr1 = nullptr;
    // Holds the PDFs rendered by the print tests; the files are overwritten from test to test.
    QTemporaryDir m_dir;
    int m_full = 0;      // 30 lines in 2025
    int m_short = 0;     // January to April 2025, February without a base period
    int m_none = 0;      // no line in 2025
    QMap<int, int> m_shortLine;   // month -> line of m_short
};

namespace {

// A null QVariant that still has the double type, so a data row can expect an empty amount; the
// tests compare only its nullness.
QVariant nullDouble()
{
    return QVariant(QMetaType::fromType<double>());
}

} // namespace

void TestSalaryBook::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    TestCompany &c = *m_company;
    // Twenty-five lines per page is what the numbering and line-position tests expect. The company
    // name is looked for on the full book's header page.
    c.exec(QStringLiteral("UPDATE Datos SET NumeroLineasLibroSalarios = 25, RazonSocial = 'Empresa del Libro, S.A.'"));
    // The user numbers differ between the two users. The command line logs in as PERS by default,
    // and the refusal rows use PLA to get the permission message.
    c.addUser(QStringLiteral("PERS"), QStringLiteral("clave"), false, {14});
    c.addUser(QStringLiteral("PLA"), QStringLiteral("clave"), false, {7});
    // The identity text with a parenthesis exercises the "from the parenthesis" rule; m_short's
    // plain text exercises the "less the last character" rule.
    m_full = c.addEmployee({{QStringLiteral("apellido"), QStringLiteral("Libro")}, {QStringLiteral("nombre"), QStringLiteral("Ana")},
                            {QStringLiteral("CedulaVecindad"), QStringLiteral("A-1 12345 (1234567890101)")},
                            {QStringLiteral("Nacionalidad"), QStringLiteral("Guatemalteca")}});
    m_short = c.addEmployee({{QStringLiteral("apellido"), QStringLiteral("Meses")}, {QStringLiteral("nombre"), QStringLiteral("Beto")},
                             {QStringLiteral("CedulaVecindad"), QStringLiteral("2345678901234")}});
    m_none = c.addEmployee({{QStringLiteral("apellido"), QStringLiteral("Nadie")}, {QStringLiteral("nombre"), QStringLiteral("Ceci")}});

    // Payrolls made late in the year first: ids do not follow the months.
    QList<int> payrolls;
    // Twelve months times two, plus six: 30 payrolls, so January to June have three payrolls each
    // and the year has 30 lines, five more than one page.
    for (int month = 12; month >= 1; --month)
        payrolls << payroll(2025, month) << payroll(2025, month);
    for (int month = 6; month >= 1; --month)
        payrolls << payroll(2025, month);
    // Each line has PerBase equal to PerTrab on an iBase of 3000, so its ordinary pay is 3000,
    // printed as "3,000.00".
    for (int id : payrolls)
        c.addPayrollLine({{QStringLiteral("PLAID"), id}, {QStringLiteral("PERSONAL"), m_full}, {QStringLiteral("iBase"), 3000.0},
                          {QStringLiteral("PerBase"), 30.0}, {QStringLiteral("PerTrab"), 30.0},
                          {QStringLiteral("Transferencia"), QStringLiteral("TRF")}});
    // Another year and another worker keep their numbers.
    const int old = payroll(2024, 12);
    // Lines of 2024 numbered 99, for m_full and for m_none, show that numbering 2025 leaves them
    // alone.
    c.addPayrollLine({{QStringLiteral("PLAID"), old}, {QStringLiteral("PERSONAL"), m_full}, {QStringLiteral("Linea"), 99}});
    c.addPayrollLine({{QStringLiteral("PLAID"), old}, {QStringLiteral("PERSONAL"), m_none}, {QStringLiteral("Linea"), 99}});

    // Each month gets a fresh payroll. Ordinary pay is 3000 × 15 / 30 = 1500, Devengado 1500 + 250
    // bonus = 1750, Deducido 72.45 + 0.01 = 72.46 and onet 1750 − 72.46 = 1677.54.
    for (int month = 1; month <= 4; ++month) {
        QVariantMap line{{QStringLiteral("PLAID"), payroll(2025, month)}, {QStringLiteral("PERSONAL"), m_short},
                         {QStringLiteral("iBase"), 3000.0},  {QStringLiteral("PerBase"), 30.0},
                         {QStringLiteral("PerTrab"), 15.0},  {QStringLiteral("iBonifi"), 250.0},
                         {QStringLiteral("oLab"), 72.45},    {QStringLiteral("aLab"), 0.01},
                         {QStringLiteral("Devengado"), 1750.0}, {QStringLiteral("Deducido"), 72.46},
                         {QStringLiteral("onet"), 1677.54},
                         {QStringLiteral("Transferencia"), QStringLiteral("T-%1").arg(month)}};
        // With no base period the ordinary pay is empty, so the earned amount is the 250 bonus
        // plus 100 vacation = 350, and the net is 350 − 72.46 = 277.54.
        if (month == 2) {
            line[QStringLiteral("PerBase")] = 0.0;
            line[QStringLiteral("iVacaciones")] = 100.0;
            line[QStringLiteral("Devengado")] = 350.0;
            line[QStringLiteral("onet")] = 277.54;
        }
        // Keeps each month's line id so the tests can locate that month's row in the content
        // dataset.
        m_shortLine[month] = c.addPayrollLine(line);
    }

    // The data module reads its startup directory from PAGORA_SOURCE_DIR, connects to the test
    // company and runs its ready hooks before the Tdr1 module is fetched.
    m_datos = DataStartup::createDatos1();
    m_datos->DirectorioArranque = qEnvironmentVariable("PAGORA_SOURCE_DIR") + QLatin1Char('/');
    m_datos->connect(c.settings());
    m_datos->runServerReadyHooks();
    m_dr1 = m_datos->module<Tdr1>();
    QVERIFY(m_dr1);
}

void TestSalaryBook::cleanupTestCase()
{
    // The data module is released before the company whose connection settings it used.
    m_datos.reset();
    m_company.reset();
}

int TestSalaryBook::payroll(int year, int month)
{
    // The 28th exists in every month, February included.
    return m_company->addPayroll({{QStringLiteral("FECHA"), QDate(year, month, 28).startOfDay()},
                                  {QStringLiteral("Anio"), year}, {QStringLiteral("Mes"), month}});
}

QList<std::pair<int, int>> TestSalaryBook::lines(int codemp, int year) const
{
    // Reads every line of the worker in the year with its payroll's month and id. A line that has
    // never been numbered reads 0.
    QSqlQuery q(m_company->db());
    q.prepare(QStringLiteral("SELECT d.DETPLAID, d.Linea, pla.Mes, pla.IDPLA FROM detpla d JOIN pla ON pla.IDPLA = d.PLAID"
                             " WHERE d.PERSONAL = :e AND pla.Anio = :y"));
    q.bindValue(QStringLiteral(":e"), codemp);
    q.bindValue(QStringLiteral(":y"), year);
    q.exec();
    struct Row {
        int id, linea, month, payroll;
    };
    QList<Row> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
    // The book's order: month, then payroll, then line.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return std::tie(a.month, a.payroll, a.id) < std::tie(b.month, b.payroll, b.id);
    });
    QList<std::pair<int, int>> out;
    for (const Row &r : rows)
        out.append({r.id, r.linea});
    return out;
}

TestSalaryBook::Result TestSalaryBook::cli(const QStringList &arguments)
{
    // PAGORA_CLAVE carries the password given to both users in initTestCase. The connection
    // options go after the test's own arguments, and PERS is added only when the row names no
    // user.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PAGORA_CLAVE"), QStringLiteral("clave"));
    p.setProcessEnvironment(env);
    const ConnectionSettings s = m_company->settings();
    QStringList all = arguments;
    all << QStringLiteral("--servidor") << s.host << QStringLiteral("--puerto") << QString::number(s.port)
        << QStringLiteral("--base") << m_company->name();
    if (!all.contains(QStringLiteral("--usuario")))
        all << QStringLiteral("--usuario") << QStringLiteral("PERS");
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pagora-cli"), all);
    // Waits up to two minutes. The exit code and output are read whether or not the process
    // finished.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void TestSalaryBook::bookPay_data()
{
    QTest::addColumn<double>("iBase");
    QTest::addColumn<double>("perBase");
    QTest::addColumn<double>("perTrab");
    QTest::addColumn<double>("diasBase");
    QTest::addColumn<double>("horasBase");
    QTest::addColumn<double>("horasExtras");
    QTest::addColumn<QVariant>("ordinary");
    QTest::addColumn<double>("overtime");
    // Overtime factor 1.5 throughout.
    QTest::newRow("half a month, ten hours") << 3000.0 << 30.0 << 15.0 << 30.0 << 8.0 << 10.0 << QVariant(1500.0) << 187.5;
    // Ordinary pay is iBase × PerTrab / PerBase: 1000 × 7 / 30 = 233.333…, kept to four decimals.
    QTest::newRow("ordinary on the 4-decimal step") << 1000.0 << 30.0 << 7.0 << 30.0 << 8.0 << 0.0 << QVariant(233.3333) << 0.0;
    // Overtime is iBase / days / hours × factor × extra hours: 3000 / 30 / 8 × 1.5 × 4 = 75, even
    // without a base period.
    QTest::newRow("no base period: ordinary empty") << 3000.0 << 0.0 << 15.0 << 30.0 << 8.0 << 4.0 << nullDouble() << 75.0;
    QTest::newRow("no base pay: both empty or 0") << 0.0 << 30.0 << 15.0 << 30.0 << 8.0 << 4.0 << nullDouble() << 0.0;
    QTest::newRow("no base days: no overtime") << 3000.0 << 30.0 << 30.0 << 0.0 << 8.0 << 4.0 << QVariant(3000.0) << 0.0;
    QTest::newRow("no base hours: no overtime") << 3000.0 << 30.0 << 30.0 << 30.0 << 0.0 << 4.0 << QVariant(3000.0) << 0.0;
    // Days, hours and overtime hours enter as whole numbers, halves to even.
    QTest::newRow("29.5 days, 7.5 hours, 2.5 extra") << 3000.0 << 30.0 << 30.0 << 29.5 << 7.5 << 2.5 << QVariant(3000.0) << 37.5;
    QTest::newRow("3.5 extra hours are 4") << 3000.0 << 30.0 << 30.0 << 30.0 << 8.0 << 3.5 << QVariant(3000.0) << 75.0;
    QTest::newRow("30.4 days are 30") << 3000.0 << 30.0 << 30.0 << 30.4 << 8.0 << 4.0 << QVariant(3000.0) << 75.0;
    // A base that rounds to zero makes the division fail: 0, not infinity.
    QTest::newRow("0.4 base days round to 0") << 3000.0 << 30.0 << 30.0 << 0.4 << 8.0 << 4.0 << QVariant(3000.0) << 0.0;
    QTest::newRow("0.5 base hours round to 0") << 3000.0 << 30.0 << 30.0 << 30.0 << 0.5 << 4.0 << QVariant(3000.0) << 0.0;
    // 1e300 / 1e-300 overflows, so ordinary pay is 0 rather than empty. 1e-300 base days round to
    // 0, so there is no overtime.
    QTest::newRow("a quotient beyond any amount") << 1e300 << 1e-300 << 1.0 << 1e-300 << 1e-300 << 1.0 << QVariant(0.0) << 0.0;
    // Negative inputs are not refused: 3000 × −3 / 30 = −300 and 12.5 × 1.5 × −2 = −37.5.
    QTest::newRow("negative worked days") << 3000.0 << 30.0 << -3.0 << 30.0 << 8.0 << -2.0 << QVariant(-300.0) << -37.5;
}

void TestSalaryBook::bookPay()
{
    QFETCH(double, iBase);
    QFETCH(double, perBase);
    QFETCH(double, perTrab);
    QFETCH(double, diasBase);
    QFETCH(double, horasBase);
    QFETCH(double, horasExtras);
    QFETCH(QVariant, ordinary);
    QFETCH(double, overtime);
    const QVariant cordi = SalaryBook::ordinaryPay(iBase, perBase, perTrab);
    // Nullness is compared first; a value is compared only when one is expected.
    QCOMPARE(cordi.isNull(), ordinary.isNull());
    if (!ordinary.isNull())
        QCOMPARE(cordi.toDouble(), ordinary.toDouble());
    QCOMPARE(SalaryBook::overtimePay(iBase, diasBase, horasBase, 1.5, horasExtras), overtime);
}

void TestSalaryBook::identityNumber_data()
{
    QTest::addColumn<QString>("cedula");
    QTest::addColumn<QString>("number");
    // The rows show the rule: the text after the first "(" (or all of it when there is none), less
    // its last character.
    QTest::newRow("registry and identity number") << "A-1 12345 (1234567890101)" << "1234567890101";
    QTest::newRow("no parentheses: less the last character") << "1234567890101" << "123456789010";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("only an opening parenthesis") << "(" << "";
    // With two parentheses the result runs from the first one, so 17 characters come out.
    QTest::newRow("from the first parenthesis") << "N-1 (2) (1234567890101)" << "2) (1234567890101";
}

void TestSalaryBook::identityNumber()
{
    QFETCH(QString, cedula);
    QFETCH(QString, number);
    QCOMPARE(SalaryBook::identityNumber(cedula), number);
}

void TestSalaryBook::chosenMonths_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<int>>("months");
    // Months are split on commas and trimmed, and empty pieces are dropped. Only whole numbers 1
    // to 12 are kept, as the last row shows.
    QTest::newRow("March and April") << "3, 4," << QList<int>{3, 4};
    QTest::newRow("December alone") << "12," << QList<int>{12};
    QTest::newRow("blanks around") << " 5 ,  7 " << QList<int>{5, 7};
    QTest::newRow("nothing chosen") << "" << QList<int>{};
    QTest::newRow("not months") << "0, 13, x, -1, 6" << QList<int>{6};
}

void TestSalaryBook::chosenMonths()
{
    QFETCH(QString, answer);
    QFETCH(QList<int>, months);
    // values() carries no order, so the result is sorted before it is compared.
    QList<int> got = SalaryBook::chosenMonths(answer).values();
    std::sort(got.begin(), got.end());
    QCOMPARE(got, months);
}

void TestSalaryBook::numberingWrapsAfterTheLinesPerPage()
{
    // numberLines returns how many lines it numbered. The numbers run 1 to 25 and then start
    // again, so the 30 lines end 1 to 5.
    QCOMPARE(SalaryBook::numberLines(m_datos->c(), m_full, 2025), 30);
    const auto book = lines(m_full, 2025);
    QCOMPARE(book.size(), 30);
    for (int i = 0; i < book.size(); ++i)
        QCOMPARE(book[i].second, i < 25 ? i + 1 : i - 24);
    QCOMPARE(book[26].second, 2);   // the 27th line of the year

    // The lines per page are read again each time.
    m_company->exec(QStringLiteral("UPDATE Datos SET NumeroLineasLibroSalarios = 10"));
    SalaryBook::numberLines(m_datos->c(), m_full, 2025);
    QCOMPARE(lines(m_full, 2025)[26].second, 7);
    // Back to 25 per page and renumbered, because later tests rely on the line numbers in the
    // database.
    m_company->exec(QStringLiteral("UPDATE Datos SET NumeroLineasLibroSalarios = 25"));
    SalaryBook::numberLines(m_datos->c(), m_full, 2025);
}

void TestSalaryBook::numberingLeavesOtherYearsAndWorkers()
{
    SalaryBook::numberLines(m_datos->c(), m_full, 2025);
    QCOMPARE(lines(m_full, 2024).value(0).second, 99);
    QCOMPARE(lines(m_none, 2024).value(0).second, 99);
    // m_short has had no numbering yet, so its first line still reads 0; the command-line test
    // numbers it later.
    QCOMPARE(lines(m_short, 2025).value(0).second, 0);   // not numbered yet
}

void TestSalaryBook::numberingRefusesAWorkerWithoutLines()
{
    try {
        // m_none has lines only in 2024, so numbering 2025 throws UserError.
        SalaryBook::numberLines(m_datos->c(), m_none, 2025);
        QFAIL("numbered");
    } catch (const UserError &e) {
        QCOMPARE(e.message(), QStringLiteral("No hay ningun registro seleccionado ..."));
    }
    // The refused call must leave the worker's other years untouched.
    QCOMPARE(lines(m_none, 2024).value(0).second, 99);
}

void TestSalaryBook::ageCountsWholeYears_data()
{
    QTest::addColumn<QVariant>("birth");
    QTest::addColumn<QVariant>("age");
    // The expected ages are built from today's date, so they stay correct on any run day.
    const QDate today = QDate::currentDate();
    QTest::newRow("30th birthday today") << QVariant(today.addYears(-30)) << QVariant(30);
    // Seven leap days make these more than 30 times 365 days: still 29 until the birthday.
    QTest::newRow("30th birthday tomorrow") << QVariant(today.addYears(-30).addDays(1)) << QVariant(29);
    QTest::newRow("30th birthday in five days") << QVariant(today.addYears(-30).addDays(5)) << QVariant(29);
    QTest::newRow("born yesterday") << QVariant(today.addDays(-1)) << QVariant(0);
    QTest::newRow("no birth date") << QVariant(QMetaType::fromType<QDate>()) << QVariant();
}

void TestSalaryBook::ageCountsWholeYears()
{
    QFETCH(QVariant, birth);
    QFETCH(QVariant, age);
    // Each row adds a new worker with only a birth date, so the header dataset returns exactly one
    // record for it.
    const int who = m_company->addEmployee({{QStringLiteral("fechaNacimiento"), birth}});
    // The parameter is changed only on a closed dataset; opening it again runs the query for the
    // new worker.
    m_dr1->qlsenc.close();
    m_dr1->qlsenc.setParam(QStringLiteral("codemp"), who);
    m_dr1->qlsenc.open();
    QCOMPARE(m_dr1->qlsenc.recordCount(), 1);
    const QVariant edad = m_dr1->qlsenc.value(QStringLiteral("Edad"));
    QCOMPARE(edad.isNull(), age.isNull());
    if (!age.isNull())
        QCOMPARE(edad.toInt(), age.toInt());
}

void TestSalaryBook::headerKeepsTheIdentityText()
{
    // The termination date shows in dd/MM/yyyy only while Laborando is 1. With 0 the field is
    // empty.
    m_company->exec(QStringLiteral("UPDATE pers SET Laborando = 1, FechaFin = '2025-06-30' WHERE CODEMP = %1").arg(m_full));
    Dataset &h = m_dr1->qlsenc;
    h.close();
    h.setParam(QStringLiteral("codemp"), m_full);
    h.open();
    // The header keeps the whole identity text, parentheses and all; only the content lines cut it
    // down to the number.
    QCOMPARE(h.value(QStringLiteral("ccedula")).toString(), QStringLiteral("A-1 12345 (1234567890101)"));
    QCOMPARE(h.value(QStringLiteral("cFinFecha")).toString(), QStringLiteral("30/06/2025"));
    m_company->exec(QStringLiteral("UPDATE pers SET Laborando = 0 WHERE CODEMP = %1").arg(m_full));
    // refresh runs the query again with the same parameters, so the changed pers row is read.
    h.refresh();
    QCOMPARE(h.value(QStringLiteral("cFinFecha")).toString(), QString());
    // Writes a settled state back so the worker stays employed without an end date for later
    // tests.
    m_company->exec(QStringLiteral("UPDATE pers SET Laborando = 1, FechaFin = NULL WHERE CODEMP = %1").arg(m_full));
}

void TestSalaryBook::contentLineWithoutBasePeriod()
{
    Dataset &c = m_dr1->qlslibro;
    c.close();
    // The primero and ultimo bounds are set wide; recordCount confirms that all four of m_short's
    // lines come back.
    c.setParams({{QStringLiteral("codemp"), m_short}, {QStringLiteral("anio"), 2025}, {QStringLiteral("primero"), 0},
                 {QStringLiteral("ultimo"), 1000000000}});
    c.open();
    QCOMPARE(c.recordCount(), 4);
    QVERIFY(c.locate(QStringLiteral("DETPLAID"), m_shortLine[2]));
    QVERIFY(c.field(QStringLiteral("cordi")).isNull());
    QCOMPARE(c.value(QStringLiteral("dev")).toDouble(), 350.0);   // bonus and vacation only
    QCOMPARE(c.value(QStringLiteral("clab")).toDouble(), 72.46);
    QCOMPARE(c.value(QStringLiteral("net")).toDouble(), 350.0 - 72.46);
    QCOMPARE(c.value(QStringLiteral("cmes")).toString(), QStringLiteral("FEBRERO"));
    // The content rule for text without parentheses: "2345678901234" less its last character.
    QCOMPARE(c.value(QStringLiteral("cCedula")).toString(), QStringLiteral("234567890123"));
    QVERIFY(c.locate(QStringLiteral("DETPLAID"), m_shortLine[3]));
    QCOMPARE(c.value(QStringLiteral("cordi")).toDouble(), 1500.0);
    QCOMPARE(c.value(QStringLiteral("dev")).toDouble(), 1750.0);

    c.close();
    // Only codemp changes; the year and bounds set before stay in force.
    c.setParam(QStringLiteral("codemp"), m_full);
    c.open();
    QCOMPARE(c.value(QStringLiteral("cCedula")).toString(), QStringLiteral("1234567890101"));
}

void TestSalaryBook::printsRefuseWithoutLines_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("content") << 0;
    QTest::newRow("full book") << 1;
    QTest::newRow("selected months") << 2;
    QTest::newRow("one line") << 3;
}

void TestSalaryBook::printsRefuseWithoutLines()
{
    QFETCH(int, which);
    bool shown = false;
    // Both callbacks only raise a flag, so a refused print must fail before anything is shown or
    // printed.
    m_dr1->setPresenter([&](Tdr1 &, const QString &) { shown = true; });
    m_dr1->setPrinter([&](Tdr1 &, const QString &) { shown = true; });
    try {
        switch (which) {
        case 0: m_dr1->print_LibroSalariosContenido(m_none, 2025, 1000000, 0); break;
        case 1: m_dr1->print_LibroSalariosCompleto(m_none, 2025, 1000000, 0); break;
        case 2: m_dr1->print_LibroSalariosMeses(m_none, 2025, QStringLiteral("3, 4,")); break;
        // A line id that m_short does not have, taken well beyond the ids created, makes the
        // one-line print find no record.
        default: m_dr1->print_LibroSalariosLinea(m_short, 2025, m_shortLine[1] + 100000); break;
        }
        QFAIL("printed");
    } catch (const UserError &e) {
        // The one-line print is expected to word its message with an accent; the other three are
        // expected without one.
        QCOMPARE(e.message(), which == 3 ? QStringLiteral("No hay ningún registro seleccionado ...")
                                         : QStringLiteral("No hay ningun registro seleccionado ..."));
    }
    QVERIFY(!shown);
}

void TestSalaryBook::linePrintsAtItsRow_data()
{
    QTest::addColumn<bool>("perPayroll");
    QTest::addColumn<int>("index");   // in the book's order of the 30 lines
    for (int index : {0, 12, 24, 26}) {
        QTest::addRow("line %d of the list", index + 1) << false << index;
        QTest::addRow("payroll variant, line %d", index + 1) << true << index;
    }
}

void TestSalaryBook::linePrintsAtItsRow()
{
    QFETCH(bool, perPayroll);
    QFETCH(int, index);
    // Numbers the lines first so that Linea matches the 25-per-page numbering, whichever tests ran
    // before.
    SalaryBook::numberLines(m_datos->c(), m_full, 2025);
    const auto [id, linea] = lines(m_full, 2025)[index];
    const QString pdf = m_dir.filePath(QStringLiteral("linea.pdf"));
    QFile::remove(pdf);
    QString title;
    m_dr1->setPrinter([&](Tdr1 &module, const QString &t) {
        title = t;
        // The printer callback is the only place the report is rendered, and the title it gets
        // shows that it was called.
        module.rpt.renderPdf(pdf);
    });
    if (perPayroll)
        m_dr1->print_LibroSalariosLineaPlanilla(m_full, 2025, id);
    else
        m_dr1->print_LibroSalariosLinea(m_full, 2025, id);
    QVERIFY(!title.isEmpty());
    QCOMPARE(pdfPageCount(pdf), 1);
    // The line's number in the first column: its top at the page header plus Linea rows.
    const QList<PdfWord> words = pdfWords(pdf);
    PdfWord number;
    for (const PdfWord &w : words)
        if (w.text == QString::number(linea) && w.box.left() < 49 * 0.75)
            number = w;
    QVERIFY2(!number.text.isEmpty(), qPrintable(pdfPageText(pdf, 0)));
    // For Linea 2, the list variant expects 147 + 2 × 18 = 183 pixels, which is 137.25 points,
    // within half a point.
    const double top = perPayroll ? 200 + linea * 19 : 147 + linea * 18;
    QVERIFY2(qAbs(number.box.top() - top * 0.75) <= 0.5,
             qPrintable(QStringLiteral("top %1, expected %2").arg(number.box.top()).arg(top * 0.75)));
    const QString page = pdfPageText(pdf, 0);
    QVERIFY2(page.contains(QStringLiteral("3,000.00")), qPrintable(page));
    // The payroll variant has no transfer column.
    QCOMPARE(page.contains(QStringLiteral("TRF")), !perPayroll);
}

void TestSalaryBook::fullBookStartsWithTheHeaderPage()
{
    const QString pdf = m_dir.filePath(QStringLiteral("completo.pdf"));
    // The full book goes through the presenter, not the printer.
    m_dr1->setPresenter([&](Tdr1 &module, const QString &) { module.rpt.renderPdf(pdf); });
    m_dr1->print_LibroSalariosCompleto(m_short, 2025, 1000000, 0);
    // One header page and one content page for m_short's four months.
    QCOMPARE(pdfPageCount(pdf), 2);
    // The PDF draws "fi" as one ligature glyph.
    const QString header = pdfPageText(pdf, 0).replace(QChar(0xFB01), QLatin1String("fi"));
    for (const char *caption : {"Libro de Salarios", "Empresa del Libro, S.A.", "Nombre del trabajador:", "Meses, Beto",
                                "No. de Afiliación IGSS:", "Fecha de Terminación de Contrato:", "Ordinario",
                                "Líquido", "Vacaciones", "TRANSFERENCIA", "2345678901234"})
        QVERIFY2(header.contains(QString::fromUtf8(caption)), caption);
    const QString content = pdfPageText(pdf, 1);
    QVERIFY2(content.contains(QStringLiteral("ENERO")) && content.contains(QStringLiteral("ABRIL")), qPrintable(content));
    // The first line under the 60 mm left for the printed heading (5 mm margin).
    const PdfWord january = findWord(pdfWords(pdf), QStringLiteral("ENERO"), 1);
    // 65 mm is 184.3 points and 75 mm is 212.6 points; January's row must start between the two.
    QVERIFY(january.box.top() > (5 + 60) / 25.4 * 72);
    QVERIFY(january.box.top() < (5 + 70) / 25.4 * 72);
}

void TestSalaryBook::cliNumbersAndPrintsTheChosenMonths()
{
    Result r = cli({QStringLiteral("libro"), QStringLiteral("numerar"), QStringLiteral("--empleado"), QString::number(m_short),
                    QStringLiteral("--anio"), QStringLiteral("2025")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(lines(m_short, 2025).value(3).second, 4);

    const QString pdf = m_dir.filePath(QStringLiteral("meses.pdf"));
    r = cli({QStringLiteral("imprimir"), QStringLiteral("libro"), QStringLiteral("--empleado"), QString::number(m_short),
             QStringLiteral("--anio"), QStringLiteral("2025"), QStringLiteral("--meses"), QStringLiteral("3,4"),
             QStringLiteral("--pdf"), pdf});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QList<PdfWord> words = pdfWords(pdf);
    // Page index 1 is the content page after the header page. Its image is checked for ink under
    // each month's word box.
    const QImage page = pdfPage(pdf, 1, 100);
    // Every line keeps its row (220 pixels of heading, 20 per line); only March and April are inked.
    const QStringList months{QStringLiteral("ENERO"), QStringLiteral("FEBRERO"), QStringLiteral("MARZO"), QStringLiteral("ABRIL")};
    for (int i = 0; i < months.size(); ++i) {
        const PdfWord w = findWord(words, months[i]);
        QVERIFY2(!w.text.isEmpty(), qPrintable(months[i]));
        // March at i = 2 expects (220 + 40) × 0.75 = 195 points.
        QVERIFY2(qAbs(w.box.top() - (220 + 20 * i) * 0.75) <= 0.5, qPrintable(QStringLiteral("%1 at %2").arg(months[i]).arg(w.box.top())));
        // January and February are in the text layer at their rows but draw no dark pixels; only
        // the chosen months are inked.
        if (i < 2)
            QCOMPARE(darkPixels(page, w.box, 100), 0);
        else
            QVERIFY(darkPixels(page, w.box, 100) > 10);
    }
}

void TestSalaryBook::cliRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // No refusal may write this file; the test checks afterwards that it does not exist.
    const QString pdf = QDir::temp().filePath(QStringLiteral("pagora-libro-no-se-escribe.pdf"));
    const QString none = QStringLiteral("NONE");
    const QString noLines = QStringLiteral("No hay ningun registro seleccionado ...");
    // Refusals found by the book itself exit with 1; usage errors in the arguments exit with 2, as
    // the rows show.
    QTest::newRow("numbering without lines") << QStringList{QStringLiteral("libro"), QStringLiteral("numerar"), QStringLiteral("--empleado"), none, QStringLiteral("--anio"), QStringLiteral("2025")}
                                             << 1 << noLines;
    QTest::newRow("book without lines") << QStringList{QStringLiteral("imprimir"), QStringLiteral("libro"), QStringLiteral("--empleado"), none, QStringLiteral("--anio"), QStringLiteral("2025"), QStringLiteral("--pdf"), pdf}
                                        << 1 << noLines;
    QTest::newRow("full book without lines") << QStringList{QStringLiteral("imprimir"), QStringLiteral("libro"), QStringLiteral("--completo"), QStringLiteral("--empleado"), none, QStringLiteral("--anio"), QStringLiteral("2025"), QStringLiteral("--pdf"), pdf}
                                             << 1 << noLines;
    QTest::newRow("numbering without the right") << QStringList{QStringLiteral("libro"), QStringLiteral("numerar"), QStringLiteral("--empleado"), none, QStringLiteral("--anio"), QStringLiteral("2025"), QStringLiteral("--usuario"), QStringLiteral("PLA")}
                                                 << 1 << QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
    QTest::newRow("numbering without a year") << QStringList{QStringLiteral("libro"), QStringLiteral("numerar"), QStringLiteral("--empleado"), none}
                                              << 2 << QStringLiteral("Falta la opción --anio (vea pagora-cli imprimir --help).");
    QTest::newRow("a year that is no number") << QStringList{QStringLiteral("libro"), QStringLiteral("numerar"), QStringLiteral("--empleado"), none, QStringLiteral("--anio"), QStringLiteral("dos mil")}
                                              << 2 << QStringLiteral("La opción --anio espera un número, no \"dos mil\".");
    QTest::newRow("unknown book command") << QStringList{QStringLiteral("libro"), QStringLiteral("borrar")}
                                          << 2 << QStringLiteral("Orden desconocida: borrar (vea pagora-cli libro --help).");
    QTest::newRow("months and header page") << QStringList{QStringLiteral("imprimir"), QStringLiteral("libro"), QStringLiteral("--completo"), QStringLiteral("--meses"), QStringLiteral("3"), QStringLiteral("--empleado"), QStringLiteral("SHORT"), QStringLiteral("--anio"), QStringLiteral("2025"), QStringLiteral("--pdf"), pdf}
                                            << 2 << QStringLiteral("Use --completo o --meses, no los dos.");
    // Month 13 is dropped by the month parsing, which leaves no month chosen.
    QTest::newRow("no month chosen") << QStringList{QStringLiteral("imprimir"), QStringLiteral("libro"), QStringLiteral("--meses"), QStringLiteral("13"), QStringLiteral("--empleado"), QStringLiteral("SHORT"), QStringLiteral("--anio"), QStringLiteral("2025"), QStringLiteral("--pdf"), pdf}
                                     << 1 << QStringLiteral("No ha seleccionado ningún mes ...");
}

void TestSalaryBook::cliRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    // The NONE and SHORT placeholders become the ids of m_none and m_short before the run.
    arguments.replaceInStrings(QStringLiteral("NONE"), QString::number(m_none));
    arguments.replaceInStrings(QStringLiteral("SHORT"), QString::number(m_short));
    const Result r = cli(arguments);
    QCOMPARE(r.code, code);
    // Standard error must hold exactly the message and one newline.
    QCOMPARE(r.err, message + QLatin1Char('\n'));
    QVERIFY(!QFile::exists(QDir::temp().filePath(QStringLiteral("pagora-libro-no-se-escribe.pdf"))));
}

// Runs the private slots in the order they are declared, after initTestCase, which is the order
// the shared data relies on.
QTEST_MAIN(TestSalaryBook)
#include "tst_salary_book.moc"
