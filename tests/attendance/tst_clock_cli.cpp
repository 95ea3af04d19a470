/*
 * Runs the pagora-cli "reloj" command as a separate process against a TestCompany database, then
 * checks its exit code, its stdout and stderr text, the rows left in regingresos, and the CSV and
 * PDF files it writes. initTestCase builds the company once for all tests: two users, a department
 * with CodRef VEN, and three employees, two of whom share punch code 42. Each test writes its
 * input into the shared temporary directory with writeFile, launches the tool through run, and
 * then queries the database directly. The three tests that import clear regingresos first, so
 * their counts do not depend on which tests ran before them.
 */
#include "reports/report_test_helpers.h"
#include "test_company.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// "pagora-cli reloj", run as the program it is, against a small company.
class TestClockCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void importPrintsTheLogAndStores();
    void readingErrorNamesTheRowAndKeepsTheRowsBefore();
    void monthToCsvAndPdf();
    void refusals_data();
    void refusals();

private:
    // Outcome of one run: the process exit code plus stdout and stderr decoded as UTF-8.
    struct Result {
        int code = -1;
        QString out, err;
    };
    Result run(const QString &user, const QStringList &arguments);
    QString writeFile(const QString &name, const QString &text);

    std::unique_ptr<TestCompany> m_company;
    QTemporaryDir m_dir;
    // Id that addEmployee returned for Ana; tests match it against regingresos.CodEmp and against
    // the "YA FUE INGRESADO" message.
    int m_ana = 0;
};

void TestClockCli::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    // The "no right" row in refusals_data expects OTRO, created with a different profile list than
    // RELOJ, to be refused the month report.
    m_company->addUser(QStringLiteral("RELOJ"), QStringLiteral("clave"), false, {9, 16});
    m_company->addUser(QStringLiteral("OTRO"), QStringLiteral("clave"), false, {14});
    const int sales = m_company->addDepartment(QStringLiteral("Ventas"));
    // The CodRef is what "--depto VEN" in monthToCsvAndPdf matches; Bruno gets no DEPTO, so that
    // filtered CSV holds only Ana's line.
    m_company->exec(QStringLiteral("UPDATE deptos SET CodRef = 'VEN' WHERE DEPTOID = %1").arg(sales));
    m_ana = m_company->addEmployee({{"apellido", "Alvarez"}, {"nombre", "Ana"}, {"codmarcaje", 42}, {"DEPTO", sales}});
    m_company->addEmployee({{"apellido", "Barrios"}, {"nombre", "Bruno"}, {"codmarcaje", 631}});
    // Ana's code stayed on the card of a worker who left: the punches are still Ana's.
    m_company->addEmployee({{"apellido", "Arana"}, {"nombre", "Abel"}, {"codmarcaje", 42}, {"Laborando", 0}});
}

void TestClockCli::cleanupTestCase()
{
    m_company.reset();
}

TestClockCli::Result TestClockCli::run(const QString &user, const QStringList &arguments)
{
    QProcess p;
    // Starts from the inherited environment and adds the password both users were created with, so
    // the command line never carries it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PAGORA_CLAVE"), QStringLiteral("clave"));
    p.setProcessEnvironment(env);
    const ConnectionSettings s = m_company->settings();
    // The tool is found at ../bin relative to the test binary, and the connection options always
    // go last; for example, run("RELOJ", {"importar", "a.csv"}) runs: reloj importar a.csv
    // --servidor host --puerto port --base name --usuario RELOJ.
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pagora-cli"),
            QStringList{QStringLiteral("reloj")} + arguments
                + QStringList{QStringLiteral("--servidor"), s.host, QStringLiteral("--puerto"), QString::number(s.port),
                              QStringLiteral("--base"), m_company->name(), QStringLiteral("--usuario"), user});
    // Waits at most 120000 ms, that is two minutes.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString TestClockCli::writeFile(const QString &name, const QString &text)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    // Truncate lets a later call with the same name replace the contents; the path is returned
    // whether or not the open succeeded.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
    return path;
}

