// The SQL of the report queries: their selections, orders and column names are what the
// templates read.
#include "reports/data/tdr1.h"

#include "attendance/data/attendance_queries.h"
#include "personnel/data/employee_clock_records.h"

#include <QStringList>

namespace {

// Prefixes each name with the table. An entry containing "(" is treated as an expression and left
// unchanged, and an alias stays after the prefixed column. columns("d", {"iBase", "Nota AS
// dNota"}) gives "d.iBase, d.Nota AS dNota".
QString columns(const QString &table, const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << (n.contains(QLatin1Char('(')) ? n : table + QLatin1Char('.') + n);
    return out.join(QStringLiteral(", "));
}

// Payroll header columns of the sheets.
const QStringList kSheetHeader{
    QStringLiteral("IDPLA"), QStringLiteral("FECHA AS pFecha"), QStringLiteral("Anio AS pAnio"), QStringLiteral("Mes AS pMes"),
    QStringLiteral("Nota AS pNota"), QStringLiteral("HECHOPOR"), QStringLiteral("Aprobado AS REVISADO"), QStringLiteral("Operado"),
    QStringLiteral("PorLabIGSS"), QStringLiteral("PorPatIGSS"), QStringLiteral("ChOrd"), QStringLiteral("ChExtra"),
    QStringLiteral("ChVaca"), QStringLiteral("ChAgui"), QStringLiteral("ChBoni"), QStringLiteral("ChOtros"),
    QStringLiteral("ChBono14"), QStringLiteral("DiasBase"), QStringLiteral("HorasBase"), QStringLiteral("ExtrasBase"),
    QStringLiteral("Boni"), QStringLiteral("verifContabilidad"), QStringLiteral("verifGerencia"),
    QStringLiteral("verifAuditoria")};

// Payroll line columns shared by the sheets and the Bono 14 sheet.
const QStringList kSheetLine{
    QStringLiteral("iBase"), QStringLiteral("PerBase"), QStringLiteral("PerTrab"), QStringLiteral("HorasExtras"),
    QStringLiteral("iVacaciones"), QStringLiteral("iAguinaldo"), QStringLiteral("iBonifi"), QStringLiteral("iOtrosIng"),
    QStringLiteral("iBono14"), QStringLiteral("eAnticipos"), QStringLiteral("ePrestamos"), QStringLiteral("eDescLey"),
    QStringLiteral("eDescCol"), QStringLiteral("eDescCamp"), QStringLiteral("Nota AS dNota"), QStringLiteral("oOrdi"),
    QStringLiteral("oExtra"), QStringLiteral("oLab"), QStringLiteral("oPat"), QStringLiteral("onet"), QStringLiteral("Igss"),
    QStringLiteral("Irtra"), QStringLiteral("Intecap"), QStringLiteral("Devengado"), QStringLiteral("Deducido"),
    QStringLiteral("iOtBonifi"), QStringLiteral("Caja_Ahorro"), QStringLiteral("oBruto"), QStringLiteral("aLab"),
    QStringLiteral("aPat"), QStringLiteral("aIrtra"), QStringLiteral("aIntecap")};

// Line columns that only sheetSql adds, after kSheetLine.
const QStringList kSheetLineExtra{QStringLiteral("pIgss"), QStringLiteral("pIrtra"), QStringLiteral("pIntecap"),
                                  QStringLiteral("CalculoManual"), QStringLiteral("Altas"), QStringLiteral("FechaAltas"),
                                  QStringLiteral("FactorBase"), QStringLiteral("FactorTrabajo"), QStringLiteral("Linea")};

// These are all inner joins, so a line whose payroll, employee, department or position row is
// missing drops out. The string starts with a space so it can follow a column list directly.
const QString kLineJoins = QStringLiteral(
    " FROM detpla d JOIN pla ON pla.IDPLA = d.PLAID JOIN pers ON pers.CODEMP = d.PERSONAL"
    " JOIN deptos ON deptos.DEPTOID = pers.DEPTO JOIN pts ON pts.PTOID = pers.PUESTO");

// Both sheets read one payroll, :idpla, ordered by department. By position, it also selects PTOID
// and DEPTOID and orders by position and then name within each department. Otherwise it orders by
// name and then position order.
QString sheetSql(bool byPosition)
{
    return QStringLiteral("SELECT ") + columns(QStringLiteral("pla"), kSheetHeader)
           + QStringLiteral(", pla.transferencia, pla.Titulo_Planilla, pla.CODCATEGORIA, deptos.Departamento, pers.nombres AS Nom, pts.Puesto, ")
           + columns(QStringLiteral("d"), kSheetLine + kSheetLineExtra)
           + (byPosition ? QStringLiteral(", pts.PTOID, deptos.DEPTOID") : QString()) + kLineJoins
           + QStringLiteral(" WHERE pla.IDPLA = :idpla ORDER BY deptos.orden, deptos.Departamento, ")
           + (byPosition ? QStringLiteral("pts.Orden, pts.Puesto, pers.nombres") : QStringLiteral("pers.nombres, pts.Orden"));
}

// Sums of the line columns, named in lower case after the column they add up.
QString lineSums()
{
    // The payroll's title and category for the report heading.
    QStringList sums{QStringLiteral("MAX(pla.Titulo_Planilla) AS Titulo_Planilla"), QStringLiteral("MAX(pla.CODCATEGORIA) AS CODCATEGORIA")};
    // These sums are aliased in lower case: SUM(d.iBase) AS ibase, SUM(d.Caja_Ahorro) AS
    // caja_ahorro.
    for (const char *c : {"iBase", "HorasExtras", "iVacaciones", "iAguinaldo", "iBonifi", "iOtrosIng", "iBono14",
                          "ePrestamos", "eAnticipos", "eDescLey", "eDescCamp", "eDescCol", "oOrdi", "oLab", "oPat",
                          "onet", "Igss", "Irtra", "Intecap", "oExtra", "Devengado", "Deducido", "iOtBonifi",
                          "Caja_Ahorro"})
        sums << QStringLiteral("SUM(d.%1) AS %2").arg(QLatin1String(c), QString::fromLatin1(c).toLower());
    // These five keep their case: SUM(d.aLab) AS aLab.
    for (const char *c : {"oBruto", "aLab", "aPat", "aIrtra", "aIntecap"})
        sums << QStringLiteral("SUM(d.%1) AS %1").arg(QLatin1String(c));
    return sums.join(QStringLiteral(", "));
}

QString totalsSql(bool byPosition)
{
    const QString common = QStringLiteral("pla.IDPLA, pla.FECHA, pla.Anio, pla.Mes, pla.PorLabIGSS, pla.PorPatIGSS");
    // Grouping by the payroll header columns lets them be selected unaggregated beside the sums.
    // The result is one row per department of payroll :idpla.
    if (!byPosition)
        return QStringLiteral("SELECT pla.IDPLA, pla.FECHA AS pfecha, deptos.Departamento, pla.Anio AS pAnio, pla.Mes AS pMes,"
                              " deptos.DEPTOID, pla.PorLabIGSS, pla.PorPatIGSS, ")
               + lineSums() + kLineJoins
               + QStringLiteral(" WHERE pla.IDPLA = :idpla GROUP BY ") + common
               + QStringLiteral(", deptos.Departamento, deptos.DEPTOID ORDER BY deptos.orden, deptos.Departamento");
    // By position, the query groups by position only. A position used in several departments gives
    // one row with all of their lines summed.
    return QStringLiteral("SELECT pla.IDPLA, pla.FECHA AS pfecha, pla.Anio AS pAnio, pla.Mes AS pMes, pts.Orden, pts.Puesto,"
                          " pts.PTOID, pla.PorLabIGSS, pla.PorPatIGSS, ")
           + lineSums() + kLineJoins + QStringLiteral(" WHERE pla.IDPLA = :idpla GROUP BY ") + common
           + QStringLiteral(", pts.Orden, pts.Puesto, pts.PTOID ORDER BY pts.Orden, pts.Puesto, pts.PTOID");
}

QString receiptSql()
{
    // Every column the receipts read. The line percentages are renamed IpIgss, IpIrtra and
    // IpIntecap so they do not clash with the payroll's pIgss, pIrtra and pIntecap.
    return QStringLiteral(
               "SELECT pla.Nota AS NT, pla.Nota AS PNOTA, pla.IDPLA, pla.FECHA, pla.Anio, pla.Mes, pla.hechopor, pla.aprobado,"
               " pla.Operado, pla.PorLabIGSS, pla.PorPatIGSS, pla.pIgss, pla.pIrtra, pla.pIntecap, pla.ChOrd, pla.ChExtra,"
               " pla.ChVaca, pla.ChAgui, pla.ChBoni, pla.ChOtros, pla.ChBono14, pla.DiasBase, pla.HorasBase, pla.ExtrasBase,"
               " pla.Boni, pla.PlanillaBono, pla.PlanillaAguinaldo, pla.Titulo_Planilla, pla.CODCATEGORIA,"
               " d.DETPLAID, d.PLAID, d.PERSONAL, d.iBase, d.PerBase, d.PerTrab, d.HorasExtras, d.iVacaciones, d.iAguinaldo,"
               " d.iBonifi, d.iOtrosIng, d.iBono14, d.eAnticipos, d.ePrestamos, d.eDescLey, d.eDescCol, d.eDescCamp, d.Nota,"
               " d.oOrdi, d.oExtra, d.oLab, d.oPat, d.onet, d.Igss, d.Irtra, d.Intecap, d.Devengado, d.Deducido,"
               " d.pIgss AS IpIgss, d.pIrtra AS IpIrtra, d.pIntecap AS IpIntecap, d.CalculoManual, d.Altas, d.FechaAltas,"
               " d.iOtBonifi, d.Caja_Ahorro, d.oBruto, d.aLab, d.aPat, d.aIrtra, d.aIntecap, d.Transferencia,"
               " pers.NIT, pers.nombres, pers.CedulaVecindad, pers.NumeroIGSS, pers.NoCedulaDoc, pts.Puesto, deptos.Departamento")
           + kLineJoins
           + QStringLiteral(" WHERE pla.IDPLA = :idpla AND d.DETPLAID BETWEEN :primero AND :ultimo ORDER BY d.DETPLAID");
}

QString bono14Sql()
{
    QStringList header = kSheetHeader;
    // IFNULL keeps a missing first name or surname from making the whole CONCAT null. This sheet
    // does not select the columns of kSheetLineExtra.
    return QStringLiteral("SELECT ") + columns(QStringLiteral("pla"), header)
           + QStringLiteral(", pla.Titulo_Planilla, pla.CODCATEGORIA, deptos.Departamento, CONCAT(IFNULL(pers.nombre, ''), ' ', IFNULL(pers.apellido, '')) AS Nom,"
                            " pers.nombres, pts.Puesto, deptos.DEPTOID, pts.PTOID, ")
           + columns(QStringLiteral("d"), kSheetLine) + kLineJoins
           + QStringLiteral(" WHERE pla.IDPLA = :idpla ORDER BY deptos.orden, deptos.DEPTOID, pts.Orden, pts.PTOID, pers.nombres");
}

// Ordinary pay per employee and month of the bonus period, spread July..June into m01..m12.
QString bonoBaseSql()
{
    QStringList months;
    for (int i = 1; i <= 12; ++i) {
        // Columns m01..m06 take July to December of :anio − 1, and m07..m12 take January to June
        // of :anio. For example, i = 1 gives month 7 of the year before as m01, and i = 12 gives
        // month 6 as m12.
        const int month = i <= 6 ? i + 6 : i - 6;
        const QString year = i <= 6 ? QStringLiteral(":anio - 1") : QStringLiteral(":anio");
        months << QStringLiteral("SUM(CASE WHEN b.y = %1 AND b.m = %2 THEN b.base ELSE 0 END) AS m%3")
                      .arg(year)
                      .arg(month)
                      .arg(i, 2, 10, QLatin1Char('0'));
    }
    QStringList total;
    for (int i = 1; i <= 12; ++i)
        total << QStringLiteral("x.m%1").arg(i, 2, 10, QLatin1Char('0'));
    // The sum runs x.m01+…+x.m12. A month with no payroll adds 0 but still counts in the division:
    // 1000 in each of the 12 months gives stotal 12000 and bono14 1000, while 1000 in only 6 of
    // them gives 6000 and 500.
    return QStringLiteral("SELECT x.*, ") + total.join(QLatin1Char('+')) + QStringLiteral(" AS stotal, (")
           + total.join(QLatin1Char('+')) + QStringLiteral(") / 12 AS bono14 FROM ("
             "SELECT deptos.orden, deptos.Departamento, pts.Orden AS OrdenPuesto, pts.Puesto, pers.nombres, b.PERSONAL, ")
           + months.join(QStringLiteral(", "))
           + QStringLiteral(", deptos.DEPTOID, pts.PTOID FROM ("
                            " SELECT d.PERSONAL, pla.Anio AS y, pla.Mes AS m, SUM(d.oOrdi) AS base"
                            " FROM detpla d JOIN pla ON pla.IDPLA = d.PLAID JOIN pers p ON p.CODEMP = d.PERSONAL"
                            " WHERE DATE(pla.FECHA) BETWEEN :inicio AND :fin AND pla.CODCATEGORIA = 'SALARIOS'"
                            " AND p.Laborando = 1 AND d.bono14_incluir = 'SI'"
                            " GROUP BY d.PERSONAL, pla.Anio, pla.Mes) b"
                            " JOIN pers ON pers.CODEMP = b.PERSONAL JOIN deptos ON deptos.DEPTOID = pers.DEPTO"
                            " JOIN pts ON pts.PTOID = pers.PUESTO"
                            " WHERE b.PERSONAL IN (SELECT PERSONAL FROM detpla WHERE PLAID = :idpla)"
                            " GROUP BY b.PERSONAL, deptos.orden, deptos.Departamento, pts.Orden, pts.Puesto, pers.nombres,"
                            " deptos.DEPTOID, pts.PTOID) x"
                            " ORDER BY x.orden, x.Departamento, x.OrdenPuesto, x.Puesto, x.nombres");
}

// Edad counts whole years from birth to the database server's current date.
const QString kBookHeader = QStringLiteral(
    "pers.DEPTO AS DEPTOID, pers.CODEMP, pers.nombres AS Nom, pts.Puesto, pers.CedulaVecindad, pers.NumeroIGSS,"
    " pers.FechaIngreso, pers.FechaFin, pers.Laborando, pers.Nacionalidad, pers.Genero, pers.fechaNacimiento,"
    " pers.Profesion, TIMESTAMPDIFF(YEAR, pers.fechaNacimiento, CURDATE()) AS Edad");

} // namespace

