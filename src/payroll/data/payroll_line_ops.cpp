// Work on the lines of the loaded payroll: editing, bulk saves, bulk deletes, transfer code.
#include "payroll/data/payroll_operations.h"

#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_lock.h"
#include "payroll/data/payroll_texts.h"
#include "payroll/data/save_batch.h"
#include "store/user_error.h"

namespace PayrollOps {

namespace {

// The bulk operations need a loaded payroll and right 8, in that order.
void requireLineWork(PayrollData &p)
{
    p.requirePayroll();
    p.hasRight(8, true);
    p.Pla.checkBrowseMode();
    // DPla is opened only when closed, so an open dataset keeps its current row.
    if (!p.DPla.isOpen())
        p.DPla.open();
}

void refreshTotalsAfterError(PayrollData &p)
{
    // With the server gone the totals cannot be read again; the first error is the one to show.
    try {
        // Only UserError is swallowed here; any other exception from the refresh still escapes.
        p.sumdatospcor.refresh();
    } catch (const UserError &) {
    }
}

void refuseHistorical(PayrollData &p)
{
    // Used by the two operations that write detpla with one SQL statement instead of saving each
    // line through DPla.
    if (p.isHistorical())
        throw UserError(PayrollTexts::historicalBulk);
}

} // namespace

void locateLine(PayrollData &p, int detplaid)
{
    p.requirePayroll();
    if (!p.DPla.isOpen())
        p.DPla.open();
    if (!p.DPla.locate(QStringLiteral("DETPLAID"), detplaid))
        throw UserError(PayrollTexts::unknownLine.arg(detplaid));
}

void editLine(PayrollData &p, int detplaid, const QVariantMap &values, bool confirmed)
{
    locateLine(p, detplaid);
    Dataset &d = p.DPla;
    PendingEdit line(d);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        d.setValue(it.key(), it.value());
    // Unless confirmed, only the first of the line's doubts is raised, as a LineDoubt, before
    // post, so the line is not saved.
    if (!confirmed)
        if (const QStringList doubts = p.lineDoubts(); !doubts.isEmpty())
            throw LineDoubt(doubts.first());
    line.post();
    // Runs after every saved line, so callers looping over editLine see current totals without
    // refreshing again.
    p.sumdatospcor.refresh();
}

int updateAllLines(PayrollData &p, const Progress &progress)
{
    requireLineWork(p);
    PayrollLock lock(p);
    Dataset &d = p.DPla;
    // Taken before the loop so progress reads as saved of total, e.g. 3 of 10.
    const int total = d.recordCount();
    int saved = 0;
    // Each row already holds what its save wrote.
    NoRereadAfterPost noReread(d);
    SaveBatch batch(p.db());
    try {
        for (d.first(); !d.eof(); d.next()) {
            // Each row is its own begin/saved step, so committed() counts the rows kept when a
            // later row fails, e.g. 4 kept when the fifth is refused.
            batch.begin();
            PendingEdit(d).post();
            batch.saved();
            ++saved;
            reportProgress(progress, saved, total);
        }
        batch.finish();
    } catch (const UserError &e) {
        // Both branches close the batch and refresh the totals; a UserError is rethrown with the
        // kept count and its details, and anything else passes through unchanged.
        batch.finishQuietly();
        refreshTotalsAfterError(p);
        throw UserError(PayrollTexts::keptBeforeError.arg(batch.committed()).arg(e.message()), e.details());
    } catch (...) {
        batch.finishQuietly();
        refreshTotalsAfterError(p);
        throw;
    }
    p.sumdatospcor.refresh();
    // On success DPla ends on its first line.
    d.first();
    return saved;
}

int deleteLines(PayrollData &p, const QList<int> &detplaids)
{
    requireLineWork(p);
    PayrollLock lock(p);
    int deleted = 0;
    try {
        for (int id : detplaids) {
            // An id that is not in the loaded lines stops the loop with unknownLine, and the lines
            // removed before it are not restored here.
            locateLine(p, id);
            p.DPla.remove();
            ++deleted;
        }
    } catch (...) {
        refreshTotalsAfterError(p);
        throw;
    }
    p.sumdatospcor.refresh();
    return deleted;
}

bool parseDaysWorked(const QString &text, int *days)
{
    bool ok = false;
    // Example: " 15 " gives 15; "0", "32" or "abc" return false and leave *days untouched; a null
    // days only validates.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 31)
        return false;
    if (days)
        *days = value;
    return true;
}

int changeDaysWorked(PayrollData &p, const QList<int> &detplaids, int days)
{
    requireLineWork(p);
    if (days < 1 || days > 31)
        throw UserError(PayrollTexts::wrongDays);
    PayrollLock lock(p);
    int saved = 0;
    try {
        for (int id : detplaids) {
            // The days were chosen for the whole selection in the window's own dialog.
            editLine(p, id, {{QStringLiteral("PerTrab"), days}}, true);
            ++saved;
        }
    } catch (...) {
        refreshTotalsAfterError(p);
        throw;
    }
    return saved;
}

int deleteAllLines(PayrollData &p)
{
    requireLineWork(p);
    refuseHistorical(p);
    PayrollLock lock(p);
    const int deleted = Dataset::exec(p.db(), QStringLiteral("DELETE FROM detpla WHERE PLAID = :plaid"),
                                      {{QStringLiteral("plaid"), p.payrollId()}});
    // The statement changed detpla behind DPla, so the lines are reopened to match what the server
    // holds.
    p.reopenLines();
    return deleted;
}

int applyTransferToAllLines(PayrollData &p)
{
    requireLineWork(p);
    // A historical payroll's lines are closed to every change, this one included.
    refuseHistorical(p);
    PayrollLock lock(p);
    // An empty header value writes an empty Transferencia into every line.
    const QString transfer = p.Pla.value(QStringLiteral("transferencia")).toString().trimmed();
    const int written = Dataset::exec(p.db(),
                                      QStringLiteral("UPDATE detpla SET Transferencia = :transferencia WHERE PLAID = :plaid"),
                                      {{QStringLiteral("transferencia"), transfer}, {QStringLiteral("plaid"), p.payrollId()}});
    p.reopenLines();
    return written;
}

}
