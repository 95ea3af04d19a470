/*
 * Runs the personnel data rules against one fresh company database and the data module every
 * program starts. initTestCase creates the company and its users and connects the module once. All
 * the test functions then share both. Each test runs as ADMIN unless it signs in as someone else,
 * and cleanup cancels and closes the shared datasets so no edit or insert carries into the next
 * test. Most tests drive a dataset through edit, insert, post or remove, then read the stored row
 * back with raw SQL, so they check what reached the table and not only what the dataset shows.
 */
#include "refusal.h"
#include "program_fixture.h"
#include "test_company.h"

#include "personnel/data/employee_import.h"
#include "personnel/data/personnel_rules.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The exact refusal every guarded operation in rightsChecks expects when the signed-in profile
// lacks the right; a refusal is compared as whole text, so any change to the message must be made
// here too.
const QString rightsText = QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");

// The text of the UserError the action throws, or "" when it succeeds.

} // namespace

// The rules on the shared personnel datasets, against a fresh company database.
class TestPersonnelRules : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs initTestCase and cleanupTestCase once around the whole class, and init and
    // cleanup around every test function and every data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void saveTrimsNamesAndRebuildsFullName_data();
    void saveTrimsNamesAndRebuildsFullName();
    void saveRefusalsInOrder_data();
    void saveRefusalsInOrder();
    void negativePayRefused_data();
    void negativePayRefused();
    void newEmployeeRowDefaults();
    void savedEmployeeIsAnnounced();

    void calculatedFields_data();
    void calculatedFields();
    void ageAtTheYearBoundary_data();
    void ageAtTheYearBoundary();
    void ageRule_data();
    void ageRule();

    void employeeDeletion_data();
    void employeeDeletion();
    void departmentDeletion_data();
    void departmentDeletion();
    void positionDeletion_data();
    void positionDeletion();

    void departmentName_data();
    void departmentName();
    void positionName_data();
    void positionName();
    void newRowsListedLast_data();
    void newRowsListedLast();
    void genderIsMOrF_data();
    void genderIsMOrF();
    void departmentVacationDays_data();
    void departmentVacationDays();
    void vacationFormatIsTheNoticesTemplate();

    void attributionStoredUpperCase();
    void subordinateRows();
    void newFormatTakesTheOpeningKind();

    void rightsChecks_data();
    void rightsChecks();
    void serverRejectionKeepsEmployeeInEdit();

private:
    // Replaces the rights used by every dataset operation that follows; a failed load fails the
    // running test.
    void signInAs(const QString &user) { QVERIFY(m_data->loadSEG(user)); }
    // Opens Pers on this employee.
    void show(int code);
    // Returns the value of one column of the row whose key column equals key, read straight from
    // the database and not through any dataset.
    QVariant column(const QString &table, const QString &column, const QString &keyColumn, int key) const;
    // Counts the rows whose key column equals key; a deleted or never-written row gives 0.
    int rowCount(const QString &table, const QString &keyColumn, int key) const;

    // Owns the test database and its users, and offers raw SQL helpers that go around every rule.
    std::unique_ptr<TestCompany> m_company;
    // The data module under test; it is shared by all test functions, so a setting one test
    // changes, such as formatFilter, must be put back by that test.
    std::unique_ptr<TDatos1> m_data;
};

// Builds the company and its users once; each user holds a set of numbered rights, and
// rightsChecks relies on these sets.
void TestPersonnelRules::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    // ADMIN gets the flag set and no list of rights; rightsChecks expects it to pass every guarded
    // operation.
    m_company->addUser(QStringLiteral("ADMIN"), QStringLiteral("x"), true);
    // NINGUNO's rights leave out 15, 3 and 18, the only rights the three single-purpose users
    // below hold, so it is refused wherever those rights are required.
    m_company->addUser(QStringLiteral("NINGUNO"), QStringLiteral("x"), false, {1, 2, 4, 5, 6, 7, 8, 14});
    m_company->addUser(QStringLiteral("PERSONAL"), QStringLiteral("x"), false, {15});
    m_company->addUser(QStringLiteral("PUESTOS"), QStringLiteral("x"), false, {3});
    m_company->addUser(QStringLiteral("DEPTOS"), QStringLiteral("x"), false, {18});
    // The data module as every program starts it, its rules installed by the start-up.
    m_data = DataStartup::createDatos1();
    m_data->connect(m_company->settings());
    // The tests below count refusals and signals exactly, so a rule that ran twice would show up
    // there.
    DataStartup::install(*m_data);   // installing twice must not double the rules
}

// Resets the data module before the company, while the database it is connected to still exists.
void TestPersonnelRules::cleanupTestCase()
{
    m_data.reset();
    m_company.reset();
}

// Signing in again before each test undoes the profile that the previous rightsChecks row switched
// to.
void TestPersonnelRules::init()
{
    signInAs(QStringLiteral("ADMIN"));
}

void TestPersonnelRules::cleanup()
{
    // Cancel comes before close for each dataset, so an insert or edit a failed or refused test
    // left open is dropped and never posted by the close.
    for (Dataset *ds : {&m_data->SuCar, &m_data->Atri, &m_data->Pers, &m_data->Deptos, &m_data->Pts, &m_data->ForVar}) {
        ds->cancel();
        ds->close();
    }
}

// Closes first so the new codemp parameter takes effect on open. If the code does not match
// exactly one row, QCOMPARE fails the test and returns from this helper only, and the caller goes
// on running.
void TestPersonnelRules::show(int code)
{
    Dataset &pers = m_data->Pers;
    pers.close();
    pers.setParam(QStringLiteral("codemp"), code);
    pers.open();
    QCOMPARE(pers.recordCount(), 1);
}

QVariant TestPersonnelRules::column(const QString &table, const QString &col, const QString &keyColumn, int key) const
{
    // The table, column and key names are spliced into the SQL text and only the key value is
    // bound, so callers may pass an expression such as DATE(Inicio_Vacaciones) as the column.
    return m_company->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(col, table, keyColumn),
                             {{QStringLiteral("k"), key}});
}

int TestPersonnelRules::rowCount(const QString &table, const QString &keyColumn, int key) const
{
    return m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :k").arg(table, keyColumn),
                             {{QStringLiteral("k"), key}})
        .toInt();
}

