#pragma once
#include <QString>

class Dataset;

// A report's main dataset as data, every field in order with its name as the title:
//  - .xlsx with typed cells (numbers, dates and date-times as dates, text);
//  - CSV with ";" between fields, quotes only where a field holds ";", a quote or a line
//    break, in the Windows code page (ANSI) that spreadsheets on the clerks' machines read.
// Both throw UserError when the file cannot be written.
void exportDatasetXlsx(const QString &path, const Dataset &dataset);
void exportDatasetCsv(const QString &path, const Dataset &dataset);
