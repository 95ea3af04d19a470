/*
 * Shows a small borderless, always-on-top progress window with a caption over a percentage gauge.
 * The window is shared through instance() and driven by setRange, setProgress and advance.
 */
#include "app/kit/progress_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TFGAU::TFGAU(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FGAU"));
    setFixedSize(688, 49);
    setStyleSheet(QStringLiteral("TFGAU { background: white; border: 1px solid #808080; }"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 4);
    layout->setSpacing(2);
    Label1 = new QLabel(QStringLiteral("Trabajando .... Espere por Favor"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    G1 = new QProgressBar(this);
    G1->setObjectName(QStringLiteral("G1"));
    G1->setRange(0, 100);
    G1->setValue(0);
    G1->setFormat(QStringLiteral("%p%"));
    G1->setAlignment(Qt::AlignCenter);
    G1->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #a0a0a0; background: #f4f4f4; text-align: center; }"
        "QProgressBar::chunk { background: #d01818; }"));
    layout->addWidget(G1);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen a height of 768 is assumed. The position is computed once, here: on a
    // 1080-pixel screen the window goes to y = 1080 - 49 - 50 = 981.
    const int screenHeight = screen ? screen->geometry().height() : 768;
    move(0, screenHeight - height() - 50);
}

TFGAU *TFGAU::instance()
{
    // A QPointer, so a window that has been deleted reads as null and the next call builds a new
    // one, with no parent.
    static QPointer<TFGAU> window;
    if (!window)
        window = new TFGAU;
    return window;
}

void TFGAU::setRange(int minimum, int maximum)
{
    G1->setRange(minimum, maximum);
}

void TFGAU::setProgress(int value)
{
    G1->setValue(value);
    // Repainting at once lets the gauge move during a loop that never returns to the event loop.
    G1->repaint();
}

void TFGAU::advance(int by)
{
    // QProgressBar ignores values outside its range, so advancing past the maximum leaves the
    // gauge where it was.
    setProgress(G1->value() + by);
}

int TFGAU::progress() const
{
    return G1->value();
}
