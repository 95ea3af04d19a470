#include "refusal.h"
#include "app/shell/main_commands.h"
#include "app/shell/main_window.h"
#include "app/shell/session.h"
#include "app/shell/sign_in_dialog.h"
#include "controls/ribbon.h"
#include "personnel/data/personnel_rules.h"
#include "program_fixture.h"
#include "recording_messages.h"
#include "store/datos1.h"
#include "store/user_error.h"
#include "test_company.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

// The program's own start-up, as pagora and pagora-cli run it, against a test company: every
// rule of the subsystems is active, every command carries its right, and the sign-in settings
// file has the program's name. Nothing here is wired by hand.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void personnelRulesActive_data();
    void personnelRulesActive();
    void commandsCarryTheirRights();
    void signInThroughTheProgram();

private:
    // The first error the action throws, or an empty text.
    void openEmployee(TDatos1 &datos, int code);

    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<QTemporaryDir> m_temp;
    RecordingMessageService *m_messages = nullptr;
    int m_employee = 0;
    int m_department = 0;
};

void TestStartup::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    m_company->addUser(QStringLiteral("ADMIN"), QStringLiteral("clave-admin"), true);
    m_company->addUser(QStringLiteral("LECTOR"), QStringLiteral("clave-lector"), false, {14});
    m_department = m_company->addDepartment(QStringLiteral("Ventas"));
    m_employee = m_company->addEmployee({{QStringLiteral("DEPTO"), m_department},
                                         {QStringLiteral("apellido"), QStringLiteral("Pérez")},
                                         {QStringLiteral("nombre"), QStringLiteral("Ana")},
                                         {QStringLiteral("nombres"), QStringLiteral("Pérez, Ana")},
                                         {QStringLiteral("fechaNacimiento"), QDate::currentDate().addYears(-30).addDays(-10).startOfDay()}});
}

void TestStartup::cleanupTestCase()
{
    m_company.reset();
}

void TestStartup::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    qputenv("TEMP", m_temp->path().toLocal8Bit());
    m_messages = installRecordingMessages();
}

void TestStartup::cleanup()
{
    Messages::setService(nullptr);
    m_temp.reset();
}

void TestStartup::openEmployee(TDatos1 &datos, int code)
{
    datos.Pers.close();
    datos.Pers.setParam(QStringLiteral("codemp"), code);
    datos.Pers.open();
    QCOMPARE(datos.Pers.recordCount(), 1);
}

void TestStartup::personnelRulesActive_data()
{
    QTest::addColumn<bool>("desktop");
    QTest::newRow("pagora") << true;
    QTest::newRow("pagora-cli") << false;
}

void TestStartup::personnelRulesActive()
{
    QFETCH(bool, desktop);
    // The desktop program, or the data start-up alone as pagora-cli makes it.
    std::unique_ptr<ProgramStartup::Program> program;
    std::unique_ptr<TDatos1> cliData;
    if (desktop)
        program = std::make_unique<ProgramStartup::Program>();
    else
        cliData = DataStartup::createDatos1();
    TDatos1 &datos = desktop ? program->datos() : *cliData;
    datos.connect(m_company->settings());
    QVERIFY(datos.loadSEG(QStringLiteral("ADMIN")));

    // Calculated fields of the employee record.
    openEmployee(datos, m_employee);
    QCOMPARE(datos.Pers.field(QStringLiteral("NomCompleto")).asString(), QStringLiteral("Pérez, Ana"));
    QCOMPARE(datos.Pers.field(QStringLiteral("edad")).asInt(), 30);
    QCOMPARE(datos.Pers.field(QStringLiteral("cActivo")).asString(), QStringLiteral("Sí"));

    // Blank names refused; the row stays in edit and the database keeps the old names.
    datos.Pers.edit();
    datos.Pers.setValue(QStringLiteral("apellido"), QStringLiteral("   "));
    QCOMPARE(refusalOf([&] { datos.Pers.post(); }), PersonnelRules::blankNamesRefusal());
    QCOMPARE(datos.Pers.state(), Dataset::Edit);
    datos.Pers.cancel();
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT apellido FROM pers WHERE CODEMP = :c"),
                               {{QStringLiteral("c"), m_employee}})
                 .toString(),
             QStringLiteral("Pérez"));

    // A department still in use cannot be deleted.
    datos.Deptos.open();
    QVERIFY(datos.Deptos.locate(QStringLiteral("DEPTOID"), m_department));
    QCOMPARE(refusalOf([&] { datos.Deptos.remove(); }), PersonnelRules::departmentInUseRefusal());
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM deptos WHERE DEPTOID = :d"),
                               {{QStringLiteral("d"), m_department}})
                 .toInt(),
             1);

    // Without right 15 no employee can be added.
    QVERIFY(datos.loadSEG(QStringLiteral("LECTOR")));
    QCOMPARE(refusalOf([&] { datos.Pers.append(); }), TDatos1::rightsRefusal());
    QCOMPARE(datos.Pers.state(), Dataset::Browse);

    datos.Deptos.close();
    datos.Pers.close();
}

