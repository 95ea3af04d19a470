// The yearly recomputation: every line of a year's payrolls saved again.
#include "payroll/data/payroll_operations.h"

#include "payroll/data/payroll_data.h"
#include "store/user_error.h"

namespace PayrollOps {

RecomputationResult recomputeYear(PayrollData &, int, const Progress &) { throw UserError(QStringLiteral("pendiente")); }
QList<int> payrollYears(PayrollData &) { throw UserError(QStringLiteral("pendiente")); }

}
