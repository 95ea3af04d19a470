/*
 * Drives the payroll receipt dialog Tfrecibo over a real payroll line with simulated keys and
 * clicks. Each test checks what its boxes show, what a save stores and which messages the
 * recording service caught. initTestCase installs the recording service and builds one fixture
 * with one employee for the whole run. init signs in as ADMIN, creates a fresh payroll with a
 * receipt line, makes that line current in DPla and clears the recorded messages, so openWindow
 * always starts on a clean line. cleanup cancels any edit a test left pending, so the next init
 * starts from Browse.
 */
#include "payroll_data_helpers.h"

#include "controls/messages.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/windows/amount_text.h"
#include "payroll/windows/receipt_window.h"
#include "store/datos1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "recording_messages.h"

#include <QtTest>

#include <memory>

using namespace PayrollCalc;
using namespace PayrollOps;

// The receipt window on a real line, driven with key presses: the computed values follow the
// typing, Enter saves what the arithmetic gives, a refused save stays in edit, Escape cancels.
class TestReceiptWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showsTheLine();
    void typingUpdatesComputedValuesAtOnce_data();
    void typingUpdatesComputedValuesAtOnce();
    void enterSavesTheArithmeticsCents();
    void guardarSavesAndCancelarCancels();
    void failedSaveShowsErrorAndStaysInEdit_data();
    void failedSaveShowsErrorAndStaysInEdit();
    void escapeCancelsThePendingEdit();
    void editWithoutRightEightIsRefused();
    void statusLabelFollowsTheStateAndBlinks();
    void quitarClearsTheMovement();
    void editLineComesBackToTheLine();
    void halfCentsShownAsStored_data();
    void halfCentsShownAsStored();
    void implausibleLinesNeedConfirmation_data();
    void implausibleLinesNeedConfirmation();
    void adjustedLineAddsUpAsStored();
    void savingsFundIsShownAndEdited();
    void refusedTextPutsBackTheValueBeforeTyping();

private:
    std::unique_ptr<Tfrecibo> openWindow();
    void type(Tfrecibo &w, const QString &field, const QString &text);
    // The text of the box bound to a field, exactly as the user sees it at this moment,
    // unformatted by the test.
    QString shown(Tfrecibo &w, const QString &field) { return w.box(field)->text(); }

    // Created once in initTestCase and destroyed in cleanupTestCase; its company holds the single
    // employee every test reuses.
    std::unique_ptr<PayrollFixture> m_f;
    // Set by installRecordingMessages; tests read its shown list and preset its answers before
    // triggering a question.
    RecordingMessageService *m_messages = nullptr;
    // Id returned by addEmployee, reused by init to add each test's new receipt line.
    int m_employee = 0;
    // Id of the line init adds: compared with the DETPLAID box and used to read the stored row
    // back.
    int m_line = 0;
};

void TestReceiptWindow::initTestCase()
{
    // The recording service is installed once for the run; init only clears its list between
    // tests.
    m_messages = installRecordingMessages();
    m_f = std::make_unique<PayrollFixture>();
    // Salary 3000, base and worked periods of 30, bonus 250: every expected amount in this file is
    // worked out from these figures.
    m_employee = m_f->company().addEmployee({{"apellido", "López"}, {"nombre", "Ana"}, {"Sueldos", 3000.0},
                                             {"PerBase", 30.0}, {"PerTrab", 30.0}, {"Bonificacion", 250.0}});
}

void TestReceiptWindow::cleanupTestCase() { m_f.reset(); }

// Each test starts on a fresh line: 3000 a month, 30 of 30 days, 250 of incentive bonus.
void TestReceiptWindow::init()
{
    // Signed in again per test because editWithoutRightEightIsRefused switches to LECT, and that
    // sign-in would otherwise carry into later tests.
    m_f->signInAs(QStringLiteral("ADMIN"));
    PayrollData &p = m_f->payroll();
    // A new payroll per test keeps saves from earlier tests off this line.
    createPayroll(p, QStringLiteral("SALARIOS"));
    m_line = addReceipt(p, m_employee);
    // The window opens on DPla's current record, so the new line is made current before
    // openWindow.
    locateLine(p, m_line);
    // Setup messages are dropped so tests can expect an empty or one-entry list.
    m_messages->shown.clear();
}

