/*
 * Checks, without a database, how clock export text becomes values. ClockValues turns a cell into
 * a code, date or time, and ClockFile decodes files, unifies separators and quotes and splits
 * lines into a header and rows. ClockSettings stores the chosen columns. It also covers two
 * AttendanceQueries helpers that the month grid uses, the department filter and minuteOfDay, and
 * the wording of a cell error. Files are written into a QTemporaryDir, so each test reads exactly
 * the bytes it wrote.
 */
#include "attendance/data/attendance_queries.h"
#include "attendance/data/clock_file.h"
#include "attendance/data/clock_settings.h"
#include "attendance/data/clock_values.h"
#include "store/user_error.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// How the cells and lines of a clock export are read, and the per-user column settings: no
// database.
class TestClockReading : public QObject {
    Q_OBJECT
private slots:
    void codes_data();
    void codes();
    void dates_data();
    void dates();
    void times_data();
    void times();
    void semicolonsAndQuotesReadAsPlainCommas();
    void linesAndBlanks();
    void readingKeepsTheUsersFileAndCopiesTheText();
    void windows1252FileIsDecoded();
    void utf16FilesAreDecoded_data();
    void utf16FilesAreDecoded();
    void binaryFileIsRefused();
    void unreadableFileIsRefused();
    void settingsRoundTrip();
    void settingsFileWithMissingAndBadValues();
    void departmentFilterQuotesItsCode_data();
    void departmentFilterQuotesItsCode();
    void minuteOfDayRefusesText();
    void valueErrorNamesRowColumnAndText();
};

void TestClockReading::codes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");   // -1: no code
    // Only digits count, kept in order, so "1a2b3" gives 123 and text with no digit gives no code.
    QTest::newRow("letters and dash") << "AB-0042" << qint64(42);
    QTest::newRow("zero padded") << "000631" << qint64(631);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("digits spread") << "1a2b3" << qint64(123);
    QTest::newRow("no digit") << "ABC-" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    // The largest accepted code is 2147483647, the largest signed 32-bit int; anything above is
    // refused.
    QTest::newRow("too large for the column") << "99999999999" << qint64(-1);
    QTest::newRow("largest") << "2147483647" << qint64(2147483647);
}

void TestClockReading::codes()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    const std::optional<qint64> code = ClockValues::code(text);
    // A code is built from digits alone and so is never negative, which lets -1 stand for refusal.
    QCOMPARE(code.value_or(-1), expected);
}

void TestClockReading::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");   // invalid: refused
    // Day comes first: "01/13/2026" is refused rather than read as 13 January.
    QTest::newRow("dd/MM/yyyy") << "02/11/2026" << QDate(2026, 11, 2);
    QTest::newRow("d/M/yyyy") << "2/1/2026" << QDate(2026, 1, 2);
    QTest::newRow("yyyy-MM-dd") << "2026-11-02" << QDate(2026, 11, 2);
    QTest::newRow("dd-MM-yyyy") << "02-11-2026" << QDate(2026, 11, 2);
    // Text after the date, such as its time, is ignored, and surrounding blanks are trimmed.
    QTest::newRow("with its time") << "02/11/2026 07:35:19" << QDate(2026, 11, 2);
    QTest::newRow("blanks around") << "  02/11/2026 " << QDate(2026, 11, 2);
    // Days that do not exist are refused instead of rolling into the next month; 29 February only
    // passes in a leap year.
    QTest::newRow("31 February") << "31/02/2026" << QDate();
    QTest::newRow("29 February of a leap year") << "29/02/2028" << QDate(2028, 2, 29);
    QTest::newRow("29 February of another year") << "29/02/2026" << QDate();
    QTest::newRow("month 13") << "01/13/2026" << QDate();
    QTest::newRow("year out of range") << "01/01/3026" << QDate();
    QTest::newRow("words") << "ayer" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestClockReading::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(ClockValues::date(text).value_or(QDate()), expected);
}

