/*
 * Tests the sign-in sequence run by Session::connectWith and its helpers: the order in which
 * server accounts are tried, the remembered-account file, the outcomes NoServer, Refused and
 * SignedIn, and the state each outcome leaves in the program. initTestCase seeds the shared
 * company once with the users ANA, INACTIVO and VIEJO and the company name. Each test then points
 * TEMP at a new temporary directory and starts a shown program with a recording message service,
 * so every test starts with no remembered file and no recorded messages. request builds the seven
 * KEY=value lines the sign-in dialog produces, and accounts builds the list of server accounts to
 * try.
 */
#include "app/shell/main_window.h"
#include "app/shell/session.h"
#include "app/shell/sign_in_dialog.h"
#include "app/kit/wait_window.h"
#include "controls/messages.h"
#include "controls/ribbon.h"
#include "store/datos1.h"
#include "store/password_hash.h"

#include "program_fixture.h"
#include "test_company.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include "recording_messages.h"

#include <QtTest>

// The sign-in sequence against a real company database, with account lists whose first
// entries carry wrong passwords so that the order of attempts shows in the remembered index.
class TestSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void attemptOrder_data();
    void attemptOrder();
    void rememberedIndex_data();
    void rememberedIndex();
    void accountsTriedInOrder_data();
    void accountsTriedInOrder();
    void portNotANumber_data();
    void portNotANumber();
    void refusedAccountsSayWhyInTheDetails();
    void signedInState();
    void refusedUsers_data();
    void refusedUsers();
    void upgradeOnlyWhenAsked_data();
    void upgradeOnlyWhenAsked();
    void upgradeErrorsShownOneByOne();
    void serverReadyHooksBeforeUserCheck();
    void legacyPasswordRestoredHashed();
    void reconnectAfterRefusalDisconnectsFirst();
    void droppedConnection();
    void rightsCheckFromSignedInRow();

private:
    QStringList request(const QString &user, const QString &password, const QString &actualizar = QStringLiteral("NO"),
                        const QString &port = QString()) const;
    QList<ServerAccount> accounts(const QList<bool> &good) const;
    void writeRemembered(const QByteArray &bytes) const;
    QByteArray remembered() const;
    int connectionId() const;

    std::unique_ptr<TestCompany> company;
    std::unique_ptr<QTemporaryDir> temp;
    std::unique_ptr<ProgramStartup::Program> program;
    TFMain *mainWindow = nullptr;
    RecordingMessageService *messages = nullptr;
    ServerAccount goodAccount;
};

void TestSession::initTestCase()
{
    company = std::make_unique<TestCompany>();
    // The first shipped account is taken as the one with the right password; the suite cannot run
    // without one.
    const QList<ServerAccount> shipped = ServerAccounts::load();
    QVERIFY(!shipped.isEmpty());
    goodAccount = shipped.first();
    company->addUser(QStringLiteral("ANA"), QStringLiteral("clave-ana"), false, {5, 7});
    // Gives ANA a full name, so the signed-in label can be checked as "USUARIO ACTIVO: ANA LÓPEZ".
    company->exec(QStringLiteral("UPDATE emp SET Nombre = 'ANA LÓPEZ' WHERE codemp = 'ANA'"));
    company->addUser(QStringLiteral("INACTIVO"), QStringLiteral("clave-in"));
    company->exec(QStringLiteral("UPDATE emp SET Activo = 0 WHERE codemp = 'INACTIVO'"));
    // VIEJO is inserted directly with a clear-text password instead of through addUser;
    // legacyPasswordRestoredHashed depends on that row.
    company->insertRow(QStringLiteral("emp"), {{"codemp", "VIEJO"}, {"Nombre", "USUARIO ANTIGUO"}, {"Activo", 1},
                                               {"Contrasenia", "antigua1"}, {"Programador", 0}});
    // Makes sure a Datos row exists; the update then names every row, so a row already present
    // also reads "EMPRESA DE PRUEBA".
    if (company->scalar(QStringLiteral("SELECT COUNT(*) FROM Datos")).toInt() == 0)
        company->insertRow(QStringLiteral("Datos"), {{"RazonSocial", "EMPRESA DE PRUEBA"}});
    company->exec(QStringLiteral("UPDATE Datos SET RazonSocial = 'EMPRESA DE PRUEBA'"));
}

void TestSession::cleanupTestCase()
{
    company.reset();
}

