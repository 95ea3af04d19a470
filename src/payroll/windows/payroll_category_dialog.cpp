/*
 * Fills a one-column tree with PayrollOps::creationCategories() and makes the first row current.
 * category() gives the current row's text only while that row is selected. choose() moves the
 * selection to the caller's category, runs the dialog modally, and hands back the choice only on
 * OK with a row selected.
 */
#include "payroll/windows/payroll_category_dialog.h"

#include "payroll/data/payroll_operations.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

Tfseltipoplanilla::Tfseltipoplanilla(QWidget *parent) : Tadibtns(parent)
{
    setWindowTitle(QStringLiteral("Seleccionar tipo planilla"));
    setObjectName(QStringLiteral("fseltipoplanilla"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    m_list = new QTreeWidget;
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("Tipos de Planillas")});
    // With no child rows and no root decoration, the tree works as a plain list.
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setStretchLastSection(true);
    QFont rowFont = m_list->font();
    rowFont.setPointSize(rowFont.pointSize() + 2);
    m_list->setFont(rowFont);
    for (const QString &category : PayrollOps::creationCategories())
        new QTreeWidgetItem(m_list, {category});
    layout->addWidget(m_list);
    resize(260, 200);

    // The double-clicked row is current by then, so category() returns it.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    // With no categories, topLevelItem(0) is null and no row is current, so category() is "" and
    // choose() returns false.
    m_list->setCurrentItem(m_list->topLevelItem(0));
}

QString Tfseltipoplanilla::category() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    // A current row can still be deselected (for example by a Ctrl+click), and then the result is
    // "".
    return item && item->isSelected() ? item->text(0) : QString();
}

void Tfseltipoplanilla::showEvent(QShowEvent *event)
{
    Tadibtns::showEvent(event);
    // The focus is set after the base handler, so the arrow keys act on the list at once.
    m_list->setFocus(Qt::OtherFocusReason);
}

void Tfseltipoplanilla::setCategory(const QString &category)
{
    // There is no break: if a category appears twice, the last match becomes current.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->text(0) == category)
            m_list->setCurrentItem(m_list->topLevelItem(i));
}

bool Tfseltipoplanilla::choose(QWidget *parent, QString *category)
{
    Tfseltipoplanilla dialog(parent);
    dialog.setCategory(*category);
    if (dialog.exec() != QDialog::Accepted || dialog.category().isEmpty())
        return false;
    *category = dialog.category();
    return true;
}
