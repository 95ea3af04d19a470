/*
 * Creates a demo company database once, with PayrollDemo::fillCompany as its filler, and checks
 * the payrolls that run writes. One check is that each month up to PayrollDemo::lastMonth has a
 * SALARIOS payroll, plus one Bono 14. Another is that stored results equal a fresh prepareLineSave
 * over the stored inputs; others cover who is paid in which month, the bonus amounts, and that a
 * second createOrRefresh writes nothing. The last opens each November receipt in the receipt
 * window and compares it with storage. initTestCase keeps a ScopedConnection in m_c that scalar()
 * and headers() query; cleanupTestCase drops the database.
 */
#include "payroll/calc/line_calc.h"
#include "payroll/data/payroll_demo.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/windows/amount_text.h"
#include "payroll/windows/receipt_window.h"
#include "payroll_data_helpers.h"
#include "store/company_schema.h"
#include "store/demo_company.h"
#include "store/scoped_connection.h"
#include "program_fixture.h"
#include "test_server.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

using namespace PayrollCalc;

// The demo company's year of payrolls, made on the run that creates it.
class TestDemoPayrolls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void aYearOfMonthlyPayrolls();
    void storedCentsAreTheArithmetic_data();
    void storedCentsAreTheArithmetic();
    void eachMonthPaysThePeopleOfThatMonth();
    void bono14OfJuly();
    void aLaterRunLeavesThePayrollsAlone();
    void novemberReceiptsShowWhatIsStored();

private:
    QVariant scalar(const QString &sql) const;
    QHash<int, PayrollHeaderSettings> headers() const;

    QString m_name;
    std::unique_ptr<ScopedConnection> m_c;
    // The text of every progress step of the creating run; aYearOfMonthlyPayrolls counts the
    // per-payroll steps.
    QStringList m_progress;
};

void TestDemoPayrolls::initTestCase()
{
    m_name = TestServer::uniqueDatabaseName(QStringLiteral("demo_pla"));
    // As pagora-cli demo runs it: the data module of the start-up.
    const auto datos1 = DataStartup::createDatos1();
    const auto report = DemoCompany::createOrRefresh(TestServer::settings(), m_name,
                                                     [this](const ProgressStep &step) { m_progress << step.text; },
                                                     PayrollDemo::fillCompany);
    // All failures are joined into one message, so every failed step is reported, not only the
    // first.
    QVERIFY2(report.failures.isEmpty(), qPrintable(report.failures.join(QLatin1Char('\n'))));
    m_c = std::make_unique<ScopedConnection>(TestServer::settings(m_name), QStringLiteral("demo_pla"));
}

void TestDemoPayrolls::cleanupTestCase()
{
    // m_c is released before the drop, so this suite holds no connection to the database while it
    // is dropped.
    m_c.reset();
    // An empty name means initTestCase stopped before naming a database, so there is nothing to
    // drop.
    if (m_name.isEmpty())
        return;
    ScopedConnection server(TestServer::settings(), QStringLiteral("demo_pla_drop"));
    if (CompanySchema::databaseExists(server.db(), m_name))
        CompanySchema::dropDatabase(server.db(), m_name);
}

