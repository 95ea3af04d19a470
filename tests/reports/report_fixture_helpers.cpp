/*
 * Builds the shared company behind the report tests, through the TestCompany calls shown: first
 * the company data row, then departments, positions and five employees, then four payrolls and
 * their detail lines. The constructor keeps every id it gets back in a member, and the later
 * inserts take those ids as arguments, so the steps have to stay in this order. Only the March
 * lines go into `lines`, so that tests can find them again and change them. The `line` helper
 * works out each detail row's amounts from its ordinary pay and net pay.
 */
#include "report_fixture_helpers.h"

namespace {

// Builds one detpla row from its ordinary and net pay. For example, ordi 2000 and net 1800 give
// Devengado 2250, Deducido 450, oLab 96.6, Igss 213.4, and Irtra and Intecap 20 each. When net is
// zero or below, Deducido is 0.
QVariantMap line(int payroll, int employee, double ordi, double net, const QVariantMap &more = {})
{
    QVariantMap row{{QStringLiteral("PLAID"), payroll},     {QStringLiteral("PERSONAL"), employee},
                    {QStringLiteral("oOrdi"), ordi},        {QStringLiteral("oBruto"), ordi},
                    {QStringLiteral("iBonifi"), 250.0},     {QStringLiteral("Devengado"), ordi + 250},
                    {QStringLiteral("oLab"), ordi * 0.0483}, {QStringLiteral("Deducido"), net > 0 ? ordi + 250 - net : 0.0},
                    {QStringLiteral("onet"), net},          {QStringLiteral("Igss"), ordi * 0.1067},
                    {QStringLiteral("Irtra"), ordi * 0.01}, {QStringLiteral("Intecap"), ordi * 0.01},
                    {QStringLiteral("iBase"), ordi},        {QStringLiteral("PerBase"), 30.0},
                    {QStringLiteral("PerTrab"), 30.0}};
    // QVariantMap::insert replaces a key that is already there. So entries in `more` override the
    // defaults, as Bran's PerBase 0.0 replaces 30.
    for (auto it = more.begin(); it != more.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

} // namespace

ReportCompany::ReportCompany()
{
    company.exec(QStringLiteral("UPDATE Datos SET RazonSocial = 'Empresa de Prueba, S.A.', nit = '1234567-8', NumeroPatronal = 4455"));
    // The second numbers (Ventas 2, Bodega 1, Contabilidad 3) match the hand order in the header,
    // which is not the alphabetical order.
    ventas = company.addDepartment(QStringLiteral("Ventas"), 2);
    bodega = company.addDepartment(QStringLiteral("Bodega"), 1);
    contabilidad = company.addDepartment(QStringLiteral("Contabilidad"), 3);
    // Jefe gets 1 and Auxiliar 2, matching "Jefe before Auxiliar" in the header.
    auxiliar = company.addPosition(QStringLiteral("Auxiliar"), 2);
    jefe = company.addPosition(QStringLiteral("Jefe"), 1);
    // Each employee gets jefe as PUESTOJEFE and the same NIT. The "nombres" field is built as
    // "Surname, Name", for example "Zapata, Ana", which is the text the list tests compare.
    auto employee = [&](const char *surname, const char *name, int dept, int pos) {
        return company.addEmployee({{QStringLiteral("apellido"), QString::fromLatin1(surname)},
                                    {QStringLiteral("nombre"), QString::fromLatin1(name)},
                                    {QStringLiteral("nombres"), QStringLiteral("%1, %2").arg(QLatin1String(surname), QLatin1String(name))},
                                    {QStringLiteral("DEPTO"), dept}, {QStringLiteral("PUESTO"), pos},
                                    {QStringLiteral("PUESTOJEFE"), jefe}, {QStringLiteral("NIT"), QStringLiteral("555-1")}});
    };
    zapata = employee("Zapata", "Ana", ventas, jefe);
    alvarez = employee("Alvarez", "Luis", ventas, auxiliar);
    bran = employee("Bran", "Carla", bodega, auxiliar);
    cruz = employee("Cruz", "Dora", contabilidad, jefe);
    espino = employee("Espino", "Eva", bodega, auxiliar);

    // The March payroll is dated 31 Mar 2024 and is the only payroll with a title.
    march = company.addPayroll({{QStringLiteral("FECHA"), QDate(2024, 3, 31).startOfDay()}, {QStringLiteral("Anio"), 2024},
                                {QStringLiteral("Mes"), 3}, {QStringLiteral("Titulo_Planilla"), QStringLiteral("Sueldos de Marzo")}});
    // Zapata's line is the only one with aLab, aPat and a note.
    lines[QStringLiteral("zapata")] = company.insertRow(QStringLiteral("detpla"),
        line(march, zapata, 2000, 1800, {{QStringLiteral("aLab"), 0.005}, {QStringLiteral("aPat"), 0.02},
                                         {QStringLiteral("Nota"), QStringLiteral("Nota de Zapata")}}));
    lines[QStringLiteral("alvarez")] = company.insertRow(QStringLiteral("detpla"),
        line(march, alvarez, 3000, 2700));
    // The server sets the switch from the payroll's category on insert; a user clears it later.
    company.exec(QStringLiteral("UPDATE detpla SET bono14_incluir = 'NO' WHERE DETPLAID = %1").arg(lines[QStringLiteral("alvarez")]));
    lines[QStringLiteral("bran")] = company.insertRow(QStringLiteral("detpla"),
        line(march, bran, 1500, 1400, {{QStringLiteral("PerBase"), 0.0}}));
    // Cruz's net is -25.5, so `line` sets Deducido to 0, whatever the 4300 of ePrestamos.
    lines[QStringLiteral("cruz")] = company.insertRow(QStringLiteral("detpla"),
        line(march, cruz, 4000, -25.5, {{QStringLiteral("ePrestamos"), 4300.0}}));

    // The August payroll is the only one in 2023. Its line for Espino is Espino's only line.
    august = company.addPayroll({{QStringLiteral("FECHA"), QDate(2023, 8, 31).startOfDay()}, {QStringLiteral("Anio"), 2023},
                                 {QStringLiteral("Mes"), 8}});
    company.insertRow(QStringLiteral("detpla"), line(august, zapata, 1000, 900));
    company.insertRow(QStringLiteral("detpla"), line(august, espino, 500, 450));
    // The bonus payroll gets CODCATEGORIA "BONO 14". Zapata's 777 there is meant to stay out of
    // the bonus base.
    bonus = company.addPayroll({{QStringLiteral("FECHA"), QDate(2024, 1, 15).startOfDay()}, {QStringLiteral("Anio"), 2024},
                                {QStringLiteral("Mes"), 1}, {QStringLiteral("CODCATEGORIA"), QStringLiteral("BONO 14")}});
    company.insertRow(QStringLiteral("detpla"), line(bonus, zapata, 777, 777));
    // This payroll has no Anio and gets no lines. The empty-report tests use it.
    empty = company.addPayroll({{QStringLiteral("FECHA"), QDate(2024, 4, 30).startOfDay()}, {QStringLiteral("Mes"), 4}});
}
