// "Corrección de la Planilla": the quota totals and the cent adjustments of the lines.
#include "payroll/data/payroll_operations.h"

#include "payroll/calc/quota_correction.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_lock.h"
#include "payroll/data/payroll_texts.h"
#include "payroll/data/save_batch.h"
#include "store/user_error.h"

#include <algorithm>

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

// A line whose adjustments are taken away, and what its save stores without them.
struct ClearedLine {
    int detplaid = 0;
    QList<std::pair<QString, double>> columns;
};

// The lines of the payroll in Pla that carry an adjustment, listed or not, each computed as its
// save computes it with the four adjustments at 0: their totals hold the adjustments' cents
// and must lose them with the adjustments. Refuses, naming the receipt, a line that cannot be
// saved as it stands; nothing is written then. Read under a lock of the lines, inside the
// caller's transaction: a receipt saved meanwhile by another user cannot be undone by totals
// computed from what it held before.
QList<ClearedLine> linesLosingTheirAdjustments(PayrollData &p)
{
    Dataset q(p.db(), QStringLiteral("SELECT * FROM detpla WHERE PLAID = :plaid AND (IFNULL(aLab, 0) <> 0 "
                                     "OR IFNULL(aPat, 0) <> 0 OR IFNULL(aIrtra, 0) <> 0 OR IFNULL(aIntecap, 0) <> 0) "
                                     "ORDER BY DETPLAID FOR UPDATE"));
    q.setReadOnly(true);
    q.setParam(QStringLiteral("plaid"), p.payrollId());
    q.open();
    const bool bono14 = isBono14Payroll(p.category());
    QList<ClearedLine> lines;
    for (q.first(); !q.eof(); q.next()) {
        PayrollLineInputs in = PayrollData::lineInputs(q);
        in.aLab = in.aPat = in.aIrtra = in.aIntecap = 0;
        const int detplaid = q.value(QStringLiteral("DETPLAID")).toInt();
        try {
            const PayrollLineSave save = p.lineSave(q.value(QStringLiteral("PERSONAL")).toInt(), in);
            lines.append({detplaid, PayrollData::savedColumns(save, bono14)});
        } catch (const UserError &e) {
            throw UserError(QStringLiteral("Recibo %1: %2").arg(detplaid).arg(e.message()), e.details());
        }
    }
    return lines;
}

// Writes the computed columns of many lines in a few statements: an update joined to the
// values of a couple of hundred lines at a time.
void writeClearedLines(PayrollData &p, const QList<ClearedLine> &lines)
{
    constexpr qsizetype linesPerStatement = 200;
    for (qsizetype from = 0; from < lines.size(); from += linesPerStatement) {
        const qsizetype to = std::min(lines.size(), from + linesPerStatement);
        const auto &columns = lines[from].columns;
        QStringList rows;
        QVariantMap params;
        for (qsizetype i = from; i < to; ++i) {
            QStringList values{QStringLiteral(":id%1 AS id").arg(i)};
            params.insert(QStringLiteral("id%1").arg(i), lines[i].detplaid);
            for (qsizetype c = 0; c < columns.size(); ++c) {
                values << QStringLiteral(":v%1_%2 AS c%2").arg(i).arg(c);
                params.insert(QStringLiteral("v%1_%2").arg(i).arg(c), lines[i].columns[c].second);
            }
            rows << QStringLiteral("SELECT ") + values.join(QStringLiteral(", "));
        }
        QStringList assignments;
        for (qsizetype c = 0; c < columns.size(); ++c)
            assignments << QStringLiteral("detpla.%1 = s.c%2").arg(columns[c].first).arg(c);
        Dataset::exec(p.db(),
                      QStringLiteral("UPDATE detpla INNER JOIN (%1) AS s ON detpla.DETPLAID = s.id SET %2")
                          .arg(rows.join(QStringLiteral(" UNION ALL ")), assignments.join(QStringLiteral(", "))),
                      params);
    }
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
    Transaction transaction(p.db());
    const QList<ClearedLine> cleared = linesLosingTheirAdjustments(p);
    const int written = Dataset::exec(
        p.db(), QStringLiteral("UPDATE detpla SET aLab = 0, aPat = 0, aIrtra = 0, aIntecap = 0 WHERE PLAID = :plaid"),
        {{QStringLiteral("plaid"), p.payrollId()}});
    writeClearedLines(p, cleared);
    transaction.commit();
    p.reopenLines();
    return written;
}

}
