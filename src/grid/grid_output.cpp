/*
 * Turns the dataset's rows into the grid's three export texts: tab-separated clipboard text, CSV
 * lines and an HTML table. Each walks rows 0 to recordCount()-1 and, within a row, the given
 * columns in order. Upper-cased titles form the header, and each cell's text comes from cellText.
 * CSV lines come back without line ends.
 */
#include "grid/grid_output.h"

#include "store/dataset.h"
#include "store/spreadsheet_text.h"

namespace {

const QString crlf = QStringLiteral("\r\n");
// The exports' line breaks between cells of the HTML text (line feed, then carriage return).
const QString lfcr = QStringLiteral("\n\r");

QString csvQuoted(const QString &value)
{
    QString inner = value;
    // Every value is quoted and inner quotes are doubled, so a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString csvLine(const QStringList &values)
{
    QString line;
    for (const QString &v : values)
        line += csvQuoted(v) + QLatin1Char(',');
    // Each value adds a trailing comma, and chop removes the last one, giving "A","B". With no
    // columns the line stays empty.
    line = line.trimmed();
    line.chop(1);
    return line;
}

// A cell as the exports write it: a text that a spreadsheet would run as a formula gets its
// guard; numbers, dates and amounts (a negative one included) are written as shown.
QString cellText(const Dataset &dataset, int row, const OutputColumn &column)
{
    const QString text = dataset.textAt(row, column.fieldIndex);
    // Only String fields pass through spreadsheetSafeText; every other type is written as the
    // dataset's text.
    return dataset.fieldInfo(column.fieldIndex).type == FieldType::String ? spreadsheetSafeText(text) : text;
}

} // namespace

namespace GridOutput {

QString clipboardText(const Dataset &dataset, const QList<OutputColumn> &columns)
{
    const int rows = dataset.recordCount();
    // With no rows the clipboard gets nothing, not even the title line, whereas csvLines and
    // htmlDocument still write their header.
    if (rows == 0)
        return {};
    QString text;
    for (const OutputColumn &c : columns)
        text += c.title.toUpper() + QLatin1Char('\t');
    text += crlf;
    for (int r = 0; r < rows; ++r) {
        for (const OutputColumn &c : columns)
            text += cellText(dataset, r, c) + QLatin1Char('\t');
        text += crlf;
    }
    return text;
}

QStringList csvLines(const Dataset &dataset, const QList<OutputColumn> &columns)
{
    QStringList lines;
    QStringList values;
    for (const OutputColumn &c : columns)
        values << c.title.toUpper();
    lines << csvLine(values);
    const int rows = dataset.recordCount();
    for (int r = 0; r < rows; ++r) {
        values.clear();
        for (const OutputColumn &c : columns)
            values << cellText(dataset, r, c);
        lines << csvLine(values);
    }
    return lines;
}

QString htmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '&': out += QStringLiteral("&amp;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString htmlDocument(const Dataset &dataset, const QList<OutputColumn> &columns, const QString &title)
{
    QString html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
        "\"http://www.w3.org/TR/html4/loose.dtd\"> <html> <head> "
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"> "
        "<title>Documento sin t&iacute;tulo</title> </head> <body> <h2>");
    // The title and every header and cell go through htmlEscaped, so a value such as a<b shows as
    // text instead of opening a tag.
    html += htmlEscaped(title) + QStringLiteral("</h2>");
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" cellpadding=\"1\" "
                           "style=\"font-size:8\"> ");
    html += QStringLiteral("<tr style=\"background:#CCCCCC;font-size:10\">") + lfcr;
    for (const OutputColumn &c : columns)
        html += QStringLiteral("<th>") + htmlEscaped(c.title.toUpper()) + QStringLiteral("</th>") + lfcr;
    html += QStringLiteral("</tr>");
    const int rows = dataset.recordCount();
    for (int r = 0; r < rows; ++r) {
        html += QStringLiteral("<tr>") + lfcr;
        for (const OutputColumn &c : columns)
            html += QStringLiteral("<td style=\"font-size:8\">") + htmlEscaped(cellText(dataset, r, c))
                    + QStringLiteral("</td>") + lfcr;
        html += QStringLiteral("</tr>") + lfcr;
    }
    html += QStringLiteral("</table> </body> </html> ");
    return html;
}

} // namespace GridOutput
