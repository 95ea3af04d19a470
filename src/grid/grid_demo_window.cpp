/*
 * Shows sample employee rows in the grid. The rows come from a query built from literal SELECTs,
 * and the date picker's two dates fill the query's :pfe and :ufe: set before the first open, then
 * applied by reopening whenever the picker reports a new range. The grid is bound to the dataset
 * and given six columns, filters, a totals footer over sordi and sextra, a colour scheme and a
 * unique name for its saved layout. The window owns the dataset and deletes the grid before it.
 */
#include "grid/grid_demo_window.h"

#include "controls/date_range_picker.h"
#include "controls/messages.h"
#include "store/dataset.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// Twenty sample rows as one literal query.
QString sampleQuery()
{
    struct Row {
        const char *name;
        const char *dept;
        double salary;
        double extra;
        const char *date;
    };
    static const Row rows[] = {
        {"Alvarez Pérez, María José", "Ventas", 4500.00, 350.25, "2019-03-01"},
        {"Barrios Cano, Luis Fernando", "Bodega", 3200.00, 0, "2020-07-15"},
        {"Castillo Ruiz, Ana Lucía", "Contabilidad", 6100.50, 120.00, "2015-01-10"},
        {"Díaz Morales, Pedro", "Ventas", 3950.00, 480.75, "2021-11-02"},
        {"Estrada López, Carmen", "Recursos Humanos", 5400.00, 0, "2018-05-21"},
        {"Fuentes Gómez, Jorge Mario", "Bodega", 3100.00, 610.00, "2022-02-14"},
        {"García Lemus, Rosa", "Ventas", 4200.00, 95.50, "2017-09-30"},
        {"Hernández Soto, Julio", "Producción", 3600.00, 1250.00, "2016-04-04"},
        {"Ixcot Tzul, Manuel", "Producción", 3600.00, 980.00, "2019-08-19"},
        {"Juárez Mejía, Silvia", "Contabilidad", 5750.00, 0, "2014-12-01"},
        {"López Rivas, Andrea", "Ventas", 4100.00, 210.00, "2023-01-09"},
        {"Méndez Orozco, Carlos", "Producción", 3650.00, 1430.50, "2020-10-26"},
        {"Navarro Cruz, Lucía", "Recursos Humanos", 4800.00, 0, "2021-06-07"},
        {"Ortiz Paz, Ricardo", "Bodega", 3150.00, 300.00, "2018-03-12"},
        {"Pérez Alvarado, Gabriela", "Ventas", 4350.00, 275.00, "2022-08-22"},
        {"Quiñónez Lima, Óscar", "Producción", 3700.00, 860.25, "2017-02-27"},
        {"Ramírez Solís, Elena", "Contabilidad", 5900.00, 45.00, "2016-11-15"},
        {"Santos Barrera, Héctor", "Bodega", 3250.00, 520.00, "2015-07-03"},
        {"Toledo Vega, Patricia", "Ventas", 4450.00, 390.00, "2020-01-20"},
        {"Velásquez Chun, Mario", "Producción", 3550.00, 1105.00, "2023-04-17"},
    };
    QStringList parts;
    int id = 1;
    for (const Row &r : rows) {
        // Each row becomes one SELECT with named columns. Amounts are printed with two decimals
        // and cast to DECIMAL(12,2), and codigo counts up from 1.
        parts << QStringLiteral("SELECT %1 AS codigo, '%2' AS nombres, '%3' AS depto, "
                                "CAST(%4 AS DECIMAL(12,2)) AS sordi, CAST(%5 AS DECIMAL(12,2)) AS sextra, "
                                "DATE '%6' AS fingreso")
                     .arg(id++)
                     .arg(QString::fromUtf8(r.name), QString::fromUtf8(r.dept))
                     .arg(r.salary, 0, 'f', 2)
                     .arg(r.extra, 0, 'f', 2)
                     .arg(QLatin1String(r.date));
    }
    // The date-range picker above the grid chooses the hire dates shown.
    return QStringLiteral("SELECT * FROM (%1) AS muestra WHERE fingreso BETWEEN :pfe AND :ufe ORDER BY codigo")
        .arg(parts.join(QStringLiteral(" UNION ALL ")));
}

} // namespace

