/*
 * Builds and runs the program's main window. buildActions makes one action per command row,
 * buildRibbon arranges those actions into pages and groups, and buildClientArea lays a tab bar
 * over an MDI area with the title texts and two status lines. Every action triggers runCommand.
 * The five session commands go to runSessionCommand; any other command runs only after
 * registerCommand has stored an opener for it, behind a rights check and Messages::guard. Child
 * windows are tracked by caption in m_tabCaptions. Activation, title changes, hiding and
 * destruction keep one tab per caption. While the tab bar is being updated, m_syncingTabs stops
 * its own signals from switching the active window.
 */
#include "app/shell/main_window.h"

#include "app/kit/utils/document_opener.h"
#include "app/kit/utils/version.h"
#include "app/shell/about_window.h"
#include "app/shell/hint_translation.h"
#include "app/shell/main_commands.h"
#include "controls/action_state.h"
#include "controls/date_typing.h"
#include "controls/messages.h"
#include "controls/ribbon.h"
#include "controls/row_colors.h"
#include "store/user_error.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

// Set by the constructor. The destructor clears it only while it still points at that instance.
TFMain *FMain = nullptr;

namespace {

// The refusal used when no rightsCheck hook is set, so a command that needs a right fails instead
// of running unchecked.
const QString kRightsRefusal =
    QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
const QColor kClientColour(241, 241, 241);

// The hourglass for the life of a scope, put back on errors too.
class WaitCursor {
public:
    // The destructor runs during exception unwinding as well, so the override cursor stack stays
    // balanced when the guarded code throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Builds the bold grey strip used for both LBLEMP and LBLUBI.
QLabel *statusLine(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(QFont(QStringLiteral("Tahoma"), 9, QFont::Bold));
    label->setContentsMargins(8, 2, 8, 2);
    label->setMinimumHeight(20);
    label->setStyleSheet(QStringLiteral("QLabel { background: #e4e4e8; color: #1e2a3a; border-top: 1px solid #c8c8cc; }"));
    return label;
}

} // namespace

TFMain::TFMain(QWidget *parent) : QMainWindow(parent)
{
    FMain = this;
    // Registers this window as the window host; the destructor unregisters it only if it is still
    // the registered one.
    setWindowHost(this);
    m_childWatch = new QObject(this);
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Sistema de Recursos Humanos"));
    resize(1082, 725);

    // Grids paint their rows with these unless their window paints them itself.
    RowColors &rows = gridRowColors();
    // gridRowColors() returns a shared reference, so these writes change the colours of every grid
    // that reads it.
    rows.evenBackground = QColor(241, 241, 241);
    rows.evenText = Qt::black;
    rows.oddBackground = Qt::white;
    rows.oddText = Qt::black;
    rows.currentBackground = Qt::black;
    rows.currentText = Qt::white;

    // buildActions must run before buildRibbon, because buildRibbon looks each action up by name
    // in m_actions.
    buildActions();
    buildClientArea();
    buildRibbon();
}

TFMain::~TFMain()
{
    // Child windows go with the frame; their signals must not reach a half-destroyed window.
    mdiArea->disconnect(this);
    ttb1->disconnect(this);
    // Deleting the context object removes the destroyed-signal lambdas, so child windows destroyed
    // later with the frame never call childGone on this object.
    delete m_childWatch;
    if (FMain == this)
        FMain = nullptr;
    if (windowHost() == this)
        setWindowHost(nullptr);
}

void TFMain::buildActions()
{
    // One QAction per table row, in table order. m_actions and acl1 both stay in step with the
    // table.
    for (const MainCommand &command : mainCommands()) {
        auto *act = new QAction(drawnIcon(command.icon), command.caption, this);
        const QString name = QLatin1String(command.name);
        act->setObjectName(name);
        act->setToolTip(command.caption);
        if (!command.shortcut.isEmpty())
            act->setShortcut(QKeySequence(command.shortcut, QKeySequence::PortableText));
        // The tag is what setActionState's switch reads to decide which actions to turn on or off.
        setItemTag(act, command.tag);
        // The table's right is only a starting value; registerCommand overwrites it with the right
        // it registers.
        act->setProperty("right", command.right);
        // A command shows only once something carries it out.
        act->setVisible(isSessionCommand(name));
        // The name is captured by value, so each action routes back through runCommand, which
        // decides between a session command and a registered opener.
        connect(act, &QAction::triggered, this, [this, name] { runCommand(name); });
        addAction(act);
        acl1 << act;
        m_actions.insert(name, act);
    }
}

void TFMain::buildRibbon()
{
    Ribbon1 = new Ribbon(this);
    Ribbon1->setObjectName(QStringLiteral("Ribbon1"));
    Ribbon1->setCaption(QStringLiteral("Sistema de Recursos Humanos"));
    // Signing in switches to "Archivo", whether or not its commands have windows yet.
    Ribbon1->setKeepsEmptyPages(true);
    // Keyed by "page/group", for example "Inicio/Ayuda", so the same group name on two different
    // pages makes two separate groups.
    QHash<QString, RibbonGroup *> groups;
    // Small buttons of one group are stacked together.
    QHash<RibbonGroup *, QPair<QList<QAction *>, QStringList>> smallOnes;
    // Records the order in which groups were created, because QHash iteration order is unspecified
    // and the small buttons must follow the table.
    QList<RibbonGroup *> groupOrder;
    for (const MainCommand &command : mainCommands()) {
        // A row with no page still has its action and shortcut, just no button.
        if (command.page.isEmpty())
            continue;
        RibbonPage *page = Ribbon1->page(command.page);
        if (!page)
            page = Ribbon1->addPage(command.page);
        const QString key = command.page + QLatin1Char('/') + command.group;
        RibbonGroup *group = groups.value(key);
        if (!group) {
            group = page->addGroup(command.group);
            groups.insert(key, group);
            groupOrder << group;
        }
        QAction *act = m_actions.value(QLatin1String(command.name));
        // Large buttons are added at once in table order, and only they honour separatorBefore.
        // Small buttons are held back and added as one stack after all the group's large buttons.
        if (command.large) {
            if (command.separatorBefore)
                group->addSeparator();
            group->addLargeButton(act, command.ribbonCaption);
        } else {
            smallOnes[group].first << act;
            smallOnes[group].second << command.ribbonCaption;
        }
    }
    for (RibbonGroup *group : groupOrder)
        if (smallOnes.contains(group))
            group->addSmallButtons(smallOnes[group].first, smallOnes[group].second);
    // Places the ribbon where a menu bar would go.
    setMenuWidget(Ribbon1);
}

void TFMain::buildClientArea()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ttb1 = new QTabBar(central);
    ttb1->setObjectName(QStringLiteral("ttb1"));
    ttb1->setMovable(true);
    ttb1->setTabsClosable(true);
    ttb1->setExpanding(false);
    ttb1->setDrawBase(false);
    ttb1->setFocusPolicy(Qt::NoFocus);
    ttb1->setFixedHeight(28);
    ttb1->setAutoFillBackground(true);
    ttb1->setStyleSheet(QStringLiteral(
        "QTabBar { background: white; }"
        "QTabBar::tab { background: rgb(241,241,241); color: black; border: 1px solid white;"
        " border-right: 1px solid black; padding: 3px 10px; margin: 0px; }"
        "QTabBar::tab:selected { font-weight: bold; background: white; border-bottom: 2px solid #2f5d8f; }"
        "QTabBar::tab:hover:!selected { background: #e6eaf0; }"));
    // Hidden until the first child window is activated; childGone hides it again when the last tab
    // goes.
    ttb1->hide();
    connect(ttb1, &QTabBar::currentChanged, this, &TFMain::tabChosen);
    connect(ttb1, &QTabBar::tabCloseRequested, this, &TFMain::tabCloseRequested);
    layout->addWidget(ttb1);

    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(kClientColour);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &TFMain::childActivated);
    // Stretch 1 gives the MDI area all the height that the tab bar and status lines leave.
    layout->addWidget(mdiArea, 1);

    // The title texts lie on the empty client area, under every child window.
    QWidget *client = mdiArea->viewport();
    Label1 = new QLabel(QStringLiteral("Sistema de Recursos Humanos"), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(27);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    Label1->setStyleSheet(QStringLiteral("color: #1e2a3a;"));
    Label1->adjustSize();

    lab2 = new QLabel(QStringLiteral("Recursos Humanos "), client);
    lab2->setObjectName(QStringLiteral("lab2"));
    QFont brandFont(QStringLiteral("Garamond"));
    brandFont.setPixelSize(40);
    brandFont.setBold(true);
    brandFont.setItalic(true);
    lab2->setFont(brandFont);
    lab2->setStyleSheet(QStringLiteral("color: #2f5d8f;"));
    lab2->adjustSize();
    // lab2 and Label3 keep fixed positions; only Label1 is re-centred.
    lab2->move(40, 196);

    Label3 = new QLabel(client);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont versionFont(QStringLiteral("Tahoma"));
    versionFont.setPixelSize(13);
    versionFont.setBold(true);
    Label3->setFont(versionFont);
    Label3->setStyleSheet(QStringLiteral("color: #505860;"));
    // Label3 stays empty until firstShow sets the version text.
    Label3->move(59, 242);
    for (QLabel *label : {Label1, lab2, Label3})
        label->lower();
    client->installEventFilter(this);

    // The two status lines sit under the MDI area, in this order.
    LBLEMP = statusLine(central, "LBLEMP");
    LBLUBI = statusLine(central, "LBLUBI");
    layout->addWidget(LBLEMP);
    layout->addWidget(LBLUBI);
    setCentralWidget(central);
}

