#pragma once
#include "payroll/calc/line_calc.h"

#include <QString>

// Bono 14 and aguinaldo amounts from the sums of the employee's regular ("SALARIOS") payroll
// lines of the bonus period; the sums themselves come from the database.

namespace PayrollCalc {

inline const QString categorySalarios = QStringLiteral("SALARIOS");
inline const QString categoryBono14 = QStringLiteral("BONO 14");
inline const QString categoryAguinaldo = QStringLiteral("AGUINALDO 50%");

// Whether a line save recomputes the Bono 14 (payroll category "BONO 14").
bool isBono14Payroll(const QString &category);

// Bono 14: the average month of the included ordinary pay, R2(S / 12).
double bono14Amount(double ordinarySum);

// The five sums of the employee's regular lines in the bonus period (0 when none).
struct AguinaldoSums {
    double sordi1 = 0;      // Σ oOrdi
    double sextra1 = 0;     // Σ oExtra
    double sboni1 = 0;      // Σ iBonifi
    double soting1 = 0;     // Σ iOtrosIng
    double sotboni1 = 0;    // Σ iOtBonifi
};

// Aguinaldo of a receipt: half of the average month of the sums the header's ag_* switches
// choose, R2(A / 12 × 0.5).
double aguinaldoAmount(const PayrollHeaderSettings &header, const AguinaldoSums &sums);

}
