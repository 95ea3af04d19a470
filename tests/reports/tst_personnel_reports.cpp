/*
 * Tests the personnel report routines of the Tdr1 module from start to finish. initTestCase builds
 * a ReportCompany, adds two former employees, one whose boss position has been deleted and one
 * with dates near today, and sets birth dates, a photo and savings-fund amounts. It then starts a
 * TDatos1 against that database and takes its Tdr1 module. The presenter is replaced so every
 * routine writes its PDF to m_pdf. Each test runs a routine through print() and checks the
 * module's datasets, the lines of the PDF, or its pixels.
 */
#include "report_fixture_helpers.h"
#include "report_test_helpers.h"

#include "data_startup.h"
#include "reports/data/tdr1.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <cmath>

#include <functional>
#include <memory>

namespace {

// The lines of a page as drawn: words whose middles are level, left to right.
QStringList pageLines(const QString &pdf, int page = 0)
{
    // Keeps only the words of the requested page.
    QList<PdfWord> words;
    for (const PdfWord &w : pdfWords(pdf))
        if (w.page == page)
            words << w;
    // Sorting by the vertical middle makes words of one printed line neighbors, whatever their
    // font size.
    std::sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
        return a.box.center().y() < b.box.center().y();
    });
    QList<QList<PdfWord>> rows;
    for (const PdfWord &w : words) {
        // Each word is measured against the first word of the current line, not the last, so a
        // line cannot drift downward. A difference over 2.5 points starts a new line.
        if (rows.isEmpty() || std::abs(rows.last().first().box.center().y() - w.box.center().y()) > 2.5)
            rows.append(QList<PdfWord>());
        rows.last().append(w);
    }
    QStringList lines;
    for (QList<PdfWord> &row : rows) {
        std::sort(row.begin(), row.end(), [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const PdfWord &w : row)
            texts << w.text;
        lines << texts.join(QLatin1Char(' '));
    }
    return lines;
}

// A substring test, so a text can match part of a longer line, such as "Zapata, Ana" inside a
// whole detail line.
bool hasLine(const QStringList &lines, const QString &text)
{
    for (const QString &line : lines)
        if (line.contains(text))
            return true;
    return false;
}

} // namespace

// The personnel reports over the small report company plus former employees, an employee
// whose boss position was deleted, a photo and savings-fund deductions.
class TestPersonnelReports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void cardOfOneEmployee();
    void cardWithoutBossPositionIsEmpty();
    void cardDrawsThePhoto();
    void ageAndServiceByQuarterDayRule();
    void listsSelectAndOrder_data();
    void listsSelectAndOrder();
    void templatesRender_data();
    void templatesRender();
    void inactiveListTitle();
    void savingsFund();
    void savingsFundWithoutDeductions();
    void savingsFundOfAMissingPayroll();

private:
    void print(const std::function<void()> &routine);

    std::unique_ptr<ReportCompany> m_c;
    std::unique_ptr<TDatos1> m_datos;
    Tdr1 *m_dr1 = nullptr;
    QTemporaryDir m_dir;
    QString m_pdf;
    // The ids of the employees added here, besides the fixture's five.
    int m_orphan = 0, m_gomez = 0, m_herrera = 0, m_young = 0;
};

