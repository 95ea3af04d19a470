#pragma once
#include "grid/grid_painting.h"

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class TcustomDBGrid7;

// Colours of a selection dialog's grid: the current row navy with white text (or the colours
// set), every other
// cell as `rule` says for its row and column (no value: the grid's plain white and black).
//
//   grid->setItemDelegate(new SelectionGridColors(grid, [ds](int row, int) -> std::optional<CellColors> {
//       ... a grey text for the row of a former employee ... }));
class SelectionGridColors : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Rule = std::function<std::optional<CellColors>(int row, int column)>;
    SelectionGridColors(TcustomDBGrid7 *grid, Rule rule);

    // The colours of one cell (what paint() uses).
    CellColors colorsOf(int row, int column) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Dates are edited in full (prepareDateEditor); numbers as text read by the program's
    // reader (NumberCellEditing).
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    static QColor currentBackground() { return QColor(0, 0, 128); }   // navy

    // The current row's colours (navy and white unless set).
    void setCurrentColors(const CellColors &colors) { m_current = colors; }
    // Rows the user selected in the view (multiple selection) take the current row's colours too.
    void setMarkSelectedRows(bool on) { m_markSelected = on; }

private:
    TcustomDBGrid7 *m_grid;
    Rule m_rule;
    CellColors m_current{currentBackground(), Qt::white};
    bool m_markSelected = false;
    NumberCellEditing m_numbers;
};
