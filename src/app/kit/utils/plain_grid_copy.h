#pragma once
#include <QList>
#include <QString>

class QAbstractItemModel;
class QTableView;

// Copy of a plain grid (a table view that is not the data grid) for pasting into a
// spreadsheet: the visible columns' titles in upper case, then one line per row, every line
// ending in CR LF. A tab goes before every column but the grid's very first one, so a grid
// whose first column is hidden gives lines that start with a tab (pasted one cell to the
// right, as the clerks' sheets expect). A tab or line break inside a value becomes a blank, so
// that each value stays one cell.

// The text for the given model columns, in that order; `firstColumn` is the grid's first
// column (shown or not).
QString plainGridText(const QAbstractItemModel &model, const QList<int> &columns, int firstColumn = 0);

// The view's visible columns in display order.
QList<int> visibleColumns(const QTableView &view);

// Puts plainGridText() of the view on the clipboard, hourglass cursor and the view's display
// suspended meanwhile; no message.
void copyPlainGrid(QTableView *view);
