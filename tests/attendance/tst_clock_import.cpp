/*
 * Exercises ClockImport, DateRepair and the month grid query against a company database built once
 * by TestCompany. Each import test turns CSV text into a sheet through the same
 * normalise-and-parse path a file takes. It then runs the import and checks the counts, the log
 * lines and the rows left in regingresos. The employees made in initTestCase live for the whole
 * run, while init empties regingresos before every test, so each count starts from zero. Tests
 * that need a second session open a ScopedConnection, either to hold the transfer's WorkLock or to
 * kill the import's own connection mid-run.
 */
#include "attendance/data/attendance_queries.h"
#include "attendance/data/clock_import.h"
#include "attendance/data/date_repair.h"
#include "store/dataset.h"
#include "store/scoped_connection.h"
#include "store/user_error.h"
#include "store/work_lock.h"

#include "test_company.h"
#include "test_server.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// The title line every sheetOf sheet starts with, so the text a test passes is data only and its
// first line is row 1 in the import's messages, as "Fila 3" for the third data line shows.
const QString header = QStringLiteral("Reloj,Codigo,Evento,Fecha,Hora\r\n");

ClockSheet sheetOf(const QString &rows)
{
    // Going through normalise before parse reads the text the way a file's text is read, so the
    // CRLF rows below are split the same way.
    return ClockFile::parse(ClockFile::normalise(header + rows));
}

}

// The transfer of clock punches into the punch table, the date repair and the month grid query,
// on a real company database (with the server's triggers, which store the load date in
// Anio/Mes/Dia) and on one without those triggers.
class TestClockImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void storesPunchesAndLogsTheRest();
    void eventBoxUntickedStoresZeroAndNoClock();
    void secondImportStoresNothing_data();
    void secondImportStoresNothing();
    void identicalRowsInOneFileStoredOnce();
    void activeWorkerTakesTheCodeOfAFormerOne_data();
    void activeWorkerTakesTheCodeOfAFormerOne();
    void oneTransferAtATime();
    void readingErrorKeepsTheRowsBefore_data();
    void readingErrorKeepsTheRowsBefore();
    void stopKeepsTheStoredRows();
    void lostServerKeepsTheRowsBeforeAndSaysSo();
    void sheetAndColumnRefusals_data();
    void sheetAndColumnRefusals();
    void triggersStoreTheLoadDate();

    void repairMovesTheDatesOfTheSelection();
    void repairWithoutTriggersSetsTheNewParts();
    void repairRefusesTextAndChangesNothing();

    void monthGridMinutesAndWindow_data();
    void monthGridMinutesAndWindow();
    void monthGridPlacesPunchesByTheirOwnDate();
    void monthGridFoldsIdenticalPunches();
    void monthGridDepartmentFilter();

private:
    // The default load date, 23 Nov 2026, is what storesPunchesAndLogsTheRest finds in FeIngreso.
    ClockImport importer(const QDate &loadDate = QDate(2026, 11, 23)) const;
    // Counts every punch whatever its employee, so a stray row from any source shows up.
    int punchCount() const;
    // Rows of the month grid for these parameters (employee code, day, mint of each line).
    QList<QList<int>> monthGrid(int year, int month, int start, int end, const QString &filter = {}) const;

    std::unique_ptr<TestCompany> m_company;
    int m_ana = 0;      // clock code 42
    int m_bruno = 0;    // clock code 631
    int m_shared1 = 0;  // both share 77
    int m_shared2 = 0;
    int m_noCode = 0;   // clock code 0
    int m_former = 0;   // clock code 55, no longer at work
    int m_heir = 0;     // clock code 101, kept also by m_gone
    int m_gone = 0;
    // Department id given CodRef 'VEN' in initTestCase; Ana is its only member, which the
    // department filter test relies on.
    int m_sales = 0;
};

