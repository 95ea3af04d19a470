#include "grid/selection_grid_colors.h"

#include "grid/dbgrid7.h"
#include "store/dataset.h"

#include <QItemSelectionModel>
#include <QPainter>

SelectionGridColors::SelectionGridColors(TcustomDBGrid7 *grid, Rule rule)
    : QStyledItemDelegate(grid), m_grid(grid), m_rule(std::move(rule))
{
}

CellColors SelectionGridColors::colorsOf(int row, int column) const
{
    const Dataset *ds = m_grid->dataset();
    if (ds && ds->row() == row)
        return m_current;
    if (m_markSelected && m_grid->selectionModel() && m_grid->selectionModel()->isRowSelected(row, QModelIndex()))
        return m_current;
    if (m_rule)
        if (const std::optional<CellColors> own = m_rule(row, column))
            return *own;
    return {};
}

void SelectionGridColors::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    paintCell(painter, opt, colorsOf(index.row(), index.column()));
}

void SelectionGridColors::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    prepareDateEditor(editor, index.data(Qt::EditRole));
    QStyledItemDelegate::setEditorData(editor, index);
}
