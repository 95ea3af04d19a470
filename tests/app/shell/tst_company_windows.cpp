/*
 * Drives the company data window, the general settings window and the year chooser inside a full
 * program that is started fresh for each test. It checks what each window shows, what it saves to
 * the Datos table and which user rights let it open. initTestCase builds one TestCompany database
 * for the whole run, fills its single Datos row and adds users with chosen rights. init starts a
 * shown program, connects its data module to that database, signs in as ADMIN and reopens Dat.
 * Because the database outlives every test, a test that changes the row writes the old values back
 * before it ends.
 */
#include "program_fixture.h"
#include "test_company.h"

#include "app/shell/shell_windows.h"
#include "app/shell/main_window.h"
#include "app/kit/open_or_focus.h"
#include "app/shell/company_windows.h"
#include "app/kit/year_chooser.h"
#include "app/kit/year_choices.h"
#include "controls/messages.h"
#include "controls/ribbon.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QToolButton>
#include "recording_messages.h"

#include <QtTest>

#include <memory>

namespace {
// Types text as keystrokes, accented letters included.
void typeText(QWidget *widget, const QString &text)
{
    // Characters below 128 go through keyClick as a plain char, which maps to a key. Any other
    // character, such as an accented letter, is sent as Qt::Key_unknown with the character as the
    // event text, so a line edit still inserts it.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
} // namespace

// The company data window, the general settings window and the year chooser.
class TestCompanyWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void companyWindowShowsAndSavesTheRow_data();
    void companyWindowShowsAndSavesTheRow();
    void companyRowCannotBeAddedOrDeleted();
    void settingsWindowEditsTheSalaryBook();
    void emptyDatosTableShowsEmptyWindows();
    void commandsCheckTheirRights_data();
    void commandsCheckTheirRights();
    void closingAWindowOfTheSharedRowNamesTheEditor();

    void yearChoicesTable_data();
    void yearChoicesTable();
    void yearChooserDialog();
    void yearChooserPreselectsTheCurrentYear_data();
    void yearChooserPreselectsTheCurrentYear();
    void screenshot();

private:
    // Counts rows in the database directly rather than through Dat, so the result shows what was
    // really stored.
    int companyRows() const;
    // Owned for the whole run; one database serves every test.
    std::unique_ptr<TestCompany> m_company;
    // Recreated in each init and destroyed in each cleanup.
    std::unique_ptr<ProgramStartup::Program> m_program;
    // m_data, m_main and m_messages are non-owning pointers. m_data and m_main point into
    // m_program, so cleanup clears them before it resets m_program.
    TDatos1 *m_data = nullptr;
    TFMain *m_main = nullptr;
    RecordingMessageService *m_messages = nullptr;
};

void TestCompanyWindows::initTestCase()
{
    // The single Datos row gets the values that the data rows of the tests expect as shown.
    m_company = std::make_unique<TestCompany>();
    m_company->exec(QStringLiteral(
        "UPDATE Datos SET RazonSocial = 'Agrícola El Progreso, S.A.', Direccion = '5a. Avenida 10-20 Zona 1',"
        " Telefonos = '2232-4455', NombrePatrono = 'Juan Pérez', NumeroPatronal = 123456,"
        " DireccionPatrono = 'Km. 14 Carretera a El Salvador', ApPostal = 77, nit = '1234567-8',"
        " AltoLineaLibroSalarios = 30, NumeroLineasLibroSalarios = 25"));
    // ADMIN is created with the true flag. init signs in as this user.
    m_company->addUser(QStringLiteral("ADMIN"), QStringLiteral("x"), true);
    // NINGUNO's rights leave out 2, 4 and 6, the rights the three commands under test need, so
    // every one of those commands is refused for this user.
    m_company->addUser(QStringLiteral("NINGUNO"), QStringLiteral("x"), false, {1, 3, 5, 7, 8, 14, 15});
    // SOLO2, SOLO4 and SOLO6 each hold just one of those rights, so commandsCheckTheirRights can
    // sign in with exactly the right that a command needs.
    for (int right : {2, 4, 6})
        m_company->addUser(QStringLiteral("SOLO%1").arg(right), QStringLiteral("x"), false, {right});
}

