/*
 * Exercises the report data module over the fixture company. initTestCase connects a TDatos1 and
 * runs its server-ready hooks to get the Tdr1 module. It also installs a presenter that records
 * each title and renders the page to m_pdf. Most tests call one print method and then inspect the
 * dataset it left open, checking row order, key columns and calculated fields. templatesRender
 * searches the first rendered page for expected text. The module and its datasets persist between
 * tests, so companyDataShowsTheLastRange depends on no earlier test having set a range.
 */
#include "report_fixture_helpers.h"
#include "report_test_helpers.h"

#include "data_startup.h"
#include "reports/data/tdr1.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QtTest>

#include <functional>
#include <memory>

// The report data module over a small company: its datasets (rows, order, key columns and
// calculated fields) and one rendered page of each template.
class TestReportData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void moduleIsCreatedWhenTheServerIsReady();
    void sheetLinesByDepartment();
    void sheetLinesByPosition();
    void dailySalaryIsZeroWithoutBasePeriod();
    void totalsPerDepartmentAndPosition();
    void receiptsBetweenTwoLines();
    void bonusSheet();
    void bonusBase();
    void companyDataShowsTheLastRange();
    void templatesRender_data();
    void templatesRender();
    void aBadTemplateLeavesTheDataLoaded();

private:

    // The fixture company, with the ids of its payroll, departments, positions, employees and
    // lines.
    std::unique_ptr<ReportCompany> m_c;
    std::unique_ptr<TDatos1> m_datos;
    // Taken from m_datos and valid only until cleanupTestCase resets it.
    Tdr1 *m_dr1 = nullptr;
    QTemporaryDir m_dir;
    QString m_pdf;
    // Titles passed to the presenter, in print order.
    QStringList m_titles;
};

void TestReportData::initTestCase()
{
    m_c = std::make_unique<ReportCompany>();
    m_datos = DataStartup::createDatos1();
    m_datos->DirectorioArranque = qEnvironmentVariable("PAGORA_SOURCE_DIR") + QLatin1Char('/');
    m_datos->connect(m_c->company.settings());
    m_datos->runServerReadyHooks();
    m_dr1 = m_datos->module<Tdr1>();
    QVERIFY(m_dr1);
    // The lambda reads m_pdf when it is called, so assigning m_pdf after installing it is fine.
    m_dr1->setPresenter([this](Tdr1 &module, const QString &title) {
        m_titles << title;
        module.rpt.renderPdf(m_pdf);
    });
    m_pdf = m_dir.filePath(QStringLiteral("reporte.pdf"));
}

void TestReportData::cleanupTestCase()
{
    // The data layer is released before the company database it connected to.
    m_datos.reset();
    m_c.reset();
}

void TestReportData::moduleIsCreatedWhenTheServerIsReady()
{
    // The module is reachable through dr1 as well as through module<Tdr1>().
    QCOMPARE(dr1, m_dr1);
    // Another connection keeps the one module, its queries pointed at the new connection.
    m_datos->connect(m_c->company.settings());
    m_datos->runServerReadyHooks();
    QCOMPARE(m_datos->module<Tdr1>(), m_dr1);
    // Reloads the company data through the module after the reconnection.
    m_dr1->pCargarDatos();
    QCOMPARE(m_dr1->qdat.value(QStringLiteral("RazonSocial")).toString(), QStringLiteral("Empresa de Prueba, S.A."));
}

