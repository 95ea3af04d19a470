/*
 * Three column dialogs built on GridDialog: one ticks visible columns, one ticks numeric columns
 * for totals, and one picks a colour scheme. Each check list keeps the column's logical index in
 * Qt::UserRole, and results are read back through FlFilterBar.
 */
#include "grid/dbgrid7.h"
#include "grid/filter_bar_rules.h"
#include "grid/grid_dialogs.h"
#include "grid/grid_model.h"
#include "store/dataset.h"

#include <QHeaderView>

#include <QCheckBox>
#include <QListWidget>

namespace {

// "Marcar todos": ticks or clears every item of the list to match itself.
QCheckBox *markAllBox(QWidget *parent, QListWidget *list)
{
    auto *box = new QCheckBox(QStringLiteral("Marcar todos"), parent);
    box->setGeometry(4, 0, 200, 20);
    box->setChecked(true);
    // The box starts ticked whatever the items are; a click copies its new state to every item.
    QObject::connect(box, &QCheckBox::clicked, parent, [box, list] {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(box->isChecked() ? Qt::Checked : Qt::Unchecked);
    });
    return box;
}

QListWidgetItem *checkItem(QListWidget *list, const QString &text, bool checked, int logical)
{
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // The logical column index travels with the item, so applying needs no title lookup.
    item->setData(Qt::UserRole, logical);
    return item;
}

QString titleOf(const TcustomDBGrid7 *grid, int logical)
{
    return grid->model()->headerData(logical, Qt::Horizontal).toString();
}

} // namespace

TFrmPersonalizar::TFrmPersonalizar(TcustomDBGrid7 *grid)
    : GridDialog(grid, QStringLiteral("Campos disponibles"), 223, 110)
{
    list = new QListWidget(this);
    list->setGeometry(0, 20, 200, 348);
    QHeaderView *header = grid->horizontalHeader();
    // Items follow the header's visual order (v), while each stores the logical index that the
    // grid's calls use.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        checkItem(list, titleOf(grid, logical), grid->isColumnVisible(logical), logical);
    }
    markAll = markAllBox(this, list);
}

void TFrmPersonalizar::applyToGrid()
{
    // Placing is suspended while each column's visibility changes, then pColocarFiltros runs once
    // for all of them.
    FlFilterBar->setPlacingSuspended(true);
    for (int i = 0; i < list->count(); ++i)
        FlFilterBar->setColumnVisible(list->item(i)->data(Qt::UserRole).toInt(),
                                      list->item(i)->checkState() == Qt::Checked);
    FlFilterBar->setPlacingSuspended(false);
    FlFilterBar->pColocarFiltros();
}

TFrmPersonalizarTotales::TFrmPersonalizarTotales(TcustomDBGrid7 *grid)
    : GridDialog(grid, QStringLiteral("Campos disponibles"), 223, 110)
{
    list = new QListWidget(this);
    list->setGeometry(0, 20, 200, 348);
    const QString sums = QLatin1Char(' ') + grid->SumFields();
    Dataset *ds = grid->dataset();
    for (int logical : grid->visibleColumnsInDisplayOrder()) {
        const int field = grid->gridModel()->fieldIndexOfColumn(logical);
        // Only columns bound to a dataset field (index 0 or more) whose field is numeric can be
        // totalled.
        if (field < 0 || !isNumericGridField(ds->fieldInfo(field)))
            continue;
        // An item starts ticked when its field name appears anywhere in the SumFields text.
        checkItem(list, titleOf(grid, logical), sums.contains(grid->column(logical).fieldName), logical);
    }
    markAll = markAllBox(this, list);
}

QString TFrmPersonalizarTotales::sumFieldsText() const
{
    QStringList ticked;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            ticked << list->item(i)->text();
    }
    QString text;
    // Ticked titles are matched back to columns in logical order, giving "name," for each match,
    // e.g. "sordi,sextra," with a trailing comma.
    for (int logical = 0; logical < FlFilterBar->columnCount(); ++logical) {
        if (ticked.contains(titleOf(FlFilterBar, logical)))
            text += FlFilterBar->column(logical).fieldName + QLatin1Char(',');
    }
    return text;
}

TFrmSeleccionarColores::TFrmSeleccionarColores(TcustomDBGrid7 *grid)
    : GridDialog(grid, QStringLiteral("Colores Disponibles"), 223, 110)
{
    list = new QListWidget(this);
    list->setGeometry(0, 20, 200, 348);
    list->addItems(formatoCaptions());
    list->setCurrentRow(int(grid->Formato()));
}

int TFrmSeleccionarColores::chosen() const
{
    // No current row (-1) counts as the first scheme, 0.
    return qMax(0, list->currentRow());
}