void TestClockImport::initTestCase()
{
    // Employees are made once for the whole run; tests only delete punches, so these ids stay
    // valid in every test.
    m_company = std::make_unique<TestCompany>();
    m_sales = m_company->addDepartment(QStringLiteral("Ventas"));
    // The department filter compares codref, so without this code the "VEN-Ventas" filter would
    // find no one.
    m_company->exec(QStringLiteral("UPDATE deptos SET CodRef = 'VEN' WHERE DEPTOID = %1").arg(m_sales));
    m_ana = m_company->addEmployee({{"apellido", "Alvarez"}, {"nombre", "Ana"}, {"codmarcaje", 42}, {"DEPTO", m_sales}});
    m_bruno = m_company->addEmployee({{"apellido", "Barrios"}, {"nombre", "Bruno"}, {"codmarcaje", 631}});
    m_shared1 = m_company->addEmployee({{"apellido", "Castro"}, {"nombre", "Carla"}, {"codmarcaje", 77}});
    m_shared2 = m_company->addEmployee({{"apellido", "Díaz"}, {"nombre", "Dora"}, {"codmarcaje", 77}});
    m_noCode = m_company->addEmployee({{"apellido", "Estrada"}, {"nombre", "Eva"}, {"codmarcaje", 0}});
    // Laborando 0 marks a former worker; with no active holder of code 55 he is still the one
    // punches are stored for.
    m_former = m_company->addEmployee({{"apellido", "Flores"}, {"nombre", "Fabio"}, {"codmarcaje", 55}, {"Laborando", 0}});
    m_gone = m_company->addEmployee({{"apellido", "García"}, {"nombre", "Gil"}, {"codmarcaje", 101}, {"Laborando", 0}});
    m_heir = m_company->addEmployee({{"apellido", "Herrera"}, {"nombre", "Hugo"}, {"codmarcaje", 101}});
    // Two former workers with one code, and no active one: nobody can be chosen.
    m_company->addEmployee({{"apellido", "Ibarra"}, {"nombre", "Iris"}, {"codmarcaje", 202}, {"Laborando", 0}});
    m_company->addEmployee({{"apellido", "Juárez"}, {"nombre", "Juan"}, {"codmarcaje", 202}, {"Laborando", 0}});
}

void TestClockImport::cleanupTestCase()
{
    // Drops the company before the test run ends.
    m_company.reset();
}

void TestClockImport::init()
{
    // Without this, punches left by an earlier test would count as already entered and shift every
    // count below.
    m_company->exec(QStringLiteral("DELETE FROM regingresos"));
}

ClockImport TestClockImport::importer(const QDate &loadDate) const
{
    // Every sheet here is read with the default ClockColumns, which the header's column order has
    // to fit.
    ClockImport import(m_company->db(), ClockColumns{});
    import.setLoadDate(loadDate);
    // Returned by value, so each test works with its own counts and log.
    return import;
}

int TestClockImport::punchCount() const
{
    return m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM regingresos")).toInt();
}

