/*
 * Runs CompanySchema and the company fixture against a live test server. The checks cover making,
 * finding and dropping a company database, refusing malformed names, matching a company's
 * structure text against stored expected descriptions, and the defaults and triggers the schema
 * sets. One upgraded TestCompany is built in initTestCase and shared by several slots, so
 * departments, employees and users added by one slot stay in place for the slots Qt runs after it.
 * Cases that need the schema without its upgrades build their own baseline-only TestCompany and
 * release it when the slot ends.
 */
#include "schema_description_helpers.h"
#include "test_company.h"
#include "test_server.h"

#include "store/company_schema.h"
#include "store/db_connection.h"
#include "store/password_hash.h"
#include "store/user_error.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

// Set PAGORA_WRITE_EXPECTED_SCHEMA=1 to rewrite the expected descriptions after a deliberate
// schema change; review the diff before committing it.
class TestCompanySchema : public QObject {
    Q_OBJECT

    QString m_serverConnection;
    // Shared by every slot that uses the upgraded schema. Rows accumulate across slots and are
    // never cleared between them.
    std::unique_ptr<TestCompany> m_company;

    // Passing false means the handle is returned without reopening it, so the connection opened in
    // initTestCase must still be alive.
    QSqlDatabase server() const { return QSqlDatabase::database(m_serverConnection, false); }

private slots:
    void initTestCase()
    {
        m_serverConnection = DbConnection::uniqueName(QStringLiteral("schema_server"));
        DbConnection::open(TestServer::adminSettings(), m_serverConnection);
        m_company = std::make_unique<TestCompany>();
    }
    void cleanupTestCase()
    {
        // The company goes first, while the admin connection it was set up beside is still open.
        m_company.reset();
        DbConnection::close(m_serverConnection);
    }

