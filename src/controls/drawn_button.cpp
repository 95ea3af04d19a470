/*
 * Draws TBtnWin, a button painted ring by ring from a table of colour schemes, and keeps track of
 * which of its four looks to show. Mouse enter, leave, press and release, the enabled state and
 * the caption's accelerator all go through setLook, which stores the look and repaints at once.
 * paintEvent then draws the rings for that look, adds the gradient picture for the pressed look,
 * and places the caption. Colour numbers are turned into colours by colourValue, where one value
 * stands for the system's button face. The scheme table has to keep the order of tColor, because
 * scheme indexes it by the enum value.
 */
#include "controls/drawn_button.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

namespace {

constexpr quint32 kFrame = 10044416;          // dark blue frame of the resting and hover looks
constexpr quint32 kPressedFrame = 16759699;   // light blue outer frame of the pressed look
constexpr quint32 kButtonFace = 0xFF00000F;   // the system's button face, not a colour value
constexpr quint32 kNavy = 0x800000;
constexpr int kRadius = 4;
constexpr int kInset = 3;
constexpr int kPictureWidth = 300;
constexpr int kPictureHeight = 100;

// One row of the scheme table, in the number form colourValue reads; r, g and b are already plain
// channel values for the gradient base.
struct SchemeValues {
    quint32 resting;
    int r, g, b;
    quint32 hover[3];
    quint32 pressed;
};

// Nine rows, one per tColor, in enum order; the trailing names mark which enum value each row
// serves.
const SchemeValues schemes[] = {
    {10789909, 254, 90, 254, {13828563, 16669438, 16764159}, 7602548},   // tRosa
    {16618022, 153, 204, 255, {16618022, 16694394, 16768959}, kNavy},    // tAzul
    {16650375, 205, 153, 205, {16650375, 16669356, 16764647}, 8585537},  // tLila
    {98558, 254, 128, 1, {98558, 11458559, 13296127}, 78179},            // tNaranja
    {66003, 255, 153, 153, {66003, 4934654, 10066431}, 65887},           // tRojo
    {101633, 204, 255, 204, {101633, 130561, 9240204}, 74497},           // tVerde
    {kButtonFace, 166, 183, 164, {4158337, 8303552, 14215660}, 1452078}, // tBtnFace
    {10789909, 104, 230, 236, {10789909, 14934822, 15525480}, 4605449},  // tAqua
    {7368816, 140, 140, 140, {7368816, 10987431, 14803425}, 3289650},    // tGris
};

// The rounded ring `inset` pixels inside the button.
void ring(QPainter &p, const QRect &r, int inset, const QColor &colour)
{
    p.setPen(colour);
    p.setBrush(Qt::NoBrush);
    // Shrinking the right and bottom by one more pixel keeps a 1-pixel outline on the last pixel
    // column and row: for a 100 × 35 button and inset 0 the outline runs from (0,0) to (99,34).
    p.drawRoundedRect(QRectF(r.adjusted(inset, inset, -1 - inset, -1 - inset)), kRadius, kRadius);
}

} // namespace