void TestClockImport::storesPunchesAndLogsTheRest()
{
    // Five rows: Ana as "AB-0042" (only its digits count), the unknown 999, the shared 77, the
    // never-matching 0, and Bruno as "000631" with an ISO date and a 12-hour time; only the first
    // and last are stored.
    ClockImport import = importer();
    import.run(sheetOf(QStringLiteral("R1,AB-0042,1,02/11/2026,07:05:59\r\n"
                                      "R1,999,1,02/11/2026,07:10:00\r\n"
                                      "R1,77,1,02/11/2026,07:11:00\r\n"
                                      "R1,0,1,02/11/2026,07:12:00\r\n"
                                      "R2,000631,2,2026-11-02,5:30:10 PM\r\n")));
    QCOMPARE(import.counts().inserted, 2);
    QCOMPARE(import.counts().notFound, 2);   // 999, and 0: a code 0 never matches
    QCOMPARE(import.counts().alreadyEntered, 0);
    const QStringList log = import.log();
    const QString notFound999 = QStringLiteral("Cod Reloj: 999 Cod. Trabajador:  -  NO ENCONTRADO ");
    const QString notFound0 = QStringLiteral("Cod Reloj: 0 Cod. Trabajador:  -  NO ENCONTRADO ");
    const QString rule = QString(56, u'=');
    // The log lists each refused row in file order, then two blank lines and a summary framed by
    // 56 '=' signs whose totals add up to the 5 rows: 2 stored, 2 not found, 0 already there and 1
    // shared.
    QCOMPARE(log, QStringList({notFound999, QStringLiteral("77 -  VARIOS TRABAJADORES TIENEN EL MISMO CODIGO - REVISAR  "),
                               notFound0, QString(), QString(), rule, QStringLiteral("Ingresados: 2 de: 5"),
                               QStringLiteral("Códigos No Encontrados: 2"),
                               QStringLiteral("Registros que ya se habían ingresado: 0"),
                               QStringLiteral("Códigos de varios trabajadores (no ingresados): 1"), rule}));
    // The not-found log keeps only the not-found lines and their own total, without the shared
    // line or the other counts.
    QCOMPARE(import.notFoundLog(), QStringList({notFound999, notFound0, rule, QStringLiteral("Códigos No Encontrados: 2"), rule}));

    QSqlQuery q(m_company->db());
    // Ordering by CODIGO puts Ana's punch, the first row of the file, before Bruno's.
    QVERIFY(q.exec(QStringLiteral("SELECT CodEmp, Fecha, Hora, H, M, S, hmin, Maquina, Evento, FeIngreso FROM regingresos"
                                  " ORDER BY CODIGO")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), m_ana);
    // Fecha holds the punch date at midnight; the time goes to Hora and to H, M and S.
    QCOMPARE(q.value(1).toDateTime(), QDateTime(QDate(2026, 11, 2), QTime(0, 0)));
    QCOMPARE(q.value(2).toDateTime().time(), QTime(7, 5, 59));
    // H, M and S keep each part, seconds included, while hmin below is 7 * 60 + 5 = 425 for
    // 07:05:59.
    QCOMPARE(q.value(3).toInt(), 7);
    QCOMPARE(q.value(4).toInt(), 5);
    QCOMPARE(q.value(5).toInt(), 59);
    QCOMPARE(q.value(6).toInt(), 425);   // seconds dropped
    QCOMPARE(q.value(7).toString(), QStringLiteral("R1"));
    QCOMPARE(q.value(8).toInt(), 1);
    // FeIngreso is the load date given to the importer, not the punch's own date.
    QCOMPARE(q.value(9).toDateTime(), QDateTime(QDate(2026, 11, 23), QTime(0, 0)));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), m_bruno);
    // "5:30:10 PM" is read as 17:30:10, so hmin is 17 * 60 + 30 = 1050.
    QCOMPARE(q.value(2).toDateTime().time(), QTime(17, 30, 10));
    QCOMPARE(q.value(6).toInt(), 17 * 60 + 30);
    QCOMPARE(q.value(8).toInt(), 2);
    QVERIFY(!q.next());
}

void TestClockImport::eventBoxUntickedStoresZeroAndNoClock()
{
    ClockColumns columns;
    // With both boxes unticked the event and clock cells are ignored: Evento is stored as 0 and
    // Maquina stays NULL.
    columns.useEvent = false;
    columns.useClock = false;
    ClockImport import(m_company->db(), columns);
    // The event cell is not read at all: text there stops nothing.
    import.run(sheetOf(QStringLiteral("R1,42,entrada,02/11/2026,07:00:00\r\nR1,42,1,02/11/2026,17:00:00\r\n")));
    QCOMPARE(import.counts().inserted, 2);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM regingresos WHERE Evento = 0 AND Maquina IS NULL")).toInt(), 2);
    // Event 0 shows as Salida, so every punch stored with the event box unticked reads as an exit.
    QCOMPARE(AttendanceQueries::eventText(0), QStringLiteral("Salida"));
    QCOMPARE(AttendanceQueries::eventText(1), QStringLiteral("Entrada"));
}

void TestClockImport::secondImportStoresNothing_data()
{
    QTest::addColumn<QDate>("secondLoad");
    // The second load date is either the same as the first or a week later, so a duplicate is
    // found whatever FeIngreso the first run stored.
    QTest::newRow("same day") << QDate(2026, 11, 23);
    QTest::newRow("another day") << QDate(2026, 11, 30);
}

void TestClockImport::secondImportStoresNothing()
{
    QFETCH(QDate, secondLoad);
    const ClockSheet sheet = sheetOf(QStringLiteral("R1,42,1,02/11/2026,07:00:00\r\n"
                                                    "R1,42,2,02/11/2026,17:00:00\r\n"
                                                    "R2,631,1,03/11/2026,06:55:00\r\n"
                                                    "R2,999,1,03/11/2026,06:56:00\r\n"));
    ClockImport first = importer(QDate(2026, 11, 23));
    first.run(sheet);
    QCOMPARE(first.counts().inserted, 3);
    ClockImport second = importer(secondLoad);
    // The same four rows again: the three punches already stored count as already entered and the
    // unknown 999 is still not found, so nothing is added.
    second.run(sheet);
    QCOMPARE(second.counts().inserted, 0);
    QCOMPARE(second.counts().alreadyEntered, 3);
    QCOMPARE(second.counts().notFound, 1);
    QCOMPARE(punchCount(), 3);
    // Each already-stored row is logged with its clock code, the employee's id and the punch's
    // time and date.
    QVERIFY(second.log().contains(
        QStringLiteral("CodReloj: 42- Cod. Persona: %1 -  YA FUE INGRESADO   HORA: 07:00:00 - FECHA: 02/11/2026").arg(m_ana)));
}

