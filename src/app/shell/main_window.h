#pragma once
#include "app/kit/window_host.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class AboutWindow;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class Ribbon;

// TFMain: the main window, ribbon of commands, tab bar of the open child windows, the MDI area with
// the program's title, and the two status lines.
//
// Commands that open windows are registered by the subsystem that owns the window
// (registerCommand); until then the command is hidden, so that no command opens nothing.
// The session steps that need the data layer are hooks filled by the sign-in code.
class TFMain : public QMainWindow, public WindowHost {
    Q_OBJECT
public:
    explicit TFMain(QWidget *parent = nullptr);
    ~TFMain() override;

    Ribbon *Ribbon1;
    QTabBar *ttb1;
    QMdiArea *mdiArea;
    QLabel *Label1;
    QLabel *lab2;
    QLabel *Label3;
    QLabel *LBLEMP;
    QLabel *LBLUBI;
    QList<QAction *> acl1;   // every command, in ribbon order
    QString ApDir;           // the current directory at first show

    // The action of a command by its name ("Planillas"), or null.
    QAction *action(const QString &name) const;

    // --- Command registry ---------------------------------------------------------------
    // Makes the named command run `open` (normally open-or-focus of its window) after the
    // rights check for `right` (0: none), and shows it on the ribbon.
    void registerCommand(const QString &name, int right, std::function<void()> open,
                         CommandCursor cursor = CommandCursor::None) override;
    // The right a registered command checks; -1 for a command with no opener.
    int commandRight(const QString &name) const;
    bool hasCommand(const QString &name) const;
    // What the command's action does; errors are shown, never thrown.
    void runCommand(const QString &name);

    // --- Session hooks ------------------------------------------------------------------
    // "Conectar con Base de Datos": the sign-in sequence.
    std::function<void()> connectHook;
    // Closes the database connection once every child window is closed.
    std::function<void()> disconnectHook;
    // The rights check: throws UserError with the refusal text when the signed-in user
    // lacks the right. Without it every command with a right is refused.
    std::function<void(int right)> rightsCheck;

    // Action-state switch over acl1.
    void setActionState(const QString &state, bool on = true);

    // Closes every child window, clears the status lines, runs disconnectHook and switches
    // to the disconnected state. False (and still connected) when a child window refused
    // to close.
    bool Disconnect();
    // The signed-in look: commands on, status lines filled, "Archivo" page.
    void showSignedIn(const QString &databaseName, const QString &userName);
    // A warning of the start-up (an accounts file others can read) that must not stop the
    // user: a line in the window's status bar (a label named "startupWarning") for the whole
    // run. Each text is shown once.
    void showStartupWarning(const QString &text);
    QStringList startupWarnings() const;

    // --- Child windows ------------------------------------------------------------------
    QMdiSubWindow *addChildWindow(QWidget *window) override;
    QWidget *hostWidget() override { return this; }
    QMdiArea *clientArea() const override { return mdiArea; }
    // The first open child window with that caption, or null.
    QMdiSubWindow *findChildWindow(const QString &caption) const;

    // --- Help ---------------------------------------------------------------------------
    QString programDirectory() const;
    void setProgramDirectory(const QString &dir) { m_programDir = dir; }
    QString manualPath() const;
    // Opens the user manual beside the program; throws UserError when it is missing.
    void openManual();
    void showAbout();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Command {
        int right = 0;
        std::function<void()> open;
        CommandCursor cursor = CommandCursor::None;
    };
    void buildActions();
    void buildRibbon();
    void buildClientArea();
    void firstShow();
    void runSessionCommand(const QString &name);
    void exitProgram();
    void checkRight(int right);

    // Tab bar kept in step with the child windows by caption.
    void childActivated(QMdiSubWindow *window);
    void childGone(QMdiSubWindow *window);
    void childRenamed(QMdiSubWindow *window);
    void tabChosen(int index);
    void tabCloseRequested(int index);
    int tabIndexOf(const QString &caption) const;
    void placeTitle();

    QHash<QString, QAction *> m_actions;
    QHash<QString, Command> m_commands;
    QHash<QMdiSubWindow *, QString> m_tabCaptions;   // child windows that own a tab, by caption
    bool m_syncingTabs = false;
    bool m_shown = false;
    bool m_exiting = false;
    QString m_programDir;
    AboutWindow *m_about = nullptr;
    QObject *m_childWatch = nullptr;   // context of the child windows' connections
};

// The program's main window.
extern TFMain *FMain;
