// Bono 14 and aguinaldo payrolls once generated: the recalculation, the aguinaldo detail and
// the check before the Bono 14 base is printed. The generators live with the others.
#include "payroll/data/payroll_operations.h"

#include "payroll/calc/annual_bonus.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_lock.h"
#include "payroll/data/payroll_texts.h"
#include "payroll/data/save_batch.h"
#include "store/user_error.h"

#include <QRandomGenerator>

using namespace PayrollCalc;

namespace PayrollOps {

namespace {

// A new value in `actualizar` makes the save write the row even when nothing else changed.
void touchAndSave(PayrollData &p)
{
    // PendingEdit opens an edit on the current DPla row. post() then saves it, so the random
    // number in `actualizar` goes out with that row's save.
    PendingEdit line(p.DPla);
    p.DPla.setValue(QStringLiteral("actualizar"), QRandomGenerator::global()->bounded(1000, 1000000));
    line.post();
}

int dateNumber(const QDate &d)
{
    // Builds the same number the detail query builds from pla.FECHA, so the BETWEEN compares like
    // with like. Day 5 of month 3 of year Y gives Y*10000 + 305. An invalid date gives 0.
    return d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : 0;
}

} // namespace

// Checks the payroll, right 8 and the header's browse mode, then takes the lock and reopens the
// lines. Each line is re-saved inside the batch, and progress is reported after every line. The
// return value is the number of lines saved.
int recalculateBono14(PayrollData &p, const Progress &progress)
{
    p.requirePayroll();
    p.hasRight(8, true);
    p.Pla.checkBrowseMode();
    PayrollLock lock(p);
    p.reopenLines();
    Dataset &d = p.DPla;
    const int total = d.recordCount();
    int saved = 0;
    // Each row already holds what its save wrote.
    NoRereadAfterPost noReread(d);
    SaveBatch batch(p.db());
    // On a UserError the lines already committed stay saved. The new error reports that count
    // along with the original message and details.
    try {
        for (d.first(); !d.eof(); d.next()) {
            batch.begin();
            touchAndSave(p);
            batch.saved();
            ++saved;
            reportProgress(progress, saved, total);
        }
        batch.finish();
    } catch (const UserError &e) {
        batch.finishQuietly();
        // The refresh has its own try so that a failure while refreshing cannot hide the error
        // that stopped the loop.
        try {
            p.sumdatospcor.refresh();
        } catch (const UserError &) {
        }
        throw UserError(PayrollTexts::keptBeforeError.arg(batch.committed()).arg(e.message()), e.details());
    }
    // The totals are refreshed only after every line has been saved. The cursor is then put back
    // on the first line.
    p.sumdatospcor.refresh();
    d.first();
    return saved;
}

// The cursor is moved to the requested line before the right check, and only that line is re-saved
// and the totals refreshed.
void recalculateBono14Line(PayrollData &p, int detplaid)
{
    locateLine(p, detplaid);
    p.hasRight(8, true);
    touchAndSave(p);
    p.sumdatospcor.refresh();
}

// AnioMes is year*100+month, which the "####-##" format then shows as year and month. Rows come in
// payroll date order, then line order.
QString aguinaldoDetailSql()
{
    return QStringLiteral(
        "SELECT YEAR(pla.FECHA) * 100 + MONTH(pla.FECHA) AS AnioMes, pla.FECHA, detpla.oOrdi, detpla.oExtra, "
        "detpla.iBonifi, detpla.iOtrosIng, detpla.iOtBonifi "
        "FROM detpla INNER JOIN pla ON pla.IDPLA = detpla.PLAID "
        "WHERE detpla.PERSONAL = :personal AND pla.CODCATEGORIA = 'SALARIOS' "
        "AND YEAR(pla.FECHA) * 10000 + MONTH(pla.FECHA) * 100 + DAYOFMONTH(pla.FECHA) BETWEEN :desde AND :hasta "
        "ORDER BY pla.FECHA, detpla.DETPLAID");
}

void openAguinaldoDetail(PayrollData &p, Dataset &ds)
{
    p.requirePayroll();
    // The employee code comes from the current line, so an empty or closed line set is refused
    // before the dataset is touched.
    if (!p.DPla.isOpen() || p.DPla.isEmpty())
        throw UserError(PayrollTexts::noCurrentLine);
    // The dataset is closed first, so the new SQL, read-only mode and parameters take effect on
    // the open() that follows.
    ds.close();
    ds.setDatabase(p.db());
    ds.setSql(aguinaldoDetailSql());
    ds.setReadOnly(true);
    ds.setParams({{QStringLiteral("personal"), p.DPla.value(QStringLiteral("PERSONAL")).toInt()},
                  {QStringLiteral("desde"), dateNumber(p.bonusPeriodStart())},
                  {QStringLiteral("hasta"), dateNumber(p.bonusPeriodEnd())}});
    ds.open();
    ds.setDisplayFormat(QStringLiteral("AnioMes"), QStringLiteral("####-##"));
}

// A closed dataset gets the default AguinaldoDetailTotals. Otherwise each column's sum goes
// through R4 and then R2.
AguinaldoDetailTotals aguinaldoDetailTotals(Dataset &ds)
{
    AguinaldoDetailTotals t;
    if (!ds.isOpen())
        return t;
    // Each amount is stored in cents; the sum is taken back to cents.
    t.oOrdi = R2(R4(ds.sum(QStringLiteral("oOrdi"))));
    t.oExtra = R2(R4(ds.sum(QStringLiteral("oExtra"))));
    t.iBonifi = R2(R4(ds.sum(QStringLiteral("iBonifi"))));
    t.iOtrosIng = R2(R4(ds.sum(QStringLiteral("iOtrosIng"))));
    t.iOtBonifi = R2(R4(ds.sum(QStringLiteral("iOtBonifi"))));
    return t;
}

// Any payroll whose category isBono14Payroll rejects is refused with notBono14Print.
void checkBono14BasePrint(PayrollData &p)
{
    p.requirePayroll();
    if (!isBono14Payroll(p.category()))
        throw UserError(PayrollTexts::notBono14Print);
}

}
