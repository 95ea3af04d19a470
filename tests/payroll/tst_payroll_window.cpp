/*
 * Drives the payroll window of a freshly built demo company with simulated clicks, keys and
 * scripted dialog answers, then checks the results directly in the pla and detpla tables.
 * initTestCase builds the company once and inserts clerk accounts with chosen rights. Before each
 * test, init starts a shown program and signs in as administrator, and cleanup tears it down. Most
 * tests open the window, make a payroll through the data operations, act on it and delete it at
 * the end, so the next test starts from the demo state. Modal dialogs are answered by callbacks
 * queued before the step that opens them, because that step does not return until the dialog
 * closes; message boxes, inputs and file choices go through the recording message service.
 */
#include "app/shell/main_window.h"
#include "app/shell/session.h"
#include "grid/dbgrid7.h"
#include "grid/grid_layout_files.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_demo.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/data/payroll_texts.h"
#include "app/kit/year_chooser.h"
#include "payroll/data/accounting_link.h"
#include "payroll/windows/bank_transfer_dialog.h"
#include "payroll/windows/bonus_dialogs.h"
#include "payroll/windows/copy_columns_dialog.h"
#include "payroll/windows/ledrix_dialog.h"
#include "payroll/windows/department_selection_dialog.h"
#include "payroll/windows/payroll_category_dialog.h"
#include "payroll/windows/payroll_selection_dialog.h"
#include "payroll/windows/payroll_window.h"
#include "payroll/windows/salary_book_line_dialog.h"
#include "reports/data/tdr1.h"
#include "payroll/windows/receipt_window.h"
#include "reports/windows/report_preview.h"
#include "store/company_schema.h"
#include "store/datos1.h"
#include "store/demo_company.h"
#include "store/password_hash.h"
#include "store/scoped_connection.h"

#include "program_fixture.h"
#include "recording_messages.h"
#include "test_server.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QMdiSubWindow>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
// Exact wording a refused operation must show when the signed-in clerk lacks its right.
// lineOperationsNeedRightEight looks for it whole among the recorded texts, so changing the
// wording breaks that test.
const QString rightsText = QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
// One password shared by every clerk inserted in initTestCase. It is hashed once there and handed
// to signIn whenever a test switches clerk.
const QString clerkPassword = QStringLiteral("clave-planilla");
}

// The payroll window on the demo company, driven with clicks and keys as a clerk does: the
// whole cycle of a month, the refusals of the lines' operations, copying and rights.
class TestPayrollWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs once for the whole class: creates the company database under a unique name and adds the
    // clerk users that later tests sign in as.
    void initTestCase();
    void cleanupTestCase();
    // Runs before every test function, so each test gets a new program, a new main window and the
    // administrator's session.
    void init();
    // Runs after every test function, including failed ones, so whatever a failed test left open
    // is destroyed before the next starts.
    void cleanup();

    void wholeCycleOfAMonth();
    void printActionsOnAnEmptyPayroll_data();
    void printActionsOnAnEmptyPayroll();
    void printActionsShowThePreview_data();
    void printActionsShowThePreview();
    void savingsFundOfAPayrollWithoutDeductions();
    void salaryBookLineByLine();
    void changeDaysRefusesWrongAnswers_data();
    void changeDaysRefusesWrongAnswers();
    void deleteAllKeepsAHistoricalPayroll();
    void copyOnlyTheNet();
    void lineOperationsNeedRightEight_data();
    void lineOperationsNeedRightEight();
    void reopensOnTheLastPayroll();
    void bono14PanelOnlyForBono14();
    void bonusPayrollsFromTheWindow();
    void bankFileReferencesRunOn();
    void bankFileAsksAboutEmployeesWithoutAccount();
    void deleteQuestionsNameWhatGoes_data();
    void deleteQuestionsNameWhatGoes();
    void bonusGeneratorsAndTheirPeriod();
    void amountsShowTheirCents();
    void yearRecomputationFromTheMaintenanceWindow();
    void accountingLinkDialogStaysOpen();

private:
    // Any open company connection is closed first, then a new session is opened for the given
    // clerk; the tests rely on a new sign-in leaving no payroll loaded.
    void signIn(const QString &user, const QString &password);
    // Returns null when the command opens no frame titled "Planillas" or the frame's widget is not
    // a TFPla, so callers check the pointer.
    TFPla *openWindow();
    // "Buscar": the payroll chosen in the payroll list.
    void findPayroll(TFPla *w, int idpla);
    // Runs `act` on the modal dialog the next step shows (at the next turn of the event loop).
    void onModal(const std::function<void(QWidget *)> &act);
    // A payroll of the first department with its lines, made through the data operations.
    int payrollWithLines();
    // Returns the first column of the first row, or an invalid QVariant when the query fails or
    // returns no row. That turns into 0 or an empty string, so a bad SQL statement shows up as a
    // wrong value, not as an error.
    QVariant scalar(const QString &sql) const;
    // Counts the detpla rows whose PLAID is the given payroll, read through the test's own
    // connection and not through the window's datasets.
    int lineCount(int idpla) const;

    // Unique database name for this run. cleanupTestCase drops the database only when this was
    // set.
    QString m_name;
    // Connection settings for the test's company database, used both for the test's own connection
    // and as the target of every sign-in.
    ConnectionSettings m_company;
    // The test's own connection, separate from the program's session. Every SQL check and the user
    // inserts go through it, and it is released before the database is dropped.
    std::unique_ptr<ScopedConnection> m_c;
    // Recreated in every init and reset in every cleanup, which destroys the main window and all
    // its MDI children.
    std::unique_ptr<ProgramStartup::Program> m_program;
    // Points into m_program, so cleanup clears it before the program is destroyed.
    TFMain *m_main = nullptr;
    // Records every message shown and answers questions, inputs and file choices from queues
    // (answers, inputAnswers, fileAnswers) that the tests fill before the step that asks.
    RecordingMessageService *m_messages = nullptr;
};

