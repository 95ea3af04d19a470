#pragma once
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class Dataset;

// What a PDF holds, read back with poppler-utils: the words with their boxes in points
// (pdftotext -bbox) and the pages as pictures (pdftoppm).
struct PdfWord {
    int page = 0;   // 0-based
    QString text;
    QRectF box;     // points from the page's top-left corner
};

QList<PdfWord> pdfWords(const QString &pdfPath);
// The words of one page joined by blanks, in reading order.
QString pdfPageText(const QString &pdfPath, int page);
int pdfPageCount(const QString &pdfPath);
// The first word equal to `text` (on any page when page < 0); an empty box when none.
PdfWord findWord(const QList<PdfWord> &words, const QString &text, int page = -1);
// One page drawn at `dpi` (1-based page).
QImage pdfPage(const QString &pdfPath, int page, int dpi);
// How many pixels inside the box (in points) are dark.
int darkPixels(const QImage &image, const QRectF &pointsBox, int dpi);

// The rows of a dataset, one text per row: the given fields joined by "|".
QStringList rows(Dataset &ds, const QStringList &fields);
