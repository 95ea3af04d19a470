/*
 * Tests the report engine against a real company database. initTestCase fills a table `muestra`
 * with 73 rows and opens one Dataset whose :hasta parameter limits the ids. Every test first calls
 * reopen to choose its rows, registers that dataset as "Filas", writes an XML template into the
 * temporary folder and renders it through load and renderPdf. The tests then read the PDF back for
 * words, positions, page counts and dark pixels, or check the UserError that load throws. All
 * tests share the one dataset, so a test that filters it must turn the filter off again.
 */
#include "report_test_helpers.h"
#include "test_company.h"

#include "reports/engine/report_engine.h"
#include "store/dataset.h"
#include "store/user_error.h"

#include <QtTest>

#include <memory>

// The report engine over small datasets of a real company database, checked in the PDF it
// writes.
class TestEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void pageBreaksRepeatTheGroupHeader();
    void spacerBandPutsALineAtItsRow();
    void whiteTextKeepsItsPlace();
    void badTemplatesAreRefusedWithFileAndLine_data();
    void badTemplatesAreRefusedWithFileAndLine();
    void aRefusedTemplateLeavesTheDataLoaded();

private:
    // Writes a template into the temporary folder and returns its path.
    QString writeTemplate(const QString &name, const QString &xml);
    // Loads the template, which throws on a bad one, and then writes the PDF next to it as
    // "<template>.pdf".
    QString render(ReportEngine &engine, const QString &templatePath);
    // The sample rows with id up to `last`.
    void reopen(int last);

    // The company is declared before the dataset that queries its database. cleanupTestCase still
    // resets them explicitly: rows first, then the company.
    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<Dataset> m_rows;
    QTemporaryDir m_dir;
};

void TestEngine::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    m_company->exec(QStringLiteral("CREATE TABLE muestra (id int PRIMARY KEY, grupo varchar(10), nombre varchar(30), "
                                   "monto double, Linea int, Mes int)"));
    // 70 rows of group A, then 3 of group B; Linea and Mes for the positioned prints.
    for (int i = 1; i <= 73; ++i)
        m_company->insertRow(QStringLiteral("muestra"),
                             {{QStringLiteral("id"), i}, {QStringLiteral("grupo"), i <= 70 ? "A" : "B"},
                              {QStringLiteral("nombre"), QStringLiteral("Nombre%1").arg(i)}, {QStringLiteral("monto"), 10.0},
                              {QStringLiteral("Linea"), i}, {QStringLiteral("Mes"), i}});
    // Rows 1–70 are group A and 71–73 are group B, each with monto 10.0, ordered by id.
    // reopen(1000) takes all 73.
    m_rows = std::make_unique<Dataset>(m_company->db(), QStringLiteral("SELECT * FROM muestra WHERE id <= :hasta ORDER BY id"));
    reopen(1000);
}

void TestEngine::cleanupTestCase()
{
    m_rows.reset();
    m_company.reset();
}

void TestEngine::reopen(int last)
{
    // The dataset is closed before the parameter changes, so open runs the query again with the
    // new limit.
    m_rows->close();
    m_rows->setParam(QStringLiteral("hasta"), last);
    m_rows->open();
}

QString TestEngine::writeTemplate(const QString &name, const QString &xml)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // Truncate, because the bad-template rows all reuse "mala.xml" and a shorter template must not
    // keep the tail of a longer one.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(xml.toUtf8());
    return path;
}

QString TestEngine::render(ReportEngine &engine, const QString &templatePath)
{
    engine.load(templatePath);
    const QString pdf = templatePath + QStringLiteral(".pdf");
    engine.renderPdf(pdf);
    return pdf;
}

