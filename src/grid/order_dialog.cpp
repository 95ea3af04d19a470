/*
 * A dialog that builds a multi-column sort: ticking a column on the left appends it to the
 * right-hand order list, whose own tick means ascending. sortText turns that list into the
 * dataset's sort text by matching titles back to visible columns.
 */
#include "grid/dbgrid7.h"
#include "grid/grid_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

TFrmDefinirOrden::TFrmDefinirOrden(TcustomDBGrid7 *grid)
    : GridDialog(grid, QStringLiteral("Definición de orden Ascendente/Descendente"), 450, 340)
{
    columnsList = new QListWidget(this);
    columnsList->setGeometry(0, 20, 200, 348);
    for (int logical : grid->visibleColumnsInDisplayOrder()) {
        auto *item = new QListWidgetItem(grid->model()->headerData(logical, Qt::Horizontal).toString(), columnsList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    auto *label = new QLabel(QStringLiteral("Marcado = ASCENDENTE"), this);
    label->setGeometry(205, 2, 200, 16);
    orderList = new QListWidget(this);
    orderList->setGeometry(205, 20, 200, 348);
    markAll = new QCheckBox(QStringLiteral("Marcar todos"), this);
    markAll->setGeometry(4, 0, 190, 20);
    markAll->setChecked(true);

    // New order entries start ticked, that is ascending.
    auto addOrdered = [this](const QString &text) {
        auto *item = new QListWidgetItem(text, orderList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    };
    // The order list keeps the order in which columns were ticked; unticking removes the first
    // entry with that title.
    connect(columnsList, &QListWidget::itemChanged, this, [this, addOrdered](QListWidgetItem *item) {
        if (item->checkState() == Qt::Checked) {
            addOrdered(item->text());
            return;
        }
        for (int i = 0; i < orderList->count(); ++i) {
            if (orderList->item(i)->text() == item->text()) {
                delete orderList->takeItem(i);
                return;
            }
        }
    });
    connect(markAll, &QCheckBox::clicked, this, [this, addOrdered] {
        orderList->clear();
        if (!markAll->isChecked())
            return;
        for (int i = 0; i < columnsList->count(); ++i)
            addOrdered(columnsList->item(i)->text());
    });
}

QString TFrmDefinirOrden::sortText() const
{
    QString text;
    const QList<int> visible = FlFilterBar->visibleColumnsInDisplayOrder();
    for (int i = 0; i < orderList->count(); ++i) {
        const QListWidgetItem *item = orderList->item(i);
        for (int logical : visible) {
            // Each order entry adds every visible column with that title, e.g. "sordi ASC;sextra
            // DESC;", ending with a semicolon.
            if (FlFilterBar->model()->headerData(logical, Qt::Horizontal).toString() == item->text())
                text += FlFilterBar->column(logical).fieldName
                        + (item->checkState() == Qt::Checked ? QStringLiteral(" ASC;") : QStringLiteral(" DESC;"));
        }
    }
    return text;
}
