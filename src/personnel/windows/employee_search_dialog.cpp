/*
 * Builds the employee search dialog over a read-only Dataset that runs searchSql, filtered by the
 * :laborando parameter, which the check box sets to 1 or 0. The grid shows the fields named in
 * columns, with a contains-text filter, and its delegate greys rows whose Laborando is not 1.
 * pRefrescar reopens the list on Datos1's connection and keeps the current CODEMP. updateAccept
 * enables "Aceptar" only while the list has rows. A Datos1 employeesChanged signal only marks the
 * list stale, and showEvent reads it again on the next show.
 */
#include "personnel/windows/employee_search_dialog.h"

#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "grid/selection_grid_colors.h"
#include "store/datos1.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Inner joins: an employee without an existing position or department is not listed.
const QString searchSql = QStringLiteral(
    "SELECT pers.CODEMP, pers.CODREF, pers.Laborando, "
    "CASE WHEN pers.Laborando = 1 THEN 'ACTIVO' ELSE 'RETIRADO' END AS cLaborando, "
    "pers.nombres, pers.telefonos, pers.NIT, pts.Puesto, deptos.Departamento, pers.ESTADO, "
    "pers.CedulaVecindad, pers.NumeroIGSS, pers.NoCedulaDoc, pers.EstadoCivil, pers.Profesion, "
    "pers.Sueldos, pers.NoCuenta, pers.Genero, pers.Nacionalidad, pers.JornadaLaboral, pers.CarnetIrtra, "
    "pers.DescLey, pers.PerBase, pers.PerTrab, pers.Bonificacion, pers.caja_ahorro, pers.otBonificacion "
    "FROM pers "
    "INNER JOIN pts ON pts.PTOID = pers.PUESTO "
    "INNER JOIN deptos ON deptos.DEPTOID = pers.DEPTO "
    "WHERE pers.Laborando = :laborando "
    "ORDER BY pers.nombres, pers.CODEMP");

// One grid column: the dataset field it shows, its heading as UTF-8 text (decoded with fromUtf8)
// and the width handed to addColumn.
struct Column {
    const char *field;
    const char *title;
    int width;
};
// Columns in display order. Laborando, DescLey, PerBase, PerTrab, Bonificacion, caja_ahorro and
// otBonificacion are selected but get no column; Laborando is still read by the row colouring.
const Column columns[] = {
    {"CODEMP", "Código", 55},           {"CODREF", "Código de referencia", 80}, {"cLaborando", "Laborando", 75},
    {"nombres", "Nombres", 260},        {"telefonos", "Teléfonos", 100},        {"NIT", "NIT", 90},
    {"Puesto", "Puesto", 160},          {"Departamento", "Departamento", 160},  {"ESTADO", "Estado", 50},
    {"CedulaVecindad", "DPI", 120},     {"NumeroIGSS", "No. IGSS", 100},      {"NoCedulaDoc", "Cédula docente", 100},
    {"EstadoCivil", "Estado civil", 80}, {"Profesion", "Profesión", 120},        {"Sueldos", "Sueldo", 85},
    {"NoCuenta", "Cuenta bancaria", 100},      {"Genero", "Género", 50},               {"Nacionalidad", "Nacionalidad", 100},
    {"JornadaLaboral", "Jornada laboral", 110}, {"CarnetIrtra", "Carnet IRTRA", 90},
};

}

