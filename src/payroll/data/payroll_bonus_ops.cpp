// Bono 14 and aguinaldo payrolls: their generators, the recalculation and the detail.
#include "payroll/data/payroll_operations.h"

#include "payroll/data/payroll_data.h"
#include "store/user_error.h"

namespace PayrollOps {

GenerationCheck checkBono14Generation(PayrollData &) { throw UserError(QStringLiteral("pendiente")); }
void prepareBono14Header(PayrollData &) { throw UserError(QStringLiteral("pendiente")); }
void setBonusPeriod(PayrollData &, const QDate &, const QDate &) { throw UserError(QStringLiteral("pendiente")); }
int generateBono14(PayrollData &, const QList<DepartmentRow> &, const Progress &) { throw UserError(QStringLiteral("pendiente")); }
void prepareAguinaldoHeader(PayrollData &) { throw UserError(QStringLiteral("pendiente")); }
int generateAguinaldo(PayrollData &, const QList<DepartmentRow> &, const Progress &) { throw UserError(QStringLiteral("pendiente")); }
int recalculateBono14(PayrollData &, const Progress &) { throw UserError(QStringLiteral("pendiente")); }
void recalculateBono14Line(PayrollData &, int) { throw UserError(QStringLiteral("pendiente")); }
QString aguinaldoDetailSql() { return {}; }
void openAguinaldoDetail(PayrollData &, Dataset &) { throw UserError(QStringLiteral("pendiente")); }
AguinaldoDetailTotals aguinaldoDetailTotals(Dataset &) { throw UserError(QStringLiteral("pendiente")); }
void checkBono14BasePrint(PayrollData &) { throw UserError(QStringLiteral("pendiente")); }

}