// ---------------------------------------------------------------------------------------------
// Saving an employee

void TestPersonnelRules::saveTrimsNamesAndRebuildsFullName_data()
{
    // Each row gives what is typed, what must be stored after trimming both ends, and the full
    // name built as surnames, comma and blank, given names; for example " Pérez" and "  Ana  "
    // store "Pérez" and "Ana" and give "Pérez, Ana".
    QTest::addColumn<QString>("surnames");
    QTest::addColumn<QString>("givenNames");
    QTest::addColumn<QString>("storedSurnames");
    QTest::addColumn<QString>("storedGivenNames");
    QTest::addColumn<QString>("fullName");
    QTest::newRow("blanks around") << " Pérez" << "  Ana  " << "Pérez" << "Ana" << "Pérez, Ana";
    QTest::newRow("compound names") << "Pérez López" << "Ana María" << "Pérez López" << "Ana María" << "Pérez López, Ana María";
    QTest::newRow("inner blanks kept") << "De  León " << " José" << "De  León" << "José" << "De  León, José";
}

void TestPersonnelRules::saveTrimsNamesAndRebuildsFullName()
{
    QFETCH(QString, surnames);
    QFETCH(QString, givenNames);
    QFETCH(QString, storedSurnames);
    QFETCH(QString, storedGivenNames);
    QFETCH(QString, fullName);
    // The employee starts with a full name of "viejo", so an unchanged full name after post would
    // fail the check rather than pass by chance.
    const int code = m_company->addEmployee({{QStringLiteral("nombres"), QStringLiteral("viejo")}});
    show(code);
    Dataset &pers = m_data->Pers;
    pers.edit();
    pers.setValue(QStringLiteral("apellido"), surnames);
    pers.setValue(QStringLiteral("nombre"), givenNames);
    pers.post();
    // The database and the calculated NomCompleto field must agree, so the rebuilt full name is
    // checked on both sides.
    QCOMPARE(column("pers", "apellido", "CODEMP", code).toString(), storedSurnames);
    QCOMPARE(column("pers", "nombre", "CODEMP", code).toString(), storedGivenNames);
    QCOMPARE(column("pers", "nombres", "CODEMP", code).toString(), fullName);
    QCOMPARE(pers.field(QStringLiteral("NomCompleto")).asString(), fullName);
}

void TestPersonnelRules::saveRefusalsInOrder_data()
{
    // Several rows break more than one rule at once, and the expected refusal is the first in this
    // order: names, position, superior position, department. For example, "names before the
    // position" empties the given names and zeroes PUESTO and DEPTO, yet expects the names
    // refusal. A zero and an empty value count alike as missing.
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("refusal");
    const QString names = PersonnelRules::blankNamesRefusal();
    const QString position = PersonnelRules::missingPositionRefusal();
    const QString boss = PersonnelRules::missingBossPositionRefusal();
    const QString dept = PersonnelRules::missingDepartmentRefusal();
    QTest::newRow("blank surnames") << QVariantMap{{"apellido", "   "}} << names;
    QTest::newRow("empty given names") << QVariantMap{{"nombre", ""}} << names;
    QTest::newRow("names before the position") << QVariantMap{{"nombre", QVariant()}, {"PUESTO", 0}, {"DEPTO", 0}} << names;
    QTest::newRow("no position, no department") << QVariantMap{{"PUESTO", 0}, {"DEPTO", 0}} << position;
    QTest::newRow("empty position") << QVariantMap{{"PUESTO", QVariant()}} << position;
    // DEPTO is zeroed too, which shows that the superior position is checked before the
    // department.
    QTest::newRow("superior position 0") << QVariantMap{{"PUESTOJEFE", 0}, {"DEPTO", 0}} << boss;
    QTest::newRow("empty superior position") << QVariantMap{{"PUESTOJEFE", QVariant()}} << boss;
    QTest::newRow("department 0") << QVariantMap{{"DEPTO", 0}} << dept;
    QTest::newRow("empty department") << QVariantMap{{"DEPTO", QVariant()}} << dept;
    // Each box holds 50 characters; with ", " between them the full name takes 102 of its 100.
    QTest::newRow("full name too long") << QVariantMap{{"apellido", QString(50, QLatin1Char('A'))}, {"nombre", QString(50, QLatin1Char('b'))}}
                                        << "Los apellidos y los nombres juntos son demasiado largos: el nombre completo admite hasta "
                                           "100 caracteres y tiene 102. Abrevie los apellidos o los nombres.";
}

void TestPersonnelRules::saveRefusalsInOrder()
{
    QFETCH(QVariantMap, values);
    QFETCH(QString, refusal);
    const int code = m_company->addEmployee();
    show(code);
    Dataset &pers = m_data->Pers;
    pers.edit();
    // Sueldos is changed on every row so the checks below can prove that no part of the refused
    // edit reached the table.
    pers.setValue(QStringLiteral("Sueldos"), 9999);
    for (auto it = values.begin(); it != values.end(); ++it)
        pers.setValue(it.key(), it.value());
    // refusalOf returns the empty string when post succeeds, so a row that is wrongly accepted
    // fails this compare instead of throwing out of the test.
    QCOMPARE(refusalOf([&] { pers.post(); }), refusal);
    // A refused post leaves the row in Edit, so the values typed are kept for the user to correct.
    QCOMPARE(pers.state(), Dataset::Edit);
    // 3000 and the full name below are the values this test expects addEmployee to store; seeing
    // them unchanged shows that the refused save wrote nothing.
    QCOMPARE(column("pers", "Sueldos", "CODEMP", code).toDouble(), 3000.0);
    QCOMPARE(column("pers", "nombres", "CODEMP", code).toString(), QStringLiteral("Pérez López, Ana María"));
}

void TestPersonnelRules::negativePayRefused_data()
{
    // Only the end of the refusal is fixed here, so the rows do not depend on how the message
    // names each field.
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("refusalEnd");
    // Each of the seven amount and day fields is tried with -5.
    for (const char *field : {"Sueldos", "Bonificacion", "otBonificacion", "DescLey", "caja_ahorro", "PerBase", "PerTrab"})
        QTest::newRow(field) << QString::fromLatin1(field) << -5.0 << QStringLiteral("no puede ser negativo ...");
    // Amounts are quetzales and centavos: a third decimal would be stored while prints round it.
    for (const char *field : {"Sueldos", "caja_ahorro"})
        QTest::newRow(qPrintable(QStringLiteral("%1 1234.567").arg(QLatin1String(field))))
            << QString::fromLatin1(field) << 1234.567 << QStringLiteral("admite hasta 2 decimales (se escribió 1234.567).");
}