void TestClockReading::times_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("expected");   // invalid: refused
    // Hours run 0 to 23 and minutes 0 to 59, with or without seconds.
    QTest::newRow("HH:mm:ss") << "07:05:59" << QTime(7, 5, 59);
    QTest::newRow("HH:mm") << "17:04" << QTime(17, 4);
    QTest::newRow("h:mm:ss PM") << "5:04:30 PM" << QTime(17, 4, 30);
    QTest::newRow("h:mm:ss AM") << "7:04:30 AM" << QTime(7, 4, 30);
    // In 12-hour text 12 AM is hour 0 and 12 PM hour 12; the Spanish "p. m." marker works like PM.
    QTest::newRow("12 AM is midnight") << "12:10:00 AM" << QTime(0, 10);
    QTest::newRow("12 PM is noon") << "12:10:00 PM" << QTime(12, 10);
    QTest::newRow("Spanish p. m.") << "5:04:30 p. m." << QTime(17, 4, 30);
    // A cell holding date and time gives its time part, while a date alone gives no time.
    QTest::newRow("date and time in one cell") << "02/11/2026 07:35:19" << QTime(7, 35, 19);
    // Fractions of a second are cut off, so 59.900 stays 59 and never rounds up to the next
    // minute.
    QTest::newRow("milliseconds dropped") << "07:05:59.900" << QTime(7, 5, 59);
    QTest::newRow("hour 24") << "24:00:00" << QTime();
    QTest::newRow("minute 60") << "07:60" << QTime();
    // With an AM/PM marker the hour must be at most 12.
    QTest::newRow("13 PM") << "13:00:00 PM" << QTime();
    QTest::newRow("a date alone") << "02/11/2026" << QTime();
    QTest::newRow("words") << "temprano" << QTime();
}

void TestClockReading::times()
{
    QFETCH(QString, text);
    QFETCH(QTime, expected);
    QCOMPARE(ClockValues::time(text).value_or(QTime()), expected);
}

void TestClockReading::semicolonsAndQuotesReadAsPlainCommas()
{
    // The same row written plainly and with quoted cells separated by semicolons must parse to
    // identical header and rows, with the quotes gone.
    const ClockSheet plain = ClockFile::parse(ClockFile::normalise(
        QStringLiteral("Reloj,Codigo,Evento,Fecha,Hora\r\nRELOJ02,000631,1,02/11/2026,06:50:02\r\n")));
    const ClockSheet quoted = ClockFile::parse(ClockFile::normalise(
        QStringLiteral("\"Reloj\";\"Codigo\";\"Evento\";\"Fecha\";\"Hora\"\r\n"
                       "\"RELOJ02\";\"000631\";\"1\";\"02/11/2026\";\"06:50:02\"\r\n")));
    QCOMPARE(quoted.header, plain.header);
    QCOMPARE(quoted.rows, plain.rows);
    QCOMPARE(quoted.rows.size(), 1);
    QCOMPARE(quoted.cell(0, 1), QStringLiteral("000631"));
}

void TestClockReading::linesAndBlanks()
{
    // A byte-order mark, Unix and Windows line ends, a blank line, a short row, no final line end.
    const ClockSheet sheet = ClockFile::parse(
        QString(QChar(0xFEFF)) + QStringLiteral("Reloj,Codigo\n\nR1, 42 \r\nR2\n   \nR3,7"));
    // The byte-order mark is dropped and blank or whitespace-only lines are skipped, so three data
    // rows remain; cells are trimmed, " 42 " giving "42".
    QCOMPARE(sheet.header, QStringList({"Reloj", "Codigo"}));
    QCOMPARE(sheet.rowCount(), 3);
    QCOMPARE(sheet.cell(0, 1), QStringLiteral("42"));
    QCOMPARE(sheet.cell(1, 1), QString());   // the row is shorter than the column
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("7"));
    QCOMPARE(sheet.columnTitle(1), QStringLiteral("Codigo"));
    // Beyond the header, a column's title is its index as text.
    QCOMPARE(sheet.columnTitle(5), QStringLiteral("5"));
    QCOMPARE(ClockFile::parse(QString()).rowCount(), 0);
    // Text with no data line, empty or title only, gives zero rows.
    QCOMPARE(ClockFile::parse(QStringLiteral("Reloj,Codigo\r\n")).rowCount(), 0);
}

