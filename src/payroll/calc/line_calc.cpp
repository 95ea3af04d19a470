#include "payroll/calc/line_calc.h"

#include "payroll/calc/annual_bonus.h"
#include "store/user_error.h"

#include <QLocale>

#include <cmath>

namespace PayrollCalc {

namespace {

using Ld = long double;

// A percentage of the quota base; a zero percentage gives exactly 0.
Ld quota(Ld base, double percent)
{
    return percent != 0 ? base * (static_cast<Ld>(percent) / 100.0L) : 0.0L;
}

bool factorsCanBeComputed(const PayrollLineInputs &line)
{
    return line.FactorTrabajo == line.FactorBase || line.FactorBase != 0;
}

// The grid's quotas: the last stored quota plus its cent adjustment.
void fillAdjustedQuotas(const PayrollLineInputs &line, PayrollLineResult &r)
{
    r.cALab = (R4(line.oLab) + R4(line.aLab)).value();
    r.cAPat = (R4(line.Igss) + R4(line.aPat)).value();
    r.cAIrtra = (R4(line.Irtra) + R4(line.aIrtra)).value();
    r.cAIntecap = (R4(line.Intecap) + R4(line.aIntecap)).value();
}

QString factorError()
{
    return QStringLiteral("El Factor/Días base no puede ser cero cuando el Factor/Días trabajados "
                          "no lo es, verifique ...");
}

// The largest amount a line keeps: what a decimal(14,2) column holds.
constexpr double maximumLineAmount = 999999999999.99;

struct NamedInput {
    const char *field;
    double value;
};

// Inputs that are amounts or counts of a line (the four cent adjustments apart).
QList<NamedInput> amountInputs(const PayrollLineInputs &l)
{
    return {{"iBase", l.iBase},           {"PerBase", l.PerBase},         {"PerTrab", l.PerTrab},
            {"FactorBase", double(l.FactorBase)}, {"FactorTrabajo", double(l.FactorTrabajo)},
            {"HorasExtras", double(l.HorasExtras)}, {"iVacaciones", l.iVacaciones}, {"iAguinaldo", l.iAguinaldo},
            {"iBonifi", l.iBonifi},       {"iOtrosIng", l.iOtrosIng},     {"iBono14", l.iBono14},
            {"iOtBonifi", l.iOtBonifi},   {"eAnticipos", l.eAnticipos},   {"ePrestamos", l.ePrestamos},
            {"eDescLey", l.eDescLey},     {"eDescCol", l.eDescCol},       {"eDescCamp", l.eDescCamp},
            {"Caja_Ahorro", l.Caja_Ahorro}, {"pIgss", l.pIgss},           {"pIrtra", l.pIrtra},
            {"pIntecap", l.pIntecap}};
}

PayrollLineResult computeChecked(const PayrollHeaderSettings &header, const PayrollLineInputs &line);

// A stored amount as a count of cents, and back as R2 gives it.
qint64 centsOf(double stored)
{
    return std::llrintl(static_cast<Ld>(stored) * 100.0L);
}

double fromCents(qint64 cents)
{
    return static_cast<double>(static_cast<Ld>(cents) * 0.01L);
}

// The quotas with their cent adjustments, and the totals of a line that has adjustments: the
// sums of the cents it lists, so that the receipt, the sheets and the bank file add up to the
// cent. Rounding the 4-decimal sum instead can land a cent away from its parts (253.5750 −
// 0.0100 → 253.56 beside a quota of 253.58 and an adjustment of −0.01). Lines without
// adjustments keep the rounding of the 4-decimal sums.
void applyAdjustments(const PayrollLineInputs &line, Money4 cOtrosDesc, PayrollLineResult &r)
{
    const auto stored = [](long double amount) { return centsOf(R2(R4(amount))); };
    r.shownLab = fromCents(centsOf(r.oLab) + stored(line.aLab));
    r.shownIgss = fromCents(centsOf(r.Igss) + stored(line.aPat));
    r.shownIrtra = fromCents(centsOf(r.Irtra) + stored(line.aIrtra));
    r.shownIntecap = fromCents(centsOf(r.Intecap) + stored(line.aIntecap));
    if (line.aLab != 0) {
        const qint64 deducted = stored(line.eAnticipos) + centsOf(R2(cOtrosDesc)) + stored(line.ePrestamos)
                                + centsOf(r.shownLab) + stored(line.Caja_Ahorro);
        r.Deducido = fromCents(deducted);
        r.onet = fromCents(centsOf(r.Devengado) - deducted);
        r.Ded = r.Deducido;
        r.Net = r.onet;
    }
    if (line.aPat != 0 || line.aIrtra != 0 || line.aIntecap != 0) {
        r.oPat = fromCents(centsOf(r.shownIgss) + centsOf(r.shownIrtra) + centsOf(r.shownIntecap));
        r.cPat = r.oPat;
    }
}

}

const QList<std::pair<QString, QString>> &lineFieldCaptions()
{
    static const QList<std::pair<QString, QString>> captions = [] {
        const QList<std::pair<const char *, const char *>> table{
            {"iBase", "Sueldo Base"},           {"PerBase", "Per/Días Base"},
            {"PerTrab", "Per/Dias Trabajados"}, {"FactorBase", "Factor/Días base"},
            {"FactorTrabajo", "Factor/Días trabajados"}, {"HorasExtras", "Horas Extras Trab."},
            {"iVacaciones", "Vacaciones"},      {"iBonifi", "Bonificación (Dto. 37-2001)"},
            {"iAguinaldo", "Aguinaldo"},        {"iBono14", "Bono 14"},
            {"iOtrosIng", "Otros Devengos"},    {"iOtBonifi", "Otras bonificaciones"},
            {"eDescLey", "Descuentos Legales"}, {"eAnticipos", "Anticipos"},
            {"ePrestamos", "Préstamos"},        {"eDescCol", "Descuentos Colegio"},
            {"eDescCamp", "Descuentos Campamento"}, {"Caja_Ahorro", "Caja de Ahorro"},
            {"CalculoManual", "Cálculo manual"}, {"pIgss", "Igss Laboral"},
            {"pIrtra", "Irtra"},                {"pIntecap", "Intecap"},
            {"aLab", "Ajuste Cuota Laboral"},   {"aPat", "Ajuste Cuota Patronal"},
            {"aIrtra", "Ajuste Irtra"},         {"aIntecap", "Ajuste Intecap"},
            {"Nota", "Notas"},                  {"Altas", "Altas"},
            {"FechaAltas", "Fecha Altas"},      {"Transferencia", "Transferencia"},
        };
        QList<std::pair<QString, QString>> list;
        for (const auto &[name, caption] : table)
            list.append({QString::fromLatin1(name), QString::fromUtf8(caption)});
        return list;
    }();
    return captions;
}

QString lineFieldCaption(const QString &field)
{
    for (const auto &[name, caption] : lineFieldCaptions())
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return caption;
    return field;
}

QString lineInputError(const PayrollLineInputs &line)
{
    if (!factorsCanBeComputed(line))
        return factorError();
    // Captions are looked up only for a refusal: every line of a generation passes here.
    for (const NamedInput &input : amountInputs(line)) {
        if (!std::isfinite(input.value) || std::fabs(input.value) > maximumLineAmount)
            return QStringLiteral("%1 está fuera del rango permitido (hasta 999,999,999,999.99) ...")
                .arg(lineFieldCaption(QLatin1String(input.field)));
        if (input.value < 0)
            return QStringLiteral("%1 no puede ser negativo ...").arg(lineFieldCaption(QLatin1String(input.field)));
    }
    // No month holds more hours than 31 days of 24: more is a typing slip that would pay millions.
    constexpr int hoursInALongMonth = 31 * 24;
    if (line.HorasExtras > hoursInALongMonth)
        return QStringLiteral("%1 no puede pasar de %2 horas, las de un mes de 31 días ...")
            .arg(lineFieldCaption(QStringLiteral("HorasExtras")))
            .arg(hoursInALongMonth);
    for (double adjustment : {line.aLab, line.aPat, line.aIrtra, line.aIntecap})
        if (!std::isfinite(adjustment) || std::fabs(adjustment) > maximumLineAmount)
            return QStringLiteral("Un ajuste de cuota está fuera del rango permitido ...");
    return {};
}

QString negativeNetRefusal()
{
    return QStringLiteral("El neto a recibir no puede ser negativo ...");
}

QStringList lineDoubts(const PayrollLineInputs &line, const PayrollLineResult &result)
{
    QStringList doubts;
    if (line.PerBase > 0 && line.PerTrab > line.PerBase)
        doubts << QStringLiteral("Los días trabajados (%1) son más que los días base (%2) ...")
                      .arg(QLocale::c().toString(line.PerTrab), QLocale::c().toString(line.PerBase));
    if (result.onet < 0)
        doubts << negativeNetRefusal();
    return doubts;
}

QList<std::pair<const char *, double>> shownAmounts(const PayrollLineResult &r)
{
    auto cents = [](long double fourDecimals) { return R2(R4(fourDecimals)); };
    return {{"cOrdi", r.oOrdi},          {"cExtra", r.oExtra},     {"cBruto", r.oBruto},
            {"cBonifi", cents(r.cBonifi)}, {"cLab", r.shownLab},   {"cIgssPat", r.shownIgss},
            {"cIrtra", r.shownIrtra},    {"cIntecap", r.shownIntecap}, {"cPat", r.oPat},
            {"cOtrosDesc", cents(r.cOtrosDesc)}, {"Dev", r.Devengado}, {"Ded", r.Deducido},
            {"Net", r.onet},             {"cALab", cents(r.cALab)}, {"cAPat", cents(r.cAPat)},
            {"cAIrtra", cents(r.cAIrtra)}, {"cAIntecap", cents(r.cAIntecap)}};
}

PayrollLineResult computeLine(const PayrollHeaderSettings &header, const PayrollLineInputs &line)
{
    try {
        return computeChecked(header, line);
    } catch (const UserError &e) {
        PayrollLineResult r;
        r.inputError = e.message();
        return r;
    }
}

namespace {

PayrollLineResult computeChecked(const PayrollHeaderSettings &header, const PayrollLineInputs &line)
{
    PayrollLineResult r;
    const Ld iBase = line.iBase;

    // Ordinary pay: the base salary in proportion to the periods worked; without periods,
    // the full base salary.
    Ld ordi = 0;
    if (line.PerBase != 0 && line.PerTrab != 0 && line.iBase != 0)
        ordi = iBase / static_cast<Ld>(line.PerBase) * static_cast<Ld>(line.PerTrab);
    else if (line.iBase != 0)
        ordi = iBase;

    // Days worked beyond (or short of) the base days of people paid by periods.
    if (line.FactorTrabajo != line.FactorBase) {
        if (factorsCanBeComputed(line))
            ordi += iBase / static_cast<Ld>(line.FactorBase)
                    * static_cast<Ld>(line.FactorTrabajo - line.FactorBase);
        else
            r.inputError = factorError();
    }
    const Money4 cOrdi = R4(ordi);
    r.cOrdi = cOrdi.value();

    // Overtime at the ordinary hourly rate of the full base salary times the multiplier.
    if (header.DiasBase != 0 && header.HorasBase != 0)
        r.cExtra = iBase / static_cast<Ld>(header.DiasBase) / static_cast<Ld>(header.HorasBase)
                   * static_cast<Ld>(header.ExtrasBase) * static_cast<Ld>(line.HorasExtras);

    r.cBonifi = line.iBonifi;
    r.cBruto = r.cOrdi + r.cExtra;

    // Ordinary and overtime pay always bear the quotas; the rest as the header says.
    // Other bonuses (iOtBonifi) never do.
    Ld base = r.cBruto;
    if (header.ChVaca)
        base += line.iVacaciones;
    if (header.ChAgui)
        base += line.iAguinaldo;
    if (header.ChBoni)
        base += r.cBonifi;
    if (header.ChOtros)
        base += line.iOtrosIng;
    if (header.ChBono14)
        base += line.iBono14;
    r.quotaBase = base;

    r.cLab = quota(base, line.CalculoManual ? line.pIgss : header.PorLabIGSS);
    r.cIntecap = quota(base, line.CalculoManual ? line.pIntecap : header.pIntecap);
    r.cIrtra = quota(base, line.CalculoManual ? line.pIrtra : header.pIrtra);
    // The employer total always follows the header; a manual IRTRA or INTECAP percent only
    // moves money between the three employer quotas.
    if (header.pIgss != 0)
        r.cIgssPat = base * (static_cast<Ld>(header.PorPatIGSS) / 100.0L) - (r.cIrtra + r.cIntecap);

    const Money4 cPat = R4(r.cIgssPat) + R4(r.cIntecap) + R4(r.cIrtra);
    r.cPat = cPat.value();

    const Money4 cOtrosDesc = R4(static_cast<Ld>(line.eDescLey) + line.eDescCol + line.eDescCamp);
    r.cOtrosDesc = cOtrosDesc.value();

    const Money4 dev = cOrdi + R4(r.cExtra) + R4(r.cBonifi) + R4(line.iBono14) + R4(line.iVacaciones)
                       + R4(line.iOtrosIng) + R4(line.iAguinaldo) + R4(line.iOtBonifi);
    // The labour adjustment is withheld from the employee; the employer adjustments are not.
    const Money4 ded = R4(line.eAnticipos) + cOtrosDesc + R4(line.ePrestamos) + R4(r.cLab)
                       + R4(line.aLab) + R4(line.Caja_Ahorro);
    const Money4 net = dev - ded;
    r.Dev = dev.value();
    r.Ded = ded.value();
    r.Net = net.value();

    r.cNota = line.Nota.left(255);
    fillAdjustedQuotas(line, r);

    // Stored values: each rounded on its own, so Devengado − Deducido may differ from onet by
    // a cent.
    r.Intecap = R2(R4(r.cIntecap));
    r.Irtra = R2(R4(r.cIrtra));
    r.Igss = R2(R4(r.cIgssPat));
    r.oOrdi = R2(cOrdi);
    r.oExtra = R2(R4(r.cExtra));
    r.Devengado = R2(dev);
    r.Deducido = R2(ded);
    r.onet = R2(net);
    r.oPat = R2(cPat);
    r.oLab = R2(R4(r.cLab));
    r.oBruto = R2(static_cast<Ld>(r.oOrdi) + r.oExtra);
    applyAdjustments(line, cOtrosDesc, r);
    return r;
}

} // namespace

PayrollLineSave prepareLineSave(const PayrollHeaderSettings &header, PayrollLineInputs line,
                                double bono14OrdinarySum)
{
    const QString error = lineInputError(line);
    if (!error.isEmpty())
        throw UserError(error);

    const bool bono14 = isBono14Payroll(header.CODCATEGORIA);
    if (bono14) {
        line.iBono14 = bono14Amount(bono14OrdinarySum);
        line.eDescLey = 0;
        line.iBonifi = 0;
        line.iBase = 0;
        line.iOtBonifi = 0;
    }
    // The incentive bonus itself is kept in cents; everything stored follows from that.
    line.iBonifi = R2(R4(line.iBonifi));

    PayrollLineSave save;
    save.result = computeLine(header, line);
    if (!save.result.inputError.isEmpty())
        throw UserError(save.result.inputError);
    if (bono14)
        save.result.Devengado = line.iBono14;

    line.oLab = save.result.oLab;
    line.Igss = save.result.Igss;
    line.Irtra = save.result.Irtra;
    line.Intecap = save.result.Intecap;
    fillAdjustedQuotas(line, save.result);
    save.inputs = line;
    return save;
}

}
