/*
 * R4 range-checks and then counts ten-thousandths; R2 rounds to whole cents; both scale in
 * extended precision and round with llrintl.
 */
#include "payroll/calc/money4.h"

#include "store/user_error.h"

#include <cmath>

namespace PayrollCalc {

Money4 R4(long double x)
{
    // Written negated so that a NaN, which fails every comparison, also throws.
    if (!(std::fabs(x) <= maximumMoney4))
        throw UserError(QStringLiteral("Un importe de la línea está fuera del rango que el programa puede calcular ..."));
    return {static_cast<qint64>(std::llrintl(x * 10000.0L))};
}

double R2(long double x)
{
    const long double cents = static_cast<long double>(std::llrintl(x * 100.0L));
    return static_cast<double>(cents * 0.01L);
}

}