void TestPayrollWindow::initTestCase()
{
    m_name = TestServer::uniqueDatabaseName(QStringLiteral("pla_win"));
    {
        // As the demo is made: through the data start-up and the payroll module's fill.
        const auto datos1 = DataStartup::createDatos1();
        // Builds or refreshes the company the same way the demo is made, with the payroll module's
        // fill. The admin settings are passed as a callable, and every failure is collected in
        // report.failures, printed one per line if any. The braces limit datos1's lifetime to this
        // fill.
        const auto report = DemoCompany::createOrRefresh(
            TestServer::settings(), m_name, [] { return TestServer::adminSettings(); }, {}, PayrollDemo::fillCompany);
        QVERIFY2(report.failures.isEmpty(), qPrintable(report.failures.join(QLatin1Char('\n'))));
    }
    m_company = TestServer::settings(m_name);
    // Named separately from the program's own connection so that both can be open at once.
    m_c = std::make_unique<ScopedConnection>(m_company, QStringLiteral("pla_win"));
    // Clerks who may open payrolls, each with one more right.
    const QList<QPair<QString, QList<int>>> users{
        {QStringLiteral("GERENTE"), {7, 12}}, {QStringLiteral("CONTADOR"), {7, 11}},
        {QStringLiteral("AUDITOR"), {7, 13}}, {QStringLiteral("CIERRE"), {7, 19}},
        {QStringLiteral("LECTOR"), {7}},
    };
    // Hashed once and reused for all five clerks, since they share one password.
    const QString hash = PasswordHash::hash(clerkPassword, 1000);
    // Builds one INSERT into emp per clerk. The :c placeholder fills both codemp and Nombre with
    // the clerk code. The account is active and not a programmer, and op1 to op19 are each 1 only
    // when their number is in the clerk's rights. For example, CONTADOR {7, 11} gives op7 = 1 and
    // op11 = 1, and the other seventeen are 0.
    for (const auto &[code, rights] : users) {
        QSqlQuery q(m_c->db());
        QString columns = QStringLiteral("codemp, Nombre, Activo, Contrasenia, Programador");
        QString values = QStringLiteral(":c, :c, 1, :h, 0");
        // Nineteen right columns, op1 through op19, each with an explicit 0 or 1.
        for (int n = 1; n <= 19; ++n) {
            columns += QStringLiteral(", op%1").arg(n);
            values += rights.contains(n) ? QStringLiteral(", 1") : QStringLiteral(", 0");
        }
        // Only the two placeholders are bound; the column list and the rights values are fixed
        // text put in by arg.
        q.prepare(QStringLiteral("INSERT INTO emp (%1) VALUES (%2)").arg(columns, values));
        q.bindValue(QStringLiteral(":c"), code);
        q.bindValue(QStringLiteral(":h"), hash);
        // A failed insert stops initTestCase with the server's error, so no test runs against a
        // company missing its clerks.
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
}

void TestPayrollWindow::cleanupTestCase()
{
    // The test's connection is closed before the database it uses is dropped.
    m_c.reset();
    // Nothing was created when the name was never set, so there is nothing to drop.
    if (m_name.isEmpty())
        return;
    // A separate administrative connection with its own name. The drop only happens when the
    // database is there, so a creation that failed early does not also make the drop fail.
    ScopedConnection server(TestServer::adminSettings(), QStringLiteral("pla_win_drop"));
    if (CompanySchema::databaseExists(server.db(), m_name))
        CompanySchema::dropDatabase(server.db(), m_name);
}

void TestPayrollWindow::init()
{
    // Installed before the program starts, so every message from start-up on is recorded by this
    // test's service.
    m_messages = installRecordingMessages();
    m_program = startShownProgram();
    m_main = &m_program->mainWindow();
    // Every test starts as the administrator with the demo company's password. Tests that need a
    // clerk sign in again themselves.
    signIn(QStringLiteral("ADMIN"), QString::fromLatin1(DemoCompany::password));
}

void TestPayrollWindow::cleanup()
{
    // Cleared first, because it points into the program about to be destroyed.
    m_main = nullptr;
    m_program.reset();
    // Objects scheduled for deleteLater while the program was torn down are deleted now, before
    // the next test builds a new program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The recording service installed by init is unset last, after everything that could still
    // show a message is gone.
    Messages::setService(nullptr);
}

void TestPayrollWindow::signIn(const QString &user, const QString &password)
{
    // Datos1 is the shared data module. When it holds an open connection, the main window must
    // agree to disconnect. A failed check here returns from this helper only, and the calling test
    // goes on.
    if (Datos1 && Datos1->c().isOpen())
        QVERIFY(m_main->Disconnect());
    const ConnectionSettings server = TestServer::settings();
    // The company settings carry the clerk's credentials, and the server's own user and password
    // are passed alongside. The result must be exactly SignedIn.
    QCOMPARE(Session::connectWith(signInRequest(m_company, user, password), {{server.user, server.password}}),
             Session::Outcome::SignedIn);
}

TFPla *TestPayrollWindow::openWindow()
{
    // After a new sign-in the command gives the window of the new session, which is why the tests
    // call this again after each signIn.
    m_main->runCommand(QStringLiteral("Planillas"));
    QMdiSubWindow *frame = m_main->findChildWindow(QStringLiteral("Planillas"));
    return frame ? qobject_cast<TFPla *>(frame->widget()) : nullptr;
}

void TestPayrollWindow::findPayroll(TFPla *w, int idpla)
{
    // Queued before the click, because clicking "Buscar" does not return until the payroll chooser
    // closes. The callback finds the row whose IDPLA is the payroll and accepts it.
    onModal([idpla](QWidget *modal) {
        auto *chooser = qobject_cast<Tfselplanilla *>(modal);
        QVERIFY(chooser);
        QVERIFY(chooser->list().locate(QStringLiteral("IDPLA"), idpla));
        QTest::mouseClick(chooser->btnAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(w->buttonFor(w->acBuscar), Qt::LeftButton);
    // The payroll loaded in the shared PayrollData afterwards must be the one asked for.
    QCOMPARE(Payroll().payrollId(), idpla);
}

void TestPayrollWindow::onModal(const std::function<void(QWidget *)> &act)
{
    // A zero-time single shot fires in the first event-loop pass, which is the loop of the modal
    // dialog the next step opens. A callback queued from inside another callback therefore answers
    // the dialog opened by the first one's click. act is captured by value because the timer
    // outlives this call.
    QTimer::singleShot(0, this, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        // A failed check inside the callback returns from the callback only. The dialog is then
        // left open, and the test waits in its loop.
        QVERIFY(modal);
        act(modal);
    });
}

int TestPayrollWindow::payrollWithLines()
{
    // The payroll stays loaded in the shared PayrollData, so callers can read DPla right after.
    PayrollData &p = Payroll();
    // The "Prueba" title is what the deletion questions quote around the payroll number.
    const int idpla = PayrollOps::createPayroll(p, QStringLiteral("SALARIOS"),
                                                {{QStringLiteral("Titulo_Planilla"), QStringLiteral("Prueba")}});
    QList<PayrollOps::DepartmentRow> rows = PayrollOps::departmentRows(p);
    // Leaves only the first department checked (the loop starts at index 1), so generation covers
    // the first department alone.
    for (int i = 1; i < rows.size(); ++i)
        rows[i].checked = false;
    PayrollOps::generateLines(p, PayrollOps::GenerationMode::Month, rows);
    return idpla;
}

QVariant TestPayrollWindow::scalar(const QString &sql) const
{
    // Runs on the test's connection, so it sees what the window has committed to the database, not
    // its datasets.
    QSqlQuery q(m_c->db());
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

int TestPayrollWindow::lineCount(int idpla) const
{
    // The payroll id is put into the SQL text with arg, so only integer ids are passed here.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = %1").arg(idpla)).toInt();
}

void TestPayrollWindow::wholeCycleOfAMonth()
{
    TFPla *w = openWindow();
    QVERIFY(w);
    PayrollData &p = Payroll();

    // 1. "Adicionar": the category dialog, SALARIOS chosen.
    onModal([](QWidget *modal) {
        auto *dialog = qobject_cast<Tfseltipoplanilla *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->category(), QStringLiteral("SALARIOS"));
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
    });
    // The click opens the category dialog, which the queued callback answers after checking that
    // SALARIOS is proposed.
    QTest::mouseClick(w->buttonFor(w->acNew), Qt::LeftButton);
    // An empty message list means nothing was refused and no error was shown. On failure, the
    // recorded texts joined by "|" are printed.
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    // The new payroll is left loaded, so its id is read back from the shared data.
    const int idpla = p.payrollId();
    QVERIFY(idpla > 0);
    QCOMPARE(scalar(QStringLiteral("SELECT CODCATEGORIA FROM pla WHERE IDPLA = %1").arg(idpla)).toString(),
             QStringLiteral("SALARIOS"));

    // A title typed on the first page is saved by leaving the page.
    auto *title = w->pageWidget(TFPla::ConfigPage)->findChild<QLineEdit *>(QStringLiteral("edTitulo_Planilla"));
    QVERIFY(title);
    // Focus and typing go through the line edit as a clerk would. The value only reaches pla when
    // the page is left at the next step.
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("Sueldos de prueba"));
    w->pages()->setCurrentIndex(TFPla::LinesPage);
    QCOMPARE(scalar(QStringLiteral("SELECT Titulo_Planilla FROM pla WHERE IDPLA = %1").arg(idpla)).toString(),
             QStringLiteral("Sueldos de prueba"));

    // 2. The month for two departments.
    QList<int> chosen;
    // chosen is captured by reference and filled inside the dialog, after "none" clears all boxes
    // and rows 0 and 1 are checked: exactly two departments.
    onModal([&chosen](QWidget *modal) {
        auto *dialog = qobject_cast<Tfseldepto *>(modal);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->selectNoneButton(), Qt::LeftButton);
        for (int row : {0, 1}) {
            dialog->list()->item(row)->setCheckState(Qt::Checked);
        }
        chosen = dialog->checkedIds();
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
    });
    // trigger runs the department dialog and then the generation before returning.
    w->lineAction(QStringLiteral("Generar Planilla Mensual"))->trigger();
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(chosen.size(), 2);
    // Working employees (Laborando = 1) whose post, joined through pts on PUESTO, belongs to one
    // of the two chosen departments. More than one is required so the later steps have lines to
    // work on.
    const int expected = scalar(QStringLiteral("SELECT COUNT(*) FROM pers INNER JOIN pts ON pts.PTOID = pers.PUESTO "
                                               "WHERE Laborando = 1 AND DEPTO IN (%1, %2)")
                                    .arg(chosen[0])
                                    .arg(chosen[1]))
                             .toInt();
    QVERIFY(expected > 1);
    QCOMPARE(lineCount(idpla), expected);
    // Generation switches to the lines page and leaves DPla holding exactly the new lines.
    QCOMPARE(w->pages()->currentIndex(), int(TFPla::LinesPage));
    QCOMPARE(p.DPla.recordCount(), expected);

    // 3. Enter on the grid opens the receipt; five overtime hours typed and Enter saves them.
    tDBGrid7 *grid = w->linesGrid();
    grid->setFocus();
    // The first line is made current, and its DETPLAID is kept, because the receipt opens on the
    // current line.
    p.DPla.first();
    const int line = p.DPla.value(QStringLiteral("DETPLAID")).toInt();
    // selectAll makes the typed "5" replace the old hours, and Return in the hours box saves the
    // receipt and closes it.
    onModal([](QWidget *modal) {
        auto *receipt = qobject_cast<Tfrecibo *>(modal);
        QVERIFY(receipt);
        QLineEdit *hours = receipt->box(QStringLiteral("HorasExtras"));
        hours->setFocus();
        hours->selectAll();
        QTest::keyClicks(hours, QStringLiteral("5"));
        QTest::keyClick(hours, Qt::Key_Return);
    });
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(scalar(QStringLiteral("SELECT HorasExtras FROM detpla WHERE DETPLAID = %1").arg(line)).toDouble(), 5.0);
    // A positive oExtra shows the overtime amount was computed from the five hours, not just
    // stored.
    QVERIFY(scalar(QStringLiteral("SELECT oExtra FROM detpla WHERE DETPLAID = %1").arg(line)).toDouble() > 0);

    // 4. The labour cents: "Ajustar" leaves no difference, and the cents sit on the lines.
    w->pages()->setCurrentIndex(TFPla::CorrectionPage);
    // diflab before adjusting is the cents difference on the labour quota. After "Ajustar", the
    // lines' aLab must add up to it, and the difference must drop to zero. Both are compared in
    // whole cents through qRound(x * 100): 0.03 becomes 3, so floating remainders do not matter.
    const double before = PayrollOps::quotaPage(p).diflab;
    QTest::mouseClick(w->adjustButton(PayrollOps::Quota::Labour), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(qRound(scalar(QStringLiteral("SELECT SUM(aLab) FROM detpla WHERE PLAID = %1").arg(idpla)).toDouble() * 100),
             qRound(before * 100));
    QCOMPARE(qRound(PayrollOps::quotaPage(p).diflab * 100), 0);
    // The correction page's box must show the new zero too, not only the data.
    auto *diflab = w->pageWidget(TFPla::CorrectionPage)->findChild<QLineEdit *>(QStringLiteral("eddiflab"));
    QVERIFY(diflab);
    QCOMPARE(diflab->text().toDouble(), 0.0);

    // 5. Three signatures, each by its own clerk, on the window opened after signing in.
    const QList<std::tuple<QString, PayrollOps::Signature, QString>> signatures{
        {QStringLiteral("GERENTE"), PayrollOps::Signature::Management, QStringLiteral("aprobado")},
        {QStringLiteral("CONTADOR"), PayrollOps::Signature::Accounting, QStringLiteral("verifContabilidad")},
        {QStringLiteral("AUDITOR"), PayrollOps::Signature::Audit, QStringLiteral("verifAuditoria")},
    };
    // Each clerk signs in, so the window is opened again and the payroll found again. Signing
    // stores the clerk's code in the column named for that signature, and the signature box shows
    // it.
    for (const auto &[user, which, column] : signatures) {
        signIn(user, clerkPassword);
        w = openWindow();
        QVERIFY(w);
        // A new sign-in starts on no payroll.
        QVERIFY(!p.isPayrollLoaded());
        findPayroll(w, idpla);
        w->pages()->setCurrentIndex(TFPla::SignaturePage);
        QTest::mouseClick(w->signButton(which), Qt::LeftButton);
        QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
        QCOMPARE(scalar(QStringLiteral("SELECT %1 FROM pla WHERE IDPLA = %2").arg(column).arg(idpla)).toString(), user);
        QCOMPARE(w->signatureBox(column)->text(), user);
    }

    // 6. Closed by the clerk with right 19; the check box turns yellow.
    signIn(QStringLiteral("CIERRE"), clerkPassword);
    w = openWindow();
    QVERIFY(w);
    findPayroll(w, idpla);
    QTest::mouseClick(w->historicalButton(), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(scalar(QStringLiteral("SELECT Operado FROM pla WHERE IDPLA = %1").arg(idpla)).toInt(), 1);
    QVERIFY(w->historicalBox()->isChecked());
    QCOMPARE(w->historicalBox()->palette().color(QPalette::Window), QColor(Qt::yellow));

    // Editing is then refused, even to the administrator: the receipt and the days worked.
    signIn(QStringLiteral("ADMIN"), QString::fromLatin1(DemoCompany::password));
    w = openWindow();
    QVERIFY(w);
    findPayroll(w, idpla);
    // A closed payroll found later shows the yellow box too.
    QVERIFY(w->historicalBox()->isChecked());
    QCOMPARE(w->historicalBox()->palette().color(QPalette::Window), QColor(Qt::yellow));
    w->pages()->setCurrentIndex(TFPla::LinesPage);
    // The edited line is made current again, so the Return below opens its receipt.
    QVERIFY(p.DPla.locate(QStringLiteral("DETPLAID"), line));
    // Queued before the Return. "9" is typed and the receipt is left with Escape, while a
    // HISTÓRICA refusal is expected among the messages.
    onModal([](QWidget *modal) {
        auto *receipt = qobject_cast<Tfrecibo *>(modal);
        QVERIFY(receipt);
        QLineEdit *hours = receipt->box(QStringLiteral("HorasExtras"));
        hours->setFocus();
        hours->selectAll();
        QTest::keyClicks(hours, QStringLiteral("9"));
        QTest::keyClick(receipt, Qt::Key_Escape);
    });
    QTest::keyClick(w->linesGrid(), Qt::Key_Return);
    QVERIFY(m_messages->texts().join(QLatin1Char('|')).contains(QStringLiteral("HISTÓRICA")));
    m_messages->shown.clear();
    // The answer is queued in case the action asks for days. The check that no line has PerTrab 10
    // shows the answer never reached the data.
    m_messages->inputAnswers = {QStringLiteral("10")};
    w->lineAction(QStringLiteral("Cambiar Dias Trabajados"))->trigger();
    QVERIFY(m_messages->texts().join(QLatin1Char('|')).contains(QStringLiteral("HISTÓRICA")));
    // Still the five hours from step 3, so the "9" typed into the closed payroll's receipt was not
    // saved.
    QCOMPARE(scalar(QStringLiteral("SELECT HorasExtras FROM detpla WHERE DETPLAID = %1").arg(line)).toDouble(), 5.0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = %1 AND PerTrab = 10").arg(idpla)).toInt(), 0);
}

void TestPayrollWindow::printActionsOnAnEmptyPayroll_data()
{
    // Each row carries a print action's index and the first message it must show.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("shown");
    const QString none = PayrollTexts::noPayroll;
    // One row for each action from PrintFormat1 through PrintSelectedReceipt, taken in enum order
    // and named "print" with the number. All of them must answer with the no-payroll text.
    for (int a = TFPla::PrintFormat1; a <= TFPla::PrintSelectedReceipt; ++a)
        QTest::addRow("print %d", a) << a << none;
    // The Bono 14 base asks for a Bono 14 payroll, lines or not.
    QTest::newRow("bono 14 base") << int(TFPla::PrintBono14Base) << Messages::withFullStop(PayrollTexts::notBono14Print);
    // The salary book header instead needs a current line, and an empty payroll has none.
    QTest::newRow("salary book header") << int(TFPla::PrintSalaryBookHeader) << PayrollTexts::noCurrentLine;
}

void TestPayrollWindow::printActionsOnAnEmptyPayroll()
{
    QFETCH(int, action);
    QFETCH(QString, shown);
    TFPla *w = openWindow();
    QVERIFY(w);
    // A payroll with no lines, which is the case the refusals are about.
    PayrollOps::createPayroll(Payroll(), QStringLiteral("SALARIOS"));
    QVERIFY(Payroll().isPayrollLoaded());
    // The row values are used directly as indexes into this list, so there must be exactly twelve
    // print actions.
    QCOMPARE(w->printActions().size(), 12);
    // Only the first recorded text is compared, so any messages after the refusal are not checked.
    w->printActions().at(action)->trigger();
    QCOMPARE(m_messages->texts().value(0), shown);
    // Deleted so the next row starts without this payroll.
    PayrollOps::deletePayroll(Payroll());
}

void TestPayrollWindow::printActionsShowThePreview_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("everyone");   // every employee of the payroll is on the pages
    QTest::newRow("format 1") << int(TFPla::PrintFormat1) << true;
    QTest::newRow("by department") << int(TFPla::PrintByDepartment) << false;
    QTest::newRow("all receipts") << int(TFPla::PrintAllReceipts) << true;
    QTest::newRow("selected receipt") << int(TFPla::PrintSelectedReceipt) << false;
}

// The menu's reports reach the clerk in the preview, drawn from the payroll shown.
void TestPayrollWindow::printActionsShowThePreview()
{
    QFETCH(int, action);
    QFETCH(bool, everyone);
    TFPla *w = openWindow();
    QVERIFY(w);
    const int idpla = payrollWithLines();
    PayrollData &p = Payroll();
    // The last line becomes current, so the selected receipt prints it, and its employee's name is
    // the one searched for in the pages.
    p.DPla.last();
    const QString lastName = p.DPla.value(QStringLiteral("bPersonal")).toString();
    QString caption, text;
    int pages = 0;
    // Filled by reference inside the preview: rendering is finished first, then the title, the
    // page count and every page's text are read before the preview is closed with reject.
    onModal([&](QWidget *modal) {
        auto *preview = qobject_cast<TFPreview *>(modal);
        QVERIFY(preview);
        preview->finishRendering();
        caption = preview->windowTitle();
        pages = preview->pageCount();
        for (int page = 0; page < pages; ++page)
            text += preview->document()->getAllText(page).text() + QLatin1Char('\n');
        preview->reject();
    });
    // The preview is modal, so the trigger returns only after the callback has read it and closed
    // it.
    w->printActions().at(action)->trigger();
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    // Every report must reach the preview with a title and at least one page. Only the rows marked
    // everyone must also name the last employee.
    QVERIFY(!caption.isEmpty());
    QVERIFY(pages > 0);
    if (everyone)
        QVERIFY2(text.contains(lastName), qPrintable(lastName));
    // The selected receipt is the current line's: the last one, and no other.
    if (action == TFPla::PrintSelectedReceipt) {
        QVERIFY(text.contains(lastName));
        p.DPla.first();
        // Requires the first and last lines to belong to different employees; payrollWithLines
        // gives one department with several lines.
        QVERIFY(!text.contains(p.DPla.value(QStringLiteral("bPersonal")).toString()));
    }
    // Printing must leave the same payroll loaded.
    QCOMPARE(Payroll().payrollId(), idpla);
    PayrollOps::deletePayroll(p);
}

void TestPayrollWindow::savingsFundOfAPayrollWithoutDeductions()
{
    TFPla *w = openWindow();
    QVERIFY(w);
    PayrollOps::createPayroll(Payroll(), QStringLiteral("SALARIOS"));
    // dr1 is the report module; it must exist before its presenter can be replaced.
    QVERIFY(dr1);
    // The templates of the source tree: a test program has no "reportes" beside it.
    Datos1->DirectorioArranque = qEnvironmentVariable("PAGORA_SOURCE_DIR") + QLatin1Char('/');
    QStringList titles;
    int lines = -1;
    // Replaces the report's showing step. It records the title and the number of rows the
    // savings-fund query holds, so nothing is shown on screen.
    dr1->setPresenter([&](Tdr1 &m, const QString &title) {
        titles << title;
        lines = m.qcajaahorro.recordCount();
    });
    QAction *action = w->printActions().at(TFPla::PrintSavingsFund);
    // The action is checked by its text, so a change in the enum order shows up here rather than
    // as a wrong report.
    QCOMPARE(action->text(), QStringLiteral("Reporte de Caja de Ahorro"));
    action->trigger();
    // Printed, with no lines: a payroll without deductions is no refusal.
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(titles, QStringList{QStringLiteral("Reporte de Caja de Ahorro")});
    // One report, titled as the action, with an empty query: a payroll with no lines is printed,
    // not refused.
    QCOMPARE(lines, 0);
    PayrollOps::deletePayroll(Payroll());
}

void TestPayrollWindow::salaryBookLineByLine()
{
    TFPla *w = openWindow();
    QVERIFY(w);
    const int idpla = payrollWithLines();
    QVERIFY(dr1);
    Datos1->DirectorioArranque = qEnvironmentVariable("PAGORA_SOURCE_DIR") + QLatin1Char('/');
    Dataset &lines = Payroll().DPla;
    // At least three lines, because the answers below go through three employees.
    QVERIFY(lines.recordCount() >= 3);
    const int id = lines.fieldIndex(QStringLiteral("DETPLAID"));
    const int name = lines.fieldIndex(QStringLiteral("bPersonal"));
    QList<int> printed;
    // Replaces the printing step. It records the DETPLAID of the first row of the report's main
    // dataset, that is, the line being printed.
    dr1->setPrinter([&printed](Tdr1 &m, const QString &) {
        printed << m.rpt.mainDataset()->valueAt(0, m.rpt.mainDataset()->fieldIndex(QStringLiteral("DETPLAID"))).toInt();
    });
    // Skip the first, print the second, stop at the third.
    QList<Tfimplibro::Answer> answers{Tfimplibro::Skip, Tfimplibro::Print, Tfimplibro::Stop};
    QStringList asked;
    // A repeating timer rather than onModal, because the salary book shows its dialog again for
    // each line, and a single shot would answer only the first. Each tick answers the visible
    // dialog, records the employee shown and uses up one queued answer.
    QTimer answering;
    answering.setInterval(5);
    connect(&answering, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<Tfimplibro *>(QApplication::activeModalWidget());
        // Ticks with no visible dialog, or after the three answers are used, do nothing, so
        // leftover ticks cannot press anything.
        if (!dialog || !dialog->isVisible() || answers.isEmpty())
            return;
        asked << dialog->employeeLabel()->text();
        const Tfimplibro::Answer a = answers.takeFirst();
        (a == Tfimplibro::Print ? dialog->printButton() : a == Tfimplibro::Skip ? dialog->skipButton() : dialog->stopButton())->click();
    });
    answering.start();
    // Returns after the stop answer ends the run through the lines.
    w->printActions().at(TFPla::PrintSalaryBook)->trigger();
    answering.stop();
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    // The dialog names the employees of rows 0, 1 and 2 in order. Only row 1, the one answered
    // with print, reaches the printer.
    QCOMPARE(asked, (QStringList{lines.textAt(0, name), lines.textAt(1, name), lines.textAt(2, name)}));
    QCOMPARE(printed, QList<int>{lines.valueAt(1, id).toInt()});
    // The printed line had its row numbered first.
    QVERIFY(scalar(QStringLiteral("SELECT Linea FROM detpla WHERE DETPLAID = %1").arg(printed[0])).toInt() >= 1);
    // The printer hook is removed, so other tests print through the module's own step.
    dr1->setPrinter({});
    PayrollOps::deletePayroll(Payroll());
    // The payroll is reached through Payroll() here, so its id is not otherwise used.
    Q_UNUSED(idpla);
}

void TestPayrollWindow::changeDaysRefusesWrongAnswers_data()
{
    // Answers the days question must refuse: zero, 32 and text.
    QTest::addColumn<QString>("answer");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("thirty-two") << QStringLiteral("32");
    QTest::newRow("text") << QStringLiteral("diez");
}

void TestPayrollWindow::changeDaysRefusesWrongAnswers()
{
    QFETCH(QString, answer);
    TFPla *w = openWindow();
    QVERIFY(w);
    const int idpla = payrollWithLines();
    // Joins every line's PerTrab in DETPLAID order into one text, such as "30,30,15". An unchanged
    // text means no line was touched.
    const QString days = QStringLiteral("SELECT GROUP_CONCAT(PerTrab ORDER BY DETPLAID) FROM detpla WHERE PLAID = %1").arg(idpla);
    const QString before = scalar(days).toString();
    // Marks every line of the grid, so the action applies to all of them.
    w->linesGrid()->selectAll();
    m_messages->inputAnswers = {answer};
    w->lineAction(QStringLiteral("Cambiar Dias Trabajados"))->trigger();
    // Exactly the question, then the wrong-days message shown as Critical, and nothing else.
    QCOMPARE(m_messages->texts(), (QStringList{PayrollTexts::changeDaysQuestion, PayrollTexts::wrongDays}));
    QCOMPARE(m_messages->shown.last().icon, QMessageBox::Critical);
    QCOMPARE(scalar(days).toString(), before);

    // A right answer reaches every marked line.
    m_messages->shown.clear();
    // A valid answer produces only the question, and every line of the payroll gets 15 days.
    m_messages->inputAnswers = {QStringLiteral("15")};
    w->lineAction(QStringLiteral("Cambiar Dias Trabajados"))->trigger();
    QCOMPARE(m_messages->texts(), QStringList{PayrollTexts::changeDaysQuestion});
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = %1 AND PerTrab <> 15").arg(idpla)).toInt(), 0);
    PayrollOps::deletePayroll(Payroll());
}

void TestPayrollWindow::deleteAllKeepsAHistoricalPayroll()
{
    TFPla *w = openWindow();
    QVERIFY(w);
    const int idpla = payrollWithLines();
    const int lines = lineCount(idpla);
    QVERIFY(lines > 0);
    // Returns true when this call closes the payroll, so from here on it is historical.
    QVERIFY(PayrollOps::toggleHistorical(Payroll()));
    w->lineAction(QStringLiteral("Eliminar Todos los Recibos de la Planilla"))->trigger();
    // The question names what goes: the line count, the payroll id and its title. With 12 lines on
    // payroll 40, for example, it ends with the 12 receipts of planilla 40 «Prueba».
    const QString question = PayrollTexts::deleteAllQuestion
                             + QStringLiteral("\n\nSe eliminarán los %1 recibos de la planilla %2 «Prueba».").arg(lines).arg(idpla);
    // Confirmed, the question is followed by the historical refusal, and every line stays.
    QCOMPARE(m_messages->texts(), (QStringList{question, PayrollTexts::historicalBulk}));
    QCOMPARE(lineCount(idpla), lines);

    // Reopened, the same button empties it.
    QVERIFY(!PayrollOps::toggleHistorical(Payroll()));
    m_messages->shown.clear();
    w->lineAction(QStringLiteral("Eliminar Todos los Recibos de la Planilla"))->trigger();
    // Confirmed again, the question is followed by the done notice. Both the table and the
    // window's dataset end up empty.
    QCOMPARE(m_messages->texts(), (QStringList{question, PayrollTexts::doneNotice}));
    QCOMPARE(lineCount(idpla), 0);
    QVERIFY(Payroll().DPla.isEmpty());
    PayrollOps::deletePayroll(Payroll());
}

void TestPayrollWindow::copyOnlyTheNet()
{
    TFPla *w = openWindow();
    QVERIFY(w);
    const int idpla = payrollWithLines();
    // The column chooser offers 31 columns. After "none", only the net column is checked and
    // accepted.
    onModal([](QWidget *modal) {
        auto *dialog = qobject_cast<Tfselcolumnas *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->list()->count(), 31);
        QTest::mouseClick(dialog->selectNoneButton(), Qt::LeftButton);
        const auto found = dialog->list()->findItems(QStringLiteral("Neto a Recibir"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        found.first()->setCheckState(Qt::Checked);
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
    });
    // The last line is made current before copying, which makes the cursor position afterwards
    // meaningful to check.
    Payroll().DPla.last();
    w->lineAction(QStringLiteral("Copiar datos al portapapeles"))->trigger();
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));

    // Expected clipboard text: the upper-cased header followed by a tab, then one net per line
    // written with up to 15 significant digits and a tab, all joined by CRLF. Lines are taken in
    // employee-name order, then by DETPLAID. A net of 1234.5, for example, gives "1234.5" followed
    // by a tab.
    QStringList expected{QStringLiteral("NETO A RECIBIR\t")};
    QSqlQuery q(m_c->db());
    QVERIFY(q.exec(QStringLiteral("SELECT detpla.onet FROM detpla INNER JOIN pers ON pers.CODEMP = detpla.PERSONAL "
                                  "WHERE PLAID = %1 ORDER BY pers.nombres, detpla.DETPLAID")
                       .arg(idpla)));
    while (q.next())
        expected << QString::number(q.value(0).toDouble(), 'g', 15) + QLatin1Char('\t');
    QCOMPARE(QApplication::clipboard()->text(), expected.join(QStringLiteral("\r\n")));
    // The dataset's current record after the copy is compared to 1, not left on the last line.
    QCOMPARE(Payroll().DPla.recNo(), 1);

    // Nothing checked is refused.
    onModal([](QWidget *modal) {
        auto *dialog = qobject_cast<Tfselcolumnas *>(modal);
        QTest::mouseClick(dialog->selectNoneButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
    });
    w->lineAction(QStringLiteral("Copiar datos al portapapeles"))->trigger();
    QCOMPARE(m_messages->texts().value(0), QStringLiteral("No realízó la selecciona de ninguna columna..."));
    PayrollOps::deletePayroll(Payroll());
}

void TestPayrollWindow::lineOperationsNeedRightEight_data()
{
    QTest::addColumn<QString>("hint");
    // Ten menu actions triggered by their text, and three cases the test body handles itself: the
    // labour adjust button, the remove-adjustments button and the Delete key on the grid.
    for (const char *hint :
         {"Generar Planilla Quincenal", "Generar Planilla Mensual", "Generar Planilla de Bono 14",
          "Generar Planilla de Aguinaldos", "Agregar recibo individual", "Eliminar seleccionados",
          "Cambiar Dias Trabajados", "Eliminar Todos los Recibos de la Planilla",
          "Actualizar todos los Recibos de la Planilla", "Recalcular bono 14 Seleccionado", "ajustar", "eliminar ajustes",
          "tecla suprimir"})
        QTest::newRow(hint) << QString::fromLatin1(hint);
}

void TestPayrollWindow::lineOperationsNeedRightEight()
{
    QFETCH(QString, hint);
    PayrollData &p = Payroll();
    // Made as the administrator before switching, so the payroll exists before the reader signs
    // in.
    const int idpla = payrollWithLines();
    // A count and three sums joined into one text. If that text is unchanged, no line was added,
    // removed or edited.
    const QString sums = QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(PerTrab), '/', SUM(aLab), '/', SUM(onet)) "
                                        "FROM detpla WHERE PLAID = %1")
                             .arg(idpla);
    const QString before = scalar(sums).toString();

    // LECTOR holds right 7 alone, so the window opens but the line operations must be refused.
    signIn(QStringLiteral("LECTOR"), clerkPassword);
    TFPla *w = openWindow();
    QVERIFY(w);
    findPayroll(w, idpla);
    // Queued in case an operation asks for a number, so a missing rights check would change the
    // data rather than wait for input.
    m_messages->inputAnswers = {QStringLiteral("12")};
    if (hint == QLatin1String("ajustar"))
        QTest::mouseClick(w->adjustButton(PayrollOps::Quota::Labour), Qt::LeftButton);
    else if (hint == QLatin1String("eliminar ajustes"))
        QTest::mouseClick(w->removeAdjustmentsButton(), Qt::LeftButton);
    else if (hint == QLatin1String("tecla suprimir"))
        QTest::keyClick(w->linesGrid(), Qt::Key_Delete);
    else
        w->lineAction(hint)->trigger();
    // Looked for among all the texts, not as the only one, so a question shown before the refusal
    // is allowed.
    QVERIFY2(m_messages->texts().contains(rightsText), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(scalar(sums).toString(), before);

    signIn(QStringLiteral("ADMIN"), QString::fromLatin1(DemoCompany::password));
    // After the administrator signs in again, no payroll is loaded, so it is loaded by id before
    // the delete.
    PayrollOps::loadPayroll(p, idpla);
    PayrollOps::deletePayroll(p);
}

void TestPayrollWindow::reopensOnTheLastPayroll()
{
    TFPla *w = openWindow();
    QVERIFY(w);
    const int idpla = payrollWithLines();
    // The files where the lines grid would keep its layout. They are removed first, so any file
    // present after the close was written by it.
    const GridLayoutFiles::Paths layout = GridLayoutFiles::paths(QStringLiteral("grid_06178D3C-F791-49FA-830A-D90FAF656D72"));
    for (const QString &file : {layout.columns, layout.color, layout.options})
        QFile::remove(file);
    QVERIFY(w->closeWindow());
    // The window is destroyed through deleteLater, so deferred deletes are flushed before checking
    // that the payroll dataset closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Payroll().Pla.isOpen());
    // The program's grids keep no layout file of their own accord: the lines grid neither.
    for (const QString &file : {layout.columns, layout.color, layout.options})
        QVERIFY2(!QFile::exists(file), qPrintable(file));
    // Reopened, the window loads the last payroll again, starts on the configuration page and
    // holds all of its lines.
    w = openWindow();
    QVERIFY(w);
    QCOMPARE(Payroll().payrollId(), idpla);
    QCOMPARE(w->pages()->currentIndex(), int(TFPla::ConfigPage));
    QCOMPARE(Payroll().DPla.recordCount(), lineCount(idpla));
    PayrollOps::deletePayroll(Payroll());
}

void TestPayrollWindow::bono14PanelOnlyForBono14()
{
    TFPla *w = openWindow();
    QVERIFY(w);
    // The lines page is made current first, because isVisible is true only when every parent is
    // shown, whereas isHidden only tells whether the panel was hidden itself.
    w->pages()->setCurrentIndex(TFPla::LinesPage);
    PayrollOps::createPayroll(Payroll(), QStringLiteral("SALARIOS"));
    QVERIFY(w->inclusionPanel()->isHidden());
    QVERIFY(!w->lineAction(QStringLiteral("Recalcular Bono 14"))->isVisible());
    PayrollOps::deletePayroll(Payroll());
    // The same window, after the category changes to BONO 14, shows the panel and the
    // recalculation action.
    PayrollOps::createPayroll(Payroll(), QStringLiteral("BONO 14"));
    QVERIFY(w->inclusionPanel()->isVisible());
    QVERIFY(w->lineAction(QStringLiteral("Recalcular Bono 14"))->isVisible());
    PayrollOps::deletePayroll(Payroll());
}

// Bono 14 and aguinaldo as the clerk makes them: the generators with their dialogs, the inclusion
// marks typed in the panel, the recalculation of one line and the aguinaldo's detail.
void TestPayrollWindow::bonusPayrollsFromTheWindow()
{
    TFPla *w = openWindow();
    QVERIFY(w);
    PayrollData &p = Payroll();
    // The first and last SALARIOS payroll dates in the demo become the bonus period. Both must
    // exist and differ.
    const QDate from = scalar(QStringLiteral("SELECT MIN(FECHA) FROM pla WHERE CODCATEGORIA = 'SALARIOS'")).toDate();
    const QDate to = scalar(QStringLiteral("SELECT MAX(FECHA) FROM pla WHERE CODCATEGORIA = 'SALARIOS'")).toDate();
    QVERIFY(from.isValid() && from < to);
    // The ordinary pay of an employee's regular lines in the period, those marked "SI" only or all.
    const auto ordinarySum = [this, from, to](int codemp, bool markedOnly) {
        return scalar(QStringLiteral("SELECT IFNULL(SUM(d.oOrdi), 0) FROM detpla d INNER JOIN pla ON pla.IDPLA = d.PLAID "
                                     "WHERE d.PERSONAL = %1 AND pla.CODCATEGORIA = 'SALARIOS' AND pla.FECHA BETWEEN '%2' "
                                     "AND '%3'%4")
                          .arg(codemp)
                          .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate),
                               markedOnly ? QStringLiteral(" AND d.bono14_incluir = 'SI'") : QString()))
            .toDouble();
    };
    // Compared in whole cents, so the twelfth parts are not compared in floating point.
    const auto cents = [](double amount) { return qRound64(amount * 100); };
    const auto chooseFirstDepartment = [](QWidget *modal) {
        auto *departments = qobject_cast<Tfseldepto *>(modal);
        QVERIFY(departments);
        QTest::mouseClick(departments->selectNoneButton(), Qt::LeftButton);
        departments->list()->item(0)->setCheckState(Qt::Checked);
        QTest::mouseClick(departments->btnAceptar, Qt::LeftButton);
    };

    // Bono 14: the departments, then the period's dialog.
    const int bono = PayrollOps::createPayroll(p, QStringLiteral("BONO 14"));
    w->pages()->setCurrentIndex(TFPla::LinesPage);
    // The inner callback is queued while the departments dialog is up, then the departments are
    // accepted. It therefore fires in the loop of the dates dialog that this acceptance opens.
    onModal([&](QWidget *modal) {
        onModal([from, to](QWidget *dates) {
            auto *dialog = qobject_cast<Tffechasbono14 *>(dates);
            QVERIFY(dialog);
            dialog->fromBox()->setDate(from);
            dialog->toBox()->setDate(to);
            QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
        });
        chooseFirstDepartment(modal);
    });
    w->lineAction(QStringLiteral("Generar Planilla de Bono 14"))->trigger();
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QVERIFY(lineCount(bono) > 0);
    // The period's end typed in the dialog is stored on the payroll.
    QCOMPARE(scalar(QStringLiteral("SELECT bono_fecha_final FROM pla WHERE IDPLA = %1").arg(bono)).toDate(), to);
    // The first employee with more than one regular line in the period.
    int codemp = 0;
    // Stops on the first line whose employee has more than one regular line in the period, so
    // excluding one line later still leaves a sum. eof means no such employee was found.
    for (p.DPla.first(); !p.DPla.eof(); p.DPla.next()) {
        codemp = p.DPla.value(QStringLiteral("PERSONAL")).toInt();
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM detpla d INNER JOIN pla ON pla.IDPLA = d.PLAID WHERE d.PERSONAL = %1 "
                                  "AND pla.CODCATEGORIA = 'SALARIOS' AND pla.FECHA BETWEEN '%2' AND '%3'")
                       .arg(codemp)
                       .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)))
                .toInt()
            > 1)
            break;
    }
    QVERIFY(!p.DPla.eof());
    const int line = p.DPla.value(QStringLiteral("DETPLAID")).toInt();
    const auto storedBono = [&] {
        return cents(scalar(QStringLiteral("SELECT iBono14 FROM detpla WHERE DETPLAID = %1").arg(line)).toDouble());
    };
    // The stored Bono 14 is a twelfth of the marked ordinary pay, in cents. An ordinary sum of
    // 36000.00, for example, gives 3600000 / 12 = 300000 cents, which is 3000.00.
    QCOMPARE(storedBono(), qRound64(ordinarySum(codemp, true) * 100 / 12));

    // The panel lists the employee's lines; only the mark can be typed, in a drop-down.
    QVERIFY(w->inclusionPanel()->isVisible());
    auto *panel = w->inclusionPanel()->findChild<tDBGrid7 *>(QStringLiteral("gridIncluirBono14"));
    QVERIFY(panel);
    Dataset &marks = p.qincbono14;
    QVERIFY(marks.recordCount() > 1);
    // The inclusion dataset lists the current employee's lines. It is positioned on a SALARIOS row
    // so the mark edited is a regular line's.
    QVERIFY(marks.locate(QStringLiteral("CODCATEGORIA"), QStringLiteral("SALARIOS")));
    int markColumn = -1;
    // Every column is checked: a cell is editable exactly when its column header is the inclusion
    // mark.
    for (int c = 0; c < panel->model()->columnCount(); ++c) {
        const bool editable = panel->model()->flags(panel->model()->index(marks.row(), c)) & Qt::ItemIsEditable;
        const bool isMark = panel->model()->headerData(c, Qt::Horizontal).toString() == u"Incluir en el BONO 14";
        QCOMPARE(editable, isMark);
        if (isMark)
            markColumn = c;
    }
    QVERIFY(markColumn >= 0);
    const QModelIndex markCell = panel->model()->index(marks.row(), markColumn);
    // The delegate's editor is created directly and owned here. It must be a combo box with two
    // choices.
    std::unique_ptr<QWidget> editor(panel->itemDelegate()->createEditor(panel->viewport(), {}, markCell));
    auto *pick = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(pick);
    QCOMPARE(pick->count(), 2);
    const int marked = marks.value(QStringLiteral("DETPLAID")).toInt();
    const double excluded = scalar(QStringLiteral("SELECT oOrdi FROM detpla WHERE DETPLAID = %1").arg(marked)).toDouble();
    // A value outside the two choices, "x", is stored as "NO" once the delegate writes it and the
    // dataset is posted.
    pick->setEditText(QStringLiteral("x"));
    panel->itemDelegate()->setModelData(pick, panel->model(), markCell);
    marks.post();
    QCOMPARE(scalar(QStringLiteral("SELECT bono14_incluir FROM detpla WHERE DETPLAID = %1").arg(marked)).toString(),
             QStringLiteral("NO"));

    // The mark changes nothing until the line is recalculated.
    const qint64 before = storedBono();
    QVERIFY(p.DPla.locate(QStringLiteral("DETPLAID"), line));
    w->lineAction(QStringLiteral("Recalcular bono 14 Seleccionado"))->trigger();
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(storedBono(), qRound64(ordinarySum(codemp, true) * 100 / 12));
    if (excluded > 0)
        QVERIFY(storedBono() < before);
    // The mark is set back to "SI" directly in the table, so the aguinaldo below and later tests
    // see the demo's marks.
    QSqlQuery(m_c->db()).exec(QStringLiteral("UPDATE detpla SET bono14_incluir = 'SI' WHERE DETPLAID = %1").arg(marked));

    // Aguinaldo on the ordinary pay alone, over the same period: the departments, no dates.
    const int aguinaldo = PayrollOps::createPayroll(p, QStringLiteral("AGUINALDO 50%"),
                                                    {{QStringLiteral("ag_ordinario"), 1}, {QStringLiteral("ag_extra"), 0},
                                                     {QStringLiteral("ag_otras_boni"), 0}, {QStringLiteral("ag_boni"), 0},
                                                     {QStringLiteral("ag_ot_ing"), 0}});
    PayrollOps::setBonusPeriod(p, from, to);
    onModal(chooseFirstDepartment);
    w->lineAction(QStringLiteral("Generar Planilla de Aguinaldos"))->trigger();
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    // Same first department as the Bono 14, so the same number of lines.
    QCOMPARE(lineCount(aguinaldo), lineCount(bono));
    QVERIFY(p.DPla.locate(QStringLiteral("PERSONAL"), codemp));
    // A twelfth of all the ordinary pay, marked or not, times 0.5, in cents. For example, 36000.00
    // gives 3000.00 and then 1500.00.
    QCOMPARE(cents(p.DPla.value(QStringLiteral("iAguinaldo")).toDouble()),
             qRound64(ordinarySum(codemp, false) * 100 / 12 * 0.5));

    // Its detail: one row per regular line of the employee in the period, read-only.
    int detailRows = -1;
    // The detail of the current aguinaldo line. Its row count and a read-only cell are checked
    // before it is closed.
    onModal([&detailRows](QWidget *modal) {
        auto *detail = qobject_cast<Tfdetalleaguinaldo *>(modal);
        QVERIFY(detail);
        detailRows = detail->detail().recordCount();
        QVERIFY(!(detail->grid()->model()->flags(detail->grid()->model()->index(0, 1)) & Qt::ItemIsEditable));
        detail->reject();
    });
    w->lineAction(QStringLiteral("Ver detalle de recibo de aguinaldo"))->trigger();
    QCOMPARE(detailRows,
             scalar(QStringLiteral("SELECT COUNT(*) FROM detpla d INNER JOIN pla ON pla.IDPLA = d.PLAID WHERE d.PERSONAL = %1 "
                                   "AND pla.CODCATEGORIA = 'SALARIOS' AND pla.FECHA BETWEEN '%2' AND '%3'")
                        .arg(codemp)
                        .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)))
                 .toInt());

    // Each payroll is found before it is deleted, because deletePayroll acts on the one loaded.
    for (int idpla : {aguinaldo, bono}) {
        findPayroll(w, idpla);
        PayrollOps::deletePayroll(p);
    }
}

