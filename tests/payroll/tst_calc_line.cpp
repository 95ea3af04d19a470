/*
 * Tests the calculation of one payroll line. computeLine takes the header settings and the line
 * inputs and returns both the 4-decimal working amounts (c* fields, quotaBase, Net, Dev) and the
 * cent values that get stored (o* fields, Devengado, Deducido, onet). prepareLineSave recomputes
 * the line for storing: it returns the adjusted inputs with their result and throws UserError when
 * lineInputError refuses the line, while computeLine only reports that error in inputError.
 * Data-driven slots pass header, line and expected values as QTest columns, which the metatype
 * declarations make possible.
 */
#include "payroll/calc/line_calc.h"
#include "store/user_error.h"

#include "calc_test_helpers.h"

#include <QtTest>
#include <cmath>

using namespace PayrollCalc;

namespace {

// The stored values of a line, in cents.
struct Stored {
    // The field order must match storedOf, the names array in storedValues and every Stored{...}
    // row, since storedValues compares the two structs index by index.
    double oOrdi, oExtra, oBruto, oLab, Igss, Irtra, Intecap, oPat, Devengado, Deducido, onet;
};

Stored storedOf(const PayrollLineResult &r)
{
    // Copies only the eleven cent values that a save writes, leaving the 4-decimal working amounts
    // aside.
    return {r.oOrdi, r.oExtra, r.oBruto, r.oLab, r.Igss, r.Irtra, r.Intecap, r.oPat,
            r.Devengado, r.Deducido, r.onet};
}

// A monthly line: iBase for the full month, all of it worked.
PayrollLineInputs monthly(double iBase)
{
    PayrollLineInputs line;
    line.iBase = iBase;
    // Thirty of thirty periods, so the ordinary pay is the whole iBase.
    line.PerBase = 30;
    line.PerTrab = 30;
    return line;
}

// 3,000.00 a month with one of each deduction.
PayrollLineInputs everyDeduction()
{
    PayrollLineInputs l = monthly(3000);
    // The six deductions add up to 500 + 250.25 + 100 + 50.10 + 25.05 + 75 = 1000.40, which is
    // 1145.30 with the 144.90 labour quota on 3000.
    l.eAnticipos = 500;
    l.ePrestamos = 250.25;
    l.eDescLey = 100;
    l.eDescCol = 50.10;
    l.eDescCamp = 25.05;
    l.Caja_Ahorro = 75;
    return l;
}

// A header without quotas, as a bonus payroll has.
PayrollHeaderSettings withoutQuotas()
{
    PayrollHeaderSettings h;
    // All five percentages are zeroed, so every quota is 0 and the net is simply earned minus
    // deducted; the rounding rows rely on this.
    h.PorLabIGSS = h.PorPatIGSS = h.pIgss = h.pIrtra = h.pIntecap = 0;
    return h;
}

qint64 count4(long double value)
{
    // Gives the amount as a whole number of ten-thousandths, e.g. 3000 → 30000000 and 144.90 →
    // 1449000.
    return R4(value).count;
}

}

// Registered so these structs can be QTest data columns.
Q_DECLARE_METATYPE(PayrollHeaderSettings)
Q_DECLARE_METATYPE(PayrollLineInputs)
Q_DECLARE_METATYPE(Stored)

class TestCalcLine : public QObject {
    Q_OBJECT
private slots:
    // Each slot ending in _data fills the rows that the slot of the same name fetches.
    void storedValues_data();
    void storedValues();
    void defaultQuotasOnThreeThousand();
    void incentiveBonusInQuotaBase();
    void periodFactors_data();
    void periodFactors();
    void zeroBaseFactorIsRefused();
    void adjustedQuotasFollowStoredQuotas();
    void adjustedLineAddsUp_data();
    void adjustedLineAddsUp();
    void noteIsCut();
    void saveRoundsIncentiveBonusBeforeStoring();
    void bono14SaveRecomputesTheBonus_data();
    void bono14SaveRecomputesTheBonus();
    void regularSaveKeepsTypedBono14();
    void amountsBeyondTheRangeAreRefused_data();
    void amountsBeyondTheRangeAreRefused();
};