void TestPersonnelReports::initTestCase()
{
    m_c = std::make_unique<ReportCompany>();
    TestCompany &co = m_c->company;
    // The position is created and then deleted, so Luna's PUESTOJEFE points to no row. That is the
    // case cardWithoutBossPositionIsEmpty covers.
    const int gone = co.addPosition(QStringLiteral("Gerente"), 5);
    m_orphan = co.addEmployee({{QStringLiteral("apellido"), QStringLiteral("Luna")}, {QStringLiteral("nombre"), QStringLiteral("Raúl")},
                               {QStringLiteral("DEPTO"), m_c->ventas}, {QStringLiteral("PUESTO"), m_c->auxiliar},
                               {QStringLiteral("PUESTOJEFE"), gone}});
    co.exec(QStringLiteral("DELETE FROM pts WHERE PTOID = %1").arg(gone));
    // Gómez and Herrera are the two former employees. Only Gómez has CODREF and NoCuenta, so
    // Herrera's row shows them empty.
    m_gomez = co.addEmployee({{QStringLiteral("apellido"), QStringLiteral("Gómez")}, {QStringLiteral("nombre"), QStringLiteral("Pía")},
                              {QStringLiteral("Laborando"), 0}, {QStringLiteral("CODREF"), QStringLiteral("R-9")},
                              {QStringLiteral("NoCuenta"), QStringLiteral("300-1")}});
    m_herrera = co.addEmployee({{QStringLiteral("apellido"), QStringLiteral("Herrera")}, {QStringLiteral("nombre"), QStringLiteral("Juan")},
                                {QStringLiteral("Laborando"), 0}});
    // 365 days old and hired 366 days ago: the quarter-day rule gives 0 and 1 years where
    // whole calendar years would give 1 and 1.
    const QDate today = QDate::currentDate();
    m_young = co.addEmployee({{QStringLiteral("apellido"), QStringLiteral("Nuevo")}, {QStringLiteral("nombre"), QStringLiteral("Tomás")},
                              {QStringLiteral("DEPTO"), m_c->contabilidad}, {QStringLiteral("PUESTO"), m_c->auxiliar},
                              {QStringLiteral("PUESTOJEFE"), m_c->jefe},
                              {QStringLiteral("fechaNacimiento"), today.addDays(-365).startOfDay()},
                              {QStringLiteral("FechaIngreso"), today.addDays(-366).startOfDay()}});
    // Zapata is born on a leap day and is the only one with Genero, CedulaVecindad, Sueldos and
    // caja_ahorro set. Cruz's 28 February sorts just before Zapata in the birthday list.
    co.exec(QStringLiteral("UPDATE pers SET fechaNacimiento = '2000-02-29', FechaIngreso = '2015-06-01', Genero = 'F',"
                           " CedulaVecindad = 'A-1 12345', Sueldos = 2000, caja_ahorro = 75 WHERE CODEMP = %1").arg(m_c->zapata));
    co.exec(QStringLiteral("UPDATE pers SET fechaNacimiento = '1990-02-28' WHERE CODEMP = %1").arg(m_c->cruz));
    co.exec(QStringLiteral("UPDATE pers SET fechaNacimiento = '1985-12-01' WHERE CODEMP IN (%1, %2)").arg(m_c->alvarez).arg(m_c->bran));
    co.exec(QStringLiteral("UPDATE pers SET fechaNacimiento = '1980-07-15' WHERE CODEMP = %1").arg(m_c->espino));
    co.exec(QStringLiteral("UPDATE pers SET fechaNacimiento = '1999-01-05' WHERE CODEMP = %1").arg(m_orphan));
    // A dark square as the photo.
    QImage photo(120, 150, QImage::Format_RGB32);
    photo.fill(Qt::black);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG");
    // The bytes are bound through a prepared query rather than written into SQL text.
    QSqlQuery q(co.db());
    q.prepare(QStringLiteral("UPDATE pers SET Foto = :foto WHERE CODEMP = :codemp"));
    q.bindValue(QStringLiteral(":foto"), jpeg);
    q.bindValue(QStringLiteral(":codemp"), m_c->zapata);
    QVERIFY(q.exec());
    // The savings-fund amounts of the March lines are 75, 1234.5, 0.004 and -10. savingsFund
    // expects the three above zero, and a total of 75 + 1234.5 + 0.004 that shows as 1,309.50.
    co.exec(QStringLiteral("UPDATE detpla SET Caja_Ahorro = 75 WHERE DETPLAID = %1").arg(m_c->lines.value(QStringLiteral("zapata"))));
    co.exec(QStringLiteral("UPDATE detpla SET Caja_Ahorro = 1234.5 WHERE DETPLAID = %1").arg(m_c->lines.value(QStringLiteral("cruz"))));
    co.exec(QStringLiteral("UPDATE detpla SET Caja_Ahorro = 0.004 WHERE DETPLAID = %1").arg(m_c->lines.value(QStringLiteral("bran"))));
    co.exec(QStringLiteral("UPDATE detpla SET Caja_Ahorro = -10 WHERE DETPLAID = %1").arg(m_c->lines.value(QStringLiteral("alvarez"))));

    m_datos = DataStartup::createDatos1();
    // Read from the environment, with a trailing slash added, before connect.
    m_datos->DirectorioArranque = qEnvironmentVariable("PAGORA_SOURCE_DIR") + QLatin1Char('/');
    m_datos->connect(co.settings());
    m_datos->runServerReadyHooks();
    m_dr1 = m_datos->module<Tdr1>();
    QVERIFY(m_dr1);
    m_pdf = m_dir.filePath(QStringLiteral("reporte.pdf"));
    // Every print_ routine ends in the presenter. Here it only renders the module's report to
    // m_pdf, which the tests then read.
    m_dr1->setPresenter([this](Tdr1 &module, const QString &) { module.rpt.renderPdf(m_pdf); });
}

