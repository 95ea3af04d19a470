/*
 * Installs the employee rules first, then the permit rules, on one TDatos1.
 */
#include "personnel/data/personnel_module.h"

#include "personnel/data/permit_rules.h"
#include "personnel/data/personnel_rules.h"

namespace PersonnelModule {

void install(TDatos1 &datos)
{
    PersonnelRules::install(datos);
    PermitRules::install(datos);
}

}
