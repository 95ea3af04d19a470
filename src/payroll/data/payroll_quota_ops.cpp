// "Corrección de la Planilla": the quota totals and the cent adjustments of the lines.
#include "payroll/data/payroll_operations.h"

#include "payroll/data/payroll_data.h"
#include "store/user_error.h"

namespace PayrollOps {

bool parseQuota(const QString &, Quota *) { return false; }
double QuotaPage::difference(Quota q) const
{
    switch (q) {
    case Quota::Labour: return diflab;
    case Quota::Employer: return difpat;
    case Quota::Irtra: return difirtra;
    case Quota::Intecap: return difintecap;
    }
    return 0;
}
QuotaPage quotaPage(PayrollData &) { throw UserError(QStringLiteral("pendiente")); }
int adjustQuota(PayrollData &, Quota, const Progress &) { throw UserError(QStringLiteral("pendiente")); }
int removeAdjustments(PayrollData &) { throw UserError(QStringLiteral("pendiente")); }

}