void TestCalcLine::storedValues_data()
{
    QTest::addColumn<PayrollHeaderSettings>("header");
    QTest::addColumn<PayrollLineInputs>("line");
    QTest::addColumn<Stored>("stored");
    // Default header; the rows below work out 4.83 % labour and a 12.67 % employer total, of which
    // IRTRA and INTECAP take 1 % each, with 30 base days, 8 base hours and every inclusion switch
    // off.
    const PayrollHeaderSettings standard;
    PayrollLineInputs l;
    //                                   oOrdi    oExtra  oBruto   oLab    Igss    Irtra  Intecap oPat    Devengado Deducido onet

    // Q4,002.28 a month with the Q250 incentive bonus, 30 of 30 days. Quota base 4002.28:
    // labour 4002.28 × 4.83 % = 193.310124 → 193.3101 → 193.31; IRTRA = INTECAP = 40.0228 → 40.02;
    // IGSS 4002.28 × 12.67 % − 80.0456 = 427.043276 → 427.0433 → 427.04;
    // employer total 427.0433 + 40.0228 + 40.0228 = 507.0889 → 507.09 (one cent above the three
    // stored quotas); earned 4002.28 + 250 = 4252.28; net 4252.28 − 193.3101 = 4058.9699 → 4058.97.
    l = monthly(4002.28);
    // The bonus is earned but stays out of the quota base while ChBoni is off.
    l.iBonifi = 250;
    QTest::newRow("Q4,002.28 monthly with bonus") << standard << l
        << Stored{4002.28, 0, 4002.28, 193.31, 427.04, 40.02, 40.02, 507.09, 4252.28, 193.31, 4058.97};

    // Same salary, 15 of 30 days, 8 overtime hours, loan 300.50, savings fund 100:
    // ordinary 2001.14; overtime 4002.28 / 30 / 8 × 1.5 × 8 = 200.114 → 200.11; base 2201.254;
    // labour 106.3205682 → 106.3206 → 106.32; IRTRA = INTECAP = 22.01254 → 22.0125 → 22.01;
    // IGSS 278.8988818 − 44.02508 = 234.8738018 → 234.87; employer 234.8738 + 2 × 22.0125 = 278.8988
    // → 278.90; earned 2001.14 + 200.114 + 250 = 2451.254 → 2451.25; deducted 300.50 + 106.3206
    // + 100 = 506.8206 → 506.82; net 1944.4334 → 1944.43; gross from the stored 2001.14 + 200.11.
    l = monthly(4002.28);
    // Fifteen of thirty periods halves the ordinary pay.
    l.PerTrab = 15;
    l.HorasExtras = 8;
    l.iBonifi = 250;
    l.ePrestamos = 300.50;
    l.Caja_Ahorro = 100;
    QTest::newRow("half month with overtime and deductions") << standard << l
        << Stored{2001.14, 200.11, 2201.25, 106.32, 234.87, 22.01, 22.01, 278.90, 2451.25, 506.82, 1944.43};

    // Hired on day 14: Q3,634.59 for 17 of 30 days and the bonus in proportion, 141.67:
    // ordinary 3634.59 / 30 × 17 = 2059.601 → 2059.60; labour 99.4787283 → 99.48;
    // IRTRA = INTECAP = 20.59601 → 20.5960 → 20.60; IGSS 260.9514467 − 41.19202 = 219.7594267
    // → 219.76; employer 219.7594 + 2 × 20.5960 = 260.9514 → 260.95; earned 2059.601 + 141.67
    // = 2201.271 → 2201.27; net 2201.2710 − 99.4787 = 2101.7923 → 2101.79.
    l = monthly(3634.59);
    l.PerTrab = 17;
    l.iBonifi = 141.67;
    QTest::newRow("hired mid-month") << standard << l
        << Stored{2059.60, 0, 2059.60, 99.48, 219.76, 20.60, 20.60, 260.95, 2201.27, 99.48, 2101.79};

    l = monthly(3000);
    l.PerTrab = 15;
    // 1500 × 4.83 % = 72.45; 1500 × 12.67 % = 190.05, of which IRTRA and INTECAP take 15 each and
    // IGSS the other 160.05.
    QTest::newRow("half of 3000") << standard << l
        << Stored{1500, 0, 1500, 72.45, 160.05, 15, 15, 190.05, 1500, 72.45, 1427.55};

    // Without periods the full base salary is paid.
    const Stored fullThousands{3000, 0, 3000, 144.90, 320.10, 30, 30, 380.10, 3000, 144.90, 2855.10};
    l = monthly(3000);
    // A zero base period count ignores the 12 periods worked and pays the full salary.
    l.PerBase = 0;
    l.PerTrab = 12;
    QTest::newRow("no base periods") << standard << l << fullThousands;
    l = monthly(3000);
    // Zero periods worked also pays the full 3000; a zero FactorTrabajo in periodFactors pays
    // nothing instead.
    l.PerTrab = 0;
    QTest::newRow("no periods worked") << standard << l << fullThousands;

    l = PayrollLineInputs();
    l.iBonifi = 250;
    // With no salary nothing bears quotas, and only the 250 bonus is earned and paid.
    QTest::newRow("no base salary") << standard << l << Stored{0, 0, 0, 0, 0, 0, 0, 0, 250, 0, 250};

    l = monthly(3000);
    l.FactorTrabajo = 31;
    // The default base factor is 30, as the expected values imply: 3000 × 31 / 30 = 3100, labour
    // 149.73, employer 392.77 less 31 + 31 for IGSS 330.77.
    QTest::newRow("31 of 30 factor days") << standard << l
        << Stored{3100, 0, 3100, 149.73, 330.77, 31, 31, 392.77, 3100, 149.73, 2950.27};

    // Overtime 3000 / 30 / 8 × 1.5 × 10 = 187.50; base 3187.50; labour 153.95625 lands a hair
    // above its half → 153.9563 → 153.96; IRTRA = INTECAP = 31.875, an exact half → 31.88;
    // IGSS 403.85625 − 63.75 = 340.10625 → 340.11; employer 403.8562 → 403.86; net 3033.5437.
    l = monthly(3000);
    l.HorasExtras = 10;
    QTest::newRow("10 overtime hours") << standard << l
        << Stored{3000, 187.50, 3187.50, 153.96, 340.11, 31.88, 31.88, 403.86, 3187.50, 153.96, 3033.54};
    PayrollHeaderSettings noDays;
    // The hourly rate needs both base days and base hours, so with either at zero the 10 hours add
    // nothing.
    noDays.DiasBase = 0;
    QTest::newRow("no overtime without base days") << noDays << l << fullThousands;
    PayrollHeaderSettings noHours;
    noHours.HorasBase = 0;
    QTest::newRow("no overtime without base hours") << noHours << l << fullThousands;

    // Each inclusion switch with 200 of its own income: on, the quotas are on 3200; off, on 3000.
    const Stored included{3000, 0, 3000, 154.56, 341.44, 32, 32, 405.44, 3200, 154.56, 3045.44};
    const Stored excluded{3000, 0, 3000, 144.90, 320.10, 30, 30, 380.10, 3200, 144.90, 3055.10};
    // Each entry pairs a header switch with the income it governs, through pointers to members, so
    // the loop can set any of them.
    const struct {
        const char *name;
        bool PayrollHeaderSettings::*sw;
        double PayrollLineInputs::*income;
    } switches[] = {
        {"ChVaca", &PayrollHeaderSettings::ChVaca, &PayrollLineInputs::iVacaciones},
        {"ChAgui", &PayrollHeaderSettings::ChAgui, &PayrollLineInputs::iAguinaldo},
        {"ChBoni", &PayrollHeaderSettings::ChBoni, &PayrollLineInputs::iBonifi},
        {"ChOtros", &PayrollHeaderSettings::ChOtros, &PayrollLineInputs::iOtrosIng},
        {"ChBono14", &PayrollHeaderSettings::ChBono14, &PayrollLineInputs::iBono14},
    };
    for (const auto &s : switches) {
        l = monthly(3000);
        l.*s.income = 200;
        PayrollHeaderSettings on;
        on.*s.sw = true;
        // Two rows per switch, ten in all, with the same 200 of income; only the switch differs.
        QTest::addRow("%s on", s.name) << on << l << included;
        QTest::addRow("%s off", s.name) << standard << l << excluded;
    }

    PayrollHeaderSettings everything;
    everything.ChVaca = everything.ChAgui = everything.ChBoni = everything.ChOtros = everything.ChBono14 = true;
    l = monthly(3000);
    // iOtBonifi has no switch: with all five on, the quota base stays 3000 while earnings reach
    // 3100.
    l.iOtBonifi = 100;
    QTest::newRow("other bonuses never bear quotas") << everything << l
        << Stored{3000, 0, 3000, 144.90, 320.10, 30, 30, 380.10, 3100, 144.90, 2955.10};

    // Manual percentages move money between the employer quotas; the total stays 12.67 %.
    l = monthly(3000);
    l.CalculoManual = true;
    // 3 % of 3000 gives the labour quota 90, 2 % gives IRTRA 60 and 0.5 % gives INTECAP 15; IGSS
    // takes the rest of the 380.10 employer total, 305.10.
    l.pIgss = 3;
    l.pIrtra = 2;
    l.pIntecap = 0.5;
    QTest::newRow("manual percentages") << standard << l
        << Stored{3000, 0, 3000, 90, 305.10, 60, 15, 380.10, 3000, 90, 2910};
    // All zero: no labour quota, and IGSS takes the whole 380.10.
    l.pIgss = 0;
    l.pIrtra = 0;
    l.pIntecap = 0;
    QTest::newRow("manual zero percentages") << standard << l
        << Stored{3000, 0, 3000, 0, 380.10, 0, 0, 380.10, 3000, 0, 3000};
    // With CalculoManual off the zeroed percentages are ignored and the standard quotas return.
    l.CalculoManual = false;
    QTest::newRow("manual percentages unused when off") << standard << l << fullThousands;

    PayrollHeaderSettings noEmployerIgss;
    // With a zero IGSS rate the employer total is only IRTRA and INTECAP, 60.
    noEmployerIgss.pIgss = 0;
    QTest::newRow("no IGSS employer quota whatever the total") << noEmployerIgss << monthly(3000)
        << Stored{3000, 0, 3000, 144.90, 0, 30, 30, 60, 3000, 144.90, 2855.10};

    l = everyDeduction();
    // Deducido 1000.40 + 144.90 = 1145.30; net 3000 − 1145.30 = 1854.70.
    QTest::newRow("every deduction") << standard << l
        << Stored{3000, 0, 3000, 144.90, 320.10, 30, 30, 380.10, 3000, 1145.30, 1854.70};

    // Only the labour adjustment is withheld; the stored quotas themselves do not move, the
    // employer total carries the employer cents.
    l = monthly(3000);
    l.aLab = 0.01;
    l.aPat = -0.01;
    l.aIrtra = 0.01;
    l.aIntecap = 0.01;
    // Deducido 144.90 + 0.01; employer total 320.10 − 0.01 + 30.01 + 30.01 = 380.11.
    QTest::newRow("cent adjustments") << standard << l
        << Stored{3000, 0, 3000, 144.90, 320.10, 30, 30, 380.11, 3000, 144.91, 2855.09};

    l = monthly(1000);
    l.eAnticipos = 2000;
    // The net is not clamped: 1000 − 2000 − 48.30 = −1048.30.
    QTest::newRow("negative net") << standard << l
        << Stored{1000, 0, 1000, 48.30, 106.70, 10, 10, 126.70, 1000, 2048.30, -1048.30};

    // Halves: every stored value is R2 of the 4-decimal amount.
    const struct {
        const char *name;
        double iBase;
        double stored;
    } halves[] = {
        {"net 1234.5650", 1234.565, 1234.56},
        {"net 1234.5750", 1234.575, 1234.57},
        {"net 0.3750", 0.375, 0.38},
        {"net 0.1250", 0.125, 0.12},
        {"net 0.125049 through 0.1250", 0.125049, 0.12},
    };
    // Each base passes the 4-decimal step before the cents: 0.125049 becomes 0.1250 and then 0.12,
    // where rounding it straight to cents would give 0.13.
    for (const auto &h : halves) {
        l = PayrollLineInputs();
        l.iBase = h.iBase;
        QTest::addRow("%s", h.name) << withoutQuotas() << l
            << Stored{h.stored, 0, h.stored, 0, 0, 0, 0, 0, h.stored, 0, h.stored};
    }
    l = PayrollLineInputs();
    l.eAnticipos = 1234.575;
    // Deductions round the same way as earnings, so the net mirrors the positive row.
    QTest::newRow("net -1234.5750") << withoutQuotas() << l
        << Stored{0, 0, 0, 0, 0, 0, 0, 0, 0, 1234.57, -1234.57};

    // Each stored value is rounded on its own: 1000.1250 → 1000.12 earned, 0.25 deducted, but
    // the net 999.875 is an exact half → 999.88, a cent above Devengado − Deducido.
    l = PayrollLineInputs();
    l.iBase = 1000.125;
    l.eAnticipos = 0.25;
    QTest::newRow("net a cent off earned minus deducted") << withoutQuotas() << l
        << Stored{1000.12, 0, 1000.12, 0, 0, 0, 0, 0, 1000.12, 0.25, 999.88};
}

