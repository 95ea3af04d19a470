/*
 * A list widget holds one item per department or position, each carrying its code under
 * Qt::UserRole and filled from OrganisationLists::displayOrder. "Subir" and "Bajar" move the
 * current item one place through moveSelected(), which refuses when nothing is selected. accept()
 * passes the codes in list order to OrganisationLists::writeOrder and closes only when that write
 * succeeds. The subclasses supply the list, the title and the refusal text.
 */
#include "personnel/windows/organisation_reorder_dialog.h"

#include "controls/messages.h"
#include "personnel/data/organisation_lists.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

OrganisationReorderDialog::OrganisationReorderDialog(const OrganisationLists::List &list, const QString &noSelection,
                                                     QWidget *parent)
    : Tadibtns(parent), m_def(list), m_noSelection(noSelection)
{
    resize(440, 480);
    auto *layout = new QHBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    m_list = new QListWidget(clientArea());
    m_list->setObjectName(QStringLiteral("ListBox1"));
    // SingleSelection keeps at most one selected line, the one moveSelected() moves.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list, 1);

    auto *buttons = new QVBoxLayout;
    m_up = new QPushButton(QStringLiteral("Subir"), clientArea());
    m_up->setObjectName(QStringLiteral("btnSubir"));
    m_down = new QPushButton(QStringLiteral("Bajar"), clientArea());
    m_down->setObjectName(QStringLiteral("btnBajar"));
    for (QPushButton *button : {m_up, m_down}) {
        // With autoDefault off, a focused Subir or Bajar does not take over Enter from the
        // dialog's default button.
        button->setAutoDefault(false);
        button->setFixedWidth(90);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_up, &QPushButton::clicked, this, &OrganisationReorderDialog::pSubir);
    connect(m_down, &QPushButton::clicked, this, &OrganisationReorderDialog::pBajar);
}

void OrganisationReorderDialog::showEvent(QShowEvent *event)
{
    // The list is filled before the base show, so the dialog never appears with stale lines.
    pCargar();
    Tadibtns::showEvent(event);
}

void OrganisationReorderDialog::pCargar()
{
    // The list is cleared outside the guard, so a failed read or a missing connection leaves an
    // empty list rather than the previous order.
    m_list->clear();
    Messages::guard(
        [this] {
            if (!Datos1)
                return;
            for (const OrganisationLists::Entry &entry : OrganisationLists::displayOrder(Datos1->c(), m_def)) {
                auto *item = new QListWidgetItem(OrganisationLists::orderLineText(entry.id, entry.name), m_list);
                // The code travels with the item, so orderedIds() never has to parse it back out
                // of the line text.
                item->setData(Qt::UserRole, entry.id);
            }
        },
        this);
}

void OrganisationReorderDialog::pSubir()
{
    Messages::guard([this] { moveSelected(-1); }, this);
}

void OrganisationReorderDialog::pBajar()
{
    Messages::guard([this] { moveSelected(1); }, this);
}

void OrganisationReorderDialog::moveSelected(int delta)
{
    const int from = m_list->currentRow();
    // A current row whose item is not selected, for instance after a Ctrl+click deselects it,
    // counts as no selection, and guard shows the refusal.
    if (from < 0 || !m_list->currentItem()->isSelected())
        throw UserError(m_noSelection);
    const int to = from + delta;
    // With four lines, "Bajar" on row 3 gives 4, which is out of range, so the line stays put;
    // "Subir" on row 2 gives 1.
    if (to < 0 || to >= m_list->count())
        return;
    // takeItem removes the item without deleting it, so reinserting keeps the item and its code.
    // Making it current again keeps it selected for the next click.
    QListWidgetItem *item = m_list->takeItem(from);
    m_list->insertItem(to, item);
    m_list->setCurrentRow(to);
}

QList<int> OrganisationReorderDialog::orderedIds() const
{
    QList<int> ids;
    for (int i = 0; i < m_list->count(); ++i)
        ids << m_list->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

void OrganisationReorderDialog::accept()
{
    // A refused or failed write keeps the dialog open with the order as the user left it.
    const bool written = Messages::guard(
        [this] {
            if (!Datos1)
                throw UserError(QStringLiteral("No hay conexión con la base de datos ..."));
            OrganisationLists::writeOrder(*Datos1, m_def, orderedIds());
        },
        this);
    // On failure guard has already shown the error and the dialog stays open.
    if (written)
        Tadibtns::accept();
}

Tfdeptosreordenar::Tfdeptosreordenar(QWidget *parent)
    : OrganisationReorderDialog(OrganisationLists::departments(), noSelectionRefusal(), parent)
{
    setObjectName(QStringLiteral("fdeptosreordenar"));
    setWindowTitle(QStringLiteral("Reordenar Departamentos"));
}

QString Tfdeptosreordenar::noSelectionRefusal()
{
    return QStringLiteral("No ha seleccionado ningún departamento todavía ...");
}

Tfpuestosreordenar::Tfpuestosreordenar(QWidget *parent)
    : OrganisationReorderDialog(OrganisationLists::positions(), noSelectionRefusal(), parent)
{
    setObjectName(QStringLiteral("fpuestosreordenar"));
    setWindowTitle(QStringLiteral("Reordenar puestos"));
}

QString Tfpuestosreordenar::noSelectionRefusal()
{
    return QStringLiteral("No ha seleccionado ningún puesto todavía ...");
}
