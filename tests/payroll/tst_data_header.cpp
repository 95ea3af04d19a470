/*
 * Checks payroll headers: the defaults a new header gets, the columns a save recomputes, which
 * signed-in users may create, edit, sign, close or delete, and the server's guard on historical
 * payrolls. One PayrollFixture is shared by all test functions. init signs in as ADMIN and clears
 * the PayrollData's b_mpla flag before each one, because sign raises that flag and a test that
 * stops midway could leave it set. The users are fixture codes, and the data tags pair some of
 * them with the right numbers they hold. Refusals are compared as PayrollTexts strings captured by
 * refusalOf.
 */
#include "refusal.h"
#include "payroll_data_helpers.h"

#include "payroll/data/payroll_lock.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/data/payroll_texts.h"
#include "store/user_error.h"

#include <QtTest>

#include <memory>

using namespace PayrollOps;

// Payroll headers: defaults, what a save rewrites, who may change, sign, close and delete them.
class TestDataHeader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void newHeaderHasTheDefaults();
    void bonusPayrollsKeepNoQuotas_data();
    void bonusPayrollsKeepNoQuotas();
    void saveRewritesYearMonthAndEmployerTotal();
    void createNeedsRightEight();
    void displayIndex();

    void signatures_data();
    void signatures();
    void signerWithoutRightEightChangesNothingElse();
    void historicalTwiceAndItsRefusals();
    void historicalNeedsRightNineteen();
    void stateChangedByAnotherUserIsNotToggledBack();

    void deleteTakesTheLinesAlong();
    void refusedDeleteKeepsHeaderAndLines_data();
    void refusedDeleteKeepsHeaderAndLines();
    void failedDeleteRollsBackTheLines();

private:
    // Runs a scalar query with :id bound to the given id and returns the result as an int, so
    // COUNT(*) and single-column checks read alike.
    int count(const QString &sql, int id) const;

    std::unique_ptr<PayrollFixture> m_f;
};

void TestDataHeader::initTestCase() { m_f = std::make_unique<PayrollFixture>(); }

void TestDataHeader::cleanupTestCase() { m_f.reset(); }

void TestDataHeader::init()
{
    m_f->signInAs(QStringLiteral("ADMIN"));
    // A flag left set by a failed test would let the next test edit without rights.
    m_f->payroll().b_mpla = false;
}

int TestDataHeader::count(const QString &sql, int id) const
{
    return m_f->company().scalar(sql, {{QStringLiteral("id"), id}}).toInt();
}

void TestDataHeader::newHeaderHasTheDefaults()
{
    // The creator is CAPT, so hechopor must hold CAPT rather than ADMIN.
    m_f->signInAs(QStringLiteral("CAPT"));
    PayrollData &p = m_f->payroll();
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    QVERIFY(id > 0);
    QCOMPARE(p.payrollId(), id);

    const QDate today = QDate::currentDate();
    // The employer total PorPatIGSS of 12.67 is pIgss 10.67 + pIrtra 1.0 + pIntecap 1.0.
    const QVariantMap expected{
        {QStringLiteral("Anio"), today.year()}, {QStringLiteral("Mes"), today.month()},
        {QStringLiteral("Operado"), 0},         {QStringLiteral("PorLabIGSS"), 4.83},
        {QStringLiteral("PorPatIGSS"), 12.67},  {QStringLiteral("pIgss"), 10.67},
        {QStringLiteral("pIrtra"), 1.0},        {QStringLiteral("pIntecap"), 1.0},
        {QStringLiteral("ChOrd"), 1},           {QStringLiteral("ChExtra"), 1},
        {QStringLiteral("ChVaca"), 0},          {QStringLiteral("ChAgui"), 0},
        {QStringLiteral("ChBoni"), 0},          {QStringLiteral("ChOtros"), 0},
        {QStringLiteral("ChBono14"), 0},        {QStringLiteral("DiasBase"), 30},
        {QStringLiteral("HorasBase"), 8},       {QStringLiteral("ExtrasBase"), 1.5},
        {QStringLiteral("Boni"), 250.0},        {QStringLiteral("PlanillaBono"), 0},
        {QStringLiteral("PlanillaAguinaldo"), 0}, {QStringLiteral("ag_ordinario"), 1},
        {QStringLiteral("ag_extra"), 0},        {QStringLiteral("ag_otras_boni"), 0},
        {QStringLiteral("ag_boni"), 0},         {QStringLiteral("ag_ot_ing"), 0},
        {QStringLiteral("CODCATEGORIA"), QStringLiteral("SALARIOS")},
        {QStringLiteral("hechopor"), QStringLiteral("CAPT")},
    };
    // The column name is spliced into the query, because a placeholder can only bind values.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant stored = m_f->company().scalar(
            QStringLiteral("SELECT %1 FROM pla WHERE IDPLA = :id").arg(it.key()), {{QStringLiteral("id"), id}});
        // Doubles are compared numerically; other values are compared as strings, so int and
        // string columns match whatever variant type the driver returns.
        if (it.value().typeId() == QMetaType::Double)
            QVERIFY2(stored.toDouble() == it.value().toDouble(), qPrintable(it.key()));
        else
            QVERIFY2(stored.toString() == it.value().toString(), qPrintable(it.key()));
    }
    // Only the date part of FECHA is checked, since the time of creation varies.
    QCOMPARE(m_f->company().scalar(QStringLiteral("SELECT DATE(FECHA) FROM pla WHERE IDPLA = :id"),
                                   {{QStringLiteral("id"), id}}).toDate(),
             today);
    QCOMPARE(p.storedLineCount(id), 0);
}

