/*
 * Exercises TDatos1 against a scratch company database that TestCompany builds: connecting and
 * reconnecting, loading and signing in a user through SEG, checking rights with DetPermiso, and
 * the defaults, lookups, filters and error handling of the shared datasets. initTestCase seeds
 * users in several states once. Every test then shares one TDatos1 and one database, and relies on
 * init to reconnect when an earlier test left the module disconnected. Because state carries over,
 * most tests close and reopen a dataset, or empty a table, before asserting on its rows. Tests
 * that build a second TDatos1 set the global Datos1 back by hand afterwards.
 */
#include "test_company.h"

#include "store/datos1.h"
#include "store/password_hash.h"
#include "store/user_error.h"

#include <QtTest>

#include <memory>

// The shared data module without the personnel rules: connection, sign-in row, rights check,
// the shared datasets' definitions and the hooks other modules use.
class TestDatos1 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // Connection lifecycle and the global Datos1 pointer.
    void globalPointerFollowsTheInstance();
    void failedConnectionThrowsAndStaysDisconnected();
    void reconnectRepointsEveryDataset();
    void disconnectClosesDatasetsAndDropsRights();

    // Finding and signing in a user through SEG.
    void loadSEGFindsOnlyActiveUsers_data();
    void loadSEGFindsOnlyActiveUsers();
    void signInChecksThePassword_data();
    void signInChecksThePassword();
    void legacyPasswordIsRestoredHashed();

    // Rights checks and the hook that runs on refusal.
    void detPermiso_data();
    void detPermiso();
    void refusalRunsTheHookThenThrows();
    void refusedWithoutUser();

    // Definitions, defaults and behaviour of the shared datasets.
    void persLoadsWithUnknownCodes_data();
    void persLoadsWithUnknownCodes();
    void equalOrderListedByName();
    void newUserDefaultsAndHashedPassword();
    void newCompanyRowDefaults();
    void companyRowFilterIgnoresCase();
    void serverRejectionLeavesRowInEdit();
    void permitsByWholeDays();
    void attachedModuleAndItsDatasets();

private:
    // Owns the database every test runs against; cleanupTestCase resets it only after m_data.
    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<TDatos1> m_data;
};

void TestDatos1::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    // ADMIN gets true as the third argument and no rights list; the detPermiso rows expect it to
    // pass every right, with all op columns left at 0.
    m_company->addUser(QStringLiteral("ADMIN"), QStringLiteral("clave"), true);
    // ANA holds rights 3 and 15 only, which the detPermiso and refusal tests rely on.
    m_company->addUser(QStringLiteral("ANA"), QStringLiteral("secreta"), false, {3, 15});
    m_company->addUser(QStringLiteral("NULO"), QStringLiteral("x"), false, {15});
    // NULO's op15 and op3 are set to NULL so that a NULL right column can be checked, rather than
    // a 0.
    m_company->exec(QStringLiteral("UPDATE emp SET op15 = NULL, op3 = NULL WHERE codemp = 'NULO'"));
    m_company->addUser(QStringLiteral("BAJA"), QStringLiteral("x"), true, {1, 2, 3});
    // BAJA holds rights but is made inactive, so loadSEG and signIn must not find it.
    m_company->exec(QStringLiteral("UPDATE emp SET Activo = 0 WHERE codemp = 'BAJA'"));
    m_company->addUser(QStringLiteral("VIEJO"), QStringLiteral("x"));
    // VIEJO's password is overwritten with plain text, standing for a row stored before hashing;
    // legacyPasswordIsRestoredHashed depends on it.
    m_company->exec(QStringLiteral("UPDATE emp SET Contrasenia = 'antigua' WHERE codemp = 'VIEJO'"));
    // Built after the seed data exists; constructing it sets the global Datos1, as
    // globalPointerFollowsTheInstance checks.
    m_data = std::make_unique<TDatos1>();
}

void TestDatos1::cleanupTestCase()
{
    m_data.reset();
    m_company.reset();
}

