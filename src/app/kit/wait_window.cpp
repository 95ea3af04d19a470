/*
 * Shows progress text in a single wait dialog, recognised by its object name among the top-level
 * widgets. showWait finds or creates the dialog, sets its label and forces it on screen before
 * returning. closeWait deletes it. waitWindowReporter routes each progress step's text to
 * showWait, so reporting a step opens the dialog if needed.
 */
#include "app/kit/wait_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace {
const char *const kWaitName = "frmwaitopen";
}

tFrmWait::tFrmWait(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QString::fromLatin1(kWaitName));
    setWindowTitle(QStringLiteral(" Procesando "));
    setModal(false);
    setFixedSize(400, 125);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    prompt1 = new QLabel(this);
    prompt1->setObjectName(QStringLiteral("prompt"));
    prompt1->setAlignment(Qt::AlignCenter);
    prompt1->setWordWrap(true);
    prompt1->setFont(QFont(QStringLiteral("Tahoma"), 12));
    layout->addWidget(prompt1);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    // Places the 400-pixel window near the top, roughly centred: on a 1920-pixel screen x is 960 -
    // 210 = 750. A width of 1024 is assumed when there is no primary screen.
    move(qRound(screenWidth / 2.0) - 210, 30);
}

tFrmWait *tFrmWait::current()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *wait = qobject_cast<tFrmWait *>(widget);
            wait && wait->objectName() == QLatin1String(kWaitName))
            return wait;
    return nullptr;
}

void showWait(const QString &text)
{
    tFrmWait *wait = tFrmWait::current();
    const bool created = !wait;
    if (created) {
        // The dialog has no parent and is deleted on close, so a closed dialog leaves nothing for
        // current() to find.
        wait = new tFrmWait;
        wait->setAttribute(Qt::WA_DeleteOnClose);
    }
    wait->prompt1->setText(QLatin1Char(' ') + text + QLatin1Char(' '));
    wait->show();
    // The caller keeps the thread busy next: a window painted before the display server has
    // exposed it stays an empty frame until the work ends. Wait (briefly) for the exposure.
    if (QWindow *window = wait->windowHandle(); window && !window->isExposed()) {
        constexpr int kLongestWaitMs = 2000;
        QElapsedTimer waited;
        waited.start();
        while (!window->isExposed() && waited.elapsed() < kLongestWaitMs) {
            // User input is excluded so that clicks during the wait run no other command. The 5 ms
            // sleep keeps the loop from spinning.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!window->isExposed())
                QThread::msleep(5);
        }
    } else if (created) {
        // A dialog that is already exposed still gets one pass of pending events before the
        // repaint.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    wait->repaint();
}

void closeWait()
{
    // Deleting null does nothing, which covers the case of no open dialog.
    delete tFrmWait::current();
}

Progress waitWindowReporter()
{
    return [](const ProgressStep &step) { showWait(step.text); };
}
