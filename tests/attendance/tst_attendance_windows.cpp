/*
 * Drives the attendance windows through the main window's commands on a company with two
 * employees: Ana (clock code 42, department Ventas) and Bruno (631). It covers the clock import
 * window, the entry review, the date repair, the month grid and the time-range report. Each test
 * starts with an empty regingresos table and no saved column settings, a fresh shown program
 * signed in with ADMIN's rights, and a report presenter that records each title and renders the
 * report into one PDF. open<T> runs a command and returns the window it opened, and importRows
 * stores punches without any window. Modal dialogs are answered from zero-delay timers that run
 * inside their own event loops.
 */
#include "app/kit/punch_range_report.h"
#include "app/shell/main_window.h"
#include "attendance/data/clock_import.h"
#include "attendance/windows/attendance_report_window.h"
#include "attendance/windows/clock_import_window.h"
#include "attendance/windows/clock_sheet_model.h"
#include "attendance/windows/date_repair_window.h"
#include "attendance/windows/entry_review_window.h"
#include "attendance/windows/time_range_dialog.h"
#include "controls/drawn_button.h"
#include "grid/dbgrid7.h"
#include "reports/data/tdr1.h"
#include "store/datos1.h"

#include "program_fixture.h"
#include "recording_messages.h"
#include "reports/report_test_helpers.h"
#include "test_company.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
// The refusal text shown when the loaded profile lacks a command's right.
const QString rightsText = QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
}

// The attendance windows in the program, on a small company: the clock import (load,
// transfer, Esc, the column settings), the entry review, the date repair, the month grid and
// the time-range report.
class TestAttendanceWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void commandsOpenTheirWindowsWithTheirRights_data();
    void commandsOpenTheirWindowsWithTheirRights();
    void loadShowsTheSheetAndKeepsTheUsersFile();
    void transferFillsBothLogs();
    void transferWithoutSheetIsRefused();
    void escapeStopsTheTransferKeepingStoredRows();
    void readingErrorShowsRowAndKeepsTheRowsBefore();
    void columnSettingsRoundTrip();
    void loadingAgainAsksToCloseTheSheet();

    void reviewListsDaysAndPunches();
    void reviewOfAYearWithoutPunchesIsEmpty();
    void repairSearchesAndMovesTheSelection();
    void repairRefusesTextBeforeAnyChange();

    void monthGridFiltersNeedAReload();
    void monthGridDepartmentAndNameFilters();
    void monthGridShadesWeekends();
    void monthGridReportAndCopy();
    void timeRangeReportListsEveryEmployee();

private:
    template <class T>
    T *open(const QString &command);
    QString writeFile(const QString &name, const QString &text);
    void importRows(const QString &rows, const QDate &loadDate = QDate(2026, 11, 23));
    int punchCount() const;

    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<ProgramStartup::Program> m_program;
    // Both point into m_program; set in init and nulled in cleanup before the program is reset.
    TDatos1 *m_data = nullptr;
    TFMain *m_main = nullptr;
    RecordingMessageService *m_messages = nullptr;
    // Holds the written CSV files, the PDF and the 'temp' folder that TEMP points to, and lives as
    // long as the test object.
    QTemporaryDir m_dir;
    // Titles handed to the presenter, in call order; cleared in init.
    QStringList m_reportTitles;
    // One path for every report, so each render overwrites the previous PDF.
    QString m_pdf;
    // Employee ids returned by addEmployee and the Ventas department id, set once in initTestCase.
    int m_ana = 0, m_bruno = 0, m_sales = 0;
};

void TestAttendanceWindows::initTestCase()
{
    // The column settings go to a folder of the test, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    // TEMP is a 'temp' subfolder of m_dir; the load test checks that the import's working copy is
    // placed under it.
    qputenv("TEMP", m_dir.filePath(QStringLiteral("temp")).toUtf8());
    m_company = std::make_unique<TestCompany>();
    m_company->addUser(QStringLiteral("ADMIN"), QStringLiteral("x"), true);
    // NINGUNO holds only right 14, which none of the four commands accept, so each of them is
    // refused.
    m_company->addUser(QStringLiteral("NINGUNO"), QStringLiteral("x"), false, {14});
    m_sales = m_company->addDepartment(QStringLiteral("Ventas"));
    // The reference codes give the department box its 'VEN-Ventas' entry and the month grid its
    // codref = 'VEN' filter.
    m_company->exec(QStringLiteral("UPDATE deptos SET CodRef = 'VEN' WHERE DEPTOID = %1").arg(m_sales));
    m_company->exec(QStringLiteral("UPDATE deptos SET CodRef = 'GEN' WHERE DEPTOID = %1").arg(m_company->defaultDepartment()));
    // codmarcaje is the code the clock rows carry: 42 is Ana and 631 is Bruno, who gets no DEPTO
    // and so is not in Ventas.
    m_ana = m_company->addEmployee({{"apellido", "Alvarez"}, {"nombre", "Ana"}, {"codmarcaje", 42}, {"DEPTO", m_sales}});
    m_bruno = m_company->addEmployee({{"apellido", "Barrios"}, {"nombre", "Bruno"}, {"codmarcaje", 631}});
    m_pdf = m_dir.filePath(QStringLiteral("reporte.pdf"));
}

