// The payroll window's receipts page: the lines grid and every operation on the lines.
#include "payroll/windows/payroll_window.h"

#include "app/kit/employee_picker.h"
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_texts.h"
#include "payroll/windows/bank_transfer_dialog.h"
#include "payroll/windows/bonus_dialogs.h"
#include "payroll/windows/bulk_progress.h"
#include "payroll/windows/copy_columns_dialog.h"
#include "payroll/windows/department_selection_dialog.h"
#include "payroll/windows/payroll_lines_grid.h"
#include "payroll/windows/receipt_window.h"
#include "store/user_error.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

// Each line action runs its handler under run and is recorded in m_lineActions, which lineAction
// searches by hint; hints must stay distinct for that search to find the right action.
QAction *TFPla::addLineAction(QToolBar *bar, const QString &caption, const QString &hint,
                              const std::function<void()> &handler)
{
    QAction *action = bar->addAction(caption);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    connect(action, &QAction::triggered, this, [this, handler] { run(handler); });
    m_lineActions << action;
    return action;
}

QWidget *TFPla::buildLinesPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto *bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("tbRecibos"));
    // Text only; separators group generation, editing, export and the bonus tools.
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    using Mode = PayrollOps::GenerationMode;
    addLineAction(bar, QStringLiteral("Quincenal"), QStringLiteral("Generar Planilla Quincenal"),
                  [this] { pGenerar(Mode::HalfMonth); });
    addLineAction(bar, QStringLiteral("Mensual"), QStringLiteral("Generar Planilla Mensual"),
                  [this] { pGenerar(Mode::Month); });
    addLineAction(bar, QStringLiteral("Bono 14"), QStringLiteral("Generar Planilla de Bono 14"),
                  [this] { pGenerarBono14(); });
    addLineAction(bar, QStringLiteral("Aguinaldo"), QStringLiteral("Generar Planilla de Aguinaldos"),
                  [this] { pGenerarAguinaldo(); });
    bar->addSeparator();
    addLineAction(bar, QStringLiteral("Agregar"), QStringLiteral("Agregar recibo individual"),
                  [this] { pAgregarRecibo(); });
    addLineAction(bar, QStringLiteral("Modificar"), QStringLiteral("MODIFICAR el recibo seleccionado"),
                  [this] { pModificarRecibo(); });
    addLineAction(bar, QStringLiteral("Eliminar"), QStringLiteral("Eliminar seleccionados"),
                  [this] { pEliminarSeleccionados(); });
    addLineAction(bar, QStringLiteral("Días"), QStringLiteral("Cambiar Dias Trabajados"),
                  [this] { pCambiarDiasTrabajados(); });
    addLineAction(bar, QStringLiteral("Eliminar Todos"), QStringLiteral("Eliminar Todos los Recibos de la Planilla"),
                  [this] { pEliminarTodos(); });
    bar->addSeparator();
    addLineAction(bar, QStringLiteral("Copiar"), QStringLiteral("Copiar datos al portapapeles"),
                  [this] { pCopiarPortapapeles(); });
    addLineAction(bar, QStringLiteral("ACTUALIZAR"), QStringLiteral("Actualizar todos los Recibos de la Planilla"),
                  [this] { pActualizarTodos(); });
    addLineAction(bar, QStringLiteral("Excel"), QStringLiteral("Exportar a excel"), [this] { pExportarTransferencia(); });
    bar->addSeparator();
    addLineAction(bar, QStringLiteral("Detalle Aguinaldo"), QStringLiteral("Ver detalle de recibo de aguinaldo"),
                  [this] { pDetalleAguinaldo(); });
    // Kept so that followHeader can show it for Bono 14 payrolls only; it starts hidden.
    m_recalcBono14 = addLineAction(bar, QStringLiteral("Recalcular"), QStringLiteral("Recalcular Bono 14"),
                                   [this] { pRecalcularBono14(); });
    m_recalcBono14->setVisible(false);
    // Recalculating the selected line stays visible for every category.
    addLineAction(bar, QStringLiteral("Recalcular Sel."), QStringLiteral("Recalcular bono 14 Seleccionado"),
                  [this] { pRecalcularBono14Seleccionado(); });
    m_linesBar = bar;
    layout->addWidget(bar);

    auto *body = new QHBoxLayout;
    m_grid = new tDBGrid7(page);
    setupPayrollLinesGrid(m_grid, &m_payroll.DPla);
    // Enter opens the receipt here instead of moving on, as the control preparation would make it.
    m_grid->setTag(1);
    // The window filters the grid's keys in eventFilter: Delete deletes the current receipt and
    // Enter opens it.
    m_grid->installEventFilter(this);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { run([this] { pModificarRecibo(); }); });
    body->addWidget(m_grid, 1);
    m_inclusionPanel = buildInclusionPanel();
    // When buildInclusionPanel gives no panel, the grid takes the whole row.
    if (m_inclusionPanel) {
        m_inclusionPanel->setVisible(false);
        body->addWidget(m_inclusionPanel);
    }
    layout->addLayout(body, 1);
    return page;
}