// 70 detail bands of 20 units plus group headers and footers cannot fit on one letter page. The
// group of rows under way therefore continues on later pages, where its header has to appear
// again.
void TestEngine::pageBreaksRepeatTheGroupHeader()
{
    reopen(1000);
    ReportEngine engine;
    engine.addDataset(QStringLiteral("Filas"), m_rows.get());
    const QString pdf = render(engine, writeTemplate(QStringLiteral("grupos.xml"), QStringLiteral(R"(<report dataset="Filas" paper="letter" margins="10">
  <pageHeader height="30"><text x="0" y="0" w="300" h="20">Encabezado [Page]/[Pages]</text></pageHeader>
  <group key="grupo">
    <header height="20"><text x="0" y="0" w="300" h="20">Grupo [grupo]</text></header>
    <footer height="20"><field x="0" y="0" w="200" h="20" expr="monto" aggregate="sum" mask="###,##0.00"/>
      <field x="300" y="0" w="100" h="20" expr="id" aggregate="count"/></footer>
  </group>
  <detail height="20"><field x="0" y="0" w="200" h="20" expr="nombre"/></detail>
  <summary height="20"><field x="0" y="0" w="200" h="20" expr="monto" aggregate="sum" mask="#,##0.00"/></summary>
</report>)")));
    const int pages = pdfPageCount(pdf);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    // Every page shows the page header and, under it, the header of the group under way.
    for (int page = 0; page < pages; ++page) {
        const QString text = pdfPageText(pdf, page);
        // [Page]/[Pages] become, for example, "1/3". The group header's text comes straight after
        // the page header, and so "Grupo" follows.
        QVERIFY2(text.startsWith(QStringLiteral("Encabezado %1/%2 Grupo").arg(page + 1).arg(pages)), qPrintable(text));
    }
    // Group A's rows run over the pages in order; group B starts after A's footer.
    const QList<PdfWord> words = pdfWords(pdf);
    // 70 rows × 10.0 make A's footer sum 700.00. Finding it on page 1 or later shows that A's rows
    // went past the first page.
    QVERIFY(findWord(words, QStringLiteral("700.00")).page >= 1);   // the sum of A's 70 rows
    QVERIFY(!findWord(words, QStringLiteral("70")).text.isEmpty());  // and their count
    // "B" appears only as the value in group B's header. It must be on the same page as row 71 and
    // above it.
    const PdfWord b = findWord(words, QStringLiteral("B"));
    const PdfWord row71 = findWord(words, QStringLiteral("Nombre71"));
    QCOMPARE(b.page, row71.page);
    QVERIFY(b.box.top() < row71.box.top());
    // 73 × 10.0 make the summary's 730.00, which has to be on the last page.
    QCOMPARE(findWord(words, QStringLiteral("730.00")).page, pages - 1);
    // The outline has one entry per group, on the page where it starts.
    QCOMPARE(engine.outline().size(), 2);
    QCOMPARE(engine.outline().at(1).text, QStringLiteral("B"));
    QCOMPARE(engine.outline().at(1).page, b.page);
}

void TestEngine::spacerBandPutsALineAtItsRow()
{
    // Only the row with Linea 3: the spacer before it is 3 * 18 units high.
    reopen(3);
    m_rows->setFilter(QStringLiteral("Linea = 3"));
    m_rows->setFiltered(true);
    ReportEngine engine;
    engine.addDataset(QStringLiteral("Filas"), m_rows.get());
    const QString pdf = render(engine, writeTemplate(QStringLiteral("renglon.xml"), QStringLiteral(R"(<report dataset="Filas" margins="10">
  <pageHeader height="147"><text x="0" y="0" w="300" h="15" valign="top">Arriba</text></pageHeader>
  <spacer height="Linea * 18"/>
  <detail height="15"><field x="0" y="0" w="300" h="15" valign="top" expr="nombre"/></detail>
</report>)")));
    // The filter is turned off right after rendering, so the later tests see every row again.
    m_rows->setFiltered(false);
    const QList<PdfWord> words = pdfWords(pdf);
    const PdfWord top = findWord(words, QStringLiteral("Arriba"));
    const PdfWord line = findWord(words, QStringLiteral("Nombre3"));
    QVERIFY(!line.text.isEmpty());
    // 96 units to the inch, 72 points: (147 + 3 * 18) units below the header's text.
    QVERIFY2(qAbs((line.box.top() - top.box.top()) - (147 + 54) * 0.75) < 0.5,
             qPrintable(QString::number(line.box.top() - top.box.top())));
}

void TestEngine::whiteTextKeepsItsPlace()
{
    // Ids 1–4. Mes equals the id, so the color expression makes rows 3 and 4 black and rows 1 and
    // 2 white.
    reopen(4);
    const QString xml = QStringLiteral(R"(<report dataset="Filas" margins="10">
  <detail height="20"><field x="0" y="0" w="300" h="20" expr="nombre" size="14" color="%1"/></detail>
</report>)");
    // One engine loads and renders both templates in turn, so a second load replaces the first
    // template.
    ReportEngine engine;
    engine.addDataset(QStringLiteral("Filas"), m_rows.get());
    const QString black = render(engine, writeTemplate(QStringLiteral("negro.xml"), xml.arg(QStringLiteral("'black'"))));
    const QString chosen = render(engine, writeTemplate(
        QStringLiteral("meses.xml"), xml.arg(QStringLiteral("iif(Mes = 3 or Mes = 4, 'black', 'white')"))));
    const QList<PdfWord> all = pdfWords(black);
    const QList<PdfWord> some = pdfWords(chosen);
    // pdfPage counts pages from 1, so this is the first page, drawn at 100 dpi to match the
    // darkPixels calls.
    const QImage allPage = pdfPage(black, 1, 100);
    const QImage somePage = pdfPage(chosen, 1, 100);
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("Nombre%1").arg(i);
        const PdfWord a = findWord(all, name), s = findWord(some, name);
        // pdftotext still reports white words, so their boxes can be compared. Equal boxes show
        // that the color does not move a row.
        QCOMPARE(s.box, a.box);   // every row keeps its place
        QVERIFY(darkPixels(allPage, a.box, 100) > 20);
        if (i >= 3)
            QVERIFY(darkPixels(somePage, a.box, 100) > 20);
        else
            QCOMPARE(darkPixels(somePage, a.box, 100), 0);
    }
}

void TestEngine::badTemplatesAreRefusedWithFileAndLine_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("why");
    const QString head = QStringLiteral("<report dataset=\"Filas\">\n");
    QTest::newRow("unknown field") << head + QStringLiteral("<detail height=\"10\">\n<field x=\"0\" expr=\"noexiste * 2\"/>\n</detail></report>")
                                   << 3 << QStringLiteral("el campo \"noexiste\" no existe en el conjunto de datos \"Filas\"");
    QTest::newRow("unknown dataset") << head + QStringLiteral("<detail height=\"10\">\n\n<text>[Otro.campo]</text></detail></report>")
                                     << 4 << QStringLiteral("el conjunto de datos \"Otro\" no existe");
    QTest::newRow("unknown main dataset") << QStringLiteral("<report dataset=\"Nada\"><detail height=\"1\"/></report>") << 1
                                          << QStringLiteral("el conjunto de datos \"Nada\" no existe");
    QTest::newRow("unknown function") << head + QStringLiteral("<detail height=\"10\">\n<text>[borrar(id)]</text></detail></report>")
                                      << 3 << QStringLiteral("la función \"borrar\" no existe");
    QTest::newRow("spacer on unknown field") << head + QStringLiteral("<spacer height=\"Renglon * 18\"/>\n<detail height=\"1\"/></report>")
                                             << 2 << QStringLiteral("el campo \"Renglon\"");
    QTest::newRow("broken expression") << head + QStringLiteral("<detail height=\"10\">\n<field expr=\"monto *\"/></detail></report>")
                                       << 3 << QStringLiteral("expresión \"monto *\" incorrecta");
    QTest::newRow("bad number") << head + QStringLiteral("<detail height=\"10\">\n<field x=\"diez\" expr=\"id\"/></detail></report>")
                                << 3 << QStringLiteral("x=\"diez\" no es un número");
    QTest::newRow("unknown object") << head + QStringLiteral("<detail height=\"10\">\n<boton/></detail></report>") << 3
                                    << QStringLiteral("objeto <boton> desconocido");
    QTest::newRow("broken xml") << head + QStringLiteral("<detail height=\"10\">\n<text>sin cerrar</detail></report>") << 3
                                << QStringLiteral("XML incorrecto (incompleto o mal formado).");
    QTest::newRow("no detail") << head + QStringLiteral("</report>") << 2 << QStringLiteral("no tiene banda <detail>");
    // Hostile templates: refused at load, before the stack or the printer's time runs out.
    const QString field = head + QStringLiteral("<detail height=\"10\">\n<field expr=\"%1\"/></detail></report>");
    // 200,001 characters. The 4000-character limit refuses it before any nesting is counted.
    QTest::newRow("100,000 nested parentheses") << field.arg(QString(100000, u'(') + u'1' + QString(100000, u')')) << 3
                                                << QStringLiteral("tiene más de 4000 caracteres");
    // 60 levels of parentheses, above the limit of 50 but well under 4000 characters.
    QTest::newRow("nested parentheses") << field.arg(QString(60, u'(') + u'1' + QString(60, u')')) << 3
                                        << QStringLiteral("anida más de 50 niveles");
    QTest::newRow("a chain of not") << field.arg(QStringLiteral("not ").repeated(60) + u'1') << 3
                                    << QStringLiteral("anida más de 50 niveles");
    QTest::newRow("a chain of minus signs") << field.arg(QStringLiteral("-").repeated(60) + u'1') << 3
                                            << QStringLiteral("anida más de 50 niveles");
    // 400,001 characters, so the length limit applies here too, not the term count.
    QTest::newRow("a sum of 200,000 terms") << field.arg(QStringLiteral("1+").repeated(200000) + u'1') << 3
                                            << QStringLiteral("tiene más de 4000 caracteres");
    // "1+" 600 times plus "1" is 601 terms in only 1,201 characters, so the term limit of 500 is
    // the one hit.
    QTest::newRow("too many terms") << field.arg(QStringLiteral("1+").repeated(600) + u'1') << 3
                                    << QStringLiteral("tiene más de 500 términos");
    QTest::newRow("thousands of groups")
        << head + QStringLiteral("<group key=\"id\"/>\n").repeated(5000) + QStringLiteral("<detail height=\"1\"/></report>") << 22
        << QStringLiteral("más de 20 grupos");
    QTest::newRow("unknown attribute") << head + QStringLiteral("<detail height=\"10\">\n<text x=\"0\" tamano=\"9\">a</text></detail></report>")
                                       << 3 << QStringLiteral("el atributo tamano no existe en <text>");
    QTest::newRow("unknown band attribute") << head + QStringLiteral("<detail height=\"10\" alto=\"3\"/></report>") << 2
                                            << QStringLiteral("el atributo alto no existe en <detail>");
}

void TestEngine::badTemplatesAreRefusedWithFileAndLine()
{
    QFETCH(QString, xml);
    QFETCH(int, line);
    QFETCH(QString, why);
    reopen(1000);
    ReportEngine engine;
    engine.addDataset(QStringLiteral("Filas"), m_rows.get());
    const QString path = writeTemplate(QStringLiteral("mala.xml"), xml);
    try {
        engine.load(path);
        QFAIL("the template was accepted");
    } catch (const UserError &e) {
        // The message starts with the template's path in native separators and the line number,
        // then gives the reason.
        const QString expected = QStringLiteral("Plantilla %1, línea %2: ").arg(QDir::toNativeSeparators(path)).arg(line);
        QVERIFY2(e.message().startsWith(expected), qPrintable(e.message()));
        QVERIFY2(e.message().contains(why), qPrintable(e.message()));
    }
    // After a refused load the engine reports that no template is loaded.
    QVERIFY(!engine.isLoaded());
}

void TestEngine::aRefusedTemplateLeavesTheDataLoaded()
{
    reopen(5);
    ReportEngine engine;
    engine.addDataset(QStringLiteral("Filas"), m_rows.get());
    // A template file that does not exist throws UserError. The dataset added before stays open
    // with its 5 rows.
    QVERIFY_THROWS_EXCEPTION(UserError, engine.load(m_dir.filePath(QStringLiteral("no-existe.xml"))));
    QVERIFY(m_rows->isOpen());
    QCOMPARE(m_rows->recordCount(), 5);
}

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