void TestCompanyWindows::cleanupTestCase()
{
    m_company.reset();
}

void TestCompanyWindows::init()
{
    // The recording service is installed before the program starts, so every message raised during
    // the test lands in m_messages.
    m_messages = installRecordingMessages();
    m_program = startShownProgram();
    m_data = &m_program->datos();
    m_main = &m_program->mainWindow();
    // Points the data module at the test database. loadSEG then loads ADMIN's rights, and the test
    // stops if that fails.
    m_data->connect(m_company->settings());
    QVERIFY(m_data->loadSEG(QStringLiteral("ADMIN")));
    // Closing and opening Dat again re-reads the Datos row, so the program sees changes made by
    // earlier tests or by direct SQL.
    m_data->Dat.close();
    m_data->Dat.open();
}

void TestCompanyWindows::cleanup()
{
    // A test that stops on a failed check can leave Dat in edit. Cancelling drops that pending
    // edit before the program is torn down.
    if (m_data->Dat.isEditing())
        m_data->Dat.cancel();
    m_main = nullptr;
    m_data = nullptr;
    m_program.reset();
    // Windows closed during teardown are queued for deletion. Sending the DeferredDelete events
    // now finishes them before the next test starts a new program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Messages::setService(nullptr);
}

int TestCompanyWindows::companyRows() const
{
    return m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM Datos")).toInt();
}

void TestCompanyWindows::companyWindowShowsAndSavesTheRow_data()
{
    // label is the caption whose buddy edit is tested, and column is the Datos column behind it.
    // shown is the value set in initTestCase, and typed is the new value, which holds accented
    // letters to exercise typeText.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::newRow("razon social") << "RazonSocial" << "RazonSocial" << "Agrícola El Progreso, S.A." << "Café de Altura, S.A.";
    QTest::newRow("direccion") << "Direccion" << "Direccion" << "5a. Avenida 10-20 Zona 1" << "6a. Calle 1-1";
    QTest::newRow("telefonos") << "Telefonos" << "Telefonos" << "2232-4455" << "5555-0000";
    QTest::newRow("patrono") << "NombrePatrono" << "NombrePatrono" << "Juan Pérez" << "María López";
    QTest::newRow("numero patronal") << "NumeroPatronal" << "NumeroPatronal" << "123456" << "654321";
    QTest::newRow("direccion patrono") << "DireccionPatrono" << "DireccionPatrono" << "Km. 14 Carretera a El Salvador" << "Antigua Guatemala";
    QTest::newRow("apartado") << "ApPostal" << "ApPostal" << "77" << "12";
    // This is the only row where caption and column differ: the label reads NIT and the column is
    // nit.
    QTest::newRow("nit") << "NIT" << "nit" << "1234567-8" << "7654321-K";
}

void TestCompanyWindows::companyWindowShowsAndSavesTheRow()
{
    QFETCH(QString, label);
    QFETCH(QString, column);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    // openOrFocus opens the window or returns the one already open. The window must edit the data
    // module's own Dat.
    Tfdatos *window = openOrFocus<Tfdatos>();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Datos Empresa"));
    QCOMPARE(window->ds1(), &m_data->Dat);

    // The edit is found through its caption's buddy, so a label wired to the wrong field fails the
    // text check below.
    QLabel *caption = nullptr;
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->text() == label)
            caption = l;
    QVERIFY2(caption, qPrintable(label));
    auto *edit = qobject_cast<QLineEdit *>(caption->buddy());
    QVERIFY(edit);
    QCOMPARE(edit->text(), shown);

    // Selecting all first makes the typing replace the shown value. The first keystroke must put
    // Dat into Edit.
    edit->setFocus();
    edit->selectAll();
    typeText(edit, typed);
    QCOMPARE(m_data->Dat.state(), Dataset::Edit);
    // Ctrl+G saves. Dat must then return to Browse with no message shown, and the column must hold
    // the typed text.
    QTest::keyClick(edit, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(m_data->Dat.state(), Dataset::Browse);
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT %1 FROM Datos").arg(column)).toString(), typed);
    // Writes the shown value back through a bound parameter, so later rows and tests still read
    // the initTestCase values.
    Dataset::exec(m_company->db(), QStringLiteral("UPDATE Datos SET %1 = :v").arg(column), {{QStringLiteral("v"), shown}});
}

