/*
 * Runs pagora-cli imprimir as a separate process against a small company, with two users, PLA and
 * PERS, who hold different rights. run() puts the report arguments first, then the server, port,
 * database and user options. It passes the password through PAGORA_CLAVE and can cap the size of
 * any file the child writes. The success cases read the output back: PDF text, CSV rows, or the
 * signature of the XLSX zip. The refusals check the exit code (2 for bad usage, 1 for refused data
 * or rights) and that stderr holds exactly one line. They also check that no output file appears.
 * The full-disk cases check that an existing target survives untouched and that nothing else is
 * left in its folder.
 */
#include "report_fixture_helpers.h"
#include "report_test_helpers.h"

#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/resource.h>

// "pagora-cli imprimir", run as the program it is, against a small company.
class TestPrintCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void payrollSheetToPdf();
    void receiptsToPdf();
    void receiptsOfLinesPastAMillion();
    void dataToCsvAndXlsx();
    void personnelReportsToPdf_data();
    void personnelReportsToPdf();
    void refusals_data();
    void refusals();
    void fullDiskLeavesNoFile_data();
    void fullDiskLeavesNoFile();
    void folderOrDeviceRefused_data();
    void folderOrDeviceRefused();

private:
    // code keeps -1 until run() fills it with the child's exit code. out and err hold the child's
    // stdout and stderr, decoded as UTF-8.
    struct Result {
        int code = -1;
        QString out, err;
    };
    // `fileSizeLimit` > 0: every file the program writes stops growing there, as on a full disk.
    Result run(const QString &user, const QStringList &arguments, qint64 fileSizeLimit = 0);

    std::unique_ptr<ReportCompany> m_c;
    QTemporaryDir m_dir;
};

void TestPrintCli::initTestCase()
{
    m_c = std::make_unique<ReportCompany>();
    // The two users differ only in the list passed last. The refusals show that PERS is refused
    // the payroll reports that PLA prints.
    m_c->company.addUser(QStringLiteral("PLA"), QStringLiteral("clave"), false, {7});
    m_c->company.addUser(QStringLiteral("PERS"), QStringLiteral("clave"), false, {14});
}

void TestPrintCli::cleanupTestCase()
{
    m_c.reset();
}

