/*
 * Builds and shows the two permit reports on a Tdr1 report module. Four read-only datasets are
 * created once per module, as a named child of it, and found again by that name on later calls.
 * Each print call reopens the report's two datasets on the module's database with the given
 * parameters. It then registers them, together with the module's company data, under the names the
 * templates read, loads the template and presents it.
 */
#include "reports/data/permit_reports.h"

#include "reports/data/tdr1.h"
#include "store/user_error.h"

#include <QStringList>

namespace {

// The queries live with the module, so a preview may read them while it is open.
class PermitQueries : public QObject {
public:
    explicit PermitQueries(QObject *parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("permitQueries"));
        // ELT picks the Spanish day name by DAYOFWEEK, which counts Sunday as 1.
        const QString dayName = QStringLiteral(
            "ELT(DAYOFWEEK(p.Fecha), 'Domingo', 'Lunes', 'Martes', 'Miércoles', 'Jueves', 'Viernes', 'Sábado') AS cdia");
        // Whole days: a permit at 14:30 of the last day is listed.
        employee.setSql(QStringLiteral(
            "SELECT p.*, %1 FROM permisos p "
            "WHERE p.CodPersonal = :codemp AND p.Fecha >= :del AND p.Fecha < :al + INTERVAL 1 DAY "
            "ORDER BY p.Fecha, p.ID").arg(dayName));
        // LEFT JOIN keeps a permit whose employee code has no pers row. Its name comes back null.
        range.setSql(QStringLiteral(
            "SELECT p.*, %1, pe.nombres AS Nombres "
            "FROM permisos p "
            "LEFT JOIN pers pe ON pe.CODEMP = p.CodPersonal "
            "WHERE p.Fecha >= :del AND p.Fecha < :al + INTERVAL 1 DAY "
            "ORDER BY p.Fecha, pe.nombres, p.ID").arg(dayName));
        // The header's employee, shown even when there is no permit to list.
        person.setSql(QStringLiteral(
            "SELECT pe.CODEMP, pe.nombres AS Nombres, pt.Puesto, d.Departamento, CAST(:del AS DATE) AS FechaDel, CAST(:al AS DATE) AS FechaAl "
            "FROM pers pe "
            "LEFT JOIN pts pt ON pt.PTOID = pe.PUESTO "
            "LEFT JOIN deptos d ON d.DEPTOID = pe.DEPTO "
            "WHERE pe.CODEMP = :codemp"));
        // The range in the header, shown even when nothing was found.
        rangeTexts.setSql(QStringLiteral("SELECT CAST(:tdel AS CHAR(20)) AS TextoDel, CAST(:tal AS CHAR(20)) AS TextoAl"));
        // All four datasets only read.
        for (Dataset *ds : {&employee, &person, &range, &rangeTexts})
            ds->setReadOnly(true);
    }

    Dataset employee;
    Dataset person;
    Dataset range;
    Dataset rangeTexts;
};

PermitQueries &queriesOf(Tdr1 &module)
{
    // Only a direct child with this exact name is reused. A new one is parented to the module, so
    // it is deleted with the module and stays alive while a preview is open.
    auto *queries = module.findChild<PermitQueries *>(QStringLiteral("permitQueries"), Qt::FindDirectChildrenOnly);
    return queries ? *queries : *new PermitQueries(&module);
}

QVariant dateParam(const QDate &date)
{
    // An invalid date becomes a null QDate parameter. A comparison with NULL in SQL matches no
    // row, so nothing is listed.
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

void openWith(Tdr1 &module, Dataset &query, const QVariantMap &params)
{
    // Closed first, so reopening runs the query again with the new parameters and connection.
    query.close();
    query.setDatabase(module.qdat.database());
    query.setParams(params);
    query.open();
}

void show(Tdr1 &module, const QList<std::pair<QString, Dataset *>> &datasets, const QVariantMap &params,
          const QString &file, const QString &title)
{
    module.pCargarDatos();
    // Drops the previous report's registrations, so a template sees only this report's datasets
    // and "datos".
    module.rpt.clearDatasets();
    for (const auto &[name, query] : datasets) {
        openWith(module, *query, params);
        module.rpt.addDataset(name, query);
    }
    // "datos" is the module's own company query, registered by every permit report after its two
    // datasets.
    module.rpt.addDataset(QStringLiteral("datos"), &module.qdat);
    module.rpt.load(module.templatePath(file));
    module.present(title);
}

} // namespace

namespace PermitReports {

QString shortMonthDate(const QDate &date)
{
    static const QStringList months{QStringLiteral("ene"), QStringLiteral("feb"), QStringLiteral("mar"),
                                    QStringLiteral("abr"), QStringLiteral("may"), QStringLiteral("jun"),
                                    QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("sep"),
                                    QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")};
    if (!date.isValid())
        return QString();
    // The month indexes the twelve-name list from zero: 5 March 2024 gives "05/mar/2024". An
    // invalid date gives an empty string.
    return QStringLiteral("%1/%2/%3").arg(date.day(), 2, 10, QLatin1Char('0')).arg(months[date.month() - 1]).arg(date.year());
}

void printEmployeeEvents(Tdr1 &module, int codemp, const QDate &from, const QDate &to)
{
    PermitQueries &queries = queriesOf(module);
    // The person query receives the same :del and :al values and casts them to dates for its
    // header. No text forms are passed here.
    show(module, {{QStringLiteral("PermisosEmpleado"), &queries.employee}, {QStringLiteral("EmpleadoPermisos"), &queries.person}},
         {{QStringLiteral("codemp"), codemp}, {QStringLiteral("del"), dateParam(from)}, {QStringLiteral("al"), dateParam(to)}},
         QStringLiteral("permisos_empleado.xml"), QStringLiteral("Registro de permisos y otros eventos de personal"));
}

void printByDateRange(Tdr1 &module, const QDate &from, const QDate &to)
{
    PermitQueries &queries = queriesOf(module);
    // Besides the date parameters, the range report receives both dates as text for its header
    // dataset.
    show(module, {{QStringLiteral("PermisosRango"), &queries.range}, {QStringLiteral("RangoPermisos"), &queries.rangeTexts}},
         {{QStringLiteral("del"), dateParam(from)}, {QStringLiteral("al"), dateParam(to)},
          {QStringLiteral("tdel"), shortMonthDate(from)}, {QStringLiteral("tal"), shortMonthDate(to)}},
         QStringLiteral("permisos_rango.xml"), QStringLiteral("Reporte de permisos de empleados"));
}

}
