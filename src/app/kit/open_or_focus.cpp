/*
 * Keeps each window class open at most once. run looks for a live widget of the exact type or else
 * builds one, shows it in front, and turns any thrown error into a message. The work runs inside
 * OpeningScope, which freezes the main window's repainting and shows the hourglass. The scope is
 * left before the message appears.
 */
#include "app/kit/open_or_focus.h"

#include "app/kit/window_host.h"
#include "app/kit/child_window.h"
#include "controls/messages.h"
#include "store/user_error.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <exception>

namespace {

bool isOpenWindow(QWidget *widget)
{
    // A child window that has accepted to close stays alive until it is deleted; it counts as gone
    // so that a new one is made.
    if (auto *child = qobject_cast<Tftemp2 *>(widget))
        return !child->isClosing();
    return true;
}

QWidget *findExisting(const std::type_info &type)
{
    // typeid of the dereferenced widget is its dynamic type, so a subclass of the requested type
    // does not match.
    for (QWidget *widget : QApplication::allWidgets())
        if (typeid(*widget) == type && isOpenWindow(widget))
            return widget;
    return nullptr;
}

void showInFront(QWidget *window)
{
    window->setUpdatesEnabled(false);
    try {
        if (auto *child = qobject_cast<Tftemp2 *>(window)) {
            child->showWindow();
        } else {
            window->show();
            // A minimised top-level window comes back maximised.
            if (window->isMinimized())
                window->showMaximized();
            window->raise();
            window->activateWindow();
        }
        // Lets pending show and layout events run while repainting is off; user input waits.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (...) {
        // The window exists; a failure while showing it is not worth a message.
    }
    window->setUpdatesEnabled(true);
}

// A window whose construction failed may leave an empty frame behind.
void dropEmptyFrames()
{
    WindowHost *host = windowHost();
    if (!host)
        return;
    for (QMdiSubWindow *frame : host->childWindows())
        if (!frame->widget())
            frame->deleteLater();
}

// Repaint freeze of the main window and the hourglass, released on every path.
class OpeningScope {
public:
    OpeningScope() : m_main(hostWidget())
    {
        if (m_main)
            m_main->setUpdatesEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~OpeningScope()
    {
        // restoreDefaultCursor pops every override cursor, not only the one pushed here.
        restoreDefaultCursor();
        if (m_main)
            m_main->setUpdatesEnabled(true);
    }
    OpeningScope(const OpeningScope &) = delete;
    OpeningScope &operator=(const OpeningScope &) = delete;

private:
    QPointer<QWidget> m_main;
};

} // namespace

QWidget *OpenOrFocusDetail::run(const std::type_info &type, const std::function<QWidget *()> &create)
{
    QString failure;
    QWidget *window = nullptr;
    {
        OpeningScope scope;
        try {
            window = findExisting(type);
            if (!window) {
                window = create();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            showInFront(window);
        } catch (const UserError &e) {
            failure = e.message();
            window = nullptr;
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
            window = nullptr;
        } catch (...) {
            failure = QStringLiteral("error desconocido");
            window = nullptr;
        }
        // Any failure, even one after the window was built, leaves window null and removes frames
        // left without a widget.
        if (!window)
            dropEmptyFrames();
    }
    // Shown after the scope has closed, so the cursor and repainting are back before the message
    // box appears.
    if (!failure.isNull())
        Messages::plain(QStringLiteral("Error: ") + failure, hostWidget());
    return window;
}
