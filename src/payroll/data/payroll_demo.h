#pragma once
#include "store/progress.h"
#include "store/db_connection.h"

#include <QDate>
#include <QString>

#include <functional>

class PayrollData;

// The demo company's year of monthly "SALARIOS" payrolls, January to November 2026 (the demo's
// "today" is the end of November), made the way a user makes them: through the payroll
// operations and rules, signed in as the demo administrator. Each month's lines are adjusted
// for the people hired or gone that month, and a few carry overtime, vacations, advances and
// loan instalments. Every payroll but the last is signed three times and historical; the
// November payroll stays open for editing. A "BONO 14" payroll of July 2026, over the period
// July 2025 - June 2026, is generated from those payrolls and stays open too. Always the same
// payrolls for the same company.
namespace PayrollDemo {

constexpr int year = 2026;
constexpr int firstMonth = 1;
constexpr int lastMonth = 11;
// The Bono 14 payroll: its date and its bonus period.
inline const QDate bono14Date{2026, 7, 15};
inline const QDate bono14PeriodStart{2025, 7, 1};
inline const QDate bono14PeriodEnd{2026, 6, 30};

// Fills the company that `p` is connected to. The signed-in user must hold rights 8, 11, 12,
// 13 and 19 (the demo administrator is a programmer). Returns the number of lines made.
int fill(PayrollData &p, const Progress &progress = {});

// Connects the program's shared data module (not yet in a session) to the company, signs in
// the demo administrator, fills the company and disconnects again. For the command line.
void fillCompany(const ConnectionSettings &company, const Progress &progress = {});

}
