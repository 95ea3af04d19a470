/*
 * Checks that printed PDFs show the stored figures. initTestCase builds a company with four
 * payrolls and connects the report module, whose presenter renders every print to m_pdf.
 * summaryTotalsPrintWhole reads each template's summary sum fields from its XML and recomputes
 * each sum in SQL over the same rows. It then finds the printed total under that field on the last
 * page and compares it with the amount as the templates' mask writes it.
 * adjustedLineReadsTheSameEverywhere searches the first page's text for figures that must appear
 * and figures that must not. Both depend on ids, m_dr1 and m_pdf, which are set in initTestCase.
 */
#include "report_test_helpers.h"
#include "test_company.h"

#include "data_startup.h"
#include "reports/data/tdr1.h"
#include "store/datos1.h"

#include <QtTest>

#include <functional>
#include <memory>

using Calculated = QMap<QString, QString>;

// The rows of the company the prints are made for.
struct TestTotalsIds {
    // Payroll ids: the one with the largest amounts, the adjusted one, and the one with a
    // half-cent Bono 14 base.
    int big = 0, adjusted = 0, halfCent = 0;             // payrolls
    // Employee ids, used for the history report and for the salary book rows.
    int first = 0, adjustedWorker = 0, bonusWorker = 0;   // employees
};

// The printed amounts read back from the PDFs: every total of every template whole, at the
// largest amount a pay column holds, and the figures of an adjusted payroll line the same on
// the receipt, every sheet and the salary book.
class TestPrintedTotals : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void summaryTotalsPrintWhole_data();
    void summaryTotalsPrintWhole();
    void adjustedLineReadsTheSameEverywhere_data();
    void adjustedLineReadsTheSameEverywhere();

private:
    using Print = std::function<void(Tdr1 &, const TestTotalsIds &)>;

    // Filled by initTestCase, which QtTest runs before any _data function, so the data rows can
    // embed these ids.
    TestTotalsIds ids;
    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<TDatos1> m_datos;
    // Taken from m_datos, so it is only valid until cleanupTestCase resets m_datos.
    Tdr1 *m_dr1 = nullptr;
    // Holds m_pdf, so each render goes to a fresh directory that is removed with the test object.
    QTemporaryDir m_dir;
    // Deleted before each print, so a failed render can't leave an earlier PDF to be read as this
    // one.
    QString m_pdf;
};