void TestSession::init()
{
    temp = std::make_unique<QTemporaryDir>();
    QVERIFY(temp->isValid());
    // Set before the program starts, so the remembered-account file goes into this test's
    // directory and is gone once the directory is deleted.
    qputenv("TEMP", temp->path().toLocal8Bit());
    messages = installRecordingMessages();
    program = startShownProgram();
    mainWindow = &program->mainWindow();
}

void TestSession::cleanup()
{
    mainWindow = nullptr;
    // The program is destroyed before its message service and its TEMP directory go away.
    program.reset();
    Messages::setService(nullptr);
    temp.reset();
}

QStringList TestSession::request(const QString &user, const QString &password, const QString &actualizar,
                                 const QString &port) const
{
    const ConnectionSettings s = company->settings();
    // A null port uses the company's own port; any other string, even an empty or invalid one, is
    // passed exactly as typed, which is how portNotANumber supplies bad values.
    return {QStringLiteral("SERVIDOR=") + s.host,
            QStringLiteral("PUERTO=") + (port.isNull() ? QString::number(s.port) : port),
            QStringLiteral("BASEDATOS=") + s.database,
            QStringLiteral("CATALOGO=") + s.database,
            QStringLiteral("USUARIO=") + user,
            QStringLiteral("PASSWORD=") + password,
            QStringLiteral("ACTUALIZAR=") + actualizar};
}

QList<ServerAccount> TestSession::accounts(const QList<bool> &good) const
{
    QList<ServerAccount> list;
    for (bool ok : good)
        list.append({goodAccount.user, ok ? goodAccount.password : QStringLiteral("no-es-la-clave")});
    return list;
}

void TestSession::writeRemembered(const QByteArray &bytes) const
{
    QFile file(Session::rememberedAccountPath());
    // A failed QVERIFY here returns from this helper only, but the test is still marked as failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray TestSession::remembered() const
{
    QFile file(Session::rememberedAccountPath());
    // A missing file reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int TestSession::connectionId() const
{
    // The server's id for the program's own connection, used to kill that connection or to look
    // for it in the process list.
    return Dataset::scalar(program->datos().c(), QStringLiteral("SELECT CONNECTION_ID()")).toInt();
}

void TestSession::attemptOrder_data()
{
    QTest::addColumn<int>("remembered");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("order");
    // A remembered index from 1 to count-1 is tried first, and then the whole list runs in order,
    // so 2 with four accounts gives 2, 0, 1, 2, 3; an index of 0, one at or beyond count, or a
    // negative one gives the plain order, and no accounts give no attempts.
    QTest::newRow("first run") << 0 << 4 << QList<int>{0, 1, 2, 3};
    QTest::newRow("remembered 2") << 2 << 4 << QList<int>{2, 0, 1, 2, 3};
    QTest::newRow("remembered 3") << 3 << 4 << QList<int>{3, 0, 1, 2, 3};
    QTest::newRow("beyond the list") << 4 << 4 << QList<int>{0, 1, 2, 3};
    QTest::newRow("negative") << -1 << 4 << QList<int>{0, 1, 2, 3};
    QTest::newRow("no accounts") << 2 << 0 << QList<int>{};
}

void TestSession::attemptOrder()
{
    QFETCH(int, remembered);
    QFETCH(int, count);
    QFETCH(QList<int>, order);
    QCOMPARE(Session::attemptOrder(remembered, count), order);
}

void TestSession::rememberedIndex_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("index");
    // Missing and empty files both give 0; blanks around the number are trimmed and only the first
    // line counts, so "  3  " gives 3; text that is not a number gives 0.
    QTest::newRow("missing") << QByteArray() << false << 0;
    QTest::newRow("empty") << QByteArray() << true << 0;
    QTest::newRow("two") << QByteArray("2\r\n") << true << 2;
    QTest::newRow("blanks around") << QByteArray("  3  \r\nbasura\r\n") << true << 3;
    QTest::newRow("not a number") << QByteArray("dos\r\n") << true << 0;
}

void TestSession::rememberedIndex()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, exists);
    QFETCH(int, index);
    // The path is the fixed file name inside the TEMP directory set in init.
    QCOMPARE(Session::rememberedAccountPath(), temp->filePath(QStringLiteral("planillas_temp_d54d52d66ddfd.txt")));
    if (exists)
        writeRemembered(file);
    QCOMPARE(Session::readRememberedIndex(), index);
}