// A payroll line refuses negative pay and days: the card refuses them before they are stored,
// not at the next generation.
void TestPersonnelRules::negativePayRefused()
{
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, refusalEnd);
    const int code = m_company->addEmployee();
    show(code);
    Dataset &pers = m_data->Pers;
    // The stored value is read before the edit, so the check after the refusal needs no knowledge
    // of each field's default.
    const QVariant before = column("pers", field, "CODEMP", code);
    pers.edit();
    pers.setValue(field, value);
    const QString refusal = refusalOf([&] { pers.post(); });
    QVERIFY2(refusal.endsWith(refusalEnd), qPrintable(refusal));
    QCOMPARE(pers.state(), Dataset::Edit);
    QCOMPARE(column("pers", field, "CODEMP", code), before);
    // The test cancels at once, although cleanup would cancel too.
    pers.cancel();
}

void TestPersonnelRules::newEmployeeRowDefaults()
{
    // Moving every existing department to orden 50 makes the two departments added next, with
    // orden 0 and 1, the first two rows of the list; the compare below checks that AAA PRIMERO
    // comes first.
    m_company->exec(QStringLiteral("UPDATE deptos SET orden = 50"));
    const int first = m_company->addDepartment(QStringLiteral("AAA PRIMERO"), 0);
    const int second = m_company->addDepartment(QStringLiteral("BBB SEGUNDO"), 1);
    const int position = m_company->defaultPosition();
    m_data->Deptos.open();
    QCOMPARE(m_data->Deptos.field(QStringLiteral("DEPTOID")).asInt(), first);

    Dataset &pers = m_data->Pers;
    pers.close();
    // No employee has code 0, so Pers opens empty and the insert starts from its defaults alone.
    pers.setParam(QStringLiteral("codemp"), 0);
    pers.open();
    QVERIFY(pers.isEmpty());
    pers.insert();
    const QDateTime today = QDate::currentDate().startOfDay();
    const QVariantMap expected{
        {"ESTADO", 0}, {"PUESTOJEFE", 0}, {"Sueldos", 0}, {"Laborando", 1}, {"PerTrab", 0}, {"PerBase", 0},
        {"Bonificacion", 250.0}, {"DescLey", 0}, {"DEPTO", first}, {"caja_ahorro", 0}, {"codmarcaje", 0},
        {"otBonificacion", 0},
    };
    // Values are compared as doubles, so the integer defaults and the 250.0 of Bonificacion go
    // through one check; the row tag names the field that failed.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(pers.field(it.key()).asDouble() == it.value().toDouble(), qPrintable(it.key()));
    QCOMPARE(pers.field(QStringLiteral("fechaNacimiento")).asDateTime(), today);
    QCOMPARE(pers.field(QStringLiteral("FechaIngreso")).asDateTime(), today);
    QCOMPARE(pers.field(QStringLiteral("cActivo")).asString(), QStringLiteral("Sí"));
    // Both dates default to today, so the age works out to 0 days, which gives 0.
    QCOMPARE(pers.field(QStringLiteral("edad")).asInt(), 0);

    // The superior position stays 0 until chosen, so the row cannot be saved yet.
    pers.setValue(QStringLiteral("apellido"), QStringLiteral("Nuevo"));
    pers.setValue(QStringLiteral("nombre"), QStringLiteral("Empleado"));
    pers.setValue(QStringLiteral("PUESTO"), position);
    // The first post is refused while the row stays in Insert; setting PUESTOJEFE afterwards lets
    // the same row post without being typed again.
    QCOMPARE(refusalOf([&] { pers.post(); }), PersonnelRules::missingBossPositionRefusal());
    QCOMPARE(pers.state(), Dataset::Insert);
    pers.setValue(QStringLiteral("PUESTOJEFE"), position);
    pers.post();
    // The code is read after post, once the new row has been given one; a value of 0 or less would
    // mean it was not.
    const int code = pers.field(QStringLiteral("CODEMP")).asInt();
    QVERIFY(code > 0);
    QCOMPARE(column("pers", "DEPTO", "CODEMP", code).toInt(), first);
    QCOMPARE(column("pers", "Bonificacion", "CODEMP", code).toDouble(), 250.0);
    QCOMPARE(column("pers", "nombres", "CODEMP", code).toString(), QStringLiteral("Nuevo, Empleado"));
    // The new row stays the shown employee.
    pers.refresh();
    QCOMPARE(pers.field(QStringLiteral("CODEMP")).asInt(), code);
    QCOMPARE(pers.field(QStringLiteral("bDepto")).asString(), QStringLiteral("AAA PRIMERO"));

    // The department list's current row, when a window has moved it.
    QVERIFY(m_data->Deptos.locate(QStringLiteral("DEPTOID"), second));
    pers.insert();
    QCOMPARE(pers.field(QStringLiteral("DEPTO")).asInt(), second);
    pers.cancel();
}

void TestPersonnelRules::savedEmployeeIsAnnounced()
{
    // The spy counts employeesChanged from here on: a refused post must add nothing, and a
    // successful post and a remove add one each.
    QSignalSpy changed(m_data.get(), &TDatos1::employeesChanged);
    const int code = m_company->addEmployee();
    show(code);
    Dataset &pers = m_data->Pers;
    pers.edit();
    pers.setValue(QStringLiteral("DEPTO"), 0);
    // DEPTO 0 breaks the department rule, so post throws UserError before anything is stored.
    QVERIFY_THROWS_EXCEPTION(UserError, pers.post());
    QCOMPARE(changed.count(), 0);
    pers.setValue(QStringLiteral("DEPTO"), m_company->defaultDepartment());
    pers.post();
    QCOMPARE(changed.count(), 1);
    pers.remove();
    QCOMPARE(changed.count(), 2);
}

// ---------------------------------------------------------------------------------------------
// Calculated fields