QAction *TFMain::action(const QString &name) const
{
    // Returns null for a name that is not in the command table.
    return m_actions.value(name);
}

// --- Commands ------------------------------------------------------------------------------

void TFMain::registerCommand(const QString &name, int right, std::function<void()> open, CommandCursor cursor)
{
    QAction *act = action(name);
    // Ignored for a name with no action, for a session command, and for an empty function.
    // Registering the same name again replaces the earlier opener, because QHash::insert
    // overwrites it.
    if (!act || isSessionCommand(name) || !open)
        return;
    m_commands.insert(name, Command{right, std::move(open), cursor});
    act->setProperty("right", right);
    act->setVisible(true);
}

int TFMain::commandRight(const QString &name) const
{
    const auto found = m_commands.constFind(name);
    // -1 for a name that was never registered, including the session commands.
    return found == m_commands.constEnd() ? -1 : found->right;
}

bool TFMain::hasCommand(const QString &name) const
{
    return m_commands.contains(name);
}

void TFMain::checkRight(int right)
{
    // A right of zero or below needs no check. Any other right is decided by rightsCheck, which
    // refuses by throwing.
    if (right <= 0)
        return;
    if (!rightsCheck)
        throw UserError(kRightsRefusal);
    rightsCheck(right);
}

void TFMain::runCommand(const QString &name)
{
    if (isSessionCommand(name)) {
        runSessionCommand(name);
        return;
    }
    const auto found = m_commands.constFind(name);
    if (found == m_commands.constEnd())
        return;
    // The command is copied before it runs, so its function stays alive even if open() registers
    // that name again and replaces the stored entry.
    const Command command = *found;
    Messages::guard(
        [&] {
            // The optional lets the hourglass start either before or after the rights check, or
            // never. With AfterRightsCheck, a refused user never sees the hourglass. It ends when
            // the lambda returns or throws.
            std::optional<WaitCursor> hourglass;
            if (command.cursor == CommandCursor::BeforeRightsCheck)
                hourglass.emplace();
            checkRight(command.right);
            if (command.cursor == CommandCursor::AfterRightsCheck)
                hourglass.emplace();
            command.open();
        },
        this);
}