namespace {

// The largest amount a pay column takes, and the largest a line can have in every pay column
// while the widest sum a document shows of one line (four columns) is still such an amount.
constexpr double kLargest = 999999999999.99;
// Four columns of this add up to 999,999,999,996 cents, within kLargest. Two lines in one column
// add up to 499,999,999,999.98, so every column total also fits.
constexpr double kLargestLine = 249999999999.99;

// Every one of these columns is set to kLargestLine on both lines of the big payroll.
const QStringList kMoneyColumns{
    QStringLiteral("iBase"),     QStringLiteral("iVacaciones"), QStringLiteral("iAguinaldo"), QStringLiteral("iBonifi"),
    QStringLiteral("iOtrosIng"), QStringLiteral("iBono14"),     QStringLiteral("eAnticipos"), QStringLiteral("ePrestamos"),
    QStringLiteral("eDescLey"),  QStringLiteral("eDescCol"),    QStringLiteral("eDescCamp"),  QStringLiteral("oOrdi"),
    QStringLiteral("oExtra"),    QStringLiteral("oLab"),        QStringLiteral("oPat"),       QStringLiteral("onet"),
    QStringLiteral("Igss"),      QStringLiteral("Irtra"),       QStringLiteral("Intecap"),    QStringLiteral("Devengado"),
    QStringLiteral("Deducido"),  QStringLiteral("iOtBonifi"),   QStringLiteral("Caja_Ahorro"), QStringLiteral("oBruto")};
// The quota adjustments are cents.
const QStringList kAdjustments{QStringLiteral("aLab"), QStringLiteral("aPat"), QStringLiteral("aIrtra"),
                               QStringLiteral("aIntecap")};

// An amount as the templates' mask "###,##0.00;(###,##0.00);0.00" writes it.
QString amountText(double value)
{
    // Works on the absolute value, so the parentheses of a negative are added only once, at the
    // end.
    QString digits = QString::number(qAbs(value), 'f', 2);
    // Inserts a comma every three digits, moving left from the decimal point. For example,
    // "1234567.50" becomes "1234,567.50" and then "1,234,567.50". For "123456.00" the loop stops
    // at i == 0, so no comma leads.
    for (qsizetype i = digits.indexOf(QLatin1Char('.')) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    // Negatives go in parentheses, as in the mask's second section; zero gives "0.00".
    return value < 0 ? QLatin1Char('(') + digits + QLatin1Char(')') : digits;
}

// A summary sum field's horizontal place and width, plus the expression it adds up.
struct SumField {
    double left = 0, width = 0;   // template units
    QString expression;
};

// The page margin, in millimetres, and the page footer's height, in template units. The test uses
// them to limit where a grand total can be printed.
struct TemplateTotals {
    double marginMm = 0;
    double footerHeight = 0;
    QList<SumField> sums;
};

// The sum fields of a template's summary band, where the grand totals are.
TemplateTotals summarySums(const QString &path)
{
    // An unreadable file returns no sums, and the caller's check for at least one sum then fails.
    TemplateTotals t;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return t;
    QXmlStreamReader xml(&file);
    bool inSummary = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto a = xml.attributes();
        if (xml.isStartElement() && xml.name() == u"report")
            t.marginMm = a.value(QLatin1String("margins")).toString().section(QLatin1Char(' '), 0, 0).toDouble();
        if (xml.isStartElement() && xml.name() == u"pageFooter")
            t.footerHeight = a.value(QLatin1String("height")).toDouble();
        // The end element has the same name and isn't a start element, so this turns inSummary off
        // when the band closes.
        if (xml.name() == u"summary")
            inSummary = xml.isStartElement();
        // Only fields whose aggregate is sum and that lie inside the summary band are collected;
        // sums in group bands are ignored.
        if (inSummary && xml.isStartElement() && xml.name() == u"field" && a.value(QLatin1String("aggregate")) == u"sum")
            t.sums.append({a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("w")).toDouble(), a.value(QLatin1String("expr")).toString()});
    }
    // Sums come back in document order.
    return t;
}

// A template expression in SQL over the rows the report adds up: calculated fields by the
// stored columns they show, "centavos(x)" as x to cents.
QString sqlOf(QString expression, const QMap<QString, QString> &calculated)
{
    // Matches only an argument without parentheses, so a nested call inside centavos(...) is left
    // as it is.
    static const QRegularExpression cents(QStringLiteral("centavos\\(([^()]*)\\)"));
    expression.replace(cents, QStringLiteral("ROUND(\\1, 2)"));
    // Replaces each calculated name as a whole word, in ascending key order, with its SQL in
    // parentheses. For example, "cLab" becomes "(ROUND(oLab + aLab, 2))", and the parentheses keep
    // the operator precedence of the template expression.
    for (auto it = calculated.begin(); it != calculated.end(); ++it)
        expression.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(it.key())), QLatin1Char('(') + it.value() + QLatin1Char(')'));
    return expression;
}

} // namespace