void TestCalcLine::storedValues()
{
    QFETCH(PayrollHeaderSettings, header);
    QFETCH(PayrollLineInputs, line);
    QFETCH(Stored, stored);
    // Every row here must be accepted; the refused inputs are covered by periodFactors and
    // amountsBeyondTheRangeAreRefused.
    const PayrollLineResult r = computeLine(header, line);
    QVERIFY(r.inputError.isEmpty());
    const Stored got = storedOf(r);
    const char *names[] = {"oOrdi", "oExtra", "oBruto", "oLab", "Igss", "Irtra", "Intecap", "oPat",
                           "Devengado", "Deducido", "onet"};
    // Both structs are read as eleven doubles and compared exactly, since stored amounts must be
    // the very doubles expected; the first mismatch fails with its field name at six decimals.
    const double *g = &got.oOrdi;
    const double *e = &stored.oOrdi;
    for (int i = 0; i < 11; ++i) {
        if (g[i] != e[i])
            QFAIL(qPrintable(QStringLiteral("%1: %2, expected %3").arg(QLatin1String(names[i]))
                                 .arg(g[i], 0, 'f', 6).arg(e[i], 0, 'f', 6)));
    }
}

void TestCalcLine::defaultQuotasOnThreeThousand()
{
    // Counts are ten-thousandths: 3000 base gives labour 144.90, IRTRA and INTECAP 30, IGSS
    // 320.10, employer 380.10 and net 2855.10.
    const PayrollLineResult r = computeLine(PayrollHeaderSettings(), monthly(3000));
    QCOMPARE(count4(r.quotaBase), qint64(30000000));
    QCOMPARE(count4(r.cLab), qint64(1449000));
    QCOMPARE(count4(r.cIntecap), qint64(300000));
    QCOMPARE(count4(r.cIrtra), qint64(300000));
    QCOMPARE(count4(r.cIgssPat), qint64(3201000));
    QCOMPARE(count4(r.cPat), qint64(3801000));
    QCOMPARE(count4(r.Net), qint64(28551000));
}

