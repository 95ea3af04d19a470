/*
 * Checks AmountReader's two entry points against the same expectations. refusal returns a message,
 * or an empty string when the text is readable; read returns the value, or throws UserError.
 * amounts covers money in a decimal-point locale and a decimal-comma locale. wholeNumbers sets
 * whole and int limits on the column. refusalNamesTheCaption pins one complete message, caption
 * included.
 */
#include "store/amount_reader.h"
#include "store/user_error.h"

#include <QtTest>

// The one reader of typed numbers: each text with its value or its refusal.
class TestAmountReader : public QObject {
    Q_OBJECT
private slots:
    void amounts_data();
    void amounts();
    void wholeNumbers_data();
    void wholeNumbers();
    void refusalNamesTheCaption();
};

namespace {
const QLocale guatemala(QLocale::Spanish, QLocale::Guatemala);   // decimal point
const QLocale spain(QLocale::Spanish, QLocale::Spain);           // decimal comma
}

void TestAmountReader::amounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QVariant>("value");     // null: empty text
    QTest::addColumn<QString>("refusal");    // part of the refusal; empty: read

    QTest::newRow("plain") << "1234.5" << guatemala << QVariant(1234.5) << "";
    QTest::newRow("grouped") << "1,234.50" << guatemala << QVariant(1234.5) << "";
    QTest::newRow("millions") << "1,234,567.8912" << guatemala << QVariant(1234567.8912) << "";
    // A currency sign Q before the number is skipped, whether separated by a blank or glued and
    // lower case (next row).
    QTest::newRow("currency sign") << "Q 1,234.50" << guatemala << QVariant(1234.5) << "";
    QTest::newRow("currency sign glued") << "q1234.50" << guatemala << QVariant(1234.5) << "";
    QTest::newRow("negative") << "-3" << guatemala << QVariant(-3.0) << "";
    QTest::newRow("blanks around") << "  25.10 " << guatemala << QVariant(25.1) << "";
    QTest::newRow("leading point") << ".5" << guatemala << QVariant(0.5) << "";
    // Text of blanks only reads as a null value, not zero.
    QTest::newRow("empty") << "   " << guatemala << QVariant() << "";
    // Trailing zeros past the fourth decimal are accepted because they change nothing. "1.23456"
    // with a real fifth digit is refused below.
    QTest::newRow("zeros past the decimals") << "1.500000" << guatemala << QVariant(1.5) << "";
    // The top of the range. "a cent over the largest" just past it is refused.
    QTest::newRow("the largest amount") << "999,999,999,999.99" << guatemala << QVariant(999999999999.99) << "";
    QTest::newRow("decimal comma where the locale has it") << "1234,50" << spain << QVariant(1234.5) << "";
    QTest::newRow("grouping points with a decimal comma") << "1.234,50" << spain << QVariant(1234.5) << "";
    // Even where the comma is the decimal sign, a comma followed by exactly three digits counts as
    // grouping: "1,500" reads 1500.
    QTest::newRow("grouped thousands in a comma locale") << "1,500" << spain << QVariant(1500.0) << "";

    // A comma followed by one digit is not a valid thousands group in a decimal-point locale.
    QTest::newRow("misplaced thousands comma") << "1,5" << guatemala << QVariant() << "separación de miles";
    QTest::newRow("decimal comma where the locale has none") << "1234,50" << guatemala << QVariant() << "separación de miles";
    // Groups after the first must have three digits, so "34" is refused.
    QTest::newRow("group of two") << "12,34,567" << guatemala << QVariant() << "separación de miles";
    QTest::newRow("five decimals") << "1.23456" << guatemala << QVariant() << "más de 4 decimales";
    QTest::newRow("not a number") << "nan" << guatemala << QVariant() << "no es una cantidad válida";
    QTest::newRow("infinity") << "inf" << guatemala << QVariant() << "no es una cantidad válida";
    QTest::newRow("exponent") << "1e15" << guatemala << QVariant() << "no es una cantidad válida";
    QTest::newRow("two points") << "1.2.3" << guatemala << QVariant() << "no es una cantidad válida";
    QTest::newRow("letters") << "12abc" << guatemala << QVariant() << "no es una cantidad válida";
    QTest::newRow("sign alone") << "-" << guatemala << QVariant() << "no es una cantidad válida";
    QTest::newRow("a cent over the largest") << "1,000,000,000,000.00" << guatemala << QVariant() << "fuera del rango";
    QTest::newRow("large negative") << "-1000000000000000" << guatemala << QVariant() << "fuera del rango";
}

void TestAmountReader::amounts()
{
    QFETCH(QString, text);
    QFETCH(QLocale, locale);
    QFETCH(QVariant, value);
    QFETCH(QString, refusal);
    AmountReader::Column column;
    column.caption = QStringLiteral("Sueldo Base");
    // The refusal is computed for every row, so both entry points are tested against the same
    // expectation.
    const QString refused = AmountReader::refusal(text, column, locale);
    if (refusal.isEmpty()) {
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        const QVariant read = AmountReader::read(text, column, locale);
        // A null expected value stands for empty text, which read must return as null.
        QCOMPARE(read.isNull(), value.isNull());
        if (!value.isNull())
            QCOMPARE(read.toDouble(), value.toDouble());
    } else {
        QVERIFY2(refused.contains(refusal), qPrintable(refused));
        // Every text that has a refusal must also make read throw.
        QVERIFY_THROWS_EXCEPTION(UserError, AmountReader::read(text, column, locale));
    }
}

void TestAmountReader::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("plain") << "31" << 31LL << "";
    QTest::newRow("grouped") << "1,000" << 1000LL << "";
    QTest::newRow("zero decimals") << "12.00" << 12LL << "";
    // The value 0 is a placeholder; refused rows never read it.
    QTest::newRow("decimals") << "1.5" << 0LL << "no es un número entero";
    QTest::newRow("misplaced comma") << "1,5" << 0LL << "separación de miles";
    QTest::newRow("beyond an int column") << "3000000000" << 0LL << "fuera del rango";
    // The message spells out the column's own limits with grouping, as set below.
    QTest::newRow("an int column's limits as they are") << "-3000000000" << 0LL << "de -2,147,483,648 a 2,147,483,647";
}

void TestAmountReader::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(qlonglong, value);
    QFETCH(QString, refusal);
    AmountReader::Column column;
    column.caption = QStringLiteral("Horas Extras Trab.");
    column.whole = true;
    // The int range. 3000000000 and -3000000000 fall outside it even though both fit in a
    // qlonglong.
    column.minimum = -2147483648.0;
    column.maximum = 2147483647.0;
    const QString refused = AmountReader::refusal(text, column, guatemala);
    // Readable rows compare the value read; refused rows check only the message.
    if (refusal.isEmpty())
        QCOMPARE(AmountReader::read(text, column, guatemala).toLongLong(), value);
    else
        QVERIFY2(refused.contains(refusal), qPrintable(refused));
}

void TestAmountReader::refusalNamesTheCaption()
{
    AmountReader::Column column;
    column.caption = QStringLiteral("Sueldo Base");
    // The full message: caption, colon, the text in quotes, the reason, and an example of how to
    // write an amount.
    QCOMPARE(AmountReader::refusal(QStringLiteral("1,5"), column, guatemala),
             QStringLiteral("Sueldo Base: \"1,5\" tiene mal puesta la separación de miles (escriba 1,234.50 o 1234.50)."));
}

QTEST_MAIN(TestAmountReader)
#include "tst_amount_reader.moc"