void TestPersonnelRules::calculatedFields_data()
{
    // Sexo_empleado is Masculino only for M; empty, NULL and any other letter give Femenino.
    // cActivo is Sí only when Laborando is 1, so 0 and 2 both give No.
    QTest::addColumn<QVariant>("genero");
    QTest::addColumn<int>("laborando");
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<QString>("activo");
    QTest::newRow("M") << QVariant("M") << 1 << "Masculino" << "Sí";
    QTest::newRow("F") << QVariant("F") << 0 << "Femenino" << "No";
    QTest::newRow("empty") << QVariant("") << 1 << "Femenino" << "Sí";
    QTest::newRow("NULL") << QVariant() << 0 << "Femenino" << "No";
    QTest::newRow("another letter") << QVariant("X") << 2 << "Femenino" << "No";
}

void TestPersonnelRules::calculatedFields()
{
    QFETCH(QVariant, genero);
    QFETCH(int, laborando);
    QFETCH(QString, sexo);
    QFETCH(QString, activo);
    const int code = m_company->addEmployee({{QStringLiteral("Laborando"), laborando}});
    // Genero is written with raw SQL because the save rules would refuse values such as X. NULL is
    // written bare and any other value in quotes.
    m_company->exec(QStringLiteral("UPDATE pers SET Genero = %1 WHERE CODEMP = %2")
                        .arg(genero.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + genero.toString() + QLatin1Char('\''))
                        .arg(code));
    show(code);
    Dataset &pers = m_data->Pers;
    QCOMPARE(pers.field(QStringLiteral("Sexo_empleado")).asString(), sexo);
    QCOMPARE(pers.field(QStringLiteral("cActivo")).asString(), activo);
    QCOMPARE(pers.field(QStringLiteral("NomCompleto")).asString(), QStringLiteral("Pérez López, Ana María"));
    // Assigning while editing recomputes at once.
    pers.edit();
    pers.setValue(QStringLiteral("Genero"), QStringLiteral("M"));
    QCOMPARE(pers.field(QStringLiteral("Sexo_empleado")).asString(), QStringLiteral("Masculino"));
    pers.cancel();
}

void TestPersonnelRules::ageAtTheYearBoundary_data()
{
    // The age is the day count divided by 365.25: 365 days give 0.999 and so 0, while 366 days
    // give 1.002 and so 1.
    QTest::addColumn<int>("daysBefore");
    QTest::addColumn<int>("age");
    QTest::newRow("365 days") << 365 << 0;
    QTest::newRow("366 days") << 366 << 1;
    QTest::newRow("born today") << 0 << 0;
}

void TestPersonnelRules::ageAtTheYearBoundary()
{
    QFETCH(int, daysBefore);
    QFETCH(int, age);
    // The birth date is set relative to the current date, so the expected ages hold on whatever
    // day the test runs.
    const QDate birth = QDate::currentDate().addDays(-daysBefore);
    const int code = m_company->addEmployee({{QStringLiteral("fechaNacimiento"), birth.startOfDay()}});
    show(code);
    QCOMPARE(m_data->Pers.field(QStringLiteral("edad")).asInt(), age);
}

void TestPersonnelRules::ageRule_data()
{
    // The years are the days between the dates divided by 365.25, with the fraction dropped. For
    // example, 1 Jan 2000 to 1 Jan 2030 is 10958 days, giving 30.001 and so 30, and 1 Mar 2001 to
    // 28 Feb 2005 is 1460 days, giving 3.997 and so 3.
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("age");
    QTest::newRow("365 days") << QDate(2023, 3, 1) << QDate(2024, 2, 29) << true << 0;
    QTest::newRow("366 days") << QDate(2023, 2, 28) << QDate(2024, 2, 29) << true << 1;
    QTest::newRow("30th birthday, 8 leap days") << QDate(2000, 1, 1) << QDate(2030, 1, 1) << true << 30;
    QTest::newRow("day before the 4th birthday") << QDate(2001, 3, 1) << QDate(2005, 2, 28) << true << 3;
    // 10957 days / 365.25 = 29.998: the quarter-day rule lags the calendar here.
    QTest::newRow("30th birthday, 7 leap days") << QDate(1990, 1, 1) << QDate(2020, 1, 1) << true << 29;
    // Born on a leap day: 8765 days to 28 Feb 2024 give 23.998, 8767 days to 1 Mar give 24.003.
    QTest::newRow("29 Feb birth, 28 Feb") << QDate(2000, 2, 29) << QDate(2024, 2, 28) << true << 23;
    QTest::newRow("29 Feb birth, 1 Mar") << QDate(2000, 2, 29) << QDate(2024, 3, 1) << true << 24;
    // The fraction is dropped toward zero for negative spans too: 366 days before gives -1.002 and
    // so -1, and 152 days before gives -0.416 and so 0, not -1.
    QTest::newRow("future birth date") << QDate(2025, 1, 1) << QDate(2024, 1, 1) << true << -1;
    QTest::newRow("future, within a year") << QDate(2024, 6, 1) << QDate(2024, 1, 1) << true << 0;
    // An invalid birth date makes ageInYears return false, and the test then leaves the years
    // unchecked.
    QTest::newRow("unknown birth date") << QDate() << QDate(2024, 1, 1) << false << 0;
}

void TestPersonnelRules::ageRule()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, today);
    QFETCH(bool, known);
    QFETCH(int, age);
    int years = 0;
    QCOMPARE(PersonnelRules::ageInYears(birth, today, &years), known);
    // The years are compared only when the date is known, since nothing is expected of them
    // otherwise.
    if (known)
        QCOMPARE(years, age);
}

// ---------------------------------------------------------------------------------------------
// Deletions

void TestPersonnelRules::employeeDeletion_data()
{
    // Only a payroll line blocks the deletion; clock records in regingresos and permits in
    // permisos leave the employee deletable.
    QTest::addColumn<bool>("payrollLine");
    QTest::addColumn<bool>("clockRecords");
    QTest::addColumn<bool>("permits");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("nothing else") << false << false << false << true;
    QTest::newRow("clock records and permits, no payroll lines") << false << true << true << true;
    QTest::newRow("payroll line") << true << false << false << false;
    QTest::newRow("payroll line and clock records") << true << true << false << false;
}

