/*
 * Builds Tamdibarra's record toolbar and ties its buttons to the dataset given to setDs1.
 * addRecordAction creates each action with a tag, and addButton gives it a separate toolbar
 * button. updateButtons recomputes each button's enabled state from the dataset whenever the
 * dataset signals or an action changes. Triggered actions run their handlers through run, while
 * post and delete failures are reported by showingFailure. noteEditor marks on the dataset which
 * window holds a pending edit, and canClose uses that name when it asks whether to save.
 */
#include "app/kit/record_window.h"

#include "app/kit/record_icons.h"
#include "controls/action_state.h"
#include "controls/messages.h"
#include "store/dataset.h"
#include "store/user_error.h"

#include <QApplication>

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// This message is thrown by deleteRecord when the dataset has no rows.
const QString kNothingSelected = QStringLiteral("No hay ningún registro seleccionado ...");
// This is what deleteQuestion returns unless a subclass overrides it.
const QString kConfirmDelete = QStringLiteral(
    "Confirme que desea ELIMINAR el registro seleccionado, no es posible revertir el proceso");

// The minimum size keeps every text-under-icon button at least this large.
constexpr int kButtonWidth = 53;
constexpr int kButtonHeight = 36;
// The caption of the window whose user started the pending edit of a shared dataset.
constexpr const char *kEditorProperty = "pagoraEditingWindow";

// Runs a data operation whose failure is shown as its bare message in a plain box, OK only
// (post, delete); the dataset stays as the failure left it.
void showingFailure(const std::function<void()> &operation, QWidget *parent)
{
    // Only UserError and std::exception are caught here; any other exception type reaches the
    // caller.
    try {
        operation();
    } catch (const UserError &e) {
        Messages::plain(e.message(), parent, e.details());
    } catch (const std::exception &e) {
        Messages::plain(QString::fromUtf8(e.what()), parent);
    }
}

} // namespace

Tamdibarra::Tamdibarra(QWidget *parent) : Tftemp2(parent)
{
    // The layout has no margins: the toolbar sits on top and the client area below it takes all
    // the stretch.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBarMdiBarra1 = new QToolBar(this);
    ToolBarMdiBarra1->setObjectName(QStringLiteral("ToolBarMdiBarra1"));
    ToolBarMdiBarra1->setMovable(false);
    ToolBarMdiBarra1->setFloatable(false);
    ToolBarMdiBarra1->setIconSize(QSize(20, 20));
    ToolBarMdiBarra1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBarMdiBarra1->setStyleSheet(QStringLiteral(
        "QToolBar#ToolBarMdiBarra1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #fbfbfc, stop:1 #e3e6ea); border: none; border-bottom: 1px solid #b9bec6;"
        " padding: 2px 4px; spacing: 2px; }"
        "QToolBar#ToolBarMdiBarra1 QToolButton { border: 1px solid transparent; border-radius: 3px;"
        " padding: 1px 3px; color: #1e2a3a; }"
        "QToolBar#ToolBarMdiBarra1 QToolButton:hover { background: #dce8f6; border-color: #9bb7da; }"
        "QToolBar#ToolBarMdiBarra1 QToolButton:pressed { background: #c3d7ef; }"
        "QToolBar#ToolBarMdiBarra1 QToolButton:disabled { color: #9aa0a8; }"));
    layout->addWidget(ToolBarMdiBarra1);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    layout->addWidget(m_client, 1);

    // The last argument is the tag: 0 for the browsing actions and 1 for Guardar and Cancelar.
    // updateButtons passes it to switchedEnabled.
    acBuscar = addRecordAction("buscar", QStringLiteral("Buscar"), QStringLiteral("Buscar"),
                               QStringLiteral("Ctrl+B"), 0);
    acNew = addRecordAction("new", QStringLiteral("Adicionar"), QStringLiteral("Crear nuevo registro"),
                            QStringLiteral("Ctrl+N"), 0);
    acProperties = addRecordAction("properties", QStringLiteral("properties"), QStringLiteral("Modificar"),
                                   QStringLiteral("Ctrl+M"), 0);
    acSave = addRecordAction("save", QStringLiteral("Guardar"), QStringLiteral("Guardar cambios"),
                             QStringLiteral("Ctrl+G"), 1);
    acCancel = addRecordAction("cancel", QStringLiteral("Cancelar"), QStringLiteral("Cancelar cambios"),
                               QStringLiteral("Esc"), 1);
    acDelete = addRecordAction("delete", QStringLiteral("Eliminar"),
                               QStringLiteral("Eliminar registro seleccionado"), QString(), 0);
    acRefresh = addRecordAction("refresh", QStringLiteral("Refrescar"), QStringLiteral("Refrescar datos"),
                                QStringLiteral("F5"), 0);
    // popmenu, copiar and imprimir get no button, so buttonFor returns null for them.
    acPopmenu = addRecordAction("popmenu", QStringLiteral("popmenu"), QString(), QString(), 0);
    acCopiar = addRecordAction("copiar", QStringLiteral("copiar"), QStringLiteral("Copiar"), QString(), 0);
    acImprimir = addRecordAction("imprimir", QStringLiteral("imprimir"), QStringLiteral("Imprimir"), QString(), 0);

    acBuscar->setIcon(recordIcon(RecordIcon::Search));
    acNew->setIcon(recordIcon(RecordIcon::New));
    acSave->setIcon(recordIcon(RecordIcon::Save));
    acCancel->setIcon(recordIcon(RecordIcon::Cancel));
    acDelete->setIcon(recordIcon(RecordIcon::Delete));
    acRefresh->setIcon(recordIcon(RecordIcon::Refresh));

    // The order of these calls, with the separators between them, is the order of the buttons on
    // the toolbar.
    addButton(acBuscar);
    addButton(acNew);
    addButton(acProperties);
    addButton(acSave);
    ToolBarMdiBarra1->addSeparator();
    addButton(acCancel);
    addButton(acDelete);
    ToolBarMdiBarra1->addSeparator();
    addButton(acRefresh);

    // Buscar does nothing until enableSearch has stored a handler.
    connect(acBuscar, &QAction::triggered, this, [this] {
        if (m_search)
            run(m_search);
    });
    // Each handler is wrapped in run.
    connect(acNew, &QAction::triggered, this, [this] { run([this] { newRecord(); }); });
    connect(acSave, &QAction::triggered, this, [this] { run([this] { saveRecord(); }); });
    connect(acCancel, &QAction::triggered, this, [this] { run([this] { cancelRecord(); }); });
    connect(acDelete, &QAction::triggered, this, [this] { run([this] { deleteRecord(); }); });
    connect(acRefresh, &QAction::triggered, this, [this] { run([this] { refreshRecords(); }); });

    // Hidden in the template: a window that needs them shows them.
    setActionAvailable(acBuscar, false);
    // acProperties gets a button, but no triggered handler is connected to it here.
    setActionAvailable(acProperties, false);
    // Before any dataset is set, this call runs with the "no dataset" state.
    updateButtons();
}

