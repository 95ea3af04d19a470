#include "payroll/windows/bulk_progress.h"

#include "app/kit/progress_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace {
constexpr int kRepaintMs = 500;
// What the program may spend on its other paint work at each repaint of the gauge.
constexpr int kEventsMs = 10;
}

BulkProgress::BulkProgress(const QString &label, int total)
{
    TFGAU *gauge = TFGAU::instance();
    gauge->Label1->setText(label);
    gauge->setRange(0, qMax(total, 1));
    gauge->setProgress(0);
    gauge->show();
    gauge->raise();
    gauge->repaint();
    m_sinceRepaint.start();
}

BulkProgress::~BulkProgress()
{
    TFGAU::instance()->hide();
}

Progress BulkProgress::reporter()
{
    return [this](const ProgressStep &s) {
        if (s.total > 0)
            step(s.done, s.total);
    };
}

void BulkProgress::step(int done, int total)
{
    // A progress bar repaints itself at once on every visible change of its value: the value
    // goes in only at the gauge's own pace.
    if (m_sinceRepaint.elapsed() < kRepaintMs && done < total)
        return;
    m_sinceRepaint.restart();
    TFGAU *gauge = TFGAU::instance();
    if (gauge->G1->maximum() != total)
        gauge->G1->setMaximum(total);
    gauge->G1->setValue(done);
    gauge->repaint();
    // Paints only: a click meanwhile must not start a second operation on the same lines.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kEventsMs);
}