// Two transfers at once would each find the other's punches not yet stored: the second waits.
void TestClockImport::oneTransferAtATime()
{
    const ClockSheet sheet = sheetOf(QStringLiteral("R1,42,1,02/11/2026,07:00:00\r\n"));
    {
        // A second session stands for another workstation and takes the transfer's lock under the
        // user name ANA.
        ScopedConnection other(m_company->settings(), QStringLiteral("other_workstation"));
        const WorkLock held(other.db(), QStringLiteral("reloj:carga"), QStringLiteral("ANA"), QStringLiteral("%1"));
        ClockImport import = importer();
        // The import must refuse at once with a UserError naming the lock's holder, before storing
        // any row.
        try {
            import.run(sheet);
            QFAIL("transferred");
        } catch (const UserError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Otro usuario está cargando registros de reloj (ANA). Intente de nuevo cuando termine."));
        }
        QCOMPARE(punchCount(), 0);
    }
    // Leaving the block destroys the lock and its session, so the same sheet now goes through.
    ClockImport import = importer();
    import.run(sheet);
    QCOMPARE(punchCount(), 1);
}

void TestClockImport::identicalRowsInOneFileStoredOnce()
{
    ClockImport import = importer();
    // The same minute twice (seconds differ): one punch for the attendance record.
    import.run(sheetOf(QStringLiteral("R1,42,1,02/11/2026,07:00:05\r\nR1,42,1,02/11/2026,07:00:40\r\n")));
    // Seconds are dropped, so both rows have hmin 420 for the same employee and event: the second
    // counts as already entered instead of being stored.
    QCOMPARE(import.counts().inserted, 1);
    QCOMPARE(import.counts().alreadyEntered, 1);
    QCOMPARE(punchCount(), 1);
}

void TestClockImport::activeWorkerTakesTheCodeOfAFormerOne_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("owner");     // 0: nobody, the code is shared
    // 101 has an active and a former holder, and the active one is chosen; 55 has one former
    // holder, who is used; 202 and 77 each have two holders of the same kind, so nobody is chosen.
    QTest::newRow("active and former") << "101" << 1;
    QTest::newRow("former alone") << "55" << 2;
    QTest::newRow("two former, no active") << "202" << 0;
    QTest::newRow("two active") << "77" << 0;
}

void TestClockImport::activeWorkerTakesTheCodeOfAFormerOne()
{
    QFETCH(QString, code);
    QFETCH(int, owner);
    // For a shared code codemp is 0, so the count below checks that no row was stored under
    // employee 0.
    const int codemp = owner == 1 ? m_heir : owner == 2 ? m_former : 0;
    ClockImport import = importer();
    QString rows;
    // Three days with an entry and an exit give 6 rows for the code, plus one unknown code: 7 rows
    // in all.
    for (int day = 2; day <= 4; ++day)
        rows += QStringLiteral("R1,%1,1,%2/11/2026,07:00:00\r\nR1,%1,2,%2/11/2026,17:00:00\r\n")
                    .arg(code)
                    .arg(day, 2, 10, QLatin1Char('0'));
    import.run(sheetOf(rows + QStringLiteral("R1,999,1,02/11/2026,07:00:00\r\n")));
    const int stored = owner ? 6 : 0;
    QCOMPARE(import.counts().inserted, stored);
    // Every row of a shared code is counted as shared: 6 when nobody owns it, 0 when someone does.
    QCOMPARE(import.counts().shared, 6 - stored);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM regingresos WHERE CodEmp = %1").arg(codemp)).toInt(),
             stored);
    QCOMPARE(punchCount(), stored);
    // Every row of the file is in the summary: stored, not found, already there or shared.
    const QStringList log = import.log();
    QVERIFY(log.contains(QStringLiteral("Ingresados: %1 de: 7").arg(stored)));
    QVERIFY(log.contains(QStringLiteral("Códigos No Encontrados: 1")));
    QVERIFY(log.contains(QStringLiteral("Códigos de varios trabajadores (no ingresados): %1").arg(6 - stored)));
    // One warning line per refused row, not one per code.
    QCOMPARE(log.count(QStringLiteral("%1 -  VARIOS TRABAJADORES TIENEN EL MISMO CODIGO - REVISAR  ").arg(code)), 6 - stored);
}

