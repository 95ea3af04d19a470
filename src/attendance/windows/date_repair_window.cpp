/*
 * Builds a window whose top row takes a range of punch codes and a day count, above a read-only
 * grid of punches. The search handler closes the punches dataset, sets its "primero" and "ultimo"
 * parameters from the code boxes on Datos1's connection, and opens it again. The shift handler
 * collects the CODIGO of every loaded row, passes those codes and the day count to
 * DateRepair::shift, then refreshes the grid. Both button handlers run inside Messages::guard with
 * the window. Shifting does nothing until a search has loaded at least one row.
 */
#include "attendance/windows/date_repair_window.h"

#include "attendance/data/attendance_queries.h"
#include "attendance/data/date_repair.h"
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DateRepairWindow::DateRepairWindow(QWidget *parent) : Tamdi(parent)
{
    setWindowTitle(QStringLiteral("Reparación de fechas"));
    m_punches.setSql(AttendanceQueries::codeRangeSql());
    m_punches.setReadOnly(true);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    // Adds a caption label and its buddy line edit to the top row. The box is passed by reference,
    // so the member pointer named by the caller is the one that gets set.
    auto edit = [&](const QString &caption, QLineEdit *&box, const QString &initial) {
        auto *label = new QLabel(caption);
        box = new QLineEdit(initial);
        box->setFixedWidth(90);
        label->setBuddy(box);
        top->addWidget(label);
        top->addWidget(box);
    };
    edit(QStringLiteral("Primer codigo"), m_first, QString());
    edit(QStringLiteral("Ultimo codigo"), m_last, QString());
    // The validators keep both code boxes to whole numbers from 0 to the largest int. An empty box
    // is still allowed while typing, which is why pBuscar fills in "0".
    m_first->setValidator(new QIntValidator(0, 2147483647, m_first));
    m_last->setValidator(new QIntValidator(0, 2147483647, m_last));
    m_search = new QPushButton(QStringLiteral("&Buscar"));
    top->addWidget(m_search);
    top->addSpacing(30);
    edit(QStringLiteral("Dias que se adelanta"), m_days, QStringLiteral("0"));
    m_shift = new QPushButton(QStringLiteral("Adelantar"));
    top->addWidget(m_shift);
    top->addStretch();
    layout->addLayout(top);

    m_grid = new tDBGrid7;
    m_grid->setReadOnly(true);
    m_grid->setDataset(&m_punches);
    // Every column of the punches, titled as the clerk reads them.
    const struct {
        const char *field, *title;
        int width;
    } columns[] = {{"CODIGO", "Código", 70},     {"Fecha", "Fecha", 85},     {"Dia", "Día", 40},
                   {"Mes", "Mes", 40},           {"Anio", "Año", 50},        {"Hora", "Hora", 70},
                   {"H", "H", 35},               {"M", "Min", 35},           {"S", "Seg", 35},
                   {"CodEmp", "Empleado", 65},   {"Maquina", "Máquina", 100}, {"Evento", "Evento", 55},
                   {"FeIngreso", "Fecha de carga", 140}};
    // The grid's columns follow the order of this table.
    for (const auto &c : columns)
        m_grid->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
    layout->addWidget(m_grid, 1);

    connect(m_search, &QPushButton::clicked, this, [this] { Messages::guard([this] { pBuscar(); }, this); });
    connect(m_shift, &QPushButton::clicked, this, [this] { Messages::guard([this] { pAdelantar(); }, this); });
}

DateRepairWindow::~DateRepairWindow()
{
    // The grids watch their datasets, which are members: they go first.
    delete m_grid;
}

void DateRepairWindow::pBuscar()
{
    // A blank box becomes "0" in the box as well as in the query. For example, an empty first box
    // and 500 in the last box search with primero = 0 and ultimo = 500.
    for (QLineEdit *box : {m_first, m_last})
        if (box->text().trimmed().isEmpty())
            box->setText(QStringLiteral("0"));
    // The dataset is closed before its database and parameters change, then opened again so the
    // new values take effect.
    m_punches.close();
    m_punches.setDatabase(Datos1->c());
    m_punches.setParams({{QStringLiteral("primero"), m_first->text().trimmed().toLongLong()},
                         {QStringLiteral("ultimo"), m_last->text().trimmed().toLongLong()}});
    m_punches.open();
}

void DateRepairWindow::pAdelantar()
{
    // The number is read before anything changes: a typing slip changes nothing.
    const int days = DateRepair::daysToShift(m_days->text());
    // There is nothing to shift until a search has loaded at least one row.
    if (!m_punches.isOpen() || m_punches.isEmpty())
        return;
    QList<int> codes;
    const int codeField = m_punches.fieldIndex(QStringLiteral("CODIGO"));
    // Every loaded row is collected, not only the selected one, so the shift covers the whole
    // search result.
    for (int row = 0; row < m_punches.recordCount(); ++row)
        codes.append(m_punches.valueAt(row, codeField).toInt());
    DateRepair::shift(Datos1->c(), codes, days);
    // Re-reads the punches so the grid shows the shifted dates.
    m_punches.refresh();
}