void TestReceiptWindow::cleanup()
{
    Dataset &line = m_f->payroll().DPla;
    // A test that fails mid-edit returns early and leaves DPla in Edit. The isOpen check covers
    // statusLabelFollowsTheStateAndBlinks, which closes the dataset and could stop before
    // reopening it.
    if (line.isOpen() && line.isEditing())
        line.cancel();
}

std::unique_ptr<Tfrecibo> TestReceiptWindow::openWindow()
{
    auto w = std::make_unique<Tfrecibo>(m_f->payroll());
    w->show();
    // Key clicks need an exposed window; on a timeout the test only warns and goes on.
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("receipt window not exposed");
    return w;
}

// Replaces the box's text key by key, as the user does after entering it (all selected).
void TestReceiptWindow::type(Tfrecibo &w, const QString &field, const QString &text)
{
    QLineEdit *box = w.box(field);
    // QVERIFY2 returns from type only, not from the calling test, so the caller keeps running
    // after a missing box is reported by its field name.
    QVERIFY2(box, qPrintable(field));
    box->setFocus();
    // Selecting all and deleting first makes the typed text replace the old value; an empty text
    // leaves the box empty, which enterSavesTheArithmeticsCents uses to store NULL.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void TestReceiptWindow::showsTheLine()
{
    auto w = openWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Recibos de Planilla"));
    QCOMPARE(shown(*w, "DETPLAID"), QString::number(m_line));
    QCOMPARE(shown(*w, "bPersonal"), QStringLiteral("López, Ana"));
    // The base and worked periods are both 30, so the ordinary pay cOrdi is the whole 3000.
    QCOMPARE(shown(*w, "iBase"), QStringLiteral("3,000.00"));
    QCOMPARE(shown(*w, "PerTrab"), QStringLiteral("30.00"));
    QCOMPARE(shown(*w, "FactorBase"), QStringLiteral("30"));
    QCOMPARE(shown(*w, "cOrdi"), QStringLiteral("3,000.00"));
    // A zero amount is shown as a dash, not 0.00.
    QCOMPARE(shown(*w, "cExtra"), QStringLiteral("   -   "));
    // Earnings: 3000 ordinary + 250 bonus = 3250.
    QCOMPARE(shown(*w, "Dev"), QStringLiteral("3,250.00"));
    // The labour quota is 4.83 % of 3000 = 144.90, and the net is 3250 − 144.90 = 3105.10.
    QCOMPARE(shown(*w, "cLab"), QStringLiteral("144.90"));
    QCOMPARE(shown(*w, "Net"), QStringLiteral("3,105.10"));
    // An empty status label means DPla is in Browse.
    QCOMPARE(w->statusLabel()->text(), QString());
    // cOrdi is computed, so the user cannot type in it.
    QVERIFY(w->box("cOrdi")->isReadOnly());
}

void TestReceiptWindow::typingUpdatesComputedValuesAtOnce_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("computed");
    QTest::addColumn<QString>("expected");
    // 15 of 30 days gives 3000 × 15 / 30 = 1500.
    QTest::newRow("days worked halve the ordinary pay") << "PerTrab" << "15" << "cOrdi" << "1,500.00";
    // 10 overtime hours give 187.50 (18.75 each), and the gross becomes 3000 + 187.50 = 3187.50.
    QTest::newRow("overtime hours") << "HorasExtras" << "10" << "cExtra" << "187.50";
    QTest::newRow("overtime reaches the gross") << "HorasExtras" << "10" << "cBruto" << "3,187.50";
    // 500 of vacations take the earnings from 3250 to 3750; 1,000.50 of other income, typed with a
    // thousands comma, gives 4250.50.
    QTest::newRow("vacations raise the earnings") << "iVacaciones" << "500" << "Dev" << "3,750.00";
    QTest::newRow("thousands typed with a comma") << "iOtrosIng" << "1,000.50" << "Dev" << "4,250.50";
    // An advance of 105.10 takes the net from 3105.10 to exactly 3000.
    QTest::newRow("advances lower the net") << "eAnticipos" << "105.10" << "Net" << "3,000.00";
    QTest::newRow("school and camp discounts") << "eDescCol" << "40" << "cOtrosDesc" << "40.00";
    // Loans of 4000 make the net 3105.10 − 4000 = −894.90, shown in brackets.
    QTest::newRow("deductions beyond the net") << "ePrestamos" << "4000" << "Net" << "(894.90)";
    // A base of 2000 gives a quota of 2000 × 4.83 % = 96.60; factor 31 gives 3000 × 31 / 30 =
    // 3100.
    QTest::newRow("a lower base lowers the quota") << "iBase" << "2000" << "cLab" << "96.60";
    QTest::newRow("factor 31 of 30") << "FactorTrabajo" << "31" << "cOrdi" << "3,100.00";
}