void TestReportData::sheetLinesByDepartment()
{
    m_dr1->print_planilla1(m_c->march);
    Dataset &q = m_dr1->qrpla1;
    // Department hand order, then name.
    QCOMPARE(rows(q, {QStringLiteral("Departamento"), QStringLiteral("Nom"), QStringLiteral("Puesto")}),
             QStringList({QStringLiteral("Bodega|Bran, Carla|Auxiliar"), QStringLiteral("Ventas|Alvarez, Luis|Auxiliar"),
                          QStringLiteral("Ventas|Zapata, Ana|Jefe"), QStringLiteral("Contabilidad|Cruz, Dora|Jefe")}));
    // The third row, which the listed order shows is Zapata's line.
    q.moveTo(2);
    QCOMPARE(q.value(QStringLiteral("pFecha")).toDate(), QDate(2024, 3, 31));
    QCOMPARE(q.value(QStringLiteral("pMes")).toInt(), 3);
    QCOMPARE(q.value(QStringLiteral("dNota")).toString(), QStringLiteral("Nota de Zapata"));
    // Only the column's presence is checked, not its value.
    QVERIFY(q.hasField(QStringLiteral("REVISADO")));
    QCOMPARE(q.value(QStringLiteral("HECHOPOR")).toString(), QStringLiteral("ADMIN"));
    // This sheet declares the calculated fields and leaves them empty.
    QVERIFY(q.hasField(QStringLiteral("salariodiario")));
    QVERIFY(q.value(QStringLiteral("cMes")).toString().isEmpty());
    QVERIFY(q.value(QStringLiteral("salariodiario")).isNull());
}

void TestReportData::sheetLinesByPosition()
{
    m_dr1->print_planilla3(m_c->march);
    Dataset &q = m_dr1->qrpla2;
    // Department hand order, then position order (Jefe before Auxiliar), then name.
    QCOMPARE(rows(q, {QStringLiteral("Departamento"), QStringLiteral("Puesto"), QStringLiteral("Nom")}),
             QStringList({QStringLiteral("Bodega|Auxiliar|Bran, Carla"), QStringLiteral("Ventas|Jefe|Zapata, Ana"),
                          QStringLiteral("Ventas|Auxiliar|Alvarez, Luis"), QStringLiteral("Contabilidad|Jefe|Cruz, Dora")}));
    // The second row, which the listed order shows is Zapata, Jefe of Ventas.
    q.moveTo(1);
    QCOMPARE(q.value(QStringLiteral("DEPTOID")).toInt(), m_c->ventas);
    QCOMPARE(q.value(QStringLiteral("PTOID")).toInt(), m_c->jefe);
    QCOMPARE(q.value(QStringLiteral("cMes")).toString(), QStringLiteral("MARZO"));
    QCOMPARE(q.value(QStringLiteral("cAnio")).toString(), QStringLiteral("2024"));
    QCOMPARE(q.value(QStringLiteral("cBruto")).toDouble(), 2000.0);
    // 96.6 + 0.005 to cents, halves to even.
    QCOMPARE(q.value(QStringLiteral("cLab")).toDouble(), 96.60);
    // Each employer quota with its cents, once: the total is the sum of what the sheet shows.
    QCOMPARE(q.value(QStringLiteral("cPatronal")).toDouble(), 213.4 + 20 + 20 + 0.02);
    QCOMPARE(q.value(QStringLiteral("cPat")).toDouble(), q.value(QStringLiteral("cPatronal")).toDouble());
    QCOMPARE(q.value(QStringLiteral("net")).toDouble(), 1800.0);
    // QCOMPARE on doubles allows only a tiny relative difference, so the dataset must round this
    // to four decimals.
    QCOMPARE(q.value(QStringLiteral("salariodiario")).toDouble(), 66.6667);
}

void TestReportData::dailySalaryIsZeroWithoutBasePeriod()
{
    m_dr1->print_planilla3(m_c->march);
    Dataset &q = m_dr1->qrpla2;
    // locate also moves the cursor, so the following reads are from Bran's row.
    QVERIFY(q.locate(QStringLiteral("Nom"), QStringLiteral("Bran, Carla")));
    QCOMPARE(q.value(QStringLiteral("PerBase")).toDouble(), 0.0);
    // Compared as a QVariant, so a null or a non-double zero would fail.
    QCOMPARE(q.value(QStringLiteral("salariodiario")), QVariant(0.0));
}

