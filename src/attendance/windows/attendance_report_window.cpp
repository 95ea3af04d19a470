/*
 * Shows a month of punches from the dataset m_month in a read-only grid with one column per day,
 * and filters or prints them. Recargar reads the start and end times, reopens m_month with the
 * year, month and time window, marks the window loaded and shades the weekend day columns. The
 * department list and the name box then build a filter string that is set on the same dataset, and
 * Reporte hands that filter and the boxes' values to the report module. Filtering is refused until
 * a first reload.
 */
#include "attendance/windows/attendance_report_window.h"

#include "app/kit/utils/plain_grid_copy.h"
#include "attendance/data/attendance_queries.h"
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "reports/data/tdr1.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>

namespace {

// A box for a time of day: the mask 99:99 takes digits around a fixed colon, as in the initial
// 07:00, and the text is handed to minuteOfDay when reloading or printing.
QLineEdit *timeBox(const QString &initial)
{
    auto *box = new QLineEdit(initial);
    box->setInputMask(QStringLiteral("99:99"));
    box->setFixedWidth(60);
    return box;
}

// Each single quote is doubled and an asterisk appended inside quotes, so O'Neil becomes
// 'O''Neil*' and a quote in the name cannot end the literal early.
QString likeLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("'%1*'").arg(quoted);
}

} // namespace

AttendanceReportWindow::AttendanceReportWindow(QWidget *parent) : Tamdi(parent)
{
    setWindowTitle(QStringLiteral("Reportes de marcaje"));
    m_month.setSql(AttendanceQueries::monthGridSql());
    m_month.setReadOnly(true);
    m_month.setFilterCaseInsensitive(true);
    for (int day = 1; day <= 31; ++day)
        m_month.setDisplayFormat(QStringLiteral("dia%1").arg(day), QStringLiteral("######;-######; "));

    auto *layout = new QVBoxLayout(this);
    auto *controls = new QHBoxLayout;
    auto labelled = [&](const QString &caption, QWidget *box) {
        auto *label = new QLabel(caption);
        label->setBuddy(box);
        controls->addWidget(label);
        controls->addWidget(box);
    };
    m_year = new QSpinBox;
    m_year->setRange(1900, 2100);
    m_monthBox = new QSpinBox;
    m_monthBox->setRange(1, 12);
    labelled(QStringLiteral("Año:"), m_year);
    labelled(QStringLiteral("Mes:"), m_monthBox);
    m_start = timeBox(QStringLiteral("00:01"));
    m_end = timeBox(QStringLiteral("23:59"));
    m_reference = timeBox(QStringLiteral("07:00"));
    labelled(QStringLiteral("Hora inicial"), m_start);
    labelled(QStringLiteral("Hora final"), m_end);
    labelled(QStringLiteral("Hora Ref. Min. Tarde:"), m_reference);
    controls->addStretch();
    layout->addLayout(controls);
    // Filters and commands on a second line.
    controls = new QHBoxLayout;
    m_department = new QComboBox;
    m_department->setMinimumWidth(220);
    labelled(QStringLiteral("Filtro por departamento"), m_department);
    m_name = new QLineEdit;
    m_name->setMinimumWidth(160);
    labelled(QStringLiteral("Filtro x nombre empleado"), m_name);
    m_reload = new QPushButton(QStringLiteral("Recargar"));
    m_report = new QPushButton(QStringLiteral("Reporte"));
    m_copy = new QPushButton(QStringLiteral("Copiar"));
    controls->addWidget(m_reload);
    controls->addWidget(m_report);
    controls->addWidget(m_copy);
    controls->addStretch();
    layout->addLayout(controls);

    m_tabs = new QTabWidget;
    m_grid = new tDBGrid7;
    m_grid->setReadOnly(true);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setDataset(&m_month);
    m_grid->addColumn(QStringLiteral("CODEMP"), QStringLiteral("Código"), 55);
    m_grid->addColumn(QStringLiteral("nombres"), QStringLiteral("Nombres del trabajador"), 220);
    m_grid->addColumn(QStringLiteral("Anio"), QStringLiteral("Anio"), 45);
    m_grid->addColumn(QStringLiteral("Mes"), QStringLiteral("Mes"), 35);
    m_grid->addColumn(QStringLiteral("dia"), QStringLiteral("Dia"), 35);
    m_grid->addColumn(QStringLiteral("shora"), QStringLiteral("Hora"), 40);
    m_grid->addColumn(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80);
    m_grid->addColumn(QStringLiteral("Hora"), QStringLiteral("Hora"), 65);
    m_grid->addColumn(QStringLiteral("mint"), QStringLiteral("Min. T."), 55);
    m_grid->addColumn(QStringLiteral("Evento"), QStringLiteral("Evento"), 45);
    // The 31 day columns are added in one run; the index of day 1 is kept so dayColumn finds any
    // day by offset, e.g. if day 1 lands at column 10, day 15 is column 24.
    for (int day = 1; day <= 31; ++day) {
        const int column = m_grid->addColumn(QStringLiteral("dia%1").arg(day), QString::number(day), 26);
        if (day == 1)
            m_firstDayColumn = column;
    }
    m_grid->addColumn(QStringLiteral("CodRef"), QStringLiteral("Cod. Depto"), 70);
    m_grid->setShowFilter(true);
    m_tabs->addTab(m_grid, QStringLiteral("Registro de horas de ingreso"));
    layout->addWidget(m_tabs, 1);
    m_filterLabel = new QLabel;
    layout->addWidget(m_filterLabel);

    // The department list reacts to activated and the name box to textEdited, both sent only for
    // the user's own actions, so the clear and addItem calls in loadDepartments do not refilter.
    connect(m_reload, &QPushButton::clicked, this, [this] { Messages::guard([this] { pRecargar(); }, this); });
    connect(m_report, &QPushButton::clicked, this, [this] { Messages::guard([this] { pReporte(); }, this); });
    connect(m_copy, &QPushButton::clicked, this, [this] { Messages::guard([this] { pCopiar(); }, this); });
    connect(m_department, &QComboBox::activated, this, [this] { Messages::guard([this] { pAplicarFiltros(); }, this); });
    connect(m_name, &QLineEdit::textEdited, this, [this] { Messages::guard([this] { pAplicarFiltros(); }, this); });
}

