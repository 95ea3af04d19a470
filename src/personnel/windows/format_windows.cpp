/*
 * Two dialogs over the shared formats dataset Datos1->ForVar, which they reach through formats().
 * TFForVarC edits that dataset. A list of format IDs mirrors the dataset rows, the bound ID and
 * location boxes edit the current row, and each navigator button runs one dataset action and then
 * rebuilds the list. The m_filling flag stops that rebuild from moving the dataset back. TFSelFor
 * only browses the same dataset in a read-only grid, shows the current row's path and enables
 * "Aceptar" while there is a row. Both dialogs reopen the dataset each time they are shown.
 */
#include "personnel/windows/format_windows.h"

#include "controls/binders.h"
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "personnel/data/personnel_rules.h"
#include "personnel/windows/document_filling.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every dataset action in this file comes through here, so a missing company connection becomes a
// UserError that the surrounding Messages::guard shows, instead of a use of a null Datos1.
Dataset &formats()
{
    if (!Datos1)
        throw UserError(QStringLiteral("No hay conexión con la base de datos de la empresa."));
    return Datos1->ForVar;
}

} // namespace

TFForVarC::TFForVarC(QWidget *parent) : Tadia(parent)
{
    setObjectName(QStringLiteral("FForVarC"));
    setWindowTitle(QStringLiteral("Configuración de los formatos a imprimir"));
    auto *layout = new QHBoxLayout(this);

    m_formats = new QListWidget(this);
    m_formats->setObjectName(QStringLiteral("lstFormatos"));
    m_formats->setMinimumWidth(180);
    layout->addWidget(m_formats);

    auto *middle = new QVBoxLayout;
    auto *navigator = new QHBoxLayout;
    // Each entry holds an object name, a tooltip and a standard icon. navigatorButton() later
    // finds the buttons by these object names to connect them, so the names must match the ones
    // passed to run().
    const std::tuple<const char *, const char *, QStyle::StandardPixmap> buttons[] = {
        {"btnInsertar", "Insertar", QStyle::SP_FileDialogNewFolder},
        {"btnEliminar", "Eliminar", QStyle::SP_TrashIcon},
        {"btnGuardar", "Guardar", QStyle::SP_DialogSaveButton},
        {"btnCancelar", "Cancelar", QStyle::SP_DialogCancelButton},
        {"btnRefrescar", "Refrescar", QStyle::SP_BrowserReload},
    };
    for (const auto &[name, tip, icon] : buttons) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        navigator->addWidget(b);
    }
    navigator->addStretch();
    middle->addLayout(navigator);
    auto *form = new QGridLayout;
    // The labels name their boxes in a refusal ("ID" left empty, say).
    auto *idLabel = new QLabel(QStringLiteral("ID"), this);
    form->addWidget(idLabel, 0, 0);
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("edtID"));
    idLabel->setBuddy(m_id);
    form->addWidget(m_id, 0, 1);
    auto *locationLabel = new QLabel(QStringLiteral("Ubicacion"), this);
    form->addWidget(locationLabel, 1, 0, Qt::AlignTop);
    m_location = new QPlainTextEdit(this);
    m_location->setObjectName(QStringLiteral("memUbicacion"));
    locationLabel->setBuddy(m_location);
    form->addWidget(m_location, 1, 1);
    middle->addLayout(form);
    auto *load = new QPushButton(QStringLiteral("Cargar ubicación"), this);
    load->setObjectName(QStringLiteral("btnCargarUbicacion"));
    middle->addWidget(load, 0, Qt::AlignLeft);
    m_vacation = new QLabel(this);
    m_vacation->setObjectName(QStringLiteral("lblGoce"));
    m_vacation->setWordWrap(true);
    m_vacation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    middle->addWidget(m_vacation);
    layout->addLayout(middle, 1);

    auto *right = new QVBoxLayout;
    auto *hint = new QLabel(QStringLiteral("Copie de aquí los campos que necesita y peguelos en el formato HTML"), this);
    hint->setWordWrap(true);
    hint->setMaximumWidth(220);
    right->addWidget(hint);
    m_placeholders = new QListWidget(this);
    m_placeholders->setObjectName(QStringLiteral("lstCampos"));
    m_placeholders->addItems(DocumentFilling::formatPlaceholders());
    m_placeholders->setCurrentRow(0);
    m_placeholders->setMaximumWidth(220);
    m_placeholders->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Under ActionsContextMenu, adding the action to the list is what puts "Copiar" in the list's
    // right-click menu.
    auto *copy = new QAction(QStringLiteral("Copiar"), m_placeholders);
    copy->setObjectName(QStringLiteral("actCopiar"));
    m_placeholders->addAction(copy);
    right->addWidget(m_placeholders);
    layout->addLayout(right);
    resize(760, 380);

    // Ctrl+C anywhere in the window copies the placeholder, except inside the two edit boxes.
    auto *shortcut = new QShortcut(QKeySequence::Copy, this);
    // A WindowShortcut fires wherever focus is in this window, so the lambda itself decides where
    // the keystroke belongs. An edit box copies only when it has focus and a selection; in every
    // other case Ctrl+C copies the highlighted placeholder.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (focusWidget() == m_id && m_id->hasSelectedText())
            m_id->copy();
        else if (focusWidget() == m_location && m_location->textCursor().hasSelection())
            m_location->copy();
        else
            copySelectedPlaceholder();
    });
    connect(copy, &QAction::triggered, this, &TFForVarC::copySelectedPlaceholder);

    // Without a connection the boxes stay unbound. The window still builds, and formats() raises
    // the refusal on first use.
    if (Datos1) {
        Dataset &ds = Datos1->ForVar;
        Binders::bind(m_id, &ds, QStringLiteral("ID"));
        Binders::bind(m_location, &ds, QStringLiteral("Descripcion"));
        // Brings the list's highlight to the dataset's row when the dataset moves. This is skipped
        // during a rebuild, for a row the list doesn't hold (such as a record just appended) and
        // while a record is being edited.
        connect(&ds, &Dataset::currentRowChanged, this, [this, &ds](int row) {
            if (!m_filling && row >= 0 && row < m_formats->count() && ds.state() == Dataset::Browse)
                m_formats->setCurrentRow(row);
        });
    }
    // User clicks move the dataset. While fillFormatList() clears and refills the list, its own
    // currentRowChanged signals must not move the dataset, and clearing the list emits row -1.
    connect(m_formats, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling || row < 0)
            return;
        Messages::guard([&] {
            Dataset &ds = formats();
            if (ds.state() != Dataset::Browse)
                ds.post();   // a pending change is saved before moving, as the record toolbar does
            ds.moveTo(row);
        }, this);
    });
    // Builds one navigator button handler. It finds the button by name, and on click runs the
    // action on the formats dataset and then rebuilds the list, both inside Messages::guard. A
    // thrown error is therefore shown and the rebuild skipped. The action is captured by value
    // because the constructor's temporaries end before any click.
    auto run = [this](const char *name, std::function<void(Dataset &)> action) {
        connect(navigatorButton(QLatin1String(name)), &QToolButton::clicked, this, [this, action] {
            Messages::guard([&] {
                action(formats());
                fillFormatList();
            }, this);
        });
    };
    run("btnInsertar", [](Dataset &ds) { ds.append(); });
    // An empty dataset or a refused confirmation leaves the data untouched. The question names the
    // current row's ID.
    run("btnEliminar", [this](Dataset &ds) {
        if (!ds.isEmpty() && Messages::confirm(QStringLiteral("¿Eliminar el formato %1?").arg(ds.value(QStringLiteral("ID")).toString()), this))
            ds.remove();
    });
    run("btnGuardar", [](Dataset &ds) {
        if (ds.state() != Dataset::Browse)
            ds.post();
    });
    run("btnCancelar", [](Dataset &ds) {
        if (ds.state() != Dataset::Browse)
            ds.cancel();
    });
    // Refresh ignores the dataset argument because pCargar() reopens the dataset itself. The run
    // wrapper then rebuilds the list once more.
    run("btnRefrescar", [this](Dataset &) { pCargar(); });
    connect(load, &QPushButton::clicked, this, [this] { Messages::guard([this] { cargarUbicacion(); }, this); });
}

