/*
 * Checks the annual bonus amounts bit for bit with QCOMPARE_EXACT. bono14Amount gives one twelfth
 * of the summed ordinary pay, rounded to cents with exact halves going to the even cent.
 * aguinaldoAmount gives one twenty-fourth of the sums whose header switches are on, rounded the
 * same way. isBono14Payroll is checked against a few payroll names.
 */
#include "payroll/calc/annual_bonus.h"

#include "calc_test_helpers.h"

#include <QtTest>

using namespace PayrollCalc;

class TestCalcBonus : public QObject {
    Q_OBJECT
private slots:
    void bono14_data()
    {
        QTest::addColumn<double>("ordinarySum");
        QTest::addColumn<double>("bono14");
        QTest::newRow("twelve months of 3000") << 12 * 3000.0 << 3000.0;
        // 33000 / 12 = 2750.
        QTest::newRow("one month marked NO") << 11 * 3000.0 << 2750.0;
        QTest::newRow("hired mid-period") << 6 * 3000.0 << 1500.0;
        QTest::newRow("no regular lines") << 0.0 << 0.0;
        // 1000.06 / 12 = 83.338..., which rounds to 83.34.
        QTest::newRow("cents") << 1000.06 << 83.34;
        // 0.125 and 0.375 are exact binary halves.
        QTest::newRow("half down to even") << 1.5 << 0.12;
        // 1.5 / 12 = 0.125 rounds down to the even cent 0.12, while 4.5 / 12 = 0.375 rounds up to
        // the even cent 0.38.
        QTest::newRow("half up to even") << 4.5 << 0.38;
    }
    void bono14()
    {
        QFETCH(double, ordinarySum);
        QFETCH(double, bono14);
        QCOMPARE_EXACT(bono14Amount(ordinarySum), bono14);
    }

    void twentyFourHalfMonths()
    {
        // 1500 is exact in binary, so 24 additions give exactly 36000 and a bonus of exactly 3000.
        double sum = 0;
        for (int i = 0; i < 24; ++i)
            sum += 1500.0;
        QCOMPARE_EXACT(bono14Amount(sum), 3000.0);
    }

    void aguinaldo_data()
    {
        QTest::addColumn<QString>("switches");   // letters of the switches that are on
        QTest::addColumn<double>("aguinaldo");
        // Sums: ordinary 36000, overtime 600, bonus 1200, other income 2400, other bonuses 4800.
        QTest::newRow("ordinary only") << QStringLiteral("o") << 1500.0;
        QTest::newRow("ordinary and overtime") << QStringLiteral("oe") << 1525.0;
        QTest::newRow("overtime only") << QStringLiteral("e") << 25.0;
        QTest::newRow("incentive bonus only") << QStringLiteral("b") << 50.0;
        QTest::newRow("other income only") << QStringLiteral("i") << 100.0;
        QTest::newRow("other bonuses only") << QStringLiteral("t") << 200.0;
        // 36000 + 600 + 1200 + 2400 + 4800 = 45000, and 45000 / 24 = 1875.
        QTest::newRow("everything") << QStringLiteral("oebit") << 1875.0;
        QTest::newRow("nothing") << QString() << 0.0;
    }
    void aguinaldo()
    {
        QFETCH(QString, switches);
        QFETCH(double, aguinaldo);
        PayrollHeaderSettings header;
        header.ag_ordinario = switches.contains(u'o');
        header.ag_extra = switches.contains(u'e');
        header.ag_boni = switches.contains(u'b');
        header.ag_ot_ing = switches.contains(u'i');
        header.ag_otras_boni = switches.contains(u't');
        // Field order follows the sums comment: ordinary, overtime, bonus, other income, other
        // bonuses.
        const AguinaldoSums sums{36000, 600, 1200, 2400, 4800};
        QCOMPARE_EXACT(aguinaldoAmount(header, sums), aguinaldo);
    }

    void aguinaldoHalves_data()
    {
        QTest::addColumn<double>("ordinarySum");
        QTest::addColumn<double>("aguinaldo");
        QTest::newRow("0.125") << 3.0 << 0.12;
        QTest::newRow("0.375") << 9.0 << 0.38;
        // 36100.10 / 24 = 1504.1708..., which rounds down to 1504.17.
        QTest::newRow("cents") << 36100.10 << 1504.17;
    }
    void aguinaldoHalves()
    {
        QFETCH(double, ordinarySum);
        QFETCH(double, aguinaldo);
        AguinaldoSums sums;
        sums.sordi1 = ordinarySum;
        // The expected results show that a default header counts ordinary pay.
        QCOMPARE_EXACT(aguinaldoAmount(PayrollHeaderSettings(), sums), aguinaldo);
    }

    void onlyBono14PayrollsRecompute()
    {
        // Only the BONO 14 name is recognised; SALARIOS and AGUINALDO 50% are not.
        QVERIFY(isBono14Payroll(QStringLiteral("BONO 14")));
        QVERIFY(!isBono14Payroll(QStringLiteral("SALARIOS")));
        QVERIFY(!isBono14Payroll(QStringLiteral("AGUINALDO 50%")));
    }
};

QTEST_APPLESS_MAIN(TestCalcBonus)
#include "tst_calc_bonus.moc"
