/*
 * The payroll window is built around the shared PayrollData from Payroll(). Its header Pla drives
 * the record toolbar, and its lines DPla fill the receipts page. Toolbar, menu and key handlers
 * run their operation through run, so an error raised inside a p-operation is handed to
 * Messages::guard rather than left in the slot. Pending header edits are posted by
 * savePendingHeader on page changes and before most operations, so these work on the stored
 * payroll. followHeader refreshes whatever depends on the header whenever Pla or DPla changes. The
 * datasets open on the first show and close when a close is accepted.
 */
#include "payroll/windows/payroll_window.h"

#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_texts.h"
#include "payroll/windows/payroll_category_dialog.h"
#include "payroll/windows/payroll_lines_grid.h"
#include "payroll/windows/payroll_selection_dialog.h"
#include "payroll/windows/salary_book_line_dialog.h"
#include "reports/data/salary_book.h"
#include "reports/data/tdr1.h"
#include "store/user_error.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <limits>
#include <QVBoxLayout>

namespace {
// Shared by the tooltip and the status tip of the "Histórica" button.
const QString kHistoricalHint = QStringLiteral("Volver histórica la planilla seleccionada");
}

// m_payroll is bound to the object returned by Payroll(), so this window and any dialog given
// Payroll() work on the same Pla and DPla.
TFPla::TFPla(QWidget *parent) : Tamdibarra(parent), m_payroll(Payroll())
{
    setWindowTitle(QStringLiteral("Planillas"));
    setObjectName(QStringLiteral("FPla"));

    // The record toolbar's own handlers give way to the payroll's: creation goes through the
    // category dialog, deletion takes the lines with the header, "Refrescar" follows Bono 14.
    for (QAction *action : {acNew, acDelete, acRefresh})
        disconnect(action, &QAction::triggered, this, nullptr);
    connect(acNew, &QAction::triggered, this, [this] { run([this] { pAdicionar(); }); });
    connect(acDelete, &QAction::triggered, this, [this] { run([this] { pEliminar(); }); });
    connect(acRefresh, &QAction::triggered, this, [this] { run([this] { pRefrescar(); }); });
    // The search action opens the selection dialog through pBuscar.
    enableSearch([this] { pBuscar(); });
    buildToolbarButtons();

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(2, 2, 2, 2);
    m_pages = new QTabWidget(clientArea());
    m_pages->setObjectName(QStringLiteral("pcPlanilla"));
    m_pages->addTab(buildConfigPage(), QStringLiteral("Configuración General de la Planilla"));
    m_pages->addTab(buildSignaturePage(), QStringLiteral("Autorización de la Planilla"));
    m_pages->addTab(buildCorrectionPage(), QStringLiteral("Corrección de la Planilla"));
    m_pages->addTab(buildLinesPage(), QStringLiteral("Recibos Individuales Planilla"));
    layout->addWidget(m_pages);
    // The header is posted only on a real page change. m_shownPage starts at 0, the index of the
    // first page added.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index != m_shownPage)
            savePendingHeader();
        m_shownPage = index;
    });

    // Makes Pla the dataset the record toolbar works on.
    setDs1(&m_payroll.Pla);
    // A header reload, a header row change or move, and a lines reload all refresh what depends on
    // the header.
    connect(&m_payroll.Pla, &Dataset::layoutChanged, this, &TFPla::followHeader);
    connect(&m_payroll.Pla, &Dataset::rowChanged, this, &TFPla::followHeader);
    connect(&m_payroll.Pla, &Dataset::currentRowChanged, this, &TFPla::followHeader);
    connect(&m_payroll.DPla, &Dataset::layoutChanged, this, &TFPla::followHeader);
}

TFPla::~TFPla() = default;

