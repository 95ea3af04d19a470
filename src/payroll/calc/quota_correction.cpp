#include "payroll/calc/quota_correction.h"

#include "payroll/calc/money4.h"

namespace PayrollCalc {

namespace {

// Quota of the total: total and rate first to 4 decimals, their product straight to cents.
// Taking the product to 4 decimals first would round twice: 1000.31 × 0.0483 = 48.314973
// would pass through 48.3150 and give 48.32.
double quotaOfTotal(double total, double rate)
{
    return R2(R4(total).value() * R4(rate).value());
}

double difference(double totalQuota, double sumOfLines)
{
    return R2(R4(totalQuota) - R4(sumOfLines));
}

}

QuotaCorrection computeQuotaCorrection(const QuotaTotals &t)
{
    return computeQuotaCorrection(t, t.sbruto);
}

QuotaCorrection computeQuotaCorrection(const QuotaTotals &t, double quotaBase)
{
    QuotaCorrection c;
    c.sdlab = quotaOfTotal(quotaBase, t.porlab1);
    c.sdpat = quotaOfTotal(quotaBase, t.porpat);
    c.sdirtra = quotaOfTotal(quotaBase, t.porirtra);
    c.sdintecap = quotaOfTotal(quotaBase, t.porintecap);
    c.diflab = difference(c.sdlab, t.slab);
    c.difpat = difference(c.sdpat, t.spat);
    c.difirtra = difference(c.sdirtra, t.sirtra);
    c.difintecap = difference(c.sdintecap, t.sintecap);
    return c;
}

double centAdjustment(double difference)
{
    return difference >= 0 ? 0.01 : -0.01;
}

int linesToAdjust(double difference, int lineCount)
{
    if (difference == 0)
        return 0;
    // One cent per line until the cents given reach the difference, compared in
    // ten-thousandths.
    const qint64 wanted = R4(difference < 0 ? -static_cast<long double>(difference)
                                            : static_cast<long double>(difference)).count;
    int lines = 0;
    qint64 given = 0;
    while (lines < lineCount) {
        ++lines;
        given += 100;
        if (given >= wanted)
            break;
    }
    return lines;
}

}