void TestClockImport::readingErrorKeepsTheRowsBefore_data()
{
    QTest::addColumn<QString>("badRow");
    QTest::addColumn<QString>("message");
    // Each bad row is the third data line of the file, so every message names Fila 3.
    QTest::newRow("date that does not exist") << "R1,42,1,31/02/2026,07:02:00"
                                              << "Fila 3, columna Fecha: \"31/02/2026\" no es una fecha válida.";
    QTest::newRow("time") << "R1,42,1,02/11/2026,7h02"
                          << "Fila 3, columna Hora: \"7h02\" no es una hora válida.";
    QTest::newRow("code without digits") << "R1,ABC,1,02/11/2026,07:02:00"
                                         << "Fila 3, columna Codigo: \"ABC\" no es un código válido.";
    QTest::newRow("event") << "R1,42,E,02/11/2026,07:02:00"
                           << "Fila 3, columna Evento: \"E\" no es un número de evento válido.";
    // The missing cells of a short row read as empty, and the refusal names the date column.
    QTest::newRow("short row") << "R1,42"
                               << "Fila 3, columna Fecha: \"\" no es una fecha válida.";
}

void TestClockImport::readingErrorKeepsTheRowsBefore()
{
    QFETCH(QString, badRow);
    QFETCH(QString, message);
    // The batch set below is larger than the file, yet the two rows read before the bad one must
    // stay stored.
    ClockImport import = importer();
    import.setBatchSize(250);
    try {
        import.run(sheetOf(QStringLiteral("R1,42,1,02/11/2026,07:00:00\r\nR1,631,1,02/11/2026,07:01:00\r\n") + badRow
                           + QStringLiteral("\r\nR1,42,2,02/11/2026,17:00:00\r\nR1,631,2,02/11/2026,17:01:00\r\n")));
        QFAIL("the bad row was read");
    } catch (const UserError &e) {
        QCOMPARE(e.message(), message);
    }
    // Rows 4 and 5 after the bad row are never stored; the summary still counts all 5 rows, with
    // rows 3 to 5 as unprocessed.
    QCOMPARE(punchCount(), 2);
    QCOMPARE(import.counts().inserted, 2);
    QVERIFY(import.log().contains(QStringLiteral("Ingresados: 2 de: 5")));
    QVERIFY(import.log().contains(QStringLiteral("Filas sin procesar (traslado interrumpido): 3")));
}

void TestClockImport::stopKeepsTheStoredRows()
{
    ClockImport import = importer();
    import.setBatchSize(250);
    QList<int> seen;
    import.run(sheetOf(QStringLiteral("R1,42,1,02/11/2026,07:00:00\r\nR1,631,1,02/11/2026,07:01:00\r\n"
                                      "R1,42,2,02/11/2026,17:00:00\r\nR1,631,2,02/11/2026,17:01:00\r\n")),
               [&](int row, int total) {
                   // The callback gets the 1-based row about to be handled and the row total;
                   // returning false stops the run without an exception.
                   seen.append(row);
                   // Stopping at row 3 of 4 leaves row 3 unstored, so the callback runs before its
                   // row is stored, and seen ends at 3.
                   return !(row == 3 && total == 4);
               });
    // stopped() is how a caller tells a stop from a finished run, since run returns normally in
    // both cases.
    QVERIFY(import.stopped());
    QCOMPARE(seen, QList<int>({1, 2, 3}));
    QCOMPARE(punchCount(), 2);
    QVERIFY(import.log().contains(QStringLiteral("Ingresados: 2 de: 4")));
    // Rows 3 and 4 were never looked at: the summary says so.
    QVERIFY(import.log().contains(QStringLiteral("Filas sin procesar (traslado interrumpido): 2")));
}

