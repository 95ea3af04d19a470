// The attendance reports of the report data module: the punches of one employee between two
// dates, the month grid of punches, and the punches of one date in a range of hours.
#include "reports/data/tdr1.h"

#include "attendance/data/attendance_queries.h"
#include "store/user_error.h"

void Tdr1::print_registro_ingresos(int codemp, const QDateTime &hasta, const QDateTime &desde)
{
    // The range shows in the company data of this report and of those after it.
    FechaInicial = desde;
    FechaFinal = hasta;
    qpers.close();
    qpers.setParam(QStringLiteral("codemp"), codemp);
    qpers.open();
    show(qing,
         {{QStringLiteral("codemp"), codemp}, {QStringLiteral("desde"), desde}, {QStringLiteral("hasta"), hasta}},
         QStringLiteral("rptRegistroDeIngresos.xml"), QStringLiteral("Registro de ingresos"));
}

void Tdr1::print_marcaje1(int anio, int mes, const QString &filtro, bool filtrar, int minutoInicial, int minutoFinal)
{
    if (mes < 1 || mes > 12 || !QDate(anio, mes, 1).isValid())
        throw UserError(QStringLiteral("El mes %1 del año %2 no es válido.").arg(mes).arg(anio));
    repmarcaje.setFiltered(false);
    repmarcaje.setFilterCaseInsensitive(true);
    repmarcaje.setFilter(filtro);
    repmarcaje.setFiltered(filtrar && !filtro.trimmed().isEmpty());
    show(repmarcaje, AttendanceQueries::monthGridParams(anio, mes, minutoInicial, minutoFinal),
         QStringLiteral("rptMarcaje1.xml"), QStringLiteral("Reporte de marcaje"));
}

void Tdr1::print_ingresos_rango_horas(const QDate &fecha, const QTime &desde, const QTime &hasta)
{
    if (!fecha.isValid() || !desde.isValid() || !hasta.isValid())
        throw UserError(QStringLiteral("La fecha o las horas del rango no son válidas."));
    show(qingrango, AttendanceQueries::timeRangeParams(fecha, desde, hasta), QStringLiteral("rptIngresosRangoHoras.xml"),
         QStringLiteral("Reporte de ingresos por rango de hora y fecha"));
}
