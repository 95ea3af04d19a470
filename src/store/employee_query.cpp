/*
 * Builds the employee SQL by putting the caller's columns at %1 and the tail at %2. The left joins
 * keep employees whose position, boss position or department has no matching row.
 */
#include "store/employee_query.h"

QString employeeQuery(const QString &columns, const QString &tail)
{
    return QStringLiteral("SELECT %1, pto.Puesto AS bPuesto, jefe.Puesto AS bPtsJefe, dep.Departamento AS bDepto "
                          "FROM pers "
                          "LEFT JOIN pts pto ON pto.PTOID = pers.PUESTO "
                          "LEFT JOIN pts jefe ON jefe.PTOID = pers.PUESTOJEFE "
                          "LEFT JOIN deptos dep ON dep.DEPTOID = pers.DEPTO %2")
        .arg(columns, tail);
}