QToolButton *TFForVarC::navigatorButton(const QString &objectName) const
{
    return findChild<QToolButton *>(objectName);
}

void TFForVarC::showEvent(QShowEvent *event)
{
    Tadia::showEvent(event);
    // Reading on every show picks up formats saved elsewhere since the last time. A missing
    // connection is shown as a message, and the window still opens.
    Messages::guard([this] { pCargar(); }, this);
}

void TFForVarC::pCargar()
{
    Dataset &ds = formats();
    // Closing before opening forces a fresh read even when the dataset is already open.
    ds.close();
    ds.open();
    fillFormatList();
}

void TFForVarC::reject()
{
    // Only an unsaved edit holds the window. Save posts, and if the post throws, guard shows the
    // error and the window stays open with the edit. Discard cancels the edit and closes. Cancel
    // keeps the window open as it is.
    if (Datos1 && Datos1->ForVar.isEditing()) {
        Dataset &ds = Datos1->ForVar;
        switch (Messages::askSave(windowTitle(), this)) {
        case Messages::SaveAnswer::Save:
            if (!Messages::guard([&ds] { ds.post(); }, this))
                return;
            break;
        case Messages::SaveAnswer::Discard:
            ds.cancel();
            break;
        case Messages::SaveAnswer::Cancel:
            return;
        }
    }
    Tadia::reject();
}

