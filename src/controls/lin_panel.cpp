#include "controls/lin_panel.h"

#include <QPainter>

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
    setColors(QColor(pairs[preset][0]), QColor(pairs[preset][1]));
}

void TLinPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QColor back = Invertir ? m_from : m_to;
    const QColor line = Invertir ? m_to : m_from;
    painter.fillRect(rect(), back);
    const int thick = qMax(1, Grueso);
    const int step = qMax(1, Distancia) + thick;
    painter.setPen(QPen(line, thick));
    const int w = width(), h = height();
    const bool horizontal = m_tipo == tlHorizontal || m_tipo == tlCruzado;
    const bool vertical = m_tipo == tlVertical || m_tipo == tlCruzado;
    const bool left = m_tipo == tlDiagonalIzquierda || m_tipo == tlCruzadoDiagonal;
    const bool right = m_tipo == tlDiagonalDerecha || m_tipo == tlCruzadoDiagonal;
    if (horizontal)
        for (int y = 0; y < h; y += step)
            painter.drawLine(0, y, w, y);
    if (vertical)
        for (int x = 0; x < w; x += step)
            painter.drawLine(x, 0, x, h);
    if (left)
        for (int x = -h; x < w; x += step)
            painter.drawLine(x, 0, x + h, h);
    if (right)
        for (int x = 0; x < w + h; x += step)
            painter.drawLine(x, 0, x - h, h);
    QFrame::paintEvent(event);
}