void TestPersonnelReports::cleanupTestCase()
{
    // The data module goes before the company whose database it is connected to.
    m_datos.reset();
    m_c.reset();
}

void TestPersonnelReports::print(const std::function<void()> &routine)
{
    // The old PDF is removed first, so the exists check proves that this routine wrote a new one.
    QFile::remove(m_pdf);
    routine();
    QVERIFY(QFile::exists(m_pdf));
}

void TestPersonnelReports::cardOfOneEmployee()
{
    print([&] { m_dr1->print_ficha_personal(m_c->zapata); });
    Dataset &q = m_dr1->qpers;
    QCOMPARE(q.recordCount(), 1);
    // The joins give Zapata's position, the boss position "Jefe" and the department. claborando
    // shows the active flag as "SI".
    QCOMPARE(q.value(QStringLiteral("bPuesto")).toString(), QStringLiteral("Jefe"));
    QCOMPARE(q.value(QStringLiteral("bPtsJefe")).toString(), QStringLiteral("Jefe"));
    QCOMPARE(q.value(QStringLiteral("bDepto")).toString(), QStringLiteral("Ventas"));
    QCOMPARE(q.value(QStringLiteral("claborando")).toString(), QStringLiteral("SI"));
    // The employee record's own calculated fields are declared and stay empty on the card.
    QVERIFY(q.hasField(QStringLiteral("edad")));
    QVERIFY(q.value(QStringLiteral("edad")).toString().isEmpty());
    const QString page = pdfPageText(m_pdf, 0);
    // The card shows dates as dd/MM/yyyy, Genero 'F' as "Femenino" and Sueldos 2000 as "Q
    // 2,000.00".
    for (const char *text : {"FICHA PERSONAL DEL EMPLEADO", "Zapata, Ana", "Laborando: SI", "29/02/2000", "Femenino",
                             "A-1 12345", "Q 2,000.00", "01/06/2015"})
        QVERIFY2(page.contains(QString::fromUtf8(text)), qPrintable(QString::fromUtf8(text) + QStringLiteral(" not in: ") + page));
}

void TestPersonnelReports::cardWithoutBossPositionIsEmpty()
{
    // Luna's boss position no longer exists, so the card's query finds no record and prints no
    // name.
    print([&] { m_dr1->print_ficha_personal(m_orphan); });
    QCOMPARE(m_dr1->qpers.recordCount(), 0);
    QVERIFY(!pdfPageText(m_pdf, 0).contains(QStringLiteral("Luna")));
}

