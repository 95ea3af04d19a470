/*
 * Draws the record toolbar's pictures with QPainter on a 32 by 32 grid and turns them into icons
 * of several sizes. Each helper paints one picture, and draw picks the helpers by RecordIcon kind;
 * New layers a plus badge over the sheet. recordIcon hands draw to iconDrawnOn32Grid with the
 * sizes 16, 24 and 32.
 */
#include "app/kit/record_icons.h"

#include "controls/drawn_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace {

// Every picture is drawn on a 32 x 32 canvas and scaled.
void sheet(QPainter &p)
{
    QPainterPath path;
    // The page outline has its top-right corner cut from (20,3) to (26,9), which is where the fold
    // is drawn.
    path.moveTo(7, 3);
    path.lineTo(20, 3);
    path.lineTo(26, 9);
    path.lineTo(26, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    p.setPen(QPen(QColor(110, 115, 125), 1.2));
    p.setBrush(QColor(252, 252, 252));
    p.drawPath(path);
    p.setBrush(QColor(225, 228, 235));
    // The fold triangle is drawn after the outline, so it sits on top of the cut corner.
    p.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
    p.setPen(QPen(QColor(175, 185, 200), 1.4));
    // The loop draws three text lines, at y = 14, 18 and 22.
    for (int y = 14; y <= 24; y += 4)
        p.drawLine(QPointF(11, y), QPointF(22, y));
}

void search(QPainter &p)
{
    p.setPen(QPen(QColor(60, 70, 85), 4, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn before the lens, so the lens covers its inner end.
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(QPen(QColor(45, 85, 140), 2.5));
    p.setBrush(QColor(215, 232, 250));
    p.drawEllipse(QRectF(4, 4, 17, 17));
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    // Arc angles are in sixteenths of a degree: the highlight runs from 100 to 170 degrees, on the
    // lens's upper left.
    p.drawArc(QRectF(8, 8, 9, 9), 100 * 16, 70 * 16);
}

void plusBadge(QPainter &p)
{
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(QColor(40, 150, 70));
    // The badge fills the lower-right quarter and overlaps whatever was drawn before it. Its cross
    // is centred at 16 + 7.5 = 23.5 on both axes.
    p.drawEllipse(QRectF(16, 16, 15, 15));
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23.5, 19.5), QPointF(23.5, 27.5));
    p.drawLine(QPointF(19.5, 23.5), QPointF(27.5, 23.5));
}

void save(QPainter &p)
{
    p.setPen(QPen(QColor(30, 55, 95), 1.2));
    p.setBrush(QColor(45, 95, 160));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2.5, 2.5);
    p.setBrush(QColor(245, 247, 250));
    p.setPen(Qt::NoPen);
    // The light rectangle is the disk's upper label, and the dark one drawn over it is the shutter
    // slot.
    p.drawRect(QRectF(9, 5, 14, 9));
    p.setBrush(QColor(45, 95, 160));
    p.drawRect(QRectF(18, 6.5, 3, 6));
    p.setBrush(QColor(215, 222, 232));
    // This is the lower label of the disk.
    p.drawRoundedRect(QRectF(8, 18, 16, 10), 1, 1);
}

void cancel(QPainter &p)
{
    // A curved arrow going back: changes undone.
    QPainterPath path;
    path.moveTo(9, 13);
    path.cubicTo(14, 6, 27, 8, 26, 18);
    path.cubicTo(25, 25, 17, 28, 11, 25);
    p.setPen(QPen(QColor(200, 120, 20), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 120, 20));
    // The arrowhead sits at the curve's start point (9,13), so the arrow points back to the left.
    p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(13, 5), QPointF(14, 17)}));
}

void remove(QPainter &p)
{
    p.setPen(QPen(QColor(120, 30, 30), 1.2));
    p.setBrush(QColor(205, 55, 50));
    // The bin is built in three parts: the body, the lid across its top and the handle above the
    // lid.
    p.drawRoundedRect(QRectF(8, 10, 16, 19), 2, 2);
    p.drawRoundedRect(QRectF(5, 6, 22, 4), 1.5, 1.5);
    p.drawRect(QRectF(13, 3, 6, 3));
    p.setPen(QPen(QColor(255, 215, 210), 1.8, Qt::SolidLine, Qt::RoundCap));
    // Three light stripes run down the body.
    for (qreal x : {12.5, 16.0, 19.5})
        p.drawLine(QPointF(x, 14), QPointF(x, 25));
}

void refresh(QPainter &p)
{
    const QColor green(35, 140, 75);
    p.setPen(QPen(green, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Two arcs of 150 degrees each leave gaps from 0 to 30 and from 180 to 210 degrees, where the
    // arrowheads are placed.
    p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 150 * 16);
    p.drawArc(QRectF(6, 6, 20, 20), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    // Heads at the ends of the two arcs, turning clockwise.
    p.drawPolygon(QPolygonF({QPointF(29, 7), QPointF(28, 17), QPointF(19.5, 11.5)}));
    p.drawPolygon(QPolygonF({QPointF(3, 25), QPointF(4, 15), QPointF(12.5, 20.5)}));
}

void draw(QPainter &p, RecordIcon kind)
{
    switch (kind) {
    case RecordIcon::Search:
        search(p);
        break;
    case RecordIcon::New:
        sheet(p);
        // The badge is drawn second so that it covers the sheet's corner.
        plusBadge(p);
        break;
    case RecordIcon::Save:
        save(p);
        break;
    case RecordIcon::Cancel:
        cancel(p);
        break;
    case RecordIcon::Delete:
        remove(p);
        break;
    case RecordIcon::Refresh:
        refresh(p);
        break;
    }
}

} // namespace

QIcon recordIcon(RecordIcon kind)
{
    // The lambda captures kind by value, so it does not depend on the caller's variable.
    return iconDrawnOn32Grid([kind](QPainter &p) { draw(p, kind); }, {16, 24, 32});
}