void TestAttendanceWindows::cleanupTestCase()
{
    m_company.reset();
}

void TestAttendanceWindows::init()
{
    // Every test starts without punches, while the company itself is kept across tests.
    m_company->exec(QStringLiteral("DELETE FROM regingresos"));
    // No test sees column choices saved by an earlier one.
    QFile::remove(ClockImportWindow::settingsPath());
    m_messages = installRecordingMessages();
    m_program = startShownProgram();
    m_data = &m_program->datos();
    m_main = &m_program->mainWindow();
    m_data->DirectorioArranque = qEnvironmentVariable("PAGORA_SOURCE_DIR") + QLatin1Char('/');
    m_data->connect(m_company->settings());
    m_data->runServerReadyHooks();
    // ADMIN's rights are loaded for every test; commandsOpenTheirWindowsWithTheirRights switches
    // to NINGUNO and back.
    QVERIFY(m_data->loadSEG(QStringLiteral("ADMIN")));
    m_reportTitles.clear();
    QVERIFY(dr1);
    // Reports are not shown: the presenter records the title and renders the report into m_pdf,
    // which the report tests then read.
    dr1->setPresenter([this](Tdr1 &module, const QString &title) {
        m_reportTitles << title;
        module.rpt.renderPdf(m_pdf);
    });
}

void TestAttendanceWindows::cleanup()
{
    m_main = nullptr;
    m_data = nullptr;
    m_program.reset();
    // Runs the pending deferred deletions now, so windows released with deleteLater are gone
    // before the next test's program starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Messages::setService(nullptr);
}

template <class T>
T *TestAttendanceWindows::open(const QString &command)
{
    // Returns the first MDI child whose widget is a T, or nullptr when the command was refused or
    // opened no such window; callers QVERIFY the result.
    m_main->runCommand(command);
    for (QMdiSubWindow *frame : m_main->childWindows())
        if (T *w = qobject_cast<T *>(frame->widget()))
            return w;
    return nullptr;
}

QString TestAttendanceWindows::writeFile(const QString &name, const QString &text)
{
    // Writes the text as UTF-8 into m_dir, replacing any earlier file of that name; an empty path
    // comes back if the file cannot be opened.
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(text.toUtf8());
    return path;
}

void TestAttendanceWindows::importRows(const QString &rows, const QDate &loadDate)
{
    // Stores punches through ClockImport with default columns and the given load date, without any
    // window; the same header line as the test files is put in front of rows.
    ClockImport import(m_data->c(), ClockColumns{});
    import.setLoadDate(loadDate);
    import.run(ClockFile::parse(QStringLiteral("Reloj,Codigo,Evento,Fecha,Hora\n") + rows));
}

int TestAttendanceWindows::punchCount() const
{
    // Counts all stored punches; init empties the table, so this is what the current test stored.
    return m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM regingresos")).toInt();
}

void TestAttendanceWindows::commandsOpenTheirWindowsWithTheirRights_data()
{
    // command is given to runCommand, and caption is the title the opened window must carry.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::newRow("clock import") << "CargaRegistrosRelojes" << "Carga de registros desde reloj";
    QTest::newRow("date repair") << "ReparacionDeFechas" << "Reparación de fechas";
    QTest::newRow("entry review") << "RevisionRegIngresos" << "Revisión de ingresos de registros";
    QTest::newRow("month grid") << "ReportesMarcaje" << "Reportes de marcaje";
}

void TestAttendanceWindows::commandsOpenTheirWindowsWithTheirRights()
{
    QFETCH(QString, command);
    QFETCH(QString, caption);
    // The command must be registered before its rights are tried.
    QVERIFY(m_main->hasCommand(command));
    QVERIFY(m_data->loadSEG(QStringLiteral("NINGUNO")));
    m_main->runCommand(command);
    // value(0) gives an empty string when nothing was shown, which fails the compare.
    QCOMPARE(m_messages->texts().value(0), rightsText);
    QVERIFY(m_main->childWindows().isEmpty());
    QVERIFY(m_data->loadSEG(QStringLiteral("ADMIN")));
    m_main->runCommand(command);
    QCOMPARE(m_main->childWindows().size(), 1);
    QCOMPARE(m_main->childWindows().first()->widget()->windowTitle(), caption);
}