QList<int> TFPla::selectedLines() const
{
    Dataset &lines = m_payroll.DPla;
    // A closed or empty DPla gives an empty list, which every caller treats as nothing to do.
    if (!lines.isOpen() || lines.isEmpty())
        return {};
    const int id = lines.fieldIndex(QStringLiteral("DETPLAID"));
    // Without a selection model, no rows count as marked.
    const QModelIndexList marked = m_grid->selectionModel() ? m_grid->selectionModel()->selectedRows()
                                                            : QModelIndexList();
    // With zero or one marked row, the current line is used even when the single marked row is
    // another one. For example, row 7 marked with the cursor on row 3 gives row 3's id.
    if (marked.size() < 2)
        return {lines.value(QStringLiteral("DETPLAID")).toInt()};
    QList<int> rows;
    for (const QModelIndex &index : marked)
        rows << index.row();
    // Sorting by grid row returns the ids in display order rather than click order. Each grid row
    // is read as the same row of DPla.
    std::sort(rows.begin(), rows.end());
    QList<int> out;
    for (const int row : rows)
        out << lines.valueAt(row, id).toInt();
    return out;
}

namespace {

// What a generator says before it asks for departments: true when it may go on.
bool generationReady(PayrollOps::GenerationCheck check, QWidget *parent)
{
    // NoPayroll gives an information message and HasLines an error; both stop the generator.
    switch (check) {
    case PayrollOps::GenerationCheck::NoPayroll:
        Messages::info(PayrollTexts::addPayrollFirst, parent);
        return false;
    case PayrollOps::GenerationCheck::HasLines:
        Messages::error(PayrollTexts::linesAlreadyEntered, parent);
        return false;
    case PayrollOps::GenerationCheck::Ready:
        break;
    }
    return true;
}

// A delete question with what goes said under it.
QString withWhatGoes(const QString &question, const QString &whatGoes)
{
    return question + QStringLiteral("\n\n") + whatGoes;
}

// The employees of these lines, one a line; a long selection ends with how many more.
QString lineNames(Dataset &lines, const QList<int> &detplaids)
{
    // At most 15 names are listed. For example, 20 ids that are all loaded give 15 names and "...
    // y 5 más". Ids not found among the loaded rows are not named and count toward that figure.
    constexpr int shown = 15;
    const int id = lines.fieldIndex(QStringLiteral("DETPLAID"));
    const int name = lines.fieldIndex(QStringLiteral("bPersonal"));
    const QSet<int> wanted(detplaids.cbegin(), detplaids.cend());
    QStringList out;
    for (int row = 0; row < lines.recordCount() && out.size() < shown; ++row)
        if (wanted.contains(lines.valueAt(row, id).toInt()))
            out << QStringLiteral("  %1").arg(lines.textAt(row, name));
    if (detplaids.size() > out.size())
        out << QStringLiteral("  ... y %1 más").arg(detplaids.size() - out.size());
    return out.join(QLatin1Char('\n'));
}

// What goes with one line: its number, its employee (found by the number, not the current row)
// and its payroll.
QString oneLineGoes(PayrollData &payroll, int detplaid)
{
    Dataset &lines = payroll.DPla;
    const int id = lines.fieldIndex(QStringLiteral("DETPLAID"));
    QString employee;
    // Stops at the first match; an id that is not loaded leaves the employee text empty.
    for (int row = 0; row < lines.recordCount() && employee.isEmpty(); ++row)
        if (lines.valueAt(row, id).toInt() == detplaid)
            employee = lines.textAt(row, lines.fieldIndex(QStringLiteral("bPersonal")));
    // The line number fills the first placeholder, then the employee and the payroll name fill the
    // next two.
    return PayrollTexts::deletesLine.arg(detplaid).arg(employee, PayrollOps::payrollName(payroll));
}

} // namespace