TestPrintCli::Result TestPrintCli::run(const QString &user, const QStringList &arguments, qint64 fileSizeLimit)
{
    QProcess p;
    // The modifier runs in the child after the fork and before exec, so only the CLI gets the
    // limit, not the test process.
    if (fileSizeLimit > 0)
        p.setChildProcessModifier([fileSizeLimit] {
            // A write past the limit then fails with EFBIG, as one fails with ENOSPC on a full disk.
            ::signal(SIGXFSZ, SIG_IGN);
            // Setting the soft and hard limits to the same value stops the child from raising its
            // own limit back.
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password is the one given to both users in initTestCase.
    env.insert(QStringLiteral("PAGORA_CLAVE"), QStringLiteral("clave"));
    p.setProcessEnvironment(env);
    const ConnectionSettings s = m_c->company.settings();
    // The CLI is found relative to the test binary, in ../bin.
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pagora-cli"),
            QStringList{QStringLiteral("imprimir")} + arguments
                + QStringList{QStringLiteral("--servidor"), s.host, QStringLiteral("--puerto"), QString::number(s.port),
                              QStringLiteral("--base"), m_c->company.name(), QStringLiteral("--usuario"), user});
    // Waits up to 120000 ms, two minutes, per run.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void TestPrintCli::payrollSheetToPdf()
{
    const QString pdf = m_dir.filePath(QStringLiteral("planilla.pdf"));
    const Result r = run(QStringLiteral("PLA"), {QStringLiteral("planilla1"), QStringLiteral("--planilla"),
                                                 QString::number(m_c->march), QStringLiteral("--pdf"), pdf});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.err.isEmpty());
    const QString page = pdfPageText(pdf, 0);
    // The message of each QVERIFY2 names the text that was missing.
    for (const char *text : {"PLANILLA DE SUELDOS Y SALARIOS", "Zapata, Ana", "Departamento: Contabilidad", "Elaborado por"})
        QVERIFY2(page.contains(QString::fromUtf8(text)), text);
}

void TestPrintCli::receiptsToPdf()
{
    // The routine's own name and the short alias; all receipts, then a range of one.
    const QString all = m_dir.filePath(QStringLiteral("todos.pdf"));
    // print_Recibo1 is the routine's name and recibos (below) is the alias; both must print.
    QCOMPARE(run(QStringLiteral("PLA"), {QStringLiteral("print_Recibo1"), QStringLiteral("--planilla"),
                                         QString::number(m_c->march), QStringLiteral("--pdf"), all}).code, 0);
    // Four receipts at two per page gives two pages.
    QCOMPARE(pdfPageCount(all), 2);   // four receipts, two per page
    // Bran's line number is used as both ends of the range, so exactly one receipt is printed.
    const int bran = m_c->lines.value(QStringLiteral("bran"));
    const QString one = m_dir.filePath(QStringLiteral("uno.pdf"));
    QCOMPARE(run(QStringLiteral("PLA"), {QStringLiteral("recibos"), QStringLiteral("--planilla"), QString::number(m_c->march),
                                         QStringLiteral("--desde-recibo"), QString::number(bran),
                                         QStringLiteral("--hasta-recibo"), QString::number(bran), QStringLiteral("--pdf"), one})
                 .code,
             0);
    const QString page = pdfPageText(one, 0);
    QVERIFY2(page.contains(QStringLiteral("Bran, Carla")), qPrintable(page));
    QVERIFY(!page.contains(QStringLiteral("Zapata")));
    QVERIFY(page.contains(QStringLiteral("UN MIL CUATROCIENTOS QUETZALES EXACTOS")));
}

// Every receipt is every line, whatever its number: a long-lived company's lines pass 1,000,000.
void TestPrintCli::receiptsOfLinesPastAMillion()
{
    m_c->company.addPayrollLine({{QStringLiteral("DETPLAID"), 2000000}, {QStringLiteral("PLAID"), m_c->empty},
                                 {QStringLiteral("PERSONAL"), m_c->zapata}});
    const QString pdf = m_dir.filePath(QStringLiteral("millon.pdf"));
    const Result r = run(QStringLiteral("PLA"), {QStringLiteral("recibos"), QStringLiteral("--planilla"), QString::number(m_c->empty),
                                                 QStringLiteral("--pdf"), pdf});
    // The extra line is deleted before the checks, so it goes even when they fail. The refusals
    // rely on m_c->empty having no lines.
    m_c->company.exec(QStringLiteral("DELETE FROM detpla WHERE DETPLAID = 2000000"));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(pdfPageText(pdf, 0).contains(QStringLiteral("Zapata, Ana")));
}

void TestPrintCli::dataToCsvAndXlsx()
{
    const QString csv = m_dir.filePath(QStringLiteral("planilla.csv"));
    QCOMPARE(run(QStringLiteral("PLA"), {QStringLiteral("departamentos"), QStringLiteral("--planilla"),
                                         QString::number(m_c->march), QStringLiteral("--csv"), csv}).code, 0);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the final CRLF. Four rows then give a size of 4,
    // not 5.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);   // titles and three departments
    // The CSV uses semicolons, and its first row holds the column names.
    QVERIFY(lines[0].startsWith(QStringLiteral("IDPLA;pfecha;Departamento;")));
    QVERIFY(lines[1].contains(QStringLiteral(";Bodega;")));
    QVERIFY(lines[3].contains(QStringLiteral(";Contabilidad;")));

    const QString xlsx = m_dir.filePath(QStringLiteral("planilla.xlsx"));
    QCOMPARE(run(QStringLiteral("PLA"), {QStringLiteral("planilla3"), QStringLiteral("--planilla"),
                                         QString::number(m_c->march), QStringLiteral("--xlsx"), xlsx}).code, 0);
    QFile book(xlsx);
    QVERIFY(book.open(QIODevice::ReadOnly));
    // An XLSX file is a zip archive, and every zip starts with the bytes "PK".
    QVERIFY(book.read(2) == "PK");   // a zip: the workbook
}

void TestPrintCli::personnelReportsToPdf_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");
    QTest::newRow("card") << "PERS" << QStringList{QStringLiteral("ficha"), QStringLiteral("--empleado"), QStringLiteral("ZAPATA")}
                          << QStringLiteral("FICHA PERSONAL DEL EMPLEADO");
    QTest::newRow("birthdays") << "PERS" << QStringList{QStringLiteral("cumpleaneros")} << QStringLiteral("LISTA DE CUMPLEAÑEROS");
    QTest::newRow("former staff") << "PERS" << QStringList{QStringLiteral("inactivos")} << QStringLiteral("LISTADO DE PERSONAL INACTIVO");
    QTest::newRow("savings fund") << "PLA" << QStringList{QStringLiteral("caja-ahorro"), QStringLiteral("--planilla"), QStringLiteral("MARCH")}
                                  << QStringLiteral("Reporte de Caja de Ahorro");
}