void TestClockCli::importPrintsTheLogAndStores()
{
    m_company->exec(QStringLiteral("DELETE FROM regingresos"));
    // Code in column 0, no clock column, event in column 1.
    const QString file = writeFile(QStringLiteral("a.csv"), QStringLiteral("Codigo;Evento;Fecha;Hora\n"
                                                                           "\"42\";\"1\";\"02/11/2026\";\"07:00:00\"\n"
                                                                           "\"999\";\"1\";\"02/11/2026\";\"07:01:00\"\n"
                                                                           "\"631\";\"1\";\"02/11/2026\";\"07:02:00\"\n"));
    // Column indices are zero-based positions in the file: code 0, event 1, date 2, time 3;
    // --sin-reloj is needed because this file has no clock column.
    const QStringList columns{QStringLiteral("--codigo"), QStringLiteral("0"), QStringLiteral("--evento"), QStringLiteral("1"),
                              QStringLiteral("--fecha"), QStringLiteral("2"), QStringLiteral("--hora"), QStringLiteral("3"),
                              QStringLiteral("--sin-reloj")};
    Result r = run(QStringLiteral("RELOJ"), QStringList{QStringLiteral("importar"), file} + columns);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Code 999 belongs to no employee, so it is reported and skipped, while 42 and 631 are stored,
    // giving "Ingresados: 2 de: 3".
    QVERIFY2(r.out.contains(QStringLiteral("Cod Reloj: 999 Cod. Trabajador:  -  NO ENCONTRADO")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("Ingresados: 2 de: 3")), qPrintable(r.out));
    // Code 42 is on both Ana and Abel, but Abel has Laborando 0, and the expected count of zero
    // shows the inactive holder is not counted as a conflict.
    QVERIFY2(r.out.contains(QStringLiteral("Códigos de varios trabajadores (no ingresados): 0")), qPrintable(r.out));
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM regingresos WHERE CodEmp = %1").arg(m_ana)).toInt(), 1);
    // Both stored rows have a NULL Maquina because the import ran with --sin-reloj.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM regingresos WHERE Maquina IS NULL")).toInt(), 2);
    // Again: every matched row is reported as already entered.
    r = run(QStringLiteral("RELOJ"), QStringList{QStringLiteral("importar"), file} + columns);
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(QStringLiteral("CodReloj: 42- Cod. Persona: %1 -  YA FUE INGRESADO").arg(m_ana)), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("Registros que ya se habían ingresado: 2")), qPrintable(r.out));
    // The total stays at 2, so the repeated rows were reported but not stored again.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM regingresos")).toInt(), 2);
}

void TestClockCli::readingErrorNamesTheRowAndKeepsTheRowsBefore()
{
    m_company->exec(QStringLiteral("DELETE FROM regingresos"));
    // No column options are passed for this file, so it relies on the default layout with the
    // clock in the first column; the third data row carries 31/02, which does not exist as a date.
    const QString file = writeFile(QStringLiteral("b.csv"), QStringLiteral("Reloj,Codigo,Evento,Fecha,Hora\n"
                                                                           "R1,42,1,02/11/2026,07:00:00\n"
                                                                           "R1,631,1,02/11/2026,07:01:00\n"
                                                                           "R1,42,1,31/02/2026,07:02:00\n"
                                                                           "R1,631,2,02/11/2026,17:00:00\n"
                                                                           "R1,42,2,02/11/2026,17:01:00\n"));
    const Result r = run(QStringLiteral("RELOJ"), {QStringLiteral("importar"), file});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Fila 3, columna Fecha: \"31/02/2026\" no es una fecha válida.")), qPrintable(r.err));
    // Rows 1 and 2 before the bad row are kept, and rows 4 and 5 after it are not, hence 2 and not
    // 4.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM regingresos")).toInt(), 2);
}

