// Calculated fields of the report queries. Money is handled on the 4-decimal currency step,
// as the payroll stores and prints it.
#include "reports/data/tdr1.h"

#include "attendance/data/attendance_queries.h"

#include "payroll/calc/money4.h"
#include "reports/data/shown_amounts.h"

using PayrollCalc::Money4;
using PayrollCalc::R2;
using PayrollCalc::R4;

namespace {

using ShownAmounts::money;

// Calculated money fields are declared as Double, so the Money4 amount is handed over as its
// double value.
double value(Money4 m)
{
    return double(m.value());
}

// Money names become Double fields and text names become 40-character strings. Both lists may be
// empty.
void declare(Dataset &ds, const QStringList &money, const QStringList &texts = {})
{
    for (const QString &name : money)
        ds.addCalcField(name, FieldType::Double);
    for (const QString &name : texts)
        ds.addCalcField(name, FieldType::String, 40);
}

// Money fields shared by the sheet by department, the sheet by position and the Bono 14 sheet.
const QStringList kLineMoney{QStringLiteral("cOrdi"),      QStringLiteral("cExtra"), QStringLiteral("cBruto"),
                             QStringLiteral("cLab"),       QStringLiteral("cPat"),   QStringLiteral("cOtrosDesc"),
                             QStringLiteral("dev"),        QStringLiteral("ded"),    QStringLiteral("net"),
                             QStringLiteral("cPatronal"),  QStringLiteral("salariodiario")};
const QStringList kLineTexts{QStringLiteral("cMes"), QStringLiteral("cAnio")};

} // namespace

