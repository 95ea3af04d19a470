#pragma once
#include "grid/grid_formato.h"

#include <QColor>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class TcustomDBGrid7;

// The colours of one cell under the grid's painting rules. No widgets.
struct CellColors {
    QColor background{Qt::white};
    QColor text{Qt::black};
};
struct CellState {
    int recNo = 0;              // 1-based record number of the row
    bool currentRow = false;    // the dataset's current record
    bool selected = false;      // selected or pressed
    bool focused = false;       // the focused cell
    bool multiSelect = false;   // the grid selects several rows
};
CellColors cellColors(TFormato formato, const GridColorSlots &colors, const CellState &state,
                      const QColor &columnColor, const QColor &columnFontColor);

// Draws one cell (its option already filled for the index) the standard way over `colors`,
// without the style's own selection and focus look.
void paintCell(QPainter *painter, QStyleOptionViewItem opt, const CellColors &colors);

// A cell's date editor reads day, month and a four-digit year (Qt's own takes the locale's short
// form, whose two-digit year cannot tell 1998 from 2098); a date-time at midnight (a date kept in
// a DATETIME column) shows as a date. Other editors are left as they are.
void prepareDateEditor(QWidget *editor, const QVariant &value);

// Number cells are typed as text and read by the program's one reader (through the dataset's
// field), as the record windows' boxes are: a spin box would silently drop what it does not take
// ("5,8OO" saved as 58). A refused text is shown with the refusal and stays in the cell to be
// corrected; Esc abandons it. Used by every delegate of the grid.
class NumberCellEditing {
public:
    explicit NumberCellEditing(TcustomDBGrid7 *grid) : m_grid(grid) {}
    // The cell shows a number field and has no pick list.
    bool handles(const QModelIndex &index) const;
    QWidget *createEditor(QWidget *parent) const;
    void setEditorData(QWidget *editor, const QModelIndex &index) const;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const;

private:
    TcustomDBGrid7 *m_grid;
    mutable QPersistentModelIndex m_refusedAt;   // the cell whose typed text was refused
    mutable QString m_refusedText;
};

// Paints the cells of the grid with the colours above.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(TcustomDBGrid7 *grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A column with a pick list edits in an editable drop-down.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    TcustomDBGrid7 *m_grid;
    NumberCellEditing m_numbers;
};

// The indicator column at the left: 18 wide, a small triangle on the current record.
class IndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit IndicatorHeader(TcustomDBGrid7 *grid);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    TcustomDBGrid7 *m_grid;
};
