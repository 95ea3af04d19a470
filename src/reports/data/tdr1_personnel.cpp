// The personnel reports: card, payroll history, staff lists, birthdays, former staff and the
// savings fund of a payroll.
#include "reports/data/tdr1.h"

#include "personnel/data/personnel_rules.h"
#include "store/user_error.h"

namespace {

// Whole years from `field` to today by the 365.25-day rule; empty without a date.
QVariant yearsSince(Dataset &d, const char *field)
{
    // The rule fills years only when it returns true. Otherwise the field gets a null QVariant, so
    // the template shows a blank instead of zero.
    int years = 0;
    if (!PersonnelRules::ageInYears(d.field(QLatin1String(field)).asDate(), QDate::currentDate(), &years))
        return {};
    return years;
}

// Gives a dataset the integer calculated fields cedad and ctpo. It registers one CalcFields
// handler that fills both for each record, from fechaNacimiento and FechaIngreso. qpers and
// qperxdepto both get the same pair, so templates can name cedad and ctpo the same way in either
// dataset.
void addAgeAndService(Dataset &ds)
{
    ds.addCalcField(QStringLiteral("cedad"), FieldType::Integer);
    ds.addCalcField(QStringLiteral("ctpo"), FieldType::Integer);
    ds.on(Dataset::CalcFields, [](Dataset &d) {
        d.setValue(QStringLiteral("cedad"), yearsSince(d, "fechaNacimiento"));
        d.setValue(QStringLiteral("ctpo"), yearsSince(d, "FechaIngreso"));
    });
}

} // namespace

// Adds the calculated fields to the card and department queries. Sets the SQL of the inactive
// list, the savings fund lines and the payroll header that print_caja_ahorro checks before
// printing.
void Tdr1::setupPersonnelQueries()
{
    // The card shows age and years of service as the department list does.
    addAgeAndService(qpers);
    addAgeAndService(qperxdepto);

    // IFNULL(Laborando, 0) = 0 counts a worker with no Laborando value as not working, so that
    // worker lands in this list. Ordering by name and then CODEMP keeps workers with the same name
    // in a fixed order.
    qlperinactivo.setSql(QStringLiteral("SELECT CODEMP, CODREF, nombres AS Nombres, NoCuenta, Laborando FROM pers"
                                        " WHERE IFNULL(Laborando, 0) = 0 ORDER BY nombres, CODEMP"));
    // The LEFT JOIN keeps a deduction line even when PERSONAL has no pers row; its Nombres is then
    // null. Only lines of payroll :idpla with a positive Caja_Ahorro are listed.
    qcajaahorro.setSql(QStringLiteral("SELECT d.PERSONAL, pers.nombres AS Nombres, d.Caja_Ahorro AS caja_ahorro"
                                      " FROM detpla d LEFT JOIN pers ON pers.CODEMP = d.PERSONAL"
                                      " WHERE d.PLAID = :idpla AND d.Caja_Ahorro > 0 ORDER BY pers.nombres, d.PERSONAL"));
    qcajapla.setSql(QStringLiteral("SELECT IDPLA, Anio, Mes, FECHA, Titulo_Planilla FROM pla WHERE IDPLA = :idpla"));
    qcajapla.addCalcField(QStringLiteral("cmes"), FieldType::String, 20);
    // The handler captures this because monthName is a member. cmes is the upper-case name of the
    // month number in Mes.
    qcajapla.on(Dataset::CalcFields, [this](Dataset &d) {
        d.setValue(QStringLiteral("cmes"), monthName(d.field(QStringLiteral("Mes")).asInt()).toUpper());
    });
}

void Tdr1::print_ficha_personal(int codemp)
{
    // The card and the salary history each bind the employee code as the single codemp parameter.
    show(qpers, {{QStringLiteral("codemp"), codemp}}, QStringLiteral("rptFichaPersonal.xml"), QStringLiteral("Ficha del empleado"));
}

void Tdr1::print_historia_salarial(int codemp)
{
    show(qhsalarial, {{QStringLiteral("codemp"), codemp}}, QStringLiteral("rptHistoriaSalarial.xml"),
         QStringLiteral("Historial salarial"));
}

// The lists take no parameters, so show gets an empty map.
void Tdr1::print_personal_activo()
{
    show(qlperactivo, {}, QStringLiteral("rptPersonalActivo.xml"), QStringLiteral("Listado de Empleados Activos"));
}

void Tdr1::print_personal_activoxdepto()
{
    show(qperxdepto, {}, QStringLiteral("rptPersonalActivoxDepto.xml"), QStringLiteral("Personal activo por departamento"));
}

// This prints the same qperxdepto rows as print_personal_activoxdepto. Only the template differs.
void Tdr1::print_personal_activoxdeptosSalarios()
{
    show(qperxdepto, {}, QStringLiteral("rptPersonalActivoxDeptoSSalarios.xml"),
         QStringLiteral("Personal activo por departamento sin salarios"));
}

void Tdr1::print_personal_activoxpuesto()
{
    show(qperxpuesto, {}, QStringLiteral("rptPersonalActivoxPuesto.xml"), QStringLiteral("Personal activo por puesto"));
}

void Tdr1::print_lista_cumpleaneros()
{
    show(qlcump, {}, QStringLiteral("rptListaCumpleaneros.xml"), QStringLiteral("Lista de cumpleañeros"));
}

void Tdr1::print_personal_inactivo()
{
    show(qlperinactivo, {}, QStringLiteral("rptPersonalInactivo.xml"), QStringLiteral("Listado de Empleados Inactivos"));
}

void Tdr1::print_caja_ahorro(int idpla)
{
    // The header comes from the payroll itself: a payroll without deductions still prints it.
    qcajapla.close();
    // The header query is opened by hand before the detail. An unknown payroll then fails here,
    // even though the detail query would simply come back empty.
    qcajapla.setParams({{QStringLiteral("idpla"), idpla}});
    qcajapla.open();
    // When no pla row has that IDPLA, the error names the id; for example, idpla 57 gives "No
    // existe la planilla 57.".
    if (qcajapla.isEmpty())
        throw UserError(QStringLiteral("No existe la planilla %1.").arg(idpla));
    show(qcajaahorro, {{QStringLiteral("idpla"), idpla}}, QStringLiteral("rptCajaAhorro.xml"),
         QStringLiteral("Reporte de Caja de Ahorro"));
}
