// The legal salary book: the calculated columns of its header and line queries, and its print
// routines. The book shows the earnings worked out from each line's base data, not the stored
// results; the quotas, total deductions and net come from the line as stored, as on the
// receipt and the sheets.
#include "reports/data/tdr1.h"

#include "payroll/calc/money4.h"
#include "reports/data/salary_book.h"
#include "reports/data/shown_amounts.h"
#include "store/datos1.h"
#include "store/user_error.h"

using PayrollCalc::Money4;
using PayrollCalc::R2;
using PayrollCalc::R4;

namespace {

Tdr1::Printer &defaultPrinter()
{
    static Tdr1::Printer printer;
    return printer;
}

using ShownAmounts::money;

double number(Dataset &d, const char *field)
{
    return d.field(QLatin1String(field)).asDouble();
}

// The end date only while the worker is still listed as working, as the book has always shown it.
QVariant endDateText(Dataset &d)
{
    return d.field(QStringLiteral("Laborando")).asInt() == 1 ? QVariant(d.field(QStringLiteral("FechaFin")).asString())
                                                           : QVariant(QString());
}

} // namespace

void Tdr1::setDefaultPrinter(Printer printer)
{
    defaultPrinter() = std::move(printer);
}

void Tdr1::setupSalaryBook()
{
    m_printer = defaultPrinter();

    qlsenc.addCalcField(QStringLiteral("cFinFecha"), FieldType::String, 20);
    qlsenc.addCalcField(QStringLiteral("ccedula"), FieldType::String, 60);
    qlsenc.on(Dataset::CalcFields, [](Dataset &d) {
        d.setValue(QStringLiteral("cFinFecha"), endDateText(d));
        d.setValue(QStringLiteral("ccedula"), d.field(QStringLiteral("CedulaVecindad")).asString());
    });

    for (const char *name : {"cordi", "cextra", "cbruto", "clab", "cpatronal", "cOtrosDesc", "dev", "ded", "net", "iAguiBono"})
        qlslibro.addCalcField(QLatin1String(name), FieldType::Double);
    qlslibro.addCalcField(QStringLiteral("cmes"), FieldType::String, 20);
    qlslibro.addCalcField(QStringLiteral("coperado"), FieldType::String, 2);
    qlslibro.addCalcField(QStringLiteral("cFinFecha"), FieldType::String, 20);
    qlslibro.addCalcField(QStringLiteral("cCedula"), FieldType::String, 60);
    qlslibro.on(Dataset::CalcFields, [this](Dataset &d) {
        const QVariant ordi = SalaryBook::ordinaryPay(number(d, "iBase"), number(d, "PerBase"), number(d, "PerTrab"));
        const double extra = SalaryBook::overtimePay(number(d, "iBase"), number(d, "DiasBase"), number(d, "HorasBase"),
                                                     number(d, "ExtrasBase"), number(d, "HorasExtras"));
        const Money4 cordi = R4(ordi.toDouble()), cextra = R4(extra);
        // The quotas and the totals as the receipt and the sheets show them: the stored quota plus
        // its adjustment in cents, the stored Devengado, Deducido and onet, so the book's earned
        // less deducted is the net the worker was paid (other bonuses and the savings fund
        // included, which the book has no column of their own for).
        const double clab = ShownAmounts::quota(d, "oLab", "aLab");
        const double ded = double(money(d, "Deducido").value());
        d.setValue(QStringLiteral("cordi"), ordi);
        d.setValue(QStringLiteral("cextra"), extra);
        d.setValue(QStringLiteral("cbruto"), double((cordi + cextra).value()));
        d.setValue(QStringLiteral("clab"), clab);
        d.setValue(QStringLiteral("cpatronal"), ShownAmounts::employerTotal(d));
        // The book's columns add up to its totals: everything withheld beside the IGSS quota
        // (advances, loans, savings fund too) under "other deductions", and other income and
        // other bonuses beside the aguinaldo and Bono 14 under "Aguinaldo y otros".
        d.setValue(QStringLiteral("cOtrosDesc"), R2(static_cast<long double>(ded) - clab));
        d.setValue(QStringLiteral("dev"), double(money(d, "Devengado").value()));
        d.setValue(QStringLiteral("ded"), ded);
        d.setValue(QStringLiteral("net"), double(money(d, "onet").value()));
        d.setValue(QStringLiteral("iAguiBono"), double((money(d, "iAguinaldo") + money(d, "iBono14") + money(d, "iOtrosIng")
                                                        + money(d, "iOtBonifi")).value()));
        d.setValue(QStringLiteral("cmes"), monthName(d.field(QStringLiteral("pMes")).asInt()).toUpper());
        d.setValue(QStringLiteral("coperado"), d.field(QStringLiteral("Operado")).asInt() == 1 ? QStringLiteral("Sí") : QStringLiteral("No"));
        d.setValue(QStringLiteral("cFinFecha"), endDateText(d));
        d.setValue(QStringLiteral("cCedula"), SalaryBook::identityNumber(d.field(QStringLiteral("CedulaVecindad")).asString()));
    });

    // Whether a line's month is drawn in the selected-months print (every month otherwise).
    rpt.addFunction(QStringLiteral("mesVisible"), [this](const QVariantList &args) -> QVariant {
        return m_bookMonths.isEmpty() || m_bookMonths.contains(int(reportNumber(args.value(0))));
    });
}