void TestPayrollWindow::bankFileReferencesRunOn()
{
    TFPla *w = openWindow();
    QVERIFY(w);
    const int idpla = payrollWithLines();
    // Those without an account are left out, once the clerk agrees (the question's answer is OK).
    const int lines = scalar(QStringLiteral("SELECT COUNT(*) FROM detpla INNER JOIN pers ON pers.CODEMP = detpla.PERSONAL "
                                            "WHERE PLAID = %1 AND TRIM(IFNULL(pers.NoCuenta, '')) <> ''")
                                 .arg(idpla))
                          .toInt();
    QTemporaryDir dir;
    QStringList references;
    // Two exports in a row from the same window, into a temporary directory removed at the end of
    // the test.
    for (const QString &name : {QStringLiteral("primero.CSV"), QStringLiteral("segundo.CSV")}) {
        onModal([](QWidget *modal) {
            auto *dialog = qobject_cast<Tfconfigtransferencia *>(modal);
            QVERIFY(dialog);
            // The pay date is proposed as today. The debit account is typed before accepting.
            QCOMPARE(dialog->payDate(), QDate::currentDate());
            QTest::keyClicks(dialog->accountBox(), QStringLiteral("3-099-12345-6"));
            QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
        });
        // The file choice is answered with this path. Messages are cleared so each export is
        // counted on its own.
        m_messages->fileAnswers = {dir.filePath(name)};
        m_messages->shown.clear();
        w->lineAction(QStringLiteral("Exportar a excel"))->trigger();
        // The question about employees without an account, if any, then the notice of the file written.
        QVERIFY2(m_messages->shown.size() == (lines < lineCount(idpla) ? 2 : 1),
                 qPrintable(m_messages->texts().join(QLatin1Char('|'))));
        QCOMPARE(m_messages->texts().last(), QStringLiteral("Archivo de transferencia escrito: %1 recibos en %2.")
                                                 .arg(lines).arg(QDir::toNativeSeparators(dir.filePath(name))));
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> rows = file.readAll().split('\n');
        // Row 0 is the header, rows 1 to lines hold the transfers, and the final newline leaves an
        // empty last piece, hence at least lines + 2.
        QVERIFY(rows.size() >= lines + 2);
        QVERIFY(rows.at(1).startsWith("\"3-099-12345-6\""));
        // The fourth comma-separated field of each transfer row, with its quotes removed, is the
        // transfer reference.
        for (int r = 1; r <= lines; ++r)
            references << QString::fromLatin1(rows.at(r).split(',').value(3)).remove(QLatin1Char('"'));
    }
    // One window numbers its transfers on from export to export.
    QCOMPARE(references.size(), 2 * lines);
    // References run on from one export to the next. With 4 lines, for example, the first file
    // holds 1 to 4 and the second 5 to 8, and the window's counter ends at 8.
    for (int i = 0; i < references.size(); ++i)
        QCOMPARE(references[i], QString::number(i + 1));
    QCOMPARE(w->transferReference(), 2 * lines);
    PayrollOps::deletePayroll(Payroll());
}