void TestPersonnelReports::cardDrawsThePhoto()
{
    // The photo frame: 140 x 170 px at the right of the card's first band, 10 mm margins.
    const QRectF photoBox(485, 85, 90, 110);
    print([&] { m_dr1->print_ficha_personal(m_c->zapata); });
    const int withPhoto = darkPixels(pdfPage(m_pdf, 1, 72), photoBox, 72);
    print([&] { m_dr1->print_ficha_personal(m_c->cruz); });
    const int without = darkPixels(pdfPage(m_pdf, 1, 72), photoBox, 72);
    QVERIFY2(withPhoto > 5000, qPrintable(QString::number(withPhoto)));
    QVERIFY2(without < 500, qPrintable(QString::number(without)));
}

void TestPersonnelReports::ageAndServiceByQuarterDayRule()
{
    // 365 / 365.25 days is under one year and 366 / 365.25 is just over, so age is 0 and service
    // is 1 year.
    print([&] { m_dr1->print_ficha_personal(m_young); });
    QCOMPARE(m_dr1->qpers.value(QStringLiteral("cedad")).toInt(), 0);
    QCOMPARE(m_dr1->qpers.value(QStringLiteral("ctpo")).toInt(), 1);
    print([&] { m_dr1->print_personal_activoxdepto(); });
    Dataset &q = m_dr1->qperxdepto;
    QVERIFY(q.locate(QStringLiteral("CODEMP"), m_young));
    QCOMPARE(q.value(QStringLiteral("cedad")).toInt(), 0);
    QCOMPARE(q.value(QStringLiteral("ctpo")).toInt(), 1);
    QVERIFY(q.locate(QStringLiteral("CODEMP"), m_c->zapata));
    // The department list works out age the same way: whole days divided by 365.25, cut to an
    // integer.
    const int expected = int(QDate(2000, 2, 29).daysTo(QDate::currentDate()) / 365.25);
    QCOMPARE(q.value(QStringLiteral("cedad")).toInt(), expected);
    // No hire date: no years of service, not zero.
    m_c->company.exec(QStringLiteral("UPDATE pers SET FechaIngreso = NULL WHERE CODEMP = %1").arg(m_c->bran));
    print([&] { m_dr1->print_personal_activoxdepto(); });
    QVERIFY(q.locate(QStringLiteral("CODEMP"), m_c->bran));
    // Without a hire date, ctpo is null rather than 0.
    QVERIFY(q.value(QStringLiteral("ctpo")).isNull());
}

