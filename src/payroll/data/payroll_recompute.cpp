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

// One step of the recomputation on a closed payroll, recorded with who and when.
void setClosed(PayrollData &p, int idpla, bool closed)
{
    Dataset::exec(p.db(), QStringLiteral("UPDATE pla SET Operado = :operado WHERE IDPLA = :idpla"),
                  {{QStringLiteral("operado"), closed ? 1 : 0}, {QStringLiteral("idpla"), idpla}});
    Dataset::exec(p.db(),
                  QStringLiteral("INSERT INTO reaperturas (IDPLA, usuario, accion, motivo) VALUES (:idpla, :usuario, :accion, :motivo)"),
                  {{QStringLiteral("idpla"), idpla}, {QStringLiteral("usuario"), p.userCode()},
                   {QStringLiteral("accion"), closed ? QStringLiteral("CERRADA") : QStringLiteral("REABIERTA")},
                   {QStringLiteral("motivo"), QStringLiteral("Recálculo anual de las planillas")}});
}

// Saves every line of the payroll in Pla in one transaction: all of them or none. A closed
// payroll is reopened and closed again inside that transaction, so it is never left open, and
// the server's guard of closed payrolls is never lifted for anyone else.
int resaveLines(PayrollData &p)
{
    PayrollLock lock(p);
    const int idpla = p.payrollId();
    const bool closed = Dataset::scalar(p.db(), QStringLiteral("SELECT Operado FROM pla WHERE IDPLA = :idpla"),
                                        {{QStringLiteral("idpla"), idpla}}).toInt() == 1;
    Dataset &d = p.DPla;
    NoRereadAfterPost noReread(d);
    Transaction transaction(p.db());
    if (closed)
        setClosed(p, idpla, false);
    int saved = 0;
    for (d.first(); !d.eof(); d.next()) {
        PendingEdit(d).post();
        ++saved;
    }
    if (closed)
        setClosed(p, idpla, true);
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
    // Closed payrolls are reopened for the time of their save: the right to reopen them, asked
    // before anything changes.
    if (Dataset::scalar(p.db(), QStringLiteral("SELECT COUNT(*) FROM pla WHERE Anio = :anio AND Operado = 1"),
                        {{QStringLiteral("anio"), year}}).toInt() > 0)
        p.hasRight(19, true);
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