void TestReceiptWindow::typingUpdatesComputedValuesAtOnce()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, computed);
    QFETCH(QString, expected);
    auto w = openWindow();
    type(*w, field, typed);
    // No Enter, no leaving the box: the value shows while the user is still in it.
    QCOMPARE(shown(*w, computed), expected);
    // The box keeps the typed text itself; it is not reformatted while focus stays in it.
    QCOMPARE(shown(*w, field), typed);
    // Typing alone puts DPla into Edit; nothing is saved yet.
    QCOMPARE(m_f->payroll().DPla.state(), Dataset::Edit);
    QVERIFY(m_messages->shown.isEmpty());
}

void TestReceiptWindow::enterSavesTheArithmeticsCents()
{
    auto w = openWindow();
    type(*w, "PerTrab", "17");
    type(*w, "HorasExtras", "7");
    type(*w, "iVacaciones", "333.335");
    type(*w, "eAnticipos", "12.345");
    type(*w, "eDescLey", "");   // an emptied box is NULL, counted as 0
    type(*w, "iBonifi", "125.125");
    // Return goes to eAnticipos while iBonifi holds the focus; the dialog saves either way.
    QTest::keyClick(w->box("eAnticipos"), Qt::Key_Return);

    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(!w->isVisible());
    QCOMPARE(m_f->payroll().DPla.state(), Dataset::Browse);
    QVERIFY(m_messages->shown.isEmpty());

    const PayrollLineInputs stored = m_f->storedInputs(m_line);
    QCOMPARE(stored.PerTrab, 17.0);
    QCOMPARE(stored.HorasExtras, 7);
    // 333.335 is stored with its three decimals, unlike the bonus below.
    QCOMPARE(stored.iVacaciones, 333.335);
    QCOMPARE(stored.iBonifi, 125.12);   // the bonus itself is stored in cents, halves to even
    // The expected results come from prepareLineSave with the header settings and the stored
    // inputs, so the check is that the window stores what that arithmetic gives rather than a
    // hand-written list.
    const PayrollLineSave expected = prepareLineSave(m_f->payroll().headerSettings(), stored);
    const QVariantMap row = m_f->storedLine(m_line);
    for (const auto &[column, value] : storedResults(expected))
        QCOMPARE(qRound64(row.value(column).toDouble() * 100), qRound64(value * 100));
    // 7 overtime hours at 18.75 each = 131.25, the same rate as the 10-hour data row.
    QCOMPARE(row.value("oExtra").toDouble(), 131.25);
    // The emptied box is stored as NULL even though it counts as 0 in the totals.
    QVERIFY(row.value("eDescLey").isNull());
}