// Dispatches on the exact names in isSessionCommand. "Abrir" does nothing when connectHook is
// unset.
void TFMain::runSessionCommand(const QString &name)
{
    Messages::guard(
        [&] {
            if (name == QLatin1String("Abrir")) {
                if (connectHook)
                    connectHook();
            } else if (name == QLatin1String("CerrarBase")) {
                Disconnect();
            } else if (name == QLatin1String("Salir")) {
                exitProgram();
            } else if (name == QLatin1String("Acerca")) {
                showAbout();
            } else if (name == QLatin1String("Manual")) {
                openManual();
            }
        },
        this);
}

void TFMain::setActionState(const QString &state, bool on)
{
    applyActionState(acl1, state, on);
}

// --- Session -------------------------------------------------------------------------------

bool TFMain::Disconnect()
{
    // closeAllSubWindows asks each child to close. A child that refuses stays visible, and any
    // visible child stops the sign-out before the hooks run or the status lines are cleared.
    mdiArea->closeAllSubWindows();
    for (QMdiSubWindow *child : mdiArea->subWindowList())
        if (!child->isHidden())
            return false;   // a window kept its pending work; the session stays
    LBLUBI->clear();
    LBLEMP->clear();
    if (disconnectHook)
        disconnectHook();
    // The same state string firstShow uses, so signing out puts the actions back in their start-up
    // state.
    setActionState(QStringLiteral(" 1 "));
    Ribbon1->showFirstUsablePage();
    return true;
}