void TestPrintedTotals::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    TestCompany &c = *m_company;
    c.exec(QStringLiteral("UPDATE Datos SET RazonSocial = 'Empresa de Totales, S.A.'"));
    const int norte = c.addDepartment(QStringLiteral("Norte"), 1), sur = c.addDepartment(QStringLiteral("Sur"), 2);
    const int jefe = c.addPosition(QStringLiteral("Jefe"), 1), auxiliar = c.addPosition(QStringLiteral("Auxiliar"), 2);
    // Every employee gets the largest salary and bonus, so the active staff report also sums
    // amounts at the column limit. The entries in more are inserted over these defaults.
    auto employee = [&](const char *surname, int dept, int pos, const QVariantMap &more = {}) {
        QVariantMap row{{QStringLiteral("apellido"), QString::fromLatin1(surname)}, {QStringLiteral("nombre"), QStringLiteral("Ana")},
                        {QStringLiteral("DEPTO"), dept}, {QStringLiteral("PUESTO"), pos}, {QStringLiteral("PUESTOJEFE"), jefe},
                        {QStringLiteral("Sueldos"), kLargest}, {QStringLiteral("Bonificacion"), kLargest}};
        row.insert(more);
        return c.addEmployee(row);
    };
    ids.first = employee("Alto", norte, jefe);
    const int second = employee("Bajo", sur, auxiliar);

    // Two lines with every amount as large as a line takes: totals of up to fifteen digits.
    ids.big = c.addPayroll({{QStringLiteral("FECHA"), QDate(2026, 3, 31).startOfDay()}, {QStringLiteral("Anio"), 2026},
                            {QStringLiteral("Mes"), 3}, {QStringLiteral("Titulo_Planilla"), QStringLiteral("Marzo")}});
    // Each line gets every adjustment of -0.01, so sums of quota plus adjustment must also print
    // whole.
    for (int worker : {ids.first, second}) {
        QVariantMap line{{QStringLiteral("PLAID"), ids.big}, {QStringLiteral("PERSONAL"), worker}};
        for (const QString &column : kMoneyColumns)
            line.insert(column, kLargestLine);
        for (const QString &column : kAdjustments)
            line.insert(column, -0.01);
        c.addPayrollLine(line);
    }

    // A line after the quota correction, its stored figures agreeing: the labour quota less a
    // cent, employer quotas moved by a cent, and a savings-fund deduction.
    ids.adjustedWorker = employee("Ajuste", norte, auxiliar,
                                  {{QStringLiteral("CedulaVecindad"), QStringLiteral("2456789010101")},
                                   {QStringLiteral("NoCedulaDoc"), QStringLiteral("LIC-778")}});
    ids.adjusted = c.addPayroll({{QStringLiteral("FECHA"), QDate(2026, 11, 30).startOfDay()}, {QStringLiteral("Anio"), 2026},
                                 {QStringLiteral("Mes"), 11}});
    // The stored figures agree. Deducido is 253.57 + 100.00 = 353.57, and onet is 5,500.00 −
    // 353.57 = 5,146.43. oPat is 586.85 + 55.00 + 55.00 = 696.85, before the adjustments.
    c.addPayrollLine({{QStringLiteral("PLAID"), ids.adjusted}, {QStringLiteral("PERSONAL"), ids.adjustedWorker},
                      {QStringLiteral("iBase"), 5500.0}, {QStringLiteral("oOrdi"), 5500.0}, {QStringLiteral("oBruto"), 5500.0},
                      {QStringLiteral("Devengado"), 5500.0}, {QStringLiteral("oLab"), 253.58}, {QStringLiteral("aLab"), -0.01},
                      {QStringLiteral("Caja_Ahorro"), 100.0}, {QStringLiteral("Deducido"), 353.57},
                      {QStringLiteral("onet"), 5146.43}, {QStringLiteral("Igss"), 586.85}, {QStringLiteral("aPat"), 0.01},
                      {QStringLiteral("Irtra"), 55.0}, {QStringLiteral("aIrtra"), -0.01}, {QStringLiteral("Intecap"), 55.0},
                      {QStringLiteral("oPat"), 696.85}});

    // Other bonuses earned (300.00), which the book has no column for: its total earned less
    // deducted is still the net paid.
    ids.bonusWorker = employee("Bono", sur, auxiliar);
    const int october = c.addPayroll({{QStringLiteral("FECHA"), QDate(2026, 10, 31).startOfDay()}, {QStringLiteral("Anio"), 2026},
                                      {QStringLiteral("Mes"), 10}});
    // Devengado is 5,500.00 + 300.00 = 5,800.00, Deducido is 265.65 + 100.00 = 365.65, and onet is
    // 5,800.00 − 365.65 = 5,434.35.
    c.addPayrollLine({{QStringLiteral("PLAID"), october}, {QStringLiteral("PERSONAL"), ids.bonusWorker},
                      {QStringLiteral("iBase"), 5500.0}, {QStringLiteral("oOrdi"), 5500.0}, {QStringLiteral("oBruto"), 5500.0},
                      {QStringLiteral("iOtBonifi"), 300.0}, {QStringLiteral("Devengado"), 5800.0}, {QStringLiteral("oLab"), 265.65},
                      {QStringLiteral("Caja_Ahorro"), 100.0}, {QStringLiteral("Deducido"), 365.65}, {QStringLiteral("onet"), 5434.35}});

    // A Bono 14 base of an exact half cent (25,987.50 / 12 = 2,165.625): to cents, halves to even,
    // as the bonus payroll pays it.
    ids.halfCent = c.addPayroll({{QStringLiteral("FECHA"), QDate(2026, 4, 30).startOfDay()}, {QStringLiteral("Anio"), 2026},
                                 {QStringLiteral("Mes"), 4}});
    c.addPayrollLine({{QStringLiteral("PLAID"), ids.halfCent}, {QStringLiteral("PERSONAL"), ids.bonusWorker},
                      {QStringLiteral("oOrdi"), 25987.50}});

    m_datos = DataStartup::createDatos1();
    // Templates are looked up under this directory, so PAGORA_SOURCE_DIR must be set for the tests
    // to find them.
    m_datos->DirectorioArranque = qEnvironmentVariable("PAGORA_SOURCE_DIR") + QLatin1Char('/');
    m_datos->connect(c.settings());
    // The report module is created by these hooks, so module<Tdr1>() is only asked for after them.
    m_datos->runServerReadyHooks();
    m_dr1 = m_datos->module<Tdr1>();
    QVERIFY(m_dr1);
    m_pdf = m_dir.filePath(QStringLiteral("reporte.pdf"));
    // Replaces showing the report with rendering it to m_pdf; the title is ignored here.
    m_dr1->setPresenter([this](Tdr1 &module, const QString &) { module.rpt.renderPdf(m_pdf); });
}

