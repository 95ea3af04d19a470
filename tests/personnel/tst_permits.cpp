/*
 * Exercises the permit rules and the two permit reports against one test company built once in
 * initTestCase, with two employees and two users. Before each test, init signs in with both rights
 * and empties the permisos table, so every test starts with no permits. addPermit inserts rows
 * straight into the table; PermitRules::loadPermits reads them into the shared QPermi dataset,
 * where they are edited and then checked both there and by direct SQL. The report tests redirect
 * the program's presenter into one PDF in a temporary directory, read its text and word boxes, and
 * use besideWord to find the value printed next to a label.
 */
#include "personnel/data/permit_rules.h"
#include "reports/data/permit_reports.h"
#include "reports/data/tdr1.h"
#include "store/datos1.h"
#include "store/user_error.h"
#include "program_fixture.h"
#include "reports/report_test_helpers.h"
#include "test_company.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// The nearest word on the same line as `anchor`, to its right (or left).
QString besideWord(const QList<PdfWord> &words, const QString &anchor, bool right)
{
    // Candidates must share the anchor's page and have a vertical centre within 3 units of the
    // anchor's. The gap is measured from the anchor's facing edge, and the smallest non-negative
    // gap wins. Example: with the anchor's right edge at 100, a word starting at 104 (gap 4) beats
    // one at 150 (gap 54). The anchor itself has a gap of minus its width, so it is skipped.
    const PdfWord a = findWord(words, anchor);
    QString best;
    double distance = 1e9;
    for (const PdfWord &w : words) {
        if (w.page != a.page || std::abs(w.box.center().y() - a.box.center().y()) > 3)
            continue;
        const double d = right ? w.box.left() - a.box.right() : a.box.left() - w.box.right();
        // The -0.5 allowance lets a word that touches or barely overlaps the anchor still count.
        if (d > -0.5 && d < distance) {
            distance = d;
            best = w.text;
        }
    }
    // Empty when nothing stands on that side of the anchor on its line.
    return best;
}

// Compared verbatim with UserError::message(), so it must match the program's text exactly.
const QString rightsText = QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
const QString password = QStringLiteral("clave-permisos");
}

// The shared permits dataset with the program's rules, on a small company: whole-day ranges,
// the defaults and the save rule, right 15, and the two permit reports drawn to PDF.
class TestPermits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void dayNumbers_data();
    void dayNumbers();
    void rangeComparesWholeDays();
    void newPermitTakesTheDefaults();
    void saveSetsTheDayAndCapitalisesTheAuthoriser_data();
    void saveSetsTheDayAndCapitalisesTheAuthoriser();
    void permitWithoutDateKeepsNoDay();
    void kindDecidesThePay_data();
    void kindDecidesThePay();
    void changesNeedRightFifteen_data();
    void changesNeedRightFifteen();
    void employeeEventsReport();
    void employeeEventsReportWithoutPermits();
    void rangeReportListsEveryEmployee();

private:
    // Returns the new row's ID. Hora and AutorizadoPor always get the same fixed values, so tests
    // vary only the employee, date and reason.
    int addPermit(int employee, const QDateTime &when, const QString &reason = QString());
    // Ana's card and today's permits loaded, and a new permit started on them.
    Dataset &newPermitOfAna();
    void signInAs(const QString &user);

    // Built once per run; the employees and users added to it live through every test.
    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<TDatos1> m_datos;
    // Taken from m_datos in initTestCase, so it is used only while m_datos exists.
    Tdr1 *m_dr1 = nullptr;
    QTemporaryDir m_dir;
    // The one file every report overwrites, so each report test reads only its own output.
    QString m_pdf;
    // Titles handed to the presenter, cleared by init; a report test expecting one title proves it
    // printed exactly once.
    QStringList m_titles;
    int m_ana = 0;
    int m_luis = 0;
};