void TestPersonnelReports::listsSelectAndOrder_data()
{
    // Each row's function runs a routine and returns the dataset it filled. `rows` then turns that
    // dataset into "|"-joined fields.
    QTest::addColumn<std::function<Dataset &(Tdr1 &)>>("print");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("expected");
    // Only employees still working, by name. Gómez and Herrera are left out, while Luna and Nuevo
    // are in.
    QTest::newRow("active by name") << std::function<Dataset &(Tdr1 &)>([](Tdr1 &m) -> Dataset & {
        m.print_personal_activo();
        return m.qlperactivo;
    }) << QStringList{QStringLiteral("nombres")}
       << QStringList{QStringLiteral("Alvarez, Luis"), QStringLiteral("Bran, Carla"), QStringLiteral("Cruz, Dora"),
                      QStringLiteral("Espino, Eva"), QStringLiteral("Luna, Raúl"), QStringLiteral("Nuevo, Tomás"),
                      QStringLiteral("Zapata, Ana")};
    // Department hand order (Bodega, Ventas, Contabilidad), then name.
    QTest::newRow("by department") << std::function<Dataset &(Tdr1 &)>([](Tdr1 &m) -> Dataset & {
        m.print_personal_activoxdeptosSalarios();
        return m.qperxdepto;
    }) << QStringList{QStringLiteral("Departamento"), QStringLiteral("nombres")}
       << QStringList{QStringLiteral("Bodega|Bran, Carla"), QStringLiteral("Bodega|Espino, Eva"),
                      QStringLiteral("Ventas|Alvarez, Luis"), QStringLiteral("Ventas|Luna, Raúl"),
                      QStringLiteral("Ventas|Zapata, Ana"), QStringLiteral("Contabilidad|Cruz, Dora"),
                      QStringLiteral("Contabilidad|Nuevo, Tomás")};
    // Jefe comes before Auxiliar in the positions' hand order, then names in alphabetical order.
    QTest::newRow("by position") << std::function<Dataset &(Tdr1 &)>([](Tdr1 &m) -> Dataset & {
        m.print_personal_activoxpuesto();
        return m.qperxpuesto;
    }) << QStringList{QStringLiteral("Puesto"), QStringLiteral("nombres")}
       << QStringList{QStringLiteral("Jefe|Cruz, Dora"), QStringLiteral("Jefe|Zapata, Ana"),
                      QStringLiteral("Auxiliar|Alvarez, Luis"), QStringLiteral("Auxiliar|Bran, Carla"),
                      QStringLiteral("Auxiliar|Espino, Eva"), QStringLiteral("Auxiliar|Luna, Raúl"),
                      QStringLiteral("Auxiliar|Nuevo, Tomás")};
    // Birth month, then day, then name; the leap-day birthday sorts after 28 February.
    const QDate young = QDate::currentDate().addDays(-365);
    QStringList birthdays{QStringLiteral("ENERO|5|Luna, Raúl"), QStringLiteral("FEBRERO|28|Cruz, Dora"),
                          QStringLiteral("FEBRERO|29|Zapata, Ana"), QStringLiteral("JULIO|15|Espino, Eva"),
                          QStringLiteral("DICIEMBRE|1|Alvarez, Luis"), QStringLiteral("DICIEMBRE|1|Bran, Carla")};
    const QStringList monthNames{QStringLiteral("ENERO"), QStringLiteral("FEBRERO"), QStringLiteral("MARZO"), QStringLiteral("ABRIL"),
                                 QStringLiteral("MAYO"), QStringLiteral("JUNIO"), QStringLiteral("JULIO"), QStringLiteral("AGOSTO"),
                                 QStringLiteral("SEPTIEMBRE"), QStringLiteral("OCTUBRE"), QStringLiteral("NOVIEMBRE"),
                                 QStringLiteral("DICIEMBRE")};
    const QString youngRow = QStringLiteral("%1|%2|Nuevo, Tomás").arg(monthNames.value(young.month() - 1)).arg(young.day());
    int at = 0;
    // The sort key is the month's index in monthNames, the day as a number and the name, so
    // "DICIEMBRE" sorts after "JULIO" and 5 before 28.
    const auto key = [&](const QString &row) {
        const QStringList parts = row.split(QLatin1Char('|'));
        return std::make_tuple(monthNames.indexOf(parts[0]), parts[1].toInt(), parts[2]);
    };
    // Moves past every row whose key is smaller, then inserts Nuevo's row there, keeping the list
    // ordered.
    while (at < birthdays.size() && key(birthdays[at]) < key(youngRow))
        ++at;
    birthdays.insert(at, youngRow);
    QTest::newRow("birthdays") << std::function<Dataset &(Tdr1 &)>([](Tdr1 &m) -> Dataset & {
        m.print_lista_cumpleaneros();
        return m.qlcump;
    }) << QStringList{QStringLiteral("cmes"), QStringLiteral("Dia"), QStringLiteral("nombres")} << birthdays;
    // Herrera's empty CODREF and NoCuenta leave nothing between the bars.
    QTest::newRow("former staff") << std::function<Dataset &(Tdr1 &)>([](Tdr1 &m) -> Dataset & {
        m.print_personal_inactivo();
        return m.qlperinactivo;
    }) << QStringList{QStringLiteral("CODREF"), QStringLiteral("Nombres"), QStringLiteral("NoCuenta")}
       << QStringList{QStringLiteral("R-9|Gómez, Pía|300-1"), QStringLiteral("|Herrera, Juan|")};
}

void TestPersonnelReports::listsSelectAndOrder()
{
    QFETCH(std::function<Dataset &(Tdr1 &)>, print);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, expected);
    QCOMPARE(rows(print(*m_dr1), fields), expected);
}