QVariant TestDemoPayrolls::scalar(const QString &sql) const
{
    QSqlQuery q(m_c->db());
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

QHash<int, PayrollHeaderSettings> TestDemoPayrolls::headers() const
{
    QHash<int, PayrollHeaderSettings> out;
    QSqlQuery q(m_c->db());
    // Reads every pla row into a PayrollHeaderSettings keyed by IDPLA. Flag columns stored as
    // integers become bools by comparison with 1.
    q.exec(QStringLiteral("SELECT * FROM pla"));
    while (q.next()) {
        auto v = [&q](const char *name) { return q.value(QLatin1String(name)); };
        PayrollHeaderSettings h;
        h.DiasBase = v("DiasBase").toInt();
        h.HorasBase = v("HorasBase").toInt();
        h.ExtrasBase = v("ExtrasBase").toDouble();
        h.ChVaca = v("ChVaca").toInt() == 1;
        h.ChAgui = v("ChAgui").toInt() == 1;
        h.ChBoni = v("ChBoni").toInt() == 1;
        h.ChOtros = v("ChOtros").toInt() == 1;
        h.ChBono14 = v("ChBono14").toInt() == 1;
        h.PorLabIGSS = v("PorLabIGSS").toDouble();
        h.PorPatIGSS = v("PorPatIGSS").toDouble();
        h.pIgss = v("pIgss").toDouble();
        h.pIrtra = v("pIrtra").toDouble();
        h.pIntecap = v("pIntecap").toDouble();
        h.CODCATEGORIA = v("CODCATEGORIA").toString();
        out.insert(v("IDPLA").toInt(), h);
    }
    return out;
}

void TestDemoPayrolls::aYearOfMonthlyPayrolls()
{
    QSqlQuery q(m_c->db());
    QVERIFY(q.exec(QStringLiteral("SELECT Anio, Mes, CODCATEGORIA, Operado, hechopor, aprobado, verifContabilidad, "
                                  "verifAuditoria, PorPatIGSS, (SELECT COUNT(*) FROM detpla WHERE PLAID = IDPLA) "
                                  "FROM pla WHERE CODCATEGORIA = 'SALARIOS' ORDER BY FECHA")));
    // month counts rows in FECHA order, so the nth payroll must carry Mes n; a missing or
    // misplaced month fails at its first mismatch.
    int month = 0;
    while (q.next()) {
        ++month;
        QCOMPARE(q.value(0).toInt(), PayrollDemo::year);
        QCOMPARE(q.value(1).toInt(), month);
        QCOMPARE(q.value(2).toString(), QStringLiteral("SALARIOS"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("ADMIN"));
        // The employer IGSS rate must be exactly 12.67 on every monthly payroll.
        QCOMPARE(q.value(8).toDouble(), 12.67);
        // Each month must have more than 100 lines.
        QVERIFY(q.value(9).toInt() > 100);
        // Every month but the last is signed off and closed; the last is open for editing.
        const bool closed = month < PayrollDemo::lastMonth;
        QCOMPARE(q.value(3).toInt(), closed ? 1 : 0);
        // Columns 5 to 7 are aprobado, verifContabilidad and verifAuditoria: ADMIN in all three
        // for a closed month, empty for the open one.
        for (int signature = 5; signature <= 7; ++signature)
            QCOMPARE(q.value(signature).toString(), closed ? QStringLiteral("ADMIN") : QString());
    }
    QCOMPARE(month, PayrollDemo::lastMonth);
    // One progress step titled "Planilla de " per monthly payroll.
    QCOMPARE(m_progress.filter(QStringLiteral("Planilla de ")).size(), PayrollDemo::lastMonth);
}

void TestDemoPayrolls::storedCentsAreTheArithmetic_data()
{
    QTest::addColumn<QString>("condition");
    // Each row narrows the query to a kind of line with its own arithmetic, so every kind is
    // checked; "1 = 1" takes them all.
    QTest::newRow("every line") << QStringLiteral("1 = 1");
    QTest::newRow("overtime") << QStringLiteral("HorasExtras > 0");
    QTest::newRow("vacations") << QStringLiteral("iVacaciones > 0 AND PerTrab < PerBase");
    QTest::newRow("loan") << QStringLiteral("ePrestamos > 0");
    QTest::newRow("advance") << QStringLiteral("eAnticipos > 0");
    QTest::newRow("legal deductions") << QStringLiteral("eDescLey > 0");
    QTest::newRow("hired in the month") << QStringLiteral("Altas = 'A' AND PerTrab < PerBase");
    QTest::newRow("gone in the month") << QStringLiteral("Altas = 'B'");
    QTest::newRow("paid by periods") << QStringLiteral("PerBase = 40");
}

void TestDemoPayrolls::storedCentsAreTheArithmetic()
{
    QFETCH(QString, condition);
    const QHash<int, PayrollHeaderSettings> settings = headers();
    QSqlQuery q(m_c->db());
    // The regular payrolls; the Bono 14 lines are checked against their period's sums apart.
    QVERIFY(q.exec(QStringLiteral("SELECT DETPLAID, PLAID FROM detpla WHERE %1 AND PLAID IN "
                                  "(SELECT IDPLA FROM pla WHERE CODCATEGORIA = 'SALARIOS') ORDER BY DETPLAID")
                       .arg(condition)));
    int checked = 0;
    while (q.next()) {
        const int detplaid = q.value(0).toInt();
        const PayrollLineInputs in = storedInputs(m_c->db(), detplaid);
        const QVariantMap stored = storedLine(m_c->db(), detplaid);
        // The line is recomputed from its payroll's header settings and its stored inputs.
        // storedResults lists each result column with the value that computation would store.
        const PayrollLineSave save = prepareLineSave(settings.value(q.value(1).toInt()), in);
        for (const auto &[column, value] : storedResults(save))
            QVERIFY2(qFuzzyCompare(1.0 + stored.value(column).toDouble(), 1.0 + value),
                     qPrintable(QStringLiteral("%1 of line %2: %3 stored, %4 computed")
                                    .arg(column)
                                    .arg(detplaid)
                                    .arg(stored.value(column).toDouble(), 0, 'f', 2)
                                    .arg(value, 0, 'f', 2)));
        ++checked;
    }
    // Guards against a condition that matches no line, which would otherwise pass without checking
    // anything.
    QVERIFY2(checked > 0, "no demo line of this kind");
}

void TestDemoPayrolls::eachMonthPaysThePeopleOfThatMonth()
{
    const QString lineOf = QStringLiteral(
        "SELECT COUNT(*) FROM detpla d JOIN pla p ON p.IDPLA = d.PLAID JOIN pers e ON e.CODEMP = d.PERSONAL WHERE ");
    // Nobody is paid before being hired or after leaving.
    QCOMPARE(scalar(lineOf + QStringLiteral("e.FechaIngreso > p.FECHA")).toInt(), 0);
    // Cutting FECHA to the first of its month lets the month of FechaFin itself still carry a
    // line.
    QCOMPARE(scalar(lineOf + QStringLiteral("e.Laborando = 0 AND e.FechaFin < DATE_FORMAT(p.FECHA, '%Y-%m-01')")).toInt(), 0);
    // People who left during the year were paid until they left, the month they left included.
    QVERIFY(scalar(lineOf + QStringLiteral("e.Laborando = 0")).toInt() > 0);
    // Every line in the month of departure must be marked Altas 'B'; the count of lines that are
    // not must be zero.
    QCOMPARE(scalar(lineOf + QStringLiteral("e.Laborando = 0 AND YEAR(e.FechaFin) = 2026 AND MONTH(e.FechaFin) = p.Mes "
                                             "AND d.Altas <> 'B'"))
                 .toInt(),
             0);
    // One line per employee and month.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT PLAID, PERSONAL FROM detpla GROUP BY PLAID, PERSONAL "
                                   "HAVING COUNT(*) > 1) AS twice"))
                 .toInt(),
             0);
    // The November payroll pays every employee working today.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM pers WHERE Laborando = 1 AND CODEMP NOT IN "
                                   "(SELECT d.PERSONAL FROM detpla d JOIN pla p ON p.IDPLA = d.PLAID WHERE p.Mes = 11)"))
                 .toInt(),
             0);
}

