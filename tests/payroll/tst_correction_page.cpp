/*
 * Checks the payroll correction page in the running program, both the captions and amounts it
 * shows and what its buttons store. Each test installs a recording message service, starts the
 * shown program and signs in as the clerk created once for the whole case. openPayroll then opens
 * the "Planillas" window and creates and generates a payroll for the two identical employees. The
 * tests read the page's boxes by object name and read the stored line totals back with SQL.
 * cleanup destroys the program and flushes deferred deletes before it unsets the message service.
 */
#include "app/shell/main_window.h"
#include "app/shell/session.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/windows/payroll_window.h"
#include "store/datos1.h"

#include "program_fixture.h"
#include "recording_messages.h"
#include "test_company.h"
#include "test_server.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {
// Shared by addUser in initTestCase and by the sign-in in init, so the two always agree.
const QString password = QStringLiteral("clave-cuotas");
}

// "Corrección de la Planilla" in the running program: what the clerk reads on the page and
// what its buttons leave on the lines.
class TestCorrectionPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void captionsAndAmounts();
    void buttonsLeaveReceiptsThatAddUp();

private:
    TFPla *openPayroll();
    QLineEdit *box(TFPla *w, const QString &field) const;
    QList<double> totals(int line) const;

    // The company lives for the whole test case, while the program is rebuilt for each test.
    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<ProgramStartup::Program> m_program;
    RecordingMessageService *m_messages = nullptr;
    int m_department = 0;
};

void TestCorrectionPage::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    m_company->addUser(QStringLiteral("CAPT"), password, false, {7, 8});
    // Kept because openPayroll generates lines only for this department, which holds exactly the
    // two employees added below.
    m_department = m_company->addDepartment(QStringLiteral("Bodega"));
    // 5,250.00 × 4.83 % = 253.5750 → 253.58 on each line; the quota of 10,500.00 is 507.15.
    for (const char *name : {"Ana", "Eva"})
        m_company->addEmployee({{QStringLiteral("DEPTO"), m_department}, {QStringLiteral("apellido"), QStringLiteral("Cruz")},
                                {QStringLiteral("nombre"), QLatin1String(name)}, {QStringLiteral("Sueldos"), 5250.0},
                                {QStringLiteral("PerBase"), 30.0}, {QStringLiteral("PerTrab"), 30.0},
                                {QStringLiteral("Bonificacion"), 250.0}});
}

void TestCorrectionPage::cleanupTestCase() { m_company.reset(); }

void TestCorrectionPage::init()
{
    // The returned service is kept so a test can require that no message was shown.
    m_messages = installRecordingMessages();
    m_program = startShownProgram();
    const ConnectionSettings server = TestServer::settings();
    // Any other outcome fails the test here, before a window is opened.
    QCOMPARE(Session::connectWith(signInRequest(m_company->settings(), QStringLiteral("CAPT"), password),
                                  {{server.user, server.password}}),
             Session::Outcome::SignedIn);
}

void TestCorrectionPage::cleanup()
{
    m_program.reset();
    // Runs the deleteLater deletions left by the program now, so no window of one test outlives it
    // into the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Messages::setService(nullptr);
}

// The window on a new payroll of the two employees, on its correction page.
TFPla *TestCorrectionPage::openPayroll()
{
    m_program->mainWindow().runCommand(QStringLiteral("Planillas"));
    // Gives null when the frame is missing or holds a widget of another type; callers check with
    // QVERIFY.
    QMdiSubWindow *frame = m_program->mainWindow().findChildWindow(QStringLiteral("Planillas"));
    auto *w = frame ? qobject_cast<TFPla *>(frame->widget()) : nullptr;
    if (!w)
        return nullptr;
    PayrollData &p = Payroll();
    PayrollOps::createPayroll(p, QStringLiteral("SALARIOS"));
    // One department row, so exactly two lines are generated, one per employee.
    PayrollOps::generateLines(p, PayrollOps::GenerationMode::Month, {{m_department, QString(), true}});
    // Switched only after generation, so the page shows the new lines.
    w->pages()->setCurrentIndex(TFPla::CorrectionPage);
    return w;
}

QLineEdit *TestCorrectionPage::box(TFPla *w, const QString &field) const
{
    // Boxes are found by object name: the field "slab" is the box "edslab".
    return w->pageWidget(TFPla::CorrectionPage)->findChild<QLineEdit *>(QStringLiteral("ed") + field);
}

