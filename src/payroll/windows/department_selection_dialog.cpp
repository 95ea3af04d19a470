/*
 * Builds a list of department names with check boxes. Each item keeps its department id under
 * Qt::UserRole. pCargar clears the list and refills it from PayrollOps::departmentRows on every
 * show, so ticks set before the dialog is shown do not survive. rows() reads the items back as
 * DepartmentRow values. choose() runs the dialog modally and copies those rows out only on OK.
 */
#include "payroll/windows/department_selection_dialog.h"

#include "controls/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Tfseldepto::Tfseldepto(PayrollData &payroll, QWidget *parent) : Tadibtns(parent), m_payroll(payroll)
{
    setWindowTitle(QStringLiteral("Seleccionar departamentos"));
    setObjectName(QStringLiteral("fseldepto"));
    resize(380, 440);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("Departamentos"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_list = new QListWidget;
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAlternatingRowColors(true);
    layout->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    m_selectAll = new QPushButton(QStringLiteral("Seleccionar todos"));
    m_selectNone = new QPushButton(QStringLiteral("Deseleccionar todos"));
    for (QPushButton *button : {m_selectAll, m_selectNone}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_selectAll, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(m_selectNone, &QPushButton::clicked, this, [this] { setAllChecked(false); });
}

void Tfseldepto::pCargar()
{
    // Without the clear, a second show would add every department a second time.
    m_list->clear();
    Messages::guard(
        [this] {
            for (const PayrollOps::DepartmentRow &row : PayrollOps::departmentRows(m_payroll)) {
                auto *item = new QListWidgetItem(row.name, m_list);
                // The id lives only in the item; rows() reads it back with toInt(), which gives 0
                // for an item without one.
                item->setData(Qt::UserRole, row.id);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
            }
        },
        this);
}

void Tfseldepto::showEvent(QShowEvent *event)
{
    // The list is loaded before the base handler runs, so it is already full when the dialog
    // appears.
    pCargar();
    Tadibtns::showEvent(event);
}

void Tfseldepto::setAllChecked(bool checked)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<PayrollOps::DepartmentRow> Tfseldepto::rows() const
{
    QList<PayrollOps::DepartmentRow> out;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *item = m_list->item(i);
        // Unticked rows are kept, with checked false; callers see every department, not only the
        // chosen ones.
        out << PayrollOps::DepartmentRow{item->data(Qt::UserRole).toInt(), item->text(),
                                         item->checkState() == Qt::Checked};
    }
    return out;
}

QList<int> Tfseldepto::checkedIds() const
{
    QList<int> ids;
    // Built on rows(), so the ids keep the list order.
    for (const PayrollOps::DepartmentRow &row : rows())
        if (row.checked)
            ids << row.id;
    return ids;
}

// `rows` must point to a list; on Cancel it is left untouched.
bool Tfseldepto::choose(PayrollData &payroll, QWidget *parent, QList<PayrollOps::DepartmentRow> *rows)
{
    Tfseldepto dialog(payroll, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *rows = dialog.rows();
    return true;
}