void TestReceiptWindow::guardarSavesAndCancelarCancels()
{
    {
        auto w = openWindow();
        type(*w, "iAguinaldo", "80");
        QTest::mouseClick(w->guardarButton(), Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(m_f->storedLine(m_line).value("iAguinaldo").toDouble(), 80.0);
    }
    auto w = openWindow();
    type(*w, "iAguinaldo", "90");
    // Cancelar drops the typed 90: the row keeps 80 and DPla goes back to Browse.
    QTest::mouseClick(w->cancelarButton(), Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QCOMPARE(m_f->payroll().DPla.state(), Dataset::Browse);
    QCOMPARE(m_f->storedLine(m_line).value("iAguinaldo").toDouble(), 80.0);
}

void TestReceiptWindow::failedSaveShowsErrorAndStaysInEdit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // A base factor of 0 cannot be divided by; the rules refuse it on save.
    QTest::newRow("zero base factor") << "FactorBase" << "0" << "Factor";
    // The message column is a substring, matched case-insensitively against the error text.
    QTest::newRow("not a number") << "iVacaciones" << "12abc" << "Vacaciones: \"12abc\"";
    QTest::newRow("misplaced thousands comma") << "iVacaciones" << "1,5" << "Vacaciones: \"1,5\" tiene mal puesta";
}

void TestReceiptWindow::failedSaveShowsErrorAndStaysInEdit()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const QVariantMap before = m_f->storedLine(m_line);
    auto w = openWindow();
    type(*w, field, typed);
    // Keypad Enter is used here and Return elsewhere; both are expected to save.
    QTest::keyClick(w->box(field), Qt::Key_Enter);

    QVERIFY(w->isVisible());
    QCOMPARE(m_f->payroll().DPla.state(), Dataset::Edit);
    QCOMPARE(m_messages->shown.size(), 1);
    const RecordingMessageService::Shown error = m_messages->shown.first();
    QVERIFY2(error.text.startsWith(QStringLiteral("ERROR: ")), qPrintable(error.text));
    QVERIFY2(error.text.contains(message, Qt::CaseInsensitive), qPrintable(error.text));
    QCOMPARE(error.icon, QMessageBox::Critical);
    // The whole stored row is unchanged after the refused save.
    QCOMPARE(m_f->storedLine(m_line), before);

    // The user corrects the value and saves.
    type(*w, field, "31");
    QTest::keyClick(w->box(field), Qt::Key_Return);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(m_f->storedLine(m_line).value(field).toDouble(), 31.0);
}

void TestReceiptWindow::escapeCancelsThePendingEdit()
{
    auto w = openWindow();
    type(*w, "iVacaciones", "700");
    // 3250 + 700 = 3950: the typed value already counts before Escape.
    QCOMPARE(shown(*w, "Dev"), QStringLiteral("3,950.00"));
    QTest::keyClick(w->box("iVacaciones"), Qt::Key_Escape);

    QCOMPARE(w->result(), int(QDialog::Rejected));
    QVERIFY(!w->isVisible());
    QCOMPARE(m_f->payroll().DPla.state(), Dataset::Browse);
    // Both DPla's current value and the stored row are back at 0, so Escape cancels the record,
    // not only the window.
    QCOMPARE(m_f->payroll().DPla.value("iVacaciones").toDouble(), 0.0);
    QCOMPARE(m_f->storedLine(m_line).value("iVacaciones").toDouble(), 0.0);
}

void TestReceiptWindow::editWithoutRightEightIsRefused()
{
    m_f->signInAs(QStringLiteral("LECT"));
    auto w = openWindow();
    type(*w, "iVacaciones", "5");

    // The LECT sign-in is refused the edit: DPla stays in Browse and the totals stay at 3250.
    QCOMPARE(m_f->payroll().DPla.state(), Dataset::Browse);
    QVERIFY(!m_messages->shown.isEmpty());
    // The first message is the rights refusal text with a full stop added by
    // Messages::withFullStop.
    QCOMPARE(m_messages->shown.first().text, Messages::withFullStop(TDatos1::rightsRefusal()));
    QCOMPARE(shown(*w, "Dev"), QStringLiteral("3,250.00"));
    // Enter then closes without anything to save.
    QTest::keyClick(w->box("iVacaciones"), Qt::Key_Return);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(m_f->storedLine(m_line).value("iVacaciones").toDouble(), 0.0);
}

