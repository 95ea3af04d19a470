#include "payroll/calc/money4.h"

#include <cmath>

namespace PayrollCalc {

Money4 R4(long double x)
{
    return {static_cast<qint64>(std::llrintl(x * 10000.0L))};
}

double R2(long double x)
{
    const long double cents = static_cast<long double>(std::llrintl(x * 100.0L));
    return static_cast<double>(cents * 0.01L);
}

}
