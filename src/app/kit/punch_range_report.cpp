/*
 * Keeps a single report callback in a function-local static: setting it replaces the previous one,
 * and running calls it only when one is set.
 */
#include "app/kit/punch_range_report.h"

namespace {
PunchRangeReport &current()
{
    static PunchRangeReport report;
    return report;
}
} // namespace

void setPunchRangeReport(PunchRangeReport report)
{
    current() = std::move(report);
}

void runPunchRangeReport(QWidget *parent)
{
    if (current())
        current()(parent);
}
