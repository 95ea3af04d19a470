/*
 * Tests the maintenance window against a test company database by clicking its buttons by index
 * and checking what follows. One company database serves the whole test case, while each test gets
 * a freshly started, shown program with a recording message service installed and its data module
 * connected to that company. A test opens the window, may queue answers in the recorder for the
 * confirmation prompts, clicks a button, and then checks the recorded messages, the progress bar,
 * and the rows or column types left in the database. Because the database is shared, a change one
 * test makes is still there for later tests.
 */
#include "program_fixture.h"
#include "test_company.h"

#include "app/shell/main_window.h"
#include "app/shell/maintenance_updates.h"
#include "app/kit/open_or_focus.h"
#include "app/shell/maintenance_window.h"
#include "controls/messages.h"
#include "store/datos1.h"

#include <QProgressBar>
#include <QPushButton>
#include "recording_messages.h"

#include <QtTest>

#include <memory>

// The maintenance window "Actualizaciones varias" and its repairs.
class TestMaintenanceWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void buttonsAndIdleProgressBar();
    void folioNumberingByName();
    void folioNumberingCancelled();
    void refusesTheOld2019Update();
    void columnChange_data();
    void columnChange();
    void columnChangeReportsTheServer();
    void payrollYearHook();

private:
    Tfactualizaciones *open();
    QString columnType(const QString &table, const QString &column) const;
    // Created once in initTestCase and reset only in cleanupTestCase, so its rows and column
    // definitions carry over from test to test.
    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<ProgramStartup::Program> m_program;
    // Points into m_program, like m_main; cleanup nulls both before resetting m_program so neither
    // outlives the program.
    TDatos1 *m_data = nullptr;
    TFMain *m_main = nullptr;
    RecordingMessageService *m_messages = nullptr;
};

void TestMaintenanceWindow::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
}

void TestMaintenanceWindow::cleanupTestCase()
{
    m_company.reset();
}

void TestMaintenanceWindow::init()
{
    // The recorder is installed before the program starts, and cleanup removes it with
    // Messages::setService(nullptr).
    m_messages = installRecordingMessages();
    m_program = startShownProgram();
    m_data = &m_program->datos();
    m_main = &m_program->mainWindow();
    // Connects the program's data module to the company database, so the window's repairs run
    // against it.
    m_data->connect(m_company->settings());
}

void TestMaintenanceWindow::cleanup()
{
    m_main = nullptr;
    m_data = nullptr;
    m_program.reset();
    // Runs pending deleteLater deletions now, so objects the program's teardown scheduled for
    // deletion are destroyed before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Drops any hook a test installed; payrollYearHook's lambda captures a local counter by
    // reference and must not outlive that test.
    setPayrollYearUpdate(nullptr);
    Messages::setService(nullptr);
}

Tfactualizaciones *TestMaintenanceWindow::open()
{
    // Delegates to openOrFocus for the maintenance window type; every caller verifies the pointer
    // before clicking.
    return openOrFocus<Tfactualizaciones>();
}