void TestPayrollWindow::bankFileAsksAboutEmployeesWithoutAccount()
{
    TFPla *w = openWindow();
    QVERIFY(w);
    const int idpla = payrollWithLines();
    PayrollData &p = Payroll();
    p.DPla.first();
    // The first line's employee loses the account number. The old value is kept to restore it
    // after the export.
    const int codemp = p.DPla.value(QStringLiteral("PERSONAL")).toInt();
    const QString name = p.DPla.value(QStringLiteral("bPersonal")).toString();
    const QString account = scalar(QStringLiteral("SELECT NoCuenta FROM pers WHERE CODEMP = %1").arg(codemp)).toString();
    QSqlQuery q(m_c->db());
    QVERIFY(q.exec(QStringLiteral("UPDATE pers SET NoCuenta = NULL WHERE CODEMP = %1").arg(codemp)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("banco.CSV"));

    // Cancel: the clerk goes to fill the account in; nothing else is asked, nothing written.
    m_messages->answers = {QMessageBox::Cancel};
    m_messages->fileAnswers = {path};
    w->lineAction(QStringLiteral("Exportar a excel"))->trigger();
    QCOMPARE(m_messages->shown.size(), 1);
    // The question names the employee on a line of its own, followed by " (Q", and offers OK and
    // Cancel.
    QVERIFY2(m_messages->shown.first().text.contains(QStringLiteral("\n%1 (Q").arg(name)), qPrintable(m_messages->texts().first()));
    QCOMPARE(m_messages->shown.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(!QFile::exists(path));

    // OK: the file holds everyone else. The account to debit must be given first.
    m_messages->shown.clear();
    bool stayed = false;
    onModal([this, &stayed](QWidget *modal) {
        auto *dialog = qobject_cast<Tfconfigtransferencia *>(modal);
        QVERIFY(dialog);
        // Accepting with no debit account keeps the dialog open. The refusal is the second text,
        // after the question about the employee.
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
        stayed = dialog->isVisible();
        QCOMPARE(m_messages->texts().value(1), PayrollTexts::noDebitAccount);
        QTest::keyClicks(dialog->accountBox(), QStringLiteral("1"));
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
    });
    w->lineAction(QStringLiteral("Exportar a excel"))->trigger();
    QVERIFY(stayed);
    // The account is put back as it was, or as NULL if it was empty, before the remaining checks,
    // so a failed check does not leave the demo employee without it.
    QVERIFY(q.exec(QStringLiteral("UPDATE pers SET NoCuenta = %1 WHERE CODEMP = %2")
                       .arg(account.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(account))
                       .arg(codemp)));
    // Three messages: the question, the debit-account refusal and the notice of the file written.
    QCOMPARE(m_messages->shown.size(), 3);
    QVERIFY(m_messages->texts().last().startsWith(QStringLiteral("Archivo de transferencia escrito: ")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    QVERIFY(!text.contains(name));
    // The employee without an account is missing from the file, so there are fewer CRLF-ended rows
    // than lines plus two.
    QVERIFY(text.count(QStringLiteral("\r\n")) < lineCount(idpla) + 2);
    PayrollOps::deletePayroll(p);
}

void TestPayrollWindow::deleteQuestionsNameWhatGoes_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("the payroll, from the receipts page") << QStringLiteral("payroll");
    QTest::newRow("one line, Delete key") << QStringLiteral("line");
    QTest::newRow("three marked lines") << QStringLiteral("marked");
    QTest::newRow("every line") << QStringLiteral("all");
}

// Each question says what goes; cancelled, nothing does.
void TestPayrollWindow::deleteQuestionsNameWhatGoes()
{
    QFETCH(QString, what);
    TFPla *w = openWindow();
    QVERIFY(w);
    const int idpla = payrollWithLines();
    const int lines = lineCount(idpla);
    QVERIFY(lines >= 3);
    PayrollData &p = Payroll();
    w->pages()->setCurrentIndex(TFPla::LinesPage);
    const QString payroll = QStringLiteral("la planilla %1 «Prueba»").arg(idpla);
    const auto nameAt = [&p](int row) { return p.DPla.textAt(row, p.DPla.fieldIndex(QStringLiteral("bPersonal"))); };
    QString expected;
    // Each case cancels its question, so the only recorded text must be that question and nothing
    // may be deleted.
    m_messages->answers = {QMessageBox::Cancel};
    // The payroll case clicks the toolbar's delete while the lines page is current.
    if (what == u"payroll") {
        expected = PayrollTexts::deleteHeaderQuestion
                   + QStringLiteral("\n\nSe eliminará %1 con sus %2 recibos.").arg(payroll).arg(lines);
        QTest::mouseClick(w->buttonFor(w->acDelete), Qt::LeftButton);
    } else if (what == u"line") {
        // The Delete key acts on the current line, whose DETPLAID and employee the question names.
        p.DPla.moveTo(1);
        expected = PayrollTexts::deleteLineQuestion
                   + QStringLiteral("\n\nSe eliminará el recibo %1 (%2) de %3.")
                         .arg(p.DPla.value(QStringLiteral("DETPLAID")).toInt())
                         .arg(nameAt(1), payroll);
        QTest::keyClick(w->linesGrid(), Qt::Key_Delete);
    } else if (what == u"marked") {
        // Rows are marked out of order, 0, 2 then 1. The question still lists the names in row
        // order.
        QItemSelectionModel *marks = w->linesGrid()->selectionModel();
        marks->clearSelection();
        for (int row : {0, 2, 1})
            marks->select(w->linesGrid()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        expected = PayrollTexts::deleteSelectedQuestion
                   + QStringLiteral("\n\nSe eliminarán 3 recibos de %1:\n  %2\n  %3\n  %4").arg(payroll, nameAt(0), nameAt(1), nameAt(2));
        w->lineAction(QStringLiteral("Eliminar seleccionados"))->trigger();
    } else {
        expected = PayrollTexts::deleteAllQuestion
                   + QStringLiteral("\n\nSe eliminarán los %1 recibos de %2.").arg(lines).arg(payroll);
        w->lineAction(QStringLiteral("Eliminar Todos los Recibos de la Planilla"))->trigger();
    }
    QCOMPARE(m_messages->texts(), QStringList{expected});
    // Cancelled: the lines and the payroll row are both still there.
    QCOMPARE(lineCount(idpla), lines);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM pla WHERE IDPLA = %1").arg(idpla)).toInt(), 1);
    PayrollOps::deletePayroll(p);
}

// The aguinaldo without a period stops before the departments; the Bono 14's dates dialog
// proposes the law's period and says why it refuses a reversed one.
void TestPayrollWindow::bonusGeneratorsAndTheirPeriod()
{
    TFPla *w = openWindow();
    QVERIFY(w);
    PayrollData &p = Payroll();
    w->pages()->setCurrentIndex(TFPla::LinesPage);
    // The aguinaldo's period is emptied, so generation has nothing to compute over.
    const int aguinaldo = PayrollOps::createPayroll(p, QStringLiteral("AGUINALDO 50%"),
                                                    {{QStringLiteral("bono_fecha_inicial"), QVariant()},
                                                     {QStringLiteral("bono_fecha_final"), QVariant()}});
    QStringList modals;
    // Any dialog shown would be the fault: recorded and closed.
    QTimer closer;
    // Polls every 10 ms. Any modal dialog is recorded by its title and rejected, so the test
    // cannot block on one.
    connect(&closer, &QTimer::timeout, this, [&modals] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            modals << modal->windowTitle();
            modal->reject();
        }
    });
    closer.start(10);
    w->lineAction(QStringLiteral("Generar Planilla de Aguinaldos"))->trigger();
    closer.stop();
    QCOMPARE(modals, QStringList());
    // The only message is the missing-period notice. The payroll is not flagged as generated, and
    // it has no lines.
    QCOMPARE(m_messages->texts(), QStringList{PayrollTexts::bonusPeriodMissing});
    QCOMPARE(scalar(QStringLiteral("SELECT PlanillaAguinaldo FROM pla WHERE IDPLA = %1").arg(aguinaldo)).toInt(), 0);
    QCOMPARE(lineCount(aguinaldo), 0);
    PayrollOps::deletePayroll(p);

    // A Bono 14 payroll of July 2026 whose period was emptied.
    m_messages->shown.clear();
    // A Bono 14 payroll with its period emptied, so the dates dialog has to propose one from the
    // payroll's date.
    const int bono = PayrollOps::createPayroll(p, QStringLiteral("BONO 14"),
                                               {{QStringLiteral("FECHA"), QDate(2026, 7, 15)},
                                                {QStringLiteral("bono_fecha_inicial"), QVariant()},
                                                {QStringLiteral("bono_fecha_final"), QVariant()}});
    QDate proposedFrom, proposedTo;
    bool stayed = false;
    // The departments dialog is accepted as offered. The inner callback then reads the proposed
    // dates, moves the start past the end and accepts. A refusal keeps the dialog open, so it is
    // closed with reject.
    onModal([&](QWidget *modal) {
        onModal([&](QWidget *dates) {
            auto *dialog = qobject_cast<Tffechasbono14 *>(dates);
            QVERIFY(dialog);
            proposedFrom = dialog->fromBox()->date();
            proposedTo = dialog->toBox()->date();
            dialog->fromBox()->setDate(QDate(2026, 7, 1));
            QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
            stayed = dialog->isVisible();
            dialog->reject();
        });
        auto *departments = qobject_cast<Tfseldepto *>(modal);
        QVERIFY(departments);
        QTest::mouseClick(departments->btnAceptar, Qt::LeftButton);
    });
    w->lineAction(QStringLiteral("Generar Planilla de Bono 14"))->trigger();
    // The proposed period runs from the first day of the payroll's month one year earlier to the
    // last day of the month before the payroll's.
    QCOMPARE(proposedFrom, QDate(2025, 7, 1));
    QCOMPARE(proposedTo, QDate(2026, 6, 30));
    QVERIFY(stayed);
    // The refusal quotes both dates, day first. No lines are generated.
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral(
                 "La fecha inicial del período del bono (01/07/2026) es posterior a la fecha final (30/06/2026) ...")});
    QCOMPARE(lineCount(bono), 0);
    PayrollOps::deletePayroll(p);
}

