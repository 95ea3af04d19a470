#pragma once
#include <QList>
#include <QString>

class QAbstractItemModel;
class QTableView;

// Copy of a plain grid (a table view that is not the data grid) for pasting into a
// spreadsheet: the visible columns' titles in upper case, then one line per row, values
// separated by tabs, every line ending in CR LF.

// The text for the given model columns, in that order.
QString plainGridText(const QAbstractItemModel &model, const QList<int> &columns);

// The view's visible columns in display order.
QList<int> visibleColumns(const QTableView &view);

// Puts plainGridText() of the view on the clipboard, hourglass cursor meanwhile; no message.
void copyPlainGrid(QTableView *view);