void TestPrintCli::personnelReportsToPdf()
{
    QFETCH(QString, user);
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    // The placeholders ZAPATA and MARCH in the row data are swapped for the fixture's ids before
    // the run.
    arguments.replaceInStrings(QStringLiteral("ZAPATA"), QString::number(m_c->zapata));
    arguments.replaceInStrings(QStringLiteral("MARCH"), QString::number(m_c->march));
    const QString pdf = m_dir.filePath(QStringLiteral("personal.pdf"));
    // Removing the file first keeps a PDF from an earlier row from passing this row's check.
    QFile::remove(pdf);
    const Result r = run(user, arguments + QStringList{QStringLiteral("--pdf"), pdf});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(pdfPageText(pdf, 0).contains(text), qPrintable(pdfPageText(pdf, 0)));
}

void TestPrintCli::refusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // No row may create this path; refusals() checks that it is still absent after every run.
    const QString pdf = QDir::temp().filePath(QStringLiteral("pagora-no-se-escribe.pdf"));
    // Exit code 2 marks bad usage (unknown report, missing option, no output, inverted range).
    // Code 1 marks data that is missing or empty, or a missing right.
    QTest::newRow("unknown report") << "PLA" << QStringList{QStringLiteral("nomina"), QStringLiteral("--pdf"), pdf} << 2
                                    << QStringLiteral("Reporte desconocido: nomina (vea pagora-cli imprimir --help).");
    QTest::newRow("missing payroll") << "PLA" << QStringList{QStringLiteral("planilla1"), QStringLiteral("--pdf"), pdf} << 2
                                     << QStringLiteral("Falta la opción --planilla (vea pagora-cli imprimir --help).");
    // This row gives no output option at all.
    QTest::newRow("no output") << "PLA" << QStringList{QStringLiteral("planilla1"), QStringLiteral("--planilla"), QStringLiteral("1")}
                               << 2 << QStringLiteral("Indique un archivo de salida: --pdf, --xlsx o --csv (uno solo).");
    QTest::newRow("payroll without lines") << "PLA" << QStringList{QStringLiteral("planilla1"), QStringLiteral("--planilla"), QStringLiteral("EMPTY"), QStringLiteral("--pdf"), pdf}
                                           << 1 << QStringLiteral("La planilla EMPTY no tiene recibos.");
    QTest::newRow("missing payroll id") << "PLA" << QStringList{QStringLiteral("recibos"), QStringLiteral("--planilla"), QStringLiteral("999999"), QStringLiteral("--pdf"), pdf}
                                        << 1 << QStringLiteral("No existe la planilla 999999.");
    QTest::newRow("without the right") << "PERS" << QStringList{QStringLiteral("planilla1"), QStringLiteral("--planilla"), QStringLiteral("1"), QStringLiteral("--pdf"), pdf}
                                       << 1 << QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
    // The savings fund is a payroll report: the payroll right, not the personnel one.
    QTest::newRow("savings fund without the payroll right")
        << "PERS" << QStringList{QStringLiteral("caja-ahorro"), QStringLiteral("--planilla"), QStringLiteral("1"), QStringLiteral("--pdf"), pdf}
        << 1 << QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
    // What would print a blank page is refused instead of written and reported done.
    QTest::newRow("card of an employee who does not exist")
        << "PERS" << QStringList{QStringLiteral("ficha"), QStringLiteral("--empleado"), QStringLiteral("999999"), QStringLiteral("--pdf"), pdf}
        << 1 << QStringLiteral("No existe el empleado 999999.");
    QTest::newRow("inverted receipt range")
        << "PLA" << QStringList{QStringLiteral("recibos"), QStringLiteral("--planilla"), QStringLiteral("MARCH"), QStringLiteral("--desde-recibo"),
                                QStringLiteral("9"), QStringLiteral("--hasta-recibo"), QStringLiteral("3"), QStringLiteral("--pdf"), pdf}
        << 2 << QStringLiteral("El recibo inicial (9) es mayor que el final (3).");
    // With 900000 to 900001 the range is well ordered but matches no line of the payroll, so it is
    // refused with code 1, not 2.
    QTest::newRow("range without receipts")
        << "PLA" << QStringList{QStringLiteral("recibos"), QStringLiteral("--planilla"), QStringLiteral("MARCH"), QStringLiteral("--desde-recibo"),
                                QStringLiteral("900000"), QStringLiteral("--hasta-recibo"), QStringLiteral("900001"), QStringLiteral("--pdf"), pdf}
        << 1 << QStringLiteral("La planilla MARCH no tiene recibos del 900000 al 900001.");
}

