/*
 * Lays a report template out on a paged device and paints it. run walks the main dataset's rows
 * and compares each row's group keys with the previous row's. It prints footers of closed groups
 * innermost first and headers of opened ones, then the spacer and detail bands, and ends with the
 * last footers and the summary. emitBand checks printWhen, sizes the band and breaks the page when
 * the band would reach the page footer, while startPage and finishPage print page headers,
 * repeated group headers and footers. Fields resolve through m_context against the current row
 * m_row, and with no painter nothing is drawn or recorded.
 */
#include "reports/engine/report_run.h"

#include "reports/engine/report_format.h"
#include "store/dataset.h"
#include "store/user_error.h"

#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTime>

namespace {

// Template sizes are in units of 1/96 inch; the page size is converted into them, and m_scale
// turns them into device pixels.
constexpr double kUnitsPerInch = 96.0;

// Reads the color expression's result as text QColor understands, such as a color name; null and
// anything it rejects give black.
QColor colorOf(const QVariant &v)
{
    if (v.isNull())
        return Qt::black;
    const QColor c(v.toString().trimmed());
    return c.isValid() ? c : QColor(Qt::black);
}

// Wrapping is turned on for canGrow too, so a growing object is measured and drawn across several
// lines.
int textFlags(const ReportObject &o)
{
    return int(o.alignment) | (o.wordWrap || o.canGrow ? Qt::TextWordWrap : 0);
}

} // namespace

// The context lambdas capture this, so the run must stay at its address while expressions are
// evaluated; group starts and ends hold one row index per group level.
ReportRun::ReportRun(const ReportEngine &engine, QPagedPaintDevice &device, QPainter *painter, int pageCount)
    : m_engine(engine), m_t(engine.m_template), m_device(device), m_painter(painter), m_main(engine.mainDataset()),
      m_pageCount(pageCount)
{
    const QRectF paint = device.pageLayout().paintRect(QPageLayout::Inch);
    m_pageHeight = paint.height() * kUnitsPerInch;
    m_pageWidth = paint.width() * kUnitsPerInch;
    // Example: a 96 dpi device gives m_scale 1, a 600 dpi device 6.25.
    m_scale = device.logicalDpiY() / kUnitsPerInch;
    m_context.value = [this](const QString &dataset, const QString &field) { return value(dataset, field); };
    m_context.call = [this](const QString &name, const QVariantList &args) { return call(name, args); };
    m_groupStart = QList<int>(m_t.groups.size(), 0);
    m_groupEnd = QList<int>(m_t.groups.size(), 0);
}