QAction *Tamdibarra::addRecordAction(const char *name, const QString &caption, const QString &hint,
                                     const QString &shortcut, int tag)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    // An empty shortcut leaves the action without one. The portable text format parses strings
    // such as "Ctrl+G", "Esc" and "F5".
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
    // The shortcuts act in this window only, whatever control has the focus in it.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    setItemTag(action, tag);
    addAction(action);
    // acl1 receives the actions in the order they are created.
    acl1 << action;
    return action;
}

QToolButton *Tamdibarra::addButton(QAction *action)
{
    // The button is not the action's own widget: its enabled state follows the dataset,
    // while the action (and its shortcut) stays available.
    auto *button = new QToolButton(ToolBarMdiBarra1);
    button->setObjectName(QStringLiteral("btn_") + action->objectName());
    button->setText(action->text());
    button->setToolTip(action->toolTip());
    button->setIcon(action->icon());
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(kButtonWidth, kButtonHeight);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    // The button carries the same tag as its action, and that is what updateButtons reads.
    setItemTag(button, itemTag(action));
    // A click triggers the action, so the button and the shortcut run the same handler.
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    // Any change to the action, such as setEnabled or setVisible through setActionAvailable,
    // refreshes the buttons at once.
    connect(action, &QAction::changed, this, &Tamdibarra::updateButtons);
    // The widget action returned by addWidget is kept because hiding it is what hides the button
    // in a QToolBar.
    m_buttonSlots << ToolBarMdiBarra1->addWidget(button);
    m_buttons << button;
    m_buttonActions << action;
    return button;
}

QToolButton *Tamdibarra::buttonFor(const QAction *action) const
{
    // The const_cast is needed because the list holds non-const pointers.
    const int i = m_buttonActions.indexOf(const_cast<QAction *>(action));
    return i < 0 ? nullptr : m_buttons[i];
}

Dataset *Tamdibarra::ds1() const
{
    return m_ds1;
}

void Tamdibarra::setDs1(Dataset *dataset)
{
    // The previous dataset's connections are dropped, so its signals stop reaching this window.
    for (const QMetaObject::Connection &c : m_dsConnections)
        disconnect(c);
    m_dsConnections.clear();
    m_ds1 = dataset;
    if (dataset) {
        auto follow = [this] { updateButtons(); };
        // On a state change the edit holder is recorded first, then the buttons follow.
        m_dsConnections << connect(dataset, &Dataset::stateChanged, this, [this] {
            noteEditor();
            updateButtons();
        })
                        << connect(dataset, &Dataset::currentRowChanged, this, follow)
                        << connect(dataset, &Dataset::layoutChanged, this, follow)
                        << connect(dataset, &Dataset::rowRemoved, this, follow)
                        << connect(dataset, &Dataset::rowInserted, this, follow)
                        << connect(dataset, &QObject::destroyed, this, follow);
    }
    updateButtons();
}

void Tamdibarra::setActionAvailable(QAction *action, bool available)
{
    action->setEnabled(available);
    action->setVisible(available);
}