void TFPla::buildToolbarButtons()
{
    ToolBarMdiBarra1->addSeparator();
    m_historical = new QToolButton(ToolBarMdiBarra1);
    m_historical->setObjectName(QStringLiteral("btnHistorica"));
    m_historical->setText(QStringLiteral("Histórica"));
    m_historical->setToolTip(kHistoricalHint);
    m_historical->setStatusTip(kHistoricalHint);
    m_historical->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_historical->setMinimumSize(53, 36);
    // NoFocus keeps keyboard focus, and any cell edit, in the page when the button is clicked.
    m_historical->setFocusPolicy(Qt::NoFocus);
    m_historical->setAutoRaise(true);
    m_historical->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    connect(m_historical, &QToolButton::clicked, this, [this] { run([this] { pHistorica(); }); });
    ToolBarMdiBarra1->addWidget(m_historical);

    m_print = new QToolButton(ToolBarMdiBarra1);
    m_print->setObjectName(QStringLiteral("btnImpresiones"));
    m_print->setText(QStringLiteral("Impresiones"));
    m_print->setToolTip(QStringLiteral("Impresiones"));
    m_print->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_print->setMinimumSize(53, 36);
    m_print->setFocusPolicy(Qt::NoFocus);
    m_print->setAutoRaise(true);
    m_print->setPopupMode(QToolButton::InstantPopup);
    m_print->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_printMenu = new QMenu(m_print);
    m_printMenu->setObjectName(QStringLiteral("menuImpresiones"));
    // The order of this list is the menu order.
    const QList<QPair<PrintAction, QString>> prints{
        {PrintFormat1, QStringLiteral("Planilla de sueldos Formato 1")},
        {PrintFormat2, QStringLiteral("Planilla de sueldos Formato 2")},
        {PrintFormat3, QStringLiteral("Planilla de sueldos Formato 3")},
        {PrintByDepartment, QStringLiteral("Planilla de sueldos agrupada por departamentos")},
        {PrintByPosition, QStringLiteral("Planilla de sueldos agrupada por puestos")},
        {PrintAllReceipts, QStringLiteral("Imprimir todos los recibos de la planilla")},
        {PrintSelectedReceipt, QStringLiteral("Imprimir Recibo seleccionado")},
        {PrintBono14Base, QStringLiteral("Base cálculo para planilla bono 14")},
        {PrintBono14, QStringLiteral("Planilla de Bono 14")},
        {PrintSavingsFund, QStringLiteral("Reporte de Caja de Ahorro")},
        {PrintSalaryBook, QStringLiteral("2.  Generar Libro de Salarios  de esta Planilla")},
        {PrintSalaryBookHeader, QStringLiteral("Encabezado libro de salarios")},
    };
    for (const auto &[which, caption] : prints) {
        QAction *action = m_printMenu->addAction(caption);
        // A plain local copy is captured because a lambda cannot capture a structured binding
        // before C++20.
        const PrintAction what = which;
        connect(action, &QAction::triggered, this, [this, what] { run([this, what] { pImprimir(what); }); });
        m_printActions << action;
        // These separators split the menu into five groups: formats, grouped reports, receipts,
        // Bono 14, and the rest.
        if (which == PrintFormat3 || which == PrintByPosition || which == PrintSelectedReceipt || which == PrintBono14)
            m_printMenu->addSeparator();
    }
    m_print->setMenu(m_printMenu);
    ToolBarMdiBarra1->addWidget(m_print);
}

QWidget *TFPla::pageWidget(Page page) const
{
    // Page values match the tab indices because the constructor adds the tabs in enum order.
    return m_pages->widget(int(page));
}

QPushButton *TFPla::signButton(PayrollOps::Signature which) const
{
    // QHash::value gives nullptr for a signature that has no button.
    return m_signButtons.value(int(which));
}

QLineEdit *TFPla::signatureBox(const QString &field) const
{
    // The lookup key is lower-cased, so it matches only if the hash was filled with lower-case
    // field names.
    return m_signatureBoxes.value(field.toLower());
}

QAction *TFPla::lineAction(const QString &hint) const
{
    // The match is on the tooltip, which addLineAction sets to the hint. The first match wins, and
    // nullptr means none.
    for (QAction *action : m_lineActions)
        if (action->toolTip() == hint)
            return action;
    return nullptr;
}

void TFPla::run(const std::function<void()> &handler)
{
    Messages::guard(handler, this);
}

void TFPla::showEvent(QShowEvent *event)
{
    Tamdibarra::showEvent(event);
    // The datasets open on the first show only, and later shows skip this.
    if (m_opened)
        return;
    // The flag is set before opening, so a failed open is not tried again on the next show.
    m_opened = true;
    run([this] { openDatasets(); });
}

void TFPla::openDatasets()
{
    // Back on the payroll the header held last (none at the first opening after sign-in).
    m_payroll.openPayroll(m_payroll.Pla.param(QStringLiteral("idpla")).toInt());
    // Each dataset is closed first, so it is read again even if it was already open.
    for (Dataset *ds : {&m_payroll.DPla, &m_payroll.sumdatospcor}) {
        ds->close();
        ds->open();
    }
    m_payroll.openEmployees(QDate::currentDate());
    m_pages->setCurrentIndex(ConfigPage);
    // Called once more after every open because the historical colour also depends on DPla being
    // open.
    followHeader();
}