void TFPla::pGenerar(PayrollOps::GenerationMode mode)
{
    savePendingHeader();
    if (!generationReady(PayrollOps::checkRegularGeneration(m_payroll), this))
        return;
    QList<PayrollOps::DepartmentRow> rows;
    if (!Tfseldepto::choose(m_payroll, this, &rows))
        return;
    {
        // The progress window is scoped to this block, so it closes before the page switch.
        BulkProgress progress(PayrollTexts::generatingLabel, rows.size());
        PayrollOps::generateLines(m_payroll, mode, rows, progress.reporter());
    }
    m_pages->setCurrentIndex(LinesPage);
}

void TFPla::pAgregarRecibo()
{
    savePendingHeader();
    // The check runs before an employee is picked, so a refusal comes before any picking.
    PayrollOps::checkAddReceipt(m_payroll);
    const int codemp = pickEmployee(this);
    // 0 from the picker means no employee was chosen.
    if (!codemp)
        return;
    const EmployeePay pay = PayrollOps::employeePay(m_payroll, codemp);
    // Only a Laborando of 0 asks whether to add the receipt anyway.
    if (pay.Laborando == 0 && !Messages::confirm(PayrollTexts::notWorkingQuestion, this))
        return;
    const int line = PayrollOps::addReceipt(m_payroll, codemp);
    // The new line opens straight in the receipt editor.
    Tfrecibo::editLine(m_payroll, line, this);
}

void TFPla::pModificarRecibo()
{
    Dataset &lines = m_payroll.DPla;
    // Here an empty list is refused with a message; pEliminarRecibo, reached through the Delete
    // key, just returns.
    if (!lines.isOpen() || lines.isEmpty())
        throw UserError(PayrollTexts::noLinesToEdit);
    Tfrecibo::editLine(m_payroll, lines.value(QStringLiteral("DETPLAID")).toInt(), this);
}

void TFPla::pEliminarRecibo()
{
    Dataset &lines = m_payroll.DPla;
    if (!lines.isOpen() || lines.isEmpty())
        return;
    const int line = lines.value(QStringLiteral("DETPLAID")).toInt();
    // The question names the employee found by line number, not by the current row.
    if (!Messages::confirm(withWhatGoes(PayrollTexts::deleteLineQuestion, oneLineGoes(m_payroll, line)), this))
        return;
    PayrollOps::deleteLines(m_payroll, {line});
}

void TFPla::pEliminarSeleccionados()
{
    m_payroll.requirePayroll();
    m_payroll.hasRight(8, true);
    const QList<int> lines = selectedLines();
    if (lines.isEmpty())
        return;
    // A single line uses the one-line text; several show the count and up to 15 names.
    const QString whatGoes =
        lines.size() == 1
            ? oneLineGoes(m_payroll, lines.first())
            : PayrollTexts::deletesLines.arg(lines.size())
                  .arg(PayrollOps::payrollName(m_payroll), lineNames(m_payroll.DPla, lines));
    if (!Messages::confirm(withWhatGoes(PayrollTexts::deleteSelectedQuestion, whatGoes), this))
        return;
    // The progress window stays up while deleteLines runs.
    BulkProgress progress(PayrollTexts::updatingLabel, lines.size());
    PayrollOps::deleteLines(m_payroll, lines);
}

void TFPla::pCambiarDiasTrabajados()
{
    m_payroll.requirePayroll();
    m_payroll.hasRight(8, true);
    // The question comes before the days are asked for; a cancelled or empty answer stops without
    // a message.
    if (!Messages::confirm(PayrollTexts::changeDaysQuestion, this))
        return;
    QString answer;
    if (!Messages::service().inputText(this, PayrollTexts::changeDaysTitle, PayrollTexts::changeDaysPrompt, &answer)
        || answer.isEmpty())
        return;
    int days = 0;
    if (!PayrollOps::parseDaysWorked(answer, &days)) {
        Messages::error(PayrollTexts::wrongDays, this);
        return;
    }
    // The selection is read after both dialogs, so it is what is marked at that moment.
    const QList<int> lines = selectedLines();
    if (lines.isEmpty())
        return;
    BulkProgress progress(PayrollTexts::updatingLabel, lines.size());
    PayrollOps::changeDaysWorked(m_payroll, lines, days);
}

