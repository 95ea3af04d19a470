#pragma once
#include <QList>
#include <QString>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// How a command shows the hourglass while its window opens.
enum class CommandCursor {
    None,
    AfterRightsCheck,    // set once the right is granted ("Planillas")
    BeforeRightsCheck,   // set before the check ("Revisión de Registros de Ingresos")
};

// What the window kit needs of the program's main window: the MDI client area that child
// windows live in, and the command registry that subsystems fill at start-up. The shell's
// main window implements it and sets itself as the host; with no host (a test of a bare
// window) child windows are ordinary top-level windows.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // The widget messages and dialogs take as parent.
    virtual QWidget *hostWidget() = 0;
    // The client area child windows fill.
    virtual QMdiArea *clientArea() const = 0;
    // Adds a frame holding a child window to the client area (freed when closed).
    virtual QMdiSubWindow *addChildWindow(QWidget *frame) = 0;

    // Makes the named command run `open` (normally open-or-focus of its window) after the
    // rights check for `right` (0: none), and shows it on the ribbon.
    virtual void registerCommand(const QString &name, int right, std::function<void()> open,
                                 CommandCursor cursor = CommandCursor::None) = 0;

    // The frames of the open child windows, in the client area's order.
    QList<QMdiSubWindow *> childWindows() const;
};

// The host in force, or null.
WindowHost *windowHost();
void setWindowHost(WindowHost *host);
// The host's widget, or null: the parent of a message shown from the kit.
QWidget *hostWidget();