void TestPrintedTotals::cleanupTestCase()
{
    // The data layer is released before the company whose settings it connected with.
    m_datos.reset();
    m_company.reset();
}

void TestPrintedTotals::summaryTotalsPrintWhole_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Print>("print");
    // The rows the report adds up, and the stored columns its calculated fields show.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<Calculated>("calculated");
    // Appended to a SELECT SUM(...), so each row's sum runs over the two big lines.
    const QString bigLines = QStringLiteral("FROM detpla WHERE PLAID = %1").arg(ids.big);
    // For templates whose sum fields name stored columns directly.
    const QMap<QString, QString> none;
    // Calculated fields of these sheets, given as the stored columns they show.
    const QMap<QString, QString> sheet{{QStringLiteral("cOrdi"), QStringLiteral("oOrdi")},
                                       {QStringLiteral("cExtra"), QStringLiteral("oExtra")},
                                       {QStringLiteral("cLab"), QStringLiteral("ROUND(oLab + aLab, 2)")},
                                       {QStringLiteral("dev"), QStringLiteral("Devengado")},
                                       {QStringLiteral("ded"), QStringLiteral("Deducido")},
                                       {QStringLiteral("net"), QStringLiteral("onet")}};
    auto row = [&](const char *file, Print print, const QString &rows, const QMap<QString, QString> &calc) {
        QTest::newRow(file) << QString::fromLatin1(file) << print << rows << calc;
    };
    row("planillaf1.xml", [](Tdr1 &m, const TestTotalsIds &i) { m.print_planilla1(i.big); }, bigLines, none);
    row("planillaf2.xml", [](Tdr1 &m, const TestTotalsIds &i) { m.print_planilla2(i.big); }, bigLines, none);
    row("planillaf3.xml", [](Tdr1 &m, const TestTotalsIds &i) { m.print_planilla3(i.big); }, bigLines, sheet);
    row("planillafdep.xml", [](Tdr1 &m, const TestTotalsIds &i) { m.print_planillaDep(i.big); }, bigLines, none);
    row("planillafpts.xml", [](Tdr1 &m, const TestTotalsIds &i) { m.print_planillaPts(i.big); }, bigLines, none);
    row("rptPlanillaBono14.xml", [](Tdr1 &m, const TestTotalsIds &i) { m.print_planilla_bono14(i.big); }, bigLines, sheet);
    // March of the bonus year is the ninth month of the base.
    QMap<QString, QString> base{{QStringLiteral("m09"), QStringLiteral("oOrdi")}, {QStringLiteral("stotal"), QStringLiteral("oOrdi")},
                                {QStringLiteral("bono14"), QStringLiteral("oOrdi / 12")}};
    // Every base month but March is zero for these lines, so its sum is 0.
    for (int m = 1; m <= 12; ++m)
        if (m != 9)
            base.insert(QStringLiteral("m%1").arg(m, 2, 10, QLatin1Char('0')), QStringLiteral("0"));
    row("rptBaseCalculoBono14.xml",
        [](Tdr1 &m, const TestTotalsIds &i) { m.print_base_caculo_bono14(i.big, 2026, QDate(2025, 7, 1), QDate(2026, 6, 30)); },
        bigLines, base);
    // The history adds up all lines of the first employee; only the big payroll has one.
    row("rptHistoriaSalarial.xml", [](Tdr1 &m, const TestTotalsIds &i) { m.print_historia_salarial(i.first); },
        QStringLiteral("FROM detpla WHERE PERSONAL = %1").arg(ids.first), none);
    row("rptCajaAhorro.xml", [](Tdr1 &m, const TestTotalsIds &i) { m.print_caja_ahorro(i.big); },
        bigLines + QStringLiteral(" AND Caja_Ahorro > 0"), none);
    // Sums over the employees still working, each with the largest salary and bonus.
    row("rptPersonalActivoxDepto.xml", [](Tdr1 &m, const TestTotalsIds &) { m.print_personal_activoxdepto(); },
        QStringLiteral("FROM pers WHERE Laborando = 1"), none);
}

