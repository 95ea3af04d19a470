/*
 * Shows departments or positions, each with the number of employees pointing at it, through a
 * private read-only dataset built from a List definition and displayed in a filtered grid. Each
 * show clears the filter and re-reads, staying on the entry that was current. The current row
 * drives "Aceptar" and chosenId(). Tfseldepto2 and Tfselpuesto2 only choose the list, the column
 * title and the window names.
 */
#include "personnel/windows/organisation_chooser.h"

#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "grid/selection_grid_colors.h"
#include "personnel/data/organisation_lists.h"
#include "store/datos1.h"

#include <QVBoxLayout>

OrganisationChooser::OrganisationChooser(const OrganisationLists::List &list, const QString &nameTitle,
                                         QWidget *parent)
    : Tadibtns(parent), m_def(list)
{
    resize(460, 480);
    // Employees whose entry no longer exists are not counted: the left join starts from the list.
    m_list.setSql(QStringLiteral("SELECT l.%1, l.%2, COUNT(p.CODEMP) AS Empleados FROM %3 l "
                                 "LEFT JOIN pers p ON p.%4 = l.%1 GROUP BY l.%1, l.%2 ORDER BY l.%2, l.%1")
                      .arg(list.key, list.name, list.table, list.employeeColumn));
    // The list is only for choosing, so neither the dataset nor the grid accepts edits.
    m_list.setReadOnly(true);
    // The filter row finds "Gerencia" from "gerencia", as a clerk types.
    m_list.setFilterCaseInsensitive(true);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    m_grid = new tDBGrid7(clientArea());
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setReadOnly(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setShowFilter(true);
    m_grid->setShowFooter(false);
    m_grid->setDataset(&m_list);
    m_grid->addColumn(list.name, nameTitle, 320);
    m_grid->addColumn(QStringLiteral("Empleados"), QStringLiteral("Empleados"), 80, Qt::AlignCenter);
    // Row colours come from the row's Empleados count. A count of 0 paints grey on white; other
    // rows, or a missing column, keep the delegate's default colours.
    auto *colors = new SelectionGridColors(m_grid, [this](int row, int) -> std::optional<CellColors> {
        const int count = m_list.fieldIndex(QStringLiteral("Empleados"));
        if (count >= 0 && m_list.valueAt(row, count).toInt() == 0)
            return CellColors{Qt::white, Qt::gray};
        return std::nullopt;
    });
    colors->setCurrentColors({Qt::black, Qt::white});
    m_grid->setItemDelegate(colors);
    layout->addWidget(m_grid, 1);

    // A double click with no current row, or on a row whose code is 0, does nothing, because
    // chosenId() returns 0 in both cases.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (chosenId() != 0)
            accept();
    });
    connect(&m_list, &Dataset::layoutChanged, this, &OrganisationChooser::updateAccept);
    connect(&m_list, &Dataset::currentRowChanged, this, &OrganisationChooser::updateAccept);
    updateAccept();
}

void OrganisationChooser::showEvent(QShowEvent *event)
{
    // Each choice starts from the whole list: a filter typed for the last one is dropped.
    m_grid->pQuitarFiltros();
    pCargar();
    Tadibtns::showEvent(event);
    // Focus goes to the grid so the arrow keys and the filter row work at once.
    m_grid->setFocus();
}

void OrganisationChooser::pCargar()
{
    Messages::guard(
        [this] {
            // The code is read before close, because chosenId() needs the open dataset. After
            // reopening, locate returns to that entry. A code of 0 means there was no row, and
            // then no locate is tried.
            const int current = chosenId();
            m_list.close();
            if (Datos1)
                m_list.setDatabase(Datos1->c());
            m_list.open();
            if (current)
                m_list.locate(m_def.key, current);
        },
        this);
    // Runs outside the guard so "Aceptar" reflects the result even when the read failed.
    updateAccept();
}

int OrganisationChooser::chosenId() const
{
    if (!m_list.isOpen() || m_list.row() < 0)
        return 0;
    return m_list.value(m_def.key).toInt();
}

void OrganisationChooser::updateAccept()
{
    // Enabled only while the list is open and has a current row, the same condition under which
    // chosenId() reads a code.
    btnAceptar->setEnabled(m_list.isOpen() && m_list.row() >= 0);
}

Tfseldepto2::Tfseldepto2(QWidget *parent)
    : OrganisationChooser(OrganisationLists::departments(), QStringLiteral("Departamento"), parent)
{
    setObjectName(QStringLiteral("fseldepto2"));
    setWindowTitle(QStringLiteral("Seleccionar departamento"));
}

Tfselpuesto2::Tfselpuesto2(QWidget *parent)
    : OrganisationChooser(OrganisationLists::positions(), QStringLiteral("Puesto"), parent)
{
    setObjectName(QStringLiteral("fselpuesto2"));
    setWindowTitle(QStringLiteral("Seleccionar puesto"));
}