void TestPersonnelRules::employeeDeletion()
{
    QFETCH(bool, payrollLine);
    QFETCH(bool, clockRecords);
    QFETCH(bool, permits);
    QFETCH(bool, deleted);
    const int code = m_company->addEmployee();
    if (payrollLine) {
        // A payroll is added before its line, since the line belongs to a payroll.
        m_company->addPayroll();
        m_company->addPayrollLine();
    }
    if (clockRecords)
        m_company->insertRow(QStringLiteral("regingresos"), {{QStringLiteral("CodEmp"), code},
                                                             {QStringLiteral("Fecha"), QDate(2024, 3, 5).startOfDay()},
                                                             {QStringLiteral("Evento"), 1}});
    if (permits)
        m_company->insertRow(QStringLiteral("permisos"), {{QStringLiteral("CodPersonal"), code},
                                                          {QStringLiteral("Fecha"), QDate(2024, 3, 5).startOfDay()}});
    show(code);
    const QString refusal = refusalOf([this] { m_data->Pers.remove(); });
    QCOMPARE(refusal, deleted ? QString() : PersonnelRules::employeeInUseRefusal());
    QCOMPARE(rowCount("pers", "CODEMP", code), deleted ? 0 : 1);
    // Pers was opened on this employee alone, so after a deletion it is empty; after a refusal it
    // still shows the row.
    QCOMPARE(m_data->Pers.isEmpty(), deleted);
    // LPer must be closed after either outcome, whether the deletion was refused or carried out.
    QVERIFY(!m_data->LPer.isOpen());
}

void TestPersonnelRules::departmentDeletion_data()
{
    // Each entry adds one employee to the department with that Laborando value; an empty list adds
    // none.
    QTest::addColumn<QList<int>>("employees");   // Laborando of each employee of the department
    QTest::addColumn<bool>("deleted");
    QTest::newRow("no employees") << QList<int>{} << true;
    QTest::newRow("current employee") << QList<int>{1} << false;
    // Former employees, with Laborando 0, still block the deletion, so only a department nobody
    // was ever assigned to can be removed.
    QTest::newRow("only former employees") << QList<int>{0, 0} << false;
}

void TestPersonnelRules::departmentDeletion()
{
    QFETCH(QList<int>, employees);
    QFETCH(bool, deleted);
    const int dept = m_company->addDepartment(QStringLiteral("BORRABLE"));
    for (int laborando : employees)
        m_company->addEmployee({{QStringLiteral("DEPTO"), dept}, {QStringLiteral("Laborando"), laborando}});
    Dataset &deptos = m_data->Deptos;
    deptos.open();
    QVERIFY(deptos.locate(QStringLiteral("DEPTOID"), dept));
    QCOMPARE(refusalOf([&] { deptos.remove(); }), deleted ? QString() : PersonnelRules::departmentInUseRefusal());
    QCOMPARE(rowCount("deptos", "DEPTOID", dept), deleted ? 0 : 1);
}

void TestPersonnelRules::positionDeletion_data()
{
    QTest::addColumn<QString>("use");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("unused") << "" << true;
    QTest::newRow("an employee's position") << "PUESTO" << false;
}

void TestPersonnelRules::positionDeletion()
{
    QFETCH(QString, use);
    QFETCH(bool, deleted);
    // The position is either left unused or set as the PUESTO of a former employee, which is
    // enough to block its deletion.
    const int position = m_company->addPosition(QStringLiteral("BORRABLE"));
    if (!use.isEmpty())
        m_company->addEmployee({{use, position}, {QStringLiteral("Laborando"), 0}});
    Dataset &pts = m_data->Pts;
    pts.open();
    QVERIFY(pts.locate(QStringLiteral("PTOID"), position));
    QCOMPARE(refusalOf([&] { pts.remove(); }), deleted ? QString() : PersonnelRules::positionInUseRefusal());
    QCOMPARE(rowCount("pts", "PTOID", position), deleted ? 0 : 1);
}

// ---------------------------------------------------------------------------------------------
// Departments and positions

void TestPersonnelRules::departmentName_data()
{
    // A name of blanks or an empty name is refused; any other name is stored as typed, blanks
    // around it included, unlike position names, which are trimmed.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("only blanks") << "    " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("stored as typed") << "  Ventas Norte " << true;
}

void TestPersonnelRules::departmentName()
{
    QFETCH(QString, typed);
    QFETCH(bool, saved);
    Dataset &deptos = m_data->Deptos;
    deptos.open();
    deptos.insert();
    // A new department defaults to orden 999, which places it after any list that has been ordered
    // by hand.
    QCOMPARE(deptos.field(QStringLiteral("orden")).asInt(), 999);
    deptos.setValue(QStringLiteral("Departamento"), typed);
    QCOMPARE(refusalOf([&] { deptos.post(); }), saved ? QString() : PersonnelRules::blankDepartmentRefusal());
    // A refused row stays in Insert, and the test stops there, since nothing was stored to read
    // back.
    if (!saved) {
        QCOMPARE(deptos.state(), Dataset::Insert);
        return;
    }
    const int id = deptos.field(QStringLiteral("DEPTOID")).asInt();
    QCOMPARE(column("deptos", "Departamento", "DEPTOID", id).toString(), typed);
    QCOMPARE(column("deptos", "orden", "DEPTOID", id).toInt(), 999);
}

void TestPersonnelRules::positionName_data()
{
    // Typed names are trimmed before the blank check, so a name of blanks only trims to empty and
    // is refused.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("only blanks") << "   " << "";
    QTest::newRow("trimmed") << "  Contador General " << "Contador General";
}

void TestPersonnelRules::positionName()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Dataset &pts = m_data->Pts;
    pts.open();
    pts.insert();
    QCOMPARE(pts.field(QStringLiteral("Orden")).asInt(), 999);
    pts.setValue(QStringLiteral("Puesto"), typed);
    QCOMPARE(refusalOf([&] { pts.post(); }), stored.isEmpty() ? PersonnelRules::blankPositionRefusal() : QString());
    if (stored.isEmpty()) {
        QCOMPARE(pts.state(), Dataset::Insert);
        return;
    }
    // Both the stored column and the field the dataset shows must hold the trimmed name.
    QCOMPARE(column("pts", "Puesto", "PTOID", pts.field(QStringLiteral("PTOID")).asInt()).toString(), stored);
    QCOMPARE(pts.field(QStringLiteral("Puesto")).asString(), stored);
}