void TestAttendanceWindows::loadShowsTheSheetAndKeepsTheUsersFile()
{
    auto *w = open<ClockImportWindow>(QStringLiteral("CargaRegistrosRelojes"));
    QVERIFY(w);
    // Semicolon-separated, quoted, CRLF-ended and with zero-padded codes, unlike the plain files
    // of the other tests.
    const QString original = QStringLiteral("\"Reloj\";\"Codigo\";\"Evento\";\"Fecha\";\"Hora\"\r\n"
                                            "\"R2\";\"000631\";\"1\";\"02/11/2026\";\"06:50:02\"\r\n"
                                            "\"R2\";\"000042\";\"1\";\"02/11/2026\";\"06:51:00\"\r\n");
    const QString path = writeFile(QStringLiteral("bodega.csv"), original);
    // The next file-dialog answer is this path, so the load button reads it without a real dialog.
    m_messages->fileAnswers << path;
    QTest::mouseClick(w->loadButton(), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(u'\n')));
    QCOMPARE(w->messageBox()->text(), QStringLiteral("TOTAL REGISTROS: 2"));
    QCOMPARE(w->statusLine()->text(), QStringLiteral("2 registros ..."));
    QCOMPARE(w->sheetModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Codigo"));
    QCOMPARE(w->sheetModel()->index(0, 1).data().toString(), QStringLiteral("000631"));
    // Row shading alternates, starting white on row 0 and then (240, 240, 240).
    QCOMPARE(w->sheetModel()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    QCOMPARE(w->sheetModel()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));
    for (int c = 0; c < 5; ++c)
        QCOMPARE(w->sheetView()->columnWidth(c), 150);
    // The user's file stays byte for byte as written.
    QFile user(path);
    QVERIFY(user.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(user.readAll()), original);
    // The window works on a copy under TEMP, rewritten as plain comma-separated text without
    // quotes, keeping the CRLF endings.
    QVERIFY(w->workingCopy().startsWith(m_dir.filePath(QStringLiteral("temp"))));
    QFile copy(w->workingCopy());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QVERIFY(copy.readAll().startsWith("Reloj,Codigo,Evento,Fecha,Hora\r\nR2,000631,1,02/11/2026,06:50:02"));
}

void TestAttendanceWindows::transferFillsBothLogs()
{
    auto *w = open<ClockImportWindow>(QStringLiteral("CargaRegistrosRelojes"));
    QVERIFY(w);
    // Code 999 matches no employee, so only the rows for 42 and 631 are stored.
    w->loadFile(writeFile(QStringLiteral("oficina.csv"), QStringLiteral("Reloj,Codigo,Evento,Fecha,Hora\n"
                                                                        "R1,42,1,02/11/2026,07:00:00\n"
                                                                        "R1,999,1,02/11/2026,07:01:00\n"
                                                                        "R1,631,1,02/11/2026,07:02:00\n")));
    QTest::mouseClick(w->transferButton(), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(u'\n')));
    QCOMPARE(punchCount(), 2);
    QVERIFY(!w->progressBar()->isVisible());
    // The counter reaches 3 / 3: the unmatched row is processed too.
    QCOMPARE(w->messageBox()->text(), QStringLiteral("PROCESANDO : 3 / 3"));
    const QStringList log = w->logView()->toPlainText().split(u'\n');
    // The unmatched code is logged first, with an empty worker field.
    QCOMPARE(log.value(0), QStringLiteral("Cod Reloj: 999 Cod. Trabajador:  -  NO ENCONTRADO "));
    QVERIFY(log.contains(QStringLiteral("Ingresados: 2 de: 3")));
    // The not-found view lists each missing code, then its count between two rules of 56 '='
    // signs.
    QCOMPARE(w->notFoundView()->toPlainText().split(u'\n'),
             QStringList({QStringLiteral("Cod Reloj: 999 Cod. Trabajador:  -  NO ENCONTRADO "), QString(56, u'='),
                          QStringLiteral("Códigos No Encontrados: 1"), QString(56, u'=')}));
    // Transferring again stores nothing: every row is already in.
    QTest::mouseClick(w->transferButton(), Qt::LeftButton);
    QCOMPARE(punchCount(), 2);
    // The second pass reports both rows as already stored.
    QVERIFY(w->logView()->toPlainText().contains(QStringLiteral("Registros que ya se habían ingresado: 2")));
}

void TestAttendanceWindows::transferWithoutSheetIsRefused()
{
    auto *w = open<ClockImportWindow>(QStringLiteral("CargaRegistrosRelojes"));
    QVERIFY(w);
    // Nothing has been loaded yet.
    QTest::mouseClick(w->transferButton(), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList({QStringLiteral("Primero cargue una hoja de datos por favor ...")}));
    // An empty file loads as an empty sheet, which is refused the same way.
    m_messages->shown.clear();
    w->loadFile(writeFile(QStringLiteral("vacio.csv"), QString()));
    QCOMPARE(w->messageBox()->text(), QStringLiteral("TOTAL REGISTROS: 0"));
    QTest::mouseClick(w->transferButton(), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList({QStringLiteral("Primero cargue una hoja de datos por favor ...")}));
}