void TestClockImport::lostServerKeepsTheRowsBeforeAndSaysSo()
{
    ScopedConnection own(m_company->settings(), QStringLiteral("att_lost"));
    // MySQL's CONNECTION_ID is this session's id, which KILL from the company's own connection
    // uses to cut the import off mid-run.
    const qint64 id = Dataset::scalar(own.db(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    ClockImport import(own.db(), ClockColumns{});
    import.setBatchSize(2);
    // With batches of two, 2 punches are stored before the kill at row 4, and the error's count
    // must match what the table holds.
    QString rows;
    for (int minute = 0; minute < 6; ++minute)
        rows += QStringLiteral("R1,42,1,02/11/2026,07:%1:00\r\n").arg(minute, 2, 10, QLatin1Char('0'));
    try {
        import.run(sheetOf(rows), [&](int row, int) {
            if (row == 4)
                m_company->exec(QStringLiteral("KILL %1").arg(id));
            return true;
        });
        QFAIL("the transfer went on without its server");
    } catch (const UserError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("Quedaron guardados 2 registros")), qPrintable(e.message()));
        QVERIFY2(!e.message().contains(QStringLiteral("guardado.")), qPrintable(e.message()));
    }
    QCOMPARE(punchCount(), 2);
}

void TestClockImport::sheetAndColumnRefusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // An empty file and a file with only its title line are both refused as no sheet loaded.
    QTest::newRow("empty file") << "" << "Primero cargue una hoja de datos por favor ...";
    QTest::newRow("header only") << "Reloj,Codigo,Evento,Fecha,Hora\r\n" << "Primero cargue una hoja de datos por favor ...";
    // Tabs are no separator: the whole line is one column.
    QTest::newRow("tab separated") << "Reloj\tCodigo\tEvento\tFecha\tHora\r\nR1\t42\t1\t02/11/2026\t07:00:00\r\n"
                                   << "La columna 1 elegida para \"Código Empleado\" no existe: la hoja tiene 1 columnas (de 0 a 0).";
}

void TestClockImport::sheetAndColumnRefusals()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    ClockImport import = importer();
    try {
        import.run(ClockFile::parse(ClockFile::normalise(text)));
        QFAIL("the sheet was transferred");
    } catch (const UserError &e) {
        QCOMPARE(e.message(), message);
    }
    // A refused sheet stores nothing.
    QCOMPARE(punchCount(), 0);
}

void TestClockImport::triggersStoreTheLoadDate()
{
    // With the triggers, Anio, Mes and Dia take the load date, 10 Mar 2024, while Fecha keeps the
    // punch's own 2 Mar.
    ClockImport import = importer(QDate(2024, 3, 10));
    import.run(sheetOf(QStringLiteral("R1,42,1,02/03/2024,07:00:00\r\n")));
    QSqlQuery q(m_company->db());
    QVERIFY(q.exec(QStringLiteral("SELECT Anio, Mes, Dia, Fecha FROM regingresos")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2024);
    QCOMPARE(q.value(1).toInt(), 3);
    QCOMPARE(q.value(2).toInt(), 10);
    QCOMPARE(q.value(3).toDate(), QDate(2024, 3, 2));
}

void TestClockImport::repairMovesTheDatesOfTheSelection()
{
    ClockImport import = importer(QDate(2026, 2, 5));
    import.run(sheetOf(QStringLiteral("R1,42,1,31/01/2026,07:00:00\r\nR1,42,1,30/01/2026,07:00:00\r\n")));
    // The lowest CODIGO is the punch of 31 Jan, the file's first line.
    const int first = m_company->scalar(QStringLiteral("SELECT MIN(CODIGO) FROM regingresos")).toInt();
    // daysToShift trims " 1 " to 1, and shift returns the number of rows it changed.
    QCOMPARE(DateRepair::shift(m_company->db(), {first}, DateRepair::daysToShift(QStringLiteral(" 1 "))), 1);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Fecha FROM regingresos WHERE CODIGO = %1").arg(first)).toDate(),
             QDate(2026, 2, 1));
    // With the triggers the parts stay the load date's.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Dia FROM regingresos WHERE CODIGO = %1").arg(first)).toInt(), 5);
    // The other punch was not selected.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Fecha FROM regingresos WHERE CODIGO <> %1").arg(first)).toDate(),
             QDate(2026, 1, 30));
    // Backwards, and a reversed range selects nothing, so nothing moves.
    QCOMPARE(DateRepair::shift(m_company->db(), {first}, -1), 1);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Fecha FROM regingresos WHERE CODIGO = %1").arg(first)).toDate(),
             QDate(2026, 1, 31));
    // The code-range query with primero above ultimo returns no row, so a reversed range moves
    // nothing.
    Dataset range(m_company->db(), AttendanceQueries::codeRangeSql());
    range.setParams({{QStringLiteral("primero"), first + 1}, {QStringLiteral("ultimo"), first}});
    range.open();
    QCOMPARE(range.recordCount(), 0);
    // An empty selection changes no row and returns 0.
    QCOMPARE(DateRepair::shift(m_company->db(), {}, 1), 0);
}