void TestPersonnelRules::newRowsListedLast_data()
{
    QTest::addColumn<bool>("positions");
    QTest::newRow("department") << false;
    QTest::newRow("position") << true;
}

void TestPersonnelRules::newRowsListedLast()
{
    QFETCH(bool, positions);
    // The same steps run on positions and on departments, which spell their order column
    // differently: Orden for positions and orden for departments.
    const QString table = positions ? QStringLiteral("pts") : QStringLiteral("deptos");
    const QString nameField = positions ? QStringLiteral("Puesto") : QStringLiteral("Departamento");
    const QString orderField = positions ? QStringLiteral("Orden") : QStringLiteral("orden");
    // A list already reordered by hand: 0, 1, 2, ...
    m_company->exec(QStringLiteral("UPDATE %1 SET %2 = 0").arg(table, orderField));
    // ZETA and YESO get orden 1, so every row in the list has an order below the 999 a new row
    // receives.
    for (const char *name : {"ZETA", "YESO"})
        positions ? m_company->addPosition(QString::fromLatin1(name), 1) : m_company->addDepartment(QString::fromLatin1(name), 1);
    Dataset &list = positions ? m_data->Pts : m_data->Deptos;
    list.open();
    // The cursor stands on the first row when the insert starts.
    list.first();
    list.insert();
    list.setValue(nameField, QStringLiteral("AAA NUEVO"));
    list.post();
    // Shown where it is stored as soon as it is saved, not where the cursor stood.
    QCOMPARE(list.field(nameField).asString(), QStringLiteral("AAA NUEVO"));
    // After post, the new row is current and is the last one: its name sorts first alphabetically,
    // but its 999 orders it after all the others.
    QCOMPARE(list.recNo(), list.recordCount());
    list.first();
    QVERIFY(list.field(nameField).asString() != QStringLiteral("AAA NUEVO"));
}

// One rule on the sex for the card and the import: the letter or the word, or nothing yet.
void TestPersonnelRules::genderIsMOrF_data()
{
    // Written values go in, and the stored letter or a refusal comes out: M or F in either case,
    // or a word that is taken to its letter; an empty value stores nothing; X and other words are
    // refused.
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("stored");   // empty with a refusal: refused
    QTest::addColumn<bool>("refused");
    QTest::newRow("M") << "M" << "M" << false;
    QTest::newRow("lower-case f") << "f" << "F" << false;
    QTest::newRow("the word") << "Femenino" << "F" << false;
    QTest::newRow("nothing chosen") << "" << "" << false;
    QTest::newRow("X") << "X" << "" << true;
    QTest::newRow("another word starting with M") << "Mujer" << "" << true;
}

void TestPersonnelRules::genderIsMOrF()
{
    QFETCH(QString, written);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    // The employee starts as M, so storing F or an empty value shows a real change.
    const int code = m_company->addEmployee({{QStringLiteral("Genero"), QStringLiteral("M")}});
    // One template serves both paths: the card fills the second placeholder with the employee's
    // name, and the import leaves it empty.
    const QString refusal = QStringLiteral("El sexo «%1»%2 no es válido: escriba M (masculino) o F (femenino).");
    // The card: a letter (the words come from spreadsheets only).
    if (written.size() <= 1) {
        show(code);
        Dataset &pers = m_data->Pers;
        pers.edit();
        pers.setValue(QStringLiteral("Genero"), written);
        const QString why = refusalOf([&pers] { pers.post(); });
        if (refused) {
            // The card's refusal names the employee by the full name addEmployee stored.
            QCOMPARE(why, refusal.arg(written, QStringLiteral(" de «Pérez López, Ana María»")));
            QCOMPARE(pers.state(), Dataset::Edit);
            pers.cancel();
        } else {
            QCOMPARE(why, QString());
            QCOMPARE(column("pers", "Genero", "CODEMP", code).toString(), stored);
        }
    }
    // The import, with the words a spreadsheet holds.
    QStringList said;
    // The first row holds the column names and the second the values, so the employee's row is
    // spreadsheet row 2; each message the import reports is collected in said.
    const EmployeeImport::Result result = EmployeeImport::importRows(
        *m_data, {{QStringLiteral("CODEMP"), QStringLiteral("Genero")}, {QString::number(code), written}}, true,
        [&said](const QString &line) { said << line; });
    if (refused) {
        QCOMPARE(result.refused, 1);
        // A refused row is reported once, prefixed with its spreadsheet row number.
        QCOMPARE(said, QStringList{QStringLiteral("Fila 2: ") + refusal.arg(written, QString())});
    } else {
        QCOMPARE(result.refused, 0);
        QCOMPARE(column("pers", "Genero", "CODEMP", code).toString(), stored);
    }
}

// Days of vacation are a count the notice prints: none below 0 or beyond a year.
void TestPersonnelRules::departmentVacationDays_data()
{
    // Vacation days must lie from 0 to 366: 0 is accepted, while -1 and 367 are refused.
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("refused");
    QTest::newRow("15") << 15 << false;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("-1") << -1 << true;
    QTest::newRow("367") << 367 << true;
}

void TestPersonnelRules::departmentVacationDays()
{
    QFETCH(int, days);
    QFETCH(bool, refused);
    // The days are in the department's name, so each row works on its own department and the
    // refusal text can be predicted.
    const int id = m_company->addDepartment(QStringLiteral("Vacaciones %1").arg(days));
    Dataset &deptos = m_data->Deptos;
    deptos.open();
    QVERIFY(deptos.locate(QStringLiteral("DEPTOID"), id));
    deptos.edit();
    deptos.setValue(QStringLiteral("Dias_Habiles"), days);
    deptos.setValue(QStringLiteral("Inicio_Vacaciones"), QDate(2025, 12, 20).startOfDay());
    const QString why = refusalOf([&deptos] { deptos.post(); });
    if (refused) {
        // QString::arg fills both %1 placeholders with the days, so -1 gives "«Vacaciones -1»" and
        // "(se escribió -1)".
        QCOMPARE(why, QStringLiteral("Los días hábiles de vacaciones del departamento «Vacaciones %1» deben ser de 0 a 366 "
                                     "(se escribió %1).")
                          .arg(days));
        QCOMPARE(deptos.state(), Dataset::Edit);
        return;
    }
    QCOMPARE(why, QString());
    QCOMPARE(column("deptos", "Dias_Habiles", "DEPTOID", id).toInt(), days);
    // The start date is compared through DATE(), so only the day counts and the stored time of day
    // does not.
    QCOMPARE(column("deptos", "DATE(Inicio_Vacaciones)", "DEPTOID", id).toDate(), QDate(2025, 12, 20));
}

