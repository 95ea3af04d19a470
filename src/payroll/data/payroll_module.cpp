/*
 * Attaches one PayrollData to Datos1, then installs the accounting link; if the module is already
 * attached, both steps are skipped.
 */
#include "payroll/data/payroll_module.h"

#include "payroll/data/accounting_link.h"
#include "payroll/data/payroll_data.h"
#include "store/datos1.h"

namespace PayrollModule {

void install(TDatos1 &datos)
{
    if (datos.module<PayrollData>())
        return;
    datos.attachModule(new PayrollData(datos));
    AccountingLink::install(datos);
}

}
