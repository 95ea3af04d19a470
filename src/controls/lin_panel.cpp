/*
 * Holds the preset colour pairs shared with TRBoton and paints TLinPanel, a frame filled with one
 * colour and ruled with evenly spaced lines of the other. The setters store the colours or the
 * kind of lines and schedule a repaint. paintEvent works out the spacing, picks the line
 * directions from the kind, and lets QFrame draw its frame last, over the lines.
 */
#include "controls/lin_panel.h"

#include <QPainter>

void presetColors(PresetPair preset, QColor *from, QColor *to)
{
    static const QRgb pairs[][2] = {
        {qRgb(255, 200, 140), qRgb(255, 235, 210)}, // orange
        {qRgb(255, 240, 150), qRgb(255, 252, 220)}, // yellow
        {qRgb(150, 210, 150), qRgb(220, 245, 220)}, // green
        {qRgb(140, 200, 240), qRgb(215, 238, 252)}, // sky blue
        {qRgb(190, 225, 250), qRgb(235, 246, 254)}, // light sky blue
        {qRgb(240, 140, 140), qRgb(252, 215, 215)}, // red
        {qRgb(180, 180, 180), qRgb(225, 225, 225)}, // grey
        {qRgb(200, 240, 200), qRgb(240, 252, 240)}, // light green
        {qRgb(225, 225, 225), qRgb(255, 255, 255)}, // light grey
        {qRgb(255, 255, 255), qRgb(255, 255, 255)}, // white
        {qRgb(200, 215, 245), qRgb(235, 242, 255)}, // light blue
        {qRgb(212, 208, 200), qRgb(236, 233, 216)}, // button tone
        {qRgb(200, 200, 200), qRgb(240, 240, 240)}, // second button tone
        {qRgb(120, 200, 200), qRgb(210, 240, 240)}, // teal
    };
    // Fourteen pairs; an index outside them is clamped to the first or last.
    const int i = qBound(0, int(preset), 13);
    *from = QColor(pairs[i][0]);
    *to = QColor(pairs[i][1]);
}

TLinPanel::TLinPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void TLinPanel::setTipoLineado(TipoLineado tipo)
{
    m_tipo = tipo;
    update();
}

void TLinPanel::setColors(const QColor &from, const QColor &to)
{
    m_from = from;
    m_to = to;
    update();
}

void TLinPanel::setDlColor(DlColor preset)
{
    QColor from, to;
    presetColors(PresetPair(preset), &from, &to);
    setColors(from, to);
    QPalette p = palette();
    // The palette's window colour is set to the to colour as well.
    p.setColor(QPalette::Window, to);
    setPalette(p);
}

void TLinPanel::setColRojoDe(int v) { setColors(QColor(qBound(0, v, 255), m_from.green(), m_from.blue()), m_to); }
void TLinPanel::setColVerdeDe(int v) { setColors(QColor(m_from.red(), qBound(0, v, 255), m_from.blue()), m_to); }
void TLinPanel::setColAzulDe(int v) { setColors(QColor(m_from.red(), m_from.green(), qBound(0, v, 255)), m_to); }
void TLinPanel::setColRojoA(int v) { setColors(m_from, QColor(qBound(0, v, 255), m_to.green(), m_to.blue())); }
void TLinPanel::setColVerdeA(int v) { setColors(m_from, QColor(m_to.red(), qBound(0, v, 255), m_to.blue())); }
void TLinPanel::setColAzulA(int v) { setColors(m_from, QColor(m_to.red(), m_to.green(), qBound(0, v, 255))); }

void TLinPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QColor back = Invertir ? m_from : m_to;
    const QColor line = Invertir ? m_to : m_from;
    painter.fillRect(rect(), back);
    const int thick = qMax(1, Grueso);
    // One line plus its gap: Grueso 2 and Distancia 3 give lines at 0, 5, 10 and so on, each 2
    // pixels thick; values under 1 count as 1.
    const int step = qMax(1, Distancia) + thick;
    painter.setPen(QPen(line, thick, Qt::SolidLine, Qt::FlatCap));
    const int w = width(), h = height();
    const bool horizontal = m_tipo == tlHorizontal || m_tipo == tlCruzado;
    const bool vertical = m_tipo == tlVertical || m_tipo == tlCruzado;
    const bool left = m_tipo == tlDiagonalIzquierda || m_tipo == tlCruzadoDiagonal;
    const bool right = m_tipo == tlDiagonalDerecha || m_tipo == tlCruzadoDiagonal;
    // A thick pen is centred on its line: offset so that each line starts at its own pixel.
    const qreal half = (thick - 1) / 2.0;
    if (horizontal)
        for (int y = 0; y < h; y += step)
            painter.drawLine(QPointF(0, y + half), QPointF(w, y + half));
    if (vertical)
        for (int x = 0; x < w; x += step)
            painter.drawLine(QPointF(x + half, 0), QPointF(x + half, h));
    if (left)
        for (int x = -h; x < w; x += step)
            painter.drawLine(x, 0, x + h, h);
    if (right)
        for (int x = 0; x < w + h; x += step)
            painter.drawLine(x, 0, x - h, h);
    // The frame is drawn over the lines; the constructor sets no frame, so this draws nothing
    // until a frame shape is set.
    QFrame::paintEvent(event);
}