void TestAttendanceWindows::escapeStopsTheTransferKeepingStoredRows()
{
    auto *w = open<ClockImportWindow>(QStringLiteral("CargaRegistrosRelojes"));
    QVERIFY(w);
    QString text = QStringLiteral("Reloj,Codigo,Evento,Fecha,Hora\n");
    // Forty rows for Ana, one per minute from 07:00 to 07:39, each minute padded to two digits.
    for (int minute = 0; minute < 40; ++minute)
        text += QStringLiteral("R1,42,1,02/11/2026,07:%1:00\n").arg(minute, 2, 10, QLatin1Char('0'));
    w->loadFile(writeFile(QStringLiteral("largo.csv"), text));
    // Called as each row is shown during the transfer; with a 1-based row, the bar is expected to
    // show one less, the rows already done.
    w->onRowShown = [w](int row) {
        QVERIFY(w->progressBar()->isVisible());
        QCOMPARE(w->progressBar()->value(), row - 1);
        // Esc while row 6 is shown: the rows before it stay, row 6 is not stored.
        if (row == 6)
            QTest::keyClick(w->sheetView(), Qt::Key_Escape);
    };
    QTest::mouseClick(w->transferButton(), Qt::LeftButton);
    QVERIFY(!w->isTransferring());
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(u'\n')));
    // Rows 1 to 5 were stored before Esc; row 6 and the 34 after it were not, giving 5 of 40.
    QCOMPARE(punchCount(), 5);
    QVERIFY(w->logView()->toPlainText().contains(QStringLiteral("Ingresados: 5 de: 40")));
}

void TestAttendanceWindows::readingErrorShowsRowAndKeepsTheRowsBefore()
{
    auto *w = open<ClockImportWindow>(QStringLiteral("CargaRegistrosRelojes"));
    QVERIFY(w);
    // Row 3 has 31 February, which is no date; rows 4 and 5 after it are valid but never reached.
    w->loadFile(writeFile(QStringLiteral("malo.csv"), QStringLiteral("Reloj,Codigo,Evento,Fecha,Hora\n"
                                                                     "R1,42,1,02/11/2026,07:00:00\n"
                                                                     "R1,631,1,02/11/2026,07:01:00\n"
                                                                     "R1,42,1,31/02/2026,07:02:00\n"
                                                                     "R1,42,2,02/11/2026,17:00:00\n"
                                                                     "R1,631,2,02/11/2026,17:01:00\n")));
    QTest::mouseClick(w->transferButton(), Qt::LeftButton);
    // Rows are counted from 1, header excluded, and the message names the column and the raw
    // value.
    QCOMPARE(m_messages->texts(), QStringList({QStringLiteral("Fila 3, columna Fecha: \"31/02/2026\" no es una fecha válida.")}));
    // The two rows before the bad one stay stored, and the window is ready for another transfer.
    QCOMPARE(punchCount(), 2);
    QVERIFY(!w->isTransferring());
    QVERIFY(w->transferButton()->isEnabled());
}

