/*
 * Turns a table view into tab-separated text on the clipboard. copyPlainGrid gets the logical
 * columns in display order from visibleColumns and passes the logical column at visual position 0,
 * hidden or not, as firstColumn. plainGridText then writes one title line and one line per model
 * row, in that column order. Every cell goes through cellText.
 */
#include "app/kit/utils/plain_grid_copy.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTableView>

#include <functional>

namespace {

// A tab or line break inside a value would shift the pasted cells.
QString cellText(const QVariant &value)
{
    QString text = value.toString();
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace

QString plainGridText(const QAbstractItemModel &model, const QList<int> &columns, int firstColumn)
{
    static const QString lineEnd = QStringLiteral("\r\n");
    auto line = [&](const std::function<QString(int column)> &cell) {
        QString out;
        for (int column : columns) {
            // The tab is left out only for the column equal to firstColumn, wherever it falls in
            // the list: with columns {2, 5} and firstColumn 0, each line is "\tA\tB\r\n".
            if (column != firstColumn)
                out += QLatin1Char('\t');
            out += cell(column);
        }
        return out + lineEnd;
    };
    QString out = line([&](int column) { return cellText(model.headerData(column, Qt::Horizontal, Qt::DisplayRole)).toUpper(); });
    const int rows = model.rowCount();
    for (int row = 0; row < rows; ++row)
        out += line([&](int column) { return cellText(model.data(model.index(row, column), Qt::DisplayRole)); });
    return out;
}

QList<int> visibleColumns(const QTableView &view)
{
    QList<int> out;
    const QHeaderView *header = view.horizontalHeader();
    // Visual positions are walked so that moved columns keep their on-screen order, and logical
    // indexes are recorded because the model is addressed by those.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            out << logical;
    }
    return out;
}

void copyPlainGrid(QTableView *view)
{
    if (!view || !view->model())
        return;
    // Cursor and display come back whatever happens while reading the rows.
    struct Suspended {
        QTableView *view;
        explicit Suspended(QTableView *v) : view(v)
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            view->setUpdatesEnabled(false);
        }
        ~Suspended()
        {
            view->setUpdatesEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } suspended(view);
    const QString text = plainGridText(*view->model(), visibleColumns(*view), view->horizontalHeader()->logicalIndex(0));
    QApplication::clipboard()->setText(text);
}