void TestCalcLine::incentiveBonusInQuotaBase()
{
    PayrollLineInputs line = monthly(3000);
    line.iBonifi = 250;
    PayrollHeaderSettings header;
    // Same line computed with ChBoni off and then on.
    const PayrollLineResult without = computeLine(header, line);
    header.ChBoni = true;
    const PayrollLineResult with = computeLine(header, line);
    // The 250 bonus enters the quota base (2500000 ten-thousandths) and adds 250 × 4.83 % = 12.075
    // to the labour quota, while earnings stay the same either way.
    QCOMPARE(count4(with.quotaBase - without.quotaBase), qint64(2500000));
    QCOMPARE(R4(with.cLab).count - R4(without.cLab).count, qint64(120750));
    QCOMPARE(count4(with.Dev), count4(without.Dev));
}

void TestCalcLine::periodFactors_data()
{
    QTest::addColumn<int>("factorBase");
    QTest::addColumn<int>("factorTrabajo");
    QTest::addColumn<double>("iBase");
    QTest::addColumn<qint64>("cOrdi");
    QTest::addColumn<bool>("refused");
    QTest::newRow("30 of 30") << 30 << 30 << 3000.0 << qint64(30000000) << false;
    QTest::newRow("one day more") << 30 << 31 << 3000.0 << qint64(31000000) << false;
    QTest::newRow("one day less") << 30 << 29 << 3000.0 << qint64(29000000) << false;
    QTest::newRow("no factor days worked") << 30 << 0 << 3000.0 << qint64(0) << false;
    // 1000 × 15 / 14 = 1071.428571… → 1071.4286.
    QTest::newRow("15 periods of 14 days") << 14 << 15 << 1000.0 << qint64(10714286) << false;
    // With both factors zero no factor applies, and the full salary is paid.
    QTest::newRow("both factors zero") << 0 << 0 << 3000.0 << qint64(30000000) << false;
    // A zero base factor against worked factor days is refused; the shown ordinary pay leaves out
    // the factor and stays the full salary.
    QTest::newRow("zero base factor") << 0 << 30 << 3000.0 << qint64(30000000) << true;
    QTest::newRow("zero base factor, no salary") << 0 << 30 << 0.0 << qint64(0) << true;
}