void TFPla::pEliminarTodos()
{
    m_payroll.requirePayroll();
    m_payroll.hasRight(8, true);
    // The count comes from the stored lines of this payroll, not from the loaded rows.
    const QString whatGoes = PayrollTexts::deletesAllLines.arg(m_payroll.storedLineCount(m_payroll.payrollId()))
                                 .arg(PayrollOps::payrollName(m_payroll));
    if (!Messages::confirm(withWhatGoes(PayrollTexts::deleteAllQuestion, whatGoes), this))
        return;
    // For a historical payroll, the refusal comes after the question has been answered.
    if (m_payroll.isHistorical()) {
        Messages::error(PayrollTexts::historicalBulk, this);
        return;
    }
    PayrollOps::deleteAllLines(m_payroll);
    Messages::info(PayrollTexts::doneNotice, this);
}

void TFPla::pCopiarPortapapeles()
{
    // The dialog returns the checked titles, and linesClipboardText matches them back to fields
    // through this same column list.
    const auto columns = payrollLineColumns();
    QStringList titles;
    for (const auto &column : columns)
        titles << column.second;
    Tfselcolumnas dialog(titles, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList checked = dialog.checkedTitles();
    if (checked.isEmpty())
        throw UserError(QStringLiteral("No realízó la selecciona de ninguna columna..."));
    QApplication::clipboard()->setText(linesClipboardText(m_payroll.DPla, columns, checked));
}

void TFPla::pActualizarTodos()
{
    savePendingHeader();
    m_payroll.requirePayroll();
    m_payroll.hasRight(8, true);
    // The progress total is the number of loaded lines.
    BulkProgress progress(PayrollTexts::updatingLabel, m_payroll.DPla.recordCount());
    PayrollOps::updateAllLines(m_payroll, progress.reporter());
}

void TFPla::pAplicarTransferencia()
{
    savePendingHeader();
    m_payroll.requirePayroll();
    m_payroll.hasRight(8, true);
    if (!Messages::confirm(PayrollTexts::transferQuestion, this))
        return;
    PayrollOps::applyTransferToAllLines(m_payroll);
    Messages::info(PayrollTexts::madeNotice, this);
}

void TFPla::pExportarTransferencia()
{
    savePendingHeader();
    m_payroll.requirePayroll();
    // Asked first, so that the clerk can stop and fill the accounts in before anything else.
    const QStringList missing = PayrollOps::withoutAccount(PayrollOps::bankTransferRows(m_payroll));
    // The names without an account appear one per line in the question; declining stops before any
    // other dialog.
    if (!missing.isEmpty()
        && !Messages::confirm(PayrollTexts::withoutAccountQuestion.arg(missing.join(QLatin1Char('\n'))), this))
        return;
    Tfconfigtransferencia dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = Messages::service().saveFileName(this, QStringLiteral("Guardar archivo de transferencia"),
                                                          QString(), QStringLiteral("Formato Excel (*.CSV)"));
    if (path.isEmpty())
        return;
    // A suffix is added only when there is none: "pago" becomes "pago.CSV", while "pago.txt" is
    // kept.
    const QString file = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".CSV") : path;
    // Left out only when the clerk was asked: an account emptied since is refused, not dropped.
    const int written = PayrollOps::writeBankTransferFile(m_payroll, dialog.debitAccount(), dialog.payDate(), file,
                                                          &m_transferReference, !missing.isEmpty());
    // Said, as the command line says it: a clerk must know the file is there before sending it.
    Messages::info(QStringLiteral("Archivo de transferencia escrito: %1 recibos en %2.")
                       .arg(written)
                       .arg(QDir::toNativeSeparators(file)),
                   this);
}

void TFPla::pGenerarBono14()
{
    savePendingHeader();
    if (!generationReady(PayrollOps::checkBono14Generation(m_payroll), this))
        return;
    // The header is prepared before the department choice, so cancelling later leaves that
    // preparation in place.
    PayrollOps::prepareBono14Header(m_payroll);
    QList<PayrollOps::DepartmentRow> rows;
    if (!Tfseldepto::choose(m_payroll, this, &rows))
        return;
    // At least one department must be checked.
    if (!std::any_of(rows.begin(), rows.end(), [](const PayrollOps::DepartmentRow &r) { return r.checked; }))
        throw UserError(PayrollTexts::noDepartment);
    // Cancelling the dates dialog stops the generation before any line is made.
    if (!Tffechasbono14::choose(m_payroll, this))
        return;
    {
        BulkProgress progress(PayrollTexts::waitLabel, rows.size());
        PayrollOps::generateBono14(m_payroll, rows, progress.reporter());
    }
    m_pages->setCurrentIndex(LinesPage);
}

