/*
 * A delegate for selection grids that paints each cell with the colours from colorsOf and hands
 * number cells to NumberCellEditing, while other cells use Qt's standard editors.
 */
#include "grid/selection_grid_colors.h"

#include "grid/dbgrid7.h"
#include "store/dataset.h"

#include <QItemSelectionModel>
#include <QPainter>

SelectionGridColors::SelectionGridColors(TcustomDBGrid7 *grid, Rule rule)
    : QStyledItemDelegate(grid), m_grid(grid), m_rule(std::move(rule)), m_numbers(grid)
{
}

CellColors SelectionGridColors::colorsOf(int row, int column) const
{
    // The dataset's current row wins, then user-selected rows when marking is on, then the rule;
    // with none of these, the default white and black.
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
    // initStyleOption fills the cell's text and display data from the index before paintCell lays
    // the colours under them.
    initStyleOption(&opt, index);
    paintCell(painter, opt, colorsOf(index.row(), index.column()));
}

QWidget *SelectionGridColors::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    if (m_numbers.handles(index))
        return m_numbers.createEditor(parent);
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void SelectionGridColors::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (m_numbers.handles(index)) {
        m_numbers.setModelData(editor, model, index);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void SelectionGridColors::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (m_numbers.handles(index)) {
        m_numbers.setEditorData(editor, index);
        return;
    }
    // The date editor is set up from the value before the base class loads that value into it.
    prepareDateEditor(editor, index.data(Qt::EditRole));
    QStyledItemDelegate::setEditorData(editor, index);
}