    void createExistsAndDrop()
    {
        const QString name = TestServer::uniqueDatabaseName(QStringLiteral("cs"));
        // uniqueDatabaseName gives a fresh name, so the database must be absent before the create.
        QVERIFY(!CompanySchema::databaseExists(server(), name));
        CompanySchema::createDatabase(server(), name);
        QVERIFY(CompanySchema::databaseExists(server(), name));
        // The existence check ignores letter case: the upper-case spelling of the same name is
        // found too.
        QVERIFY(CompanySchema::databaseExists(server(), name.toUpper()));
        QSqlQuery charset(server());
        QVERIFY(charset.exec(QStringLiteral("SELECT DEFAULT_CHARACTER_SET_NAME FROM information_schema.SCHEMATA "
                                            "WHERE SCHEMA_NAME = '%1'").arg(name)));
        QVERIFY(charset.next());
        // A newly created company database gets latin1 as its default character set.
        QCOMPARE(charset.value(0).toString(), QStringLiteral("latin1"));
        try {
            // A second create of the same name must throw a UserError whose message starts with
            // the "already exists" text naming the database.
            CompanySchema::createDatabase(server(), name);
            QFAIL("an existing database was created again");
        } catch (const UserError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("La base de datos %1 ya existe ...").arg(name)),
                     qPrintable(e.message()));
        }
        CompanySchema::dropDatabase(server(), name);
        QVERIFY(!CompanySchema::databaseExists(server(), name));
        // Dropping an absent database must not throw. Cleanup code elsewhere relies on this.
        CompanySchema::dropDatabase(server(), name); // dropping what is gone is harmless
    }

    void invalidNamesRefused_data()
    {
        QTest::addColumn<QString>("name");
        // Each row must be refused by both create and drop. The last row is 65 characters, one
        // more than the 64 MySQL allows in an identifier.
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("mi empresa");
        QTest::newRow("dash") << QStringLiteral("mi-empresa");
        QTest::newRow("backquote") << QStringLiteral("x`; DROP DATABASE mysql; --");
        QTest::newRow("dot") << QStringLiteral("a.b");
        QTest::newRow("accent") << QStringLiteral("compañía");
        QTest::newRow("too long") << QString(65, QLatin1Char('a'));
    }
    void invalidNamesRefused()
    {
        QFETCH(QString, name);
        // Both functions take the same arguments, so one loop checks each. Each must throw a
        // UserError whose message starts with the name-refusal text, never reaching the server
        // with the bad name.
        for (auto action : {&CompanySchema::createDatabase, &CompanySchema::dropDatabase}) {
            try {
                action(server(), name);
                QFAIL("an invalid database name was accepted");
            } catch (const UserError &e) {
                QVERIFY2(e.message().startsWith(QStringLiteral("El nombre de la base de datos")), qPrintable(e.message()));
            }
        }
    }

    void schemaMatchesExpectedDescription_data()
    {
        QTest::addColumn<bool>("upgraded");
        QTest::addColumn<QString>("fileName");
        // One row checks the schema without upgrades and the other checks it after all of them,
        // each against its own expected file.
        QTest::newRow("older release") << false << QStringLiteral("expected_baseline_schema.txt");
        QTest::newRow("after every upgrade") << true << QStringLiteral("expected_company_schema.txt");
    }
    void schemaMatchesExpectedDescription()
    {
        QFETCH(bool, upgraded);
        QFETCH(QString, fileName);
        // Filled only for the baseline row. The unique_ptr keeps that company alive until the slot
        // ends, so the reference below stays valid.
        std::unique_ptr<TestCompany> baselineOnly;
        if (!upgraded)
            baselineOnly = std::make_unique<TestCompany>(TestCompany::Schema::BaselineOnly);
        const TestCompany &company = upgraded ? *m_company : *baselineOnly;

        const QString actual = SchemaDescription::describe(company.db());
        QFile file(SchemaDescription::expectedPath(fileName));
        // With the variable set to 1, the actual text is written over the expected file and the
        // slot returns without comparing, so the row passes.
        if (qEnvironmentVariableIntValue("PAGORA_WRITE_EXPECTED_SCHEMA") == 1) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(actual.toUtf8());
            qInfo("wrote %s", qPrintable(file.fileName()));
            return;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QStringList expectedLines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const QStringList actualLines = actual.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < qMin(expectedLines.size(), actualLines.size()); ++i)
            QVERIFY2(actualLines.at(i) == expectedLines.at(i),
                     qPrintable(QStringLiteral("line %1\n   actual: %2\n expected: %3")
                                    .arg(i + 1)
                                    .arg(actualLines.at(i), expectedLines.at(i))));
        // The loop only covers the shorter list, so trailing lines that are extra or missing are
        // caught only by this size check.
        QCOMPARE(actualLines.size(), expectedLines.size());
    }

    void freshCompanyHasTheCompanyRow()
    {
        // A fresh company holds exactly one Datos row, with AltoLineaLibroSalarios set to 30.
        QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM Datos")).toInt(), 1);
        QCOMPARE(m_company->scalar(QStringLiteral("SELECT AltoLineaLibroSalarios FROM Datos")).toInt(), 30);
    }

    void createPersonReturnsIncreasingCodesOfRealRows()
    {
        // The departments are added out of alphabetical order, and BETA alone gets 0 as the second
        // argument. New persons are expected in BETA, which is neither the first one added nor the
        // first alphabetically.
        m_company->addDepartment(QStringLiteral("ZETA"), 5);
        const int first = m_company->addDepartment(QStringLiteral("BETA"), 0);
        m_company->addDepartment(QStringLiteral("ALFA"), 1);

        QList<int> codes;
        for (int i = 0; i < 3; ++i)
            codes << m_company->scalar(QStringLiteral("select f_crear_persona() as icodigo;")).toInt();
        QVERIFY(codes[0] > 0);
        QVERIFY(codes[0] < codes[1] && codes[1] < codes[2]);

        QSqlQuery q(m_company->db());
        QVERIFY(q.prepare(QStringLiteral(
            "SELECT ESTADO, PUESTOJEFE, Sueldos, Laborando, PerTrab, PerBase, Bonificacion, DescLey, DEPTO, "
            "caja_ahorro, codmarcaje, otBonificacion, DATE(fechaNacimiento) = CURDATE(), "
            "DATE(FechaIngreso) = CURDATE() FROM pers WHERE CODEMP = :c")));
        for (int code : codes) {
            q.bindValue(QStringLiteral(":c"), code);
            QVERIFY(q.exec());
            QVERIFY2(q.next(), "the returned code is not a row of pers");
            // These are the defaults of a new person: Laborando 1, Bonificacion 250, DEPTO the id
            // of BETA, and both date comparisons 1, meaning birth and start dates are today. Every
            // other column is 0.
            const QList<double> expected{0, 0, 0, 1, 0, 0, 250, 0, double(first), 0, 0, 0, 1, 1};
            for (int i = 0; i < expected.size(); ++i)
                QCOMPARE(q.value(i).toDouble(), expected.at(i));
        }
    }

    void lineInclusionFollowsPayrollCategory_data()
    {
        QTest::addColumn<QVariant>("category");
        QTest::addColumn<QVariant>("sent");
        QTest::addColumn<QString>("stored");
        // Only the SALARIOS category stores SI, whatever the line sends, and the lower-case row
        // shows the match ignores case. Every other case stores NO, even when SI is sent.
        QTest::newRow("salaries, sent NO") << QVariant(QStringLiteral("SALARIOS")) << QVariant(QStringLiteral("NO")) << "SI";
        QTest::newRow("salaries, nothing sent") << QVariant(QStringLiteral("SALARIOS")) << QVariant() << "SI";
        QTest::newRow("bono 14, sent SI") << QVariant(QStringLiteral("BONO 14")) << QVariant(QStringLiteral("SI")) << "NO";
        QTest::newRow("aguinaldo, nothing sent") << QVariant(QStringLiteral("AGUINALDO 50%")) << QVariant() << "NO";
        QTest::newRow("liquidacion") << QVariant(QStringLiteral("LIQUIDACION")) << QVariant() << "NO";
        QTest::newRow("lower case salaries") << QVariant(QStringLiteral("salarios")) << QVariant() << "SI";
        // A valid QVariant holding a null QString creates a payroll whose CODCATEGORIA is null.
        // The invalid QVariant in the next row skips creating the payroll at all.
        QTest::newRow("no category") << QVariant(QMetaType(QMetaType::QString)) << QVariant() << "NO";
        QTest::newRow("header missing") << QVariant() << QVariant(QStringLiteral("SI")) << "NO";
    }
    void lineInclusionFollowsPayrollCategory()
    {
        QFETCH(QVariant, category);
        QFETCH(QVariant, sent);
        QFETCH(QString, stored);
        const int employee = m_company->addEmployee();
        // Used only when no payroll is created, so the line points at a PLAID that no payroll row
        // is given.
        int payroll = 999999;
        if (category.isValid())
            payroll = m_company->addPayroll({{QStringLiteral("CODCATEGORIA"), category}});
        QVariantMap line{{QStringLiteral("PLAID"), payroll}, {QStringLiteral("PERSONAL"), employee}};
        if (sent.isValid())
            line.insert(QStringLiteral("bono14_incluir"), sent);
        const int id = m_company->addPayrollLine(line);
        QCOMPARE(m_company->scalar(QStringLiteral("SELECT bono14_incluir FROM detpla WHERE DETPLAID = :id"),
                                   {{QStringLiteral("id"), id}})
                     .toString(),
                 stored);
    }

    void punchDatePartsFollowLoadDate()
    {
        // A baseline-only company without the upgrade triggers. The loop compares its results with
        // the upgraded shared company.
        TestCompany older(TestCompany::Schema::BaselineOnly);
        for (TestCompany *company : {m_company.get(), &older}) {
            const bool triggers = company == m_company.get();
            const int id = company->insertRow(QStringLiteral("regingresos"),
                                              {{QStringLiteral("Fecha"), QDate(2024, 3, 2).startOfDay()},
                                               {QStringLiteral("Anio"), 2024},
                                               {QStringLiteral("Mes"), 3},
                                               {QStringLiteral("Dia"), 2},
                                               {QStringLiteral("FeIngreso"), QDate(2024, 3, 10).startOfDay()},
                                               {QStringLiteral("CodEmp"), 1}});
            const QString parts = QStringLiteral("SELECT CONCAT(Anio, '-', Mes, '-', Dia) FROM regingresos WHERE CODIGO = :id");
            const QVariantMap key{{QStringLiteral("id"), id}};
            // With the triggers, Anio, Mes and Dia follow FeIngreso, giving 2024-3-10 despite Dia
            // 2 being sent. Without them the inserted parts stay as 2024-3-2.
            QCOMPARE(company->scalar(parts, key).toString(), triggers ? QStringLiteral("2024-3-10") : QStringLiteral("2024-3-2"));

            company->exec(QStringLiteral("UPDATE regingresos SET FeIngreso = '2025-12-31', Dia = 1 WHERE CODIGO = %1").arg(id));
            // After the update, the upgraded schema follows the new FeIngreso and ignores Dia = 1.
            // The baseline just takes Dia = 1 and keeps its old year and month, giving 2024-3-1.
            QCOMPARE(company->scalar(parts, key).toString(), triggers ? QStringLiteral("2025-12-31") : QStringLiteral("2024-3-1"));
        }
    }

    void fixtureRowsAndUsers()
    {
        QCOMPARE(m_company->upgradeErrors().size(), 1); // upgrade 10 adds emp's key a second time
        // The rights list {7, 19} and false should give op7 1, op8 0, op19 1, Programador 0 and
        // Activo 1, which is the "10101" checked below. The password is stored in hashed form and
        // verified with PasswordHash.
        m_company->addUser(QStringLiteral("ADMINISTRADOR_DEL_SISTEMA"), QStringLiteral("Clave segura 2026"), false, {7, 19});
        const QString stored = m_company->scalar(QStringLiteral("SELECT Contrasenia FROM emp WHERE codemp = :c"),
                                                 {{QStringLiteral("c"), QStringLiteral("ADMINISTRADOR_DEL_SISTEMA")}})
                                   .toString();
        QVERIFY(PasswordHash::verify(QStringLiteral("Clave segura 2026"), stored));
        QCOMPARE(m_company->scalar(QStringLiteral("SELECT CONCAT(op7, op8, op19, Programador, Activo) FROM emp")).toString(),
                 QStringLiteral("10101"));
        // The user row gets a positive codunico.
        QVERIFY(m_company->scalar(QStringLiteral("SELECT codunico FROM emp")).toInt() > 0);

        // nombres is built from the two parts as "apellido, nombre", keeping the non-ASCII letters
        // intact.
        const int employee = m_company->addEmployee({{QStringLiteral("apellido"), QStringLiteral("Ixcot")},
                                                     {QStringLiteral("nombre"), QStringLiteral("Ñaya")}});
        QCOMPARE(m_company->scalar(QStringLiteral("SELECT nombres FROM pers WHERE CODEMP = :c"),
                                   {{QStringLiteral("c"), employee}})
                     .toString(),
                 QStringLiteral("Ixcot, Ñaya"));
    }
};

QTEST_GUILESS_MAIN(TestCompanySchema)
#include "tst_company_schema.moc"