// The worker has lines in the year (and the one line asked for is among them).
void Tdr1::requireBookLines(int codemp, int anio, int detplaid) const
{
    const int lines = Dataset::scalar(m_datos.c(),
                                      QStringLiteral("SELECT COUNT(*) FROM detpla d JOIN pla ON pla.IDPLA = d.PLAID"
                                                     " WHERE d.PERSONAL = :codemp AND pla.Anio = :anio"
                                                     " AND (:uno = 0 OR d.DETPLAID = :detplaid)"),
                                      {{QStringLiteral("codemp"), codemp}, {QStringLiteral("anio"), anio},
                                       {QStringLiteral("uno"), detplaid}, {QStringLiteral("detplaid"), detplaid}})
                          .toInt();
    if (lines == 0)
        throw UserError(detplaid ? QStringLiteral("No hay ningún registro seleccionado ...") : SalaryBook::noLinesText());
}

void Tdr1::print_LibroSalariosEncabezado(int codemp)
{
    const QVariant found = Dataset::scalar(m_datos.c(), QStringLiteral("SELECT CODEMP FROM pers WHERE CODEMP = :codemp"),
                                           {{QStringLiteral("codemp"), codemp}});
    if (found.isNull())
        throw UserError(QStringLiteral("No existe el empleado %1 ...").arg(codemp));
    show(qlsenc, {{QStringLiteral("codemp"), codemp}}, QStringLiteral("rptEncabezadoLibroSalarios.xml"),
         QStringLiteral("Encabezado del libro de salarios"));
}

void Tdr1::print_LibroSalariosContenido(int codemp, int anio, int ultimo, int primero)
{
    requireBookLines(codemp, anio);
    show(qlslibro,
         {{QStringLiteral("codemp"), codemp}, {QStringLiteral("anio"), anio}, {QStringLiteral("primero"), primero},
          {QStringLiteral("ultimo"), ultimo}},
         QStringLiteral("rptLibroSalarios1.xml"), QStringLiteral("Libro de salarios"));
}

void Tdr1::print_LibroSalariosCompleto(int codemp, int anio, int ultimo, int primero)
{
    requireBookLines(codemp, anio);
    show(qlslibro,
         {{QStringLiteral("codemp"), codemp}, {QStringLiteral("anio"), anio}, {QStringLiteral("primero"), primero},
          {QStringLiteral("ultimo"), ultimo}},
         QStringLiteral("rptLibroSalarios2.xml"), QStringLiteral("Libro de salarios completo"));
}

// The positioned prints go to the printer instead of the preview: the loaded report is handed
// to the printer hook for the length of one print.
void Tdr1::printPositioned(int codemp, int anio, int primero, int ultimo, const QString &templateFile, const QString &title,
                           const QSet<int> &months)
{
    if (!m_printer)
        throw UserError(QStringLiteral("No hay impresora disponible en este programa."));
    struct Restore {
        Tdr1 &m;
        Presenter kept;
        ~Restore() { m.m_presenter = std::move(kept); m.m_bookMonths.clear(); }
    } restore{*this, m_presenter};
    m_presenter = [this](Tdr1 &module, const QString &t) { m_printer(module, t); };
    m_bookMonths = months;
    show(qlslibro,
         {{QStringLiteral("codemp"), codemp}, {QStringLiteral("anio"), anio}, {QStringLiteral("primero"), primero},
          {QStringLiteral("ultimo"), ultimo}},
         templateFile, title);
}

void Tdr1::print_LibroSalariosLinea(int codemp, int anio, int detplaid)
{
    requireBookLines(codemp, anio, detplaid > 0 ? detplaid : -1);
    printPositioned(codemp, anio, detplaid, detplaid, QStringLiteral("rptLibroSalariosLinea.xml"),
                    QStringLiteral("Línea del libro de salarios"));
}

void Tdr1::print_LibroSalariosLineaPlanilla(int codemp, int anio, int detplaid)
{
    requireBookLines(codemp, anio, detplaid > 0 ? detplaid : -1);
    printPositioned(codemp, anio, detplaid, detplaid, QStringLiteral("rptLibroSalariosPlanilla.xml"),
                    QStringLiteral("Libro de salarios de la planilla"));
}

void Tdr1::print_LibroSalariosMeses(int codemp, int anio, const QString &meses)
{
    requireBookLines(codemp, anio);
    const QSet<int> months = SalaryBook::chosenMonths(meses);
    if (months.isEmpty())
        throw UserError(QStringLiteral("No ha seleccionado ningún mes ..."));
    printPositioned(codemp, anio, 0, allLines, QStringLiteral("rptLibroSalariosMeses.xml"),
                    QStringLiteral("Libro de salarios: meses seleccionados"), months);
}