// The dataset is built in the initializer from the sample query and owned through unique_ptr.
GridDemoWindow::GridDemoWindow(const QSqlDatabase &db, QWidget *parent)
    : QWidget(parent), m_dataset(std::make_unique<Dataset>(db, sampleQuery()))
{
    setWindowTitle(QStringLiteral("Empleados"));
    // The grid sets case-insensitive filtering again on every pFiltrar, so this setting and the
    // grid's always agree.
    m_dataset->setFilterCaseInsensitive(true);
    m_range = new TSelFechaIniFin(this);
    m_range->setObjectName(QStringLiteral("fechasIngreso"));
    m_range->EstablecerFecha(QDate(2014, 1, 1), QDate::currentDate());
    // The parameters take the picker's dates after EstablecerFecha, so the first open matches the
    // range the picker shows.
    m_dataset->setParam(QStringLiteral("pfe"), m_range->fechaInicial());
    m_dataset->setParam(QStringLiteral("ufe"), m_range->fechaFinal());
    m_dataset->open();
    // This is connected only after the first open, so a signal emitted during the setup above
    // reaches no slot.
    connect(m_range, &TSelFechaIniFin::OnSelFecha, this, &GridDemoWindow::showHired);

    auto *title = new QLabel(QStringLiteral("Empleados activos"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    title->setFont(f);

    m_grid = new tDBGrid7(this);
    m_grid->setDataset(m_dataset.get());
    m_grid->addColumn(QStringLiteral("codigo"), QStringLiteral("Código"), 55);
    m_grid->addColumn(QStringLiteral("nombres"), QStringLiteral("Nombre"), 220);
    m_grid->addColumn(QStringLiteral("depto"), QStringLiteral("Departamento"), 130);
    m_grid->addColumn(QStringLiteral("fingreso"), QStringLiteral("Ingreso"), 85, Qt::AlignCenter);
    m_grid->addColumn(QStringLiteral("sordi"), QStringLiteral("Sueldo"), 95);
    m_grid->addColumn(QStringLiteral("sextra"), QStringLiteral("Extras"), 95);
    m_grid->setReadOnly(true);
    m_grid->setShowFilter(true);
    m_grid->setShowFooter(true);
    m_grid->setShowTotalIdem(true);
    // The summed fields are given by name, as one comma-separated text.
    m_grid->setSumFields(QStringLiteral("sordi, sextra"));
    m_grid->setFormato(ftAZUL);
    m_grid->setColumnaPredeterminada(QStringLiteral("nombres"));
    // This name picks the layout files that pCargarColumnas reads and pGuardarGrid writes.
    m_grid->setNombreUnicoArchivo(QStringLiteral("grid_demo"));
    m_grid->setTitulo(QStringLiteral("Empleados activos"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_range, 0, Qt::AlignLeft);
    layout->addWidget(m_grid);
    resize(760, 460);
}

void GridDemoWindow::showHired(const QDate &pfe, const QDate &ufe)
{
    // The report at load names the range already open.
    if (m_dataset->param(QStringLiteral("pfe")).toDate() == pfe && m_dataset->param(QStringLiteral("ufe")).toDate() == ufe)
        return;
    // When the range differs, the close, both parameters and the reopen all run inside
    // Messages::guard, with this window passed along.
    Messages::guard(
        [&] {
            m_dataset->close();
            // The parameters change between close and open, so the reopened query uses the new
            // range.
            m_dataset->setParam(QStringLiteral("pfe"), pfe);
            m_dataset->setParam(QStringLiteral("ufe"), ufe);
            m_dataset->open();
        },
        this);
}

GridDemoWindow::~GridDemoWindow()
{
    // Members are destroyed after this body, and QWidget's destructor deletes children last.
    // Without this line, the unique_ptr would free the dataset while the grid, a child, still
    // pointed at it.
    delete m_grid;   // before its dataset
}