void TestAttendanceWindows::columnSettingsRoundTrip()
{
    {
        // Written straight to the settings file before the window opens, so the window must read
        // it at start-up.
        ClockColumns saved;
        saved.code = 0;
        saved.date = 1;
        saved.time = 2;
        saved.clock = 3;
        saved.event = 4;
        saved.useClock = false;
        saved.useEvent = true;
        ClockSettings::save(ClockImportWindow::settingsPath(), saved);
    }
    auto *w = open<ClockImportWindow>(QStringLiteral("CargaRegistrosRelojes"));
    QVERIFY(w);
    // The saved numbers show in the selectors, and the two flags in their boxes.
    QCOMPARE(w->selector(0)->value(), 0);
    QCOMPARE(w->selector(4)->value(), 4);
    QVERIFY(!w->useClockBox()->isChecked());
    QVERIFY(w->useEventBox()->isChecked());
    w->selector(2)->setValue(7);
    w->useEventBox()->setChecked(false);
    // Closing the window is what writes the settings back.
    QVERIFY(w->closeWindow());
    QFile f(ClockImportWindow::settingsPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Written as s1..s5 in the order code, date, time, clock, event (0, 1, 7, 3, 4 after the time
    // selector became 7), then useClock and useEvent as 0 or 1.
    QCOMPARE(f.readAll(), QByteArray("s1=0\ns2=1\ns3=7\ns4=3\ns5=4\nsu1=0\nsu2=0\n"));
}

void TestAttendanceWindows::loadingAgainAsksToCloseTheSheet()
{
    auto *w = open<ClockImportWindow>(QStringLiteral("CargaRegistrosRelojes"));
    QVERIFY(w);
    w->loadFile(writeFile(QStringLiteral("uno.csv"), QStringLiteral("Reloj,Codigo,Evento,Fecha,Hora\nR1,42,1,02/11/2026,07:00:00\n")));
    // A marker in the log, to see whether the load clears it.
    w->logView()->setPlainText(QStringLiteral("anterior"));
    // The question is answered Cancel: the sheet and the log must stay.
    m_messages->answers << QMessageBox::Cancel;
    QTest::mouseClick(w->loadButton(), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList({QStringLiteral("Desea cerrar la hoja de datos que tiene abierta?")}));
    QCOMPARE(w->sheetModel()->rowCount(), 1);
    QCOMPARE(w->logView()->toPlainText(), QStringLiteral("anterior"));
    // OK closes the sheet and clears the logs, even when the file dialog is then cancelled.
    m_messages->answers << QMessageBox::Ok;
    QTest::mouseClick(w->loadButton(), Qt::LeftButton);
    // The OK answer emptied the sheet, the log and the status count.
    QCOMPARE(w->sheetModel()->rowCount(), 0);
    QVERIFY(w->logView()->toPlainText().isEmpty());
    QCOMPARE(w->statusLine()->text(), QStringLiteral("0 registros ..."));
}

void TestAttendanceWindows::reviewListsDaysAndPunches()
{
    const int year = QDate::currentDate().year();
    // Load dates fall in the current year, which the year box starts on; days are grouped by load
    // date, 10 and 12 March, not by the punch dates.
    importRows(QStringLiteral("R1,42,1,02/11/2026,07:00:00\nR1,631,2,02/11/2026,17:00:00\n"), QDate(year, 3, 10));
    importRows(QStringLiteral("R1,42,1,03/11/2026,07:00:00\n"), QDate(year, 3, 12));
    auto *w = open<EntryReviewWindow>(QStringLiteral("RevisionRegIngresos"));
    QVERIFY(w);
    QCOMPARE(w->yearBox()->value(), year);
    Dataset &days = w->days();
    QCOMPARE(days.recordCount(), 2);
    // The first day row is the 10th, holding that load's two punches.
    QCOMPARE(days.field(QStringLiteral("sdia")).asInt(), 10);
    QCOMPARE(days.field(QStringLiteral("totregs")).asInt(), 2);
    const QPoint cell = w->daysGrid()->visualRect(w->daysGrid()->model()->index(0, 0)).center();
    // The first click of a double click makes the row current, as a real one does.
    QTest::mouseClick(w->daysGrid()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(w->daysGrid()->viewport(), Qt::LeftButton, {}, cell);
    // The double click switches to the second tab, the chosen day's punches.
    QCOMPARE(w->tabs()->currentIndex(), 1);
    Dataset &punches = w->punches();
    QCOMPARE(punches.recordCount(), 2);
    punches.moveTo(0);
    // Names read 'surname, name'; event 1 shows as Entrada and event 2 as Salida.
    QCOMPARE(punches.field(QStringLiteral("nombres")).asString(), QStringLiteral("Alvarez, Ana"));
    QCOMPARE(punches.field(QStringLiteral("cevento")).asString(), QStringLiteral("Entrada"));
    punches.moveTo(1);
    QCOMPARE(punches.field(QStringLiteral("cevento")).asString(), QStringLiteral("Salida"));
    // Its columns are titled as a clerk reads them, not by their database names.
    QStringList titles;
    // Collects the header titles of whichever grid in the window shows the punches dataset.
    for (tDBGrid7 *grid : w->findChildren<tDBGrid7 *>())
        if (grid->dataset() == &punches)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    QVERIFY2(titles.contains(QStringLiteral("Fecha de carga")) && titles.contains(QStringLiteral("Máquina")), qPrintable(titles.join(u'|')));
    // The back button returns to the days tab.
    QTest::mouseClick(w->backButton(), Qt::LeftButton);
    QCOMPARE(w->tabs()->currentIndex(), 0);
}

void TestAttendanceWindows::reviewOfAYearWithoutPunchesIsEmpty()
{
    importRows(QStringLiteral("R1,42,1,02/11/2026,07:00:00\n"), QDate(2026, 11, 23));
    auto *w = open<EntryReviewWindow>(QStringLiteral("RevisionRegIngresos"));
    QVERIFY(w);
    // Changing the year reloads the days at once; nothing was loaded in 2019.
    w->yearBox()->setValue(2019);
    QCOMPARE(w->days().recordCount(), 0);
    // Double-clicking an empty list shows nothing and says nothing.
    w->showDayPunches();
    QCOMPARE(w->tabs()->currentIndex(), 0);
    // Back on 2026, the one load day shows again.
    w->yearBox()->setValue(2026);
    QCOMPARE(w->days().recordCount(), 1);
}

void TestAttendanceWindows::repairSearchesAndMovesTheSelection()
{
    // Ana's two punches on 31 January are added first, so they get the two lowest CODIGO values;
    // Bruno's is on the 30th.
    importRows(QStringLiteral("R1,42,1,31/01/2026,07:00:00\nR1,42,2,31/01/2026,17:00:00\nR1,631,1,30/01/2026,07:00:00\n"));
    const int first = m_company->scalar(QStringLiteral("SELECT MIN(CODIGO) FROM regingresos")).toInt();
    auto *w = open<DateRepairWindow>(QStringLiteral("ReparacionDeFechas"));
    QVERIFY(w);
    // The days box starts at "0".
    QCOMPARE(w->daysBox()->text(), QStringLiteral("0"));
    // Empty edits read as 0: nothing is found.
    QTest::mouseClick(w->searchButton(), Qt::LeftButton);
    QCOMPARE(w->firstCode()->text(), QStringLiteral("0"));
    QCOMPARE(w->lastCode()->text(), QStringLiteral("0"));
    QCOMPARE(w->punches().recordCount(), 0);
    // A reversed range finds nothing either, and "Adelantar" then changes nothing.
    w->firstCode()->setText(QString::number(first + 1));
    w->lastCode()->setText(QString::number(first));
    QTest::mouseClick(w->searchButton(), Qt::LeftButton);
    QCOMPARE(w->punches().recordCount(), 0);
    w->daysBox()->setText(QStringLiteral("1"));
    QTest::mouseClick(w->shiftButton(), Qt::LeftButton);
    // All three punches are still in January.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM regingresos WHERE MONTH(Fecha) = 1")).toInt(), 3);

    w->firstCode()->setText(QString::number(first));
    w->lastCode()->setText(QString::number(first + 1));
    QTest::mouseClick(w->searchButton(), Qt::LeftButton);
    // first and first + 1 select Ana's two punches.
    QCOMPARE(w->punches().recordCount(), 2);
    QTest::mouseClick(w->shiftButton(), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(u'\n')));
    // A 1-day shift moves 31 January to 1 February, across the month; Bruno's punch, outside the
    // range, keeps 30 January.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM regingresos WHERE Fecha = '2026-02-01'")).toInt(), 2);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Fecha FROM regingresos WHERE CodEmp = %1").arg(m_bruno)).toDate(),
             QDate(2026, 1, 30));
    // The grid shows the new dates.
    w->punches().moveTo(0);
    QCOMPARE(w->punches().field(QStringLiteral("Fecha")).asDate(), QDate(2026, 2, 1));
}

void TestAttendanceWindows::repairRefusesTextBeforeAnyChange()
{
    importRows(QStringLiteral("R1,42,1,31/01/2026,07:00:00\n"));
    const int first = m_company->scalar(QStringLiteral("SELECT MIN(CODIGO) FROM regingresos")).toInt();
    auto *w = open<DateRepairWindow>(QStringLiteral("ReparacionDeFechas"));
    QVERIFY(w);
    w->firstCode()->setText(QString::number(first));
    w->lastCode()->setText(QString::number(first));
    QTest::mouseClick(w->searchButton(), Qt::LeftButton);
    // Text where a day count is expected.
    w->daysBox()->setText(QStringLiteral("dos"));
    QTest::mouseClick(w->shiftButton(), Qt::LeftButton);
    // Refused with the text quoted, and the stored date is unchanged.
    QCOMPARE(m_messages->texts(), QStringList({QStringLiteral("\"dos\" no es un número de días válido.")}));
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Fecha FROM regingresos")).toDate(), QDate(2026, 1, 31));
}

void TestAttendanceWindows::monthGridFiltersNeedAReload()
{
    auto *w = open<AttendanceReportWindow>(QStringLiteral("ReportesMarcaje"));
    QVERIFY(w);
    const QDate today = QDate::currentDate();
    // Starts on the current year and month, with times 00:01 to 23:59 and reference 07:00.
    QCOMPARE(w->yearBox()->value(), today.year());
    QCOMPARE(w->monthBox()->value(), today.month());
    QCOMPARE(w->startBox()->text(), QStringLiteral("00:01"));
    QCOMPARE(w->endBox()->text(), QStringLiteral("23:59"));
    QCOMPARE(w->referenceBox()->text(), QStringLiteral("07:00"));
    // The first entry shows everyone; the others read CodRef-name, as in 'VEN-Ventas'.
    QCOMPARE(w->departmentBox()->itemText(0), QStringLiteral("Mostrar todos"));
    QVERIFY(w->departmentBox()->findText(QStringLiteral("VEN-Ventas")) > 0);
    // Typing a name before any reload is refused with a prompt to reload first.
    QTest::keyClicks(w->nameBox(), QStringLiteral("A"));
    QCOMPARE(m_messages->texts(),
             QStringList({QStringLiteral("Primero seleccione un mes y presione el botón de RECARGAR por favor.")}));
    // A start time that is no time stops the reload.
    m_messages->shown.clear();
    w->startBox()->setText(QStringLiteral("25:00"));
    QTest::mouseClick(w->reloadButton(), Qt::LeftButton);
    QCOMPARE(m_messages->shown.size(), 1);
    // The month dataset stays closed after the refused reload.
    QVERIFY(!w->month().isOpen());
}

void TestAttendanceWindows::monthGridDepartmentAndNameFilters()
{
    // Ana at 07:25 on the 2nd and 17:00 on the 3rd, Bruno at 07:10 on the 2nd.
    importRows(QStringLiteral("R1,42,1,02/11/2026,07:25:00\nR1,631,1,02/11/2026,07:10:00\nR1,42,2,03/11/2026,17:00:00\n"));
    auto *w = open<AttendanceReportWindow>(QStringLiteral("ReportesMarcaje"));
    QVERIFY(w);
    w->yearBox()->setValue(2026);
    w->monthBox()->setValue(11);
    w->startBox()->setText(QStringLiteral("07:00"));
    QTest::mouseClick(w->reloadButton(), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(u'\n')));
    // Three rows, one for each punch.
    QCOMPARE(w->month().recordCount(), 3);
    w->month().first();
    // The first row's minutes are 25: Ana's 07:25 punch.
    QCOMPARE(w->month().field(QStringLiteral("mint")).asInt(), 25);
    // The hour shows in its day's column; the zeros of the other days show blank.
    QCOMPARE(w->grid()->model()->index(0, w->dayColumn(2)).data().toString().trimmed(), QStringLiteral("7"));
    QCOMPARE(w->grid()->model()->index(0, w->dayColumn(3)).data().toString().trimmed(), QString());

    const int sales = w->departmentBox()->findText(QStringLiteral("VEN-Ventas"));
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it.
    w->departmentBox()->setCurrentIndex(sales);
    emit w->departmentBox()->activated(sales);
    // The label shows the condition on codref, and Ana's two rows remain.
    QCOMPARE(w->filterLabel()->text(), QStringLiteral("codref = 'VEN'"));
    QCOMPARE(w->month().recordCount(), 2);
    // The filter stays across a reload.
    QTest::mouseClick(w->reloadButton(), Qt::LeftButton);
    QCOMPARE(w->month().recordCount(), 2);

    // The first entry drops the filter: all three rows again and no filtering flag.
    w->departmentBox()->setCurrentIndex(0);
    emit w->departmentBox()->activated(0);
    QCOMPARE(w->filterLabel()->text(), QString());
    QVERIFY(!w->isFiltering());
    QCOMPARE(w->month().recordCount(), 3);

    // Lower-case 'barr' matches Bruno's capitalised surname alone.
    QTest::keyClicks(w->nameBox(), QStringLiteral("barr"));
    QCOMPARE(w->month().recordCount(), 1);
    QCOMPARE(w->month().field(QStringLiteral("CODEMP")).asInt(), m_bruno);
    w->nameBox()->clear();
    // A name with a single quote matches no one.
    QTest::keyClicks(w->nameBox(), QStringLiteral("o'"));
    QCOMPARE(w->month().recordCount(), 0);
}