void TestPrintedTotals::summaryTotalsPrintWhole()
{
    QFETCH(QString, file);
    QFETCH(Print, print);
    QFETCH(QString, rows);
    QFETCH(Calculated, calculated);
    // The template is read from the path the module itself uses, so the test checks the same file
    // that gets printed.
    const TemplateTotals t = summarySums(m_dr1->templatePath(file));
    QVERIFY2(!t.sums.isEmpty(), qPrintable(file));
    QFile::remove(m_pdf);
    print(*m_dr1, ids);
    const int last = pdfPageCount(m_pdf) - 1;
    const QList<PdfWord> words = pdfWords(m_pdf);
    // Millimetres to points, for example 10 mm → 10 / 25.4 × 72 ≈ 28.35 pt.
    const double margin = t.marginMm / 25.4 * 72;
    // Each template unit is taken as 0.75 point. With a page height of 792, a margin of 28.35 and
    // a footer of 40 units, footerTop is 792 − 28.35 − 30 = 733.65.
    const double footerTop = pdfPage(m_pdf, last + 1, 72).height() - margin - t.footerHeight * 0.75;
    // Accepts a minus sign or parentheses, commas, dots and an ellipsis. A total cut short by its
    // field still counts as a number and fails the comparison, instead of being skipped.
    static const QRegularExpression numeric(QStringLiteral("^[-(]?[0-9][0-9,.…]*\\)?$"));
    for (const SumField &f : t.sums) {
        // Recomputes the total from the stored rows with the template's own expression, so the
        // expected text never depends on the renderer.
        const double sum = m_company->scalar(QStringLiteral("SELECT SUM(%1) ").arg(sqlOf(f.expression, calculated))
                                             + rows).toDouble();
        // The lowest number printed in the field's column above the page footer: the grand total.
        const double left = margin + f.left * 0.75, right = left + f.width * 0.75;
        PdfWord lowest;
        for (const PdfWord &w : words)
            if (w.page == last && w.box.center().x() > left && w.box.center().x() < right && w.box.bottom() < footerTop
                && numeric.match(w.text).hasMatch() && w.box.top() >= lowest.box.top())
                lowest = w;
        const QString shown = lowest.text;
        // An exact text match, so a rounded, truncated or wrapped total fails.
        QVERIFY2(shown == amountText(sum), qPrintable(QStringLiteral("%1 %2: %3 printed, %4 stored")
                                                          .arg(file, f.expression, shown, amountText(sum))));
    }
}