void TestDatos1::init()
{
    // Reconnects only when needed, because failedConnectionThrowsAndStaysDisconnected leaves the
    // module disconnected.
    if (!m_data->isConnected())
        m_data->connect(m_company->settings());
    // The hook set in refusalRunsTheHookThenThrows captures a local by reference, so it must not
    // outlive that test.
    m_data->beforeRefusal = nullptr;
}

void TestDatos1::globalPointerFollowsTheInstance()
{
    QCOMPARE(Datos1, m_data.get());
    {
        // A second instance takes over the global pointer and gets its own connection name, so the
        // two don't share a connection.
        TDatos1 other;
        QCOMPARE(Datos1, &other);
        QVERIFY(other.connectionName() != m_data->connectionName());
    }
    // Destroying the newer instance clears the global instead of pointing it back at the older
    // one, so the next line restores it for the tests that follow.
    QCOMPARE(Datos1, nullptr);
    Datos1 = m_data.get();
}

void TestDatos1::failedConnectionThrowsAndStaysDisconnected()
{
    ConnectionSettings wrong = m_company->settings();
    // A database name that can't exist, so the connection attempt fails on the server side.
    wrong.database = m_company->name() + QStringLiteral("_no_existe");
    QString error;
    // tryConnect reports failure through its return value and the error text; connect reports the
    // same failure by throwing UserError.
    QVERIFY(!m_data->tryConnect(wrong, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!m_data->isConnected());
    QVERIFY_THROWS_EXCEPTION(UserError, m_data->connect(wrong));
    QVERIFY(!m_data->isConnected());
    // Opening a dataset while disconnected throws UserError instead of quietly staying closed.
    QVERIFY_THROWS_EXCEPTION(UserError, m_data->Deptos.open());
}

void TestDatos1::reconnectRepointsEveryDataset()
{
    // The row is added through TestCompany, outside the module, so the dataset only sees it after
    // it is opened.
    m_company->addDepartment(QStringLiteral("RECONEXION"));
    m_data->Deptos.open();
    QVERIFY(m_data->Deptos.locate(QStringLiteral("Departamento"), QStringLiteral("RECONEXION")));

    // Calling connect while already connected reconnects: datasets come back closed, and once
    // reopened they use the module's connection name.
    m_data->connect(m_company->settings());
    QVERIFY(m_data->isConnected());
    QVERIFY(!m_data->Deptos.isOpen());
    m_data->Deptos.open();
    QVERIFY(m_data->Deptos.locate(QStringLiteral("Departamento"), QStringLiteral("RECONEXION")));
    QCOMPARE(m_data->Deptos.database().connectionName(), m_data->connectionName());
    QCOMPARE(m_data->c().databaseName(), m_company->name());
}

void TestDatos1::disconnectClosesDatasetsAndDropsRights()
{
    // ADMIN is loaded first so that rights would be granted, which makes the refusal after
    // disconnecting meaningful.
    QVERIFY(m_data->loadSEG(QStringLiteral("ADMIN")));
    m_data->Pts.open();
    QSignalSpy closing(m_data.get(), &TDatos1::disconnecting);
    m_data->disconnect();
    QCOMPARE(closing.count(), 1);
    QVERIFY(!m_data->isConnected());
    QVERIFY(!m_data->Pts.isOpen());
    QVERIFY(!m_data->SEG.isOpen());
    QVERIFY(!m_data->DetPermiso(3, false));
    // The spy count stays at 1, so a second disconnect emits nothing.
    m_data->disconnect();   // a second time is harmless
    QCOMPARE(closing.count(), 1);

    QSignalSpy opened(m_data.get(), &TDatos1::connected);
    // Reconnecting emits connected once and leaves the module connected for the tests that follow.
    m_data->connect(m_company->settings());
    QCOMPARE(opened.count(), 1);
}

void TestDatos1::loadSEGFindsOnlyActiveUsers_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("found");
    QTest::newRow("active") << "ANA" << true;
    // The code lookup ignores case.
    QTest::newRow("code in another case") << "ana" << true;
    QTest::newRow("inactive") << "BAJA" << false;
    QTest::newRow("unknown") << "NADIE" << false;
    // The quoted text must be compared as a literal code, so the appended OR condition matches no
    // row.
    QTest::newRow("quote in the code") << "ANA' OR '1'='1" << false;
}