// Member destructors run before the QWidget base deletes its children, so without this delete the
// grid, owned by the tab widget, would still exist after m_month is gone; deleting it also takes
// it out of its parent.
AttendanceReportWindow::~AttendanceReportWindow()
{
    // The grids watch their datasets, which are members: they go first.
    delete m_grid;
}

// Only the first show sets year and month to today and reads the departments; later shows keep the
// user's choices and the list already read.
void AttendanceReportWindow::showEvent(QShowEvent *event)
{
    Tamdi::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    const QDate today = QDate::currentDate();
    m_year->setValue(today.year());
    m_monthBox->setValue(today.month());
    Messages::guard([this] { loadDepartments(); }, this);
}

void AttendanceReportWindow::loadDepartments()
{
    m_department->clear();
    // The all-departments item is always index 0, which departmentFilter treats as no department;
    // without a connection the list holds just this item.
    m_department->addItem(QStringLiteral("Mostrar todos"));
    if (!Datos1 || !Datos1->isConnected())
        return;
    QSqlQuery q(Datos1->c());
    q.setForwardOnly(true);
    // Items read as CodRef-Departamento, sorted by department name; a failed query throws with
    // only the first item in the list.
    if (!q.exec(QStringLiteral("SELECT CodRef, Departamento FROM deptos ORDER BY Departamento")))
        throw UserError(QStringLiteral("No se pudo leer la lista de departamentos."));
    while (q.next())
        m_department->addItem(q.value(0).toString() + QStringLiteral("-") + q.value(1).toString());
}

int AttendanceReportWindow::dayColumn(int day) const
{
    return m_firstDayColumn + day - 1;
}

void AttendanceReportWindow::pRecargar()
{
    // Both times are read before the dataset is closed, so if either cannot be read the grid keeps
    // the month loaded before.
    const int start = AttendanceQueries::minuteOfDay(m_start->text(), QStringLiteral("la hora inicial"));
    const int end = AttendanceQueries::minuteOfDay(m_end->text(), QStringLiteral("la hora final"));
    m_month.close();
    m_month.setDatabase(Datos1->c());
    m_month.setParams(AttendanceQueries::monthGridParams(m_year->value(), m_monthBox->value(), start, end));
    m_month.open();
    // From here on pAplicarFiltros accepts filters; shading comes after the open so the colours
    // match the year and month just loaded.
    m_loaded = true;
    shadeWeekends();
}

void AttendanceReportWindow::shadeWeekends()
{
    // The spin box ranges keep this first day valid. In February 2026 day 1 is a Sunday and is
    // shaded, while days 29 to 31 do not exist and keep whatever colour an earlier month gave
    // them.
    const QDate first(m_year->value(), m_monthBox->value(), 1);
    for (int day = 1; day <= 31; ++day) {
        const QDate date(first.year(), first.month(), day);
        // A day the month does not have keeps the colour it had.
        if (!date.isValid())
            continue;
        GridColumn column = m_grid->column(dayColumn(day));
        column.color = date.dayOfWeek() >= 6 ? weekendColor() : QColor(Qt::white);
        m_grid->setColumn(dayColumn(day), column);
    }
    m_grid->viewport()->update();
}

QString AttendanceReportWindow::departmentFilter() const
{
    // Index 0, the all-departments item, and -1, an empty list, both pass true.
    const int index = m_department->currentIndex();
    return AttendanceQueries::departmentFilter(m_department->currentText(), index <= 0);
}

void AttendanceReportWindow::pAplicarFiltros()
{
    if (!m_loaded)
        throw UserError(QStringLiteral("Primero seleccione un mes y presione el botón de RECARGAR por favor"));
    QStringList parts;
    const QString department = departmentFilter();
    if (!department.isEmpty())
        parts.append(department);
    // The name box narrows the list to the names that begin with what is typed.
    const QString name = m_name->text().trimmed();
    if (!name.isEmpty())
        parts.append(QStringLiteral("nombres like %1").arg(likeLiteral(name)));
    // With a department condition D and the name ana the filter is D AND nombres like 'ana*'; with
    // neither it is empty. Filtering is switched off while the text changes and back on only when
    // there is a condition, so an empty filter shows every row.
    const QString filter = parts.join(QStringLiteral(" AND "));
    m_month.setFiltered(false);
    m_month.setFilter(filter);
    m_month.setFiltered(!filter.isEmpty());
    m_filterLabel->setText(filter);
}

void AttendanceReportWindow::pReporte()
{
    // The year, month and times are read from the boxes now, not taken from the last reload, while
    // the filter is the one set on the grid's dataset.
    const int start = AttendanceQueries::minuteOfDay(m_start->text(), QStringLiteral("la hora inicial"));
    const int end = AttendanceQueries::minuteOfDay(m_end->text(), QStringLiteral("la hora final"));
    reportModule().print_marcaje1(m_year->value(), m_monthBox->value(), m_month.filter(), m_month.isFiltered(), start, end);
}

void AttendanceReportWindow::pCopiar()
{
    copyPlainGrid(m_grid);
}
