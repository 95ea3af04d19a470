// "Corrección de la Planilla": the quota totals and the cent adjustments of the lines.
#include "payroll/data/payroll_operations.h"

#include "payroll/calc/quota_correction.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_lock.h"
#include "payroll/data/payroll_texts.h"
#include "payroll/data/save_batch.h"
#include "store/user_error.h"

using namespace PayrollCalc;

namespace PayrollOps {

namespace {

const char *adjustmentColumn(Quota q)
{
    switch (q) {
    case Quota::Labour: return "aLab";
    case Quota::Employer: return "aPat";
    case Quota::Irtra: return "aIrtra";
    case Quota::Intecap: return "aIntecap";
    }
    return "aLab";
}

// The payroll as stored: another workstation may have closed it since it was loaded.
void refuseStoredHistorical(PayrollData &p)
{
    const int operado = Dataset::scalar(p.db(), QStringLiteral("SELECT Operado FROM pla WHERE IDPLA = :idpla"),
                                        {{QStringLiteral("idpla"), p.payrollId()}})
                            .toInt();
    if (operado == 1)
        throw UserError(PayrollTexts::historicalBulk);
}

void rereadAfterError(PayrollData &p)
{
    // With the server gone nothing can be read again; the first error is the one to show.
    try {
        p.sumdatospcor.refresh();
    } catch (const UserError &) {
    }
}

} // namespace

bool parseQuota(const QString &text, Quota *quota)
{
    const QString t = text.trimmed().toLower();
    Quota q;
    if (t == u"lab")
        q = Quota::Labour;
    else if (t == u"pat")
        q = Quota::Employer;
    else if (t == u"irtra")
        q = Quota::Irtra;
    else if (t == u"intecap")
        q = Quota::Intecap;
    else
        return false;
    if (quota)
        *quota = q;
    return true;
}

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

QuotaPage quotaPage(PayrollData &p)
{
    QuotaPage page;
    if (!p.isPayrollLoaded())
        return page;
    Dataset &s = p.sumdatospcor;
    if (s.isOpen())
        s.refresh();
    else
        s.open();
    if (s.isEmpty())
        return page;
    auto v = [&](const char *name) { return s.value(QLatin1String(name)).toDouble(); };
    page.slab = v("slab");
    page.spat = v("spat");
    page.sirtra = v("sirtra");
    page.sintecap = v("sintecap");
    page.sbruto = v("sbruto");
    page.sbase = v("sbase");
    page.sdlab = v("sdlab");
    page.sdpat = v("sdpat");
    page.sdirtra = v("sdirtra");
    page.sdintecap = v("sdintecap");
    page.porlab1 = v("porlab1");
    page.porpat = v("porpat");
    page.porirtra = v("porirtra");
    page.porintecap = v("porintecap");
    page.diflab = v("diflab");
    page.difpat = v("difpat");
    page.difirtra = v("difirtra");
    page.difintecap = v("difintecap");
    return page;
}

int adjustQuota(PayrollData &p, Quota quota, const Progress &progress)
{
    p.requirePayroll();
    p.hasRight(8, true);
    p.Pla.checkBrowseMode();
    PayrollLock lock(p);
    const int idpla = p.payrollId();
    // The difference as the lines stand now; the loop does not read it again.
    p.reopenLines();
    const double difference = quotaPage(p).difference(quota);
    Dataset &d = p.DPla;
    const int count = linesToAdjust(difference, d.recordCount());
    const QString column = QLatin1String(adjustmentColumn(quota));
    const double cent = centAdjustment(difference);
    int adjusted = 0;
    NoRereadAfterPost noReread(d);
    SaveBatch batch(p.db());
    try {
        for (d.first(); adjusted < count && !d.eof(); d.next()) {
            batch.begin();
            PendingEdit line(d);
            d.setValue(column, cent);
            line.post();
            batch.saved();
            ++adjusted;
            reportProgress(progress, adjusted, count);
        }
        batch.finish();
    } catch (const UserError &e) {
        batch.finishQuietly();
        rereadAfterError(p);
        throw UserError(PayrollTexts::keptBeforeError.arg(batch.committed()).arg(e.message()), e.details());
    } catch (...) {
        batch.finishQuietly();
        rereadAfterError(p);
        throw;
    }
    p.openPayroll(idpla);
    p.reopenLines();
    return adjusted;
}

int removeAdjustments(PayrollData &p)
{
    p.requirePayroll();
    p.hasRight(8, true);
    // Closed figures stay as they were closed.
    if (p.isHistorical())
        throw UserError(PayrollTexts::historicalBulk);
    p.Pla.checkBrowseMode();
    PayrollLock lock(p);
    refuseStoredHistorical(p);
    const int written = Dataset::exec(
        p.db(), QStringLiteral("UPDATE detpla SET aLab = 0, aPat = 0, aIrtra = 0, aIntecap = 0 WHERE PLAID = :plaid"),
        {{QStringLiteral("plaid"), p.payrollId()}});
    p.reopenLines();
    return written;
}

}