void TestCalcLine::periodFactors()
{
    QFETCH(int, factorBase);
    QFETCH(int, factorTrabajo);
    QFETCH(double, iBase);
    QFETCH(qint64, cOrdi);
    QFETCH(bool, refused);
    PayrollLineInputs line = monthly(iBase);
    line.FactorBase = factorBase;
    line.FactorTrabajo = factorTrabajo;
    const PayrollLineResult r = computeLine(PayrollHeaderSettings(), line);
    // A line that cannot be computed still shows finite values, without the factor part.
    QCOMPARE(count4(r.cOrdi), cOrdi);
    QVERIFY(std::isfinite(r.Net) && std::isfinite(r.cPat));
    // Refusal shows only as a non-empty inputError, which must be the same message lineInputError
    // gives for the same line.
    QCOMPARE(!r.inputError.isEmpty(), refused);
    QCOMPARE(r.inputError, lineInputError(line));
}

void TestCalcLine::zeroBaseFactorIsRefused()
{
    PayrollLineInputs line = monthly(3000);
    line.FactorBase = 0;
    line.FactorTrabajo = 31;
    try {
        // Saving such a line throws; QFAIL is reached only if it does not.
        prepareLineSave(PayrollHeaderSettings(), line);
        QFAIL("a zero base factor was saved");
    } catch (const UserError &e) {
        QCOMPARE(e.message(), QStringLiteral("El Factor/Días base no puede ser cero cuando el "
                                             "Factor/Días trabajados no lo es, verifique ..."));
    }
}