QList<double> TestCorrectionPage::totals(int line) const
{
    QList<double> values;
    for (const char *column : {"aLab", "Deducido", "onet"})
        values << m_company->scalar(QStringLiteral("SELECT %1 FROM detpla WHERE DETPLAID = :id").arg(QLatin1String(column)),
                                    {{QStringLiteral("id"), line}})
                      .toDouble();
    return values;
}

void TestCorrectionPage::captionsAndAmounts()
{
    TFPla *w = openPayroll();
    QVERIFY(w);
    // Worked numbers: the gross is 2 × 5,250.00 = 10,500.00, and the 250.00 bonus is left out of
    // the base. The labour quota of the sum is 10,500 × 4.83 % = 507.15, while the receipts hold 2
    // × 253.58 = 507.16, so the difference is 507.15 − 507.16 = −0.01. The employer quota is
    // 10,500 × 10.67 % = 1,120.35, and IRTRA is 105.00.
    const QList<std::tuple<QString, QString, QString>> expected{
        {"slab", "Cuota laboral de los recibos", "507.16"},
        {"sdlab", "Cuota laboral de la suma", "507.15"},
        {"porlab1", "% cuota laboral", "4.83 %"},
        {"diflab", "Diferencia cuota laboral", "-0.01"},
        {"sdpat", "Cuota patronal de la suma", "1,120.35"},
        {"porpat", "% cuota patronal", "10.67 %"},
        {"sirtra", "IRTRA de los recibos", "105.00"},
        {"difintecap", "Diferencia INTECAP", "0.00"},
        {"sbruto", "Salario bruto de los recibos", "10,500.00"},
        {"sbase", "Base de las cuotas", "10,500.00"},
    };
    // Collected once; each checked box must have a label whose buddy is that box.
    const QList<QLabel *> labels = w->pageWidget(TFPla::CorrectionPage)->findChildren<QLabel *>();
    for (const auto &[field, caption, text] : expected) {
        QLineEdit *edit = box(w, field);
        QVERIFY2(edit, qPrintable(field));
        const auto label = std::find_if(labels.cbegin(), labels.cend(), [&](QLabel *l) { return l->buddy() == edit; });
        QVERIFY2(label != labels.cend(), qPrintable(field));
        QCOMPARE((*label)->text(), caption);
        QCOMPARE(edit->text(), text);
    }
    // No box is captioned with a column name any more.
    for (QLabel *label : labels)
        QVERIFY2(!label->text().contains(QRegularExpression(QStringLiteral("^(s|sd|dif|por)[a-z0-9]+$"))),
                 qPrintable(label->text()));
}

// "Ajustar" takes the labour cent from the first receipt and "Eliminar Ajustes" gives it
// back; each time the receipt's deductions and net follow at once.
void TestCorrectionPage::buttonsLeaveReceiptsThatAddUp()
{
    TFPla *w = openPayroll();
    QVERIFY(w);
    PayrollData &p = Payroll();
    p.DPla.first();
    // The first line's id is kept so its stored totals can be read after each click.
    const int first = p.DPla.value(QStringLiteral("DETPLAID")).toInt();

    // Adjusting takes the cent from the first receipt, giving aLab −0.01 and Deducido 253.58 −
    // 0.01 = 253.57. Net is then 5,250 + 250 − 253.57 = 5,246.43, so the bonus counts in the net.
    QTest::mouseClick(w->adjustButton(PayrollOps::Quota::Labour), Qt::LeftButton);
    // On failure the recorded texts, joined by "|", appear in the test log.
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(box(w, QStringLiteral("diflab"))->text(), QStringLiteral("0.00"));
    QCOMPARE(totals(first), (QList<double>{-0.01, 253.57, 5246.43}));

    // Removing the adjustment restores aLab 0 and Deducido 253.58, so the net is 5,500 − 253.58 =
    // 5,246.42 and the page again shows −0.01.
    QTest::mouseClick(w->removeAdjustmentsButton(), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(box(w, QStringLiteral("diflab"))->text(), QStringLiteral("-0.01"));
    QCOMPARE(totals(first), (QList<double>{0.0, 253.58, 5246.42}));
}

// QTEST_MAIN is used because the test shows real widgets and clicks them.
QTEST_MAIN(TestCorrectionPage)
#include "tst_correction_page.moc"