void TestCompanyWindows::companyRowCannotBeAddedOrDeleted()
{
    Tfdatos *window = openOrFocus<Tfdatos>();
    QVERIFY(window);
    // With a single company row, New and Delete are disabled and their buttons hidden, while Save,
    // Cancel and Refresh stay visible.
    for (QAction *action : {window->acNew, window->acDelete}) {
        QVERIFY(!action->isEnabled());
        QVERIFY(!window->buttonFor(action)->isVisible());
    }
    for (QAction *action : {window->acSave, window->acCancel, window->acRefresh})
        QVERIFY(window->buttonFor(action)->isVisible());
    window->edRazonSocial->setFocus();
    // Neither the Ctrl+N shortcut nor triggering the disabled actions directly may start an insert
    // or a delete. Dat stays in Browse, the table keeps one row and no message appears.
    QTest::keyClick(window->edRazonSocial, Qt::Key_N, Qt::ControlModifier);
    window->acNew->trigger();
    window->acDelete->trigger();
    QCOMPARE(m_data->Dat.state(), Dataset::Browse);
    QCOMPARE(companyRows(), 1);
    QVERIFY(m_messages->shown.isEmpty());
}

void TestCompanyWindows::settingsWindowEditsTheSalaryBook()
{
    Tfconfigvarias *window = openOrFocus<Tfconfigvarias>();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Configuraciones varias"));
    QVERIFY(!window->acNew->isEnabled() && !window->acDelete->isEnabled());
    QCOMPARE(window->edAltoLinea->text(), QStringLiteral("30"));
    QCOMPARE(window->edNumeroLineas->text(), QStringLiteral("25"));
    window->edNumeroLineas->setFocus();
    window->edNumeroLineas->selectAll();
    // The edit accepts only digits, so typing 4, x, 0 over the selection leaves 40.
    QTest::keyClicks(window->edNumeroLineas, QStringLiteral("4x0"));   // the letter is refused
    QCOMPARE(window->edNumeroLineas->text(), QStringLiteral("40"));
    // Saving through the ribbon button writes 40 to NumeroLineasLibroSalarios.
    window->buttonFor(window->acSave)->click();
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT NumeroLineasLibroSalarios FROM Datos")).toInt(), 40);

    // Both windows are open at once, each with its tab, on the same row.
    QVERIFY(openOrFocus<Tfdatos>());
    // Two tabs show that openOrFocus opened a second window instead of reusing the settings
    // window.
    QCOMPARE(m_main->ttb1->count(), 2);
    // Restores the initTestCase value for the tests that follow.
    m_company->exec(QStringLiteral("UPDATE Datos SET NumeroLineasLibroSalarios = 25"));
}

void TestCompanyWindows::emptyDatosTableShowsEmptyWindows()
{
    // The row is copied into a side table so it can be put back after Datos is emptied.
    m_company->exec(QStringLiteral("CREATE TABLE DatosGuardados AS SELECT * FROM Datos"));
    m_company->exec(QStringLiteral("DELETE FROM Datos"));
    Tfdatos *window = openOrFocus<Tfdatos>();
    QVERIFY(window);
    // With no row, the window still opens Dat, which is empty, and shows its edits blank and
    // disabled.
    QVERIFY(m_data->Dat.isOpen());
    QVERIFY(m_data->Dat.isEmpty());
    QVERIFY(window->edRazonSocial->text().isEmpty());
    QVERIFY(!window->edRazonSocial->isEnabled());
    // Typing into the disabled edit, Ctrl+N and Ctrl+G must all do nothing. The checks below
    // confirm this: Dat stays in Browse and the table stays empty.
    QTest::keyClicks(window->edRazonSocial, QStringLiteral("Nueva empresa"));
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);

    // The settings window opens on the same empty Dat and is likewise blank and disabled.
    Tfconfigvarias *settings = openOrFocus<Tfconfigvarias>();
    QVERIFY(settings);
    QVERIFY(settings->edAltoLinea->text().isEmpty());
    QVERIFY(!settings->edAltoLinea->isEnabled());

    QCOMPARE(m_data->Dat.state(), Dataset::Browse);
    QCOMPARE(companyRows(), 0);
    // Puts the row back and drops the copy before the window is refreshed.
    m_company->exec(QStringLiteral("INSERT INTO Datos SELECT * FROM DatosGuardados"));
    m_company->exec(QStringLiteral("DROP TABLE DatosGuardados"));
    // With the row back, a refresh makes the window usable again.
    QVERIFY(openOrFocus<Tfdatos>() == window);
    window->buttonFor(window->acRefresh)->click();
    QVERIFY(window->edRazonSocial->isEnabled());
    QCOMPARE(window->edRazonSocial->text(), QStringLiteral("Agrícola El Progreso, S.A."));
}