QColor TBtnWin::colourValue(quint32 value)
{
    // The sentinel is checked first because it is not a colour; the button face follows the
    // current application palette.
    if (value == kButtonFace)
        return QApplication::palette().color(QPalette::Button);
    // Red is the low byte: 0x0000FF gives red 255, green 0, blue 0.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

TBtnWin::Scheme TBtnWin::scheme(tColor color)
{
    // Out-of-range enum values are clamped to the first or last row instead of reading past the
    // table.
    const SchemeValues &v = schemes[qBound(0, int(color), 8)];
    Scheme s;
    s.resting = colourValue(v.resting);
    s.gradientBase = QColor(v.r, v.g, v.b);
    for (int i = 0; i < 3; ++i)
        s.hover[i] = colourValue(v.hover[i]);
    s.pressedRing = colourValue(v.pressed);
    return s;
}

QImage TBtnWin::gradient(const QColor &base)
{
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    const int c[3] = {base.red(), base.green(), base.blue()};
    for (int i = 0; i < kPictureHeight; ++i) {
        int line[3];
        for (int k = 0; k < 3; ++k)
            line[k] = c[k] >= 255 ? 255 : c[k] + i * (255 - c[k]) / kPictureHeight;
        const QRgb rgb = qRgb(line[0], line[1], line[2]);
        auto *pixels = reinterpret_cast<QRgb *>(picture.scanLine(i));
        std::fill(pixels, pixels + kPictureWidth, rgb);
    }
    return picture;
}

TBtnWin::TBtnWin(QWidget *parent) : TBtnWin(QString(), parent) {}

TBtnWin::TBtnWin(const QString &caption, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
    m_release = new QTimer(this);
    m_release->setSingleShot(true);
    m_release->setInterval(100);
    // Keeps the pressed look of an accelerator on screen briefly; the look it returns to depends
    // on whether the button is enabled at that moment.
    connect(m_release, &QTimer::timeout, this, [this] { setLook(isEnabled() ? Resting : Disabled); });
    // ColorSel is set second, so a new button takes the resting colour and gradient base of tAzul.
    setColorNormal(tGris);
    setColorSel(tAzul);
    setCaption(caption);
}

void TBtnWin::setCaption(const QString &caption)
{
    m_caption = caption;
    updateShortcut();
    update();
}

void TBtnWin::setColorNormal(tColor color)
{
    m_colorNormal = color;
    m_gradientBase = scheme(color).gradientBase;
    m_resting = scheme(color).resting;
    update();
}

void TBtnWin::setColorSel(tColor color)
{
    m_colorSel = color;
    m_gradientBase = scheme(color).gradientBase;
    m_resting = scheme(color).resting;
    update();
}

void TBtnWin::setTipoOperacion(Look look)
{
    setLook(isEnabled() ? look : Disabled);
}

void TBtnWin::setLook(Look look)
{
    if (m_look == look)
        return;
    m_look = look;
    // repaint, not update, paints at once, so the pressed look is on screen before accelerator
    // emits OnClick and its handler runs; setting the same look again draws nothing.
    repaint();
}

void TBtnWin::updateShortcut()
{
    // The previous shortcut is dropped on every caption change; a caption without an & letter
    // leaves none.
    delete m_shortcut;
    m_shortcut = nullptr;
    const QKeySequence key = QKeySequence::mnemonic(m_caption);
    if (key.isEmpty())
        return;
    m_shortcut = new QShortcut(key, this);
    // The shortcut works while the button's window is active, even though the button itself never
    // has focus.
    m_shortcut->setContext(Qt::WindowShortcut);
    connect(m_shortcut, &QShortcut::activated, this, &TBtnWin::accelerator);
}

void TBtnWin::accelerator()
{
    // A hidden or disabled button ignores its accelerator.
    if (!isEnabled() || !isVisible())
        return;
    setLook(Pressed);
    emit OnClick();
    m_release->start();
}

void TBtnWin::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (isEnabled())
        setLook(Hover);
}

void TBtnWin::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (isEnabled())
        setLook(Resting);
}

void TBtnWin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled())
        setLook(Pressed);
}

void TBtnWin::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // A click needs both a press on the button and a release inside it; releasing outside only
    // drops the pressed look. The look becomes resting even if the pointer is still over the
    // button.
    const bool wasPressed = m_look == Pressed;
    setLook(Resting);
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit OnClick();
}

void TBtnWin::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // A pending release from an accelerator is dropped, so the look follows only the new
        // enabled state.
        m_release->stop();
        setLook(isEnabled() ? Resting : Disabled);
    }
}

void TBtnWin::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    // A disabled button is drawn grey whatever look is stored.
    const Look look = isEnabled() ? m_look : Disabled;
    switch (look) {
    case Disabled:
        ring(p, r, 0, palette().color(QPalette::Dark));
        ring(p, r, 1, palette().color(QPalette::Button));
        ring(p, r, 2, palette().color(QPalette::Button));
        break;
    case Resting:
        ring(p, r, 0, colourValue(kFrame));
        ring(p, r, 1, m_resting);
        break;
    case Hover: {
        const Scheme s = scheme(m_colorSel);
        ring(p, r, 0, colourValue(kFrame));
        for (int i = 0; i < 3; ++i)
            ring(p, r, i + 1, s.hover[i]);
        break;
    }
    case Pressed: {
        const Scheme s = scheme(m_colorSel);
        ring(p, r, 0, colourValue(kPressedFrame));
        // The 300 × 100 picture is scaled into the area three pixels inside the frame; the rings
        // drawn after it cover its edge.
        p.drawImage(r.adjusted(kInset, kInset, -kInset, -kInset), gradient(m_gradientBase));
        ring(p, r, 1, s.pressedRing);
        ring(p, r, 2, s.pressedRing);
        ring(p, r, 3, Qt::white);
        break;
    }
    }

    // The caption, word-wrapped and centred, its block placed halfway down.
    const QRect inside = r.adjusted(kInset, kInset, -kInset, -kInset);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
    p.setFont(font());
    const QRect measured = p.fontMetrics().boundingRect(inside, flags, m_caption);
    // measured starts at the inside's top, so its bottom is kInset plus the text height minus one:
    // for a 35-pixel-high button and 16-pixel text, bottom is 18 and top is (35 − 18 + 3) / 2 =
    // 10, leaving 10 pixels above the text and 9 below.
    const int top = (r.height() - measured.bottom() + kInset) / 2;
    p.setPen(look == Disabled ? QColor(Qt::gray) : palette().color(QPalette::WindowText));
    p.drawText(QRect(inside.left(), top, inside.width(), r.height() - top), flags, m_caption);
}
