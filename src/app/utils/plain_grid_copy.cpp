/*
 * Copies a table view as tab-separated text for pasting. visibleColumns turns display positions
 * into model columns and skips hidden ones. plainGridText writes an upper-case title line, then
 * one line per model row. copyPlainGrid chains the two and puts the result on the clipboard.
 */
#include "app/utils/plain_grid_copy.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTableView>

namespace {

// A tab or line break inside a value would shift the pasted cells.
QString cellText(const QVariant &value)
{
    // "a\tb" becomes "a b", and a value with a line break stays on one line.
    QString text = value.toString();
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace

QString plainGridText(const QAbstractItemModel &model, const QList<int> &columns)
{
    static const QString lineEnd = QStringLiteral("\r\n");
    QStringList cells;
    // Titles come from the model's horizontal header data, not from the view.
    for (int column : columns)
        cells << cellText(model.headerData(column, Qt::Horizontal, Qt::DisplayRole)).toUpper();
    QString out = cells.join(QLatin1Char('\t')) + lineEnd;
    // Every model row is written, whether or not it is selected or scrolled into view.
    const int rows = model.rowCount();
    for (int row = 0; row < rows; ++row) {
        cells.clear();
        for (int column : columns)
            cells << cellText(model.data(model.index(row, column), Qt::DisplayRole));
        out += cells.join(QLatin1Char('\t')) + lineEnd;
    }
    return out;
}

QList<int> visibleColumns(const QTableView &view)
{
    QList<int> out;
    const QHeaderView *header = view.horizontalHeader();
    // Walking visual positions and mapping each one to its logical index follows columns the user
    // has moved. If column 3 was dragged to the front, the list starts with 3.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            out << logical;
    }
    return out;
}

void copyPlainGrid(QTableView *view)
{
    // With no view or no model, the clipboard is left unchanged.
    if (!view || !view->model())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = plainGridText(*view->model(), visibleColumns(*view));
    QApplication::clipboard()->setText(text);
    QApplication::restoreOverrideCursor();
}
