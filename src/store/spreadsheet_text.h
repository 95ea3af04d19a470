#pragma once
#include <QString>

// A text written into a file that spreadsheets open (CSV, HTML tables): one starting with = + - @
// or a tab or carriage return would be run as a formula (=HYPERLINK(...) sends data away), so it
// gets a leading apostrophe, which spreadsheets show as plain text. Numbers are not texts: an
// amount of -3.50 is written as it is by its caller.
inline QString spreadsheetSafeText(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r')
        return QLatin1Char('\'') + text;
    return text;
}