void TestDatos1::loadSEGFindsOnlyActiveUsers()
{
    QFETCH(QString, code);
    QFETCH(bool, found);
    QCOMPARE(m_data->loadSEG(code), found);
    // For "ana" this shows that the stored row was loaded: its Nombre reads "ANA", not the code as
    // typed.
    if (found)
        QCOMPARE(m_data->SEG.field(QStringLiteral("Nombre")).asString(), QStringLiteral("ANA"));
}

void TestDatos1::signInChecksThePassword_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("right password") << "ANA" << "secreta" << true;
    // The password comparison is case-sensitive.
    QTest::newRow("wrong password") << "ANA" << "Secreta" << false;
    QTest::newRow("empty password") << "ANA" << "" << false;
    // An inactive user is refused even with the right password.
    QTest::newRow("inactive user, right password") << "BAJA" << "x" << false;
    QTest::newRow("unknown user") << "NADIE" << "x" << false;
}

void TestDatos1::signInChecksThePassword()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(bool, signedIn);
    QCOMPARE(m_data->signIn(code, password), signedIn);
    // SEG holds a row only after a successful sign-in; a failed one must also drop any user that
    // earlier rows left loaded, which is why rights are then refused.
    QCOMPARE(m_data->SEG.isOpen() && !m_data->SEG.isEmpty(), signedIn);
    if (!signedIn)
        QVERIFY(!m_data->DetPermiso(15, false));
}

void TestDatos1::legacyPasswordIsRestoredHashed()
{
    // A wrong password against a plain-text row fails and, as the next check shows, leaves the
    // stored text as it was.
    QVERIFY(!m_data->signIn(QStringLiteral("VIEJO"), QStringLiteral("otra")));
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Contrasenia FROM emp WHERE codemp = 'VIEJO'")).toString(),
             QStringLiteral("antigua"));
    // The right plain-text password signs in and replaces the stored value with a hash, checked by
    // the next three lines.
    QVERIFY(m_data->signIn(QStringLiteral("VIEJO"), QStringLiteral("antigua")));
    const QString stored = m_company->scalar(QStringLiteral("SELECT Contrasenia FROM emp WHERE codemp = 'VIEJO'")).toString();
    QVERIFY(PasswordHash::isHashed(stored));
    QVERIFY(PasswordHash::verify(QStringLiteral("antigua"), stored));
    // Signing in again now goes through the hash.
    QVERIFY(m_data->signIn(QStringLiteral("VIEJO"), QStringLiteral("antigua")));
}

void TestDatos1::detPermiso_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("granted");
    QTest::newRow("granted") << "ANA" << 15 << true;
    QTest::newRow("granted, another column") << "ANA" << 3 << true;
    QTest::newRow("refused") << "ANA" << 18 << false;
    // Right 19 is refused for ANA, who holds only 3 and 15.
    QTest::newRow("right 19") << "ANA" << 19 << false;
    // A NULL right column counts as refused, the same as 0.
    QTest::newRow("NULL column counts as refused") << "NULO" << 15 << false;
    // Programador is granted every right regardless of the op columns, 19 included.
    QTest::newRow("Programador with every column 0") << "ADMIN" << 8 << true;
    QTest::newRow("Programador, right 19") << "ADMIN" << 19 << true;
    // Numbers outside the rights (20, 0) are refused for an ordinary user but still granted to
    // Programador.
    QTest::newRow("no such right") << "ANA" << 20 << false;
    QTest::newRow("no such right, Programador") << "ADMIN" << 0 << true;
}