void TestClockImport::repairWithoutTriggersSetsTheNewParts()
{
    // A separate company, so dropping its triggers leaves m_company's untouched.
    TestCompany plain;
    plain.exec(QStringLiteral("DROP TRIGGER IF EXISTS regingresos_bi"));
    plain.exec(QStringLiteral("DROP TRIGGER IF EXISTS regingresos_bu"));
    // Inserted directly, with the parts filled by hand, since no trigger sets them here.
    const int code = plain.insertRow(QStringLiteral("regingresos"),
                                     {{"Fecha", QDateTime(QDate(2026, 1, 31), QTime(0, 0))}, {"Anio", 2026}, {"Mes", 1},
                                      {"Dia", 31}, {"CodEmp", 1}, {"hmin", 420}});
    // Without triggers the shift itself writes the new parts: 31 Jan plus one day gives 2026-2-1
    // in Anio, Mes and Dia as well as in Fecha.
    QCOMPARE(DateRepair::shift(plain.db(), {code}, 1), 1);
    QCOMPARE(plain.scalar(QStringLiteral("SELECT CONCAT(Anio, '-', Mes, '-', Dia) FROM regingresos")).toString(),
             QStringLiteral("2026-2-1"));
    QCOMPARE(plain.scalar(QStringLiteral("SELECT Fecha FROM regingresos")).toDate(), QDate(2026, 2, 1));
}

void TestClockImport::repairRefusesTextAndChangesNothing()
{
    // Words, empty text, a decimal and a count as large as 99999999 are all refused with a
    // UserError, while a signed whole number such as "-3" is accepted.
    for (const QString &text : {QStringLiteral("uno"), QStringLiteral(""), QStringLiteral("1.5"), QStringLiteral("99999999")})
        QVERIFY_THROWS_EXCEPTION(UserError, DateRepair::daysToShift(text));
    QCOMPARE(DateRepair::daysToShift(QStringLiteral("-3")), -3);
}

// Reads the grid for one month and minute window, optionally filtered, and checks the layout of
// every row before returning its employee, day and mint.
QList<QList<int>> TestClockImport::monthGrid(int year, int month, int start, int end, const QString &filter) const
{
    Dataset grid(m_company->db(), AttendanceQueries::monthGridSql());
    grid.setParams(AttendanceQueries::monthGridParams(year, month, start, end));
    grid.open();
    // An empty filter leaves the grid unfiltered.
    if (!filter.isEmpty()) {
        grid.setFilter(filter);
        grid.setFiltered(true);
    }
    QList<QList<int>> rows;
    for (grid.first(); !grid.eof(); grid.next()) {
        const int day = grid.field(QStringLiteral("dia")).asInt();
        // The hour sits in its day's column and nowhere else.
        for (int n = 1; n <= 31; ++n) {
            const int value = grid.field(QStringLiteral("dia%1").arg(n)).asInt();
            // On the first day column that breaks this rule, a single {-1, n} row is returned,
            // which fails the caller's comparisons and shows the column.
            if (value != (n == day ? grid.field(QStringLiteral("shora")).asInt() : 0))
                return {{-1, n}};
        }
        rows.append({grid.field(QStringLiteral("CODEMP")).asInt(), day, grid.field(QStringLiteral("mint")).asInt()});
    }
    return rows;
}

void TestClockImport::monthGridMinutesAndWindow_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<int>>("mints");   // Ana's lines, in time order
    // Ana's punches on 2 Nov are at 06:59, 07:25 and 17:00 (minutes 419, 445, 1020); mint is the
    // punch minute minus the window's start, so from 07:00 (420) the 06:59 punch falls out and the
    // rest give 25 and 600.
    QTest::newRow("from 07:00") << "07:00" << "23:59" << QList<int>({25, 600});
    // From 00:01 each is one less than its minute: 418, 444 and 1019.
    QTest::newRow("defaults") << "00:01" << "23:59" << QList<int>({418, 444, 1019});
    // From 06:00 (360) to 09:00 (540) the 17:00 punch falls out, leaving 59 and 85.
    QTest::newRow("morning only") << "06:00" << "09:00" << QList<int>({59, 85});
    QTest::newRow("empty window") << "23:00" << "23:30" << QList<int>();
}