void TestCompanyWindows::commandsCheckTheirRights_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("caption");
    // command is the main window's command name, right is the right it checks and caption is the
    // title of the window it opens.
    QTest::newRow("datos") << "Datos" << 4 << "Datos Empresa";
    QTest::newRow("configuraciones") << "ConfigVarias" << 6 << "Configuraciones varias";
    QTest::newRow("actualizaciones") << "Actualizaciones" << 2 << "Actualizaciones varias";
}

void TestCompanyWindows::commandsCheckTheirRights()
{
    QFETCH(QString, command);
    QFETCH(int, right);
    QFETCH(QString, caption);
    // The command must be registered, so its action is visible, and it must carry the expected
    // right.
    QVERIFY(m_main->action(command)->isVisible());
    QCOMPARE(m_main->commandRight(command), right);
    // NINGUNO lacks the right, so running the command shows the refusal message once and opens no
    // subwindow.
    QVERIFY(m_data->loadSEG(QStringLiteral("NINGUNO")));
    m_main->runCommand(command);
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...")});
    QVERIFY(m_main->mdiArea->subWindowList().isEmpty());

    // Signed in as the SOLO user whose one right matches, the same command opens its window with a
    // single tab.
    QVERIFY(m_data->loadSEG(QStringLiteral("SOLO%1").arg(right)));
    m_main->runCommand(command);
    QVERIFY(m_main->findChildWindow(caption));
    QCOMPARE(m_main->ttb1->count(), 1);
}

// Both windows show the company row: closing "Datos Empresa" while the clerk types in
// "Configuraciones varias" asks about that window's typing and saves nothing unasked.
void TestCompanyWindows::closingAWindowOfTheSharedRowNamesTheEditor()
{
    m_main->runCommand(QStringLiteral("Datos"));
    m_main->runCommand(QStringLiteral("ConfigVarias"));
    auto *settings = qobject_cast<Tfconfigvarias *>(m_main->findChildWindow(QStringLiteral("Configuraciones varias"))->widget());
    QVERIFY(settings);
    // before is read from the database, so the checks after each close prove nothing was written.
    const int before = m_company->scalar(QStringLiteral("SELECT AltoLineaLibroSalarios FROM Datos")).toInt();
    settings->edAltoLinea->setFocus();
    settings->edAltoLinea->selectAll();
    QTest::keyClicks(settings->edAltoLinea, QStringLiteral("45"));
    QVERIFY(m_data->Dat.isEditing());

    // Answering Cancel to the save question makes close return false. The window stays, nothing is
    // saved and the typed 45 stays in the edit.
    m_messages->answers = {QMessageBox::Cancel};
    QVERIFY(!m_main->findChildWindow(QStringLiteral("Datos Empresa"))->close());
    // The question names Configuraciones varias, the window holding the typing, not the window
    // being closed.
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("¿Desea guardar los cambios de Configuraciones varias?")});
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT AltoLineaLibroSalarios FROM Datos")).toInt(), before);
    QCOMPARE(settings->edAltoLinea->text(), QStringLiteral("45"));

    // Answering Discard lets the window close, drops the edit and returns Dat to Browse, leaving
    // the stored value unchanged.
    m_messages->answers = {QMessageBox::Discard};
    QVERIFY(m_main->findChildWindow(QStringLiteral("Datos Empresa"))->close());
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT AltoLineaLibroSalarios FROM Datos")).toInt(), before);
    QCOMPARE(m_data->Dat.state(), Dataset::Browse);
}

