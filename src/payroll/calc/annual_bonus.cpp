/*
 * Bono 14 and aguinaldo amounts, computed in long double and rounded once with R2.
 */
#include "payroll/calc/annual_bonus.h"

namespace PayrollCalc {

bool isBono14Payroll(const QString &category)
{
    return category == categoryBono14;
}

double bono14Amount(double ordinarySum)
{
    return R2(static_cast<long double>(ordinarySum) / 12.0L);
}

double aguinaldoAmount(const PayrollHeaderSettings &header, const AguinaldoSums &sums)
{
    long double base = 0;
    if (header.ag_ordinario)
        base += sums.sordi1;
    if (header.ag_extra)
        base += sums.sextra1;
    if (header.ag_otras_boni)
        base += sums.sotboni1;
    if (header.ag_boni)
        base += sums.sboni1;
    if (header.ag_ot_ing)
        base += sums.soting1;
    // With only ag_ordinario on and sordi1 at 12,000: 12,000 / 12 × 0.5 = 500.
    return R2(base / 12.0L * 0.5L);
}

}
