#include "data_startup.h"

#include "payroll/data/payroll_module.h"
#include "personnel/data/personnel_module.h"
#include "store/datos1.h"

namespace DataStartup {

std::unique_ptr<TDatos1> createDatos1()
{
    auto datos = std::make_unique<TDatos1>();
    install(*datos);
    return datos;
}

void install(TDatos1 &datos)
{
    PersonnelModule::install(datos);
    PayrollModule::install(datos);
}

}