void TestCompanyWindows::yearChoicesTable_data()
{
    // yearChoices lists today's year and the five before it, newest first. For 2024-12-31 that is
    // 2024 down to 2019.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QList<int>>("years");
    QTest::newRow("enero 2015") << QDate(2015, 1, 1) << QList<int>{2015, 2014, 2013, 2012, 2011, 2010};
    QTest::newRow("fin de 2024") << QDate(2024, 12, 31) << QList<int>{2024, 2023, 2022, 2021, 2020, 2019};
}

void TestCompanyWindows::yearChoicesTable()
{
    QFETCH(QDate, today);
    QFETCH(QList<int>, years);
    QCOMPARE(yearChoices(today), years);
}

void TestCompanyWindows::yearChooserDialog()
{
    // setToday fixes the date the list is built from, so the result does not depend on the clock.
    Tfselanio2 dialog;
    dialog.setToday(QDate(2015, 1, 20));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Seleccionar año"));
    QStringList items;
    for (int i = 0; i < dialog.lista->count(); ++i)
        items << dialog.lista->item(i)->text();
    QCOMPARE(items, (QStringList{"2015", "2014", "2013", "2012", "2011", "2010"}));
    // With no year set, the first row, the current year, is selected.
    QCOMPARE(dialog.lista->currentRow(), 0);
    QCOMPARE(dialog.selectedYear(), 2015);
    QCOMPARE(dialog.lista->font().pixelSize(), 32);
    // Row 3 of 2015 to 2010 is 2012, and selectedYear follows the list's current row.
    dialog.lista->setCurrentRow(3);
    QCOMPARE(dialog.selectedYear(), 2012);
    dialog.btnAceptar->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestCompanyWindows::yearChooserPreselectsTheCurrentYear_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("selected");
    // A year in the list is preselected. A year outside it, 2001 against a list of 2015 to 2010,
    // falls back to the first row, 2015.
    QTest::newRow("in the list") << 2013 << 2013;
    QTest::newRow("not in the list") << 2001 << 2015;
}

void TestCompanyWindows::yearChooserPreselectsTheCurrentYear()
{
    QFETCH(int, current);
    QFETCH(int, selected);
    Tfselanio2 dialog;
    dialog.setToday(QDate(2015, 1, 20));
    // The year is set before show, and it must already be selected when the dialog appears.
    dialog.setYear(current);
    dialog.show();
    QCOMPARE(dialog.selectedYear(), selected);
    dialog.reject();
}

void TestCompanyWindows::screenshot()
{
    // Signs the main window in on the Configuraciones ribbon page with both windows open and Datos
    // Empresa in the middle of an edit. It then saves a picture to the temporary directory.
    m_main->resize(1180, 700);
    m_main->showSignedIn(m_company->name(), QStringLiteral("ADMINISTRADOR DEL SISTEMA"));
    m_main->Ribbon1->setCurrentPage(QStringLiteral("Configuraciones"));
    m_main->runCommand(QStringLiteral("ConfigVarias"));
    m_main->runCommand(QStringLiteral("Datos"));
    auto *window = qobject_cast<Tfdatos *>(m_main->findChildWindow(QStringLiteral("Datos Empresa"))->widget());
    QVERIFY(window);
    window->edTelefonos->setFocus();
    // end(false) moves the cursor to the end without selecting, so the keystrokes are appended to
    // the phone number.
    window->edTelefonos->end(false);
    QTest::keyClicks(window->edTelefonos, QStringLiteral(" / 2232-4456"));
    // The short wait lets the windows paint before the grab.
    QTest::qWait(50);
    const QString path = QDir::temp().filePath(QStringLiteral("pagora_datos_empresa.png"));
    QVERIFY(m_main->grab().save(path));
    // Cancelling drops the appended text, so the database row is left as it was.
    m_data->Dat.cancel();
}

QTEST_MAIN(TestCompanyWindows)
#include "tst_company_windows.moc"
