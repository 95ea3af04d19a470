#pragma once
#include "store/progress.h"

#include <QElapsedTimer>
#include <QString>

// The progress window (TFGAU) of a bulk operation of the payroll window, shown for the
// lifetime of this object and hidden when it ends, however the operation ends. The gauge moves
// on every step; the window is repainted and pending paint events are served (briefly) a few times a
// second, so the program stays drawn while the clerk waits without paying a repaint per line.
class BulkProgress {
public:
    explicit BulkProgress(const QString &label, int total = 0);
    ~BulkProgress();
    BulkProgress(const BulkProgress &) = delete;
    BulkProgress &operator=(const BulkProgress &) = delete;

    // What the data operations call.
    Progress reporter();
    void step(int done, int total);

private:
    QElapsedTimer m_sinceRepaint;
};
