/*
 * Checks formatNumberPattern on display patterns: '#' and '0' digits, ',' grouping, and up to
 * three ';'-separated sections for positive, negative and zero values. A value that rounds to zero
 * at the pattern's precision counts as zero, so 0.4 with no decimals shows the zero section. With
 * only two sections, zero uses the first.
 */
#include "grid/number_pattern.h"

#include <QtTest>

// Display patterns of numeric grid columns.
class TestNumberPattern : public QObject {
    Q_OBJECT
private slots:
    void patterns_data();
    void patterns();
};

void TestNumberPattern::patterns_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("amount") << 1234.5 << "###,##0.00" << "1,234.50";
    QTest::newRow("no grouping") << 1234.0 << "######" << "1234";
    QTest::newRow("sections, positive") << 7.0 << "######;-######; " << "7";
    QTest::newRow("sections, negative") << -7.0 << "######;-######; " << "-7";
    QTest::newRow("sections, zero blank") << 0.0 << "######;-######; " << " ";
    QTest::newRow("sections, rounds to zero") << 0.4 << "######;-######; " << " ";
    QTest::newRow("zero section with digits") << 0.0 << "#,##0.00;-#,##0.00;0.0" << "0.0";
    QTest::newRow("two sections, zero uses the first") << 0.0 << "0.00;-0.00" << "0.00";
}

void TestNumberPattern::patterns()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatNumberPattern(value, pattern), expected);
}

QTEST_GUILESS_MAIN(TestNumberPattern)
#include "tst_number_pattern.moc"
