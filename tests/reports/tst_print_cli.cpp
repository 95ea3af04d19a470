#include "report_fixture_helpers.h"
#include "report_test_helpers.h"

#include <QtTest>

#include <memory>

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

private:
    struct Result {
        int code = -1;
        QString out, err;
    };
    Result run(const QString &user, const QStringList &arguments);

    std::unique_ptr<ReportCompany> m_c;
    QTemporaryDir m_dir;
};

void TestPrintCli::initTestCase()
{
    m_c = std::make_unique<ReportCompany>();
    m_c->company.addUser(QStringLiteral("PLA"), QStringLiteral("clave"), false, {7});
    m_c->company.addUser(QStringLiteral("PERS"), QStringLiteral("clave"), false, {14});
}

void TestPrintCli::cleanupTestCase()
{
    m_c.reset();
}

TestPrintCli::Result TestPrintCli::run(const QString &user, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PAGORA_CLAVE"), QStringLiteral("clave"));
    p.setProcessEnvironment(env);
    const ConnectionSettings s = m_c->company.settings();
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pagora-cli"),
            QStringList{QStringLiteral("imprimir")} + arguments
                + QStringList{QStringLiteral("--servidor"), s.host, QStringLiteral("--puerto"), QString::number(s.port),
                              QStringLiteral("--base"), m_c->company.name(), QStringLiteral("--usuario"), user});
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
    for (const char *text : {"PLANILLA DE SUELDOS Y SALARIOS", "Zapata, Ana", "Departamento: Contabilidad", "Elaborado por"})
        QVERIFY2(page.contains(QString::fromUtf8(text)), text);
}

void TestPrintCli::receiptsToPdf()
{
    // The routine's own name and the short alias; all receipts, then a range of one.
    const QString all = m_dir.filePath(QStringLiteral("todos.pdf"));
    QCOMPARE(run(QStringLiteral("PLA"), {QStringLiteral("print_Recibo1"), QStringLiteral("--planilla"),
                                         QString::number(m_c->march), QStringLiteral("--pdf"), all}).code, 0);
    QCOMPARE(pdfPageCount(all), 2);   // four receipts, two per page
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
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);   // titles and three departments
    QVERIFY(lines[0].startsWith(QStringLiteral("IDPLA;pfecha;Departamento;")));
    QVERIFY(lines[1].contains(QStringLiteral(";Bodega;")));
    QVERIFY(lines[3].contains(QStringLiteral(";Contabilidad;")));

    const QString xlsx = m_dir.filePath(QStringLiteral("planilla.xlsx"));
    QCOMPARE(run(QStringLiteral("PLA"), {QStringLiteral("planilla3"), QStringLiteral("--planilla"),
                                         QString::number(m_c->march), QStringLiteral("--xlsx"), xlsx}).code, 0);
    QFile book(xlsx);
    QVERIFY(book.open(QIODevice::ReadOnly));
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
    arguments.replaceInStrings(QStringLiteral("ZAPATA"), QString::number(m_c->zapata));
    arguments.replaceInStrings(QStringLiteral("MARCH"), QString::number(m_c->march));
    const QString pdf = m_dir.filePath(QStringLiteral("personal.pdf"));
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
    const QString pdf = QDir::temp().filePath(QStringLiteral("pagora-no-se-escribe.pdf"));
    QTest::newRow("unknown report") << "PLA" << QStringList{QStringLiteral("nomina"), QStringLiteral("--pdf"), pdf} << 2
                                    << QStringLiteral("Reporte desconocido: nomina (vea pagora-cli imprimir --help).");
    QTest::newRow("missing payroll") << "PLA" << QStringList{QStringLiteral("planilla1"), QStringLiteral("--pdf"), pdf} << 2
                                     << QStringLiteral("Falta la opción --planilla (vea pagora-cli imprimir --help).");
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
}

void TestPrintCli::refusals()
{
    QFETCH(QString, user);
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QString empty = QString::number(m_c->empty);
    arguments.replaceInStrings(QStringLiteral("EMPTY"), empty);
    message.replace(QStringLiteral("EMPTY"), empty);
    const Result r = run(user, arguments);
    QCOMPARE(r.code, code);
    QCOMPARE(r.err, message + QLatin1Char('\n'));   // one line
    QVERIFY(!QFile::exists(QDir::temp().filePath(QStringLiteral("pagora-no-se-escribe.pdf"))));
}

QTEST_MAIN(TestPrintCli)
#include "tst_print_cli.moc"
