/*
 * Builds a two-tab window. The "fechas" tab lists the load days of the year in the spin box, each
 * with its record count. Double-clicking a day loads that day's punches into the "registros" tab
 * and switches to it, and "<=== Volver" goes back to the first tab. The punches query takes its
 * anio, mes and dia parameters from the current row of m_days ("sanio", "smes", "sdia"). The day
 * list is re-read each time the window is shown and each time the year changes.
 */
#include "attendance/windows/entry_review_window.h"

#include "attendance/data/attendance_queries.h"
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "store/datos1.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

EntryReviewWindow::EntryReviewWindow(QWidget *parent) : Tamdi(parent)
{
    setWindowTitle(QStringLiteral("Revisión de ingresos de registros"));
    m_days.setSql(AttendanceQueries::loadDaysSql());
    m_days.setReadOnly(true);
    m_punches.setSql(AttendanceQueries::dayPunchesSql());
    m_punches.setReadOnly(true);
    AttendanceQueries::addEventText(m_punches);

    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget;
    layout->addWidget(m_tabs);

    auto *daysPage = new QWidget;
    auto *daysLayout = new QVBoxLayout(daysPage);
    auto *top = new QHBoxLayout;
    auto *yearLabel = new QLabel(QStringLiteral("Año:"));
    m_year = new QSpinBox;
    m_year->setRange(1900, 2100);
    // The year is preset here, before the valueChanged connection further down, so no reload runs
    // now. The first load comes from showEvent.
    m_year->setValue(QDate::currentDate().year());
    yearLabel->setBuddy(m_year);
    top->addWidget(yearLabel);
    top->addWidget(m_year);
    top->addStretch();
    daysLayout->addLayout(top);
    daysLayout->addWidget(new QLabel(QStringLiteral("SELECCIONE UNA FECHA DE CARGA DE REGISTROS ...")));
    m_daysGrid = new tDBGrid7;
    m_daysGrid->setReadOnly(true);
    m_daysGrid->setDataset(&m_days);
    m_daysGrid->addColumn(QStringLiteral("sanio"), QStringLiteral("Año"), 60);
    m_daysGrid->addColumn(QStringLiteral("smes"), QStringLiteral("Mes"), 50);
    m_daysGrid->addColumn(QStringLiteral("sdia"), QStringLiteral("Dia"), 50);
    m_daysGrid->addColumn(QStringLiteral("totregs"), QStringLiteral("Total Registros"), 110);
    daysLayout->addWidget(m_daysGrid, 1);
    // The days page is tab 0 and the punches page is tab 1; showDayPunches and backToDays switch
    // by these indexes.
    m_tabs->addTab(daysPage, QStringLiteral("fechas"));

    auto *punchesPage = new QWidget;
    auto *punchesLayout = new QVBoxLayout(punchesPage);
    m_back = new QPushButton(QStringLiteral("<=== Volver"));
    auto *backRow = new QHBoxLayout;
    backRow->addWidget(m_back);
    backRow->addStretch();
    punchesLayout->addLayout(backRow);
    m_punchesGrid = new tDBGrid7;
    m_punchesGrid->setReadOnly(true);
    m_punchesGrid->setDataset(&m_punches);
    m_punchesGrid->addColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 70);
    m_punchesGrid->addColumn(QStringLiteral("CodEmp"), QStringLiteral("Empleado"), 70);
    m_punchesGrid->addColumn(QStringLiteral("nombres"), QStringLiteral("Nombres"), 260);
    m_punchesGrid->addColumn(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 90);
    m_punchesGrid->addColumn(QStringLiteral("Hora"), QStringLiteral("Hora"), 80);
    m_punchesGrid->addColumn(QStringLiteral("Maquina"), QStringLiteral("Máquina"), 100);
    m_punchesGrid->addColumn(QStringLiteral("cevento"), QStringLiteral("Evento"), 70);
    m_punchesGrid->addColumn(QStringLiteral("FeIngreso"), QStringLiteral("Fecha de carga"), 140);
    punchesLayout->addWidget(m_punchesGrid, 1);
    m_tabs->addTab(punchesPage, QStringLiteral("registros"));

    connect(m_year, &QSpinBox::valueChanged, this, [this] { Messages::guard([this] { reloadDays(); }, this); });
    connect(m_daysGrid, &QAbstractItemView::doubleClicked, this, [this] { Messages::guard([this] { showDayPunches(); }, this); });
    // Double-clicking a punch runs the same loader. It reads the current row of m_days, so the
    // same day is loaded again.
    connect(m_punchesGrid, &QAbstractItemView::doubleClicked, this, [this] { Messages::guard([this] { showDayPunches(); }, this); });
    // This handler only switches tabs and runs no query, so it is connected without
    // Messages::guard.
    connect(m_back, &QPushButton::clicked, this, &EntryReviewWindow::backToDays);
}

EntryReviewWindow::~EntryReviewWindow()
{
    // The grids watch their datasets, which are members: they go first.
    delete m_daysGrid;
    delete m_punchesGrid;
}

void EntryReviewWindow::showEvent(QShowEvent *event)
{
    // The base handler runs first. The day list is then queried again on every showing, so a
    // window that is hidden and shown again lists fresh counts.
    Tamdi::showEvent(event);
    Messages::guard([this] { reloadDays(); }, this);
}

void EntryReviewWindow::reloadDays()
{
    // The dataset is closed before its database and parameter change, then opened again with the
    // year now shown in the spin box.
    m_days.close();
    m_days.setDatabase(Datos1->c());
    m_days.setParam(QStringLiteral("anio"), m_year->value());
    m_days.open();
}

void EntryReviewWindow::showDayPunches()
{
    // With no days loaded there is no current row to take the date from, so nothing happens.
    if (!m_days.isOpen() || m_days.isEmpty())
        return;
    m_punches.close();
    m_punches.setDatabase(Datos1->c());
    // The day comes from the current row of m_days, which is the row the user double-clicked.
    m_punches.setParams({{QStringLiteral("anio"), m_days.value(QStringLiteral("sanio"))},
                         {QStringLiteral("mes"), m_days.value(QStringLiteral("smes"))},
                         {QStringLiteral("dia"), m_days.value(QStringLiteral("sdia"))}});
    m_punches.open();
    // The tab switches only after the open succeeds. If the open throws, the window stays on the
    // days list.
    m_tabs->setCurrentIndex(1);
}

void EntryReviewWindow::backToDays()
{
    m_tabs->setCurrentIndex(0);
}
