#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

// TFSplash: the start-up window, fades in, then closes itself about three seconds after the main
// window is showing.
class TFSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFSplash(QWidget *mainWindow = nullptr);
    QLabel *status;        // bottom status line
    QTimer *fadeTimer;     // 1 ms: opacity up by 3 (out of 255) per tick
    QTimer *holdTimer;     // 1000 ms: counts up once faded in
    int opacity() const { return m_opacity; }
    int ticks() const { return m_ticks; }
    void setMainWindow(QWidget *mainWindow) { m_main = mainWindow; }

    void fadeStep();
    void holdTick();

private:
    QPointer<QWidget> m_main;
    int m_opacity = 0;
    int m_ticks = 0;
};