void Tdr1::setupQueries()
{
    qrpla1.setSql(sheetSql(false));
    qrpla2.setSql(sheetSql(true));
    qrpladep.setSql(totalsSql(false));
    qrplapts.setSql(totalsSql(true));
    qrecibo.setSql(receiptSql());
    qplabono14.setSql(bono14Sql());
    qbasebono.setSql(bonoBaseSql());
    // The LEFT JOIN still returns the book's employee header when the position is missing.
    qlsenc.setSql(QStringLiteral("SELECT ") + kBookHeader
                  + QStringLiteral(" FROM pers LEFT JOIN pts ON pts.PTOID = pers.PUESTO WHERE pers.CODEMP = :codemp"));
    // The first 21 header columns run from IDPLA to Boni, leaving out the three verification
    // flags. The first 14 line columns run from iBase to eDescCamp. The query lists one employee's
    // lines for year :anio within the DETPLAID range :primero..:ultimo.
    qlslibro.setSql(QStringLiteral("SELECT ") + columns(QStringLiteral("pla"), kSheetHeader.mid(0, 21))
                    + QStringLiteral(", d.DETPLAID, ") + columns(QStringLiteral("d"), kSheetLine.mid(0, 14))
                    + QStringLiteral(", d.Nota, d.Nota AS dNota, d.oBruto, d.aLab, d.aPat, d.aIrtra, d.aIntecap, d.oOrdi,"
                                     " d.oExtra, d.oLab, d.oPat, d.onet, d.Igss, d.Irtra, d.Intecap, d.Linea, d.Transferencia,"
                                     " d.Devengado, d.Deducido, d.iOtBonifi,"
                                     " pers.CODEMP, pers.nombres, pers.nombres AS Nom, pts.Puesto, pers.DEPTO AS DEPTOID,"
                                     " pers.CedulaVecindad, pers.NumeroIGSS, pers.FechaIngreso, pers.FechaFin, pers.Laborando,"
                                     " pers.Nacionalidad, pers.Genero, pers.fechaNacimiento, pers.Profesion,"
                                     " TIMESTAMPDIFF(YEAR, pers.fechaNacimiento, CURDATE()) AS Edad"
                                     " FROM detpla d JOIN pla ON pla.IDPLA = d.PLAID JOIN pers ON pers.CODEMP = d.PERSONAL"
                                     " LEFT JOIN pts ON pts.PTOID = pers.PUESTO"
                                     " WHERE d.PERSONAL = :codemp AND pla.Anio = :anio AND d.DETPLAID BETWEEN :primero AND :ultimo"
                                     " ORDER BY pla.Anio, pla.Mes, pla.FECHA, d.Linea"));
    // Inner joins on both PUESTO and PUESTOJEFE, joining pts twice under two aliases, and on the
    // department. The row is returned only when all three are found.
    qpers.setSql(QStringLiteral("SELECT pers.*, p.Puesto AS bPuesto, j.Puesto AS bPtsJefe, deptos.Departamento AS bDepto"
                                " FROM pers JOIN pts p ON p.PTOID = pers.PUESTO JOIN pts j ON j.PTOID = pers.PUESTOJEFE"
                                " JOIN deptos ON deptos.DEPTOID = pers.DEPTO WHERE pers.CODEMP = :codemp"));
    // The first 15 line columns also include "Nota AS dNota". All of the employee's payrolls are
    // listed, with no year filter, oldest first.
    qhsalarial.setSql(QStringLiteral("SELECT pers.DEPTO AS DEPTOID, ") + columns(QStringLiteral("pla"), kSheetHeader.mid(0, 21))
                      + QStringLiteral(", pers.CODEMP, pers.nombres AS Nom, pts.Puesto, ")
                      + columns(QStringLiteral("d"), kSheetLine.mid(0, 15))
                      + QStringLiteral(", d.iOtBonifi, d.Caja_Ahorro, d.oBruto, d.aLab, d.Devengado AS devengado,"
                                       " d.Deducido AS deducido, d.aPat, d.aIrtra, d.aIntecap, d.oOrdi, d.oExtra, d.oLab, d.oPat,"
                                       " d.onet, d.Igss, d.Irtra, d.Intecap, d.Transferencia, deptos.Departamento"
                                       " FROM detpla d JOIN pla ON pla.IDPLA = d.PLAID JOIN pers ON pers.CODEMP = d.PERSONAL"
                                       " LEFT JOIN pts ON pts.PTOID = pers.PUESTO LEFT JOIN deptos ON deptos.DEPTOID = pers.DEPTO"
                                       " WHERE d.PERSONAL = :codemp ORDER BY pla.Anio, pla.Mes, pla.FECHA"));
    // Active employees only, by name.
    qlperactivo.setSql(QStringLiteral("SELECT CODEMP, CODREF, nombres, NoCuenta, Laborando FROM pers WHERE Laborando = 1 ORDER BY nombres"));
    // Active employees, ordered by department order and then by name within each department.
    qperxdepto.setSql(QStringLiteral(
        "SELECT pers.CODEMP, deptos.Departamento, pers.CodRef, pers.nombres, pers.Laborando, pers.direccion, pers.telefonos,"
        " pers.NIT, pers.DEPTO, pers.PUESTO, pers.ESTADO, pers.PUESTOJEFE, pers.fechaNacimiento, pers.LugarNacimiento,"
        " pers.CedulaVecindad, pers.ExtensionCedula, pers.NumeroIGSS, pers.NoCedulaDoc, pers.EstadoCivil, pers.Profesion,"
        " pers.UltimoGrado, pers.FechaIngreso, pers.Sueldos, pers.NombreJefe, pers.Horario, pers.Observaciones, pers.FechaFin,"
        " pers.Titulos, pers.ExperienciaLaboral, pers.OtrosConocimientos, pers.Idiomas, pers.PaqCompu, pers.EquipoManeja,"
        " pers.PerTrab, pers.PerBase, pers.Bonificacion, pers.DescLey, pers.NoCuenta, deptos.orden, deptos.DEPTOID"
        " FROM pers JOIN deptos ON deptos.DEPTOID = pers.DEPTO WHERE pers.Laborando = 1"
        " ORDER BY deptos.orden, deptos.Departamento, deptos.DEPTOID, pers.nombres"));
    qperxpuesto.setSql(QStringLiteral("SELECT pers.CODEMP, pers.CODREF, pers.nombres, pers.NoCuenta, pers.Laborando, pts.PTOID,"
                                      " pts.Puesto, pts.Orden FROM pers JOIN pts ON pts.PTOID = pers.PUESTO"
                                      " WHERE pers.Laborando = 1 ORDER BY pts.Orden, pts.Puesto, pers.nombres"));
    // Active employees' birthdays, ordered by month and then day of the month, whatever the birth
    // year.
    qlcump.setSql(QStringLiteral("SELECT CODEMP, MONTH(fechaNacimiento) AS Mes, DAYOFMONTH(fechaNacimiento) AS Dia, nombres,"
                                 " Laborando, fechaNacimiento FROM pers WHERE Laborando = 1 ORDER BY Mes, Dia, nombres"));
    // Punches between :desde and :hasta, both included. sdia is the day name built by dayNameSql,
    // and wdia is DAYOFWEEK as text, with 1 for Sunday.
    qing.setSql(QStringLiteral("SELECT CODIGO, Fecha, Dia, Mes, Anio, Hora, H, M, S, CodEmp, Maquina, Evento, FeIngreso,"
                               " %1 AS sdia, CAST(DAYOFWEEK(Fecha) AS CHAR) AS wdia"
                               " FROM regingresos WHERE CodEmp = :codemp AND Fecha BETWEEN :desde AND :hasta"
                               " ORDER BY Fecha, CODIGO, H, M, S")
                    .arg(EmployeeClockRecords::dayNameSql(QStringLiteral("Fecha"))));
    repmarcaje.setSql(AttendanceQueries::monthGridSql());
    qingrango.setSql(AttendanceQueries::timeRangeSql());
    // The company data, read whole. Its date-range fields are added as calculated fields.
    qdat.setSql(QStringLiteral("SELECT * FROM Datos"));
}
