/*
 * Paints the ribbon's pictures with QPainter and turns them into icons. draw builds each picture
 * from small shape helpers in the coordinates of a 32 × 32 canvas, and shapes drawn later lie on
 * top of earlier ones. iconDrawnOn32Grid makes one transparent pixmap per requested size, scales
 * the painter so that the 32-unit canvas fills it, and lets the callback paint. drawnIcon asks for
 * 16 and 32 pixels.
 */
#include "controls/drawn_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Every picture is drawn on a 32 x 32 canvas and scaled.
void database(QPainter &p, const QColor &body)
{
    p.setPen(QPen(body.darker(160), 1.2));
    p.setBrush(body);
    QPainterPath path;
    // The body outline runs down the left side, along the lower half of an ellipse (arcTo starts
    // at 180 degrees and sweeps 180 through the bottom), up the right side and back; the lighter
    // top ellipse drawn next covers its straight top edge.
    path.moveTo(5, 8);
    path.lineTo(5, 24);
    path.arcTo(QRectF(5, 20, 18, 8), 180, 180);
    path.lineTo(23, 8);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(body.lighter(135));
    p.drawEllipse(QRectF(5, 4, 18, 8));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, unlike arcTo, hence the × 16; this lower half-ellipse
    // marks the band across the middle of the cylinder.
    p.drawArc(QRectF(5, 12, 18, 8), 180 * 16, 180 * 16);
}

void badge(QPainter &p, const QColor &color)
{
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(color);
    // The circle sits in the lower-right corner, from 17 to 31, with a white outline that parts it
    // from the picture under it; the marks of Connect, Disconnect, Payroll and DatabaseUpdates are
    // drawn inside it afterwards.
    p.drawEllipse(QRectF(17, 17, 14, 14));
}

void person(QPainter &p, qreal x, qreal y, qreal scale, const QColor &color)
{
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(color);
    // The head, 8 × scale wide at 5 × scale from x, is centred over the body, which spans 18 ×
    // scale; the whole figure is 20 × scale high, so scale 1.2 at (5, 4) ends at y 28.
    p.drawEllipse(QRectF(x + 5 * scale, y, 8 * scale, 8 * scale));
    QPainterPath body;
    body.moveTo(x, y + 20 * scale);
    // The body is a curve bulging upwards between the bottom corners, closed by a straight bottom
    // edge.
    body.cubicTo(x, y + 9 * scale, x + 18 * scale, y + 9 * scale, x + 18 * scale, y + 20 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

void page(QPainter &p, const QRectF &r, const QColor &lines)
{
    p.setPen(QPen(QColor(120, 120, 130), 1));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setPen(QPen(lines, 1.6));
    // Text lines fall every 4 units, starting 5 below the top, while they stay more than 3 above
    // the bottom: for (4, 2, 20, 26) they fall at y 7, 11, 15, 19 and 23, from x 8 to 20.
    for (qreal y = r.top() + 5; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
}

void clock(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(40, 70, 110), 1.6));
    p.setBrush(QColor(235, 244, 255));
    p.drawEllipse(r);
    const QPointF c = r.center();
    p.setPen(QPen(QColor(30, 30, 40), 2, Qt::SolidLine, Qt::RoundCap));
    // One hand points up a third of the height and the other right a quarter of the width, both
    // from the centre.
    p.drawLine(c, c + QPointF(0, -r.height() * 0.32));
    p.drawLine(c, c + QPointF(r.width() * 0.25, 0));
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &color)
{
    p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // d is the unit direction of the shaft and n its perpendicular; from and to must differ, since
    // d divides by their distance.
    const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y());
    const QPointF n(-d.y(), d.x());
    // The two head strokes go back 5 units along the shaft and 4 to either side.
    p.drawLine(to, to - d * 5 + n * 4);
    p.drawLine(to, to - d * 5 - n * 4);
}

void calendar(QPainter &p)
{
    p.setPen(QPen(QColor(90, 90, 100), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 5, 24, 23), 2, 2);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(3, 5, 24, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 120, 130));
    // Three rows of four day blocks under the red header band.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(6 + col * 5.2, 14 + row * 4.5, 3, 2.6));
}