void TestAttendanceWindows::monthGridShadesWeekends()
{
    auto *w = open<AttendanceReportWindow>(QStringLiteral("ReportesMarcaje"));
    QVERIFY(w);
    // November 2026: the 1st is a Sunday, the 7th a Saturday; the 31st does not exist.
    w->yearBox()->setValue(2026);
    w->monthBox()->setValue(11);
    QTest::mouseClick(w->reloadButton(), Qt::LeftButton);
    // Reads the colour of a day's column in the grid.
    auto colour = [w](int day) { return w->grid()->column(w->dayColumn(day)).color; };
    // November 2026 starts on a Sunday, so day 1 is shaded and the Monday after it is white.
    QCOMPARE(colour(1), AttendanceReportWindow::weekendColor());
    QCOMPARE(colour(2), QColor(Qt::white));
    QCOMPARE(colour(7), AttendanceReportWindow::weekendColor());
    QCOMPARE(colour(30), QColor(Qt::white));
    // October 2026 ends on a Saturday; November then keeps that colour for its missing 31st.
    w->monthBox()->setValue(10);
    QTest::mouseClick(w->reloadButton(), Qt::LeftButton);
    QCOMPARE(colour(31), AttendanceReportWindow::weekendColor());
    // Reloading November does not recolour day 31, so it keeps October's colour.
    w->monthBox()->setValue(11);
    QTest::mouseClick(w->reloadButton(), Qt::LeftButton);
    QCOMPARE(colour(31), AttendanceReportWindow::weekendColor());
}

