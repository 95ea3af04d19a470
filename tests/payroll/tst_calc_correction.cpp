/*
 * Checks the payroll quota correction. computeQuotaCorrection takes the gross total and the sums
 * of the stored line quotas from QuotaTotals. It recomputes each quota on that total (the sd*
 * fields) and returns the stored sum's shortfall as the dif* fields. centAdjustment and
 * linesToAdjust then give the cent each line receives and how many lines receive it.
 */
#include "payroll/calc/quota_correction.h"

#include "calc_test_helpers.h"

#include <QtTest>

using namespace PayrollCalc;

class TestCalcCorrection : public QObject {
    Q_OBJECT
private slots:
    void differences()
    {
        // Three lines with a gross of 1000.10 each: their labour quotas 48.30 sum to 144.90,
        // the quota of the total is 3000.30 × 0.0483 = 144.91449 → 144.91.
        QuotaTotals t;
        t.sbruto = 3000.30;
        t.slab = 144.90;
        t.spat = 320.10;
        t.sirtra = 30.03;
        t.sintecap = 30.00;
        t.porlab1 = 4.83 / 100;
        t.porpat = 10.67 / 100;
        t.porirtra = 1.0 / 100;
        t.porintecap = 1.0 / 100;
        const QuotaCorrection c = computeQuotaCorrection(t);
        QCOMPARE_EXACT(c.sdlab, 144.91);
        QCOMPARE_EXACT(c.diflab, 0.01);
        // 10.67 % of 3000.30 is 320.13201, which rounds to 320.13, three cents above the stored
        // 320.10.
        QCOMPARE_EXACT(c.sdpat, 320.13);      // 320.13201
        QCOMPARE_EXACT(c.difpat, 0.03);
        QCOMPARE_EXACT(c.sdirtra, 30.0);      // 30.003
        // 1 % of 3000.30 is 30.003, which rounds to 30.00, three cents below the stored 30.03, so
        // the difference is negative.
        QCOMPARE_EXACT(c.difirtra, -0.03);
        QCOMPARE_EXACT(c.sdintecap, 30.0);
        QCOMPARE_EXACT(c.difintecap, 0.0);

        // Once adjusted, nothing is left to spread.
        t.slab = 144.91;
        QCOMPARE_EXACT(computeQuotaCorrection(t).diflab, 0.0);
    }

    // The quota of the total is R2(R4(total) × R4(rate)): the product goes to cents at once.
    void quotaOfTheTotal_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("quota");
        QTest::newRow("3000.30 at 4.83 %") << 3000.30 << 0.0483 << 144.91;       // 144.91449
        // 48.314973: through 48.3150 it would be 48.32.
        QTest::newRow("1000.31 at 4.83 %") << 1000.31 << 0.0483 << 48.31;
        QTest::newRow("3000.30 at 10.67 %") << 3000.30 << 0.1067 << 320.13;      // 320.13201
        QTest::newRow("10500 at 4.83 %") << 10500.0 << 0.0483 << 507.15;
        QTest::newRow("no rate") << 3000.30 << 0.0 << 0.0;
    }
    void quotaOfTheTotal()
    {
        QFETCH(double, total);
        QFETCH(double, rate);
        QFETCH(double, quota);
        QuotaTotals t;
        t.sbruto = total;
        // One rate serves all four quotas, so the labour and INTECAP quotas must match; the stored
        // sums keep their defaults, and diflab comes out as the whole quota.
        t.porlab1 = t.porpat = t.porirtra = t.porintecap = rate;
        const QuotaCorrection c = computeQuotaCorrection(t);
        QCOMPARE_EXACT(c.sdlab, quota);
        QCOMPARE_EXACT(c.sdintecap, quota);
        QCOMPARE_EXACT(c.diflab, quota);
    }

    void rateCutToFourDecimals()
    {
        // 4.8349 % is taken as 0.0483: 3000.30 × 0.0483, not × 0.048349 (145.06).
        QuotaTotals t;
        t.sbruto = 3000.30;
        t.porlab1 = 0.048349;
        // 0.048349 is rounded to four decimals, 0.0483, before it multiplies.
        QCOMPARE_EXACT(computeQuotaCorrection(t).sdlab, 144.91);
    }

    void spread_data()
    {
        QTest::addColumn<double>("difference");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<double>("adjustment");
        QTest::addColumn<int>("adjusted");
        QTest::newRow("three cents") << 0.03 << 10 << 0.01 << 3;
        QTest::newRow("minus two cents") << -0.02 << 10 << -0.01 << 2;
        QTest::newRow("one cent") << 0.01 << 3 << 0.01 << 1;
        // Five cents but only three lines, so only three lines get a cent.
        QTest::newRow("more cents than lines") << 0.05 << 3 << 0.01 << 3;
        // A zero difference still yields a positive cent, but linesToAdjust gives 0, so it is
        // applied nowhere.
        QTest::newRow("nothing to spread") << 0.0 << 5 << 0.01 << 0;
        // With no lines to carry the two cents, none is adjusted.
        QTest::newRow("no lines") << 0.02 << 0 << 0.01 << 0;
    }
    void spread()
    {
        QFETCH(double, difference);
        QFETCH(int, lineCount);
        QFETCH(double, adjustment);
        QFETCH(int, adjusted);
        QCOMPARE_EXACT(centAdjustment(difference), adjustment);
        QCOMPARE(linesToAdjust(difference, lineCount), adjusted);
    }
};

// No application object is created; every slot calls plain calculation functions.
QTEST_APPLESS_MAIN(TestCalcCorrection)
#include "tst_calc_correction.moc"
