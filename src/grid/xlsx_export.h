#pragma once
#include "grid/grid_output.h"

#include <QList>
#include <QString>

class Dataset;

// Writes the visible rows of the dataset, the given columns in display order, as an .xlsx
// workbook: a bold title row, then one row per record; numbers as numeric cells, dates and
// date-times as date cells (dd/mm/yyyy, dd/mm/yyyy hh:mm:ss), times as time cells, text as
// text, NULL as an empty cell. `widths` are the grid's column widths in pixels (optional).
// Throws UserError when the file cannot be written.
void writeXlsx(const QString &path, const Dataset &dataset, const QList<OutputColumn> &columns,
               const QList<int> &widths = {});