void TestReportData::totalsPerDepartmentAndPosition()
{
    m_dr1->print_planillaDep(m_c->march);
    // Contabilidad's net is negative (-25.5), so a negative group total is also covered.
    QCOMPARE(rows(m_dr1->qrpladep, {QStringLiteral("Departamento"), QStringLiteral("oordi"), QStringLiteral("onet"),
                                    QStringLiteral("cmes"), QStringLiteral("canio")}),
             QStringList({QStringLiteral("Bodega|1500|1400|MARZO|2024"), QStringLiteral("Ventas|5000|4500|MARZO|2024"),
                          QStringLiteral("Contabilidad|4000|-25.5|MARZO|2024")}));
    QCOMPARE(m_dr1->qrpladep.value(QStringLiteral("aLab")).toDouble(), 0.0);
    m_dr1->print_planillaPts(m_c->march);
    QCOMPARE(rows(m_dr1->qrplapts, {QStringLiteral("Puesto"), QStringLiteral("oordi"), QStringLiteral("eprestamos")}),
             QStringList({QStringLiteral("Jefe|6000|4300"), QStringLiteral("Auxiliar|4500|0")}));
    // The per-position totals have no department column.
    QVERIFY(!m_dr1->qrplapts.hasField(QStringLiteral("Departamento")));
}

void TestReportData::receiptsBetweenTwoLines()
{
    // A line range from 0 to 1000000 covers every line of the payroll.
    m_dr1->print_Recibo1(m_c->march, 0, 1000000);
    Dataset &q = m_dr1->qrecibo;
    QCOMPARE(rows(q, {QStringLiteral("nombres")}),
             QStringList({QStringLiteral("Zapata, Ana"), QStringLiteral("Alvarez, Luis"), QStringLiteral("Bran, Carla"),
                          QStringLiteral("Cruz, Dora")}));
    const int zapata = m_c->lines.value(QStringLiteral("zapata"));
    // A range with equal ends yields that one line.
    m_dr1->print_Recibo1(m_c->march, zapata, zapata);
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.value(QStringLiteral("DETPLAID")).toInt(), zapata);
    QCOMPARE(q.value(QStringLiteral("cFecha")).toString(), QStringLiteral("Marzo-2024"));
    // The receipt's worker quota is the stored quota plus its adjustment in cents, as every
    // document shows it (96.6 + 0.005, halves to even); its employer quota is the stored one alone.
    QCOMPARE(q.value(QStringLiteral("cLab")).toDouble(), 96.60);
    QCOMPARE(q.value(QStringLiteral("cPat")).toDouble(), 0.0);
    QVERIFY(q.value(QStringLiteral("oDev")).isNull());
    QCOMPARE(q.value(QStringLiteral("NT")).toString(), q.value(QStringLiteral("PNOTA")).toString());
    QCOMPARE(q.value(QStringLiteral("Departamento")).toString(), QStringLiteral("Ventas"));
    // These columns must exist even though their values aren't checked.
    for (const char *f : {"IpIgss", "NIT", "PlanillaBono", "NumeroIGSS"})
        QVERIFY2(q.hasField(QLatin1String(f)), f);
}

void TestReportData::bonusSheet()
{
    m_dr1->print_planilla_bono14(m_c->march);
    Dataset &q = m_dr1->qplabono14;
    // Department hand order, then position order, then name; Nom is given name and surname.
    QCOMPARE(rows(q, {QStringLiteral("Nom"), QStringLiteral("Titulo_Planilla")}),
             QStringList({QStringLiteral("Carla Bran|Sueldos de Marzo"), QStringLiteral("Ana Zapata|Sueldos de Marzo"),
                          QStringLiteral("Luis Alvarez|Sueldos de Marzo"), QStringLiteral("Dora Cruz|Sueldos de Marzo")}));
    // The bonus sheet has neither a line number column nor a transfer column.
    QVERIFY(!q.hasField(QStringLiteral("Linea")));
    QVERIFY(!q.hasField(QStringLiteral("transferencia")));
    QVERIFY(q.locate(QStringLiteral("Nom"), QStringLiteral("Ana Zapata")));
    QCOMPARE(q.value(QStringLiteral("salariodiario")).toDouble(), 66.6667);
}