void TestDataHeader::bonusPayrollsKeepNoQuotas_data()
{
    QTest::addColumn<QString>("category");
    QTest::newRow("bono 14") << QStringLiteral("BONO 14");
    QTest::newRow("aguinaldo") << QStringLiteral("AGUINALDO 50%");
    // The lower-case row shows the category is recognized after upper-casing; the check at 527
    // confirms it is stored upper-cased.
    QTest::newRow("lower case") << QStringLiteral("aguinaldo 50%");
}

void TestDataHeader::bonusPayrollsKeepNoQuotas()
{
    QFETCH(QString, category);
    PayrollData &p = m_f->payroll();
    const int id = createPayroll(p, category);
    QCOMPARE(p.category(), category.toUpper());
    // A later save must not bring the default quotas back, so all five quota columns stay 0 after
    // editing the title.
    p.Pla.edit();
    p.Pla.setValue(QStringLiteral("Titulo_Planilla"), QStringLiteral("Otra vez"));
    p.Pla.post();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pla WHERE IDPLA = :id AND PorLabIGSS = 0 AND PorPatIGSS = 0 "
                                  "AND pIgss = 0 AND pIrtra = 0 AND pIntecap = 0"),
                   id),
             1);
}

void TestDataHeader::saveRewritesYearMonthAndEmployerTotal()
{
    PayrollData &p = m_f->payroll();
    const int id = createPayroll(p, QStringLiteral("SALARIOS"), {{QStringLiteral("FECHA"), QDate(2014, 1, 31)}});
    // Year and month are derived from FECHA on save: Anio * 100 + Mes for 31 Jan 2014 gives
    // 201401.
    QCOMPARE(count(QStringLiteral("SELECT Anio * 100 + Mes FROM pla WHERE IDPLA = :id"), id), 201401);

    p.Pla.edit();
    p.Pla.setValue(QStringLiteral("FECHA"), QDate(2013, 12, 15));
    p.Pla.setValue(QStringLiteral("pIgss"), 10.5);
    // A stale total is never kept: the save adds the three employer quotas again.
    p.Pla.setValue(QStringLiteral("PorPatIGSS"), 99.0);
    p.Pla.post();
    QCOMPARE(count(QStringLiteral("SELECT Anio * 100 + Mes FROM pla WHERE IDPLA = :id"), id), 201312);
    QCOMPARE(m_f->company().scalar(QStringLiteral("SELECT PorPatIGSS FROM pla WHERE IDPLA = :id"),
                                   {{QStringLiteral("id"), id}}).toDouble(),
             12.5);
}

void TestDataHeader::createNeedsRightEight()
{
    m_f->signInAs(QStringLiteral("LECT"));
    PayrollData &p = m_f->payroll();
    const int before = m_f->company().scalar(QStringLiteral("SELECT COUNT(*) FROM pla")).toInt();
    QCOMPARE(refusalOf([&] { createPayroll(p, QStringLiteral("SALARIOS")); }), TDatos1::rightsRefusal());
    // Also through the dataset itself.
    p.openPayroll(0);
    // The rights check sits on the dataset's append too, and a refused append leaves Pla in Browse
    // with no row added.
    QCOMPARE(refusalOf([&] { p.Pla.append(); }), TDatos1::rightsRefusal());
    QCOMPARE(p.Pla.state(), Dataset::Browse);
    QCOMPARE(m_f->company().scalar(QStringLiteral("SELECT COUNT(*) FROM pla")).toInt(), before);
}