void TestDatos1::detPermiso()
{
    QFETCH(QString, user);
    QFETCH(int, right);
    QFETCH(bool, granted);
    QVERIFY(m_data->loadSEG(user));
    // With the message off, DetPermiso only returns the answer.
    QCOMPARE(m_data->DetPermiso(right, false), granted);
    // A granted right with the message on returns true and doesn't throw.
    if (granted) {
        QVERIFY(m_data->DetPermiso(right, true));
        return;
    }
    // A refused right with the message on throws UserError with this fixed text instead of
    // returning false.
    try {
        m_data->DetPermiso(right, true);
        QFAIL("a refused right with the message on must throw");
    } catch (const UserError &e) {
        QCOMPARE(e.message(), QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ..."));
    }
}

void TestDatos1::refusalRunsTheHookThenThrows()
{
    QVERIFY(m_data->loadSEG(QStringLiteral("ANA")));
    int calls = 0;
    // The hook counts its calls through the captured local; init clears it before the next test.
    m_data->beforeRefusal = [&calls] { ++calls; };
    // Neither a quiet refusal nor a grant runs the hook; only a refusal with the message on does,
    // once, as the exception is thrown.
    QVERIFY(!m_data->DetPermiso(18, false));
    QVERIFY(m_data->DetPermiso(15, true));
    QCOMPARE(calls, 0);
    QVERIFY_THROWS_EXCEPTION(UserError, m_data->DetPermiso(18, true));
    QCOMPARE(calls, 1);
}

void TestDatos1::refusedWithoutUser()
{
    // With SEG closed there is no user, so every right is refused, and with the message on
    // DetPermiso throws.
    m_data->SEG.close();
    QVERIFY(!m_data->DetPermiso(15, false));
    QVERIFY_THROWS_EXCEPTION(UserError, m_data->DetPermiso(15, true));
}

void TestDatos1::persLoadsWithUnknownCodes_data()
{
    QTest::addColumn<bool>("unknownDepartment");
    QTest::addColumn<bool>("unknownPosition");
    QTest::addColumn<bool>("unknownBossPosition");
    QTest::newRow("all known") << false << false << false;
    QTest::newRow("unknown department") << true << false << false;
    QTest::newRow("unknown position") << false << true << false;
    QTest::newRow("unknown superior position") << false << false << true;
    QTest::newRow("none known") << true << true << true;
}

void TestDatos1::persLoadsWithUnknownCodes()
{
    QFETCH(bool, unknownDepartment);
    QFETCH(bool, unknownPosition);
    QFETCH(bool, unknownBossPosition);
    // Lookup rows are added again for each data row, which is harmless because the employee refers
    // to them by id.
    const int dept = m_company->addDepartment(QStringLiteral("VENTAS"));
    const int position = m_company->addPosition(QStringLiteral("VENDEDOR"));
    const int boss = m_company->addPosition(QStringLiteral("GERENTE"));
    // The codes 99999, 99998 and 99997 are meant to match no department or position, which makes
    // the lookups fail.
    const int code = m_company->addEmployee({{QStringLiteral("DEPTO"), unknownDepartment ? 99999 : dept},
                                             {QStringLiteral("PUESTO"), unknownPosition ? 99998 : position},
                                             {QStringLiteral("PUESTOJEFE"), unknownBossPosition ? 99997 : boss}});
    Dataset &pers = m_data->Pers;
    // Closing first lets the new parameter take effect when the dataset reopens.
    pers.close();
    pers.setParam(QStringLiteral("codemp"), code);
    pers.open();
    // The employee row is still loaded when a lookup finds nothing; the lookup field then reads as
    // an empty string.
    QCOMPARE(pers.recordCount(), 1);
    QCOMPARE(pers.field(QStringLiteral("CODEMP")).asInt(), code);
    QCOMPARE(pers.field(QStringLiteral("bDepto")).asString(), unknownDepartment ? QString() : QStringLiteral("VENTAS"));
    QCOMPARE(pers.field(QStringLiteral("bPuesto")).asString(), unknownPosition ? QString() : QStringLiteral("VENDEDOR"));
    QCOMPARE(pers.field(QStringLiteral("bPtsJefe")).asString(), unknownBossPosition ? QString() : QStringLiteral("GERENTE"));
    // Lookup fields are read-only, while the employee's own columns stay editable.
    QVERIFY(pers.field(QStringLiteral("bPuesto")).info().readOnly);
    QVERIFY(!pers.field(QStringLiteral("apellido")).info().readOnly);
    // Each of these fields is flagged as calculated.
    for (const char *calc : {"NomCompleto", "cActivo", "Sexo_empleado", "edad"})
        QVERIFY(pers.field(QString::fromLatin1(calc)).info().calculated);
    pers.close();
}

void TestDatos1::equalOrderListedByName()
{
    // Both tables are emptied so that only the rows added below are counted.
    m_company->exec(QStringLiteral("DELETE FROM deptos"));
    m_company->exec(QStringLiteral("DELETE FROM pts"));
    // The second argument is the sort value. Departments sort by it, then by name: ZONA with 0
    // first, then BODEGA before CONTABILIDAD, which share 1.
    m_company->addDepartment(QStringLiteral("CONTABILIDAD"), 1);
    m_company->addDepartment(QStringLiteral("BODEGA"), 1);
    m_company->addDepartment(QStringLiteral("ZONA"), 0);
    // Positions follow the same rule: CONSERJE before PILOTO (both 2), then AUXILIAR with 5.
    m_company->addPosition(QStringLiteral("PILOTO"), 2);
    m_company->addPosition(QStringLiteral("CONSERJE"), 2);
    m_company->addPosition(QStringLiteral("AUXILIAR"), 5);
    // Reopens the dataset so that it reads rows added after it was last opened, and closes it
    // again for later tests.
    auto names = [](Dataset &ds, const QString &field) {
        ds.close();
        ds.open();
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.textAt(r, ds.fieldIndex(field));
        ds.close();
        return out;
    };
    QCOMPARE(names(m_data->Deptos, QStringLiteral("Departamento")),
             (QStringList{QStringLiteral("ZONA"), QStringLiteral("BODEGA"), QStringLiteral("CONTABILIDAD")}));
    QCOMPARE(names(m_data->Pts, QStringLiteral("Puesto")),
             (QStringList{QStringLiteral("CONSERJE"), QStringLiteral("PILOTO"), QStringLiteral("AUXILIAR")}));
}

void TestDatos1::newUserDefaultsAndHashedPassword()
{
    Dataset &emp = m_data->emp;
    emp.close();
    // No user has this code yet, so the dataset opens empty.
    emp.setParam(QStringLiteral("codemp"), QStringLiteral("NUEVO"));
    emp.open();
    QVERIFY(emp.isEmpty());
    // insert fills the defaults: active, not Programador, and op1 through op18 at 0.
    emp.insert();
    QCOMPARE(emp.field(QStringLiteral("Activo")).asInt(), 1);
    QCOMPARE(emp.field(QStringLiteral("Programador")).asInt(), 0);
    for (int n = 1; n <= 18; ++n)
        QCOMPARE(emp.field(QStringLiteral("op%1").arg(n)).asInt(), 0);
    emp.setValue(QStringLiteral("codemp"), QStringLiteral("NUEVO"));
    emp.setValue(QStringLiteral("Nombre"), QStringLiteral("Usuario nuevo"));
    // The password is typed as plain text and stored as a hash when the row is posted.
    emp.setValue(QStringLiteral("Contrasenia"), QStringLiteral("abc123"));
    emp.post();
    // op19 is checked in the saved row, where it reads 0 as well.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT op19 FROM emp WHERE codemp = 'NUEVO'")).toInt(), 0);
    const QString stored = m_company->scalar(QStringLiteral("SELECT Contrasenia FROM emp WHERE codemp = 'NUEVO'")).toString();
    QVERIFY(PasswordHash::isHashed(stored));

    // Saving other columns keeps the hash as it is.
    emp.edit();
    emp.setValue(QStringLiteral("Nombre"), QStringLiteral("Usuario renombrado"));
    emp.post();
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Contrasenia FROM emp WHERE codemp = 'NUEVO'")).toString(), stored);
    // The unchanged hash still accepts the original plain password.
    QVERIFY(m_data->signIn(QStringLiteral("NUEVO"), QStringLiteral("abc123")));
    emp.close();
}

void TestDatos1::newCompanyRowDefaults()
{
    // Emptying the table makes the dataset open with no row, so insert starts a fresh one.
    m_company->exec(QStringLiteral("DELETE FROM Datos"));
    Dataset &dat = m_data->Dat;
    dat.close();
    dat.open();
    dat.insert();
    QCOMPARE(dat.field(QStringLiteral("AltoLineaLibroSalarios")).asInt(), 30);
    // Cancelled so that no row is saved; companyRowFilterIgnoresCase adds its own row if the table
    // is still empty.
    dat.cancel();
    dat.close();
}

void TestDatos1::companyRowFilterIgnoresCase()
{
    // newCompanyRowDefaults may have left the table empty, so one row is made here.
    if (m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM Datos")).toInt() == 0)
        m_company->insertRow(QStringLiteral("Datos"), {{QStringLiteral("RazonSocial"), QStringLiteral("x")}});
    m_company->exec(QStringLiteral("UPDATE Datos SET RazonSocial = 'Agrícola El Progreso, S.A.'"));
    Dataset &dat = m_data->Dat;
    dat.close();
    dat.open();
    // The filter is written in capitals with double quotes yet matches the mixed-case value, so
    // the comparison ignores case, accented capitals included.
    dat.setFilter(QStringLiteral("RazonSocial = \"AGRÍCOLA EL PROGRESO, S.A.\""));
    dat.setFiltered(true);
    QCOMPARE(dat.recordCount(), 1);
    // The filter is removed before closing so that later users of Dat see every row.
    dat.setFiltered(false);
    dat.setFilter(QString());
    dat.close();
}

void TestDatos1::serverRejectionLeavesRowInEdit()
{
    const int dept = m_company->addDepartment(QStringLiteral("ORIGINAL"));
    Dataset &deptos = m_data->Deptos;
    deptos.close();
    deptos.open();
    QVERIFY(deptos.locate(QStringLiteral("DEPTOID"), dept));
    deptos.edit();
    deptos.setValue(QStringLiteral("Departamento"), QString(60, QLatin1Char('X')));   // wider than the column
    try {
        // The server refuses the value. The UserError carries a readable message that starts with
        // the value, and details that start with the server's own text.
        deptos.post();
        QFAIL("the server must reject a name wider than the column");
    } catch (const UserError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("El texto «XXXX")) && e.message().contains(QLatin1String("demasiado largo")),
                 qPrintable(e.message()));
        QVERIFY2(e.details().startsWith(QLatin1String("Data too long")), qPrintable(e.details()));
    }
    // After the refusal the row stays in Edit with the typed value, so it can be corrected instead
    // of being lost.
    QCOMPARE(deptos.state(), Dataset::Edit);
    QCOMPARE(deptos.field(QStringLiteral("Departamento")).asString(), QString(60, QLatin1Char('X')));
    // Nothing reached the table: it still holds the original name.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Departamento FROM deptos WHERE DEPTOID = :id"), {{QStringLiteral("id"), dept}})
                 .toString(),
             QStringLiteral("ORIGINAL"));
    // A value that fits posts from the same edit state without reopening.
    deptos.setValue(QStringLiteral("Departamento"), QStringLiteral("CORREGIDO"));
    deptos.post();
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Departamento FROM deptos WHERE DEPTOID = :id"), {{QStringLiteral("id"), dept}})
                 .toString(),
             QStringLiteral("CORREGIDO"));
    deptos.close();
}

