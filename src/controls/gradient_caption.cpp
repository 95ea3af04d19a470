/*
 * Paints TRBoton: the background is a vertical gradient between the stored from and to colours,
 * swapped when Invertido is set, and the caption is drawn over it unless the blink timer has just
 * hidden it. Enter and leave events set the hover flag that textColor reads.
 */
#include "controls/gradient_caption.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

TRBoton::TRBoton(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
    m_blink = new QTimer(this);
    connect(m_blink, &QTimer::timeout, this, [this] {
        m_textShown = !m_textShown;
        update();
    });
    setCursor(Qt::PointingHandCursor);
}

void TRBoton::setCaption(const QString &caption)
{
    m_caption = caption;
    updateGeometry();
    update();
}

void TRBoton::setIntermitencia(int milliseconds)
{
    // Negative intervals count as 0; the text is shown again each time, so a stopped blink never
    // leaves it hidden.
    m_interval = qMax(0, milliseconds);
    m_textShown = true;
    if (m_interval > 0)
        m_blink->start(m_interval);
    else
        m_blink->stop();
    update();
}

void TRBoton::setInvertido(bool on)
{
    m_invertido = on;
    update();
}

void TRBoton::setSelFontColor(const QColor &color)
{
    m_selFont = color;
    update();
}

void TRBoton::setDrColor(PresetPair preset)
{
    QColor from, to;
    presetColors(preset, &from, &to);
    setColors(from, to);
}

void TRBoton::setColors(const QColor &from, const QColor &to)
{
    m_from = from;
    m_to = to;
    update();
}

QColor TRBoton::textColor() const
{
    return m_hovered ? m_selFont : palette().color(QPalette::WindowText);
}

QSize TRBoton::sizeHint() const
{
    const QSize text = fontMetrics().size(0, m_caption);
    // Twelve pixels of room on each side of the text, and six above and below.
    return text + QSize(24, 12);
}

void TRBoton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void TRBoton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}

void TRBoton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TRBoton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, m_invertido ? m_to : m_from);
    fill.setColorAt(1, m_invertido ? m_from : m_to);
    p.fillRect(rect(), fill);
    // While blinking hides the text, the gradient is still painted.
    if (!m_textShown)
        return;
    p.setPen(textColor());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_caption);
}