void TestSession::accountsTriedInOrder_data()
{
    QTest::addColumn<QByteArray>("rememberedFile");
    QTest::addColumn<QList<bool>>("good");
    QTest::addColumn<int>("chosen");

    // chosen is the index of the first account that connects in the attempt order; for example,
    // remembered 2 with {false, true, false, true} tries 2, which fails, then 0, which fails, then
    // 1, which connects, so 1 is written back.
    QTest::newRow("first run: first account that works")
        << QByteArray() << QList<bool>{false, false, true, true} << 2;
    QTest::newRow("remembered 2 is tried first") << QByteArray("2\r\n") << QList<bool>{true, false, true, false} << 2;
    QTest::newRow("remembered 2 fails: then 0, 1, 2, 3")
        << QByteArray("2\r\n") << QList<bool>{false, true, false, true} << 1;
    QTest::newRow("remembered 0: ordinary order") << QByteArray("0\r\n") << QList<bool>{false, true, true, true} << 1;
    QTest::newRow("remembered beyond the list") << QByteArray("7\r\n") << QList<bool>{false, false, false, true} << 3;
    QTest::newRow("unreadable file") << QByteArray("x\r\n") << QList<bool>{true, true, true, true} << 0;
}

void TestSession::accountsTriedInOrder()
{
    QFETCH(QByteArray, rememberedFile);
    QFETCH(QList<bool>, good);
    QFETCH(int, chosen);
    // An empty value writes no file, which stands for the first run.
    if (!rememberedFile.isEmpty())
        writeRemembered(rememberedFile);
    QCOMPARE(Session::connectWith(request(QStringLiteral("ANA"), QStringLiteral("clave-ana")), accounts(good)),
             Session::Outcome::SignedIn);
    // After signing in, the file holds only the index of the account that connected, followed by
    // CRLF.
    QCOMPARE(remembered(), QByteArray::number(chosen) + "\r\n");
    QVERIFY(messages->shown.isEmpty());
}

void TestSession::portNotANumber_data()
{
    QTest::addColumn<QString>("port");
    QTest::newRow("letters") << QStringLiteral("abc");
    // The client library would take 0 for its default port, not the one typed.
    QTest::newRow("zero") << QStringLiteral("0");
    // Out of the range of a TCP port.
    QTest::newRow("above 65535") << QStringLiteral("70000");
}

void TestSession::portNotANumber()
{
    QFETCH(QString, port);
    // Every account is good, so NoServer can come only from the port; the remembered 1 is still
    // there afterwards.
    writeRemembered("1\r\n");
    QCOMPARE(Session::connectWith(request(QStringLiteral("ANA"), QStringLiteral("clave-ana"), QStringLiteral("NO"),
                                          port),
                                  accounts({true, true, true, true})),
             Session::Outcome::NoServer);
    QCOMPARE(messages->texts(), QStringList{Session::noServerMessage()});
    QCOMPARE(messages->texts().first(),
             QStringLiteral("No se ha podido establecer la conectividad con las credenciales dadas ..."));
    // Shown without an icon; afterwards there is no connection, no wait window, and "Abrir" is
    // enabled again.
    QCOMPARE(messages->shown.first().icon, QMessageBox::NoIcon);
    QVERIFY(!program->datos().isConnected());
    QVERIFY(!tFrmWait::current());
    QVERIFY(mainWindow->action(QStringLiteral("Abrir"))->isEnabled());
    QCOMPARE(remembered(), QByteArray("1\r\n"));
}

void TestSession::refusedAccountsSayWhyInTheDetails()
{
    writeRemembered("0\r\n");
    // Both server accounts are wrong, so the outcome is NoServer, not Refused, even though the
    // company user and password are right.
    QCOMPARE(Session::connectWith(request(QStringLiteral("ANA"), QStringLiteral("clave-ana")), accounts({false, false})),
             Session::Outcome::NoServer);
    QCOMPARE(messages->texts(), QStringList{Session::noServerMessage()});
    // Why, in Spanish, then the server's own words for whoever helps the clerk.
    const QString details = messages->shown.first().details;
    QVERIFY2(details.startsWith(QStringLiteral("El servidor no aceptó la cuenta «%1» o su contraseña.").arg(goodAccount.user)),
             qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("Access denied")), qPrintable(details));
    QVERIFY(!program->datos().isConnected());
}

