#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Dataset;

// A visible column as the copy and exports write it: the dataset field and its title.
struct OutputColumn {
    int fieldIndex = -1;
    QString title;
};

// Text rules of the grid's copy and exports, over all visible (filtered, sorted) rows of the
// dataset and the given columns in display order. No widgets, no files.
namespace GridOutput {

// Upper-cased titles and values, each followed by a tab; every line ends in CR LF.
// Empty when the dataset has no rows.
QString clipboardText(const Dataset &dataset, const QList<OutputColumn> &columns);

// Header and one line per row; each value between double quotes with inner double quotes
// doubled, separated by commas. Lines without their ends.
QStringList csvLines(const Dataset &dataset, const QList<OutputColumn> &columns);

// The HTML document (one text), titles and values escaped, declared UTF-8.
QString htmlDocument(const Dataset &dataset, const QList<OutputColumn> &columns, const QString &title);

// <, >, & and both quotes as entities.
QString htmlEscaped(const QString &text);

}