void TestClockReading::readingKeepsTheUsersFileAndCopiesTheText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    const QByteArray original = "\"Reloj\";\"Codigo\"\r\n\"R1\";\"AB-0042\"\r\n";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    // read leaves the user's file untouched, byte for byte; writeWorkingCopy writes the sheet as
    // plain comma-separated text with CRLF ends under its own path and returns that path.
    const ClockSheet sheet = ClockFile::read(path);
    QCOMPARE(sheet.cell(0, 1), QStringLiteral("AB-0042"));
    const QString copy = ClockFile::writeWorkingCopy(sheet, dir.filePath(QStringLiteral("trabajo")));
    QVERIFY(copy != path);
    QFile user(path);
    QVERIFY(user.open(QIODevice::ReadOnly));
    QCOMPARE(user.readAll(), original);
    QFile working(copy);
    QVERIFY(working.open(QIODevice::ReadOnly));
    QCOMPARE(working.readAll(), QByteArray("Reloj,Codigo\r\nR1,AB-0042\r\n"));
}

void TestClockReading::windows1252FileIsDecoded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("oficina.csv"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // These bytes are not valid UTF-8 and are read as Windows-1252, giving the accented
        // letters compared below.
        f.write("Reloj,C\xf3" "digo\r\nRECEPCI\xd3N,5\r\n");
    }
    const ClockSheet sheet = ClockFile::read(path);
    QCOMPARE(sheet.header.value(1), QStringLiteral("Código"));
    QCOMPARE(sheet.cell(0, 0), QStringLiteral("RECEPCIÓN"));
}

// "Unicode" exports of Windows clock programs: UTF-16, with or without a byte-order mark.
void TestClockReading::utf16FilesAreDecoded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("Reloj,Código\r\nRECEPCIÓN,101\r\n");
    auto encoded = [&text](QStringConverter::Encoding encoding, bool mark) {
        // WriteBom adds the byte-order mark; without it, read still has to recognise the UTF-16
        // byte order.
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder(text));
    };
    QTest::newRow("little-endian with mark") << encoded(QStringConverter::Utf16LE, true);
    QTest::newRow("little-endian without mark") << encoded(QStringConverter::Utf16LE, false);
    QTest::newRow("big-endian with mark") << encoded(QStringConverter::Utf16BE, true);
    QTest::newRow("big-endian without mark") << encoded(QStringConverter::Utf16BE, false);
}

void TestClockReading::utf16FilesAreDecoded()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unicode.csv"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const ClockSheet sheet = ClockFile::read(path);
    QCOMPARE(sheet.header, QStringList({QStringLiteral("Reloj"), QStringLiteral("Código")}));
    QCOMPARE(sheet.rows, QList<QStringList>({{QStringLiteral("RECEPCIÓN"), QStringLiteral("101")}}));
}

void TestClockReading::binaryFileIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("foto.csv"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length is given so the embedded NUL bytes are written; a NUL in the bytes makes read
        // refuse the file as not text.
        f.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20));
    }
    try {
        ClockFile::read(path);
        QFAIL("a binary file was read");
    } catch (const UserError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("no es un archivo de texto: contiene caracteres nulos")), qPrintable(e.message()));
    }
}

void TestClockReading::unreadableFileIsRefused()
{
    QTemporaryDir dir;
    try {
        // A missing file is refused with a UserError rather than read as empty.
        ClockFile::read(dir.filePath(QStringLiteral("no-existe.csv")));
        QFAIL("a missing file was read");
    } catch (const UserError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("No se pudo abrir el archivo")), qPrintable(e.message()));
    }
}