// Amounts in the payroll window's grids show their cents, whole amounts too.
void TestPayrollWindow::amountsShowTheirCents()
{
    TFPla *w = openWindow();
    QVERIFY(w);
    PayrollData &p = Payroll();
    // Grouped thousands with commas, a point and exactly two decimals, with optional parentheses.
    // "1,250.00" and "(75.50)" match; "1250" and "1,250.5" do not.
    const QRegularExpression cents(QStringLiteral("^\\(?[0-9]{1,3}(,[0-9]{3})*\\.[0-9]{2}\\)?$"));
    // Finds the column by its header title and returns the row's trimmed display text. A missing
    // column gives a text that fails the pattern and is printed.
    const auto displayed = [](QAbstractItemView *grid, const QString &title, int row) {
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
                return grid->model()->index(row, c).data().toString().trimmed();
        return QStringLiteral("no column %1").arg(title);
    };

    // The Bono 14 of the demo: its panel's salaries.
    const int bono = scalar(QStringLiteral("SELECT MAX(IDPLA) FROM pla WHERE CODCATEGORIA = 'BONO 14'")).toInt();
    QVERIFY(bono > 0);
    findPayroll(w, bono);
    w->pages()->setCurrentIndex(TFPla::LinesPage);
    p.DPla.first();
    // Fills the inclusion panel for the current line, the first one.
    p.reopenBonusInclusion();
    auto *panel = w->inclusionPanel()->findChild<tDBGrid7 *>(QStringLiteral("gridIncluirBono14"));
    QVERIFY(panel && p.qincbono14.recordCount() > 0);
    const QString salary = displayed(panel, QStringLiteral("Salario"), 0);
    QVERIFY2(cents.match(salary).hasMatch(), qPrintable(salary));

    // An aguinaldo's detail: the regular lines' amounts.
    const int aguinaldo = PayrollOps::createPayroll(p, QStringLiteral("AGUINALDO 50%"));
    const QDate from = scalar(QStringLiteral("SELECT MIN(FECHA) FROM pla WHERE CODCATEGORIA = 'SALARIOS'")).toDate();
    // One year starting on the earliest SALARIOS date.
    PayrollOps::setBonusPeriod(p, from, from.addYears(1).addDays(-1));
    // One receipt for the lowest employee code with a SALARIOS line on that first date, so the
    // detail has at least one regular line.
    PayrollOps::addReceipt(p, scalar(QStringLiteral("SELECT MIN(PERSONAL) FROM detpla d INNER JOIN pla ON pla.IDPLA = d.PLAID "
                                                     "WHERE pla.CODCATEGORIA = 'SALARIOS' AND pla.FECHA = '%1'")
                                         .arg(from.toString(Qt::ISODate)))
                                  .toInt());
    QString ordinary;
    onModal([&](QWidget *modal) {
        auto *detail = qobject_cast<Tfdetalleaguinaldo *>(modal);
        QVERIFY(detail);
        ordinary = displayed(detail->grid(), QStringLiteral("Ordinario"), 0);
        detail->reject();
    });
    w->lineAction(QStringLiteral("Ver detalle de recibo de aguinaldo"))->trigger();
    QVERIFY2(cents.match(ordinary).hasMatch(), qPrintable(ordinary));
    // The aguinaldo holds just the added receipt.
    QCOMPARE(lineCount(aguinaldo), 1);
    PayrollOps::deletePayroll(p);
}