// ---------------------------------------------------------------------------------------------
// Attributions, subordinates, formats

void TestPersonnelRules::attributionStoredUpperCase()
{
    const int code = m_company->addEmployee();
    show(code);
    Dataset &atri = m_data->Atri;
    atri.open();
    QVERIFY(atri.isEmpty());
    atri.insert();
    // A new attribution takes CODEMP from the employee Pers shows.
    QCOMPARE(atri.field(QStringLiteral("CODEMP")).asInt(), code);
    atri.setValue(QStringLiteral("Atribucion"), QStringLiteral("atención al cliente y cobros de año"));
    atri.post();
    const int id = atri.field(QStringLiteral("ATID")).asInt();
    // The upper-casing covers accented letters too, so ó and ñ are stored as Ó and Ñ.
    QCOMPARE(column("Atri", "Atribucion", "ATID", id).toString(), QStringLiteral("ATENCIÓN AL CLIENTE Y COBROS DE AÑO"));
    QCOMPARE(column("Atri", "CODEMP", "ATID", id).toInt(), code);

    // The list follows the shown employee.
    show(m_company->addEmployee());
    QVERIFY(atri.isOpen());
    QVERIFY(atri.isEmpty());
    show(code);
    QCOMPARE(atri.recordCount(), 1);
}

void TestPersonnelRules::subordinateRows()
{
    const int boss = m_company->addEmployee({{QStringLiteral("apellido"), QStringLiteral("Jefe")},
                                             {QStringLiteral("nombre"), QStringLiteral("Juan")}});
    const int worker = m_company->addEmployee({{QStringLiteral("apellido"), QStringLiteral("Ramos")},
                                               {QStringLiteral("nombre"), QStringLiteral("Luis")}});
    show(boss);
    Dataset &sucar = m_data->SuCar;
    sucar.open();
    sucar.insert();
    // A new subordinate row takes the shown employee as its boss (CODEMPID) and has no subordinate
    // yet (CODEMP 0), so its cName lookup is empty.
    QCOMPARE(sucar.field(QStringLiteral("CODEMP")).asInt(), 0);
    QCOMPARE(sucar.field(QStringLiteral("CODEMPID")).asInt(), boss);
    QCOMPARE(sucar.field(QStringLiteral("cName")).asString(), QString());
    sucar.setValue(QStringLiteral("CODEMP"), worker);
    // Assigning CODEMP refreshes cName at once, before the row is posted.
    QCOMPARE(sucar.field(QStringLiteral("cName")).asString(), QStringLiteral("Ramos, Luis"));
    sucar.post();
    // Closing and reopening shows that the name comes back from the stored row.
    sucar.close();
    sucar.open();
    QCOMPARE(sucar.recordCount(), 1);
    QCOMPARE(sucar.field(QStringLiteral("cName")).asString(), QStringLiteral("Ramos, Luis"));
    QCOMPARE(rowCount("ASuCargo", "CODEMPID", boss), 1);
}

// The format named GOCE_VACACIONES is where the vacation notice looks for its template.
void TestPersonnelRules::vacationFormatIsTheNoticesTemplate()
{
    auto setting = [this] {
        return m_company->scalar(QStringLiteral("SELECT Ubicacion FROM Configuraciones WHERE ID = 'GOCE_VACACIONES'"));
    };
    // The setting is deleted first, so the checks that follow can only pass if saving the format
    // writes it.
    m_company->exec(QStringLiteral("DELETE FROM Configuraciones WHERE ID = 'GOCE_VACACIONES'"));
    Dataset &formats = m_data->ForVar;
    formats.open();
    formats.append();
    // The ID is typed in lower case, yet the setting is written under GOCE_VACACIONES, so the
    // match ignores case.
    formats.setValue(QStringLiteral("ID"), QStringLiteral("goce_vacaciones"));
    formats.setValue(QStringLiteral("Descripcion"), QStringLiteral("/plantillas/goce.rtf"));
    formats.post();
    QCOMPARE(setting().toString(), QStringLiteral("/plantillas/goce.rtf"));
    formats.edit();
    formats.setValue(QStringLiteral("Descripcion"), QStringLiteral("/plantillas/goce2.rtf"));
    formats.post();
    QCOMPARE(setting().toString(), QStringLiteral("/plantillas/goce2.rtf"));
    // Another format leaves the setting alone, kept or deleted.
    formats.append();
    formats.setValue(QStringLiteral("ID"), QStringLiteral("CONTRATO"));
    formats.setValue(QStringLiteral("Descripcion"), QStringLiteral("/plantillas/contrato.htm"));
    formats.post();
    // remove deletes the current row, the CONTRATO format just posted, and leaves the vacation
    // setting as it was.
    formats.remove();
    QCOMPARE(setting().toString(), QStringLiteral("/plantillas/goce2.rtf"));
    QVERIFY(formats.locate(QStringLiteral("ID"), QStringLiteral("goce_vacaciones")));
    formats.remove();
    // Removing the vacation format also removes its setting, so the query returns no value.
    QVERIFY(!setting().isValid());
}

void TestPersonnelRules::newFormatTakesTheOpeningKind()
{
    Dataset &forVar = m_data->ForVar;
    forVar.open();
    forVar.insert();
    // A new format's Filtro comes from formatFilter, 1 at first and 2 after the change.
    QCOMPARE(forVar.field(QStringLiteral("Filtro")).asInt(), 1);
    forVar.cancel();
    m_data->formatFilter = 2;
    forVar.insert();
    QCOMPARE(forVar.field(QStringLiteral("Filtro")).asInt(), 2);
    forVar.cancel();
    // formatFilter lives on the shared module, so it is set back to 1 for the tests that follow.
    m_data->formatFilter = 1;
}

// ---------------------------------------------------------------------------------------------
// Rights