void TestDemoPayrolls::bono14OfJuly()
{
    const QString bono14 = QStringLiteral("SELECT IDPLA FROM pla WHERE CODCATEGORIA = 'BONO 14'");
    // Exactly one Bono 14 payroll.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) AS b").arg(bono14)).toInt(), 1);
    // The expected string gives the payment date, the period's first and last day, a zero labour
    // IGSS rate, PlanillaBono set and Operado 0, so the bonus payroll is still open.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', DATE(FECHA), DATE(bono_fecha_inicial), DATE(bono_fecha_final), "
                                   "PorLabIGSS, PlanillaBono, Operado) FROM pla WHERE CODCATEGORIA = 'BONO 14'"))
                 .toString(),
             QStringLiteral("2026-07-15|2025-07-01|2026-06-30|0|1|0"));
    const QString lines = QStringLiteral("SELECT COUNT(*) FROM detpla d JOIN pers e ON e.CODEMP = d.PERSONAL "
                                         "WHERE d.PLAID = (%1)").arg(bono14);
    QVERIFY(scalar(lines).toInt() > 100);
    // Nobody hired after the payment date has a line on it.
    QCOMPARE(scalar(lines + QStringLiteral(" AND e.FechaIngreso > '2026-07-15'")).toInt(), 0);
    // Each Bono 14 is the employee's ordinary pay of January to June over twelve (the demo has
    // no payroll before January), to the half cent that separates the rounding rules.
    QCOMPARE(scalar(lines + QStringLiteral(
                        " AND ABS(d.iBono14 - (SELECT IFNULL(SUM(r.oOrdi), 0) FROM detpla r JOIN pla rp ON rp.IDPLA = r.PLAID "
                        "WHERE r.PERSONAL = d.PERSONAL AND rp.CODCATEGORIA = 'SALARIOS' AND rp.FECHA <= '2026-06-30' "
                        "AND r.bono14_incluir = 'SI') / 12) > 0.0051"))
                 .toInt(),
             0);
    // Over 100 positive bonuses, so the tolerance check above is not passed by lines that are all
    // zero.
    QVERIFY(scalar(lines + QStringLiteral(" AND d.iBono14 > 0")).toInt() > 100);
}