void Tdr1::setupCalcFields()
{
    // The sheet by department declares the fields of the sheet by position and leaves them empty.
    declare(qrpla1, kLineMoney, kLineTexts);

    // Sheet by position and Bono 14 sheet.
    for (Dataset *ds : {&qrpla2, &qplabono14}) {
        declare(*ds, kLineMoney, kLineTexts);
        // One handler serves both datasets. The fields it reads are the line columns that sheetSql
        // and bono14Sql both select.
        ds->on(Dataset::CalcFields, [this](Dataset &d) {
            // The sum in cBruto is made in Money4 before conversion to double.
            const Money4 ordi = money(d, "oOrdi"), extra = money(d, "oExtra");
            d.setValue(QStringLiteral("cOrdi"), value(ordi));
            d.setValue(QStringLiteral("cExtra"), value(extra));
            d.setValue(QStringLiteral("cBruto"), value(ordi + extra));
            d.setValue(QStringLiteral("cLab"), ShownAmounts::quota(d, "oLab", "aLab"));
            // The total employer quota as the sheet shows it: the sum of the three quotas shown, each
            // with its cents (the stored oPat of an adjusted line already holds them).
            const double employerTotal = ShownAmounts::employerTotal(d);
            // cPat and cPatronal hold the same employer total.
            d.setValue(QStringLiteral("cPat"), employerTotal);
            d.setValue(QStringLiteral("cOtrosDesc"), value(money(d, "eDescCol") + money(d, "eDescLey") + money(d, "eDescCamp")));
            d.setValue(QStringLiteral("dev"), value(money(d, "Devengado")));
            d.setValue(QStringLiteral("ded"), value(money(d, "Deducido")));
            d.setValue(QStringLiteral("net"), value(money(d, "onet")));
            const QDate date = d.field(QStringLiteral("pFecha")).asDate();
            d.setValue(QStringLiteral("cMes"), monthName(date.month()).toUpper());
            // An invalid payroll date leaves the year empty rather than showing a number.
            d.setValue(QStringLiteral("cAnio"), date.isValid() ? QString::number(date.year()) : QString());
            d.setValue(QStringLiteral("cPatronal"), employerTotal);
            // The daily salary only when every term is there: never a division by zero.
            const double base = d.field(QStringLiteral("iBase")).asDouble();
            const double perBase = d.field(QStringLiteral("PerBase")).asDouble();
            const bool complete = d.field(QStringLiteral("onet")).asDouble() != 0
                                  && d.field(QStringLiteral("PerTrab")).asDouble() != 0 && base != 0 && perBase != 0;
            d.setValue(QStringLiteral("salariodiario"), complete ? value(R4((long double)base / perBase)) : 0.0);
        });
    }

    // Receipts: no totals nor month in upper case, but the period as "Marzo-2024".
    declare(qrecibo, {QStringLiteral("cOrdi"), QStringLiteral("cExtra"), QStringLiteral("cBruto"), QStringLiteral("cLab"),
                      QStringLiteral("cPat"), QStringLiteral("cOtrosDesc"), QStringLiteral("oDev"), QStringLiteral("oDed")},
            {QStringLiteral("cFecha")});
    // Receipts take cPat straight from the stored oPat, not from ShownAmounts::employerTotal.
    qrecibo.on(Dataset::CalcFields, [this](Dataset &d) {
        const Money4 ordi = money(d, "oOrdi"), extra = money(d, "oExtra");
        d.setValue(QStringLiteral("cOrdi"), value(ordi));
        d.setValue(QStringLiteral("cExtra"), value(extra));
        d.setValue(QStringLiteral("cBruto"), value(ordi + extra));
        d.setValue(QStringLiteral("cLab"), ShownAmounts::quota(d, "oLab", "aLab"));
        d.setValue(QStringLiteral("cPat"), value(money(d, "oPat")));
        d.setValue(QStringLiteral("cOtrosDesc"), value(money(d, "eDescCol") + money(d, "eDescLey") + money(d, "eDescCamp")));
        // Mes 3 and Anio 2024 give monthName(3), a hyphen and "2024".
        d.setValue(QStringLiteral("cFecha"), monthName(d.field(QStringLiteral("Mes")).asInt()) + QLatin1Char('-')
                                                 + QString::number(d.field(QStringLiteral("Anio")).asInt()));
    });

    // The department and position totals get only month and year texts. The lower-case names
    // follow the pfecha alias that totalsSql selects.
    for (Dataset *ds : {&qrpladep, &qrplapts}) {
        declare(*ds, {}, {QStringLiteral("cmes"), QStringLiteral("canio")});
        ds->on(Dataset::CalcFields, [this](Dataset &d) {
            const QDate date = d.field(QStringLiteral("pfecha")).asDate();
            d.setValue(QStringLiteral("cmes"), monthName(date.month()).toUpper());
            d.setValue(QStringLiteral("canio"), date.isValid() ? QString::number(date.year()) : QString());
        });
    }

    declare(qhsalarial, {}, {QStringLiteral("cMes"), QStringLiteral("canio"), QStringLiteral("cOperado")});
    qhsalarial.on(Dataset::CalcFields, [this](Dataset &d) {
        d.setValue(QStringLiteral("cMes"), monthName(d.field(QStringLiteral("pMes")).asInt()).toUpper());
        d.setValue(QStringLiteral("canio"), d.field(QStringLiteral("pAnio")).asString());
        // Operado equal to 1 shows "Sí"; any other value shows "No".
        d.setValue(QStringLiteral("cOperado"), d.field(QStringLiteral("Operado")).asInt() == 1 ? QStringLiteral("Sí") : QStringLiteral("No"));
    });

    declare(qlcump, {}, {QStringLiteral("cmes")});
    qlcump.on(Dataset::CalcFields, [this](Dataset &d) {
        d.setValue(QStringLiteral("cmes"), monthName(d.field(QStringLiteral("Mes")).asInt()).toUpper());
    });

    declare(qpers, {}, {QStringLiteral("claborando"), QStringLiteral("NomCompleto"), QStringLiteral("cActivo"),
                        QStringLiteral("Sexo_empleado"), QStringLiteral("edad")});
    qpers.on(Dataset::CalcFields, [](Dataset &d) {
        // Laborando equal to 1 shows "SI"; any other value shows "NO".
        d.setValue(QStringLiteral("claborando"), d.field(QStringLiteral("Laborando")).asInt() == 1 ? QStringLiteral("SI") : QStringLiteral("NO"));
    });

    declare(qing, {}, {QStringLiteral("cevento")});
    qing.on(Dataset::CalcFields, [](Dataset &d) {
        // Evento equal to 1 shows "Entrada"; any other value shows "Salida".
        d.setValue(QStringLiteral("cevento"), d.field(QStringLiteral("Evento")).asInt() == 1 ? QStringLiteral("Entrada") : QStringLiteral("Salida"));
    });

    setupSalaryBook();
    AttendanceQueries::addEventText(qingrango);

    // The range of the last punch report, on every row of the company data.
    qdat.addCalcField(QStringLiteral("FechaInicial"), FieldType::DateTime);
    qdat.addCalcField(QStringLiteral("FechaFinal"), FieldType::DateTime);
    // FechaInicial and FechaFinal are module members, copied to every company row. An invalid date
    // gives a null field.
    qdat.on(Dataset::CalcFields, [this](Dataset &d) {
        d.setValue(QStringLiteral("FechaInicial"), FechaInicial.isValid() ? QVariant(FechaInicial) : QVariant());
        d.setValue(QStringLiteral("FechaFinal"), FechaFinal.isValid() ? QVariant(FechaFinal) : QVariant());
    });
}