Tfpersbuscar2::Tfpersbuscar2(QWidget *parent) : Tadibtns(parent)
{
    setWindowTitle(QStringLiteral("Buscar empleado"));
    setObjectName(QStringLiteral("fpersbuscar2"));
    resize(980, 560);

    // The SQL is set once here; each pRefrescar only changes the parameter and reopens.
    m_list.setSql(searchSql);
    m_list.setReadOnly(true);
    // Sueldos shows with group separators and two decimals, so 12345.5 reads 12,345.50.
    m_list.setDisplayFormat(QStringLiteral("Sueldos"), QStringLiteral("###,###,##0.00"));

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto *panel = new QHBoxLayout;
    m_refresh = new QPushButton(QStringLiteral("Refrescar"));
    // Not auto-default, so the button never becomes the dialog's default and Enter is not taken by
    // Refrescar.
    m_refresh->setAutoDefault(false);
    m_onlyActive = new QCheckBox(QStringLiteral("VER SOLO ACTIVOS"));
    // Ticked from the start, so the first read in the constructor lists employees with Laborando
    // 1.
    m_onlyActive->setChecked(true);
    panel->addWidget(m_refresh);
    panel->addSpacing(12);
    panel->addWidget(m_onlyActive);
    panel->addStretch();
    layout->addLayout(panel);

    m_grid = new tDBGrid7;
    m_grid->setReadOnly(true);
    m_grid->setDataset(&m_list);
    for (const Column &c : columns)
        m_grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    m_grid->setShowFilter(true);
    // A clerk looks for a given name too, inside "Apellidos, Nombres".
    m_grid->setTextFilterContains(true);
    m_grid->setShowFooter(false);
    // The delegate asks this callback per row. Rows whose Laborando is not 1 get the white/grey
    // CellColors, and nullopt leaves the delegate's own colours, including the current-row
    // highlight.
    m_grid->setItemDelegate(new SelectionGridColors(m_grid, [this](int row, int) -> std::optional<CellColors> {
        // The index is looked up on each call, so it stays right after the list is reopened. A
        // negative index, meaning the field is absent, leaves every row uncoloured.
        const int f = m_list.fieldIndex(QStringLiteral("Laborando"));
        if (f >= 0 && m_list.valueAt(row, f).toInt() != 1)
            return CellColors{Qt::white, Qt::gray};
        return std::nullopt;
    }));
    layout->addWidget(m_grid, 1);

    connect(m_refresh, &QPushButton::clicked, this, &Tfpersbuscar2::pRefrescar);
    connect(m_onlyActive, &QCheckBox::toggled, this, &Tfpersbuscar2::pRefrescar);
    // A double click closes with OK only when there is a row to return; on a closed or empty list
    // it does nothing.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_list.isOpen() && !m_list.isEmpty())
            accept();
    });
    // Both signals rerun updateAccept, so "Aceptar" follows whether the list has rows after every
    // reopen or row move.
    connect(&m_list, &Dataset::layoutChanged, this, &Tfpersbuscar2::updateAccept);
    connect(&m_list, &Dataset::currentRowChanged, this, &Tfpersbuscar2::updateAccept);
    // Employees this program created, saved or deleted since the list was read.
    if (Datos1)
        connect(Datos1, &TDatos1::employeesChanged, this, [this] { m_stale = true; });

    // The first read happens while the dialog is built, so a caller that keeps the dialog sees it
    // filled at the first exec.
    pRefrescar();
}

void Tfpersbuscar2::showEvent(QShowEvent *event)
{
    // The base class handles the show first. A list marked stale by employeesChanged is then read
    // again, so employees saved elsewhere in the program appear on the next exec.
    Tadibtns::showEvent(event);
    if (m_stale)
        pRefrescar();
}

Tfpersbuscar2::~Tfpersbuscar2() = default;

void Tfpersbuscar2::pRefrescar()
{
    // Cleared before the read, so a read that fails is not repeated on every show; it waits for
    // Refrescar, the check box or the next change.
    m_stale = false;
    // Errors inside are shown on this dialog by Messages::guard rather than thrown, so the
    // constructor and the signal handlers do not get them.
    Messages::guard(
        [this] {
            // The current employee's code is taken before closing. It is 0 when there is no row,
            // for example on the first read.
            const int current = m_list.isOpen() && !m_list.isEmpty() ? m_list.value(QStringLiteral("CODEMP")).toInt() : 0;
            m_list.close();
            m_list.setDatabase(Datos1->c());
            m_list.setParam(QStringLiteral("laborando"), m_onlyActive->isChecked() ? 1 : 0);
            m_list.open();
            // Locating by code keeps the row on, say, employee 42 after the box is toggled, but
            // only if 42 is in the new list. A code of 0 locates nothing, and the dataset's own
            // position stands.
            if (current)
                m_list.locate(QStringLiteral("CODEMP"), current);
        },
        this);
    // Called outside the guard, so the button is updated even after a failed read.
    updateAccept();
}

void Tfpersbuscar2::updateAccept() { btnAceptar->setEnabled(m_list.isOpen() && !m_list.isEmpty()); }

// With no open row this returns a default EmployeePay, whose code is 0; otherwise employeePayOf
// reads the current row.
EmployeePay Tfpersbuscar2::selected() const
{
    if (!m_list.isOpen() || m_list.isEmpty())
        return {};
    return employeePayOf(m_list);
}
