#pragma once
#include <QString>

#include <functional>

// How work without windows (schema upgrades, company set-up, generators, bulk updates, the
// demo company) tells its caller how it goes: the step under way, and how far when it counts
// (done of total; 0 of 0 when it does not). The program passes the wait window's reporter
// (wait_window.h), the command line prints the text, tests record the steps or pass nothing.
struct ProgressStep {
    QString text;
    int done = 0;
    int total = 0;
};
using Progress = std::function<void(const ProgressStep &step)>;

// Calls the progress when there is one.
inline void reportProgress(const Progress &progress, const QString &text)
{
    if (progress)
        progress(ProgressStep{text, 0, 0});
}

inline void reportProgress(const Progress &progress, int done, int total, const QString &text = QString())
{
    if (progress)
        progress(ProgressStep{text, done, total});
}