void TestPermits::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    m_company->addUser(QStringLiteral("TODO"), password, false, {14, 15});
    m_company->addUser(QStringLiteral("LECTOR"), password, false, {14});
    m_datos = DataStartup::createDatos1();
    // Set before connecting, from the PAGORA_SOURCE_DIR environment variable with a trailing slash
    // added.
    m_datos->DirectorioArranque = qEnvironmentVariable("PAGORA_SOURCE_DIR") + QLatin1Char('/');
    m_datos->connect(m_company->settings());
    // The report module is looked up only after the connection and the ready hooks have run.
    m_datos->runServerReadyHooks();
    m_dr1 = m_datos->module<Tdr1>();
    QVERIFY(m_dr1);
    m_pdf = m_dir.filePath(QStringLiteral("permisos.pdf"));
    // Replaces on-screen presentation: the title is recorded and the report is rendered to m_pdf.
    m_dr1->setPresenter([this](Tdr1 &module, const QString &title) {
        m_titles << title;
        module.rpt.renderPdf(m_pdf);
    });
    const int sales = m_company->addDepartment(QStringLiteral("Ventas"));
    const int clerk = m_company->addPosition(QStringLiteral("Vendedor"));
    // Only m_ana has a department and position, which the employee events report prints beside her
    // name.
    m_ana = m_company->addEmployee({{"apellido", "Pérez"}, {"nombre", "Ana"}, {"DEPTO", sales}, {"PUESTO", clerk}});
    // m_luis has permits in the same days in several tests, to show that filtering by employee
    // works.
    m_luis = m_company->addEmployee({{"apellido", "Alvarez"}, {"nombre", "Luis"}});
}

void TestPermits::cleanupTestCase()
{
    // The data module goes before the company whose settings it connected to.
    m_datos.reset();
    m_company.reset();
}

void TestPermits::init()
{
    // Restores full rights, since changesNeedRightFifteen leaves LECTOR signed in.
    signInAs(QStringLiteral("TODO"));
    m_company->exec(QStringLiteral("DELETE FROM permisos"));
    // Closed so that rows loaded by the previous test don't linger after the table is emptied.
    m_datos->QPermi.close();
    m_titles.clear();
}

void TestPermits::signInAs(const QString &user)
{
    QVERIFY(m_datos->signIn(user, password));
}

int TestPermits::addPermit(int employee, const QDateTime &when, const QString &reason)
{
    return m_company->insertRow(QStringLiteral("permisos"),
                                {{QStringLiteral("CodPersonal"), employee}, {QStringLiteral("Fecha"), when},
                                 {QStringLiteral("Motivo"), reason}, {QStringLiteral("Hora"), QStringLiteral("2 horas")},
                                 {QStringLiteral("AutorizadoPor"), QStringLiteral("GERENCIA")}});
}

void TestPermits::dayNumbers_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("number");
    // The day number reads as year, month and day digits: 2024-03-05 gives 2024×10000 + 3×100 + 5
    // = 20240305.
    QTest::newRow("5 March 2024") << QDate(2024, 3, 5) << 20240305;
    QTest::newRow("31 December") << QDate(2023, 12, 31) << 20231231;
    QTest::newRow("29 February") << QDate(2024, 2, 29) << 20240229;
    // An invalid (null) date gives 0 rather than a number.
    QTest::newRow("no date") << QDate() << 0;
}

void TestPermits::dayNumbers()
{
    QFETCH(QDate, date);
    QFETCH(int, number);
    QCOMPARE(PermitRules::dayNumber(date), number);
}