void TFPla::closeEvent(QCloseEvent *event)
{
    Tamdibarra::closeEvent(event);
    // The base class may refuse the close; the datasets are closed only when it is accepted.
    if (!event->isAccepted())
        return;
    m_payroll.DPla.close();
    m_payroll.Pla.close();
    m_payroll.Pers2.close();
}

void TFPla::savePendingHeader()
{
    Dataset &pla = m_payroll.Pla;
    // There is nothing to save unless the header is being edited. The save runs under run, so an
    // error is handled by Messages::guard rather than thrown to the caller.
    if (!pla.isEditing())
        return;
    run([&pla] {
        pla.updateRecord();
        pla.post();
    });
}

// What depends on the header: the historical colour, the Bono 14 panel and its action.
void TFPla::followHeader()
{
    // With no payroll loaded, the header counts as neither historical nor Bono 14.
    const bool loaded = m_payroll.isPayrollLoaded();
    const bool historical = loaded && m_payroll.isHistorical();
    QPalette palette = m_historicalBox->palette();
    const bool painted = historical && m_payroll.DPla.isOpen();
    // Yellow only for a historical payroll whose lines are open. Otherwise the application's
    // Button colour restores the plain look.
    palette.setColor(QPalette::Window, painted ? QColor(Qt::yellow) : QApplication::palette().color(QPalette::Button));
    m_historicalBox->setPalette(palette);
    // The category must read exactly "BONO 14".
    const bool bono14 = loaded && m_payroll.category() == QLatin1String("BONO 14");
    // buildLinesPage may leave m_inclusionPanel null, hence the check.
    if (m_inclusionPanel)
        m_inclusionPanel->setVisible(bono14);
    if (m_recalcBono14)
        m_recalcBono14->setVisible(bono14);
}

bool TFPla::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain Delete deletes; Delete with any modifier reaches the grid as usual.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            run([this] { pEliminarRecibo(); });
            // Returning true stops the grid from also handling the key.
            return true;
        }
        // Enter during a cell edit is left to the grid to finish the edit.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !m_grid->isEditingCell()) {
            run([this] { pModificarRecibo(); });
            return true;
        }
    }
    return Tamdibarra::eventFilter(watched, event);
}

// ---- record toolbar ----

void TFPla::pAdicionar()
{
    m_payroll.hasRight(8, true);
    // The rights check comes first, and only then is the pending header posted.
    savePendingHeader();
    // The next payroll is most often of the kind shown.
    QString category = m_payroll.isPayrollLoaded() ? m_payroll.category() : QString();
    // category goes in as the suggestion and comes back as the choice; on cancel nothing is
    // created.
    if (!Tfseltipoplanilla::choose(this, &category))
        return;
    // The configuration page is shown first, so the new header's settings are in view.
    m_pages->setCurrentIndex(ConfigPage);
    PayrollOps::createPayroll(m_payroll, category);
}

void TFPla::pBuscar()
{
    savePendingHeader();
    // A result of 0 means the dialog was cancelled or had no row.
    if (const int idpla = Tfselplanilla::choose(m_payroll, this))
        PayrollOps::loadPayroll(m_payroll, idpla);
}

void TFPla::pEliminar()
{
    Dataset &pla = m_payroll.Pla;
    // A header still being inserted is only cancelled: nothing is stored yet, so no question is
    // asked.
    if (pla.isEditing() && pla.state() == Dataset::Insert) {
        pla.cancel();
        return;
    }
    m_payroll.requirePayroll();
    // The record toolbar shows on every page, the receipts' too: say that the payroll goes.
    const QString whatGoes = PayrollTexts::deletesPayroll.arg(PayrollOps::payrollWithLinesName(m_payroll));
    if (!Messages::confirm(PayrollTexts::deleteHeaderQuestion + QStringLiteral("\n\n") + whatGoes, this))
        return;
    PayrollOps::deletePayroll(m_payroll);
}

void TFPla::pRefrescar()
{
    savePendingHeader();
    const int idpla = m_payroll.payrollId();
    // The current line is remembered by DETPLAID, not by row, so the same receipt is found again
    // after the reopen. With 0, because there were no lines, the position is wherever the reopen
    // leaves it.
    const int line = m_payroll.DPla.isOpen() && !m_payroll.DPla.isEmpty()
                         ? m_payroll.DPla.value(QStringLiteral("DETPLAID")).toInt()
                         : 0;
    m_payroll.openPayroll(idpla);
    m_payroll.reopenLines();
    if (line)
        m_payroll.DPla.locate(QStringLiteral("DETPLAID"), line);
    // The inclusion list is reloaded only for Bono 14 payrolls, the only ones whose panel is
    // shown.
    if (m_payroll.isPayrollLoaded() && m_payroll.category() == QLatin1String("BONO 14"))
        m_payroll.reopenBonusInclusion();
}