void TFMain::showSignedIn(const QString &databaseName, const QString &userName)
{
    setActionState(QStringLiteral(" 0 "));
    LBLUBI->setText(QStringLiteral("BASE DE DATOS SELECCIONADA: ") + databaseName
                    + QStringLiteral(".   CONECCION ESTABLECIDA."));
    LBLEMP->setText(QStringLiteral("USUARIO ACTIVO: ") + userName);
    Ribbon1->setCurrentPage(QStringLiteral("Archivo"));
}

void TFMain::showStartupWarning(const QString &text)
{
    // An empty text is skipped. Duplicates are found by comparing against the text of each label
    // already shown.
    if (text.isEmpty() || startupWarnings().contains(text))
        return;
    auto *label = new QLabel(text, statusBar());
    label->setObjectName(QStringLiteral("startupWarning"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: #8a1c1c; font-weight: bold; }"));
    // Stretch 1 lets the warning use the width of the status bar and wrap inside it.
    statusBar()->addWidget(label, 1);
}

QStringList TFMain::startupWarnings() const
{
    QStringList texts;
    // findChildren searches recursively by object name, so it finds the labels inside the status
    // bar.
    for (const QLabel *label : findChildren<QLabel *>(QStringLiteral("startupWarning")))
        texts.append(label->text());
    return texts;
}

void TFMain::exitProgram()
{
    // m_exiting is set only after a successful Disconnect. closeEvent then accepts without
    // disconnecting a second time.
    if (!Disconnect())
        return;
    m_exiting = true;
    close();
}

void TFMain::closeEvent(QCloseEvent *event)
{
    if (m_exiting) {
        event->accept();
        return;
    }
    // A close from the title bar also goes through Disconnect. If disconnectHook throws, the guard
    // shows the error, closed stays false, and the window stays open.
    bool closed = false;
    Messages::guard([&] { closed = Disconnect(); }, this);
    if (closed)
        event->accept();
    else
        event->ignore();
}

// --- First show ----------------------------------------------------------------------------

void TFMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_shown makes firstShow run once; later show events, such as restoring from minimized, skip
    // it.
    if (!m_shown) {
        m_shown = true;
        firstShow();
    }
}

void TFMain::firstShow()
{
    setActionState(QStringLiteral(" 1 "));
    Label3->setText(QStringLiteral("Versión: ") + programVersion());
    Label3->adjustSize();
    QCoreApplication::setApplicationName(QStringLiteral("planillas"));
    // ApDir keeps the working directory at first show, not the program's directory.
    ApDir = QDir::currentPath();
    installHintSettings();
    DateTyping::installEverywhere();
    // Adds the maximized flag without clearing the other window-state flags.
    setWindowState(windowState() | Qt::WindowMaximized);
    while (ttb1->count() > 0)
        ttb1->removeTab(0);
    // Before signing in only "Inicio" has commands to click: open there, not on a page of
    // disabled ones.
    Ribbon1->showFirstUsablePage();
    // The viewport's size may still change after the maximize request; its resize events call
    // placeTitle again.
    placeTitle();
}

// --- Child windows and the tab bar ---------------------------------------------------------

QMdiSubWindow *TFMain::addChildWindow(QWidget *window)
{
    QMdiSubWindow *child = mdiArea->addSubWindow(window);
    // Each closed child is deleted, which emits destroyed and brings its tab down through
    // childGone.
    child->setAttribute(Qt::WA_DeleteOnClose);
    return child;
}

QMdiSubWindow *TFMain::findChildWindow(const QString &caption) const
{
    // Hidden children are skipped, so a window that is closing but not yet deleted is not found.
    for (QMdiSubWindow *child : mdiArea->subWindowList())
        if (!child->isHidden() && child->windowTitle() == caption)
            return child;
    return nullptr;
}

int TFMain::tabIndexOf(const QString &caption) const
{
    // Returns the first tab with that exact text, or -1 when there is none.
    for (int i = 0; i < ttb1->count(); ++i)
        if (ttb1->tabText(i) == caption)
            return i;
    return -1;
}

void TFMain::childActivated(QMdiSubWindow *window)
{
    // A null window arrives when the area loses its active window; the tabs are left as they are.
    if (!window)
        return;
    // The filter and the destroyed connection are added only the first time a window is seen. The
    // context m_childWatch lets the destructor cut the connections in one step.
    if (!m_tabCaptions.contains(window)) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, m_childWatch,
                [this](QObject *gone) { childGone(static_cast<QMdiSubWindow *>(gone)); });
    }
    const QString caption = window->windowTitle();
    m_tabCaptions.insert(window, caption);
    // Two windows with the same caption share one tab. The flag keeps tabChosen from reacting to
    // addTab and setCurrentIndex.
    m_syncingTabs = true;
    int index = tabIndexOf(caption);
    if (index < 0)
        index = ttb1->addTab(caption);
    ttb1->setCurrentIndex(index);
    ttb1->show();
    m_syncingTabs = false;
}

