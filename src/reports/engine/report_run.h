#pragma once
#include "reports/engine/report_engine.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QVariant>

class Dataset;
class QPagedPaintDevice;
class QPainter;

// One pass of the layout over the main dataset's rows: bands placed top to bottom, new pages
// when a band does not fit, group headers repeated on each new page. Without a painter it
// only counts the pages.
class ReportRun {
public:
    ReportRun(const ReportEngine &engine, QPagedPaintDevice &device, QPainter *painter, int pageCount);

    int run();   // returns the number of pages
    void setPageLimit(int pages) { m_pageLimit = pages; }
    QList<ReportEngine::OutlineEntry> outline() const { return m_outline; }

private:
    QVariant value(const QString &dataset, const QString &field) const;
    QVariant call(const QString &name, const QVariantList &args) const;
    QVariant evaluate(const ReportExpression &e) const;
    QVariant evaluateAt(const ReportExpression &e, int row) const;
    QVariant groupKey(int group, int row) const;
    int groupEnd(int group, int row) const;

    double bandHeight(const ReportBand &band);
    void emitBand(int band, int firstRow, int lastRow, bool isRepeat = false);
    void drawBand(const ReportBand &band, double top, int firstRow, int lastRow, double height);
    // `holdsNumber`, when given, tells whether the text shows a number (an amount, a total).
    QString objectText(const ReportObject &o, int firstRow, int lastRow, bool *holdsNumber = nullptr) const;
    struct Fit {
        QString text;
        QFont font;
    };
    Fit fitted(const ReportObject &o, const QString &text, double width, bool holdsNumber) const;
    double neededHeight(const ReportObject &o, const QString &text) const;
    void startPage();
    void finishPage();

    const ReportEngine &m_engine;
    const ReportTemplate &m_t;
    QPagedPaintDevice &m_device;
    QPainter *m_painter;
    Dataset *m_main;
    ReportExpression::Context m_context;
    double m_scale = 1;          // device pixels per template unit
    double m_pageHeight = 0;     // printable height in template units
    double m_pageWidth = 0;
    int m_pageCount = 0;         // known total, 0 while counting
    int m_page = -1;
    int m_pageLimit = 0;
    bool m_stopped = false;   // the page limit was reached
    double m_y = 0;
    double m_contentTop = 0;     // below the page header and repeated group headers
    int m_row = 0;
    int m_openGroups = 0;        // group headers drawn and not yet closed by their footer
    QList<int> m_groupStart;
    QList<int> m_groupEnd;
    QHash<QString, int> m_mainFields;
    mutable QHash<const ReportObject *, double> m_averageCharWidth;
    QList<ReportEngine::OutlineEntry> m_outline;
};
