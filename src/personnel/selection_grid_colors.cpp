/*
 * Paints each cell of a grid with colours chosen by row and column. The dataset's current row
 * always gets currentBackground with white text. Otherwise an optional rule may return its own
 * colours, and with neither a default CellPaint is used. paint fills the cell itself, then has the
 * style draw only the content.
 */
#include "personnel/selection_grid_colors.h"

#include "grid/dbgrid7.h"
#include "store/dataset.h"

#include <QApplication>
#include <QPainter>

SelectionGridColors::SelectionGridColors(TcustomDBGrid7 *grid, Rule rule)
    : QStyledItemDelegate(grid), m_grid(grid), m_rule(std::move(rule))
{
}

CellPaint SelectionGridColors::colorsOf(int row, int column) const
{
    const Dataset *ds = m_grid->dataset();
    if (ds && ds->row() == row)
        return {currentBackground(), Qt::white};
    if (m_rule)
        if (const std::optional<CellPaint> own = m_rule(row, column))
            return *own;
    return {};
}

void SelectionGridColors::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const CellPaint colors = colorsOf(index.row(), index.column());
    painter->fillRect(opt.rect, colors.background);
    // The brush is removed and the selection and focus flags are cleared so the style draws no
    // highlight over the fill. The text colour also stands in for highlighted text.
    opt.backgroundBrush = Qt::NoBrush;
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opt.palette.setColor(QPalette::Text, colors.text);
    opt.palette.setColor(QPalette::HighlightedText, colors.text);
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}
