#include "app/kit/child_window.h"

#include "app/kit/control_preparation.h"
#include "app/kit/window_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

void restoreDefaultCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

Tftemp2::Tftemp2(QWidget *parent) : QWidget(parent)
{
    // The frame frees the window when it closes (the host's child windows delete on close).
}

Tftemp2::~Tftemp2() = default;

void Tftemp2::attachToMainWindow()
{
    WindowHost *host = windowHost();
    if (m_frame || !host || parentWidget())
        return;
    QMdiArea *area = host->clientArea();
    // No caption bar: the tab bar names the window.
    auto *frame = new QMdiSubWindow(nullptr, Qt::SubWindow | Qt::FramelessWindowHint);
    frame->setWidget(this);
    m_frame = host->addChildWindow(frame);
    m_frame->setWindowTitle(windowTitle());
    // The frame fills the client area and follows its size: the effect of a maximised
    // window without Qt's maximised state, whose switch hides the frame for a moment
    // (and the main window takes a hidden frame for a closed one).
    fillMainWindow();
    area->viewport()->installEventFilter(this);
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *active) {
        if (active && active == m_frame)
            activated();
    });
}

void Tftemp2::setVisible(bool visible)
{
    if (visible && !m_frame && !parentWidget() && windowHost()) {
        attachToMainWindow();
        m_frame->show();
        return;
    }
    QWidget::setVisible(visible);
}

void Tftemp2::showWindow()
{
    attachToMainWindow();
    if (!m_frame) {
        show();
        raise();
        activateWindow();
        return;
    }
    fillMainWindow();
    m_frame->show();
    m_frame->mdiArea()->setActiveSubWindow(m_frame);
}

bool Tftemp2::closeWindow()
{
    if (m_frame)
        return m_frame->close();
    return close();
}

void Tftemp2::fillMainWindow()
{
    if (m_frame && m_frame->mdiArea())
        m_frame->setGeometry(m_frame->mdiArea()->viewport()->rect());
}

bool Tftemp2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_frame && m_frame->mdiArea() && watched == m_frame->mdiArea()->viewport())
        fillMainWindow();
    return QWidget::eventFilter(watched, event);
}

void Tftemp2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    prepareControls(this);
    fillMainWindow();
}

void Tftemp2::closeEvent(QCloseEvent *event)
{
    if (!canClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
}

void Tftemp2::activated()
{
    // The main window keeps the tab bar in step with the active frame.
    restoreDefaultCursor();
}
