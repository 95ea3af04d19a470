/*
 * Table-driven QtTest checks of three Spanish wording helpers: amountInWords, which turns an
 * amount plus a currency suffix and an exact flag into words, dateInWords and monthName. Each
 * *_data method declares named columns and adds rows of input and expected text, and the matching
 * test method fetches those columns by name and compares the helper's output with QCOMPARE. The
 * comparison is exact, so every blank in an expected string is part of the expected output.
 * Amounts are written as text and parsed as long double, so each row hands the helper the long
 * double nearest to its literal.
 */
#include "app/kit/utils/amount_words.h"

#include <QtTest>
#include <cstdlib>

class TestWords : public QObject {
    Q_OBJECT
private slots:
    void amount_data();
    void amount();
    void date_data();
    void date();
    void month_data();
    void month();
};

void TestWords::amount_data()
{
    QTest::addColumn<QString>("amount");   // parsed as long double, as callers pass it
    QTest::addColumn<QString>("currency");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("expected");

    // The currency text carries its own leading space and appears right after the words, so a row
    // whose wording already ends in a blank expects two spaces before the currency.
    const QString q = QStringLiteral(" quetzales");
    // With exact true, a whole amount ends in "exactos" and an amount with cents ends in "con
    // NN/100". The two-digit cents come from the fraction: 0.56 gives 56.
    QTest::newRow("thousands and cents") << "1234.56" << q << true << "un mil doscientos treinta y cuatro quetzales con 56/100";
    QTest::newRow("blank after mil meets currency") << "3000" << q << true << "tres mil  quetzales exactos";
    QTest::newRow("below one") << "0.5" << q << true << "50/100 quetzales";
    QTest::newRow("veintiun and one-digit cents") << "21.05" << q << true << "veintiun quetzales con 05/100";
    QTest::newRow("one million with currency") << "1000000" << q << true << "un millon  quetzales exactos";
    QTest::newRow("one million without currency") << "1000000" << "" << true << "un millon  exactos";
    QTest::newRow("upper limit still worded") << "2147000000" << q << true
                                              << "dos mil ciento cuarenta y siete millones  quetzales exactos";
    QTest::newRow("over the limit") << "2147000001" << q << true << "Fuera de Rango";
    // 0.005 gives zero cents and no whole part, so only the exact marker is left and no currency
    // appears.
    QTest::newRow("cents round to nothing") << "0.005" << q << true << "exactos";
    QTest::newRow("zero") << "0" << q << true << "cero";
    QTest::newRow("thousand millions") << "1000000000" << q << true << "mil millones  quetzales exactos";
    // With exact false, a whole amount gets no "exactos" and, with no currency, nothing follows
    // the words.
    QTest::newRow("two thousand millions") << "2000000000" << "" << false << "dos mil millones";
    QTest::newRow("thousand five hundred millions") << "1500000000.25" << q << false
                                                    << "mil quinientos millones  quetzales con 25/100";
    QTest::newRow("twenty-one millions") << "21000000" << "" << false << "veintiun millones";
    QTest::newRow("twenty-one thousand") << "21000" << "" << false << "veintiun mil";
    QTest::newRow("one without currency") << "1" << "" << false << "uno";
    QTest::newRow("one with currency") << "1" << " quetzal" << false << "un quetzal";
    QTest::newRow("hundred") << "100" << "" << false << "cien";
    QTest::newRow("hundred and one") << "101" << "" << false << "ciento uno";
    QTest::newRow("all nines") << "999" << "" << false << "novecientos noventa y nueve";
    QTest::newRow("tens exactly") << "70" << q << false << "setenta  quetzales";
    QTest::newRow("teens") << "16" << q << false << "dieciseis quetzales";
    QTest::newRow("half cent to even, down") << "0.125" << q << false << "12/100 quetzales";
    QTest::newRow("half cent to even, up") << "0.135" << q << false << "14/100 quetzales";
    // A negative amount is not worded. Only the currency and the exact marker come back.
    QTest::newRow("negative") << "-5" << q << true << "quetzales exactos";
    QTest::newRow("salary") << "3512.40" << q << true
                            << "tres mil quinientos doce quetzales con 40/100";
}

void TestWords::amount()
{
    QFETCH(QString, amount);
    QFETCH(QString, currency);
    QFETCH(bool, exact);
    QFETCH(QString, expected);
    // strtold is given no end pointer, so any text after the number is ignored. The value is long
    // double, the same type callers pass.
    const long double value = std::strtold(amount.toLatin1().constData(), nullptr);
    QCOMPARE(amountInWords(value, currency, exact), expected);
}

void TestWords::date_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("example") << QDate(2014, 1, 15) << "quince de enero de dos mil catorce ";
    QTest::newRow("first of the month") << QDate(2020, 3, 1) << "un de marzo de dos mil veinte  ";
    QTest::newRow("twenty-first") << QDate(2019, 12, 21) << "veintiun de diciembre de dos mil diecinueve ";
    // A default-constructed QDate is invalid and must give an empty string.
    QTest::newRow("invalid") << QDate() << "";
}

void TestWords::date()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(dateInWords(date), expected);
}

void TestWords::month_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1") << 1 << "enero";
    QTest::newRow("9") << 9 << "septiembre";
    QTest::newRow("12") << 12 << "diciembre";
    // Months outside 1 to 12, here 13 and 0, must give an empty string rather than a name.
    QTest::newRow("13") << 13 << "";
    QTest::newRow("0") << 0 << "";
}

void TestWords::month()
{
    QFETCH(int, month);
    QFETCH(QString, expected);
    QCOMPARE(monthName(month), expected);
}

QTEST_GUILESS_MAIN(TestWords)
#include "tst_words.moc"
