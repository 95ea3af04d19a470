/*
 * One MDI window for departments or positions. The left grid edits the shared dataset it is given,
 * and the right panel lists the employees of the current entry through a private dataset whose :id
 * parameter is that entry's code. Signals from the shared dataset go to followCurrentEntry(),
 * which re-reads the employees only when the current code differs from m_shownEntry. "Trasladar"
 * moves employees to an entry picked in an OrganisationChooser, and "Reordenar" runs an
 * OrganisationReorderDialog and then re-reads the shared list. Tfdeptos and Tfpuestos supply the
 * list, dataset, texts and the two dialogs, which are created on first use and then kept.
 */
#include "personnel/windows/organisation_window.h"

#include "controls/drawn_icons.h"
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "grid/selection_grid_colors.h"
#include "personnel/data/organisation_lists.h"
#include "personnel/windows/organisation_chooser.h"
#include "personnel/windows/organisation_reorder_dialog.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed width of the right panel, which columnWidth() divides among the employee columns.
constexpr int kEmployeesWidth = 370;
// Passed to DetPermiso before any transfer.
constexpr int rightPersonnel = 15;

const QString kNoEmployee = QStringLiteral("No hay ningún empleado seleccionado ...");

// Takes a member pointer so each subclass can pick its shared dataset. It runs in the
// constructors' initialiser lists, so building a window without a connection throws UserError.
Dataset &shared(Dataset TDatos1::*member)
{
    if (!Datos1)
        throw UserError(QStringLiteral("No hay conexión con la base de datos ..."));
    return Datos1->*member;
}

// "Sí" / "No" beside the stored 1 / 0, which the grey of former employees reads.
const QString kLaborando = QStringLiteral("CASE WHEN pers.Laborando = 1 THEN 'Sí' ELSE 'No' END AS cLaborando");

// The employee columns share the 370 pixels of the right part.
int columnWidth(const QString &field, int columns)
{
    // Tfdeptos has three columns, 170 + 90 + 68 = 328 pixels, and Tfpuestos has two, 250 + 68 =
    // 318; both fit within the 370-pixel panel.
    if (field == QLatin1String("cLaborando"))
        return 68;
    if (field == QLatin1String("nombres"))
        return columns > 2 ? 170 : 250;
    return 90;
}

// Three lines of a list with an arrow up and an arrow down beside them.
QIcon reorderIcon()
{
    return iconDrawnOn32Grid(
        [](QPainter &p) {
            // Three grey lines at y 8, 16 and 24 on the left; the up and down arrows sit between x
            // 19 and 30 on the right.
            p.setPen(QPen(QColor(110, 120, 135), 3, Qt::SolidLine, Qt::RoundCap));
            for (int y = 8; y <= 24; y += 8)
                p.drawLine(QPointF(4, y), QPointF(17, y));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 120, 190));
            p.drawPolygon(QPolygonF({QPointF(19, 12), QPointF(24.5, 3), QPointF(30, 12)}));
            p.drawRect(QRectF(23, 11, 3, 4));
            p.setBrush(QColor(40, 150, 70));
            p.drawPolygon(QPolygonF({QPointF(19, 20), QPointF(24.5, 29), QPointF(30, 20)}));
            p.drawRect(QRectF(23, 17, 3, 4));
        },
        {16, 24, 32});
}

} // namespace

