/*
 * SQL text and parameter maps for the clock-punch windows over regingresos, plus small helpers.
 * Each Sql function returns a statement with named parameters, and the matching Params function
 * builds the values for them. The other functions turn an event number into text, a department
 * item into a filter, and a typed time into a minute of the day.
 */
#include "attendance/data/attendance_queries.h"

#include "attendance/data/clock_values.h"
#include "store/dataset.h"
#include "store/user_error.h"

namespace AttendanceQueries {

QString loadDaysSql()
{
    // One row per day of :anio that has punches, with the number of punches in that day.
    return QStringLiteral("SELECT Anio AS sanio, Mes AS smes, Dia AS sdia, COUNT(*) AS totregs FROM regingresos"
                          " WHERE Anio = :anio GROUP BY Anio, Mes, Dia ORDER BY Anio, Mes, Dia");
}

QString dayPunchesSql()
{
    // The LEFT JOIN keeps punches whose CodEmp has no pers row; their nombres is NULL.
    return QStringLiteral("SELECT r.CODIGO, r.CodEmp, p.nombres, r.Fecha, TIME(r.Hora) AS Hora, r.Maquina, r.Evento, r.FeIngreso"
                          " FROM regingresos r LEFT JOIN pers p ON p.CODEMP = r.CodEmp"
                          " WHERE r.Anio = :anio AND r.Mes = :mes AND r.Dia = :dia ORDER BY r.CODIGO");
}

QString codeRangeSql()
{
    // BETWEEN includes both :primero and :ultimo.
    return QStringLiteral("SELECT CODIGO, Fecha, Dia, Mes, Anio, TIME(Hora) AS Hora, H, M, S, CodEmp, Maquina, Evento, FeIngreso"
                          " FROM regingresos WHERE CODIGO BETWEEN :primero AND :ultimo ORDER BY CODIGO");
}

QString timeRangeSql()
{
    // The inner JOIN to pers drops punches of unknown codes. The requested range comes back as two
    // text columns on every row.
    return QStringLiteral("SELECT r.H, r.M, TIME(r.Hora) AS Hora, r.CodEmp, p.nombres, d.Departamento, r.Fecha, r.Evento,"
                          " CAST(:desde AS CHAR(8)) AS RangoDesde, CAST(:hasta AS CHAR(8)) AS RangoHasta"
                          " FROM regingresos r JOIN pers p ON p.CODEMP = r.CodEmp"
                          " LEFT JOIN deptos d ON d.DEPTOID = p.DEPTO"
                          " WHERE r.Fecha >= :fecha AND r.Fecha < :hasta_fecha AND TIME(r.Hora) BETWEEN :desde AND :hasta"
                          " ORDER BY r.H, r.M, r.S, r.CODIGO");
}

QVariantMap timeRangeParams(const QDate &date, const QTime &from, const QTime &to)
{
    // For day D from 08:00 to 09:30, fecha is D 00:00, hasta_fecha is D+1 00:00 (a half-open day),
    // desde is "08:00:00" and hasta is "09:30:00".
    return {{QStringLiteral("fecha"), QDateTime(date, QTime(0, 0))},
            {QStringLiteral("hasta_fecha"), QDateTime(date.addDays(1), QTime(0, 0))},
            {QStringLiteral("desde"), from.toString(QStringLiteral("HH:mm:ss"))},
            {QStringLiteral("hasta"), to.toString(QStringLiteral("HH:mm:ss"))}};
}

QString monthGridSql()
{
    QString days;
    // This adds 31 columns dia1 to dia31, each holding the row's hour on its own day and 0
    // elsewhere. A punch at 14h on day 3 gives dia3 = 14 and every other column 0. Days a month
    // lacks stay 0.
    for (int n = 1; n <= 31; ++n)
        days += QStringLiteral(", IF(g.dia = %1, g.shora, 0) AS dia%1").arg(n);
    return QStringLiteral("SELECT g.CODEMP, g.nombres, g.Anio, g.Mes, g.dia, g.shora, g.Fecha, CAST(g.Hora AS TIME) AS Hora,"
                          " g.mint, g.Evento")
           + days
           + QStringLiteral(", g.CodRef FROM ("
                            "SELECT p.CODEMP, p.nombres, YEAR(r.Fecha) AS Anio, MONTH(r.Fecha) AS Mes, r.Evento,"
                            " d.CodRef, DAY(r.Fecha) AS dia, HOUR(r.Hora) AS shora, r.Fecha, r.Hora,"
                            " SUM(r.hmin - :mini) AS mint"
                            " FROM pers p JOIN deptos d ON d.DEPTOID = p.DEPTO"
                            " JOIN regingresos r ON r.CodEmp = p.CODEMP"
                            " WHERE p.Laborando = 1 AND r.Fecha >= :desde AND r.Fecha < :hasta"
                            " AND r.hmin BETWEEN :mini AND :maxi"
                            " GROUP BY p.CODEMP, p.nombres, YEAR(r.Fecha), MONTH(r.Fecha), r.Evento, d.CodRef,"
                            " DAY(r.Fecha), HOUR(r.Hora), r.Fecha, r.Hora) g"
                            " ORDER BY g.nombres, g.Anio, g.Mes, g.dia, g.shora, g.Evento");
}

QVariantMap monthGridParams(int year, int month, int startMinute, int endMinute)
{
    const QDate first(year, month, 1);
    // The month is half-open, from its first day up to the next month's first day. For December,
    // addMonths(1) rolls over to January of the next year.
    return {{QStringLiteral("desde"), QDateTime(first, QTime(0, 0))},
            {QStringLiteral("hasta"), QDateTime(first.addMonths(1), QTime(0, 0))},
            {QStringLiteral("mini"), startMinute},
            {QStringLiteral("maxi"), endMinute}};
}

QString eventText(int event)
{
    // Any value other than 1, including 0, gives "Salida".
    return event == 1 ? QStringLiteral("Entrada") : QStringLiteral("Salida");
}

void addEventText(Dataset &dataset)
{
    dataset.addCalcField(QStringLiteral("cevento"), FieldType::String, 10);
    dataset.on(Dataset::CalcFields, [](Dataset &d) {
        d.setValue(QStringLiteral("cevento"), eventText(d.field(QStringLiteral("Evento")).asInt()));
    });
}

QString departmentFilter(const QString &itemText, bool showAll)
{
    if (showAll)
        return QString();
    // The code is the text before the first dash, trimmed, or the whole text when there is no
    // dash. "ADM - Administración" gives codref = 'ADM'. Quotes are doubled, so O'B becomes
    // 'O''B'. With showAll the filter is empty.
    const qsizetype dash = itemText.indexOf(u'-');
    const QString code = (dash < 0 ? itemText : itemText.left(dash)).trimmed();
    QString quoted = code;
    quoted.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("codref = '%1'").arg(quoted);
}

int minuteOfDay(const QString &text, const QString &fieldCaption)
{
    // An unparsable text throws UserError naming the text and the field. A valid 7:45 gives 7 × 60
    // + 45 = 465; seconds are dropped.
    const std::optional<QTime> t = ClockValues::time(text);
    if (!t)
        throw UserError(QStringLiteral("\"%1\" no es una hora válida para %2.").arg(text.trimmed(), fieldCaption));
    return t->hour() * 60 + t->minute();
}

}