void TestSession::signedInState()
{
    // The "Archivo" page shows once it holds a command.
    mainWindow->registerCommand(QStringLiteral("Planillas"), 7, [] {});
    QCOMPARE(Session::connectWith(request(QStringLiteral("ANA"), QStringLiteral("clave-ana")),
                                  accounts({true, true, true, true})),
             Session::Outcome::SignedIn);
    QVERIFY(messages->shown.isEmpty());
    QVERIFY(!tFrmWait::current());
    // The label names the company database.
    QCOMPARE(mainWindow->LBLUBI->text(),
             QStringLiteral("BASE DE DATOS SELECCIONADA: ") + company->name() + QStringLiteral(".   CONECCION ESTABLECIDA."));
    QCOMPARE(mainWindow->LBLEMP->text(), QStringLiteral("USUARIO ACTIVO: ANA LÓPEZ"));
    QCOMPARE(mainWindow->Ribbon1->currentPageTitle(), QStringLiteral("Archivo"));
    QVERIFY(!mainWindow->action(QStringLiteral("Abrir"))->isEnabled());
    QVERIFY(mainWindow->action(QStringLiteral("CerrarBase"))->isEnabled());
    QVERIFY(program->datos().Dat.isOpen());
    QCOMPARE(program->datos().Dat.field(QStringLiteral("RazonSocial")).asString(), QStringLiteral("EMPRESA DE PRUEBA"));
    // The start directory always ends with a slash.
    QVERIFY(program->datos().DirectorioArranque.endsWith(QLatin1Char('/')));
    // No file existed and the first account was good, so 0 is remembered.
    QCOMPARE(remembered(), QByteArray("0\r\n"));

    // Closing the database clears the session.
    QVERIFY(mainWindow->Disconnect());
    QVERIFY(!program->datos().isConnected());
    // The SEG dataset is closed along with the connection.
    QVERIFY(!program->datos().SEG.isOpen());
    QVERIFY(mainWindow->LBLUBI->text().isEmpty());
    QVERIFY(mainWindow->LBLEMP->text().isEmpty());
    QVERIFY(mainWindow->action(QStringLiteral("Abrir"))->isEnabled());
}

void TestSession::refusedUsers_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // Each row must be refused: the password check is case-sensitive, an empty password, an
    // unknown code or an inactive user fail, the stored hash itself is no password, and quotes in
    // the code or password match no row.
    QTest::newRow("wrong password") << QStringLiteral("ANA") << QStringLiteral("clave-mala");
    QTest::newRow("password of another case") << QStringLiteral("ANA") << QStringLiteral("CLAVE-ANA");
    QTest::newRow("empty password") << QStringLiteral("ANA") << QString();
    QTest::newRow("unknown code") << QStringLiteral("NADIE") << QStringLiteral("clave-ana");
    QTest::newRow("inactive user, right password") << QStringLiteral("INACTIVO") << QStringLiteral("clave-in");
    QTest::newRow("the stored hash typed as password") << QStringLiteral("ANA") << QStringLiteral("#hash");
    QTest::newRow("quote in the code") << QStringLiteral("ANA' OR '1'='1") << QStringLiteral("x' OR '1'='1");
}

void TestSession::refusedUsers()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    // The placeholder is replaced at run time with ANA's stored Contrasenia, so the test types the
    // stored hash as the password.
    if (password == QLatin1String("#hash"))
        password = company->scalar(QStringLiteral("SELECT Contrasenia FROM emp WHERE codemp = 'ANA'")).toString();
    // A single good server account, so the server connection succeeds and only the user check can
    // fail.
    QCOMPARE(Session::connectWith(request(user, password), accounts({true})), Session::Outcome::Refused);
    QCOMPARE(messages->texts(), QStringList{QStringLiteral("CREDENCIALES INVÁLIDAS O USUARIO INACTIVO ...")});
    QCOMPARE(messages->shown.first().icon, QMessageBox::Information);
    QVERIFY(!tFrmWait::current());
    // The server connection stays; the commands stay as before sign-in.
    QVERIFY(program->datos().isConnected());
    QVERIFY(!program->datos().SEG.isOpen());
    QVERIFY(mainWindow->LBLEMP->text().isEmpty());
    QVERIFY(mainWindow->action(QStringLiteral("Abrir"))->isEnabled());
    QVERIFY(!mainWindow->action(QStringLiteral("CerrarBase"))->isEnabled());
    // With no user signed in, the rights check for 7 fails, even though ANA has that right.
    QVERIFY(!program->datos().DetPermiso(7, false));
}