QString TestMaintenanceWindow::columnType(const QString &table, const QString &column) const
{
    // Yields the column's data type and default joined by a space, for example "int 8" before
    // HorasBase is changed and "double 0" after; a column with no default reads as "<type> NULL".
    return m_company->scalar(QStringLiteral("SELECT CONCAT(DATA_TYPE, ' ', IFNULL(COLUMN_DEFAULT, 'NULL')) "
                                            "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                            "AND TABLE_NAME = :t AND COLUMN_NAME = :c"),
                             {{QStringLiteral("t"), table}, {QStringLiteral("c"), column}})
        .toString();
}

void TestMaintenanceWindow::buttonsAndIdleProgressBar()
{
    Tfactualizaciones *window = open();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Actualizaciones varias"));
    const QStringList captions = {
        QStringLiteral("Cambiar el tipo de campo DiasBase en la tabla Planillas"),
        QStringLiteral("Cambiar el tipo de dato del campo HorasBase en la tabla Planillas"),
        QStringLiteral("Cambiar el tipo de dato del campo PerTrab de la tabla Personal"),
        QStringLiteral("Cambiar el tipo de dato del campo PerBase de la tabla Personal"),
        QStringLiteral("Cambiar el tipo de dato del campo PerTrab de la tabla Detalle de Planilla"),
        QStringLiteral("Cambiar el tipo de dato del campo PerBase de la tabla Detalles de Planilla"),
        QStringLiteral("Actualizar todas las planillas de un año, al nuevo formato 2.1"),
        QStringLiteral("Actualizar columna folio en personal, para primer uso"),
        QStringLiteral("Actualizar al formato 2019-12"),
    };
    // The count must match exactly, because the other tests click by index: buttons[6] is the
    // yearly payroll update, buttons[7] the folio numbering and buttons[8] the 2019-12 update.
    QCOMPARE(window->buttons.size(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(window->buttons[i]->text(), captions[i]);
    // The bar stays hidden until a repair starts it.
    QVERIFY(window->ProgressBar1->isHidden());
    // Button 7 is the payroll module's, which the program's start-up installs.
    QVERIFY(window->buttons[6]->isEnabled());
}

void TestMaintenanceWindow::folioNumberingByName()
{
    // Employees are added out of name order, so the numbering cannot just follow insertion order
    // or CODEMP.
    const int c = m_company->addEmployee({{QStringLiteral("apellido"), QStringLiteral("Castillo")},
                                          {QStringLiteral("nombre"), QStringLiteral("Ana")}});
    const int a = m_company->addEmployee({{QStringLiteral("apellido"), QStringLiteral("Alvarado")},
                                          {QStringLiteral("nombre"), QStringLiteral("Pedro")}});
    // Laborando 0 makes this employee inactive.
    const int gone = m_company->addEmployee({{QStringLiteral("apellido"), QStringLiteral("Barrios")},
                                             {QStringLiteral("nombre"), QStringLiteral("Luis")},
                                             {QStringLiteral("Laborando"), 0}});
    const int b = m_company->addEmployee({{QStringLiteral("apellido"), QStringLiteral("Bonilla")},
                                          {QStringLiteral("nombre"), QStringLiteral("Rosa")}});
    // Every folio starts at 99, so a renumbered row is told apart from an untouched one.
    m_company->exec(QStringLiteral("UPDATE pers SET folio = 99"));

    Tfactualizaciones *window = open();
    QVERIFY(window);
    int highest = 0;
    // Keeps the highest positive value seen; resets to zero or below are skipped, and each real
    // step must show the bar with a maximum of 3, one step per active employee.
    connect(window->ProgressBar1, &QProgressBar::valueChanged, window, [&] {
        if (window->ProgressBar1->value() <= 0)
            return;
        QVERIFY(window->ProgressBar1->isVisible());
        QCOMPARE(window->ProgressBar1->maximum(), 3);
        highest = window->ProgressBar1->value();
    });
    // The folio numbering for first use; no answer is queued, and the run goes through to "Hecho
    // !!!".
    window->buttons[7]->click();
    QCOMPARE(m_messages->texts(), (QStringList{
        QStringLiteral("Confirme que desea actualizar PARA PRIMER USO LA COLUMNA DE FOLIO, No utilizar este "
                       "procedimiento si ya se está utilizando esta columna ..."),
        QStringLiteral("Hecho !!!")}));
    QCOMPARE(m_messages->shown.first().icon, QMessageBox::Question);
    // Three steps were reported, one for each active employee, and the bar is hidden again once
    // the run ends.
    QCOMPARE(highest, 3);
    QVERIFY(window->ProgressBar1->isHidden());

    auto folio = [this](int codemp) {
        return m_company->scalar(QStringLiteral("SELECT folio FROM pers WHERE CODEMP = :c"), {{QStringLiteral("c"), codemp}}).toInt();
    };
    // Folios follow alphabetical order: Alvarado 1, Bonilla 2, Castillo 3, even though Castillo
    // was added first.
    QCOMPARE(folio(a), 1);
    QCOMPARE(folio(b), 2);
    QCOMPARE(folio(c), 3);
    QCOMPARE(folio(gone), 99);   // inactive employees keep theirs
}

void TestMaintenanceWindow::folioNumberingCancelled()
{
    m_company->exec(QStringLiteral("UPDATE pers SET folio = 7"));
    Tfactualizaciones *window = open();
    QVERIFY(window);
    // The queued Cancel answers the confirmation question, so only that question is shown and no
    // "Hecho !!!" follows.
    m_messages->answers << QMessageBox::Cancel;
    window->buttons[7]->click();
    QCOMPARE(m_messages->shown.size(), 1);
    // Zero rows differ from 7, so the cancelled run changed no folio.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM pers WHERE folio <> 7")).toInt(), 0);
}

void TestMaintenanceWindow::refusesTheOld2019Update()
{
    Tfactualizaciones *window = open();
    QVERIFY(window);
    // The 2019-12 update shows a single critical message and asks for no confirmation.
    window->buttons[8]->click();
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral(
        "Este procedimiento no funciona actualmente, es necesario informar al administrador del sistema ...")});
    QCOMPARE(m_messages->shown.first().icon, QMessageBox::Critical);
}

void TestMaintenanceWindow::columnChange_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("type");
    // button is the 1-based position of the caption, and type is the expected "data type default"
    // afterwards; the cancelled HorasBase row must run before the accepted one, because the
    // database persists and it still expects the original "int 8".
    QTest::newRow("1 dias base") << 1 << "pla" << "DiasBase" << int(QMessageBox::Ok) << "double 0";
    QTest::newRow("2 horas base cancelado") << 2 << "pla" << "HorasBase" << int(QMessageBox::Cancel) << "int 8";
    QTest::newRow("2 horas base") << 2 << "pla" << "HorasBase" << int(QMessageBox::Ok) << "double 0";
    QTest::newRow("5 detalle pertrab") << 5 << "detpla" << "PerTrab" << int(QMessageBox::Ok) << "double 0";
}