void TestDatos1::permitsByWholeDays()
{
    const int code = m_company->addEmployee();
    // A second employee whose permit falls inside the window, to show the employee parameter
    // filters it out.
    const int other = m_company->addEmployee();
    auto permit = [this](int employee, const QDateTime &when) {
        return m_company->insertRow(QStringLiteral("permisos"), {{QStringLiteral("CodPersonal"), employee},
                                                                 {QStringLiteral("Fecha"), when}});
    };
    // An afternoon permit on the window's last day, later than that day's midnight.
    const int onEndDay = permit(code, QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    const int onStartDay = permit(code, QDate(2024, 3, 1).startOfDay());
    // The day after the window, and a minute before the first day starts; both fall outside the
    // window.
    permit(code, QDate(2024, 3, 6).startOfDay());
    permit(code, QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
    permit(other, QDate(2024, 3, 2).startOfDay());
    Dataset &permits = m_data->QPermi;
    // fe1 and fe2 are whole-day keys in yyyymmdd form and both ends count, so the last day's
    // afternoon permit is included: two rows.
    permits.setParams({{QStringLiteral("codpersonal"), code}, {QStringLiteral("fe1"), 20240301}, {QStringLiteral("fe2"), 20240305}});
    permits.open();
    QCOMPARE(permits.recordCount(), 2);
    // Rows come ordered by date, and iFe is the permit's day key without the time.
    QCOMPARE(permits.field(QStringLiteral("ID")).asInt(), onStartDay);
    QCOMPARE(permits.field(QStringLiteral("iFe")).asInt(), 20240301);
    permits.next();
    QCOMPARE(permits.field(QStringLiteral("ID")).asInt(), onEndDay);
    QCOMPARE(permits.field(QStringLiteral("iFe")).asInt(), 20240305);
    // iFe is read-only, but other columns of the row can still be edited and posted to permisos.
    QVERIFY(permits.field(QStringLiteral("iFe")).info().readOnly);
    permits.edit();
    permits.setValue(QStringLiteral("Motivo"), QStringLiteral("Cita médica"));
    permits.post();
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Motivo FROM permisos WHERE ID = :id"), {{QStringLiteral("id"), onEndDay}})
                 .toString(),
             QStringLiteral("Cita médica"));
    permits.close();
}

namespace {
// Stands for another subsystem's data module with a dataset of its own.
class OtherModule : public QObject {
public:
    // A dataset owned by the module and registered with TDatos1 through addDataset.
    Dataset lines;
};
} // namespace

void TestDatos1::attachedModuleAndItsDatasets()
{
    // QPointer becomes null if the module is deleted, which the last check relies on.
    QPointer<OtherModule> module = new OtherModule;
    m_data->attachModule(module);
    // Registering the dataset makes disconnect close it together with the module's own datasets.
    m_data->addDataset(&module->lines);
    // module<T>() finds an attached module by its type.
    QCOMPARE(m_data->module<OtherModule>(), module.data());
    module->lines.setSql(QStringLiteral("SELECT * FROM pts"));
    module->lines.open();
    m_data->disconnect();
    QVERIFY(!module->lines.isOpen());
    m_data->connect(m_company->settings());
    module->lines.open();
    QVERIFY(module->lines.isOpen());
    module->lines.close();
    // The module belongs to the data module from now on.
    {
        // A second owner destroys the module attached to it when it goes out of scope.
        TDatos1 owner;
        owner.attachModule(new OtherModule);
        QVERIFY(owner.module<OtherModule>());
    }
    // Destroying owner cleared the global pointer, as globalPointerFollowsTheInstance showed, so
    // it is set back here.
    Datos1 = m_data.get();
    // The first module is still alive because m_data, which it was attached to, still exists.
    QVERIFY(module);
}

QTEST_GUILESS_MAIN(TestDatos1)
#include "tst_datos1.moc"