void TestDataHeader::displayIndex()
{
    PayrollData &p = m_f->payroll();
    const int id = m_f->company().addPayroll({{QStringLiteral("FECHA"), QDate(2024, 3, 5).startOfDay()},
                                              {QStringLiteral("Titulo_Planilla"), QStringLiteral("Marzo")}});
    loadPayroll(p, id);
    // The display index joins the id, the date as dd/MM/yyyy and the title.
    QCOMPARE(p.Pla.value(QStringLiteral("cindice")).toString(), QStringLiteral("%1 - 05/03/2024 - Marzo").arg(id));
    // An id 1000 above a freshly added one is used as a payroll that does not exist.
    QCOMPARE(refusalOf([&] { loadPayroll(p, id + 1000); }), PayrollTexts::unknownPayroll.arg(id + 1000));
}

void TestDataHeader::signatures_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("granted");
    // The Signature values pass through the data table as ints and are cast back in signatures().
    const int management = int(Signature::Management);
    const int accounting = int(Signature::Accounting);
    const int audit = int(Signature::Audit);
    QTest::newRow("management by 12") << "GER" << management << "aprobado" << true;
    QTest::newRow("accounting by 11") << "CONT" << accounting << "verifContabilidad" << true;
    QTest::newRow("audit by 13") << "AUD" << audit << "verifAuditoria" << true;
    QTest::newRow("accounting by 12") << "GER" << accounting << "verifContabilidad" << false;
    QTest::newRow("audit by 11") << "CONT" << audit << "verifAuditoria" << false;
    QTest::newRow("management by 8 alone") << "CAPT" << management << "aprobado" << false;
    QTest::newRow("management by 7 alone") << "LECT" << management << "aprobado" << false;
    QTest::newRow("programmer") << "ADMIN" << audit << "verifAuditoria" << true;
}

void TestDataHeader::signatures()
{
    QFETCH(QString, user);
    QFETCH(int, which);
    QFETCH(QString, column);
    QFETCH(bool, granted);
    PayrollData &p = m_f->payroll();
    // The payroll is created as ADMIN before switching user, so only the signing right is under
    // test.
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    m_f->signInAs(user);
    const QString error = refusalOf([&] { sign(p, Signature(which)); });
    QCOMPARE(error, granted ? QString() : PayrollTexts::noSignRight);
    // Whether granted or refused, sign ends with the bypass flag down and Pla back in Browse.
    QVERIFY(!p.b_mpla);
    QCOMPARE(p.Pla.state(), Dataset::Browse);
    const QVariant signedBy = m_f->company().scalar(QStringLiteral("SELECT %1 FROM pla WHERE IDPLA = :id").arg(column),
                                                    {{QStringLiteral("id"), id}});
    // A refused signature leaves the column empty, and a granted one stores the signer's code.
    QCOMPARE(signedBy.toString(), granted ? user : QString());
}

void TestDataHeader::signerWithoutRightEightChangesNothingElse()
{
    PayrollData &p = m_f->payroll();
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    m_f->signInAs(QStringLiteral("GER"));
    // GER holds a signing right but cannot edit the header directly.
    QCOMPARE(refusalOf([&] { p.Pla.edit(); }), PayrollTexts::noWriteRight);
    QCOMPARE(p.Pla.state(), Dataset::Browse);
    sign(p, Signature::Management);
    // The bypass ended with the signature.
    QVERIFY(!p.b_mpla);
    // After signing, direct edits are still refused; the signature opened no lasting write access.
    QCOMPARE(refusalOf([&] { p.Pla.edit(); }), PayrollTexts::noWriteRight);
    QCOMPARE(m_f->company().scalar(QStringLiteral("SELECT aprobado FROM pla WHERE IDPLA = :id"),
                                   {{QStringLiteral("id"), id}}).toString(),
             QStringLiteral("GER"));
}