void TestMaintenanceWindow::columnChange()
{
    QFETCH(int, button);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, answer);
    QFETCH(QString, type);
    Tfactualizaciones *window = open();
    QVERIFY(window);
    m_messages->answers << QMessageBox::StandardButton(answer);
    // Converts the 1-based button number to the list index.
    window->buttons[button - 1]->click();
    QCOMPARE(m_messages->shown.first().text, QStringLiteral(
        "Confirme que desea realizar esta actualización podría ser mala para su base de datos, por favor si no "
        "está seguro mejor no la realize y pida asesoría ..."));
    // The warning offers exactly Ok and Cancel.
    QCOMPARE(m_messages->shown.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(columnType(table, column), type);
    // When accepted, the last message is the confirmation of success; when cancelled, nothing
    // follows the question.
    if (answer == QMessageBox::Ok)
        QCOMPARE(m_messages->shown.last().text, QStringLiteral("Hecho !!!"));
    else
        QCOMPARE(m_messages->shown.size(), 1);
}

void TestMaintenanceWindow::columnChangeReportsTheServer()
{
    // Renames PerBase so that the change made by the sixth button fails on the server.
    m_company->exec(QStringLiteral("ALTER TABLE detpla CHANGE PerBase PerBaseAparte double DEFAULT 0"));
    Tfactualizaciones *window = open();
    QVERIFY(window);
    window->buttons[5]->click();
    // Puts the column back before any check, because a failing QCOMPARE returns early and would
    // otherwise leave the shared table renamed for later tests.
    m_company->exec(QStringLiteral("ALTER TABLE detpla CHANGE PerBaseAparte PerBase double DEFAULT 0"));
    // Two messages: the confirmation question, then a critical one that carries the server's error
    // naming the column.
    QCOMPARE(m_messages->shown.size(), 2);
    QCOMPARE(m_messages->shown.last().icon, QMessageBox::Critical);
    QVERIFY2(m_messages->shown.last().text.contains(QLatin1String("perbase"), Qt::CaseInsensitive),
             qPrintable(m_messages->shown.last().text));
}

void TestMaintenanceWindow::payrollYearHook()
{
    int calls = 0;
    // The hook replaces what the yearly payroll button does; the test checks it is called once
    // with the window.
    setPayrollYearUpdate([&](Tfactualizaciones &window) {
        ++calls;
        // Two steps are started but only one is taken, and the bar must still be hidden again once
        // the click returns.
        window.startProgress(2);
        window.stepProgress();
        QVERIFY(window.ProgressBar1->isVisible());
    });
    Tfactualizaciones *window = open();
    QVERIFY(window);
    // The button stays enabled while a hook is installed.
    QVERIFY(window->buttons[6]->isEnabled());
    window->buttons[6]->click();
    QCOMPARE(calls, 1);
    QVERIFY(window->ProgressBar1->isHidden());
}

QTEST_MAIN(TestMaintenanceWindow)
#include "tst_maintenance_window.moc"
