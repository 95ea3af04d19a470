/*
 * Copies the pay columns of the dataset's current row into an EmployeePay, looking each one up by
 * name. CODEMP and Laborando are read as integers; every other column is read as a double through
 * the number lambda.
 */
#include "store/employee_pay.h"

#include "store/dataset.h"

EmployeePay employeePayOf(const Dataset &ds)
{
    auto number = [&ds](const char *name) { return ds.value(QLatin1String(name)).toDouble(); };
    EmployeePay e;
    e.codemp = ds.value(QStringLiteral("CODEMP")).toInt();
    e.Laborando = ds.value(QStringLiteral("Laborando")).toInt();
    e.DescLey = number("DescLey");
    e.PerBase = number("PerBase");
    e.PerTrab = number("PerTrab");
    e.Bonificacion = number("Bonificacion");
    e.Sueldos = number("Sueldos");
    e.caja_ahorro = number("caja_ahorro");
    e.otBonificacion = number("otBonificacion");
    return e;
}