void TestAttendanceWindows::monthGridReportAndCopy()
{
    importRows(QStringLiteral("R1,42,1,02/11/2026,07:25:00\nR1,631,1,03/11/2026,07:10:00\n"));
    auto *w = open<AttendanceReportWindow>(QStringLiteral("ReportesMarcaje"));
    QVERIFY(w);
    w->yearBox()->setValue(2026);
    w->monthBox()->setValue(11);
    QTest::mouseClick(w->reloadButton(), Qt::LeftButton);
    const int sales = w->departmentBox()->findText(QStringLiteral("VEN-Ventas"));
    w->departmentBox()->setCurrentIndex(sales);
    emit w->departmentBox()->activated(sales);
    QTest::mouseClick(w->reportButton(), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(u'\n')));
    // The presenter was called once, with the report's title.
    QCOMPARE(m_reportTitles, QStringList({QStringLiteral("Reporte de marcaje")}));
    // The report has the grid's filter: Ana only.
    QCOMPARE(dr1->repmarcaje.recordCount(), 1);
    const QString page = pdfPageText(m_pdf, 0);
    QVERIFY2(page.contains(QStringLiteral("Alvarez, Ana")), qPrintable(page));
    QVERIFY2(!page.contains(QStringLiteral("Barrios")), qPrintable(page));
    // The page names the month in Spanish, together with its year.
    QVERIFY2(page.contains(QStringLiteral("Noviembre de 2026")), qPrintable(page));

    // Copy puts the grid on the clipboard as tab-separated lines ending in CRLF: the header line
    // first, then Ana's row.
    QTest::mouseClick(w->copyButton(), Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    QVERIFY2(lines.value(0).startsWith(QStringLiteral("CÓDIGO\tNOMBRES DEL TRABAJADOR")), qPrintable(lines.value(0)));
    QVERIFY2(lines.value(1).contains(QStringLiteral("Alvarez, Ana")), qPrintable(lines.value(1)));
}

