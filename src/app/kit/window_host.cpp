/*
 * Holds the current WindowHost in one file-level pointer. setWindowHost replaces it without taking
 * ownership, and hostWidget and childWindows give null or empty results when there is no host or
 * no client area.
 */
#include "app/kit/window_host.h"

#include <QMdiArea>

namespace {
WindowHost *currentHost = nullptr;
}

QList<QMdiSubWindow *> WindowHost::childWindows() const
{
    return clientArea() ? clientArea()->subWindowList() : QList<QMdiSubWindow *>();
}

WindowHost *windowHost()
{
    return currentHost;
}

void setWindowHost(WindowHost *host)
{
    currentHost = host;
}

QWidget *hostWidget()
{
    return currentHost ? currentHost->hostWidget() : nullptr;
}
