#pragma once
#include "payroll/calc/money4.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The arithmetic of a pay receipt (a detpla line) under the settings of its payroll header.
// Pure: the datasets read the columns into these structs (NULL as 0) and write the stored
// values back. Precision and rounding: see money4.h.

namespace PayrollCalc {

// Header (pla) settings the line arithmetic reads. Defaults are those of a new header.
// The Ch* and ag_* switches are true when their column holds 1.
struct PayrollHeaderSettings {
    int DiasBase = 30;
    int HorasBase = 8;
    double ExtrasBase = 1.5;
    bool ChVaca = false;
    bool ChAgui = false;
    bool ChBoni = false;
    bool ChOtros = false;
    bool ChBono14 = false;
    double PorLabIGSS = 4.83;
    double PorPatIGSS = 12.67;
    double pIgss = 10.67;
    double pIrtra = 1.0;
    double pIntecap = 1.0;
    QString CODCATEGORIA = QStringLiteral("SALARIOS");
    // Which sums of the bonus period make up the aguinaldo base.
    bool ag_ordinario = true;
    bool ag_extra = false;
    bool ag_otras_boni = false;
    bool ag_boni = false;
    bool ag_ot_ing = false;
};

// Inputs of one line. Defaults are those of a new line (factors 30/30, all else 0).
struct PayrollLineInputs {
    double iBase = 0;
    double PerBase = 0;
    double PerTrab = 0;
    int FactorBase = 30;
    int FactorTrabajo = 30;
    int HorasExtras = 0;
    double iVacaciones = 0;
    double iAguinaldo = 0;
    double iBonifi = 0;
    double iOtrosIng = 0;
    double iBono14 = 0;
    double iOtBonifi = 0;
    double eAnticipos = 0;
    double ePrestamos = 0;
    double eDescLey = 0;
    double eDescCol = 0;
    double eDescCamp = 0;
    double Caja_Ahorro = 0;
    double aLab = 0;
    double aPat = 0;
    double aIrtra = 0;
    double aIntecap = 0;
    bool CalculoManual = false;
    double pIgss = 0;       // manual labour percent, used when CalculoManual
    double pIrtra = 0;      // manual IRTRA percent
    double pIntecap = 0;    // manual INTECAP percent
    QString Nota;
    // Quotas stored by the last save; the grid shows them with their adjustments.
    double oLab = 0;
    double Igss = 0;
    double Irtra = 0;
    double Intecap = 0;
};

// Computed (4-decimal, extended precision) and stored (cents) values of a line.
struct PayrollLineResult {
    long double cOrdi = 0;
    long double cExtra = 0;
    long double cBruto = 0;
    long double cBonifi = 0;
    long double quotaBase = 0;      // what the quota percentages apply to
    long double cLab = 0;
    long double cIntecap = 0;
    long double cIrtra = 0;
    long double cIgssPat = 0;
    long double cPat = 0;
    long double cOtrosDesc = 0;
    long double Dev = 0;
    long double Ded = 0;
    long double Net = 0;
    long double cALab = 0;
    long double cAPat = 0;
    long double cAIrtra = 0;
    long double cAIntecap = 0;
    QString cNota;

    double oOrdi = 0;
    double oExtra = 0;
    double oBruto = 0;
    double oLab = 0;
    double Igss = 0;
    double Irtra = 0;
    double Intecap = 0;
    double oPat = 0;
    double Devengado = 0;
    double Deducido = 0;
    double onet = 0;
    // The quotas a receipt shows: each stored quota plus its cent adjustment, what the line's
    // totals are made of.
    double shownLab = 0;
    double shownIgss = 0;
    double shownIrtra = 0;
    double shownIntecap = 0;

    // Non-empty when the inputs cannot be computed as they stand (the save refuses them
    // with this text); the values above then leave out the part that cannot be computed.
    QString inputError;
};

// What a save writes: the inputs as the save changed them (Bono 14 recomputation, the
// incentive bonus rounded to cents, the new stored quotas) and the results from them.
struct PayrollLineSave {
    PayrollLineInputs inputs;
    PayrollLineResult result;
};

// The captions the receipt window gives the line's input columns ("iBase" is "Sueldo Base"),
// by column name; lineFieldCaption gives the name itself for a column not listed.
const QList<std::pair<QString, QString>> &lineFieldCaptions();
QString lineFieldCaption(const QString &field);

// Refusal text for a line that cannot be saved as it stands; empty when it can: period
// factors that cannot be computed, negative days or amounts (the four cent adjustments
// excepted), amounts beyond what the program keeps.
QString lineInputError(const PayrollLineInputs &line);

// What a clerk should confirm before the line is saved (days worked beyond the base days, a
// negative net); each a question ending in "..." with the refusal's words. Empty: nothing.
QStringList lineDoubts(const PayrollLineInputs &line, const PayrollLineResult &result);
QString negativeNetRefusal();

// The computed amounts as the line shows them, which is what its save stores: the stored
// column where there is one (a quota with its cent adjustment), else the cents of the
// 4-decimal amount. By the calculated
// field's name ("Ded", "Net", "cLab", ...).
QList<std::pair<const char *, double>> shownAmounts(const PayrollLineResult &r);

// The line computation, for display and for the save. Never throws: what cannot be computed
// leaves its values at 0 and says why in inputError.
PayrollLineResult computeLine(const PayrollHeaderSettings &header, const PayrollLineInputs &line);

// The save of a line, after the rights check. In a "BONO 14" payroll it first replaces the
// line's Bono 14 by the one of bono14OrdinarySum (the employee's included ordinary pay of the
// bonus period; ignored in other categories) and clears eDescLey, iBonifi, iBase and iOtBonifi.
// Throws UserError when the line cannot be computed (lineInputError).
PayrollLineSave prepareLineSave(const PayrollHeaderSettings &header, PayrollLineInputs line,
                                double bono14OrdinarySum = 0);

}
