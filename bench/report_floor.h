#pragma once
// The floor the report benchmarks compare the engine with: what a rendering recorded
// (strings, rules and frames with their fonts and positions) drawn again by a plain QPainter
// loop onto a QPdfWriter with the same page settings. Returns the seconds it took.
#include "reports/engine/report_engine.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>

inline double plainLoop(const ReportEngine &engine, const QList<ReportEngine::DrawOp> &ops, const QString &path)
{
    QElapsedTimer t;
    t.start();
    QPdfWriter writer(path);
    writer.setResolution(600);
    const ReportTemplate &tpl = engine.reportTemplate();
    writer.setPageLayout(QPageLayout(tpl.pageSize, tpl.orientation, tpl.margins, QPageLayout::Millimeter));
    QPainter p(&writer);
    for (const ReportEngine::DrawOp &op : ops) {
        switch (op.kind) {
        case ReportEngine::DrawOp::NewPage:
            writer.newPage();
            break;
        case ReportEngine::DrawOp::Text:
            p.setFont(op.font);
            p.setPen(op.color);
            p.drawText(op.rect, op.flags, op.text);
            break;
        case ReportEngine::DrawOp::Line:
            p.setPen(QPen(op.color, op.penWidth));
            p.drawLine(op.rect.topLeft(), op.rect.bottomRight());
            break;
        case ReportEngine::DrawOp::Rect:
            if (op.fill.isValid())
                p.fillRect(op.rect, op.fill);
            if (op.color.isValid()) {
                p.setPen(QPen(op.color, op.penWidth));
                p.setBrush(Qt::NoBrush);
                p.drawRect(op.rect);
            }
            break;
        }
    }
    p.end();
    return t.elapsed() / 1000.0;
}
