#include "payroll/calc/money4.h"

#include "calc_test_helpers.h"

#include <QtTest>

using namespace PayrollCalc;

class TestCalcRounding : public QObject {
    Q_OBJECT
private slots:
    void fourDecimalStep_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("count");
        // 0.03125 and 0.09375 are exact binary halves of a ten-thousandth.
        QTest::newRow("exact half down to even") << 0.03125 << qint64(312);
        QTest::newRow("exact half up to even") << 0.09375 << qint64(938);
        QTest::newRow("negative exact half") << -0.03125 << qint64(-312);
        QTest::newRow("below the half") << 0.125049 << qint64(1250);
        QTest::newRow("decimal amount") << 1234.575 << qint64(12345750);
        QTest::newRow("large salary") << 987654321.1234 << qint64(9876543211234);
    }
    void fourDecimalStep()
    {
        QFETCH(double, amount);
        QFETCH(qint64, count);
        QCOMPARE(R4(amount).count, count);
    }

    void centsOfFourDecimalAmounts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("stored");
        QTest::newRow("1234.5650") << qint64(12345650) << 1234.56;
        // As an extended value 1234.5750 lies just below the half.
        QTest::newRow("1234.5750") << qint64(12345750) << 1234.57;
        QTest::newRow("-1234.5750") << qint64(-12345750) << -1234.57;
        QTest::newRow("0.3750 exact half up") << qint64(3750) << 0.38;
        QTest::newRow("0.1250 exact half down") << qint64(1250) << 0.12;
        QTest::newRow("-0.3750") << qint64(-3750) << -0.38;
        QTest::newRow("-0.1250") << qint64(-1250) << -0.12;
        QTest::newRow("0.0049") << qint64(49) << 0.0;
        QTest::newRow("4058.9699") << qint64(40589699) << 4058.97;
    }
    void centsOfFourDecimalAmounts()
    {
        QFETCH(qint64, count);
        QFETCH(double, stored);
        QCOMPARE_EXACT(R2(Money4{count}), stored);
    }

    void centsOfBinaryValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        // The double 1234.575 is 1234.57500000000004547…: above the half.
        QTest::newRow("double 1234.575") << 1234.575 << 1234.58;
        // The double 2.675 is 2.67499999999999982236…: below the half.
        QTest::newRow("double 2.675") << 2.675 << 2.67;
        QTest::newRow("0.125") << 0.125 << 0.12;
        QTest::newRow("0.375") << 0.375 << 0.38;
        QTest::newRow("-0.375") << -0.375 << -0.38;
        QTest::newRow("0.125049 without the 4-decimal step") << 0.125049 << 0.13;
    }
    void centsOfBinaryValues()
    {
        QFETCH(double, value);
        QFETCH(double, stored);
        QCOMPARE_EXACT(R2(static_cast<long double>(value)), stored);
    }

    void sameAmountBothWays()
    {
        // The stored form passes through the 4-decimal step; the bare double does not.
        QCOMPARE_EXACT(R2(R4(1234.575)), 1234.57);
        QCOMPARE_EXACT(R2(static_cast<long double>(1234.575)), 1234.58);
    }

    void centsComeBackAsTheNearestDouble()
    {
        // Every cent from -10,000.00 to 20,000.00, then steps up to a hundred million that cross every
        // cent digit: the stored double is the one the database would parse from the text.
        for (qint64 cents = -1000000; cents <= 10000000000LL; cents += (cents < 2000000 ? 1 : 99991)) {
            const double expected = static_cast<double>(cents) / 100.0;
            if (R2(Money4{cents * 100}) != expected)
                QFAIL(qPrintable(QStringLiteral("cents %1").arg(cents)));
        }
    }
};

QTEST_APPLESS_MAIN(TestCalcRounding)
#include "tst_calc_rounding.moc"