void TestPayrollWindow::yearRecomputationFromTheMaintenanceWindow()
{
    // No payroll window is opened. The payroll is made through the data, and its first line's net
    // is overwritten with 1 before the payroll is closed.
    const int idpla = payrollWithLines();
    const int line = scalar(QStringLiteral("SELECT MIN(DETPLAID) FROM detpla WHERE PLAID = %1").arg(idpla)).toInt();
    const double net = scalar(QStringLiteral("SELECT onet FROM detpla WHERE DETPLAID = %1").arg(line)).toDouble();
    QSqlQuery q(m_c->db());
    QVERIFY(q.exec(QStringLiteral("UPDATE detpla SET onet = 1 WHERE DETPLAID = %1").arg(line)));
    QVERIFY(PayrollOps::toggleHistorical(Payroll()));

    m_main->runCommand(QStringLiteral("Actualizaciones"));
    QMdiSubWindow *frame = m_main->findChildWindow(QStringLiteral("Actualizaciones varias"));
    QVERIFY(frame);
    auto *maintenance = frame->widget();
    // The maintenance window must hold exactly one button with this object name; clicking it asks
    // for a year.
    const auto buttons = maintenance->findChildren<QPushButton *>(QStringLiteral("Button7"));
    QCOMPARE(buttons.size(), 1);
    onModal([](QWidget *modal) {
        auto *years = qobject_cast<Tfselanio2 *>(modal);
        QVERIFY(years);
        // The year chooser proposes the current year, which is accepted.
        QCOMPARE(years->selectedYear(), QDate::currentDate().year());
        QTest::mouseClick(years->btnAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    // The second recorded text must be the done notice.
    QCOMPARE(m_messages->texts().value(1), PayrollTexts::madeNotice);
    // The historical payroll's line is computed again, and the payroll stays closed.
    QCOMPARE(scalar(QStringLiteral("SELECT onet FROM detpla WHERE DETPLAID = %1").arg(line)).toDouble(), net);
    QCOMPARE(scalar(QStringLiteral("SELECT Operado FROM pla WHERE IDPLA = %1").arg(idpla)).toInt(), 1);
    // The shared data's updating flag is off again after the recomputation.
    QVERIFY(!Payroll().Actualizando);
    PayrollOps::loadPayroll(Payroll(), idpla);
    // Reloaded, the payroll is reopened (the toggle returns false) and then deleted.
    QVERIFY(!PayrollOps::toggleHistorical(Payroll()));
    PayrollOps::deletePayroll(Payroll());
}

void TestPayrollWindow::accountingLinkDialogStaysOpen()
{
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM ledrix_config");
    // Rows in the accounting link's configuration table before the dialog opens.
    const int before = scalar(rows).toInt();
    bool checked = false;
    // The whole check runs inside the dialog, which stays open after test, save and cancel, and is
    // closed at the end with reject.
    onModal([this, &checked](QWidget *modal) {
        auto *dialog = qobject_cast<Tfconfigledrix *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Configuración de Ledrix"));
        QLineEdit *password = dialog->box(QStringLiteral("ledrix_password"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // Both the user and the password boxes hide what is typed.
        QCOMPARE(dialog->box(QStringLiteral("ledrix_usuario"))->echoMode(), QLineEdit::Password);
        dialog->box(QStringLiteral("ledrix_servidor"))->setFocus();
        // Server, port and password are typed in, then the connection test is run against them.
        QTest::keyClicks(dialog->box(QStringLiteral("ledrix_servidor")), QStringLiteral("127.0.0.1"));
        QTest::keyClicks(dialog->box(QStringLiteral("ledrix_puerto")), QStringLiteral("1"));
        password->setFocus();
        QTest::keyClicks(password, QStringLiteral("secreto"));
        // An unreachable server: the fixed text only, and the dialog stays.
        QTest::mouseClick(dialog->testButton(), Qt::LeftButton);
        // Exactly one text, the fixed failure message with a full stop added.
        QCOMPARE(m_messages->texts(), QStringList{Messages::withFullStop(AccountingLink::connectionFailed)});
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        // Saving writes the password as typed into the newest configuration row, and the dialog
        // stays open.
        QCOMPARE(scalar(QStringLiteral("SELECT ledrix_password FROM ledrix_config ORDER BY codconfig DESC LIMIT 1")).toString(),
                 QStringLiteral("secreto"));
        QTest::keyClicks(dialog->box(QStringLiteral("ledrix_database")), QStringLiteral("contable"));
        // Cancel throws away the unsaved database name but keeps the dialog open.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->box(QStringLiteral("ledrix_database"))->text(), QString());
        checked = true;
        dialog->reject();
    });
    m_main->runCommand(QStringLiteral("acConfigLedrix"));
    // Confirms the callback reached its end before the dialog closed.
    QVERIFY(checked);
    // A save adds a row only when the table was empty; otherwise the count is unchanged.
    QCOMPARE(scalar(rows).toInt(), before == 0 ? 1 : before);
}

// Creates the QApplication the widget tests need and runs every private slot in declaration order,
// each data row separately.
QTEST_MAIN(TestPayrollWindow)
#include "tst_payroll_window.moc"
