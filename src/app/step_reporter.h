#pragma once
#include <QString>
#include <functional>

// How code without windows (schema upgrades, generators, imports) tells the user which step
// is under way. It takes a StepReporter; the program passes waitWindowReporter()
// (wait_window.h), tests pass a function that records the steps or nothing at all.
using StepReporter = std::function<void(const QString &step)>;

// Calls the reporter when there is one.
inline void reportStep(const StepReporter &reporter, const QString &step)
{
    if (reporter)
        reporter(step);
}