void TestReceiptWindow::statusLabelFollowsTheStateAndBlinks()
{
    auto w = openWindow();
    QCOMPARE(w->statusLabel()->text(), QString());
    QVERIFY(!w->isBlinkOn());

    type(*w, "eDescCamp", "1");
    QCOMPARE(w->statusLabel()->text(), QStringLiteral("Registro En Edición Debe Guardar o Cancelar"));
    const bool first = w->isBlinkOn();
    // Each QTRY waits up to two seconds for the blink flag to flip and then to flip back, which
    // shows it keeps toggling rather than changing once.
    QTRY_VERIFY_WITH_TIMEOUT(w->isBlinkOn() != first, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(w->isBlinkOn() == first, 2000);

    // Cancelling from outside the window clears the label, so the label follows DPla's state, not
    // the window's own buttons.
    m_f->payroll().DPla.cancel();
    QCOMPARE(w->statusLabel()->text(), QString());
    QVERIFY(!w->isBlinkOn());

    m_f->payroll().DPla.append();
    QCOMPARE(w->statusLabel()->text(), QStringLiteral("Registro Nuevo Debe Guardar o Cancelar"));
    m_f->payroll().DPla.cancel();

    // A closed dataset shows "Tabla Inactiva"; it is reopened so cleanup and later tests find it
    // open.
    m_f->payroll().DPla.close();
    QCOMPARE(w->statusLabel()->text(), QStringLiteral("Tabla Inactiva"));
    m_f->payroll().DPla.open();
}

void TestReceiptWindow::quitarClearsTheMovement()
{
    // The line gets a movement, Altas "B" with its date, before the window opens.
    editLine(m_f->payroll(), m_line, {{"Altas", "B"}, {"FechaAltas", QDate(2024, 1, 15)}});
    auto w = openWindow();
    // Altas is found by object name and read through its currentText property.
    QCOMPARE(w->findChild<QWidget *>("Altas")->property("currentText").toString(), QStringLiteral("B"));

    // Quitar clears and saves in one step: no question, Browse again, both columns empty, and the
    // window stays open.
    QTest::mouseClick(w->quitarButton(), Qt::LeftButton);

    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(m_f->payroll().DPla.state(), Dataset::Browse);
    const QVariantMap row = m_f->storedLine(m_line);
    QVERIFY(row.value("Altas").toString().isEmpty());
    QVERIFY(row.value("FechaAltas").isNull());
    QCOMPARE(w->findChild<QWidget *>("Altas")->property("currentText").toString(), QString());
    QVERIFY(w->isVisible());
}

// The modal use: the window opens on the chosen line, and afterwards the lines are read again
// with the saved values and the same line current.
void TestReceiptWindow::editLineComesBackToTheLine()
{
    PayrollData &p = m_f->payroll();
    // A second line gives the reloaded lines another record, which locate must still find
    // afterwards.
    const int other = m_f->company().addEmployee({{"apellido", "Zamora"}, {"nombre", "Eva"}, {"Sueldos", 2000.0}});
    const int otherLine = addReceipt(p, other);
    // editLine runs the dialog modally and blocks; this zero-delay timer fires inside that loop,
    // finds the active modal dialog and plays the user's part.
    QTimer::singleShot(0, this, [this] {
        auto *w = qobject_cast<Tfrecibo *>(QApplication::activeModalWidget());
        QVERIFY(w);
        QCOMPARE(w->box("DETPLAID")->text(), QString::number(m_line));
        type(*w, "iVacaciones", "250");
        QTest::keyClick(w->box("iVacaciones"), Qt::Key_Return);
    });
    QVERIFY(Tfrecibo::editLine(p, m_line));
    // After the modal edit, DPla is current on the edited line again, now holding the saved
    // vacations.
    QCOMPARE(p.DPla.value("DETPLAID").toInt(), m_line);
    QCOMPARE(p.DPla.value("iVacaciones").toDouble(), 250.0);
    QCOMPARE(m_f->storedLine(m_line).value("iVacaciones").toDouble(), 250.0);
    QVERIFY(p.DPla.locate("DETPLAID", otherLine));
}

void TestReceiptWindow::halfCentsShownAsStored_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // Each gives a computed amount on a half cent (4.83 % of the quota base, or the sum).
    QTest::newRow("quota of 5,250.00 is 253.575") << "iBase" << "5250";
    // 1,000.50 of advances takes the net to 3105.10 − 1000.50 = 2104.60.
    QTest::newRow("advances of 1,000.50") << "eAnticipos" << "1000.50";
    QTest::newRow("quota of 3,050.00 is 147.315") << "iBase" << "3050";
    QTest::newRow("odd days") << "PerTrab" << "17";
}

