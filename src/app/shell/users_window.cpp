/*
 * Window that edits one program user at a time over Datos1->emp. The constructor binds the code,
 * name and active flag, and one check box per right from userRightGroups, to emp's columns. It
 * then registers dataset handlers; their ids are kept in m_handlers and removed in the destructor,
 * since emp belongs to Datos1, not to the window. The password box is unbound: typing starts an
 * edit, UpdateRecord and BeforePost put the typed text's hash in Contrasenia, and posting,
 * opening, closing, scrolling or cancelling clears the box. Search opens the chooser and reopens
 * emp on the chosen code.
 */
#include "app/shell/users_window.h"

#include "app/shell/main_window.h"
#include "app/kit/open_or_focus.h"
#include "app/shell/user_chooser.h"
#include "app/shell/user_rights.h"
#include "controls/binders.h"
#include "controls/messages.h"
#include "store/datos1.h"
#include "store/password_hash.h"
#include "store/user_error.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

Dataset *usersQuery()
{
    // Throws UserError without Datos1. The constructor does not guard this call, so the error
    // reaches whoever creates the window.
    if (!Datos1)
        throw UserError(QStringLiteral("No hay conexión con la base de datos ..."));
    return &Datos1->emp;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

Tfusuarios::Tfusuarios(QWidget *parent) : Tamdibarra(parent)
{
    setObjectName(QStringLiteral("fusuarios"));
    setWindowTitle(QStringLiteral("Usuarios del sistema"));
    Dataset *emp = usersQuery();

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(12);

    auto *header = new QGridLayout;
    header->setHorizontalSpacing(12);
    header->setVerticalSpacing(7);
    // Each call takes the next free row: the caption right-aligned in column 0, the editor in
    // column 1, and the label set as the editor's buddy.
    auto addRow = [&](const QString &caption, QWidget *editor) {
        const int row = header->rowCount();
        auto *label = new QLabel(caption, clientArea());
        label->setBuddy(editor);
        header->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        header->addWidget(editor, row, 1, Qt::AlignLeft);
    };
    edCodigo = new QLineEdit(clientArea());
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edCodigo->setFixedWidth(200);
    edCodigo->setMaxLength(25);
    addRow(QStringLiteral("Código"), edCodigo);
    edNombre = new QLineEdit(clientArea());
    edNombre->setObjectName(QStringLiteral("edNombre"));
    edNombre->setFixedWidth(420);
    edNombre->setMaxLength(50);
    addRow(QStringLiteral("Nombres del Usuario del Sistema"), edNombre);
    edContrasenia = new QLineEdit(clientArea());
    edContrasenia->setObjectName(QStringLiteral("edContrasenia"));
    edContrasenia->setFixedWidth(200);
    edContrasenia->setEchoMode(QLineEdit::Password);
    edContrasenia->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    edContrasenia->setToolTip(QStringLiteral("Escriba una contraseña nueva para cambiarla; vacío conserva la actual"));
    addRow(QStringLiteral("Contraseña de Ingreso"), edContrasenia);
    chkActivo = new QCheckBox(QStringLiteral("¿Laborando?"), clientArea());
    chkActivo->setObjectName(QStringLiteral("chkActivo"));
    // The active box goes in column 1 of a new unlabelled row, under the editors. The stretch on
    // column 2 keeps every field to the left.
    header->addWidget(chkActivo, header->rowCount(), 1, Qt::AlignLeft);
    header->setColumnStretch(2, 1);
    layout->addLayout(header);

    Binders::bind(edCodigo, emp, QStringLiteral("CODEMP"));
    Binders::bind(edNombre, emp, QStringLiteral("NOMBRE"));
    Binders::bind(chkActivo, emp, QStringLiteral("ACTIVO"));

    rightsArea = new QScrollArea(clientArea());
    rightsArea->setObjectName(QStringLiteral("rightsArea"));
    rightsArea->setWidgetResizable(true);
    rightsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rightsPanel = new QWidget;
    auto *rights = new QVBoxLayout(rightsPanel);
    rights->setContentsMargins(12, 8, 12, 8);
    rights->setSpacing(4);
    for (const UserRightGroup &group : userRightGroups()) {
        QLabel *heading = boldLabel(group.heading, rightsPanel);
        // Spacing goes only between groups: count() is 0 before the first heading.
        if (rights->count() > 0)
            rights->addSpacing(8);
        rights->addWidget(heading);
        for (const UserRight &right : group.rights) {
            auto *box = new QCheckBox(right.caption, rightsPanel);
            // Right 18, for example, gives box "chkop18" bound to column op18.
            box->setObjectName(QStringLiteral("chkop%1").arg(right.number));
            Binders::bind(box, emp, QStringLiteral("op%1").arg(right.number));
            rightBoxes.insert(right.number, box);
            rights->addWidget(box);
        }
    }
    rights->addStretch(1);
    rightsArea->setWidget(rightsPanel);
    layout->addWidget(rightsArea, 1);

    connect(edContrasenia, &QLineEdit::textEdited, this, &Tfusuarios::passwordTyped);
    // The password box is enabled only when emp is open and has a row or is being edited or
    // inserted. It is re-evaluated on every state or layout change.
    auto followState = [this, emp] { edContrasenia->setEnabled(emp->isOpen() && (!emp->isEmpty() || emp->isEditing())); };
    connect(emp, &Dataset::stateChanged, this, followState);
    connect(emp, &Dataset::layoutChanged, this, followState);
    followState();

    // Both events call assignTypedPassword. Its m_hashedText check keeps the second call from
    // hashing the same text again.
    m_handlers << emp->on(Dataset::UpdateRecord, [this](Dataset &ds) { assignTypedPassword(ds); });
    m_handlers << emp->on(Dataset::BeforePost, [this](Dataset &ds) { assignTypedPassword(ds); });
    // A user added here stays the shown one after a refresh.
    m_handlers << emp->on(Dataset::AfterPost, [this](Dataset &ds) {
        // Setting codemp to the posted row's code makes the next reopen show this user, including
        // a newly added one.
        ds.setParam(QStringLiteral("codemp"), ds.value(QStringLiteral("CODEMP")));
        clearPasswordBox();
    });
    // Clearing on these events keeps typed text from carrying over to another row, or surviving a
    // cancel.
    for (Dataset::Event event : {Dataset::AfterOpen, Dataset::AfterClose, Dataset::AfterScroll, Dataset::AfterCancel})
        m_handlers << emp->on(event, [this](Dataset &) { clearPasswordBox(); });

    setDs1(emp);
    enableSearch([this] { search(); });
}

Tfusuarios::~Tfusuarios()
{
    // Handlers are removed by id, and only while Datos1 still exists.
    if (Datos1)
        for (int id : std::as_const(m_handlers))
            Datos1->emp.removeHandler(id);
}

void Tfusuarios::showEvent(QShowEvent *event)
{
    Tamdibarra::showEvent(event);
    Dataset *emp = ds1();
    // A closed emp is opened when the window is shown; a failure shows a message.
    if (emp && !emp->isOpen())
        Messages::guard([emp] { emp->open(); }, this);
}

void Tfusuarios::closeEvent(QCloseEvent *event)
{
    Tamdibarra::closeEvent(event);
    Dataset *emp = ds1();
    // Only an accepted close reopens emp if it was left closed; a refused close leaves it alone.
    if (event->isAccepted() && emp && !emp->isOpen())
        Messages::guard([emp] { emp->open(); }, this);
}

Tfselusuarios *Tfusuarios::chooser() const
{
    return m_chooser;
}

void Tfusuarios::search()
{
    Dataset *emp = ds1();
    // A change still being typed is saved first (or the search stops with its error).
    if (emp && emp->isOpen())
        emp->checkBrowseMode();
    // The chooser is created once, as a child of this window, and reused. Being a QPointer, it
    // reads null if deleted and is then built again.
    if (!m_chooser)
        m_chooser = new Tfselusuarios(this);
    if (m_chooser->exec() != QDialog::Accepted)
        return;
    const QString code = m_chooser->chosenCode();
    // An empty code, from a closed or empty list, leaves the shown user as it is.
    if (!code.isEmpty())
        showUser(code);
}

void Tfusuarios::showUser(const QString &codemp)
{
    Dataset *emp = usersQuery();
    // Close, set parameter, open: in this order, open uses the new code. If no row matches, emp
    // opens empty and followState disables the password box.
    emp->close();
    emp->setParam(QStringLiteral("codemp"), codemp);
    emp->open();
}

void Tfusuarios::passwordTyped()
{
    Dataset *emp = ds1();
    // Typing starts an edit only on an open dataset that is not already being edited.
    if (!emp || !emp->isOpen() || emp->isEditing())
        return;
    // If the edit cannot start, the box is cleared so no text stays with no edit to save it.
    const bool editing = Messages::guard([emp] { emp->edit(); }, this);
    if (!editing)
        clearPasswordBox();
}

void Tfusuarios::assignTypedPassword(Dataset &ds)
{
    // Example: the stored value is S. Typing "abc" saves S in m_storedPassword and writes
    // hash("abc"). A repeat call with "abc" returns early. Then "abcd" writes hash("abcd") and S
    // stays saved. Emptying the box writes S back.
    if (!ds.isEditing())
        return;
    const QString typed = edContrasenia->text();
    if (typed.isEmpty()) {
        // The box was emptied again after a hash was assigned: the stored password stays.
        if (m_replaced)
            ds.setValue(QStringLiteral("Contrasenia"), m_storedPassword);
        m_replaced = false;
        m_hashedText.clear();
        return;
    }
    if (m_replaced && typed == m_hashedText)
        return;
    if (!m_replaced)
        m_storedPassword = ds.value(QStringLiteral("Contrasenia"));
    ds.setValue(QStringLiteral("Contrasenia"), PasswordHash::hash(typed));
    m_replaced = true;
    m_hashedText = typed;
}

void Tfusuarios::clearPasswordBox()
{
    // clear() does not emit textEdited, which fires only for user edits, so clearing never starts
    // an edit.
    edContrasenia->clear();
    m_replaced = false;
    m_hashedText.clear();
    m_storedPassword.clear();
}

void registerUserWindows(TFMain &main)
{
    // The window is registered under right 5, the same right the window lists as access to itself.
    main.registerCommand(QStringLiteral("Usuarios"), 5, [] { openOrFocus<Tfusuarios>(); });
}