void TestPersonnelReports::templatesRender_data()
{
    QTest::addColumn<std::function<void(Tdr1 &, const ReportCompany &)>>("print");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("absent");
    const QStringList head{QStringLiteral("Empresa de Prueba, S.A.")};
    // Every row expects the company name from the fixture, and the `absent` texts must be on no
    // line.
    QTest::newRow("active") << std::function([](Tdr1 &m, const ReportCompany &) { m.print_personal_activo(); })
                            << head + QStringList{QStringLiteral("LISTADO DE PERSONAL ACTIVO"), QStringLiteral("Zapata, Ana"),
                                                  QStringLiteral("Total empleados: 7")}
                            << QStringList{QStringLiteral("Gómez")};
    // "Sueldo" and amounts must appear here, and must not appear in the report without salaries
    // below.
    QTest::newRow("by department with salaries")
        << std::function([](Tdr1 &m, const ReportCompany &) { m.print_personal_activoxdepto(); })
        << head + QStringList{QStringLiteral("Departamento: Bodega"), QStringLiteral("Sueldo"), QStringLiteral("2,000.00"),
                              QStringLiteral("Total empleados: 7 20,000.00 1,750.00"),
                              QStringLiteral("Empleados en Bodega: 2 6,000.00 500.00")}
        << QStringList{};
    QTest::newRow("by department without salaries")
        << std::function([](Tdr1 &m, const ReportCompany &) { m.print_personal_activoxdeptosSalarios(); })
        << head + QStringList{QStringLiteral("(SIN SALARIOS)"), QStringLiteral("Departamento: Contabilidad")}
        << QStringList{QStringLiteral("Sueldo"), QStringLiteral("2,000.00")};
    QTest::newRow("by position") << std::function([](Tdr1 &m, const ReportCompany &) { m.print_personal_activoxpuesto(); })
                                 << head + QStringList{QStringLiteral("POR PUESTO"), QStringLiteral("Puesto: Jefe"),
                                                       QStringLiteral("Empleados en el puesto: 2")}
                                 << QStringList{};
    QTest::newRow("birthdays") << std::function([](Tdr1 &m, const ReportCompany &) { m.print_lista_cumpleaneros(); })
                               << head + QStringList{QStringLiteral("LISTA DE CUMPLEAÑEROS"), QStringLiteral("FEBRERO"),
                                                     QStringLiteral("29/02/2000")}
                               << QStringList{};
    QTest::newRow("payroll history")
        << std::function([](Tdr1 &m, const ReportCompany &c) { m.print_historia_salarial(c.zapata); })
        << head + QStringList{QStringLiteral("HISTORIAL SALARIAL"), QStringLiteral("Zapata, Ana"), QStringLiteral("AGOSTO"),
                              QStringLiteral("MARZO"), QStringLiteral("TOTALES")}
        << QStringList{};
}

void TestPersonnelReports::templatesRender()
{
    QFETCH(std::function<void(Tdr1 &, const ReportCompany &)>, print);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, absent);
    // The fetched local `print` hides the member function, so the member is reached through
    // `this`.
    this->print([&] { print(*m_dr1, *m_c); });
    const QStringList lines = pageLines(m_pdf);
    for (const QString &t : texts)
        QVERIFY2(hasLine(lines, t), qPrintable(t + QStringLiteral("  not in:  ") + lines.join(QStringLiteral(" / "))));
    for (const QString &t : absent)
        QVERIFY2(!hasLine(lines, t), qPrintable(t + QStringLiteral("  in:  ") + lines.join(QStringLiteral(" / "))));
}

