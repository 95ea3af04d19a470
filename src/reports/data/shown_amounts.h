#pragma once
#include "payroll/calc/money4.h"
#include "store/dataset.h"

// Amounts of a payroll line as every printed document shows them: each quota is the stored one
// plus its rounding adjustment, in cents, and the employer's total is the sum of the three shown.
// The receipt, the sheets and the salary book read them from here so that they cannot differ.
namespace ShownAmounts {

inline PayrollCalc::Money4 money(Dataset &ds, const char *field)
{
    return PayrollCalc::R4(ds.field(QLatin1String(field)).asDouble());
}

inline double quota(Dataset &ds, const char *stored, const char *adjustment)
{
    return PayrollCalc::R2(money(ds, stored) + money(ds, adjustment));
}

inline double employerTotal(Dataset &ds)
{
    return PayrollCalc::R2(static_cast<long double>(quota(ds, "Igss", "aPat")) + quota(ds, "Irtra", "aIrtra")
                           + quota(ds, "Intecap", "aIntecap"));
}

}