void TestDataHeader::historicalTwiceAndItsRefusals()
{
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    const int line = m_f->company().addPayrollLine({{QStringLiteral("PLAID"), id}, {QStringLiteral("PERSONAL"), employee}});
    m_f->signInAs(QStringLiteral("HIST"));
    // toggleHistorical returns the new state: true once the payroll is closed.
    QVERIFY(toggleHistorical(p));
    QCOMPARE(count(QStringLiteral("SELECT Operado FROM pla WHERE IDPLA = :id"), id), 1);
    // Closing keeps the loaded lines in DPla.
    QVERIFY(p.DPla.locate(QStringLiteral("DETPLAID"), line));

    // Nothing of a historical payroll changes, whoever asks.
    m_f->signInAs(QStringLiteral("ADMIN"));
    QCOMPARE(refusalOf([&] { p.Pla.edit(); }), PayrollTexts::historical);
    QCOMPARE(refusalOf([&] { sign(p, Signature::Management); }), PayrollTexts::historical);
    QVERIFY(!p.b_mpla);
    QCOMPARE(refusalOf([&] { deletePayroll(p); }), PayrollTexts::historical);
    QCOMPARE(refusalOf([&] { p.DPla.edit(); }), PayrollTexts::historical);
    QCOMPARE(refusalOf([&] { p.DPla.remove(); }), PayrollTexts::historical);
    // Bulk operations on a historical payroll have their own message, separate from the one for
    // single edits.
    QCOMPARE(refusalOf([&] { deleteAllLines(p); }), PayrollTexts::historicalBulk);
    QCOMPARE(refusalOf([&] { applyTransferToAllLines(p); }), PayrollTexts::historicalBulk);
    QCOMPARE(p.storedLineCount(id), 1);

    // The server guards it too, against any client: plain statements on another connection.
    TestCompany &other = m_f->company();
    // Fills %1 with the payroll id and %2 with the line id. The pla statements add "%2 > 0" so
    // that every statement uses both placeholders.
    auto sql = [&](const char *statement) { return QString::fromLatin1(statement).arg(id).arg(line); };
    for (const char *statement : {"UPDATE detpla SET iBase = iBase + 1 WHERE PLAID = %1 AND DETPLAID = %2",
                                  "DELETE FROM detpla WHERE PLAID = %1 AND DETPLAID = %2",
                                  "INSERT INTO detpla (PLAID, PERSONAL) VALUES (%1, %2)",
                                  "UPDATE pla SET Titulo_Planilla = 'X', Operado = 0 WHERE IDPLA = %1 AND %2 > 0",
                                  "DELETE FROM pla WHERE IDPLA = %1 AND %2 > 0"})
        QCOMPARE(refusalOf([&] { other.exec(sql(statement)); }), PayrollTexts::historical);
    QCOMPARE(p.storedLineCount(id), 1);
    // The Bono 14 mark and the salary-book number of a closed line may still change.
    other.exec(sql("UPDATE detpla SET bono14_incluir = 'NO', Linea = 3 WHERE PLAID = %1 AND DETPLAID = %2"));

    // No session variable lifts the server's guard: the one the yearly recomputation once used
    // is an ordinary variable now (the recomputation reopens and closes the payroll instead).
    QCOMPARE(refusalOf([&] {
                 Dataset::exec(p.db(), QStringLiteral("SET @pagora_recalculo = 1"));
                 Dataset::exec(p.db(), sql("UPDATE detpla SET iBase = 1 WHERE PLAID = %1 AND DETPLAID = %2"));
             }),
             PayrollTexts::historical);
    // Clears the variable on this connection so it does not carry over to later test functions.
    Dataset::exec(p.db(), QStringLiteral("SET @pagora_recalculo = NULL"));

    m_f->signInAs(QStringLiteral("HIST"));
    // Toggling again reopens the payroll and returns false; the edit and cancel that follow show
    // the header is editable again.
    QVERIFY(!toggleHistorical(p));
    QCOMPARE(count(QStringLiteral("SELECT Operado FROM pla WHERE IDPLA = :id"), id), 0);
    p.Pla.edit();
    p.Pla.cancel();
}

void TestDataHeader::historicalNeedsRightNineteen()
{
    PayrollData &p = m_f->payroll();
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    m_f->signInAs(QStringLiteral("CAPT"));
    // CAPT may edit headers but not close them, so Operado stays 0.
    QCOMPARE(refusalOf([&] { toggleHistorical(p); }), TDatos1::rightsRefusal());
    QCOMPARE(count(QStringLiteral("SELECT Operado FROM pla WHERE IDPLA = :id"), id), 0);
    p.Pla.close();
    // With Pla closed and CAPT still signed in, the refusal is noPayroll, not the rights one. The
    // loaded-payroll check therefore comes before the rights check.
    QCOMPARE(refusalOf([&] { toggleHistorical(p); }), PayrollTexts::noPayroll);
}

