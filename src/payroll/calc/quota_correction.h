#pragma once
#include <QtGlobal>

// The quota rounding correction: per-line quotas are rounded on their own, so their total can
// miss the quota of the payroll's total by a few cents; the difference is spread over the
// lines one cent at a time in the adjustment columns (aLab, aPat, aIrtra, aIntecap).

namespace PayrollCalc {

// Totals of one payroll's stored lines and its rates as fractions (percent / 100).
struct QuotaTotals {
    double slab = 0;        // Σ (oLab + aLab)
    double spat = 0;        // Σ (Igss + aPat)
    double sirtra = 0;      // Σ (Irtra + aIrtra)
    double sintecap = 0;    // Σ (Intecap + aIntecap)
    double sbruto = 0;      // Σ oBruto
    double porlab1 = 0;
    double porpat = 0;
    double porirtra = 0;
    double porintecap = 0;
};

// Quota of the total and the difference still to spread, per quota, in cents.
struct QuotaCorrection {
    double sdlab = 0;
    double sdpat = 0;
    double sdirtra = 0;
    double sdintecap = 0;
    double diflab = 0;
    double difpat = 0;
    double difirtra = 0;
    double difintecap = 0;
};

// The quotas of the total taken on `quotaBase`: the sum of the lines' quota bases (oBruto plus
// what the header's switches include), the base each line's own quota was taken on. Taking
// them on sbruto alone would find a difference that does not exist as soon as a switch adds
// to the base.
QuotaCorrection computeQuotaCorrection(const QuotaTotals &totals, double quotaBase);
// The same on sbruto: the base when no switch adds to it.
QuotaCorrection computeQuotaCorrection(const QuotaTotals &totals);

// The adjustment each adjusted line gets for a difference: +0.01 when it is ≥ 0, else −0.01.
double centAdjustment(double difference);

// How many lines, from the first, get centAdjustment(difference): one per cent of the
// difference, at most lineCount; none when the difference is 0.
int linesToAdjust(double difference, int lineCount);

}