void TFPla::pGenerarAguinaldo()
{
    savePendingHeader();
    if (!generationReady(PayrollOps::checkAguinaldoGeneration(m_payroll), this))
        return;
    QList<PayrollOps::DepartmentRow> rows;
    if (!Tfseldepto::choose(m_payroll, this, &rows))
        return;
    if (!std::any_of(rows.begin(), rows.end(), [](const PayrollOps::DepartmentRow &r) { return r.checked; }))
        throw UserError(PayrollTexts::noDepartment);
    // Unlike Bono 14, the aguinaldo header is prepared only after the departments are chosen and
    // checked.
    PayrollOps::prepareAguinaldoHeader(m_payroll);
    {
        BulkProgress progress(PayrollTexts::generatingLabel, rows.size());
        PayrollOps::generateAguinaldo(m_payroll, rows, progress.reporter());
    }
    m_pages->setCurrentIndex(LinesPage);
}

void TFPla::pRecalcularBono14()
{
    savePendingHeader();
    m_payroll.requirePayroll();
    // The progress total is the number of loaded lines.
    BulkProgress progress(PayrollTexts::updatingLabel, m_payroll.DPla.recordCount());
    PayrollOps::recalculateBono14(m_payroll, progress.reporter());
}

void TFPla::pRecalcularBono14Seleccionado()
{
    savePendingHeader();
    m_payroll.requirePayroll();
    Dataset &lines = m_payroll.DPla;
    if (!lines.isOpen() || lines.isEmpty())
        throw UserError(PayrollTexts::noCurrentLine);
    // Only the current line is recalculated.
    PayrollOps::recalculateBono14Line(m_payroll, lines.value(QStringLiteral("DETPLAID")).toInt());
}

void TFPla::pDetalleAguinaldo()
{
    Tfdetalleaguinaldo dialog(m_payroll, this);
    dialog.exec();
}

QWidget *TFPla::buildInclusionPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlIncluirBono14"));
    panel->setFixedWidth(480);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("PLANILLAS QUE SE INCLUYEN"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_inclusionGrid = new tDBGrid7(panel);
    m_inclusionGrid->setObjectName(QStringLiteral("gridIncluirBono14"));
    m_inclusionGrid->setDataset(&m_payroll.qincbono14);
    m_inclusionGrid->addColumn(QStringLiteral("IDPLA"), QStringLiteral("Código"), 55);
    m_inclusionGrid->addColumn(QStringLiteral("FECHA"), QStringLiteral("Fecha"), 80);
    m_inclusionGrid->addColumn(QStringLiteral("CODCATEGORIA"), QStringLiteral("Tipo"), 80);
    m_inclusionGrid->addColumn(QStringLiteral("Anio"), QStringLiteral("Año"), 40);
    m_inclusionGrid->addColumn(QStringLiteral("Mes"), QStringLiteral("Mes"), 35);
    // The index is kept so the column can be fetched, changed and written back.
    const int mark = m_inclusionGrid->addColumn(QStringLiteral("bono14_incluir"), QStringLiteral("Incluir en el BONO 14"), 70,
                                                Qt::AlignCenter);
    GridColumn markColumn = m_inclusionGrid->column(mark);
    markColumn.hasFont = true;
    markColumn.font = bold;
    // The cell is chosen from this list of values, "SI" and "NO".
    markColumn.pickList = {QStringLiteral("SI"), QStringLiteral("NO")};
    m_inclusionGrid->setColumn(mark, markColumn);
    // Cents always, as on the receipts: 3000 reads as a different amount than 3,000.00.
    m_payroll.qincbono14.setDisplayFormat(QStringLiteral("Salario"), QStringLiteral("###,###,##0.00"));
    const int salary = m_inclusionGrid->addColumn(QStringLiteral("Salario"), QStringLiteral("Salario"), 80,
                                                  Qt::AlignRight | Qt::AlignVCenter);
    // The same fetch, change and setColumn pattern as the mark column, making the salary bold.
    GridColumn salaryColumn = m_inclusionGrid->column(salary);
    salaryColumn.hasFont = true;
    salaryColumn.font = bold;
    m_inclusionGrid->setColumn(salary, salaryColumn);
    layout->addWidget(m_inclusionGrid, 1);
    return panel;
}