void TestClockReading::settingsRoundTrip()
{
    QTemporaryDir dir;
    // The file sits in folders that do not exist yet, and save creates them, as reading it back
    // shows.
    const QString path = dir.filePath(QStringLiteral("config/pagora/planilladefs"));
    // With no file, load returns the default columns.
    QCOMPARE(ClockSettings::load(path), ClockColumns{});   // no file: the defaults
    ClockColumns chosen;
    chosen.code = 0;
    chosen.date = 2;
    chosen.time = 5;
    chosen.clock = 7;
    chosen.event = 11;
    chosen.useClock = false;
    chosen.useEvent = true;
    ClockSettings::save(path, chosen);
    QCOMPARE(ClockSettings::load(path), chosen);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds one key=value per line with LF ends: s1 to s5 are the code, date, time, clock
    // and event columns, and su1 and su2 are the clock and event flags as 0 or 1.
    QCOMPARE(f.readAll(), QByteArray("s1=0\ns2=2\ns3=5\ns4=7\ns5=11\nsu1=0\nsu2=1\n"));
}

void TestClockReading::settingsFileWithMissingAndBadValues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("planilladefs"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // In an existing file a missing or non-numeric column reads as 0, and a flag other than 1,
        // such as "si", reads as false; CRLF ends are accepted.
        f.write("s1=3\r\ns2=x\r\ns5=4\r\nsu1=1\r\nsu2=si\r\n");
    }
    ClockColumns expected;
    expected.code = 3;
    expected.date = 0;
    expected.time = 0;
    expected.clock = 0;
    expected.event = 4;
    expected.useClock = true;
    expected.useEvent = false;
    QCOMPARE(ClockSettings::load(path), expected);
}

void TestClockReading::departmentFilterQuotesItsCode_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QString>("expected");
    // The department code is the text before the dash, trimmed and quoted as an SQL string with
    // any single quote doubled; text without a dash is all code, and with showAll set the filter
    // is empty.
    QTest::newRow("code and name") << "VEN-Ventas" << false << "codref = 'VEN'";
    QTest::newRow("blanks trimmed") << " ADM -Administración" << false << "codref = 'ADM'";
    QTest::newRow("quote doubled") << "O'B-Obras" << false << "codref = 'O''B'";
    QTest::newRow("no dash") << "BOD" << false << "codref = 'BOD'";
    QTest::newRow("Mostrar todos") << "Mostrar todos" << true << "";
}

void TestClockReading::departmentFilterQuotesItsCode()
{
    QFETCH(QString, item);
    QFETCH(bool, showAll);
    QFETCH(QString, expected);
    QCOMPARE(AttendanceQueries::departmentFilter(item, showAll), expected);
}

void TestClockReading::minuteOfDayRefusesText()
{
    // A time turns into minutes of the day, 07:00 into 420 and 23:59 into 1439; an hour of 25 or
    // blank parts throw a UserError.
    QCOMPARE(AttendanceQueries::minuteOfDay(QStringLiteral("07:00"), QString()), 420);
    QCOMPARE(AttendanceQueries::minuteOfDay(QStringLiteral("23:59"), QString()), 1439);
    QVERIFY_THROWS_EXCEPTION(UserError, AttendanceQueries::minuteOfDay(QStringLiteral("25:00"), QStringLiteral("la hora inicial")));
    QVERIFY_THROWS_EXCEPTION(UserError, AttendanceQueries::minuteOfDay(QStringLiteral("  :  "), QStringLiteral("la hora final")));
}

void TestClockReading::valueErrorNamesRowColumnAndText()
{
    // Row number, column name and cell text go into one fixed sentence, the same form as the
    // import's reading errors.
    QCOMPARE(ClockValues::valueError(1234, QStringLiteral("Fecha"), QStringLiteral("31/02/2026"), QStringLiteral("una fecha válida")),
             QStringLiteral("Fila 1234, columna Fecha: \"31/02/2026\" no es una fecha válida."));
}

// Runs the slots without a GUI application object; the moc include is needed for the Q_OBJECT
// class in this file.
QTEST_GUILESS_MAIN(TestClockReading)
#include "tst_clock_reading.moc"