void TestCalcLine::adjustedQuotasFollowStoredQuotas()
{
    // The grid shows the quotas of the last save plus their adjustments, not the ones computed now.
    PayrollLineInputs line = monthly(5000);
    // Stored quotas from an earlier save at 3000, while the salary is now 5000: the shown adjusted
    // quotas must follow these, e.g. 144.90 + 0.01 → 1449100 and 320.10 − 0.01 → 3200900.
    line.oLab = 144.90;
    line.Igss = 320.10;
    line.Irtra = 30;
    line.Intecap = 30;
    line.aLab = 0.01;
    line.aPat = -0.01;
    line.aIrtra = 0.01;
    line.aIntecap = -0.01;
    const PayrollLineResult shown = computeLine(PayrollHeaderSettings(), line);
    QCOMPARE(count4(shown.cALab), qint64(1449100));
    QCOMPARE(count4(shown.cAPat), qint64(3200900));
    QCOMPARE(count4(shown.cAIrtra), qint64(300100));
    QCOMPARE(count4(shown.cAIntecap), qint64(299900));

    // After a save they follow the new stored quotas (5000: 241.50, 533.50, 50, 50).
    const PayrollLineSave saved = prepareLineSave(PayrollHeaderSettings(), line);
    QCOMPARE_EXACT(saved.inputs.oLab, 241.50);
    QCOMPARE(count4(saved.result.cALab), qint64(2415100));
    QCOMPARE(count4(saved.result.cAPat), qint64(5334900));
    QCOMPARE(count4(saved.result.cAIrtra), qint64(500100));
    QCOMPARE(count4(saved.result.cAIntecap), qint64(499900));
}

void TestCalcLine::adjustedLineAddsUp_data()
{
    QTest::addColumn<PayrollLineInputs>("line");
    QTest::addColumn<double>("labourQuota");   // shown: oLab + aLab
    QTest::addColumn<double>("Deducido");
    QTest::addColumn<double>("onet");
    QTest::addColumn<double>("oPat");
    // 5,250.00 × 4.83 % = 253.5750, stored 253.58; less the cent, 253.57 is withheld and
    // 5,500.00 − 253.57 paid (rounding 253.5650 would give 253.56 and 5,246.44).
    PayrollLineInputs l = monthly(5250);
    l.iBonifi = 250;
    l.aLab = -0.01;
    // An oPat of −1 marks a row that does not pin the employer total.
    QTest::newRow("labour cent off a half-cent quota") << l << 253.57 << 253.57 << 5246.43 << -1.0;
    l.aLab = 0.01;
    // 253.58 + 0.01 = 253.59 withheld; 5500 − 253.59 = 5246.41.
    QTest::newRow("labour cent on a half-cent quota") << l << 253.59 << 253.59 << 5246.41 << -1.0;

    l = everyDeduction();
    l.aLab = 0.01;
    // 1145.30 + 0.01 deducted and 1854.70 − 0.01 paid.
    QTest::newRow("labour cent with every deduction") << l << 144.91 << 1145.31 << 1854.69 << -1.0;

    // The employer total is its three quotas with their cents, not the 4-decimal total (without
    // cents this line stores 507.09, a cent above 427.04 + 40.02 + 40.02).
    l = monthly(4002.28);
    l.iBonifi = 250;
    l.aIrtra = -0.01;
    // 427.04 + 40.01 + 40.02 = 507.07.
    QTest::newRow("IRTRA cent") << l << 193.31 << 193.31 << 4058.97 << 507.07;
    l.aIrtra = 0;
    l.aPat = 0.01;
    l.aIntecap = 0.01;
    // 427.05 + 40.02 + 40.03 = 507.10.
    QTest::newRow("IGSS and INTECAP cents") << l << 193.31 << 193.31 << 4058.97 << 507.10;
}