// Main-dataset names are looked up once and cached, misses included as -1, so a real field named
// Page or Line hides the built-in of that name; rows past the end read as null.
QVariant ReportRun::value(const QString &dataset, const QString &field) const
{
    if (dataset.isEmpty()) {
        auto it = m_mainFields.constFind(field);
        int index = it != m_mainFields.constEnd() ? *it : -1;
        if (it == m_mainFields.constEnd()) {
            index = m_main->fieldIndex(field);
            const_cast<ReportRun *>(this)->m_mainFields.insert(field, index);
        }
        if (index >= 0)
            return m_row < m_main->recordCount() ? m_main->valueAt(m_row, index) : QVariant();
        // Page and Line are 1-based; Date comes as a QDate, Time already as "hh:mm" text.
        if (field.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
            return m_page + 1;
        if (field.compare(QLatin1String("Pages"), Qt::CaseInsensitive) == 0)
            return m_pageCount;
        if (field.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0)
            return m_row + 1;
        if (field.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            return QDate::currentDate();
        if (field.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0)
            return QTime::currentTime().toString(QStringLiteral("hh:mm"));
        return {};
    }
    // Other datasets are read at their own current row, clamped to 0 when it is before the first;
    // a missing, closed or empty dataset yields null.
    Dataset *ds = m_engine.dataset(dataset);
    if (!ds || !ds->isOpen() || ds->recordCount() == 0)
        return {};
    return ds->valueAt(qMax(0, ds->row()), ds->fieldIndex(field));
}

QVariant ReportRun::call(const QString &name, const QVariantList &args) const
{
    const auto f = m_engine.m_functions.constFind(name);
    // An unknown function name evaluates to null rather than failing.
    return f == m_engine.m_functions.constEnd() ? QVariant() : (*f)(args);
}

QVariant ReportRun::evaluate(const ReportExpression &e) const
{
    return e.evaluate(m_context);
}

// Swaps m_row in and out, so value() and every nested call see the given row; afterwards m_row is
// as it was.
QVariant ReportRun::evaluateAt(const ReportExpression &e, int row) const
{
    const int kept = m_row;
    const_cast<ReportRun *>(this)->m_row = row;
    const QVariant v = e.evaluate(m_context);
    const_cast<ReportRun *>(this)->m_row = kept;
    return v;
}

QVariant ReportRun::groupKey(int group, int row) const
{
    return evaluateAt(m_t.groups[group].key, row);
}

// The last row of the group that holds `row` (group keys of every outer level must hold too).
int ReportRun::groupEnd(int group, int row) const
{
    const int n = m_main->recordCount();
    int end = row;
    // Each step re-evaluates the keys of levels 0 to group at the next row and at row. Example:
    // keys (A,1),(A,1),(A,2) from row 0 give end 1 for level 1 and end 2 for level 0.
    while (end + 1 < n) {
        bool same = true;
        for (int g = 0; g <= group && same; ++g)
            same = groupKey(g, end + 1) == groupKey(g, row);
        if (!same)
            break;
        ++end;
    }
    return end;
}

int ReportRun::run()
{
    const int n = m_main->recordCount();
    const int groups = int(m_t.groups.size());
    startPage();
    if (m_t.band(ReportBand::Title) >= 0)
        emitBand(m_t.band(ReportBand::Title), 0, n - 1);
    QList<QVariant> keys(groups);
    for (int r = 0; r < n && !m_stopped; ++r) {
        m_row = r;
        // changed becomes the outermost level whose key differs from the previous row; every inner
        // level is then treated as new too, and on the first row all levels are new.
        int changed = groups;
        for (int g = 0; g < groups; ++g) {
            const QVariant key = groupKey(g, r);
            if (r == 0 || key != keys[g]) {
                changed = qMin(changed, g);
            }
            keys[g] = key;
        }
        if (r > 0 && changed < groups) {
            // Footers print with m_row on the last row of the closing groups, innermost first;
            // lowering m_openGroups as each closes keeps a page break inside a footer from
            // repeating that group's header.
            m_row = r - 1;
            for (int g = groups - 1; g >= changed; --g) {
                if (m_t.groups[g].footer >= 0)
                    emitBand(m_t.groups[g].footer, m_groupStart[g], r - 1);
                m_openGroups = g;
            }
            m_row = r;
        }
        for (int g = changed; g < groups; ++g) {
            m_groupStart[g] = r;
            m_groupEnd[g] = groupEnd(g, r);
            // The break comes before the header, and m_openGroups is set to g first, so the new
            // page repeats only the outer groups' headers and this header prints once, below them.
            if (m_t.groups[g].newPage && r > 0) {
                finishPage();
                m_openGroups = g;
                startPage();
            }
            if (m_t.groups[g].header >= 0)
                emitBand(m_t.groups[g].header, r, m_groupEnd[g]);
            m_openGroups = g + 1;
            // Outline entries are taken only when painting, one per group start, with the page its
            // header landed on.
            if (m_painter) {
                const ReportGroup &grp = m_t.groups[g];
                const QVariant text = evaluate(grp.outline.isEmpty() ? grp.key : grp.outline);
                m_outline.append({formatReportValue(text, QString()), g, m_page});
            }
        }
        if (m_t.spacer() >= 0)
            emitBand(m_t.spacer(), r, r);
        emitBand(m_t.detail(), r, r);
    }
    // With no rows no group was opened, so no footers print; title and summary still print over
    // the range 0 to -1, where Count gives 0.
    if (n > 0) {
        m_row = n - 1;
        for (int g = groups - 1; g >= 0; --g) {
            if (m_t.groups[g].footer >= 0)
                emitBand(m_t.groups[g].footer, m_groupStart[g], n - 1);
            m_openGroups = g;
        }
    }
    if (m_t.band(ReportBand::Summary) >= 0)
        emitBand(m_t.band(ReportBand::Summary), 0, n - 1);
    finishPage();
    // The return is the number of pages laid out; with no painter the same layout runs without
    // drawing.
    return m_page + 1;
}

double ReportRun::bandHeight(const ReportBand &band)
{
    // Only growing text and field objects stretch the band, measured at the current row; the band
    // never drops below its set or computed height, nor below 0.
    double h = band.heightExpression.isEmpty() ? band.height : reportNumber(evaluate(band.heightExpression));
    for (const ReportObject &o : band.objects)
        if (o.canGrow && (o.kind == ReportObject::Text || o.kind == ReportObject::Field))
            h = qMax(h, o.rect.y() + neededHeight(o, objectText(o, m_row, m_row)));
    return qMax(0.0, h);
}

void ReportRun::emitBand(int index, int firstRow, int lastRow, bool isRepeat)
{
    const ReportBand &band = m_t.bands[index];
    if (m_stopped)
        return;
    // A band whose printWhen is false takes no space at all.
    if (!band.printWhen.isEmpty() && !reportTruth(evaluate(band.printWhen)))
        return;
    const double h = bandHeight(band);
    const double footer = m_t.band(ReportBand::PageFooter) >= 0 ? m_t.bands[m_t.band(ReportBand::PageFooter)].height : 0;
    // A break happens only when the band would reach the page footer's space and something already
    // sits below the page header, so a band taller than a page still prints on a page of its own
    // instead of breaking endlessly; repeated headers never break.
    if (!isRepeat && m_y + h > m_pageHeight - footer && m_y > m_contentTop) {
        finishPage();
        startPage();
    }
    if (m_painter)
        drawBand(band, m_y, firstRow, lastRow, h);
    // m_y advances even without a painter, which keeps a measuring run's pages the same as a
    // painted one.
    m_y += h;
}

void ReportRun::startPage()
{
    // Example: with a limit of 3, pages 0 to 2 are laid out; starting the fourth sets m_stopped,
    // which blocks every later band and footer.
    if (m_pageLimit > 0 && m_page + 1 >= m_pageLimit) {
        m_stopped = true;
        return;
    }
    ++m_page;
    // The first page needs no newPage call; each later one does, and the recorder gets a matching
    // NewPage op.
    if (m_page > 0 && m_painter) {
        m_device.newPage();
        if (m_engine.recorder())
            m_engine.recorder()->append({ReportEngine::DrawOp::NewPage, {}, 0, {}, {}, {}, 0, {}});
    }
    m_y = 0;
    const int header = m_t.band(ReportBand::PageHeader);
    if (header >= 0)
        emitBand(header, m_row, m_row, true);
    // The headers of the groups still open are repeated under the page header.
    for (int g = 0; g < m_openGroups; ++g)
        if (m_t.groups[g].repeatHeader && m_t.groups[g].header >= 0)
            emitBand(m_t.groups[g].header, m_groupStart[g], m_groupEnd[g], true);
    // Marks the end of the repeated bands; emitBand uses it to tell a page that holds no content
    // yet.
    m_contentTop = m_y;
}

void ReportRun::finishPage()
{
    if (m_stopped)
        return;
    const int footer = m_t.band(ReportBand::PageFooter);
    if (footer < 0)
        return;
    // The footer sits at the bottom at its fixed height, with no height expression applied,
    // matching the space emitBand reserves.
    const ReportBand &band = m_t.bands[footer];
    if (m_painter)
        drawBand(band, m_pageHeight - band.height, m_row, m_row, band.height);
}

QString ReportRun::objectText(const ReportObject &o, int firstRow, int lastRow, bool *holdsNumber) const
{
    bool number = false;
    QString text;
    if (o.kind == ReportObject::Field) {
        // Count is the size of the row range and Sum adds the expression at each row, NULL and
        // non-number texts counting 0, so 10, NULL and 5 sum to 15; any other field shows its
        // value at the current row.
        if (o.aggregate == ReportObject::Count) {
            number = true;
            text = formatReportValue(lastRow - firstRow + 1, o.mask);
        } else if (o.aggregate == ReportObject::Sum) {
            double sum = 0;
            for (int r = firstRow; r <= lastRow; ++r)
                sum += reportNumber(evaluateAt(o.expression, r));
            number = true;
            text = formatReportValue(sum, o.mask);
        } else {
            const QVariant v = evaluate(o.expression);
            number = isNumber(v);
            text = formatReportValue(v, o.mask);
        }
    } else {
        // A text object joins literal and formatted expression parts; it counts as a number when
        // any part is one.
        for (const ReportTextPart &p : o.parts) {
            if (p.expression.isEmpty()) {
                text += p.literal;
                continue;
            }
            const QVariant v = evaluate(p.expression);
            number = number || isNumber(v);
            text += formatReportValue(v, p.mask);
        }
    }
    if (holdsNumber)
        *holdsNumber = number;
    return text;
}

// A one-line text that would run into the next column. Words are cut with "…"; a text that
// shows a number never is (a cut total reads as another amount): it is drawn smaller until it
// fits whole. Measured only when its length makes that possible: short texts are drawn as
// they are.
ReportRun::Fit ReportRun::fitted(const ReportObject &o, const QString &text, double width, bool holdsNumber) const
{
    Fit fit{text, o.font};
    // Wrapping and growing objects are left to drawText; a width of 0 or less is not fitted.
    if (o.wordWrap || o.canGrow || width <= 0)
        return fit;
    auto it = m_averageCharWidth.constFind(&o);
    if (it == m_averageCharWidth.constEnd())
        it = m_averageCharWidth.insert(&o, QFontMetricsF(o.font, &m_device).averageCharWidth());
    // A cheap test on the average character width, cached per object: with width 200 and an
    // average of 7, texts under 20 characters are drawn unmeasured.
    if (text.size() * *it < width * 0.7)
        return fit;
    const QFontMetricsF metrics(o.font, &m_device);
    if (!holdsNumber) {
        fit.text = metrics.elidedText(text, Qt::ElideRight, width);
        return fit;
    }
    const double needed = metrics.horizontalAdvance(text);
    if (needed <= width)
        return fit;
    // Glyph widths do not scale exactly with the size: step down until the text fits.
    double size = o.font.pointSizeF() * width / needed;
    for (int step = 0; step < 20; ++step) {
        fit.font.setPointSizeF(size);
        if (QFontMetricsF(fit.font, &m_device).horizontalAdvance(text) <= width)
            break;
        size *= 0.97;
    }
    return fit;
}

double ReportRun::neededHeight(const ReportObject &o, const QString &text) const
{
    const QFontMetricsF metrics(o.font, &m_device);
    // Measured in device pixels over a nearly unlimited height, then turned back into template
    // units, plus 2 units.
    const QRectF box(0, 0, o.rect.width() * m_scale, 1e6);
    return metrics.boundingRect(box, textFlags(o), text).height() / m_scale + 2;
}

void ReportRun::drawBand(const ReportBand &band, double top, int firstRow, int lastRow, double height)
{
    QPainter &p = *m_painter;
    const double s = m_scale;
    for (const ReportObject &o : band.objects) {
        // Each object's printWhen, color and content are evaluated at the current row when the
        // band is drawn.
        if (!o.printWhen.isEmpty() && !reportTruth(evaluate(o.printWhen)))
            continue;
        const QColor color = o.color.isEmpty() ? QColor(Qt::black) : colorOf(evaluate(o.color));
        QRectF r(o.rect.x() * s, (top + o.rect.y()) * s, o.rect.width() * s, o.rect.height() * s);
        switch (o.kind) {
        case ReportObject::Text:
        case ReportObject::Field: {
            bool holdsNumber = false;
            const QString text = objectText(o, firstRow, lastRow, &holdsNumber);
            // A growing object's box reaches down to the bottom of the band, which the tallest
            // growing object has sized.
            if (o.canGrow)
                r.setHeight(qMax(r.height(), (height - o.rect.y()) * s));
            if (o.fill.isValid())
                p.fillRect(r, o.fill);
            if (o.frame) {
                p.setPen(QPen(color, o.penWidth * s * 0.75));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            // The recorder gets a box only when it is filled or framed, and a text op only when
            // the text is not empty.
            if (m_engine.recorder() && (o.fill.isValid() || o.frame))
                m_engine.recorder()->append({ReportEngine::DrawOp::Rect, r, 0, {}, o.frame ? color : QColor(), o.fill,
                                             o.penWidth * s * 0.75, {}});
            if (text.isEmpty())
                break;
            // A small inner margin keeps framed text off its frame.
            const QRectF inner = r.adjusted(2 * s, 0, -2 * s, 0);
            const Fit shown = fitted(o, text, inner.width(), holdsNumber);
            p.setFont(shown.font);
            p.setPen(color);
            p.drawText(inner, textFlags(o), shown.text);
            if (m_engine.recorder())
                m_engine.recorder()->append({ReportEngine::DrawOp::Text, inner, textFlags(o), shown.font, color, {}, 0, shown.text});
            break;
        }
        case ReportObject::Line:
            p.setPen(QPen(color, o.penWidth * s * 0.75));
            // A line runs from the rect's top-left to its bottom-right corner, so a zero-height
            // rect gives a horizontal line and a zero-width one a vertical line.
            p.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.bottom()));
            if (m_engine.recorder())
                m_engine.recorder()->append({ReportEngine::DrawOp::Line, r, 0, {}, color, {}, o.penWidth * s * 0.75, {}});
            break;
        // Boxes and pictures are painted but not sent to the recorder.
        case ReportObject::Box:
            p.setPen(o.penWidth > 0 ? QPen(color, o.penWidth * s * 0.75) : QPen(Qt::NoPen));
            p.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
            p.drawRect(r);
            // The brush is reset so the fill does not carry over to later drawing.
            p.setBrush(Qt::NoBrush);
            break;
        case ReportObject::Picture: {
            QImage image;
            // A file name takes precedence over the expression, whose result is read as image
            // bytes; the image is loaded each time the object is drawn, and one that fails to load
            // draws nothing.
            if (!o.imageFile.isEmpty())
                image.load(o.imageFile);
            else
                image.loadFromData(evaluate(o.expression).toByteArray());
            if (image.isNull())
                break;
            // Scaled to fit the box keeping its proportions, anchored at the box's top-left
            // corner.
            const QSizeF fitted = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft(), fitted), image);
            break;
        }
        }
    }
}