void TestPrintedTotals::adjustedLineReadsTheSameEverywhere_data()
{
    QTest::addColumn<Print>("print");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    // Labour quota 253.58 - 0.01, deductions with the savings fund, earned less deducted.
    const QStringList worker{QStringLiteral("253.57"), QStringLiteral("353.57"), QStringLiteral("5,146.43"),
                             QStringLiteral("5,500.00")};
    // Employer quotas with their cents: 586.85 + 0.01 = 586.86 and 55.00 − 0.01 = 54.99; Intecap
    // stays 55.00.
    const QStringList employer{QStringLiteral("586.86"), QStringLiteral("54.99"), QStringLiteral("55.00")};
    // 253.58 is the unadjusted quota and 253.56 is a doubly adjusted one. 5,246.43 is the net
    // without the savings deduction (5,500.00 − 253.57). 696.85 and 586.85 are the unadjusted
    // employer figures.
    const QStringList wrong{QStringLiteral("253.58"), QStringLiteral("253.56"), QStringLiteral("5,246.43"),
                            QStringLiteral("696.85"), QStringLiteral("586.85")};
    // The receipt must also show the savings deduction and the DPI. It must not show the license
    // number or the word "colectivos".
    QTest::newRow("receipt") << Print([](Tdr1 &m, const TestTotalsIds &i) { m.print_Recibo1(i.adjusted, 0, Tdr1::allLines); })
                             << worker + QStringList{QStringLiteral("100.00"), QStringLiteral("DPI: 2456789010101"),
                                                     QStringLiteral("Descuentos Colegio")}
                             << wrong + QStringList{QStringLiteral("LIC-778"), QStringLiteral("colectivos")};
    QTest::newRow("sheet 1") << Print([](Tdr1 &m, const TestTotalsIds &i) { m.print_planilla1(i.adjusted); })
                             << worker + employer << wrong;
    QTest::newRow("sheet 2") << Print([](Tdr1 &m, const TestTotalsIds &i) { m.print_planilla2(i.adjusted); })
                             << worker << wrong;
    QTest::newRow("sheet 3") << Print([](Tdr1 &m, const TestTotalsIds &i) { m.print_planilla3(i.adjusted); })
                             << worker + employer << wrong;
    QTest::newRow("by department") << Print([](Tdr1 &m, const TestTotalsIds &i) { m.print_planillaDep(i.adjusted); })
                                   << worker + employer << wrong;
    QTest::newRow("by position") << Print([](Tdr1 &m, const TestTotalsIds &i) { m.print_planillaPts(i.adjusted); })
                                 << worker + employer << wrong;
    QTest::newRow("salary book") << Print([](Tdr1 &m, const TestTotalsIds &i) {
        m.print_LibroSalariosContenido(i.adjustedWorker, 2026, 1000000, 0);
    }) << worker << wrong;
    // 5,134.35 would be the net with the 300.00 bonus subtracted instead of included in the
    // earnings.
    QTest::newRow("salary book with other bonuses") << Print([](Tdr1 &m, const TestTotalsIds &i) {
        m.print_LibroSalariosContenido(i.bonusWorker, 2026, 1000000, 0);
    }) << QStringList{QStringLiteral("5,800.00"), QStringLiteral("365.65"), QStringLiteral("5,434.35"),
                      // its columns add up: 5,500.00 + 300.00 others earned; 265.65 + 100.00 other deductions
                      QStringLiteral("300.00"), QStringLiteral("100.00")}
       << QStringList{QStringLiteral("5,134.35")};
    // Rounding the half cent up would print 2,165.63.
    QTest::newRow("Bono 14 base of a half cent") << Print([](Tdr1 &m, const TestTotalsIds &i) {
        m.print_base_caculo_bono14(i.halfCent, 2026, QDate(2025, 7, 1), QDate(2026, 6, 30));
    }) << QStringList{QStringLiteral("2,165.62")} << QStringList{QStringLiteral("2,165.63")};
}

void TestPrintedTotals::adjustedLineReadsTheSameEverywhere()
{
    QFETCH(Print, print);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    QFile::remove(m_pdf);
    print(*m_dr1, ids);
    // Padding makes the first and last words of the page match the space-bounded search too. Only
    // the first page is read.
    const QString text = QLatin1Char(' ') + pdfPageText(m_pdf, 0) + QLatin1Char(' ');
    for (const QString &s : shown)
        QVERIFY2(text.contains(QLatin1Char(' ') + s + QLatin1Char(' ')), qPrintable(s + QStringLiteral(" not in: ") + text));
    for (const QString &s : absent)
        QVERIFY2(!text.contains(QLatin1Char(' ') + s + QLatin1Char(' ')), qPrintable(s + QStringLiteral(" in: ") + text));
}

QTEST_MAIN(TestPrintedTotals)
#include "tst_printed_totals.moc"
