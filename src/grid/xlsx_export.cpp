/*
 * Maps grid columns to sheet columns, then writes them with writeDatasetXlsx.
 */
#include "grid/xlsx_export.h"

#include "store/dataset_xlsx.h"

void writeXlsx(const QString &path, const Dataset &dataset, const QList<OutputColumn> &columns,
               const QList<int> &widths)
{
    QList<SheetColumn> sheet;
    for (int c = 0; c < columns.size(); ++c)
        sheet << SheetColumn{columns[c].fieldIndex, columns[c].title, c < widths.size() ? qMax(4.0, widths[c] / 7.0) : 12.0};
    writeDatasetXlsx(path, dataset, sheet);
}