void TestSession::upgradeOnlyWhenAsked_data()
{
    QTest::addColumn<QString>("actualizar");
    QTest::addColumn<bool>("runs");
    // Only the exact text "SI" runs the upgrades; lowercase "si" does not.
    QTest::newRow("SI") << QStringLiteral("SI") << true;
    QTest::newRow("NO") << QStringLiteral("NO") << false;
    QTest::newRow("si (not exactly SI)") << QStringLiteral("si") << false;
}

void TestSession::upgradeOnlyWhenAsked()
{
    QFETCH(QString, actualizar);
    QFETCH(bool, runs);
    // Forget upgrade 17: when the upgrade runs it tries it again (failing silently, the column
    // is there) and marks it.
    company->exec(QStringLiteral("DELETE FROM actualizaciones WHERE codactualizacion = 17"));
    QCOMPARE(Session::connectWith(request(QStringLiteral("ANA"), QStringLiteral("clave-ana"), actualizar),
                                  accounts({true})),
             Session::Outcome::SignedIn);
    const int marked = company->scalar(QStringLiteral("SELECT COUNT(*) FROM actualizaciones WHERE codactualizacion = 17")).toInt();
    // Upgrade 17 is recorded again only when the upgrades ran.
    QCOMPARE(marked, runs ? 1 : 0);
    QVERIFY(messages->shown.isEmpty());
    QVERIFY(!tFrmWait::current());
}

void TestSession::upgradeErrorsShownOneByOne()
{
    // Upgrade 2 again: its five indexes exist, so the server rejects each statement.
    company->exec(QStringLiteral("DELETE FROM actualizaciones WHERE codactualizacion = 2"));
    QCOMPARE(Session::connectWith(request(QStringLiteral("ANA"), QStringLiteral("clave-ana"), QStringLiteral("SI")),
                                  accounts({true})),
             Session::Outcome::SignedIn);
    // One critical message per rejected statement, five in all, and the sign-in still succeeds.
    QCOMPARE(messages->shown.size(), 5);
    for (const RecordingMessageService::Shown &shown : std::as_const(messages->shown)) {
        QCOMPARE(shown.icon, QMessageBox::Critical);
        QVERIFY2(shown.text.startsWith(QStringLiteral("Error del servidor de base de datos: Duplicate key name")),
                 qPrintable(shown.text));
    }
    // The failed upgrade is still recorded as done, once.
    QCOMPARE(company->scalar(QStringLiteral("SELECT COUNT(*) FROM actualizaciones WHERE codactualizacion = 2")).toInt(), 1);
    QVERIFY(!tFrmWait::current());
}

void TestSession::serverReadyHooksBeforeUserCheck()
{
    QStringList seen;
    // The hook reads the program through the global Datos1 and records the state at the moment it
    // runs.
    program->datos().addServerReadyHook([&seen] {
        seen << (Datos1->isConnected() ? QStringLiteral("connected") : QStringLiteral("closed"));
        seen << (Datos1->SEG.isOpen() ? QStringLiteral("SEG open") : QStringLiteral("SEG closed"));
        seen << (tFrmWait::current() ? tFrmWait::current()->prompt1->text() : QString());
    });
    // The first server account fails and the second connects; then ANA's password is wrong, so the
    // outcome is Refused.
    QCOMPARE(Session::connectWith(request(QStringLiteral("ANA"), QStringLiteral("mala")), accounts({false, true})),
             Session::Outcome::Refused);
    // Created even when the user is then refused, on the connection that worked.
    QCOMPARE(seen, (QStringList{QStringLiteral("connected"), QStringLiteral("SEG closed"),
                                QStringLiteral(" Procesando conectividad ... ")}));
}

void TestSession::legacyPasswordRestoredHashed()
{
    // Sets the clear-text password again, because the shared database keeps the hash left by an
    // earlier run.
    company->exec(QStringLiteral("UPDATE emp SET Contrasenia = 'antigua1' WHERE codemp = 'VIEJO'"));
    QCOMPARE(Session::connectWith(request(QStringLiteral("VIEJO"), QStringLiteral("antigua1")), accounts({true})),
             Session::Outcome::SignedIn);
    const QString stored = company->scalar(QStringLiteral("SELECT Contrasenia FROM emp WHERE codemp = 'VIEJO'")).toString();
    // Signing in with the clear text replaced the stored value with a hash that verifies that same
    // password.
    QVERIFY(PasswordHash::isHashed(stored));
    QVERIFY(PasswordHash::verify(QStringLiteral("antigua1"), stored));
    QCOMPARE(mainWindow->LBLEMP->text(), QStringLiteral("USUARIO ACTIVO: USUARIO ANTIGUO"));

    // The hashed row signs in again; the old clear text typed as a hash does not exist any more.
    QVERIFY(mainWindow->Disconnect());
    QCOMPARE(Session::connectWith(request(QStringLiteral("VIEJO"), QStringLiteral("antigua1")), accounts({true})),
             Session::Outcome::SignedIn);
    // The second sign-in checks against the hash and leaves the stored value unchanged.
    QCOMPARE(company->scalar(QStringLiteral("SELECT Contrasenia FROM emp WHERE codemp = 'VIEJO'")).toString(), stored);
    QVERIFY(messages->shown.isEmpty());
}

