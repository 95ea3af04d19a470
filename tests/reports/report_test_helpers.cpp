/*
 * Reads a written PDF back by running the poppler-utils command-line tools through runTool.
 * pdftotext -bbox output is parsed into words with a 0-based page and a box in points. pdfinfo
 * gives the page count, and pdftoppm draws one page into a QImage so darkPixels can count ink
 * inside a word's box. pdfPageText and findWord both work on pdfWords' list. `rows` turns a
 * Dataset into one "|"-joined string per record, so a test can compare it with a QStringList.
 */
#include "report_test_helpers.h"

#include "store/dataset.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Waits up to 120 seconds. On a timeout or a nonzero exit it only logs a warning and still returns
// whatever standard output there is. An empty result then shows up in the caller, for example as a
// page count of 0.
QByteArray runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

} // namespace

QList<PdfWord> pdfWords(const QString &pdfPath)
{
    const QString html = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")}));
    QList<PdfWord> words;
    // Starts at -1, so the first "<page" match brings it to 0 and pages are 0-based.
    int page = -1;
    // The alternation matches either the start of a page or one word element. captured(0) tells
    // the two apart, and captured(1) to captured(5) hold xMin, yMin, xMax, yMax and the text.
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    auto it = token.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PdfWord w;
        w.page = page;
        QString text = m.captured(5);
        // pdftotext writes XML entities in word text. These replacements turn them back into the
        // characters the tests look for.
        text.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&quot;"), QLatin1String("\""));
        w.text = text;
        // The box runs from the word's top-left (xMin, yMin) to its bottom-right (xMax, yMax), in
        // points.
        w.box = QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        words.append(w);
    }
    return words;
}

// Each call runs pdftotext again over the whole file and keeps only the words of `page`.
QString pdfPageText(const QString &pdfPath, int page)
{
    QStringList parts;
    for (const PdfWord &w : pdfWords(pdfPath))
        if (w.page == page)
            parts << w.text;
    return parts.join(QLatin1Char(' '));
}

int pdfPageCount(const QString &pdfPath)
{
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdfPath}));
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Returns 0 when pdfinfo printed no "Pages:" line, for example after it failed.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A word that is not found comes back default-built: empty text, page 0 and a null box. Callers
// therefore test `text`, not `page`, to tell whether a word was found.
PdfWord findWord(const QList<PdfWord> &words, const QString &text, int page)
{
    for (const PdfWord &w : words)
        if (w.text == text && (page < 0 || w.page == page))
            return w;
    return {};
}

QImage pdfPage(const QString &pdfPath, int page, int dpi)
{
    QTemporaryDir dir;
    // With -singlefile, pdftoppm writes "<prefix>.png" without a page suffix. The QImage is read
    // before `dir` and its file are removed on return.
    const QString prefix = dir.filePath(QStringLiteral("p"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), pdfPath, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

int darkPixels(const QImage &image, const QRectF &pointsBox, int dpi)
{
    // Turns points into pixels. At 100 dpi k is about 1.389, so a box 72 points wide covers 100
    // pixels. toAlignedRect rounds outward, and the intersection keeps the box inside the image.
    const double k = dpi / 72.0;
    const QRect box = QRectF(pointsBox.x() * k, pointsBox.y() * k, pointsBox.width() * k, pointsBox.height() * k)
                          .toAlignedRect()
                          .intersected(image.rect());
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

// Looks up each field's index anew for every record. Each row's values are joined by "|", in the
// order of `fields`.
QStringList rows(Dataset &ds, const QStringList &fields)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList values;
        for (const QString &f : fields)
            values << ds.textAt(r, ds.fieldIndex(f));
        out << values.join(QLatin1Char('|'));
    }
    return out;
}
