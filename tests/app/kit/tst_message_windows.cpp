/*
 * Tests the program's small message windows inside a running QApplication. It covers the single
 * wait window driven by showWait, closeWait and a Progress reporter, and the month picker with the
 * text it builds from the ticked months. It also covers the progress gauge singleton and the full
 * stop added to an error text shown through Messages::guard. The full-stop test installs a
 * RecordingMessageService only for its own run and removes it afterwards.
 */
#include "app/kit/month_picker.h"
#include "app/kit/progress_window.h"
#include "app/kit/wait_window.h"
#include "recording_messages.h"
#include "store/user_error.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {
// Counts top-level tFrmWait widgets, hidden ones included, so 1 shows the window is reused and 0
// shows it no longer exists.
int openWaitWindows()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<tFrmWait *>(widget))
            ++count;
    return count;
}
} // namespace

class TestMessageWindows : public QObject {
    Q_OBJECT
private slots:
    void waitWindowIsReused();
    void waitWindowThroughReporter();
    void monthPicker_data();
    void monthPicker();
    void monthPickerStartsFromTheMonthsGiven();
    void progressWindow();
    void fullStopRule_data();
    void fullStopRule();
};

void TestMessageWindows::waitWindowIsReused()
{
    closeWait();   // nothing open: nothing happens
    showWait(QStringLiteral("Conectando con origen de datos ..."));
    tFrmWait *first = tFrmWait::current();
    QVERIFY(first);
    showWait(QStringLiteral("Verificando usuario ..."));
    // A second showWait changes the text of the same window instead of opening another.
    QCOMPARE(tFrmWait::current(), first);
    QCOMPARE(openWaitWindows(), 1);
    QCOMPARE(first->objectName(), QStringLiteral("frmwaitopen"));
    QCOMPARE(first->windowTitle(), QStringLiteral(" Procesando "));
    // The prompt shown is the given text with one blank added on each side.
    QCOMPARE(first->prompt1->text(), QStringLiteral(" Verificando usuario ... "));
    QVERIFY(first->isVisible());

    closeWait();
    QCOMPARE(tFrmWait::current(), nullptr);
    // closeWait destroys the window rather than hiding it, so the next showWait makes a new one.
    QCOMPARE(openWaitWindows(), 0);
    showWait(QStringLiteral("otra vez"));
    QVERIFY(tFrmWait::current());
    QCOMPARE(openWaitWindows(), 1);
    closeWait();
}

void TestMessageWindows::waitWindowThroughReporter()
{
    // The reporter opens the wait window on its first report, with the same padded text as
    // showWait.
    const Progress report = waitWindowReporter();
    reportProgress(report, QStringLiteral("Actualizando ..."));
    QVERIFY(tFrmWait::current());
    QCOMPARE(tFrmWait::current()->prompt1->text(), QStringLiteral(" Actualizando ... "));
    closeWait();
    reportProgress(Progress(), QStringLiteral("nadie escucha"));   // no reporter: no window
    QCOMPARE(tFrmWait::current(), nullptr);
}

void TestMessageWindows::monthPicker_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("expected");
    // fmeses lists the ticked month numbers in order, each followed by a comma and then a blank
    // between them; nothing ticked gives an empty text.
    QTest::newRow("december alone") << QList<int>{12} << true << "12,";
    QTest::newRow("january and march") << QList<int>{1, 3} << true << "1, 3,";
    QTest::newRow("nothing") << QList<int>{} << true << "";
    QTest::newRow("cancel still builds the text") << QList<int>{2} << false << "2,";
}

void TestMessageWindows::monthPicker()
{
    QFETCH(QList<int>, ticked);
    QFETCH(bool, accept);
    QFETCH(QString, expected);

    tFrmMsgListaMeses dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("SELECCIONAR MESES  ..."));
    QCOMPARE(dialog.fLista->count(), 12);
    // Item 8 is the ninth month, since the list runs from January at index 0 to December at index
    // 11.
    QCOMPARE(dialog.fLista->item(8)->text(), QStringLiteral("SEPTIEMBRE"));
    dialog.show();
    // Month numbers start at 1 and list rows at 0.
    for (int month : ticked)
        dialog.fLista->item(month - 1)->setCheckState(Qt::Checked);
    QTest::mouseClick(accept ? dialog.btnok : dialog.btncancel, Qt::LeftButton);
    QCOMPARE(dialog.result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.fmeses, expected);
}