void gear(QPainter &p, const QPointF &c, qreal r, const QColor &color)
{
    QPainterPath path;
    const int teeth = 8;
    // Sixteen points alternate between the full radius and 0.78 of it, π/8 apart, so straight
    // lines between them give eight teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal angle = i * M_PI / teeth;
        const qreal radius = (i % 2 == 0) ? r : r * 0.78;
        const QPointF pt = c + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    // QPainterPath fills odd-even by default, so this inner circle is left as a hole in the gear.
    path.addEllipse(c, r * 0.35, r * 0.35);
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(color);
    p.drawPath(path);
}

void draw(QPainter &p, DrawnIcon kind)
{
    switch (kind) {
    case DrawnIcon::Connect:
        database(p, QColor(70, 130, 200));
        badge(p, QColor(40, 160, 70));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        // The tick runs down from (20.5, 24) to (23, 27), then up to (28, 21), inside the badge.
        p.drawLine(QPointF(20.5, 24), QPointF(23, 27));
        p.drawLine(QPointF(23, 27), QPointF(28, 21));
        break;
    case DrawnIcon::Disconnect:
        database(p, QColor(120, 130, 145));
        badge(p, QColor(200, 50, 45));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(21, 21), QPointF(27, 27));
        p.drawLine(QPointF(27, 21), QPointF(21, 27));
        break;
    case DrawnIcon::Exit:
        p.setPen(QPen(QColor(110, 70, 40), 1));
        p.setBrush(QColor(190, 130, 70));
        p.drawRect(QRectF(4, 3, 15, 26));
        p.setBrush(QColor(240, 210, 90));
        p.drawEllipse(QRectF(15, 15, 2.5, 2.5));
        // The arrow leaves from the middle of the door and runs rightwards past its edge.
        arrow(p, QPointF(14, 16), QPointF(29, 16), QColor(220, 60, 50));
        break;
    case DrawnIcon::About:
        p.setPen(QPen(QColor(30, 90, 170), 1));
        p.setBrush(QColor(60, 130, 220));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(14, 7.5, 4, 4));
        p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1, 1);
        break;
    case DrawnIcon::Manual:
        p.setPen(QPen(QColor(120, 30, 30), 1));
        p.setBrush(QColor(190, 50, 50));
        p.drawRoundedRect(QRectF(5, 3, 21, 26), 2, 2);
        p.setBrush(QColor(250, 245, 230));
        p.drawRect(QRectF(9, 24, 17, 4));
        p.setPen(QPen(QColor(250, 230, 200), 1.6));
        p.drawLine(QPointF(10, 10), QPointF(21, 10));
        p.drawLine(QPointF(10, 14), QPointF(19, 14));
        break;
    case DrawnIcon::Payroll:
        page(p, QRectF(4, 2, 20, 26), QColor(150, 170, 200));
        badge(p, QColor(30, 140, 80));
        p.setPen(Qt::white);
        {
            // The pixel size is in canvas units, so the letter is 11 pixels high at 32 and about
            // half that at 16; the bold font stays on this painter for the rest of the picture.
            QFont f = p.font();
            f.setPixelSize(11);
            f.setBold(true);
            p.setFont(f);
        }
        p.drawText(QRectF(17, 17, 14, 14), Qt::AlignCenter, QStringLiteral("Q"));
        break;
    case DrawnIcon::Personnel:
        person(p, 5, 4, 1.2, QColor(70, 140, 210));
        break;
    case DrawnIcon::PersonnelList:
        page(p, QRectF(10, 3, 19, 25), QColor(150, 170, 200));
        person(p, 2, 12, 0.85, QColor(70, 140, 210));
        break;
    case DrawnIcon::ClockImport:
        clock(p, QRectF(3, 3, 20, 20));
        arrow(p, QPointF(25, 14), QPointF(25, 29), QColor(40, 160, 70));
        break;
    case DrawnIcon::Company:
        p.setPen(QPen(QColor(80, 80, 90), 1));
        p.setBrush(QColor(160, 170, 185));
        p.drawRect(QRectF(6, 4, 14, 25));
        p.setBrush(QColor(130, 140, 160));
        p.drawRect(QRectF(20, 12, 8, 17));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 230, 140));
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRect(QRectF(8.5 + col * 5.5, 7 + row * 4.3, 3, 2.5));
        break;
    case DrawnIcon::Users:
        person(p, 1, 6, 1.0, QColor(120, 170, 220));
        person(p, 11, 9, 1.05, QColor(60, 120, 200));
        break;
    case DrawnIcon::Positions:
        p.setPen(QPen(QColor(90, 55, 25), 1));
        p.setBrush(QColor(150, 95, 45));
        p.drawRoundedRect(QRectF(3, 10, 26, 18), 2, 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(90, 55, 25), 2));
        p.drawRoundedRect(QRectF(11, 5, 10, 6), 1.5, 1.5);
        p.setPen(QPen(QColor(230, 190, 90), 2));
        p.drawLine(QPointF(3, 17), QPointF(29, 17));
        break;
    case DrawnIcon::Departments:
        p.setPen(QPen(QColor(200, 200, 205), 1.4));
        p.drawLine(QPointF(16, 11), QPointF(16, 16));
        p.drawLine(QPointF(7, 16), QPointF(25, 16));
        p.drawLine(QPointF(7, 16), QPointF(7, 20));
        p.drawLine(QPointF(25, 16), QPointF(25, 20));
        p.setPen(QPen(QColor(30, 80, 140), 1));
        p.setBrush(QColor(70, 140, 210));
        p.drawRect(QRectF(10, 3, 12, 8));
        p.setBrush(QColor(240, 160, 50));
        p.drawRect(QRectF(2, 20, 11, 8));
        p.drawRect(QRectF(19, 20, 11, 8));
        break;
    case DrawnIcon::Settings:
        gear(p, QPointF(16, 16), 13, QColor(150, 160, 175));
        break;
    case DrawnIcon::AccountingLink:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(90, 170, 230), 3.2));
        p.drawRoundedRect(QRectF(3, 10, 15, 11), 5, 5);
        p.setPen(QPen(QColor(240, 170, 50), 3.2));
        p.drawRoundedRect(QRectF(14, 10, 15, 11), 5, 5);
        break;
    case DrawnIcon::DatabaseUpdates:
        database(p, QColor(70, 130, 200));
        badge(p, QColor(230, 140, 30));
        // An upward arrow inside the badge.
        arrow(p, QPointF(24, 28), QPointF(24, 20), Qt::white);
        break;
    case DrawnIcon::DateRepair:
        calendar(p);
        break;
    case DrawnIcon::EntryReview:
        page(p, QRectF(3, 2, 19, 25), QColor(150, 170, 200));
        p.setPen(QPen(QColor(60, 60, 70), 2.4));
        p.setBrush(QColor(220, 240, 255, 200));
        // A translucent lens over the page; its handle is drawn next, with a round cap, towards
        // the lower-right corner.
        p.drawEllipse(QRectF(13, 12, 11, 11));
        p.setPen(QPen(QColor(60, 60, 70), 3.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(23, 22), QPointF(29, 28));
        break;
    case DrawnIcon::ClockReport:
        page(p, QRectF(9, 2, 20, 26), QColor(150, 170, 200));
        // The clock is drawn after the page, so it overlaps the page's lower-left part.
        clock(p, QRectF(2, 12, 16, 16));
        break;
    }
}

} // namespace

QIcon iconDrawnOn32Grid(const std::function<void(QPainter &)> &draw, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (int size : sizes) {
        QPixmap pixmap(size, size);
        // A new QPixmap's content is undefined, so it is cleared to transparent and everything
        // outside the shapes stays see-through.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 16-pixel icon scales by 0.5, so a line from 0 to 32 on the canvas spans the whole
        // pixmap.
        painter.scale(size / 32.0, size / 32.0);
        draw(painter);
        // Painting must end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon drawnIcon(DrawnIcon kind)
{
    // kind is captured by value, so the callback paints the requested picture for each size.
    return iconDrawnOn32Grid([kind](QPainter &painter) { draw(painter, kind); }, {16, 32});
}