void TestSession::reconnectAfterRefusalDisconnectsFirst()
{
    QCOMPARE(Session::connectWith(request(QStringLiteral("ANA"), QStringLiteral("mala")), accounts({true})),
             Session::Outcome::Refused);
    // A refused sign-in keeps the server connection open, so it still has an id.
    const int refusedConnection = connectionId();
    QVERIFY(refusedConnection > 0);

    QCOMPARE(Session::connectWith(request(QStringLiteral("ANA"), QStringLiteral("clave-ana")), accounts({true})),
             Session::Outcome::SignedIn);
    QVERIFY(connectionId() != refusedConnection);
    // The refused session's connection is gone from the server.
    QCOMPARE(company->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = :id"),
                             {{QStringLiteral("id"), refusedConnection}})
                 .toInt(),
             0);
}

void TestSession::droppedConnection()
{
    QCOMPARE(Session::connectWith(request(QStringLiteral("ANA"), QStringLiteral("clave-ana")), accounts({true})),
             Session::Outcome::SignedIn);
    // Kills the program's connection from the company's own connection, so the next query the
    // program runs finds it dead.
    company->exec(QStringLiteral("KILL CONNECTION %1").arg(connectionId()));

    // The command refreshes Dat, the first query to run on the dead connection.
    mainWindow->registerCommand(QStringLiteral("Planillas"), 7, [this] { program->datos().Dat.refresh(); });
    mainWindow->runCommand(QStringLiteral("Planillas"));
    QCOMPARE(messages->shown.size(), 1);
    QCOMPARE(messages->shown.first().icon, QMessageBox::Critical);
    const QString text = messages->texts().first();
    QVERIFY2(text.startsWith(QStringLiteral("Se perdió la conexión con el servidor de base de datos")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Intente de nuevo: el programa vuelve a conectarse.")));

    // Trying again connects again, without signing in again.
    messages->shown.clear();
    // The second run reconnects silently and reads the company name again.
    mainWindow->runCommand(QStringLiteral("Planillas"));
    QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join('|')));
    QCOMPARE(program->datos().Dat.field(QStringLiteral("RazonSocial")).asString(), QStringLiteral("EMPRESA DE PRUEBA"));

    // The program stays usable after closing the database and signing in again.
    QVERIFY(mainWindow->Disconnect());
    QCOMPARE(Session::connectWith(request(QStringLiteral("ANA"), QStringLiteral("clave-ana")), accounts({true})),
             Session::Outcome::SignedIn);
    // The command still works after closing the database and signing in again.
    mainWindow->runCommand(QStringLiteral("Planillas"));
    QVERIFY(messages->shown.isEmpty());
    QCOMPARE(program->datos().Dat.field(QStringLiteral("RazonSocial")).asString(), QStringLiteral("EMPRESA DE PRUEBA"));
}

void TestSession::rightsCheckFromSignedInRow()
{
    QCOMPARE(Session::connectWith(request(QStringLiteral("ANA"), QStringLiteral("clave-ana")), accounts({true})),
             Session::Outcome::SignedIn);
    int opened = 0;
    // ANA has 7 but not 14, so only the first command may run.
    mainWindow->registerCommand(QStringLiteral("Planillas"), 7, [&] { ++opened; });
    mainWindow->registerCommand(QStringLiteral("Personal"), 14, [&] { ++opened; });
    mainWindow->runCommand(QStringLiteral("Planillas"));
    QCOMPARE(opened, 1);
    QVERIFY(messages->shown.isEmpty());
    mainWindow->runCommand(QStringLiteral("Personal"));
    QCOMPARE(opened, 1);
    // The refused command does not run its action and shows the missing-permission message
    // instead.
    QCOMPARE(messages->texts(), QStringList{QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...")});
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