void TFMain::childGone(QMdiSubWindow *window)
{
    // Reached from both the Hide event and destroyed. After the first call the window is no longer
    // in the map, so the second call returns here.
    const auto found = m_tabCaptions.find(window);
    if (found == m_tabCaptions.end())
        return;
    const QString caption = found.value();
    m_tabCaptions.erase(found);
    m_syncingTabs = true;
    const int index = tabIndexOf(caption);
    // This removes the tab by caption even when another window shares it; the reactivation below
    // gives that window its tab back.
    if (index >= 0)
        ttb1->removeTab(index);
    if (ttb1->count() == 0)
        ttb1->hide();
    m_syncingTabs = false;
    // The child now in front gets its tab back if it shared the caption.
    if (QMdiSubWindow *active = mdiArea->activeSubWindow(); active && active != window && !active->isHidden())
        childActivated(active);
}

void TFMain::childRenamed(QMdiSubWindow *window)
{
    const auto found = m_tabCaptions.find(window);
    if (found == m_tabCaptions.end() || found.value() == window->windowTitle())
        return;
    // The tab is looked up by the old caption before the stored caption is updated; reversing
    // these steps would leave the tab unfound.
    const int index = tabIndexOf(found.value());
    found.value() = window->windowTitle();
    if (index >= 0)
        ttb1->setTabText(index, window->windowTitle());
}

void TFMain::tabChosen(int index)
{
    // Ignores changes made during syncing, and index -1, which the tab bar emits after its last
    // tab is removed.
    if (m_syncingTabs || index < 0)
        return;
    if (QMdiSubWindow *child = findChildWindow(ttb1->tabText(index)))
        mdiArea->setActiveSubWindow(child);
}

void TFMain::tabCloseRequested(int index)
{
    if (QMdiSubWindow *child = findChildWindow(ttb1->tabText(index)))
        QMetaObject::invokeMethod(child, &QWidget::close, Qt::QueuedConnection);
}

bool TFMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mdiArea->viewport()) {
        if (event->type() == QEvent::Resize)
            placeTitle();
        // Returning false lets the viewport handle its own resize as usual.
        return false;
    }
    if (auto *child = qobject_cast<QMdiSubWindow *>(watched)) {
        if (event->type() == QEvent::WindowTitleChange)
            childRenamed(child);
        else if (event->type() == QEvent::Hide && child->isHidden())
            childGone(child);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFMain::placeTitle()
{
    Label1->adjustSize();
    // Centred horizontally, 44 px from the top: a 1000 px viewport and a 400 px label give x =
    // 300.
    Label1->move((mdiArea->viewport()->width() - Label1->width()) / 2, 44);
}

// --- Help ----------------------------------------------------------------------------------

QString TFMain::programDirectory() const
{
    // A directory set through setProgramDirectory takes precedence over the executable's
    // directory.
    return m_programDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_programDir;
}

QString TFMain::manualPath() const
{
    return QDir(programDirectory()).filePath(QStringLiteral("MANUAL PLANILLAS.pdf"));
}

void TFMain::openManual()
{
    const QString path = manualPath();
    // A missing manual becomes a UserError, which runSessionCommand's guard shows as a message.
    if (!QFileInfo::exists(path))
        throw UserError(QStringLiteral(
            "El manual no se encuentra, quizá la reinstalación del sistema pueda solucionar el problema, "
            "o contacte al administrador del sistema por favor ..."));
    Documents::open(path);
}

void TFMain::showAbout()
{
    // Created on first use, parented to this window and reused; exec() shows it modally.
    if (!m_about)
        m_about = new AboutWindow(this);
    m_about->exec();
}