OrganisationWindow::OrganisationWindow(const OrganisationLists::List &list, Dataset &dataset, const Texts &texts,
                                       QWidget *parent)
    : Tamdibarra(parent), m_def(list), m_dataset(dataset), m_entryWord(texts.entryWord)
{
    setWindowTitle(texts.caption);

    m_reorder = new QToolButton(ToolBarMdiBarra1);
    m_reorder->setObjectName(QStringLiteral("btnReordenar"));
    m_reorder->setText(QStringLiteral("Reordenar"));
    m_reorder->setToolTip(QStringLiteral("Reordenar"));
    m_reorder->setIcon(reorderIcon());
    m_reorder->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_reorder->setMinimumSize(53, 36);
    m_reorder->setFocusPolicy(Qt::NoFocus);
    m_reorder->setAutoRaise(true);
    ToolBarMdiBarra1->addSeparator();
    ToolBarMdiBarra1->addWidget(m_reorder);
    connect(m_reorder, &QToolButton::clicked, this, &OrganisationWindow::pReordenar);

    auto *layout = new QHBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);

    m_grid = new tDBGrid7(clientArea());
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setDataset(&m_dataset);
    // The comparison is by object identity with the departments definition, so any other list
    // (positions) gets the single description column.
    if (&list == &OrganisationLists::departments()) {
        m_grid->addColumn(list.name, QStringLiteral("Departamento"), 320);
        m_grid->addColumn(QStringLiteral("CodRef"), QStringLiteral("Código Ref."), 90);
        // What the vacation notice prints for the department's staff.
        m_grid->addColumn(QStringLiteral("Inicio_Vacaciones"), QStringLiteral("Inicio de vacaciones"), 130);
        m_grid->addColumn(QStringLiteral("Dias_Habiles"), QStringLiteral("Días hábiles"), 90, Qt::AlignCenter);
    } else {
        m_grid->addColumn(list.name, QStringLiteral("Descripción del puesto"), 380);
    }
    layout->addWidget(m_grid, 1);

    auto *right = new QWidget(clientArea());
    right->setObjectName(QStringLiteral("panelEmpleados"));
    right->setFixedWidth(kEmployeesWidth);
    auto *side = new QVBoxLayout(right);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(4);
    auto *title = new QLabel(texts.listTitle, right);
    title->setObjectName(QStringLiteral("lblTitulo"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    side->addWidget(title);
    m_count = new QLabel(right);
    m_count->setObjectName(QStringLiteral("lblConteo"));
    side->addWidget(m_count);
    m_transfer = new QPushButton(texts.transferCaption, right);
    m_transfer->setObjectName(QStringLiteral("btnTrasladar"));
    m_transfer->setAutoDefault(false);
    side->addWidget(m_transfer);

    // The query's :id parameter is set in pActualizarEmpleados(); the filter row matches text
    // regardless of case.
    m_employees.setSql(texts.employeesSql);
    m_employees.setReadOnly(true);
    m_employees.setFilterCaseInsensitive(true);
    m_employeesGrid = new tDBGrid7(right);
    m_employeesGrid->setObjectName(QStringLiteral("gridEmpleados"));
    m_employeesGrid->setReadOnly(true);
    m_employeesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // ExtendedSelection lets several employees be chosen for a single transfer, which
    // employeesToMove() collects.
    m_employeesGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_employeesGrid->setDataset(&m_employees);
    for (const auto &[field, caption] : texts.employeeColumns)
        m_employeesGrid->addColumn(field, caption, columnWidth(field, texts.employeeColumns.size()),
                                   field == QLatin1String("cLaborando") ? Qt::AlignCenter : Qt::Alignment());
    // Grey is decided by the stored Laborando value, not the Sí/No text; without that column every
    // row keeps the default colours.
    auto *colors = new SelectionGridColors(m_employeesGrid, [this](int row, int) -> std::optional<CellColors> {
        const int working = m_employees.fieldIndex(QStringLiteral("Laborando"));
        if (working >= 0 && m_employees.valueAt(row, working).toInt() == 0)
            return CellColors{Qt::white, Qt::gray};
        return std::nullopt;
    });
    colors->setCurrentColors({Qt::black, Qt::white});
    colors->setMarkSelectedRows(true);
    m_employeesGrid->setItemDelegate(colors);
    // The delegate marks selected rows, so the viewport repaints on every selection change to keep
    // the marks current.
    connect(m_employeesGrid->selectionModel(), &QItemSelectionModel::selectionChanged, m_employeesGrid->viewport(),
            qOverload<>(&QWidget::update));
    side->addWidget(m_employeesGrid, 1);
    layout->addWidget(right);

    connect(m_transfer, &QPushButton::clicked, this, &OrganisationWindow::pTrasladar);
    // Moves, reloads and state changes all lead to followCurrentEntry(), which also keeps
    // "Reordenar" enabled only while the list is open.
    connect(&m_dataset, &Dataset::currentRowChanged, this, &OrganisationWindow::followCurrentEntry);
    connect(&m_dataset, &Dataset::layoutChanged, this, &OrganisationWindow::followCurrentEntry);
    connect(&m_dataset, &Dataset::stateChanged, this, &OrganisationWindow::followCurrentEntry);

    setDs1(&m_dataset);
}

// Members are destroyed before QObject deletes child widgets, so without this the employees grid
// would outlive m_employees, the dataset it shows.
OrganisationWindow::~OrganisationWindow()
{
    // The grids go before the private list they show.
    delete m_employeesGrid;
}

void OrganisationWindow::showEvent(QShowEvent *event)
{
    Tamdibarra::showEvent(event);
    // The dataset is opened only when it is closed, so coming back to the window keeps its current
    // row.
    if (!m_dataset.isOpen())
        Messages::guard([this] { m_dataset.open(); }, this);
    followCurrentEntry();
}

QString OrganisationWindow::deleteQuestion() const
{
    // With nothing to delete, the base question is used. Otherwise the entry is named, trimmed of
    // padding, for example "ELIMINAR el departamento «Contabilidad»".
    if (!m_dataset.isOpen() || m_dataset.isEmpty())
        return Tamdibarra::deleteQuestion();
    return QStringLiteral("Confirme que desea ELIMINAR %1 «%2», no es posible revertir el proceso")
        .arg(m_entryWord, m_dataset.value(m_def.name).toString().trimmed());
}

int OrganisationWindow::currentEntry() const
{
    // 0 when the list is closed or has no current row, and pActualizarEmpleados() then queries
    // code 0.
    if (!m_dataset.isOpen() || m_dataset.row() < 0)
        return 0;
    return m_dataset.value(m_def.key).toInt();
}

void OrganisationWindow::followCurrentEntry()
{
    // Like the record buttons: nothing to reorder while the list is closed.
    m_reorder->setEnabled(m_dataset.isOpen());
    // Editing a field fires stateChanged but keeps the code, so the employees are not re-read;
    // moving to another entry changes the code and triggers a re-read.
    if (currentEntry() != m_shownEntry)
        pActualizarEmpleados();
}

void OrganisationWindow::pActualizarEmpleados()
{
    // Stored before the read, so a failed read is not retried on every signal for the same entry.
    m_shownEntry = currentEntry();
    Messages::guard(
        [this] {
            m_employees.close();
            m_employees.setDatabase(m_dataset.database());
            m_employees.setParam(QStringLiteral("id"), m_shownEntry);
            m_employees.open();
        },
        this);
    // A new employee list must not inherit row selections made on the previous entry's rows.
    m_employeesGrid->clearSelection();
    // Shows 0 when the read failed and the dataset stayed closed.
    m_count->setText(QStringLiteral("%1 empleados ...").arg(m_employees.isOpen() ? m_employees.recordCount() : 0));
}

QList<int> OrganisationWindow::employeesToMove() const
{
    QList<int> codes;
    if (!m_employees.isOpen() || m_employees.row() < 0)
        return codes;
    const int code = m_employees.fieldIndex(QStringLiteral("CODEMP"));
    const QModelIndexList selected = m_employeesGrid->selectionModel()->selectedRows();
    // Fewer than two selected rows means the current row alone. Otherwise the selected rows are
    // sorted, so a selection made as rows 5, 2, 7 gives the codes of rows 2, 5 and 7 in that
    // order.
    if (selected.size() < 2) {
        codes << m_employees.valueAt(m_employees.row(), code).toInt();
        return codes;
    }
    QList<int> rows;
    for (const QModelIndex &index : selected)
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    for (int row : rows)
        codes << m_employees.valueAt(row, code).toInt();
    return codes;
}

void OrganisationWindow::pTrasladar()
{
    Messages::guard(
        [this] {
            // The permission is checked before anything else, so a refused user never sees the
            // chooser.
            Datos1->DetPermiso(rightPersonnel, true);
            if (employeesToMove().isEmpty())
                throw UserError(kNoEmployee);
            // Created once with this window as parent and reused, so the chooser keeps its size
            // between transfers.
            if (!m_chooser)
                m_chooser = createChooser();
            if (m_chooser->exec() != QDialog::Accepted)
                return;
            const int target = m_chooser->chosenId();
            // The codes are read after the modal chooser has closed, right before the move.
            const QList<int> codes = employeesToMove();
            // Re-read whatever happened: rows written before a failure are moved.
            struct Reread {
                OrganisationWindow *w;
                ~Reread() { w->pActualizarEmpleados(); }
            } reread{this};
            // Whether moveEmployees returns or throws, reread's destructor re-reads the employees
            // before guard shows any error.
            OrganisationLists::moveEmployees(*Datos1, m_def, codes, target);
        },
        this);
}

void OrganisationWindow::pReordenar()
{
    Messages::guard(
        [this] {
            // A pending edit is finished before the dialog runs, because the shared list is closed
            // and reopened afterwards.
            if (m_dataset.isOpen())
                m_dataset.checkBrowseMode();
            if (!m_reorderDialog)
                m_reorderDialog = createReorderDialog();
            const int current = currentEntry();
            // The dialog's result is ignored: the list is re-read either way, and a cancel only
            // costs an extra read.
            m_reorderDialog->exec();
            m_dataset.close();
            m_dataset.open();
            // Returns to the entry that was current. A code of 0 means there was no row, and then
            // no locate is tried.
            if (current)
                m_dataset.locate(m_def.key, current);
        },
        this);
}

// ---- Departments and positions ------------------------------------------------------------------

Tfdeptos::Tfdeptos(QWidget *parent)
    : OrganisationWindow(OrganisationLists::departments(), shared(&TDatos1::Deptos),
                         {QStringLiteral("Departamentos"), QStringLiteral("el departamento"),
                          QStringLiteral("Empleados asignados al departamento"),
                          QStringLiteral("Trasladar seleccionados a otro departamento"),
                          QStringLiteral("SELECT pers.CODEMP, pers.nombres, pts.Puesto, pers.Laborando, ") + kLaborando
                              + QStringLiteral(" FROM pers INNER JOIN pts ON pts.PTOID = pers.PUESTO "
                                               "WHERE pers.DEPTO = :id ORDER BY pers.Laborando, pers.nombres, pers.CODEMP"),
                          {{QStringLiteral("nombres"), QStringLiteral("Nombres")},
                           {QStringLiteral("Puesto"), QStringLiteral("Puesto")},
                           {QStringLiteral("cLaborando"), QStringLiteral("Laborando")}}},
                         parent)
{
    // The department query joins pts for the position name, so an employee whose PUESTO matches no
    // pts row is not listed. Employees are sorted by Laborando ascending, so the 0 rows (former
    // employees) come first, then by name and code.
    setObjectName(QStringLiteral("fdeptos"));
}

OrganisationChooser *Tfdeptos::createChooser()
{
    // Called once from pTrasladar(); the window owns the chooser.
    return new Tfseldepto2(this);
}

OrganisationReorderDialog *Tfdeptos::createReorderDialog()
{
    return new Tfdeptosreordenar(this);
}

Tfpuestos::Tfpuestos(QWidget *parent)
    : OrganisationWindow(OrganisationLists::positions(), shared(&TDatos1::Pts),
                         {QStringLiteral("Puestos"), QStringLiteral("el puesto"), QStringLiteral("Empleados asignados al puesto"),
                          QStringLiteral("Cambiar de Puesto a Todos los Seleccionados"),
                          QStringLiteral("SELECT pers.CODEMP, pers.nombres, pers.Laborando, ") + kLaborando
                              + QStringLiteral(" FROM pers WHERE pers.PUESTO = :id "
                                               "ORDER BY pers.Laborando, pers.nombres, pers.CODEMP"),
                          {{QStringLiteral("nombres"), QStringLiteral("Nombres")},
                           {QStringLiteral("cLaborando"), QStringLiteral("Laborando")}}},
                         parent)
{
    // The position query needs no join, since the list shows only name and status; its sort order
    // matches the department query.
    setObjectName(QStringLiteral("fpuestos"));
}

OrganisationChooser *Tfpuestos::createChooser()
{
    return new Tfselpuesto2(this);
}

OrganisationReorderDialog *Tfpuestos::createReorderDialog()
{
    return new Tfpuestosreordenar(this);
}