void TFPla::pHistorica()
{
    savePendingHeader();
    PayrollOps::toggleHistorical(m_payroll);
}

void TFPla::pFirmar(PayrollOps::Signature which)
{
    savePendingHeader();
    PayrollOps::sign(m_payroll, which);
}

void TFPla::pImprimir(PrintAction action)
{
    // The reports read the stored payroll: a pending header edit goes first.
    savePendingHeader();
    Dataset &lines = m_payroll.DPla;
    // The salary book and its header are handled before the generic checks. The header needs a
    // current line because it prints that line's employee.
    if (action == PrintSalaryBook) {
        pImprimirLibro();
        return;
    }
    if (action == PrintSalaryBookHeader) {
        if (!m_payroll.isPayrollLoaded() || !lines.isOpen() || lines.isEmpty())
            throw UserError(PayrollTexts::noCurrentLine);
        reportModule().print_LibroSalariosEncabezado(lines.value(QStringLiteral("PERSONAL")).toInt());
        return;
    }
    // This relies on enum order: Format1 through SelectedReceipt need loaded lines, and the later
    // reports only a payroll. A value inserted mid-enum changes which check applies to it.
    if (action <= PrintSelectedReceipt) {
        if (!m_payroll.isPayrollLoaded() || !lines.isOpen() || lines.isEmpty())
            throw UserError(PayrollTexts::noPayroll);
    } else {
        m_payroll.requirePayroll();
    }
    if (action == PrintBono14Base)
        PayrollOps::checkBono14BasePrint(m_payroll);
    Tdr1 &reports = reportModule();
    const int idpla = m_payroll.payrollId();
    switch (action) {
    case PrintFormat1: reports.print_planilla1(idpla); break;
    case PrintFormat2: reports.print_planilla2(idpla); break;
    case PrintFormat3: reports.print_planilla3(idpla); break;
    case PrintByDepartment: reports.print_planillaDep(idpla); break;
    case PrintByPosition: reports.print_planillaPts(idpla); break;
    // From 0 to Tdr1::allLines prints every receipt of the payroll.
    case PrintAllReceipts: reports.print_Recibo1(idpla, 0, Tdr1::allLines); break;
    case PrintSelectedReceipt: {
        const int line = lines.value(QStringLiteral("DETPLAID")).toInt();
        // The same line as first and last prints just that one receipt.
        reports.print_Recibo1(idpla, line, line);
        break;
    }
    case PrintBono14Base:
        reports.print_base_caculo_bono14(idpla, m_payroll.Pla.value(QStringLiteral("Anio")).toInt(),
                                      m_payroll.bonusPeriodStart(), m_payroll.bonusPeriodEnd());
        break;
    case PrintBono14: reports.print_planilla_bono14(idpla); break;
    case PrintSavingsFund: reports.print_caja_ahorro(idpla); break;
    // Listed only so that the switch names every value; both cases returned above.
    case PrintSalaryBook:
    case PrintSalaryBookHeader: break;
    }
}

void TFPla::pImprimirLibro()
{
    // Walks the lines in row order and asks about each employee: Stop ends the walk, Skip goes on
    // to the next line. The starting row is restored afterwards when it is still a valid row.
    m_payroll.requirePayroll();
    Tdr1 &reports = reportModule();
    Dataset &lines = m_payroll.DPla;
    const int year = m_payroll.Pla.value(QStringLiteral("Anio")).toInt();
    const int kept = lines.row();
    // One dialog is reused for every line.
    Tfimplibro ask(this);
    for (int row = 0; row < lines.recordCount(); ++row) {
        // Moving the dataset makes value() below read this line.
        lines.moveTo(row);
        ask.setEmployee(lines.value(QStringLiteral("bPersonal")).toString());
        ask.exec();
        if (ask.answer() == Tfimplibro::Stop)
            break;
        if (ask.answer() == Tfimplibro::Skip)
            continue;
        // The worker's rows are numbered first, so that a line never numbered has its row too.
        const int codemp = lines.value(QStringLiteral("PERSONAL")).toInt();
        SalaryBook::numberLines(m_payroll.Pla.database(), codemp, year);
        reports.print_LibroSalariosLineaPlanilla(codemp, year, lines.value(QStringLiteral("DETPLAID")).toInt());
    }
    if (kept >= 0 && kept < lines.recordCount())
        lines.moveTo(kept);
}