void TestStartup::commandsCarryTheirRights()
{
    ProgramStartup::Program program;
    TFMain &main = program.mainWindow();
    // Every command of the main window and the right its Part of the program gives it.
    const QHash<QString, int> rights = {
        {QStringLiteral("Planillas"), 7},          {QStringLiteral("Personal"), 14},
        {QStringLiteral("ListaEdicionPersona"), 14}, {QStringLiteral("CargaRegistrosRelojes"), 9},
        {QStringLiteral("Datos"), 4},              {QStringLiteral("Usuarios"), 5},
        {QStringLiteral("Puestos"), 3},            {QStringLiteral("Departamentos"), 18},
        {QStringLiteral("ConfigVarias"), 6},       {QStringLiteral("acConfigLedrix"), 0},
        {QStringLiteral("ReparacionDeFechas"), 10}, {QStringLiteral("RevisionRegIngresos"), 17},
        {QStringLiteral("ReportesMarcaje"), 16},   {QStringLiteral("Actualizaciones"), 2},
    };
    QStringList registered;
    for (QAction *action : std::as_const(main.acl1)) {
        const QString name = action->objectName();
        if (isSessionCommand(name))
            continue;
        QVERIFY2(rights.contains(name), qPrintable(name));
        // The program's start-up gives every command its window: none is left without one.
        QVERIFY2(main.hasCommand(name), qPrintable(name + QStringLiteral(" has no window")));
        QVERIFY2(action->isVisible(), qPrintable(name));
        registered << name;
        QCOMPARE(main.commandRight(name), rights.value(name));
        QCOMPARE(action->property("right").toInt(), rights.value(name));
    }
    QStringList expected = rights.keys();
    expected.sort();
    registered.sort();
    QCOMPARE(registered, expected);
}

void TestStartup::signInThroughTheProgram()
{
    const auto program = startShownProgram();
    TFMain &main = program->mainWindow();
    // The main window renamed the application for the grid layouts when it showed.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("planillas"));
    // Before signing in the window opens on the page whose commands can be clicked.
    QCOMPARE(main.Ribbon1->currentPageTitle(), QStringLiteral("Inicio"));
    QVERIFY(main.Ribbon1->buttonFor(main.action(QStringLiteral("Abrir")))->isEnabled());

    const ConnectionSettings s = m_company->settings();
    bool answered = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<tMsgPassword *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->Ftxtserver->setText(s.host);
        dialog->Ftxtpuerto->setText(QString::number(s.port));
        dialog->Ftxtdatabase->setText(s.database);
        dialog->Ftxtuser->setText(QStringLiteral("ADMIN"));
        dialog->Ftxtpassword->setText(QStringLiteral("clave-admin"));
        answered = true;
        dialog->FBtnAceptar->click();
    });
    main.action(QStringLiteral("Abrir"))->trigger();
    QVERIFY(answered);
    QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('\n'))));
    QVERIFY(program->datos().isConnected());

    // The settings file carries the program's title, whatever the internal name became.
    QVERIFY(QFile::exists(m_temp->filePath(QStringLiteral("Pagora_ingreso.dat"))));
    QVERIFY(!QFile::exists(m_temp->filePath(QStringLiteral("planillas_ingreso.dat"))));
    // Signing in shows the "Archivo" page, whatever commands it holds.
    QCOMPARE(main.Ribbon1->currentPageTitle(), QStringLiteral("Archivo"));
    QVERIFY(main.Disconnect());
    // Closing the database leaves "Archivo" with nothing to click: back to "Inicio".
    QCOMPARE(main.Ribbon1->currentPageTitle(), QStringLiteral("Inicio"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