void TestReportData::bonusBase()
{
    // Bono 14 is the period's total over twelve: 1,500/12 = 125, 3,000/12 = 250 and 4,000/12 =
    // 333.33…. March is m09, counting from July.
    m_dr1->print_base_caculo_bono14(m_c->march, 2024, QDate(2023, 7, 1), QDate(2024, 6, 30));
    Dataset &q = m_dr1->qbasebono;
    // Espino was paid in the period but has no line in this payroll; Alvarez's line is left
    // out of the base, Zapata's bonus payroll too.
    QCOMPARE(rows(q, {QStringLiteral("nombres"), QStringLiteral("m02"), QStringLiteral("m09"), QStringLiteral("stotal"),
                      QStringLiteral("bono14")}),
             QStringList({QStringLiteral("Bran, Carla|0|1500|1500|125"), QStringLiteral("Zapata, Ana|1000|2000|3000|250"),
                          QStringLiteral("Cruz, Dora|0|4000|4000|333.333333333333")}));
    QCOMPARE(q.value(QStringLiteral("Departamento")).toString(), QStringLiteral("Bodega"));
}

void TestReportData::companyDataShowsTheLastRange()
{
    // Holds only while no earlier test has printed a punch report.
    QVERIFY(m_dr1->qdat.value(QStringLiteral("FechaInicial")).isNull());
    // The punch report sets the range; the company data of the reports after it show it.
    const QDateTime from(QDate(2024, 3, 1), QTime(0, 0)), to(QDate(2024, 3, 31), QTime(23, 59));
    // A single punch at 07:00 on a Monday, for Zapata.
    m_c->company.exec(QStringLiteral("INSERT INTO regingresos (Fecha, Dia, Mes, Anio, Hora, H, M, S, CodEmp, Evento) "
                                     "VALUES ('2024-03-04 07:00:00', 4, 3, 2024, '2024-03-04 07:00:00', 7, 0, 0, %1, 1)")
                          .arg(m_c->zapata));
    m_dr1->print_registro_ingresos(m_c->zapata, to, from);
    // Day names in Spanish whatever the server's language (a Monday).
    QCOMPARE(m_dr1->qing.value(QStringLiteral("sdia")).toString(), QStringLiteral("Lun"));
    // Removed so that later tests and reports see no punches.
    m_c->company.exec(QStringLiteral("DELETE FROM regingresos"));
    // A report without a range of its own still carries the range of the last punch report.
    m_dr1->print_planilla1(m_c->march);
    QCOMPARE(m_dr1->qdat.value(QStringLiteral("FechaInicial")).toDateTime(), from);
    QCOMPARE(m_dr1->qdat.value(QStringLiteral("FechaFinal")).toDateTime(), to);
}

