#pragma once
#include "store/progress.h"

#include <QDialog>

class QLabel;

// tFrmWait: the non-modal window that long operations show and update with the step under way.
// At most one is open at a time; it is found by its object name "frmwaitopen".
class tFrmWait : public QDialog {
    Q_OBJECT
public:
    explicit tFrmWait(QWidget *parent = nullptr);
    QLabel *prompt1;

    // The open one, or null.
    static tFrmWait *current();
};

// Shows the wait window (creating it when none is open) with " text " and repaints it at once,
// so the text shows while the caller keeps the thread busy. A new window is first waited for
// until the display server exposes it (at most two seconds), since painting earlier is lost.
void showWait(const QString &text);

// Destroys the open wait window; nothing when none is open.
void closeWait();

// A progress that shows each step's text in the wait window.
Progress waitWindowReporter();