void TestPermits::rangeComparesWholeDays()
{
    // Late on the range's last day, still inside: the range compares whole days, not times.
    const int late = addPermit(m_ana, QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
    const int first = addPermit(m_ana, QDate(2024, 3, 1).startOfDay());
    // Midnight of the day after the range and 23:59 of the day before both fall outside it.
    addPermit(m_ana, QDate(2024, 3, 6).startOfDay());
    addPermit(m_ana, QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
    // Inside the range but for the other employee, so it must not be loaded.
    addPermit(m_luis, QDate(2024, 3, 2).startOfDay());
    PermitRules::loadPermits(*m_datos, m_ana, QDate(2024, 3, 1), QDate(2024, 3, 5));
    Dataset &permits = m_datos->QPermi;
    // Only the 1 March and 5 March rows remain, ordered by date, so `first` comes before `late`.
    QCOMPARE(permits.recordCount(), 2);
    QCOMPARE(permits.field(QStringLiteral("ID")).asInt(), first);
    permits.next();
    QCOMPARE(permits.field(QStringLiteral("ID")).asInt(), late);
    // iFe is the day number of the row's Fecha, here 20240305.
    QCOMPARE(permits.field(QStringLiteral("iFe")).asInt(), 20240305);
}

Dataset &TestPermits::newPermitOfAna()
{
    m_datos->Pers.close();
    // Pers stands on m_ana so that the new permit takes her code as CodPersonal.
    m_datos->Pers.setParam(QStringLiteral("codemp"), m_ana);
    m_datos->Pers.open();
    PermitRules::loadPermits(*m_datos, m_ana, QDate::currentDate(), QDate::currentDate());
    Dataset &permits = m_datos->QPermi;
    // Left in insert state; callers fill or change fields and then post.
    permits.insert();
    return permits;
}

void TestPermits::newPermitTakesTheDefaults()
{
    Dataset &permits = newPermitOfAna();
    const QDate today = QDate::currentDate();
    QCOMPARE(permits.field(QStringLiteral("Fecha")).asDate(), today);
    // A new permit starts paid, with kind G and category 0, dated today with its year, month and
    // day split out.
    QCOMPARE(permits.field(QStringLiteral("GoceDeSalario")).asInt(), 1);
    QCOMPARE(permits.field(QStringLiteral("Anio")).asInt(), today.year());
    QCOMPARE(permits.field(QStringLiteral("Mes")).asInt(), today.month());
    QCOMPARE(permits.field(QStringLiteral("Dia")).asInt(), today.day());
    QCOMPARE(permits.field(QStringLiteral("CodPersonal")).asInt(), m_ana);
    QCOMPARE(permits.field(QStringLiteral("Categoria")).asInt(), 0);
    QCOMPARE(permits.field(QStringLiteral("Tipo")).asString(), QStringLiteral("G"));
    permits.setValue(QStringLiteral("Motivo"), QStringLiteral("Trámite"));
    permits.post();
    // Counted by SQL so the check covers the stored row, not just the dataset's buffer.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM permisos WHERE CodPersonal = :c AND Tipo = 'G'"),
                               {{QStringLiteral("c"), m_ana}})
                 .toInt(),
             1);
    // Listed at once: today is within today's range.
    QCOMPARE(permits.recordCount(), 1);
    // Closed so Pers is not left open on m_ana for later tests.
    m_datos->Pers.close();
}

void TestPermits::saveSetsTheDayAndCapitalisesTheAuthoriser_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Capitalising must reach accented and non-ASCII letters too.
    QTest::newRow("accented name") << QDateTime(QDate(2024, 3, 5), QTime(9, 0)) << "josé peña" << "JOSÉ PEÑA";
    QTest::newRow("mixed case, leap day") << QDate(2024, 2, 29).startOfDay() << "María Ünal" << "MARÍA ÜNAL";
    // Text already in capitals is stored unchanged.
    QTest::newRow("already capitals") << QDate(2023, 12, 31).startOfDay() << "RRHH" << "RRHH";
}

void TestPermits::saveSetsTheDayAndCapitalisesTheAuthoriser()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // Placed on 2020-01-01 so it can be found by that day and then moved to the row's date.
    const int id = addPermit(m_ana, QDate(2020, 1, 1).startOfDay());
    PermitRules::loadPermits(*m_datos, m_ana, QDate(2020, 1, 1), QDate(2020, 1, 1));
    Dataset &permits = m_datos->QPermi;
    QCOMPARE(permits.recordCount(), 1);
    permits.edit();
    permits.setValue(QStringLiteral("Fecha"), when);
    permits.setValue(QStringLiteral("AutorizadoPor"), typed);
    // The save rule uppercases AutorizadoPor and refills Anio, Mes and Dia from the new Fecha.
    permits.post();
    const QVariantMap row{{QStringLiteral("id"), id}};
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT AutorizadoPor FROM permisos WHERE ID = :id"), row).toString(), stored);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Anio FROM permisos WHERE ID = :id"), row).toInt(), when.date().year());
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Mes FROM permisos WHERE ID = :id"), row).toInt(), when.date().month());
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Dia FROM permisos WHERE ID = :id"), row).toInt(), when.date().day());
    // Read again on its new day, with its day number.
    PermitRules::loadPermits(*m_datos, m_ana, when.date(), when.date());
    QCOMPARE(permits.recordCount(), 1);
    // The reloaded row's iFe equals the number dayNumber gives for the new date.
    QCOMPARE(permits.field(QStringLiteral("iFe")).asInt(), PermitRules::dayNumber(when.date()));
}