void Tamdibarra::enableSearch(std::function<void()> handler)
{
    m_search = std::move(handler);
    setActionAvailable(acBuscar, true);
}

void Tamdibarra::updateButtons()
{
    // A closed or missing dataset gives " 0 1 " with on false; an editing one gives " 1 "; a
    // browsing one gives " 0 ".
    QString state = QStringLiteral(" 0 ");
    bool on = true;
    if (!m_ds1 || !m_ds1->isOpen()) {
        state = QStringLiteral(" 0 1 ");
        on = false;
    } else if (m_ds1->isEditing()) {
        state = QStringLiteral(" 1 ");
    }
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *button = m_buttons[i];
        const QAction *action = m_buttonActions[i];
        const bool actionOn = action->isEnabled();
        const bool shown = action->isVisible();
        // A negative result from switchedEnabled leaves the button's current enabled state as it
        // is.
        const int switched = switchedEnabled(itemTag(button), state, on);
        const bool enabled = switched < 0 ? button->isEnabled() : switched == 1;
        // A disabled action also disables its button, whatever the state says.
        button->setEnabled(enabled && actionOn);
        // A button's visibility always follows its action's visibility.
        m_buttonSlots[i]->setVisible(shown);
    }
}

void Tamdibarra::run(const std::function<void()> &handler)
{
    // Every toolbar handler passes through Messages::guard.
    Messages::guard(handler, this);
}

// --- Handlers --------------------------------------------------------------------------------

void Tamdibarra::newRecord()
{
    // A new row is inserted only into an open dataset.
    if (m_ds1 && m_ds1->isOpen())
        m_ds1->insert();
}

void Tamdibarra::saveRecord()
{
    // Saving does nothing unless an edit is pending.
    if (m_ds1 && m_ds1->isEditing())
        showingFailure([this] { m_ds1->post(); }, this);
}

void Tamdibarra::cancelRecord()
{
    if (m_ds1 && m_ds1->isEditing())
        m_ds1->cancel();
}

void Tamdibarra::deleteRecord()
{
    if (!m_ds1 || !m_ds1->isOpen())
        return;
    // This is thrown rather than shown, so the run guard receives it.
    if (m_ds1->isEmpty())
        throw UserError(kNothingSelected);
    // deleteQuestion is virtual so a window can name the row. Declining the confirmation leaves
    // the row untouched.
    if (!Messages::confirm(deleteQuestion(), this))
        return;
    showingFailure([this] { m_ds1->remove(); }, this);
}

QString Tamdibarra::deleteQuestion() const
{
    return kConfirmDelete;
}

void Tamdibarra::refreshRecords()
{
    // Re-reads the rows and comes back to the same record.
    if (m_ds1 && m_ds1->isOpen())
        m_ds1->refresh();
}

void Tamdibarra::noteEditor()
{
    // Marks on the dataset which window holds its pending edit, through the kEditorProperty
    // property.
    if (!m_ds1)
        return;
    if (!m_ds1->isEditing()) {
        // The mark is cleared only when it names this window, so another window's mark survives.
        if (m_ds1->property(kEditorProperty).toString() == windowTitle())
            m_ds1->setProperty(kEditorProperty, QVariant());
        return;
    }
    // The window the user types in holds the edit, whichever window shows the same row too.
    if (isAncestorOf(QApplication::focusWidget()) || !m_ds1->property(kEditorProperty).isValid())
        m_ds1->setProperty(kEditorProperty, windowTitle());
}

bool Tamdibarra::canClose()
{
    // A window with no dataset, or one that is not editing, closes at once.
    if (!m_ds1 || !m_ds1->isEditing())
        return true;
    // What the user is still typing counts; a text that does not convert is typing too.
    bool typing = false;
    try {
        // updateRecord pushes the text still being typed into the dataset, so isModified sees it.
        // A text that fails to convert throws, and that counts as typing.
        m_ds1->updateRecord();
    } catch (const std::exception &) {
        typing = true;
    }
    // Nothing typed: nothing to lose.
    if (!typing && !m_ds1->isModified()) {
        // An edit with nothing typed is cancelled without asking.
        Messages::guard([this] { m_ds1->cancel(); }, this);
        return true;
    }
    const QString editor = m_ds1->property(kEditorProperty).toString();
    // The question names the window that holds the edit, or this window when none has been marked.
    switch (Messages::askSave(editor.isEmpty() ? windowTitle() : editor, this)) {
    case Messages::SaveAnswer::Save: {
        // saved becomes true only after post returns. A failure is shown by showingFailure, and
        // canClose then returns false, keeping the window open.
        bool saved = false;
        showingFailure(
            [this, &saved] {
                m_ds1->post();
                saved = true;
            },
            this);
        return saved;
    }
    case Messages::SaveAnswer::Discard:
        // The window closes only if the guarded cancel succeeds.
        return Messages::guard([this] { m_ds1->cancel(); }, this);
    case Messages::SaveAnswer::Cancel:
        // Cancel falls through to return false, keeping the window open.
        break;
    }
    return false;
}
