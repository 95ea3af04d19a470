#pragma once
#include "store/db_connection.h"
#include "store/progress.h"

#include <QDate>

// The demo company's punches: the two clocks' exports of November 2026 (the files of samples/)
// transferred through the clock import as a clerk would, loaded on the Monday after. Before
// it, a former employee is left with the clock code of a working colleague, the mistake the
// import reports as a shared code; the offices' file carries a temporary worker's unknown code.
namespace AttendanceDemo {

inline const QDate loadDate{2026, 11, 23};

// Returns the number of punches stored.
int fillCompany(const ConnectionSettings &company, const Progress &progress = {});

}