// A line with cent adjustments: its receipt adds up, each total the sum of the cents shown.
void TestCalcLine::adjustedLineAddsUp()
{
    QFETCH(PayrollLineInputs, line);
    QFETCH(double, labourQuota);
    QFETCH(double, Deducido);
    QFETCH(double, onet);
    QFETCH(double, oPat);
    const PayrollLineSave saved = prepareLineSave(PayrollHeaderSettings(), line);
    const PayrollLineResult &r = saved.result;
    QCOMPARE_EXACT(r.Deducido, Deducido);
    QCOMPARE_EXACT(r.onet, onet);
    // Negative marks "not checked", as the data rows use −1.
    if (oPat >= 0)
        QCOMPARE_EXACT(r.oPat, oPat);
    // With cent adjustments the stored net equals earned minus deducted to the cent.
    QCOMPARE_EXACT(R2(static_cast<long double>(r.Devengado) - r.Deducido), r.onet);
    // The employer total is the R2 of each stored quota plus its own adjustment.
    QCOMPARE_EXACT(R2(static_cast<long double>(r.Igss) + line.aPat + r.Irtra + line.aIrtra + r.Intecap + line.aIntecap),
                   r.oPat);

    // The receipt shows what is stored: the labour quota with its cent, the stored totals.
    QHash<QString, double> shown;
    // shownAmounts gives name and value pairs, collected by name for the lookups below.
    for (const auto &[name, value] : shownAmounts(r))
        shown.insert(QLatin1String(name), value);
    QCOMPARE_EXACT(shown.value("cLab"), labourQuota);
    // The labour quota on the receipt is the stored oLab plus aLab, not a recomputed quota.
    QCOMPARE_EXACT(R2(static_cast<long double>(r.oLab) + line.aLab), labourQuota);
    QCOMPARE_EXACT(shown.value("Ded"), r.Deducido);
    QCOMPARE_EXACT(shown.value("Net"), r.onet);
    QCOMPARE_EXACT(shown.value("cPat"), r.oPat);
    // The three employer parts on the receipt add up to the stored employer total.
    QCOMPARE_EXACT(R2(static_cast<long double>(shown.value("cIgssPat")) + shown.value("cIrtra") + shown.value("cIntecap")),
                   r.oPat);
}

void TestCalcLine::noteIsCut()
{
    PayrollLineInputs line;
    line.Nota = QString(300, QChar(u'ñ'));
    // The note is cut to 255 characters; each ñ counts as one QChar.
    QCOMPARE(computeLine(PayrollHeaderSettings(), line).cNota, QString(255, QChar(u'ñ')));
    line.Nota = QStringLiteral("Pago de vacaciones");
    // A shorter note is kept unchanged.
    QCOMPARE(computeLine(PayrollHeaderSettings(), line).cNota, line.Nota);
}

void TestCalcLine::saveRoundsIncentiveBonusBeforeStoring()
{
    // Unrounded, the net would be 100.006 − 0.002 = 100.004 → 100.00; the bonus is first kept
    // as 100.01, so the net is 100.008 → 100.01.
    PayrollLineInputs line;
    line.iBonifi = 100.006;
    line.eAnticipos = 0.002;
    const PayrollLineSave saved = prepareLineSave(PayrollHeaderSettings(), line);
    // The save rounds the bonus to cents in the inputs before computing from them.
    QCOMPARE_EXACT(saved.inputs.iBonifi, 100.01);
    QCOMPARE_EXACT(saved.result.Devengado, 100.01);
    QCOMPARE_EXACT(saved.result.Deducido, 0.0);
    QCOMPARE_EXACT(saved.result.onet, 100.01);
}

void TestCalcLine::bono14SaveRecomputesTheBonus_data()
{
    QTest::addColumn<double>("ordinarySum");
    QTest::addColumn<double>("iVacaciones");
    QTest::addColumn<double>("iBono14");
    QTest::addColumn<double>("Devengado");
    QTest::addColumn<double>("onet");
    // The bonus is ordinarySum / 12, here 36000 / 12 = 3000; the net is 3000 − 100 of advance.
    QTest::newRow("twelve months of 3000") << 36000.0 << 0.0 << 3000.0 << 3000.0 << 2900.0;
    QTest::newRow("one month left out") << 33000.0 << 0.0 << 2750.0 << 2750.0 << 2650.0;
    // No regular lines leave no bonus, and the advance makes the net −100.
    QTest::newRow("no regular lines") << 0.0 << 0.0 << 0.0 << 0.0 << -100.0;
    // 35000.10 / 12 = 2916.675, stored as 2916.67.
    QTest::newRow("uneven cents") << 35000.10 << 0.0 << 2916.67 << 2916.67 << 2816.67;
    // Devengado is the bonus alone; the net still counts every earning.
    QTest::newRow("with vacation pay") << 36000.0 << 500.0 << 3000.0 << 3000.0 << 3400.0;
}

