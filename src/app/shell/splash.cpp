/*
 * Start-up splash window: a title label, a painted banner and a status line, centred on the
 * primary screen. The constructor starts it fully transparent and runs fadeTimer. Each fadeStep
 * raises the opacity until it is full, then stops that timer and starts holdTimer. Each holdTick
 * counts one tick and closes the window once at least three ticks have passed and the main window
 * is visible. Because WA_DeleteOnClose is set, closing also deletes it. m_main is a QPointer, so a
 * destroyed main window reads as null and the splash then stays open.
 */
#include "app/shell/splash.h"

#include "app/kit/utils/version.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The picture: a banner in the program's blue.
class Banner : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient runs diagonally from the top-left corner to the bottom-right one, whatever
        // size the layout gives the banner.
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(31, 58, 96));
        gradient.setColorAt(1, QColor(47, 93, 143));
        p.fillRect(rect(), gradient);
        p.setPen(QColor(255, 255, 255, 40));
        // Each line rises at 45 degrees from (x, height) to (x + height, 0); starting x at
        // -height() lets the left corner be hatched too. With a 200-pixel-high banner the first
        // line runs from (-200, 200) to (0, 0), and lines follow every 14 pixels.
        for (int x = -height(); x < width(); x += 14)
            p.drawLine(x, height(), x + height(), 0);
        QFont big(QStringLiteral("Tahoma"));
        big.setPixelSize(46);
        big.setBold(true);
        p.setFont(big);
        p.setPen(Qt::white);
        // The name is centred in a rect cut 28 pixels short at the bottom, so it sits above the
        // middle; the subtitle's rect starts 56 pixels down, so it sits below.
        p.drawText(rect().adjusted(0, 0, 0, -28), Qt::AlignCenter, QStringLiteral("Pagora"));
        QFont small(QStringLiteral("Tahoma"));
        small.setPixelSize(15);
        p.setFont(small);
        p.setPen(QColor(220, 232, 245));
        p.drawText(rect().adjusted(0, 56, 0, 0), Qt::AlignCenter,
                   QStringLiteral("Planillas y Recursos Humanos"));
    }
};

} // namespace

TFSplash::TFSplash(QWidget *mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_main(mainWindow)
{
    setObjectName(QStringLiteral("FSplash"));
    // Closing the splash, which holdTick does itself, also deletes it, so no owner has to.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(480, 300);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *title = new QLabel(QStringLiteral("Sistema de Recursos Humanos"), this);
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    title->setContentsMargins(0, 12, 0, 10);
    title->setStyleSheet(QStringLiteral("color: #1e2a3a;"));
    layout->addWidget(title);
    layout->addWidget(new Banner(this), 1);
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("status"));
    status->setContentsMargins(10, 6, 10, 6);
    status->setStyleSheet(QStringLiteral("color: #404850;"));
    layout->addWidget(status);

    // Subtracting the widget's own centre from the screen's centre centres the window; without a
    // primary screen it stays where Qt puts it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Invisible at first; fadeStep brings it up in steps of 3 out of 255.
    setWindowOpacity(0.0);

    fadeTimer = new QTimer(this);
    fadeTimer->setInterval(1);
    connect(fadeTimer, &QTimer::timeout, this, &TFSplash::fadeStep);
    holdTimer = new QTimer(this);
    holdTimer->setInterval(1000);
    connect(holdTimer, &QTimer::timeout, this, &TFSplash::holdTick);
    fadeTimer->start();
}

void TFSplash::fadeStep()
{
    m_opacity += 3;
    // The 84th step reaches 252 and passes 250, so the opacity snaps to 255 (1.0) instead of
    // stepping past it. The hold count is reset before holdTimer starts.
    if (m_opacity > 250) {
        m_opacity = 255;
        setWindowOpacity(1.0);
        fadeTimer->stop();
        m_ticks = 0;
        holdTimer->start();
        return;
    }
    setWindowOpacity(m_opacity / 255.0);
}

void TFSplash::holdTick()
{
    ++m_ticks;
    // If the main window is not yet visible after three ticks, the timer keeps running and the
    // splash closes on the first later tick at which it is.
    if (m_ticks >= 3 && m_main && m_main->isVisible()) {
        holdTimer->stop();
        close();   // deletes itself
    }
}