void TestPersonnelReports::inactiveListTitle()
{
    print([&] { m_dr1->print_personal_inactivo(); });
    QStringList lines = pageLines(m_pdf);
    QVERIFY2(hasLine(lines, QStringLiteral("LISTADO DE PERSONAL INACTIVO")), qPrintable(lines.join(QStringLiteral(" / "))));
    QVERIFY(hasLine(lines, QStringLiteral("Total empleados: 2")));
    // Column headings, then Gómez's row with the code, CODREF, name and account on one printed
    // line.
    QVERIFY(hasLine(lines, QStringLiteral("Código Cod. Ref. Nombres No. Cuenta")));
    QVERIFY(hasLine(lines, QStringLiteral("%1 R-9 Gómez, Pía 300-1").arg(m_gomez)));
    // Nobody has left: the empty list keeps the inactive title and counts 0.
    m_c->company.exec(QStringLiteral("UPDATE pers SET Laborando = 1 WHERE CODEMP IN (%1, %2)").arg(m_gomez).arg(m_herrera));
    print([&] { m_dr1->print_personal_inactivo(); });
    lines = pageLines(m_pdf);
    m_c->company.exec(QStringLiteral("UPDATE pers SET Laborando = 0 WHERE CODEMP IN (%1, %2)").arg(m_gomez).arg(m_herrera));
    QCOMPARE(m_dr1->qlperinactivo.recordCount(), 0);
    QVERIFY2(hasLine(lines, QStringLiteral("LISTADO DE PERSONAL INACTIVO")), qPrintable(lines.join(QStringLiteral(" / "))));
    QVERIFY2(hasLine(lines, QStringLiteral("Total empleados: 0")), qPrintable(lines.join(QStringLiteral(" / "))));
}

void TestPersonnelReports::savingsFund()
{
    print([&] { m_dr1->print_caja_ahorro(m_c->march); });
    // Only deductions above zero, by name; a fraction of a cent still counts.
    QCOMPARE(rows(m_dr1->qcajaahorro, {QStringLiteral("Nombres"), QStringLiteral("caja_ahorro")}),
             QStringList({QStringLiteral("Bran, Carla|0.004"), QStringLiteral("Cruz, Dora|1234.5"), QStringLiteral("Zapata, Ana|75")}));
    const QStringList lines = pageLines(m_pdf);
    // Running line numbers before the employee codes; the amounts as ###,##0.00.
    for (const QString &text : {QStringLiteral("Reporte de Caja de Ahorro"), QStringLiteral("MARZO de 2024"),
                                QStringLiteral("Empresa de Prueba, S.A."),
                                QStringLiteral("No. Nombre y código de la persona Descuento Caja de Ahorro"),
                                QStringLiteral("1 %1 Bran, Carla 0.00").arg(m_c->bran),
                                QStringLiteral("2 %1 Cruz, Dora 1,234.50").arg(m_c->cruz),
                                QStringLiteral("3 %1 Zapata, Ana 75.00").arg(m_c->zapata),
                                QStringLiteral("Total Caja de Ahorro 1,309.50"), QStringLiteral("Página 1 de 1")})
        QVERIFY2(hasLine(lines, text), qPrintable(text + QStringLiteral(" not in: ") + lines.join(QStringLiteral(" / "))));
}

void TestPersonnelReports::savingsFundWithoutDeductions()
{
    // The empty payroll has no lines. Its report still prints the month heading and a total of
    // 0.00.
    print([&] { m_dr1->print_caja_ahorro(m_c->empty); });
    QCOMPARE(m_dr1->qcajaahorro.recordCount(), 0);
    const QStringList lines = pageLines(m_pdf);
    QVERIFY2(hasLine(lines, QStringLiteral("ABRIL de 2024")), qPrintable(lines.join(QStringLiteral(" / "))));
    QVERIFY2(hasLine(lines, QStringLiteral("Total Caja de Ahorro 0.00")), qPrintable(lines.join(QStringLiteral(" / "))));
}

void TestPersonnelReports::savingsFundOfAMissingPayroll()
{
    // No payroll in the fixture has this id. The routine must throw before the presenter runs, so
    // no PDF is left behind.
    QFile::remove(m_pdf);
    QVERIFY_THROWS_EXCEPTION(UserError, m_dr1->print_caja_ahorro(987654));
    QVERIFY(!QFile::exists(m_pdf));
}

QTEST_MAIN(TestPersonnelReports)
#include "tst_personnel_reports.moc"