void TestReportData::templatesRender_data()
{
    QTest::addColumn<std::function<void(Tdr1 &, const ReportCompany &)>>("print");
    QTest::addColumn<QStringList>("texts");
    // The employer's heading, as pdftotext reads it.
    const QStringList head{QStringLiteral("Empresa de Prueba, S.A. NIT: 1234567-8"), QStringLiteral("No. patronal IGSS: 4455")};
    // Contabilidad's negative net prints as (25.50), following the mask's negative section.
    QTest::newRow("planillaf1") << std::function([](Tdr1 &m, const ReportCompany &c) { m.print_planilla1(c.march); })
                                << head + QStringList{QStringLiteral("PLANILLA DE SUELDOS Y SALARIOS"),
                                               QStringLiteral("Período: Marzo de 2024"), QStringLiteral("Categoría: SALARIOS"),
                                               QStringLiteral("Departamento: Bodega"), QStringLiteral("Total Ventas"), QStringLiteral("5,000.00"),
                                               QStringLiteral("(25.50)"), QStringLiteral("TOTAL GENERAL"),
                                               QStringLiteral("Elaborado por"), QStringLiteral("Revisado por"),
                                               QStringLiteral("Autorizado por")};
    QTest::newRow("planillaf2") << std::function([](Tdr1 &m, const ReportCompany &c) { m.print_planilla2(c.march); })
                                << head + QStringList{QStringLiteral("Firma"), QStringLiteral("Zapata, Ana"),
                                               QStringLiteral("Autorizado por")};
    QTest::newRow("planillaf3") << std::function([](Tdr1 &m, const ReportCompany &c) { m.print_planilla3(c.march); })
                                << head + QStringList{QStringLiteral("Puesto: Jefe"), QStringLiteral("Total Jefe"),
                                               QStringLiteral("CUOTAS PATRONALES")};
    QTest::newRow("planillafdep") << std::function([](Tdr1 &m, const ReportCompany &c) { m.print_planillaDep(c.march); })
                                  << head + QStringList{QStringLiteral("POR DEPARTAMENTO"), QStringLiteral("Período: MARZO de 2024"),
                                                 QStringLiteral("Contabilidad 4,000.00"), QStringLiteral("TOTAL GENERAL"), QStringLiteral("10,500.00")};
    QTest::newRow("planillafpts") << std::function([](Tdr1 &m, const ReportCompany &c) { m.print_planillaPts(c.march); })
                                  << head + QStringList{QStringLiteral("POR PUESTO"), QStringLiteral("Jefe"), QStringLiteral("6,000.00")};
    QTest::newRow("recibo1") << std::function([](Tdr1 &m, const ReportCompany &c) { m.print_Recibo1(c.march, 0, 1000000); })
                             << QStringList{QStringLiteral("RECIBO DE PAGO"), QStringLiteral("Zapata, Ana"),
                                            QStringLiteral("Marzo-2024"), QStringLiteral("Q 1,800.00"),
                                            QStringLiteral("UN MIL OCHOCIENTOS QUETZALES EXACTOS"),
                                            QStringLiteral("Alvarez, Luis"), QStringLiteral("Firma del empleado")};
    QTest::newRow("rptPlanillaBono14") << std::function([](Tdr1 &m, const ReportCompany &c) { m.print_planilla_bono14(c.march); })
                                       << head + QStringList{QStringLiteral("BONO 14"), QStringLiteral("Ana Zapata"),
                                                      QStringLiteral("Sueldos de Marzo")};
    QTest::newRow("rptBaseCalculoBono14")
        << std::function([](Tdr1 &m, const ReportCompany &c) {
               m.print_base_caculo_bono14(c.march, 2024, QDate(2023, 7, 1), QDate(2024, 6, 30));
           })
        << head + QStringList{QStringLiteral("BASE DE CÁLCULO DEL BONO 14"), QStringLiteral("Zapata, Ana"),
                       QStringLiteral("3,000.00"), QStringLiteral("250.00")};
}

void TestReportData::templatesRender()
{
    QFETCH(std::function<void(Tdr1 &, const ReportCompany &)>, print);
    QFETCH(QStringList, texts);
    QFile::remove(m_pdf);
    print(*m_dr1, *m_c);
    // Only the first page is checked, with a plain substring search.
    const QString page = pdfPageText(m_pdf, 0);
    for (const QString &t : texts)
        QVERIFY2(page.contains(t), qPrintable(t + QStringLiteral("  not in:  ") + page));
}

void TestReportData::aBadTemplateLeavesTheDataLoaded()
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("reportes"));
    QFile bad(folder.filePath(QStringLiteral("reportes/planillaf1.xml")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The unknown expression is on the file's third line, which the error message must name.
    bad.write("<report dataset=\"PlanillaF1\">\n<detail height=\"10\">\n<field expr=\"SalarioInventado\"/>\n</detail></report>\n");
    bad.close();
    const QString kept = m_datos->DirectorioArranque;
    // Points the module at the temporary folder, so it reads the broken planillaf1.xml instead of
    // the real one.
    m_datos->DirectorioArranque = folder.path() + QLatin1Char('/');
    try {
        m_dr1->print_planilla1(m_c->march);
        QFAIL("printed");
    } catch (const UserError &e) {
        // The error must name the file and the line.
        QVERIFY2(e.message().contains(QStringLiteral("planillaf1.xml, línea 3:")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("\"SalarioInventado\"")), qPrintable(e.message()));
    }
    m_datos->DirectorioArranque = kept;
    // The dataset was filled before the template failed, so it stays open with all four lines.
    QVERIFY(m_dr1->qrpla1.isOpen());
    QCOMPARE(m_dr1->qrpla1.recordCount(), 4);
}

QTEST_MAIN(TestReportData)
#include "tst_report_data.moc"