void TestPermits::permitWithoutDateKeepsNoDay()
{
    const int id = addPermit(m_ana, QDate(2020, 1, 1).startOfDay());
    PermitRules::loadPermits(*m_datos, m_ana, QDate(2020, 1, 1), QDate(2020, 1, 1));
    Dataset &permits = m_datos->QPermi;
    permits.edit();
    // Clears the date; the save must then leave Anio and Dia null rather than deriving them.
    permits.setValue(QStringLiteral("Fecha"), QVariant());
    permits.post();
    const QVariantMap row{{QStringLiteral("id"), id}};
    QVERIFY(m_company->scalar(QStringLiteral("SELECT Fecha FROM permisos WHERE ID = :id"), row).isNull());
    QVERIFY(m_company->scalar(QStringLiteral("SELECT Anio FROM permisos WHERE ID = :id"), row).isNull());
    QVERIFY(m_company->scalar(QStringLiteral("SELECT Dia FROM permisos WHERE ID = :id"), row).isNull());
}

// The clerk picks the kind; whether the day is paid follows from it, whatever the row held.
void TestPermits::kindDecidesThePay_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("storedPay");
    QTest::addColumn<QString>("shown");
    // Only kind G is paid; S, F and T are all stored with GoceDeSalario 0 and shown as "No".
    QTest::newRow("with pay") << "G" << 1 << "Sí";
    QTest::newRow("without pay") << "S" << 0 << "No";
    QTest::newRow("absence") << "F" << 0 << "No";
    QTest::newRow("late arrival") << "T" << 0 << "No";
}

void TestPermits::kindDecidesThePay()
{
    QFETCH(QString, kind);
    QFETCH(int, storedPay);
    QFETCH(QString, shown);
    Dataset &permits = newPermitOfAna();
    permits.setValue(QStringLiteral("Tipo"), kind);
    // Shown as it will be stored while the kind is being chosen.
    QCOMPARE(permits.field(QStringLiteral("cGoce")).asString(), shown);
    permits.post();
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT GoceDeSalario FROM permisos WHERE CodPersonal = :c"),
                               {{QStringLiteral("c"), m_ana}})
                 .toInt(),
             storedPay);
    QCOMPARE(permits.field(QStringLiteral("cGoce")).asString(), shown);
    // Changing the kind of a saved permit changes the switch with it.
    permits.edit();
    // Flips to the opposite pay: G becomes S, and any unpaid kind becomes G. For example, F (0)
    // turns into G, so 1 − 0 = 1 is expected.
    permits.setValue(QStringLiteral("Tipo"), kind == u"G" ? QStringLiteral("S") : QStringLiteral("G"));
    permits.post();
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT GoceDeSalario FROM permisos WHERE CodPersonal = :c"),
                               {{QStringLiteral("c"), m_ana}})
                 .toInt(),
             1 - storedPay);
    m_datos->Pers.close();
}

void TestPermits::changesNeedRightFifteen_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("insert") << "insert";
    QTest::newRow("edit") << "edit";
    QTest::newRow("delete") << "delete";
}

void TestPermits::changesNeedRightFifteen()
{
    QFETCH(QString, change);
    const int id = addPermit(m_ana, QDate(2024, 3, 5).startOfDay(), QStringLiteral("Original"));
    signInAs(QStringLiteral("LECTOR"));
    PermitRules::loadPermits(*m_datos, m_ana, QDate(2024, 3, 1), QDate(2024, 3, 31));
    Dataset &permits = m_datos->QPermi;
    // Each change must throw UserError; reaching QFAIL means the change was let through.
    try {
        if (change == QLatin1String("insert"))
            permits.insert();
        else if (change == QLatin1String("edit"))
            permits.edit();
        else
            permits.remove();
        QFAIL("the change went through without right 15");
    } catch (const UserError &e) {
        QCOMPARE(e.message(), rightsText);
    }
    // The refusal comes before the dataset leaves Browse, so no half-begun insert or edit remains.
    QCOMPARE(permits.state(), Dataset::Browse);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM permisos")).toInt(), 1);
    // The stored row is unchanged in both count and reason.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Motivo FROM permisos WHERE ID = :id"), {{QStringLiteral("id"), id}})
                 .toString(),
             QStringLiteral("Original"));
}

