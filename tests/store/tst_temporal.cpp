/*
 * Drives Temporal::parseKey over a table of typed texts and field types, then renders each
 * accepted key back with Temporal::text. A row whose expected text is empty must be refused. Any
 * other row must be read and then shown exactly as given, so one table checks both what is
 * accepted and how it is displayed.
 */
#include "store/temporal.h"

#include <QtTest>

// The one reader of typed dates and times: what it takes, and the look-alikes it refuses
// (letters in a year or a time, signs, exponents, "nan") instead of storing another value.
class TestTemporal : public QObject {
    Q_OBJECT

private slots:
    void typedTexts_data();
    void typedTexts();
};

void TestTemporal::typedTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shown");   // empty: refused
    // FieldType travels through the data table as an int column and is cast back in typedTexts.
    const int date = int(FieldType::Date), time = int(FieldType::Time), stamp = int(FieldType::DateTime);
    QTest::newRow("day/month/year") << "15/03/2026" << date << "15/03/2026";
    QTest::newRow("two-digit year") << "15/03/26" << date << "15/03/2026";
    QTest::newRow("year first") << "2026-03-15" << date << "15/03/2026";
    QTest::newRow("letters for the year") << "15/03/xx" << date << "";
    QTest::newRow("a letter in a short year") << "20-2-0D" << date << "";
    QTest::newRow("a letter in a long year") << "15/03/2O26" << date << "";
    QTest::newRow("three-digit year") << "15/03/202" << date << "";
    QTest::newRow("hours and minutes") << "07:42" << time << "07:42:00";
    QTest::newRow("with seconds") << "07:42:25" << time << "07:42:25";
    QTest::newRow("fraction of a second cut, never rounded up") << "23:59:59.9996" << time << "23:59:59";
    QTest::newRow("seconds not a number") << "12:00:nan" << time << "";
    QTest::newRow("seconds as an exponent") << "12:00:1e1" << time << "";
    QTest::newRow("signed minutes") << "12:+5" << time << "";
    QTest::newRow("blank inside") << "12: 5" << time << "";
    QTest::newRow("sixty seconds") << "12:00:60" << time << "";
    QTest::newRow("hour 24") << "24:00" << time << "";
    QTest::newRow("date and time") << "15/03/2026 07:42:25" << stamp << "15/03/2026 07:42:25";
    QTest::newRow("date and a time with letters") << "15/03/2026 07:42:2x" << stamp << "";
}

void TestTemporal::typedTexts()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QString, shown);
    qint64 key = 0;
    const bool read = Temporal::parseKey(text, FieldType(type), &key);
    // Success must match the row: a non-empty shown means accepted, so a look-alike such as
    // "12:00:1e1" fails the test if parseKey returns true.
    QCOMPARE(read, !shown.isEmpty());
    // The round trip runs only on accepted texts; "15/03/26" read as a date must render as
    // "15/03/2026".
    if (read)
        QCOMPARE(Temporal::text(key, FieldType(type)), shown);
}

QTEST_GUILESS_MAIN(TestTemporal)
#include "tst_temporal.moc"
