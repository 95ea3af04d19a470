#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Reads the rows of a spreadsheet file as text, the first row being whatever the file holds
// (usually the titles). Numbers come back as plain digits with a decimal point ("2500.5"),
// dates and date-times as dd/MM/yyyy[ HH:mm:ss], booleans as 1/0; empty cells as empty texts.
// Every row is as long as the widest row. Throws UserError naming the file when it cannot be
// read or is not a spreadsheet.

// The first worksheet of an .xlsx workbook (a zip of XML parts).
QList<QStringList> readXlsx(const QString &path);

// A delimited text file: ";" between fields (as our CSV export writes it), or "," when the
// first line has no ";"; quoted fields may hold the separator, quotes and line breaks. UTF-8
// when the file reads as UTF-8, otherwise the Windows code page.
QList<QStringList> readCsv(const QString &path);

// readXlsx for ".xlsx", readCsv for ".csv" and ".txt"; any other extension is refused.
QList<QStringList> readTableFile(const QString &path);