void TestPermits::employeeEventsReport()
{
    addPermit(m_ana, QDateTime(QDate(2024, 3, 5), QTime(16, 45)), QStringLiteral("Cita médica"));
    addPermit(m_ana, QDate(2024, 3, 4).startOfDay(), QStringLiteral("Trámite bancario"));
    // The day after the range and another employee's permit are both left out of the report.
    addPermit(m_ana, QDate(2024, 3, 6).startOfDay(), QStringLiteral("Fuera de rango"));
    addPermit(m_luis, QDate(2024, 3, 5).startOfDay(), QStringLiteral("Otro empleado"));
    PermitReports::printEmployeeEvents(*m_dr1, m_ana, QDate(2024, 3, 1), QDate(2024, 3, 5));
    // Exactly one presentation, with the events report's title.
    QCOMPARE(m_titles, QStringList{QStringLiteral("Registro de permisos y otros eventos de personal")});
    const QString text = pdfPageText(m_pdf, 0);
    for (const QString &expected : {QStringLiteral("Registro de permisos y otros eventos de personal"), QStringLiteral("Pérez, Ana"),
                                    QStringLiteral("Vendedor"), QStringLiteral("Ventas"), QStringLiteral("01/03/2024"),
                                    QStringLiteral("Cita médica"), QStringLiteral("Trámite bancario"), QStringLiteral("Martes")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    const QList<PdfWord> words = pdfWords(m_pdf);
    // "encontrados:" is followed by the count of permits shown, 2 here.
    QCOMPARE(besideWord(words, QStringLiteral("encontrados:"), true), QStringLiteral("2"));
    QCOMPARE(besideWord(words, QStringLiteral("Del:"), true), QStringLiteral("01/03/2024"));
    QCOMPARE(besideWord(words, QStringLiteral("Al:"), true), QStringLiteral("05/03/2024"));
    // The date stands to the left of its weekday: 4 March 2024 is a Monday.
    QCOMPARE(besideWord(words, QStringLiteral("Lunes"), false), QStringLiteral("04/03/2024"));
    QVERIFY(!text.contains(QStringLiteral("Fuera de rango")));
    QVERIFY(!text.contains(QStringLiteral("Otro empleado")));
    // By date: the 4th before the 5th.
    QVERIFY(text.indexOf(QStringLiteral("Trámite bancario")) < text.indexOf(QStringLiteral("Cita médica")));
}

void TestPermits::employeeEventsReportWithoutPermits()
{
    // With no permits the report is still printed: the employee's header and a count of 0.
    PermitReports::printEmployeeEvents(*m_dr1, m_ana, QDate(2024, 3, 1), QDate(2024, 3, 5));
    const QString text = pdfPageText(m_pdf, 0);
    QVERIFY2(text.contains(QStringLiteral("Pérez, Ana")), qPrintable(text));
    QCOMPARE(besideWord(pdfWords(m_pdf), QStringLiteral("encontrados:"), true), QStringLiteral("0"));
}

void TestPermits::rangeReportListsEveryEmployee()
{
    addPermit(m_ana, QDateTime(QDate(2024, 3, 5), QTime(8, 0)), QStringLiteral("Cita médica"));
    addPermit(m_luis, QDateTime(QDate(2024, 3, 5), QTime(7, 0)), QStringLiteral("Enfermedad"));
    // The range's first day counts, and on a different day it sorts ahead of the 5th's rows.
    addPermit(m_luis, QDate(2024, 3, 1).startOfDay(), QStringLiteral("Inicio"));
    addPermit(m_ana, QDate(2024, 3, 7).startOfDay(), QStringLiteral("Después"));
    PermitReports::printByDateRange(*m_dr1, QDate(2024, 3, 1), QDate(2024, 3, 5));
    QCOMPARE(m_titles, QStringList{QStringLiteral("Reporte de permisos de empleados")});
    const QString text = pdfPageText(m_pdf, 0);
    QVERIFY(text.contains(QStringLiteral("Reporte de permisos de empleados")));
    const QList<PdfWord> words = pdfWords(m_pdf);
    // This report writes dates with an abbreviated month name, unlike the events report.
    QCOMPARE(besideWord(words, QStringLiteral("Del:"), true), QStringLiteral("01/mar/2024"));
    QCOMPARE(besideWord(words, QStringLiteral("Al:"), true), QStringLiteral("05/mar/2024"));
    // Here the count stands to the left of its label: 3 rows, with the 7 March permit excluded.
    QCOMPARE(besideWord(words, QStringLiteral("Registros"), false), QStringLiteral("3"));
    QVERIFY(!text.contains(QStringLiteral("Después")));
    // By date, then by name on the same day.
    const int start = text.indexOf(QStringLiteral("Inicio"));
    const int luis = text.indexOf(QStringLiteral("Enfermedad"));
    const int ana = text.indexOf(QStringLiteral("Cita médica"));
    // Expected order: the 1st's row, then on the 5th the Alvarez row before the Pérez row.
    QVERIFY2(start >= 0 && start < luis && luis < ana, qPrintable(text));
}

QTEST_MAIN(TestPermits)
#include "tst_permits.moc"