void TestMessageWindows::monthPickerStartsFromTheMonthsGiven()
{
    QWidget owner;
    owner.setGeometry(120, 90, 640, 480);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // 14 is no month, so only March and November start ticked, and 14 is missing from the result.
    QString months = QStringLiteral("3, 11, 14,");
    QStringList seen;
    QPoint middle;
    // pick runs the dialog modally, so the checks run from a zero timer once its event loop is
    // going, and the dialog is found as the active modal widget.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<tFrmMsgListaMeses *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (int i = 0; i < dialog->fLista->count(); ++i)
            if (dialog->fLista->item(i)->checkState() == Qt::Checked)
                seen << dialog->fLista->item(i)->text();
        middle = dialog->geometry().center();
        // Ticking January before accepting shows that pick rebuilds the text from the list, giving
        // "1, 3, 11,".
        dialog->fLista->item(0)->setCheckState(Qt::Checked);
        dialog->btnok->click();
    });
    QVERIFY(tFrmMsgListaMeses::pick(&months, &owner));
    QCOMPARE(seen, QStringList({QStringLiteral("MARZO"), QStringLiteral("NOVIEMBRE")}));
    QCOMPARE(months, QStringLiteral("1, 3, 11,"));
    // Over the window that asked, not wherever the screen puts it.
    QVERIFY2((middle - owner.geometry().center()).manhattanLength() <= 40,
             qPrintable(QStringLiteral("%1,%2").arg(middle.x()).arg(middle.y())));
}

void TestMessageWindows::progressWindow()
{
    // instance returns the same gauge each time it is called.
    TFGAU *gauge = TFGAU::instance();
    QCOMPARE(TFGAU::instance(), gauge);
    QCOMPARE(gauge->Label1->text(), QStringLiteral("Trabajando .... Espere por Favor"));
    QCOMPARE(gauge->size(), QSize(688, 49));
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // The gauge sits at the left edge with its bottom 50 pixels above the screen's bottom: y =
    // screen height - 49 - 50.
    QCOMPARE(gauge->pos(), QPoint(0, screenHeight - 49 - 50));
    gauge->setRange(0, 200);
    gauge->setProgress(0);
    gauge->show();
    gauge->advance(50);
    QCOMPARE(gauge->progress(), 50);
    // The percentage is progress over the range, so 50 within 0..200 shows 25%.
    QCOMPARE(gauge->G1->text(), QStringLiteral("25%"));
    gauge->hide();
}

void TestMessageWindows::fullStopRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("three dots") << "No hay ningún registro seleccionado ..." << "No hay ningún registro seleccionado ...";
    // A text ending in a letter or digit gets a full stop; one ending in "..." or "!!!" stays as
    // given.
    QTest::newRow("ends in a letter") << "No se pudo guardar" << "No se pudo guardar.";
    QTest::newRow("exclamation") << "Hecho !!!" << "Hecho !!!";
    QTest::newRow("ends in a digit") << "Fila 7" << "Fila 7.";
}

void TestMessageWindows::fullStopRule()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    auto recording = std::make_unique<RecordingMessageService>();
    RecordingMessageService *messages = recording.get();
    Messages::setService(std::move(recording));
    // guard catches the thrown UserError and shows its text through the installed service with the
    // Critical icon.
    Messages::guard([&] { throw UserError(text); });
    QCOMPARE(messages->texts(), QStringList{shown});
    QCOMPARE(messages->shown.first().icon, QMessageBox::Critical);
    Messages::setService(nullptr);
}

QTEST_MAIN(TestMessageWindows)
#include "tst_message_windows.moc"