void TestDemoPayrolls::aLaterRunLeavesThePayrollsAlone()
{
    const int lines = scalar(QStringLiteral("SELECT COUNT(*) FROM detpla")).toInt();
    const double net = scalar(QStringLiteral("SELECT SUM(onet) FROM detpla")).toDouble();
    bool filledAgain = false;
    // An empty progress callback and a filler that only records being called: on an existing
    // database the filler must not run.
    const auto report = DemoCompany::createOrRefresh(
        TestServer::settings(), m_name, {},
        [&filledAgain](const ConnectionSettings &, const Progress &) { filledAgain = true; });
    QVERIFY(report.failures.isEmpty());
    QVERIFY(!filledAgain);
    // lastMonth monthly payrolls plus the single Bono 14.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM pla")).toInt(), PayrollDemo::lastMonth + 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM detpla")).toInt(), lines);
    QCOMPARE(scalar(QStringLiteral("SELECT SUM(onet) FROM detpla")).toDouble(), net);
}

// Every receipt of the open November payroll, opened in the receipt window as the clerk opens
// it: each computed amount shown is the stored one, to the cent (about a third of them
// fall on a half cent of their 4-decimal arithmetic).
void TestDemoPayrolls::novemberReceiptsShowWhatIsStored()
{
    // A fresh data module is connected to the demo database and signed in as the demo user, so the
    // window reads the data the way the program does.
    const auto datos1 = DataStartup::createDatos1();
    datos1->connect(TestServer::settings(m_name));
    QVERIFY(datos1->loadSEG(QString::fromUtf8(DemoCompany::userCode)));
    PayrollData &p = Payroll();
    const int november = scalar(QStringLiteral("SELECT IDPLA FROM pla WHERE FECHA = '2026-11-30'")).toInt();
    PayrollOps::loadPayroll(p, november);
    QVERIFY(p.DPla.recordCount() > 100);
    // Each receipt box name is paired with the detpla column whose stored amount it must show, as
    // formatted by AmountText::money.
    const QList<std::pair<const char *, const char *>> boxes{
        {"cOrdi", "oOrdi"}, {"cExtra", "oExtra"}, {"cBruto", "oBruto"}, {"cLab", "oLab"},
        {"Dev", "Devengado"}, {"Ded", "Deducido"}, {"Net", "onet"}};
    int lines = 0;
    for (p.DPla.first(); !p.DPla.eof(); p.DPla.next()) {
        const QVariantMap stored = storedLine(m_c->db(), p.DPla.value(QStringLiteral("DETPLAID")).toInt());
        // A window is built for each record, so it opens on DPla's current line, as the clerk
        // opens it.
        Tfrecibo window(p);
        window.show();
        for (const auto &[box, column] : boxes)
            QVERIFY2(window.box(QLatin1String(box))->text() == AmountText::money(stored.value(QLatin1String(column)).toDouble()),
                     qPrintable(QStringLiteral("line %1, %2: %3 shown, %4 stored")
                                    .arg(stored.value(QStringLiteral("DETPLAID")).toInt())
                                    .arg(QLatin1String(box), window.box(QLatin1String(box))->text())
                                    .arg(stored.value(QLatin1String(column)).toDouble(), 0, 'f', 4)));
        ++lines;
    }
    // The loop visited every record of the payroll.
    QCOMPARE(lines, p.DPla.recordCount());
    datos1->disconnect();
}

QTEST_MAIN(TestDemoPayrolls)
#include "tst_demo_payrolls.moc"