void TestCalcLine::bono14SaveRecomputesTheBonus()
{
    QFETCH(double, ordinarySum);
    QFETCH(double, iVacaciones);
    QFETCH(double, iBono14);
    QFETCH(double, Devengado);
    QFETCH(double, onet);
    PayrollHeaderSettings header = withoutQuotas();
    // The BONO 14 category switches the save: base, bonuses and legal deduction are cleared, the
    // typed 1234 is replaced, and only the advance of 100 remains deducted.
    header.CODCATEGORIA = QStringLiteral("BONO 14");
    PayrollLineInputs line = monthly(3000);
    line.iBono14 = 1234;
    line.iBonifi = 250;
    line.iOtBonifi = 50;
    line.eDescLey = 75;
    line.eAnticipos = 100;
    line.iVacaciones = iVacaciones;
    // The third argument carries the sum of the ordinary pay the bonus is computed from.
    const PayrollLineSave saved = prepareLineSave(header, line, ordinarySum);
    QCOMPARE_EXACT(saved.inputs.iBono14, iBono14);
    QCOMPARE_EXACT(saved.inputs.iBase, 0.0);
    QCOMPARE_EXACT(saved.inputs.iBonifi, 0.0);
    QCOMPARE_EXACT(saved.inputs.iOtBonifi, 0.0);
    QCOMPARE_EXACT(saved.inputs.eDescLey, 0.0);
    QCOMPARE_EXACT(saved.result.oOrdi, 0.0);
    QCOMPARE_EXACT(saved.result.Devengado, Devengado);
    QCOMPARE_EXACT(saved.result.Deducido, 100.0);
    QCOMPARE_EXACT(saved.result.onet, onet);
}

void TestCalcLine::regularSaveKeepsTypedBono14()
{
    PayrollLineInputs line = monthly(3000);
    line.iBono14 = 1234.56;
    line.iBonifi = 250;
    // Outside the BONO 14 category the typed bonus is kept and the 36000 sum is unused: earned
    // 3000 + 250 + 1234.56 = 4484.56, net 4484.56 − 144.90 = 4339.66.
    const PayrollLineSave saved = prepareLineSave(PayrollHeaderSettings(), line, 36000);
    QCOMPARE_EXACT(saved.inputs.iBono14, 1234.56);
    QCOMPARE_EXACT(saved.inputs.iBase, 3000.0);
    QCOMPARE_EXACT(saved.result.Devengado, 4484.56);
    QCOMPARE_EXACT(saved.result.onet, 4339.66);
}

void TestCalcLine::amountsBeyondTheRangeAreRefused_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("ratio");   // PerTrab over PerBase
    QTest::addColumn<bool>("refused");
    // The largest amount accepted; 9e14 and beyond are refused, as are negative or NaN bases.
    QTest::newRow("the largest amount") << 999999999999.99 << 1.0 << false;
    QTest::newRow("9e14") << 9e14 << 1.0 << true;
    QTest::newRow("1e15") << 1e15 << 1.0 << true;
    QTest::newRow("-1e15") << -1e15 << 1.0 << true;
    QTest::newRow("not a number") << std::nan("") << 1.0 << true;
    // An allowed base times huge days would overflow the 4-decimal step: refused, not wrapped.
    QTest::newRow("overflow of the arithmetic") << 999999999999.0 << 1e6 << true;
}

void TestCalcLine::amountsBeyondTheRangeAreRefused()
{
    QFETCH(double, base);
    QFETCH(double, ratio);
    QFETCH(bool, refused);
    PayrollLineInputs line;
    line.iBase = base;
    line.PerBase = 1;
    line.PerTrab = ratio;
    const PayrollLineResult shown = computeLine(PayrollHeaderSettings(), line);
    // computeLine reports the refusal through inputError rather than throwing.
    QCOMPARE(!shown.inputError.isEmpty(), refused);
    if (refused) {
        QVERIFY_THROWS_EXCEPTION(UserError, prepareLineSave(PayrollHeaderSettings(), line));
        // A refused line shows a net of 0, not a partial result.
        QCOMPARE(shown.onet, 0.0);   // nothing half-computed
    } else {
        QCOMPARE(prepareLineSave(PayrollHeaderSettings(), line).result.oOrdi, 999999999999.99);
    }
}

// No application object is created; every slot calls plain calculation functions.
QTEST_APPLESS_MAIN(TestCalcLine)
#include "tst_calc_line.moc"