// What the window shows before the save is what the save stores, to the cent.
void TestReceiptWindow::halfCentsShownAsStored()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    auto w = openWindow();
    type(*w, field, typed);
    QStringList before;
    // Each shown box is paired with the column its value is stored in.
    const QList<std::pair<const char *, const char *>> boxes{{"cOrdi", "oOrdi"}, {"cBruto", "oBruto"}, {"cLab", "oLab"},
                                                             {"Dev", "Devengado"}, {"Ded", "Deducido"}, {"Net", "onet"}};
    for (const auto &[box, column] : boxes)
        before << shown(*w, QLatin1String(box));
    QTest::keyClick(w->box(field), Qt::Key_Return);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    const QVariantMap row = m_f->storedLine(m_line);
    for (qsizetype i = 0; i < boxes.size(); ++i)
        QCOMPARE(before[i], AmountText::money(row.value(QLatin1String(boxes[i].second)).toDouble()));
}

void TestReceiptWindow::implausibleLinesNeedConfirmation_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("question");
    QTest::newRow("40 days of a 30-day base") << "PerTrab" << "40" << "Los días trabajados (40) son más que los días base (30) ...";
    QTest::newRow("loans beyond the earnings") << "ePrestamos" << "4000" << "El neto a recibir no puede ser negativo ...";
}

void TestReceiptWindow::implausibleLinesNeedConfirmation()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, question);
    const QVariantMap before = m_f->storedLine(m_line);
    auto w = openWindow();
    type(*w, field, typed);
    // Declined: nothing stored, still editing.
    m_messages->answers = {QMessageBox::Cancel};
    QTest::keyClick(w->box(field), Qt::Key_Return);
    QVERIFY(w->isVisible());
    // Exactly one question was asked, and its text starts with the expected one, " ..." included.
    QCOMPARE(m_messages->shown.size(), 1);
    QVERIFY2(m_messages->shown.first().text.startsWith(question), qPrintable(m_messages->shown.first().text));
    QCOMPARE(m_f->payroll().DPla.state(), Dataset::Edit);
    QCOMPARE(m_f->storedLine(m_line), before);
    // Confirmed: saved as typed.
    m_messages->answers = {QMessageBox::Ok};
    QTest::keyClick(w->box(field), Qt::Key_Return);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(m_f->storedLine(m_line).value(field).toDouble(), typed.toDouble());
}

