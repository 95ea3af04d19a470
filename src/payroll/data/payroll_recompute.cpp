// The yearly recomputation: every line of a year's payrolls saved again, closed ones too, so
// that every stored result follows the line rules as they are now.
#include "payroll/data/payroll_operations.h"

#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_lock.h"
#include "payroll/data/payroll_texts.h"
#include "payroll/data/save_batch.h"
#include "store/user_error.h"

namespace PayrollOps {

namespace {

QList<int> payrollsOfYear(PayrollData &p, int year)
{
    Dataset q(p.db(), QStringLiteral("SELECT IDPLA FROM pla WHERE Anio = :anio ORDER BY IDPLA"));
    q.setReadOnly(true);
    q.setParam(QStringLiteral("anio"), year);
    q.open();
    QList<int> ids;
    for (q.first(); !q.eof(); q.next())
        ids << q.value(QStringLiteral("IDPLA")).toInt();
    return ids;
}

// Saves every line of the payroll in Pla in one transaction: all of them or none.
int resaveLines(PayrollData &p)
{
    PayrollLock lock(p);
    Dataset &d = p.DPla;
    NoRereadAfterPost noReread(d);
    Transaction transaction(p.db());
    int saved = 0;
    for (d.first(); !d.eof(); d.next()) {
        PendingEdit(d).post();
        ++saved;
    }
    transaction.commit();
    return saved;
}

void reopenQuietly(PayrollData &p, int idpla)
{
    try {
        p.openPayroll(idpla);
    } catch (const UserError &) {
    }
}

} // namespace

RecomputationResult recomputeYear(PayrollData &p, int year, const Progress &progress)
{
    p.hasRight(8, true);
    const int held = p.payrollId();
    p.Pla.checkBrowseMode();
    const QList<int> ids = payrollsOfYear(p, year);
    RecomputationResult result;
    {
        RecomputationSession session(p);
        try {
            for (int idpla : ids) {
                p.openPayroll(idpla);
                result.lines += resaveLines(p);
                ++result.payrolls;
                reportProgress(progress, result.payrolls, int(ids.size()));
            }
        } catch (const UserError &e) {
            reopenQuietly(p, held);
            throw UserError(PayrollTexts::keptBeforeError.arg(result.lines).arg(e.message()), e.details());
        } catch (...) {
            reopenQuietly(p, held);
            throw;
        }
    }
    p.openPayroll(held);
    return result;
}

QList<int> payrollYears(PayrollData &p)
{
    Dataset q(p.db(), QStringLiteral("SELECT DISTINCT Anio FROM pla WHERE Anio IS NOT NULL ORDER BY Anio DESC"));
    q.setReadOnly(true);
    q.open();
    QList<int> years;
    for (q.first(); !q.eof(); q.next())
        years << q.value(QStringLiteral("Anio")).toInt();
    return years;
}

}
