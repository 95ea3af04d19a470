/*
 * A modal list of one year's payrolls for picking one. The year spin box drives requery, which
 * reopens the list dataset against the payroll database with the year as its parameter and then
 * decides whether "Aceptar" is enabled. The constructor moves the list to the payroll currently
 * loaded, if there is one. choose creates the dialog, runs it and returns the current row's IDPLA,
 * or 0 on cancel or an empty list.
 */
#include "payroll/windows/payroll_selection_dialog.h"

#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/data/payroll_texts.h"
#include "grid/selection_grid_colors.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// m_payroll is held by reference, so the PayrollData passed in must outlive the dialog.
Tfselplanilla::Tfselplanilla(PayrollData &payroll, QWidget *parent) : Tadibtns(parent), m_payroll(payroll)
{
    setWindowTitle(QStringLiteral("Seleccionar planilla"));
    setObjectName(QStringLiteral("fselplanilla"));
    resize(640, 420);

    m_list.setSql(PayrollOps::payrollListSql());
    m_list.setReadOnly(true);
    // The quick search finds "Sueldos de Noviembre" from "noviembre", as a clerk types.
    m_list.setFilterCaseInsensitive(true);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    auto *yearLabel = new QLabel(QStringLiteral("Año"));
    m_year = new QSpinBox;
    // QSpinBox clamps to this range, so a year outside 1900 to 9999 given to setYear lists the
    // nearest bound's year instead.
    m_year->setRange(1900, 9999);
    // The value is set before the valueChanged connection, so no requery runs here; the explicit
    // requery below opens the list the first time.
    m_year->setValue(QDate::currentDate().year());
    m_year->setFixedWidth(80);
    yearLabel->setBuddy(m_year);
    top->addWidget(yearLabel);
    top->addWidget(m_year);
    top->addStretch();
    layout->addLayout(top);

    m_grid = new tDBGrid7;
    m_grid->setReadOnly(true);
    m_grid->setDataset(&m_list);
    m_grid->addColumn(QStringLiteral("IDPLA"), QStringLiteral("Código"), 60);
    m_grid->addColumn(QStringLiteral("FECHA"), QStringLiteral("Fecha"), 85);
    m_grid->addColumn(QStringLiteral("CODCATEGORIA"), QStringLiteral("Categoría"), 110);
    m_grid->addColumn(QStringLiteral("Titulo_Planilla"), QStringLiteral("Título"), 250);
    // addColumn returns the column's index, which is captured so that the delegate colours only
    // this column.
    const int stateColumn = m_grid->addColumn(QStringLiteral("ESTADO"), QStringLiteral("ESTADO"), 90);
    // The ESTADO field index is looked up on each call. When the field is missing (f < 0), or the
    // state is not the editing text, nullopt leaves the default colours.
    m_grid->setItemDelegate(new SelectionGridColors(m_grid, [this, stateColumn](int row, int column) -> std::optional<CellColors> {
        const int f = m_list.fieldIndex(QStringLiteral("ESTADO"));
        if (column == stateColumn && f >= 0 && m_list.textAt(row, f) == PayrollTexts::stateEditing)
            return CellColors{Qt::yellow, Qt::black};
        return std::nullopt;
    }));
    layout->addWidget(m_grid, 1);

    connect(m_year, &QSpinBox::valueChanged, this, &Tfselplanilla::requery);
    // A double click on a closed or empty list does nothing, matching the disabled "Aceptar".
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_list.isOpen() && !m_list.isEmpty())
            accept();
    });
    // Recomputes the button whenever the dataset reports a layout change, not only after requery.
    connect(&m_list, &Dataset::layoutChanged, this, &Tfselplanilla::updateAccept);
    requery();
    // On the payroll shown in the window, so that OK alone keeps it.
    if (payroll.isPayrollLoaded()) {
        const int idpla = payroll.payrollId();
        // setYear always leads to a requery of the list, either through valueChanged or directly.
        setYear(payroll.Pla.value(QStringLiteral("Anio")).toInt());
        // If opening the list failed inside requery, it stays closed, so locate is attempted only
        // on an open list.
        if (m_list.isOpen())
            m_list.locate(QStringLiteral("IDPLA"), idpla);
    }
}

Tfselplanilla::~Tfselplanilla() = default;

int Tfselplanilla::year() const { return m_year->value(); }

void Tfselplanilla::setYear(int year)
{
    // When the year is unchanged, setValue would emit no valueChanged signal, so the list is
    // requeried directly instead.
    if (year == m_year->value())
        requery();
    else
        m_year->setValue(year);   // requeries
}

void Tfselplanilla::requery()
{
    // The database is set again on every reopen from m_payroll. updateAccept runs after the guard
    // whether or not the open succeeded, so a failed open leaves "Aceptar" disabled.
    Messages::guard(
        [this] {
            m_list.close();
            m_list.setDatabase(m_payroll.db());
            m_list.setParam(QStringLiteral("anio"), m_year->value());
            m_list.open();
        },
        this);
    updateAccept();
}

void Tfselplanilla::updateAccept() { btnAceptar->setEnabled(m_list.isOpen() && !m_list.isEmpty()); }

int Tfselplanilla::selectedPayrollId() const
{
    // Returning 0 for no row lets callers treat the result as a boolean, as the `if` in the
    // header's example does.
    return m_list.isOpen() && !m_list.isEmpty() ? m_list.value(QStringLiteral("IDPLA")).toInt() : 0;
}

int Tfselplanilla::choose(PayrollData &payroll, QWidget *parent)
{
    Tfselplanilla dialog(payroll, parent);
    // The dialog lives on the stack, so the id is read before it is destroyed.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedPayrollId() : 0;
}