void TFForVarC::fillFormatList()
{
    Dataset &ds = formats();
    m_filling = true;
    m_formats->clear();
    // One line per record, in record order, so list row r and dataset row r name the same format.
    // For example, three formats give rows 0 to 2, and dataset row 1 highlights the second line.
    for (int r = 0; r < ds.recordCount(); ++r)
        m_formats->addItem(ds.textAt(r, ds.fieldIndex(QStringLiteral("ID"))));
    // The current record is highlighted only when it is listed. A row beyond the list, or row -1,
    // leaves nothing highlighted.
    if (ds.row() >= 0 && ds.row() < m_formats->count())
        m_formats->setCurrentRow(ds.row());
    m_filling = false;
    // The vacation line comes from PersonnelRules. An empty template path, including the
    // no-connection case, shows the "sin configurar" hint naming the ID to save.
    const QString id = PersonnelRules::vacationFormatId();
    const QString path = Datos1 ? PersonnelRules::vacationTemplate(*Datos1) : QString();
    m_vacation->setText(path.isEmpty()
                            ? QStringLiteral("Goce de vacaciones: sin configurar. Guarde aquí un formato con el ID %1 y la "
                                             "ubicación de su documento.")
                                  .arg(id)
                            : QStringLiteral("Goce de vacaciones (ID %1): %2").arg(id, QDir::toNativeSeparators(path)));
}

void TFForVarC::cargarUbicacion()
{
    const QString path = Messages::service().openFileName(
        this, QStringLiteral("Cargar documento HTML"), QString(),
        QStringLiteral("Documento HTM (*.htm);;Documentos HTML (*.html);;Todos los archivos (*.*)"));
    // Closing the file dialog without choosing a file returns at once and changes nothing.
    if (path.isEmpty())
        return;
    Dataset &ds = formats();
    if (!ds.isOpen())
        ds.open();
    // Only Browse state needs a switch: an empty dataset gets a new record, and otherwise the
    // current record is edited. A record already being inserted or edited keeps what was typed and
    // just receives the path.
    if (ds.state() == Dataset::Browse) {
        if (ds.isEmpty())
            ds.append();
        else
            ds.edit();
    }
    // A new format needs a name: the document's own, until the user types another.
    if (ds.value(QStringLiteral("ID")).toString().trimmed().isEmpty())
        ds.setValue(QStringLiteral("ID"), QFileInfo(path).completeBaseName());
    // The path is written and posted at once, so "Guardar" is not needed; a failed post throws to
    // the caller's guard. For example, C:/formatos/goce.vac.htm with an empty ID saves the ID
    // goce.vac, because completeBaseName drops only the last suffix.
    ds.setValue(QStringLiteral("Descripcion"), path);
    ds.post();
    fillFormatList();
}

void TFForVarC::copySelectedPlaceholder()
{
    // With no current placeholder, the clipboard is left as it was.
    if (QListWidgetItem *item = m_placeholders->currentItem())
        QGuiApplication::clipboard()->setText(item->text());
}

TFSelFor::TFSelFor(QWidget *parent) : Tadibtns(parent)
{
    setObjectName(QStringLiteral("FSelFor"));
    setWindowTitle(QStringLiteral("Seleccionar formato"));
    auto *layout = new QVBoxLayout(clientArea());
    m_grid = new tDBGrid7(clientArea());
    m_grid->setObjectName(QStringLiteral("grdFormatos"));
    // A read-only grid makes this dialog a chooser only; editing stays in TFForVarC.
    m_grid->setReadOnly(true);
    layout->addWidget(m_grid, 1);
    m_path = new QLineEdit(clientArea());
    m_path->setObjectName(QStringLiteral("edtUbicacion"));
    m_path->setReadOnly(true);
    layout->addWidget(m_path);
    resize(620, 360);
    // Columns and signals are wired only when a connection exists. Without one, showEvent's
    // formats() call shows the refusal.
    if (Datos1) {
        Dataset &ds = Datos1->ForVar;
        m_grid->setDataset(&ds);
        m_grid->addColumn(QStringLiteral("ID"), QStringLiteral("Formato"), 200);
        m_grid->addColumn(QStringLiteral("Descripcion"), QStringLiteral("Ubicación"), 360);
        // Both signals refresh the path box and "Aceptar": currentRowChanged covers moves, and
        // layoutChanged covers reopening and reloading.
        connect(&ds, &Dataset::currentRowChanged, this, &TFSelFor::showPath);
        connect(&ds, &Dataset::layoutChanged, this, &TFSelFor::showPath);
    }
}

void TFSelFor::showEvent(QShowEvent *event)
{
    Tadibtns::showEvent(event);
    // Reopens for a fresh read on every show. showPath() runs inside the guard so the box and
    // "Aceptar" match the new contents, and after a failure they keep their old state.
    Messages::guard([this] {
        Dataset &ds = formats();
        ds.close();
        ds.open();
        showPath();
    }, this);
}

void TFSelFor::showPath()
{
    m_path->setText(chosenPath());
    // Uses the same test as chosenPath(), so "Aceptar" is enabled exactly when a row's path can be
    // returned.
    btnAceptar->setEnabled(Datos1 && Datos1->ForVar.isOpen() && !Datos1->ForVar.isEmpty());
}

QString TFSelFor::chosenPath() const
{
    // Returns an empty string without a connection, with the dataset closed, or with no rows.
    // Otherwise it returns the current row's Descripcion, which may itself be empty.
    if (!Datos1 || !Datos1->ForVar.isOpen() || Datos1->ForVar.isEmpty())
        return QString();
    return Datos1->ForVar.value(QStringLiteral("Descripcion")).toString();
}