void TestClockImport::monthGridMinutesAndWindow()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QList<int>, mints);
    ClockImport import = importer();
    import.run(sheetOf(QStringLiteral("R1,42,1,02/11/2026,06:59:00\r\nR1,42,1,02/11/2026,07:25:30\r\n"
                                      "R1,42,2,02/11/2026,17:00:00\r\nR1,55,1,02/11/2026,07:10:00\r\n")));
    // Turns the window's text into minutes of the day, "07:00" giving 420.
    const int startMinute = AttendanceQueries::minuteOfDay(start, QString());
    const int endMinute = AttendanceQueries::minuteOfDay(end, QString());
    QList<int> got;
    for (const QList<int> &row : monthGrid(2026, 11, startMinute, endMinute)) {
        // The 07:10 punch of code 55 is stored for the former worker but never appears in the
        // grid.
        QCOMPARE(row.value(0), m_ana);   // a former employee is never listed
        QCOMPARE(row.value(1), 2);
        got.append(row.value(2));
    }
    QCOMPARE(got, mints);
}

void TestClockImport::monthGridPlacesPunchesByTheirOwnDate()
{
    // A week imported on a Monday of the next month: each punch stays on its own day.
    ClockImport import = importer(QDate(2026, 12, 7));
    import.run(sheetOf(QStringLiteral("R1,42,1,27/11/2026,07:00:00\r\nR1,42,1,30/11/2026,07:00:00\r\n"
                                      "R1,42,1,01/12/2026,07:00:00\r\n")));
    // With the triggers all three punches carry the December load date in their parts, yet
    // November's grid shows the 27th and the 30th: the grid goes by Fecha; the window 1 to 1439
    // covers the day from 00:01.
    const QList<QList<int>> november = monthGrid(2026, 11, 1, 1439);
    QCOMPARE(november.size(), 2);
    QCOMPARE(november.value(0).value(1), 27);
    QCOMPARE(november.value(1).value(1), 30);
    QCOMPARE(monthGrid(2026, 12, 1, 1439).size(), 1);
}

void TestClockImport::monthGridFoldsIdenticalPunches()
{
    // Two identical rows can only come from outside the import (the employee window, an old copy).
    for (int i = 0; i < 2; ++i)
        m_company->insertRow(QStringLiteral("regingresos"),
                             {{"Fecha", QDateTime(QDate(2026, 11, 3), QTime(0, 0))},
                              {"Hora", QDateTime(QDate(1899, 12, 30), QTime(7, 25))}, {"H", 7}, {"M", 25}, {"CodEmp", m_ana},
                              {"Evento", 1}, {"hmin", 445}, {"FeIngreso", QDateTime(QDate(2026, 11, 3), QTime(0, 0))}});
    // The rows are inserted directly, so no duplicate check drops the second; from 07:00 one punch
    // at 07:25 is 25 minutes, and the two identical rows give one line with mint 50, twice that.
    const QList<QList<int>> rows = monthGrid(2026, 11, 420, 1439);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.value(0).value(2), 50);
}

void TestClockImport::monthGridDepartmentFilter()
{
    // Ana is in the sales department and Bruno in none, so only the VEN filter tells them apart.
    ClockImport import = importer();
    import.run(sheetOf(QStringLiteral("R1,42,1,02/11/2026,07:00:00\r\nR1,631,1,02/11/2026,07:00:00\r\n")));
    QCOMPARE(monthGrid(2026, 11, 1, 1439).size(), 2);
    const QList<QList<int>> sales = monthGrid(2026, 11, 1, 1439, AttendanceQueries::departmentFilter(QStringLiteral("VEN-Ventas"), false));
    QCOMPARE(sales.size(), 1);
    QCOMPARE(sales.value(0).value(0), m_ana);
    // A code holding a quote finds no one and does not break the query.
    QCOMPARE(monthGrid(2026, 11, 1, 1439, AttendanceQueries::departmentFilter(QStringLiteral("O'B-Obras"), false)).size(), 0);
}

// Runs the slots without a GUI application object; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestClockImport)
#include "tst_clock_import.moc"
