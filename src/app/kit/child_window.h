#pragma once
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

// Tftemp2: base of every child window of the main window. The window lives in a caption-less frame
// of the main window's MDI area (the window host, window_host.h) (its tab in the tab bar follows from the frame, by caption), is
// prepared (control_preparation.h) each time it is shown, fills the main window's client area, and is freed when
// closed: closing removes its tab and hides the tab bar when it was the last.
//
// Derived windows set their caption and build their controls in their constructor, and
// are opened with openOrFocus<T>() (open_or_focus.h). Without a main window (a test of a
// bare window) the window is an ordinary top-level window.
class Tftemp2 : public QWidget {
    Q_OBJECT
public:
    explicit Tftemp2(QWidget *parent = nullptr);
    ~Tftemp2() override;

    // The frame in the main window's MDI area; null until first shown (or without a window host).
    QMdiSubWindow *subWindow() const { return m_frame; }

    // Shows the window in front, maximised, and makes it the active child.
    void showWindow();
    // Closes the window through its frame; false when the window refused to close.
    bool closeWindow();
    // True once the window accepted to close (it is freed at the next turn of the event loop).
    bool isClosing() const { return m_closing; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Asked before the window closes; false keeps it open. The default allows it.
    virtual bool canClose() { return true; }

private:
    void attachToMainWindow();
    void activated();
    void fillMainWindow();

    QPointer<QMdiSubWindow> m_frame;
    bool m_closing = false;
};

// A child window with nothing more.
class Tamdi : public Tftemp2 {
    Q_OBJECT
public:
    explicit Tamdi(QWidget *parent = nullptr) : Tftemp2(parent) {}
};

// Drops every hourglass the program set (windows do this when activated and opened).
void restoreDefaultCursor();