void TestAttendanceWindows::timeRangeReportListsEveryEmployee()
{
    const QDate today = QDate::currentDate();
    // Punches are dated today, in dd/MM/yyyy, because the dialog opens on today's date.
    const QString day = today.toString(QStringLiteral("dd/MM/yyyy"));
    // Ana at 07:00:00 and 07:01:00, Bruno at 06:59:59 and 07:00:00.
    importRows(QStringLiteral("R1,42,1,%1,07:00:00\nR1,631,1,%1,06:59:59\nR1,631,1,%1,07:00:00\nR1,42,2,%1,07:01:00\n")
                   .arg(day));
    // What the dialog showed, read from inside its loop; the dialog is always answered so that
    // a failed check cannot leave it open.
    QString title;
    QTime from, to;
    QDate date;
    bool dateFocused = false;
    QStringList buttons;   // the captions of the buttons shown
    // Runs inside the dialog's event loop once runPunchRangeReport shows it; it copies what the
    // dialog shows into the locals above.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<TimeRangeDialog *>(modal)) {
            title = dialog->windowTitle();
            from = dialog->fromBox()->time();
            to = dialog->toBox()->time();
            date = dialog->date();
            dateFocused = dialog->focusWidget() == dialog->dateBox();
            // Visible plain push buttons are collected first, then the drawn TBtnWin buttons, so
            // any visible plain button would show in the compare.
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->isVisible())
                    buttons << button->text();
            for (TBtnWin *button : dialog->findChildren<TBtnWin *>())
                if (button->isVisible())
                    buttons << button->caption();
        }
        // Return accepts the dialog with what it opened on.
        if (modal)
            QTest::keyClick(modal, Qt::Key_Return);
    });
    runPunchRangeReport(m_main);
    QCOMPARE(title, QStringLiteral("Selección de hora y fecha"));
    // The range opens as 07:00 to 07:00, with focus on the date box.
    QCOMPARE(from, QTime(7, 0));
    QCOMPARE(to, QTime(7, 0));
    QCOMPARE(date, QDate::currentDate());
    QVERIFY(dateFocused);
    // The program's drawn buttons, not plain push buttons.
    QCOMPARE(buttons, QStringList({QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar")}));
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(u'\n')));
    QCOMPARE(m_reportTitles, QStringList({QStringLiteral("Reporte de ingresos por rango de hora y fecha")}));
    // Both employees' 07:00:00 punches; 06:59:59 and 07:01:00 lie outside.
    QCOMPARE(dr1->qingrango.recordCount(), 2);
    const QString page = pdfPageText(m_pdf, 0);
    for (const QString &text : {QStringLiteral("Reporte de ingresos por rango de hora y fecha"), QStringLiteral("Alvarez, Ana"),
                                QStringLiteral("Barrios, Bruno"), QStringLiteral("Rango de: 07:00:00 a: 07:00:00"),
                                QStringLiteral("Total registros encontrados")})
        QVERIFY2(page.contains(text), qPrintable(page));
    // Esc cancels: no report.
    QTimer::singleShot(0, this, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    runPunchRangeReport(m_main);
    // Still one title: Esc printed nothing.
    QCOMPARE(m_reportTitles.size(), 1);
    // A click on the drawn "Aceptar" prints again.
    QTimer::singleShot(0, this, [] {
        auto *dialog = qobject_cast<TimeRangeDialog *>(QApplication::activeModalWidget());
        // The click on acceptButton prints; the Escape after it only matters if the dialog stayed
        // open.
        if (dialog)
            QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        if (QWidget *modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    runPunchRangeReport(m_main);
    // The second title comes from the click.
    QCOMPARE(m_reportTitles.size(), 2);
    // An hour refused on Enter keeps the dialog open: no report with the time put back.
    m_messages->shown.clear();
    bool stayedOpen = false;
    QTimer::singleShot(0, this, [&stayedOpen] {
        auto *dialog = qobject_cast<TimeRangeDialog *>(QApplication::activeModalWidget());
        if (dialog) {
            // '25' is typed into the from box and Return pressed; the dialog must still be visible
            // afterwards.
            dialog->fromBox()->setFocus();
            QTest::keyClicks(dialog->fromBox(), QStringLiteral("25"));
            QTest::keyClick(dialog->fromBox(), Qt::Key_Return);
            stayedOpen = dialog->isVisible();
        }
        if (QWidget *modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    runPunchRangeReport(m_main);
    QVERIFY(stayedOpen);
    // The refused hour printed nothing.
    QCOMPARE(m_reportTitles.size(), 2);
    // The message begins with the refused text; startsWith allows more text after it.
    QVERIFY2(m_messages->texts().value(0).startsWith(QStringLiteral("La hora «25» no es válida")), qPrintable(m_messages->texts().join(u'|')));
}

QTEST_MAIN(TestAttendanceWindows)
#include "tst_attendance_windows.moc"