// The clerk closes the payroll the window shows as open; another user closed it meanwhile: the
// click must not reopen it.
void TestDataHeader::stateChangedByAnotherUserIsNotToggledBack()
{
    PayrollData &p = m_f->payroll();
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    m_f->signInAs(QStringLiteral("HIST"));
    // The payroll is closed behind the dataset, so p still shows it open.
    m_f->company().exec(QStringLiteral("UPDATE pla SET Operado = 1 WHERE IDPLA = %1").arg(id));
    QVERIFY(!p.isHistorical());
    // The toggle is refused with the state actually found, and the dataset is refreshed to it.
    QCOMPARE(refusalOf([&] { toggleHistorical(p); }), PayrollTexts::stateChangedMeanwhile.arg(PayrollTexts::stateHistorical));
    QCOMPARE(count(QStringLiteral("SELECT Operado FROM pla WHERE IDPLA = :id"), id), 1);
    QVERIFY(p.isHistorical());   // shown as it is now
    // With the view now current, the next toggle reopens the payroll.
    QVERIFY(!toggleHistorical(p));
    QCOMPARE(count(QStringLiteral("SELECT Operado FROM pla WHERE IDPLA = :id"), id), 0);
}

void TestDataHeader::deleteTakesTheLinesAlong()
{
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    const int id = createPayroll(p, QStringLiteral("SALARIOS"));
    const int other = m_f->company().addPayroll();
    // Two lines for this payroll and one for another, so the delete is shown to reach only its own
    // lines.
    for (int plaid : {id, id, other})
        m_f->company().addPayrollLine({{QStringLiteral("PLAID"), plaid}, {QStringLiteral("PERSONAL"), employee}});
    loadPayroll(p, id);
    m_f->signInAs(QStringLiteral("CAPT"));
    deletePayroll(p);
    // After deletion no payroll stays loaded.
    QVERIFY(!p.isPayrollLoaded());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pla WHERE IDPLA = :id"), id), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = :id"), id), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = :id"), other), 1);
}

void TestDataHeader::refusedDeleteKeepsHeaderAndLines_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("historical");
    QTest::addColumn<QString>("message");
    QTest::newRow("without right 8") << "LECT" << false << TDatos1::rightsRefusal();
    QTest::newRow("historical") << "ADMIN" << true << PayrollTexts::historical;
}

void TestDataHeader::refusedDeleteKeepsHeaderAndLines()
{
    QFETCH(QString, user);
    QFETCH(bool, historical);
    QFETCH(QString, message);
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    const int id = m_f->company().addPayroll();
    m_f->company().addPayrollLine({{QStringLiteral("PLAID"), id}, {QStringLiteral("PERSONAL"), employee}});
    // Closed after its lines went in, as the program closes a payroll.
    m_f->company().exec(QStringLiteral("UPDATE pla SET Operado = %1 WHERE IDPLA = %2").arg(historical ? 1 : 0).arg(id));
    loadPayroll(p, id);
    m_f->signInAs(user);
    QCOMPARE(refusalOf([&] { deletePayroll(p); }), message);
    // A refused delete leaves the payroll loaded.
    QCOMPARE(p.payrollId(), id);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pla WHERE IDPLA = :id"), id), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = :id"), id), 1);
}

void TestDataHeader::failedDeleteRollsBackTheLines()
{
    PayrollData &p = m_f->payroll();
    const int employee = m_f->company().addEmployee();
    const int id = m_f->company().addPayroll();
    m_f->company().addPayrollLine({{QStringLiteral("PLAID"), id}, {QStringLiteral("PERSONAL"), employee}});
    loadPayroll(p, id);
    // The server refuses the header's delete after the lines went: both stay.
    m_f->company().exec(QStringLiteral("CREATE TRIGGER test_pla_bd BEFORE DELETE ON pla FOR EACH ROW "
                                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'borrado bloqueado'"));
    const QString error = refusalOf([&] { deletePayroll(p); });
    // The trigger is dropped before any assertion, so a failed check cannot leave it blocking
    // later deletes.
    m_f->company().exec(QStringLiteral("DROP TRIGGER test_pla_bd"));
    QVERIFY2(error.contains(QStringLiteral("borrado bloqueado")), qPrintable(error));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pla WHERE IDPLA = :id"), id), 1);
    // The line is still stored, so the lines' delete was undone together with the refused header
    // delete.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = :id"), id), 1);
}

QTEST_GUILESS_MAIN(TestDataHeader)
#include "tst_data_header.moc"