void TestPersonnelRules::rightsChecks_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("allowed");
    // Each dataset is paired with the user whose single right guards it. Every dataset and
    // operation gets three rows, no right, right held and ADMIN, making 45, and five more rows
    // follow, 50 in all.
    const QList<std::pair<QString, QString>> guarded{
        {"Pers", "PERSONAL"}, {"SuCar", "PERSONAL"}, {"Atri", "PERSONAL"}, {"Deptos", "DEPTOS"}, {"Pts", "PUESTOS"}};
    for (const auto &[dataset, holder] : guarded) {
        for (const char *op : {"insert", "edit", "delete"}) {
            const QString name = dataset + QLatin1Char(' ') + QLatin1String(op);
            QTest::newRow(qPrintable(name + QStringLiteral(", no right"))) << dataset << op << "NINGUNO" << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", right held"))) << dataset << op << holder << true;
            QTest::newRow(qPrintable(name + QStringLiteral(", Programador"))) << dataset << op << "ADMIN" << true;
        }
    }
    // Rights of other lists do not reach these.
    QTest::newRow("Deptos edit, position right only") << "Deptos" << "edit" << "PUESTOS" << false;
    QTest::newRow("Pts edit, department right only") << "Pts" << "edit" << "DEPTOS" << false;
    QTest::newRow("Pers edit, department right only") << "Pers" << "edit" << "DEPTOS" << false;
    // For save, editing starts while ADMIN is still signed in, so only the right checked at post
    // decides the outcome.
    QTest::newRow("Pers save, right withdrawn") << "Pers" << "save" << "NINGUNO" << false;
    QTest::newRow("Pers save, right held") << "Pers" << "save" << "PERSONAL" << true;
}

void TestPersonnelRules::rightsChecks()
{
    QFETCH(QString, dataset);
    QFETCH(QString, operation);
    QFETCH(QString, user);
    QFETCH(bool, allowed);
    // A row to work on, prepared with every right.
    const int dept = m_company->addDepartment(QStringLiteral("DERECHOS"));
    const int position = m_company->addPosition(QStringLiteral("DERECHOS"));
    const int code = m_company->addEmployee();
    const int subordinate = m_company->insertRow(QStringLiteral("ASuCargo"), {{QStringLiteral("CODEMPID"), code}});
    const int attribution = m_company->insertRow(QStringLiteral("Atri"), {{QStringLiteral("CODEMP"), code}});
    show(code);
    Dataset &pers = m_data->Pers;
    Dataset *ds = nullptr;
    QString table, key;
    int id = 0;
    // Each dataset maps to its table, key column and the id of the row just prepared, so the
    // checks below can count rows by raw SQL.
    if (dataset == QLatin1String("Pers")) {
        ds = &pers, table = "pers", key = "CODEMP", id = code;
    } else if (dataset == QLatin1String("SuCar")) {
        ds = &m_data->SuCar, table = "ASuCargo", key = "ASUCARGOID", id = subordinate;
    } else if (dataset == QLatin1String("Atri")) {
        ds = &m_data->Atri, table = "Atri", key = "ATID", id = attribution;
    } else if (dataset == QLatin1String("Deptos")) {
        ds = &m_data->Deptos, table = "deptos", key = "DEPTOID", id = dept;
    } else {
        ds = &m_data->Pts, table = "pts", key = "PTOID", id = position;
    }
    ds->open();
    QVERIFY(ds->locate(key, id));
    if (operation == QLatin1String("save"))
        ds->edit();   // the right held when editing started may be gone at saving
    // The row count is taken before the sign-in, so a refused insert can be shown to have added
    // nothing.
    const int rowsBefore = m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();

    signInAs(user);
    const Dataset::State stateBefore = ds->state();
    const QString refusal = refusalOf([&] {
        if (operation == QLatin1String("insert"))
            ds->insert();
        else if (operation == QLatin1String("edit"))
            ds->edit();
        else if (operation == QLatin1String("save"))
            ds->post();
        else
            ds->remove();
    });
    QCOMPARE(refusal, allowed ? QString() : rightsText);
    // An allowed delete must remove the row, and an allowed insert or edit must leave the dataset
    // editing; an allowed save has nothing more to check.
    if (allowed) {
        if (operation == QLatin1String("delete"))
            QCOMPARE(rowCount(table, key, id), 0);
        else if (operation != QLatin1String("save"))
            QVERIFY(ds->isEditing());
    } else {
        // A refused operation must leave the dataset state, the table's row count and the target
        // row all as they were.
        QCOMPARE(ds->state(), stateBefore);
        QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), rowsBefore);
        QCOMPARE(rowCount(table, key, id), 1);
    }
    // cancel drops the insert or edit an allowed row left open; cleanup closes the datasets
    // afterwards.
    ds->cancel();
}

void TestPersonnelRules::serverRejectionKeepsEmployeeInEdit()
{
    const int code = m_company->addEmployee();
    show(code);
    Dataset &pers = m_data->Pers;
    pers.edit();
    pers.setValue(QStringLiteral("apellido"), QStringLiteral("García"));
    // The rules accept this value, so it is the database that rejects it, and that rejection must
    // come back as the same UserError a rule would throw.
    pers.setValue(QStringLiteral("CODREF"), QString(40, QLatin1Char('7')));   // wider than the column
    const QString refusal = refusalOf([&] { pers.post(); });
    // Only the start of the message is fixed: it quotes the value that was rejected.
    QVERIFY2(refusal.startsWith(QStringLiteral("El texto «%1» ").arg(QString(40, QLatin1Char('7')))), qPrintable(refusal));
    QCOMPARE(pers.state(), Dataset::Edit);
    // The surname changed in the same edit was not stored either, so the whole save failed
    // together.
    QCOMPARE(column("pers", "apellido", "CODEMP", code).toString(), QStringLiteral("Pérez López"));
    pers.setValue(QStringLiteral("CODREF"), QStringLiteral("R-1"));
    // Once CODREF fits, the same edit posts, and the full name is rebuilt from the new surname and
    // the given names already stored.
    pers.post();
    QCOMPARE(column("pers", "nombres", "CODEMP", code).toString(), QStringLiteral("García, Ana María"));
}

// QTEST_MAIN creates the application object and runs the private slots in their declared order,
// each data row as a test of its own.
QTEST_MAIN(TestPersonnelRules)
#include "tst_personnel_rules.moc"
