#pragma once
#include <QList>
#include <QString>

class Dataset;

// A column of a dataset as a column of a sheet.
struct SheetColumn {
    int field = -1;      // in the dataset
    QString title;       // the bold first row
    double width = 0;    // in characters; 0 leaves the spreadsheet's own
};

// Writes the visible rows of the dataset as the one sheet of an .xlsx workbook: a bold title
// row, then one row per record, each cell typed as spreadsheets read it: numbers as numbers;
// dates, date-times and times as such cells (dd/mm/yyyy, dd/mm/yyyy hh:mm:ss, hh:mm:ss);
// switches as TRUE/FALSE; text as text; NULL and pictures as empty cells. Rows go to disk as
// they are written. Throws UserError when the file cannot be written.
void writeDatasetXlsx(const QString &path, const Dataset &dataset, const QList<SheetColumn> &columns);