void TestPrintCli::refusals()
{
    QFETCH(QString, user);
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QString empty = QString::number(m_c->empty);
    const QString march = QString::number(m_c->march);
    arguments.replaceInStrings(QStringLiteral("EMPTY"), empty);
    // The placeholders are swapped in both the arguments and the expected message, so the message
    // names the real id.
    message.replace(QStringLiteral("EMPTY"), empty);
    arguments.replaceInStrings(QStringLiteral("MARCH"), march);
    message.replace(QStringLiteral("MARCH"), march);
    const Result r = run(user, arguments);
    QCOMPARE(r.code, code);
    // stderr must be exactly the message followed by a single newline.
    QCOMPARE(r.err, message + QLatin1Char('\n'));   // one line
    QVERIFY(!QFile::exists(QDir::temp().filePath(QStringLiteral("pagora-no-se-escribe.pdf"))));
}

// A disk that fills up half-way: the command fails in Spanish, the file that was there stays as it
// was, and no cut or temporary file is left beside it.
void TestPrintCli::fullDiskLeavesNoFile_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("report");
    QTest::addColumn<qint64>("limit");
    // Each limit is small enough that writing the report runs past it. For example, a planilla1
    // PDF of more than 4096 bytes fails there.
    QTest::newRow("pdf") << "--pdf" << "planilla1" << qint64(4096);
    QTest::newRow("csv") << "--csv" << "departamentos" << qint64(100);
    QTest::newRow("xlsx") << "--xlsx" << "planilla3" << qint64(1000);
}

void TestPrintCli::fullDiskLeavesNoFile()
{
    QFETCH(QString, option);
    QFETCH(QString, report);
    QFETCH(qint64, limit);
    QTemporaryDir folder;
    // mid(2) drops the leading "--", so "--xlsx" gives "salida.xlsx".
    const QString target = folder.filePath(QStringLiteral("salida.") + option.mid(2));
    QFile before(target);
    QVERIFY(before.open(QIODevice::WriteOnly));
    // This content must still be in the file after the failed run.
    before.write("lo de antes");
    before.close();
    const Result r = run(QStringLiteral("PLA"), {report, QStringLiteral("--planilla"), QString::number(m_c->march), option, target}, limit);
    QCOMPARE(r.code, 1);
    // The message must start with the target's own path.
    QVERIFY2(r.err.startsWith(QStringLiteral("No se pudo escribir el archivo %1:").arg(target)), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("no se escribió nada")), qPrintable(r.err));
    QVERIFY(before.open(QIODevice::ReadOnly));
    QCOMPARE(before.readAll(), QByteArray("lo de antes"));
    // QDir::Hidden also lists dot-files, so a hidden temporary left behind would show up here.
    // Only the original target may remain.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("salida.") + option.mid(2)});
}

void TestPrintCli::folderOrDeviceRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("why");
    // m_dir.path() is the folder itself, not a file inside it.
    QTest::newRow("a folder") << m_dir.path() << QStringLiteral("es una carpeta, no un archivo.");
    // /dev/null exists but is not a regular file.
    QTest::newRow("a device") << QStringLiteral("/dev/null") << QStringLiteral("no es un archivo común");
    // The parent folder no-existe is never created, so the target cannot be opened.
    QTest::newRow("a missing folder") << m_dir.filePath(QStringLiteral("no-existe/x.pdf")) << QStringLiteral("no existe.");
}

void TestPrintCli::folderOrDeviceRefused()
{
    QFETCH(QString, target);
    QFETCH(QString, why);
    const Result r = run(QStringLiteral("PLA"), {QStringLiteral("planilla1"), QStringLiteral("--planilla"), QString::number(m_c->march),
                                                 QStringLiteral("--pdf"), target});
    // All three targets are refused with code 1 and a reason in stderr.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(why), qPrintable(r.err));
    // The device is still the device.
    QFileInfo null(QStringLiteral("/dev/null"));
    QVERIFY(!null.isFile());
}

QTEST_MAIN(TestPrintCli)
#include "tst_print_cli.moc"
