#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

// TFGAU: the progress window of long loops: a label over a red gauge showing its percentage,
// borderless, on top, at the left screen edge 50 pixels above the bottom. Created by its
// first user and kept for the run.
class TFGAU : public QWidget {
    Q_OBJECT
public:
    explicit TFGAU(QWidget *parent = nullptr);
    QLabel *Label1;
    QProgressBar *G1;

    // The program's one progress window, created on first use.
    static TFGAU *instance();

    void setRange(int minimum, int maximum);
    void setProgress(int value);
    // One step forward, repainted at once.
    void advance(int by = 1);
    int progress() const;
};
