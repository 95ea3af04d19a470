/*
 * Two payroll dialogs: one asks for the bonus period and stores it on the payroll header through
 * PayrollOps::setBonusPeriod; the other is a read-only grid of the monthly amounts behind an
 * aguinaldo, filled by PayrollOps::openAguinaldoDetail. The period dialog starts from the header's
 * dates, falls back to a proposed period, and closes only once the store succeeds.
 */
#include "payroll/windows/bonus_dialogs.h"

#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_operations.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Both period boxes look the same: day/month/year with a calendar popup, starting at the given
// date.
QDateEdit *dateBox(const QDate &date)
{
    auto *edit = new QDateEdit;
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setDate(date);
    return edit;
}
}

Tffechasbono14::Tffechasbono14(PayrollData &payroll, QWidget *parent) : Tadibtns(parent), m_payroll(payroll)
{
    setWindowTitle(QStringLiteral("Seleccionar fechas para bono 14"));
    setObjectName(QStringLiteral("ffechasbono14"));
    auto *layout = new QVBoxLayout(clientArea());
    auto *heading = new QLabel(QStringLiteral("ESTABLEZCA LAS FECHAS PARA EL BONO 14"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto *form = new QFormLayout;
    // The header's period, or the one the law gives the payroll's date.
    QDate from = payroll.bonusPeriodStart();
    QDate to = payroll.bonusPeriodEnd();
    const auto proposed = PayrollOps::proposedBonusPeriod(payroll.category(),
                                                          payroll.Pla.value(QStringLiteral("FECHA")).toDate());
    // Each end falls back on its own. A header with only a start keeps that start and takes just
    // the proposed end, which is computed from the category and the header's FECHA.
    if (!from.isValid())
        from = proposed.first;
    if (!to.isValid())
        to = proposed.second;
    m_from = dateBox(from);
    m_from->setObjectName(QStringLiteral("deFechaInicial"));
    m_to = dateBox(to);
    m_to->setObjectName(QStringLiteral("deFechaFinal"));
    form->addRow(QStringLiteral("Fecha Inicial"), m_from);
    form->addRow(QStringLiteral("Fecha Final"), m_to);
    layout->addLayout(form);
}

void Tffechasbono14::accept()
{
    // When setBonusPeriod throws, the dialog stays open with the dates as typed. Nothing closes
    // until the period has been stored.
    if (Messages::guard([this] { PayrollOps::setBonusPeriod(m_payroll, m_from->date(), m_to->date()); }, this))
        Tadibtns::accept();
}

// Runs the dialog modally on the stack. True means the period was stored.
bool Tffechasbono14::choose(PayrollData &payroll, QWidget *parent)
{
    Tffechasbono14 dialog(payroll, parent);
    return dialog.exec() == QDialog::Accepted;
}

Tfdetalleaguinaldo::Tfdetalleaguinaldo(PayrollData &payroll, QWidget *parent) : Tadia(parent)
{
    setWindowTitle(QStringLiteral("Detalle de aguinaldo"));
    setObjectName(QStringLiteral("fdetalleaguinaldo"));
    resize(760, 420);
    // The detail dataset is opened before the display formats and the grid are attached to it.
    PayrollOps::openAguinaldoDetail(payroll, m_detail);
    m_detail.setDisplayFormat(QStringLiteral("AnioMes"), QStringLiteral("####-##"));
    for (const char *amount : {"oOrdi", "oExtra", "iBonifi", "iOtrosIng", "iOtBonifi"})
        m_detail.setDisplayFormat(QLatin1String(amount), QStringLiteral("###,###,##0.00"));
    auto *layout = new QVBoxLayout(this);
    m_grid = new tDBGrid7(this);
    m_grid->setObjectName(QStringLiteral("gridDetalleAguinaldo"));
    m_grid->setReadOnly(true);
    m_grid->setDataset(&m_detail);
    m_grid->addColumn(QStringLiteral("AnioMes"), QStringLiteral("Año-Mes"), 70);
    m_grid->addColumn(QStringLiteral("FECHA"), QStringLiteral("Fecha"), 85);
    m_grid->addColumn(QStringLiteral("oOrdi"), QStringLiteral("Ordinario"), 95);
    m_grid->addColumn(QStringLiteral("oExtra"), QStringLiteral("Extra"), 95);
    m_grid->addColumn(QStringLiteral("iBonifi"), QStringLiteral("Bonificación"), 95);
    m_grid->addColumn(QStringLiteral("iOtrosIng"), QStringLiteral("Otros Ingresos"), 95);
    m_grid->addColumn(QStringLiteral("iOtBonifi"), QStringLiteral("Otras bonificaciones"), 120);
    m_grid->setShowFooter(true);
    // The footer totals the five amount columns shown in the grid.
    m_grid->setSumFields(QStringLiteral("oOrdi, oExtra, iBonifi, iOtrosIng, iOtBonifi"));
    m_grid->setNombreUnicoArchivo(QLatin1String(layoutName));
    layout->addWidget(m_grid);
}

Tfdetalleaguinaldo::~Tfdetalleaguinaldo() = default;
