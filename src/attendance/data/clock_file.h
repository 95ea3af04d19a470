#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// A time clock's punch export as the import reads it: the first line is the header, each
// other line a row of fields addressed by their zero-based position. Clocks write either
// plain comma-separated fields or quoted fields separated by ";": the text is normalised
// (every double quote deleted, every ";" made ",") before it is split, so both read alike.
struct ClockSheet {
    QString sourcePath;      // the user's file, never rewritten
    QString normalisedText;  // what the sheet was read from
    QStringList header;
    QList<QStringList> rows;

    int rowCount() const { return int(rows.size()); }
    // The field of a row, or an empty text when the row is shorter.
    QString cell(int row, int column) const;
    // The header's title of a column, or "N" (its position) when the header has none.
    QString columnTitle(int column) const;
    int columnCount() const;
};

namespace ClockFile {

// Deletes every double quote and makes every ";" a ",".
QString normalise(const QString &text);

// Splits normalised text into header and rows; blank lines are skipped.
ClockSheet parse(const QString &normalisedText);

// Reads the user's file (UTF-8, or Windows-1252 when it is not valid UTF-8), normalises it
// and splits it. Throws UserError when the file cannot be read.
ClockSheet read(const QString &path);

// Writes the normalised text to a working copy in `folder` (named after the user's file)
// and returns its path. Throws UserError when it cannot be written.
QString writeWorkingCopy(const ClockSheet &sheet, const QString &folder);

}
