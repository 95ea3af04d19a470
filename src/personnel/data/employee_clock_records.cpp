/*
 * Builds the SQL for two views of one employee's records in regingresos: an editable list by date
 * and a read-only month grid with one time column per day. Each setup function sets the query
 * once. The matching load function closes the dataset, binds the employee and the period, and
 * reopens it, so it can run again for each new employee or range.
 */
#include "personnel/data/employee_clock_records.h"

#include "store/datos1.h"

#include <QStringList>

namespace {

// The right checked before any record is inserted, edited or deleted.
constexpr int rightPersonnel = 15;

} // namespace

namespace EmployeeClockRecords {

QString dayNameSql(const QString &date)
{
    // ELT picks by DAYOFWEEK's 1 to 7, where 1 is Sunday, so the names follow that order whatever
    // the server's locale.
    return QStringLiteral("ELT(DAYOFWEEK(%1), 'Dom', 'Lun', 'Mar', 'Mié', 'Jue', 'Vie', 'Sáb')").arg(date);
}

void setupByDate(Dataset &records, TDatos1 &data)
{
    // Whole days: a record at 17:30 of the last day is in the range.
    records.setSql(QStringLiteral("SELECT regingresos.*, "
                                  "CASE WHEN regingresos.Evento = 1 THEN 'Entrada' ELSE 'Salida' END AS cevento, "
                                  "%1 AS sdia, DAYOFWEEK(regingresos.Fecha) AS wdia "
                                  "FROM regingresos "
                                  "WHERE regingresos.CodEmp = :codemp AND regingresos.Fecha >= :pfe "
                                  "AND regingresos.Fecha < :ufe + INTERVAL 1 DAY "
                                  "ORDER BY regingresos.Fecha, regingresos.CODIGO, regingresos.H, regingresos.M, regingresos.S")
                       .arg(dayNameSql(QStringLiteral("regingresos.Fecha"))));
    // Changes are written back to regingresos, keyed by CODIGO.
    records.setUpdateTable(QStringLiteral("regingresos"), {QStringLiteral("CODIGO")});
    for (Dataset::Event e : {Dataset::BeforeInsert, Dataset::BeforeEdit, Dataset::BeforeDelete})
        records.on(e, [&data](Dataset &) { data.DetPermiso(rightPersonnel, true); });
}

void loadByDate(Dataset &records, int codemp, const QDate &from, const QDate &to)
{
    records.close();
    records.setParams({{QStringLiteral("codemp"), codemp},
                       {QStringLiteral("pfe"), from.isValid() ? QVariant(from) : QVariant(QMetaType::fromType<QDate>())},
                       {QStringLiteral("ufe"), to.isValid() ? QVariant(to) : QVariant(QMetaType::fromType<QDate>())}});
    records.open();
}

void setupByMonth(Dataset &month)
{
    QStringList dayColumns;
    // Each day's column is named with two digits: day 5 gives d05, which holds a time only on rows
    // where coddia is 5.
    for (int day = 1; day <= 31; ++day)
        dayColumns << QStringLiteral("CASE WHEN x.coddia = %1 THEN DATE_FORMAT(r.Hora, '%H:%i') END AS d%2")
                          .arg(day)
                          .arg(day, 2, 10, QLatin1Char('0'));
    // The day's date only when the month has that day (no 30 February). Records are matched
    // by their punch date: the server's triggers fill Anio/Mes/Dia with the load date, which
    // would put a whole import's punches on the day it was loaded.
    month.setSql(QStringLiteral(
        "SELECT x.coddia, DATE_FORMAT(x.fecha, '%Y-%m-%d') AS sfecha1, %1 AS sdia, DAYOFWEEK(x.fecha) AS wdia, %2 "
        "FROM (SELECT dias.coddia, m.primero, CASE WHEN dias.coddia <= DAY(LAST_DAY(m.primero)) "
        "THEN m.primero + INTERVAL (dias.coddia - 1) DAY END AS fecha "
        "FROM dias CROSS JOIN (SELECT MAKEDATE(:anio, 1) + INTERVAL (:mes - 1) MONTH AS primero) m) x "
        "LEFT JOIN regingresos r ON r.CodEmp = :codemp AND r.Fecha >= x.primero "
        "AND r.Fecha < x.primero + INTERVAL 1 MONTH AND DAYOFMONTH(r.Fecha) = x.coddia "
        "ORDER BY x.coddia, r.CODIGO")
                     .arg(dayNameSql(QStringLiteral("x.fecha")), dayColumns.join(QStringLiteral(", "))));
    month.setReadOnly(true);
}

void loadByMonth(Dataset &month, int codemp, int year, int monthNumber)
{
    month.close();
    month.setParams({{QStringLiteral("codemp"), codemp}, {QStringLiteral("anio"), year}, {QStringLiteral("mes"), monthNumber}});
    month.open();
}

}
