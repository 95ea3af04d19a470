/*
 * Checks the Guatemalan identity numbers that GuatemalanIds validates (CUI and NIT), and the
 * sample clock files that ClockSamples builds from DemoData. One test compares each built file
 * byte for byte with the copy kept under the source tree's samples folder. The other parses the
 * built files and checks every punch against the demo employees: weekday, event code, working
 * hours, hire date, and that each exit follows an entry on the same day.
 */
#include "store/clock_samples.h"
#include "store/demo_data.h"
#include "store/guatemalan_ids.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTime>
#include <QtTest>

// Identity-number check digits, and the sample clock files against the demo data they belong to.
class TestDemoData : public QObject {
    Q_OBJECT

    static QString samplesFolder()
    {
        // CTest sets PAGORA_SOURCE_DIR; run by hand, the tests sit in <source>/<build>/tests.
        const QString source = qEnvironmentVariable(
            "PAGORA_SOURCE_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
        return QDir(source).filePath(QStringLiteral("samples"));
    }

private slots:
    void cui_data()
    {
        QTest::addColumn<QString>("cui");
        QTest::addColumn<bool>("valid");
        // 1*2 + 2*3 + ... + 8*9 = 240, 240 mod 11 = 9.
        QTest::newRow("grouped") << QStringLiteral("1234 56789 0101") << true;
        // The same digits without spaces are accepted, so grouping spaces are ignored.
        QTest::newRow("plain") << QStringLiteral("1234567890101") << true;
        // Changing the ninth digit, the check digit, breaks the sum above.
        QTest::newRow("wrong check digit") << QStringLiteral("1234 56788 0101") << false;
        // The last four digits are read as department then municipality; 23 and 00 are refused.
        QTest::newRow("department 23") << QStringLiteral("1234 56789 2301") << false;
        QTest::newRow("municipality 00") << QStringLiteral("1234 56789 0100") << false;
        // A short number and a letter among the digits are both refused.
        QTest::newRow("12 digits") << QStringLiteral("1234 56789 010") << false;
        QTest::newRow("letters") << QStringLiteral("1234 5678X 0101") << false;
    }
    void cui()
    {
        QFETCH(QString, cui);
        QFETCH(bool, valid);
        QCOMPARE(GuatemalanIds::isValidCui(cui), valid);
    }

    void nit_data()
    {
        QTest::addColumn<QString>("nit");
        QTest::addColumn<bool>("valid");
        // A check value of K is written as a letter, and either case is accepted.
        QTest::newRow("check K") << QStringLiteral("576937-K") << true;
        QTest::newRow("check k lower") << QStringLiteral("576937-k") << true;
        QTest::newRow("check 9") << QStringLiteral("1234567-9") << true;
        QTest::newRow("wrong check") << QStringLiteral("1234567-8") << false;
        // The dash before the check digit is required.
        QTest::newRow("no dash") << QStringLiteral("12345679") << false;
        QTest::newRow("letters in body") << QStringLiteral("12A4567-9") << false;
    }
    void nit()
    {
        QFETCH(QString, nit);
        QFETCH(bool, valid);
        QCOMPARE(GuatemalanIds::isValidNit(nit), valid);
    }

    void committedSamplesMatchTheDemo()
    {
        // The committed files must match exactly, so any change to DemoData or ClockSamples means
        // regenerating them; the failure message gives the command.
        for (const ClockSamples::File &file : ClockSamples::build(DemoData::build())) {
            QFile committed(QDir(samplesFolder()).filePath(file.fileName));
            QVERIFY2(committed.open(QIODevice::ReadOnly), qPrintable(committed.fileName()));
            QVERIFY2(committed.readAll() == file.content,
                     qPrintable(QStringLiteral("%1 differs from the demo data; regenerate it with "
                                               "pagora-cli muestras-reloj --carpeta samples")
                                    .arg(file.fileName)));
        }
    }

    // Columns as the clock import reads them by default: clock, code, event, date, time.
    void samplesAreWellFormed()
    {
        // Employees whose clockCode is 0 are left out, so punches can only be matched to those
        // with a clock code.
        QHash<int, const DemoData::Employee *> byCode;
        for (const DemoData::Employee &e : DemoData::build().employees)
            if (e.clockCode != 0)
                byCode.insert(e.clockCode, &e);
        const QList<ClockSamples::File> files = ClockSamples::build(DemoData::build());
        // One file quotes every line and separates fields with ';', the other separates them with
        // ',' without quotes.
        QCOMPARE(files.size(), 2);
        QHash<QString, QTime> lastEntry; // code + date -> entry time
        int unknown = 0;
        for (const ClockSamples::File &file : files) {
            const bool quoted = file.content.startsWith('"');
            QList<QByteArray> lines = file.content.split('\n');
            // Every file ends with a newline, so the split leaves one empty piece, which is
            // removed.
            QVERIFY(lines.last().isEmpty());
            lines.removeLast();
            QVERIFY(lines.size() > 1000);
            // Starts at 1 to skip the header line.
            for (int i = 1; i < lines.size(); ++i) {
                QByteArray line = lines[i];
                // Lines end in CR LF; the CR is dropped before fields are split.
                QVERIFY(line.endsWith('\r'));
                line.chop(1);
                if (quoted) {
                    QVERIFY(line.startsWith('"') && line.endsWith('"'));
                    // Dropping every quote works because no field holds a quote or a separator.
                    line.replace('"', "");
                }
                const QList<QByteArray> fields = line.split(quoted ? ';' : ',');
                QCOMPARE(fields.size(), 5);
                const int code = fields[1].toInt();
                const int event = fields[2].toInt();
                const QDate date = QDate::fromString(QString::fromLatin1(fields[3]), QStringLiteral("dd/MM/yyyy"));
                const QTime time = QTime::fromString(QString::fromLatin1(fields[4]), QStringLiteral("HH:mm:ss"));
                QVERIFY2(date.isValid() && time.isValid(), line.constData());
                // Punches fall only on weekdays, Monday to Friday.
                QVERIFY(date.dayOfWeek() <= 5);
                QVERIFY(event == 1 || event == 2);
                QVERIFY(time >= QTime(6, 45) && time <= QTime(18, 0));
                const DemoData::Employee *e = byCode.value(code);
                // Codes that match no demo employee are counted instead of failed.
                if (!e) {
                    ++unknown;
                    continue;
                }
                // Punches belong only to working employees, and only from their hire date on.
                QVERIFY2(e->working && e->hireDate <= date, line.constData());
                // The key joins the code with the date text, so an exit can be paired with that
                // day's entry.
                const QString key = QString::number(code) + fields[3];
                // Entries come no later than 8:15.
                if (event == 1) {
                    QVERIFY(time <= QTime(8, 15));
                    lastEntry.insert(key, time);
                } else {
                    // Exits come from 16:45 on and need an entry with the same code and day read
                    // earlier, in this file or the one before.
                    QVERIFY(time >= QTime(16, 45));
                    QVERIFY2(lastEntry.contains(key), line.constData());
                }
            }
        }
        QVERIFY(unknown > 0);   // a worker missing from the personnel file, for the import's log
    }
};

QTEST_GUILESS_MAIN(TestDemoData)
#include "tst_demo_data.moc"