// A line with a labour cent: 5,250.00 × 4.83 % = 253.5750 is stored 253.58; with −0.01 the
// receipt withholds 253.57 and pays 5,500.00 − 253.57, as stored and as the bank file pays.
void TestReceiptWindow::adjustedLineAddsUpAsStored()
{
    editLine(m_f->payroll(), m_line, {{"iBase", 5250.0}, {"aLab", -0.01}});
    const QVariantMap row = m_f->storedLine(m_line);
    // oLab keeps the unadjusted 253.58; Deducido and onet use 253.57.
    QCOMPARE(row.value("oLab").toDouble(), 253.58);
    QCOMPARE(row.value("Deducido").toDouble(), 253.57);
    // Earnings are 5250 + 250 bonus = 5500.
    QCOMPARE(row.value("onet").toDouble(), 5246.43);

    auto w = openWindow();
    // cLab shows the adjusted 253.57, not oLab.
    QCOMPARE(shown(*w, "cLab"), QStringLiteral("253.57"));
    QCOMPARE(shown(*w, "Ded"), QStringLiteral("253.57"));
    QCOMPARE(shown(*w, "Net"), QStringLiteral("5,246.43"));
    // Typing keeps the cent: a savings fund of 10 is withheld beside it.
    type(*w, "Caja_Ahorro", "10");
    // 253.57 + 10 = 263.57 withheld; 5500 − 263.57 = 5236.43.
    QCOMPARE(shown(*w, "Ded"), QStringLiteral("263.57"));
    QCOMPARE(shown(*w, "Net"), QStringLiteral("5,236.43"));
    QTest::keyClick(w->box("Caja_Ahorro"), Qt::Key_Return);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(m_f->storedLine(m_line).value("Deducido").toDouble(), 263.57);
    QCOMPARE(m_f->storedLine(m_line).value("onet").toDouble(), 5236.43);
}

// The savings fund counts in "Total Deducciones", so the receipt shows it beside the other
// deductions and takes it as typed.
void TestReceiptWindow::savingsFundIsShownAndEdited()
{
    editLine(m_f->payroll(), m_line, {{"Caja_Ahorro", 100.0}});
    auto w = openWindow();
    QLineEdit *fund = w->box("Caja_Ahorro");
    // The fund box must be visible and editable, not a computed display.
    QVERIFY(fund && fund->isVisible() && !fund->isReadOnly());
    QCOMPARE(fund->text(), QStringLiteral("100.00"));
    // 144.90 quota + 100 fund = 244.90.
    QCOMPARE(shown(*w, "Ded"), QStringLiteral("244.90"));
    type(*w, "Caja_Ahorro", "150.50");
    // 144.90 + 150.50 = 295.40 withheld, and 3250 − 295.40 = 2954.60 net.
    QCOMPARE(shown(*w, "Ded"), QStringLiteral("295.40"));
    QCOMPARE(shown(*w, "Net"), QStringLiteral("2,954.60"));
    QTest::keyClick(fund, Qt::Key_Return);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(m_f->storedLine(m_line).value("Caja_Ahorro").toDouble(), 150.50);
    QCOMPARE(m_f->storedLine(m_line).value("onet").toDouble(), 2954.60);
}

// "9,99,9" is refused when the box is left; the 9 its first keystroke assigned does not stay
// behind to be saved: the field and the totals are as before the typing.
void TestReceiptWindow::refusedTextPutsBackTheValueBeforeTyping()
{
    auto w = openWindow();
    const QString earnedBefore = shown(*w, "Dev");
    // The dataset value is read before typing, so the check below does not rest on what that value
    // is.
    const QVariant before = m_f->payroll().DPla.value(QStringLiteral("iOtrosIng"));
    m_messages->shown.clear();
    type(*w, "iOtrosIng", "9,99,9");
    // Tab leaves the box, which is when the thousands separators are checked.
    QTest::keyClick(w->box("iOtrosIng"), Qt::Key_Tab);
    QVERIFY2(m_messages->texts().value(0).contains(QStringLiteral("tiene mal puesta la separación de miles")),
             qPrintable(m_messages->texts().join(u'|')));
    QCOMPARE(m_f->payroll().DPla.value(QStringLiteral("iOtrosIng")).toDouble(), before.toDouble());
    QCOMPARE(shown(*w, "Dev"), earnedBefore);
    // The box must not show the lone 9 formatted as an amount.
    QVERIFY(shown(*w, "iOtrosIng") != QStringLiteral("9.00"));
}

// QTEST_MAIN creates the application and runs every private slot in turn, with init and cleanup
// around each.
QTEST_MAIN(TestReceiptWindow)
#include "tst_receipt_window.moc"