void TestClockCli::monthToCsvAndPdf()
{
    m_company->exec(QStringLiteral("DELETE FROM regingresos"));
    const QString file = writeFile(QStringLiteral("c.csv"), QStringLiteral("Reloj,Codigo,Evento,Fecha,Hora\n"
                                                                           "R1,42,1,02/11/2026,07:25:00\n"
                                                                           "R1,631,1,03/11/2026,07:10:00\n"));
    // Ana punches at 07:25 on 2 November and Bruno at 07:10 on 3 November.
    QCOMPARE(run(QStringLiteral("RELOJ"), {QStringLiteral("importar"), file}).code, 0);
    const QString csv = m_dir.filePath(QStringLiteral("mes.csv"));
    Result r = run(QStringLiteral("RELOJ"), {QStringLiteral("mes"), QStringLiteral("--anio"), QStringLiteral("2026"),
                                             QStringLiteral("--mes"), QStringLiteral("11"), QStringLiteral("--desde"),
                                             QStringLiteral("07:00"), QStringLiteral("--depto"), QStringLiteral("VEN"),
                                             QStringLiteral("--csv"), csv});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The CSV is read as Latin-1, with lines separated by CRLF.
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);   // titles and Ana's punch
    QVERIFY2(lines[0].startsWith(QStringLiteral("CODEMP;nombres;Anio;Mes;dia;shora;Fecha;Hora;mint;Evento;dia1;")), qPrintable(lines[0]));
    // Expects 25, which matches Ana's 07:25 punch measured against "--desde 07:00".
    QVERIFY2(lines[1].contains(QStringLiteral(";25;")), qPrintable(lines[1]));
    const QString pdf = m_dir.filePath(QStringLiteral("mes.pdf"));
    // No --depto this time, so both employees must appear on the first PDF page.
    r = run(QStringLiteral("RELOJ"), {QStringLiteral("mes"), QStringLiteral("--anio"), QStringLiteral("2026"), QStringLiteral("--mes"),
                                      QStringLiteral("11"), QStringLiteral("--pdf"), pdf});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QString page = pdfPageText(pdf, 0);
    // Month 11 must be rendered as "Noviembre de 2026".
    for (const char *text : {"REPORTE DE MARCAJE", "Alvarez, Ana", "Barrios, Bruno", "Noviembre de 2026"})
        QVERIFY2(page.contains(QString::fromUtf8(text)), qPrintable(page));
}

void TestClockCli::refusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Exit code 1 marks a failure while running (missing right, unreadable file); exit code 2
    // marks a usage error in the arguments.
    QTest::newRow("no right") << "OTRO" << QStringList{"mes", "--anio", "2026", "--mes", "11", "--csv", "x.csv"} << 1
                              << "Su perfil no cuenta con el permiso";
    QTest::newRow("missing file") << "RELOJ" << QStringList{"importar", "/no/existe.csv"} << 1 << "No se pudo abrir el archivo";
    QTest::newRow("no output") << "RELOJ" << QStringList{"mes", "--anio", "2026", "--mes", "11"} << 2
                               << "Indique un archivo de salida";
    QTest::newRow("month 13") << "RELOJ" << QStringList{"mes", "--anio", "2026", "--mes", "13", "--csv", "x.csv"} << 2
                              << "El año o el mes no son válidos.";
    // Code 2 shows that the option conflict is what gets reported, rather than a failed open of
    // the relative name a.csv.
    QTest::newRow("clock both ways") << "RELOJ" << QStringList{"importar", "a.csv", "--reloj", "0", "--sin-reloj"} << 2
                                     << "Use --reloj N o --sin-reloj, no ambas.";
    QTest::newRow("unknown command") << "RELOJ" << QStringList{"borrar"} << 2 << "Indique importar o mes";
}

void TestClockCli::refusals()
{
    QFETCH(QString, user);
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    const Result r = run(user, arguments);
    QCOMPARE(r.code, code);
    // The expected message only has to appear somewhere inside stderr.
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// The GUI-less main still creates a QCoreApplication, which run needs for applicationDirPath.
QTEST_GUILESS_MAIN(TestClockCli)
#include "tst_clock_cli.moc"
