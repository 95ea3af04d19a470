/*
 * Tests CompanySetup and DemoCompany on the test server. The cases cover creating a company end to
 * end and signing its first user in, refusing an existing database or bad input before anything is
 * made, and removing a half-made database and its grant when creation is interrupted. They also
 * cover making or refreshing the demo company without ever dropping a real one. Every database a
 * test may make gets its name from newName, which records it so cleanupTestCase drops it whatever
 * the outcome. Progress callbacks either collect ProgressStep texts or throw to cut creation off
 * at a chosen step.
 */
#include "test_server.h"

#include "store/company_schema.h"
#include "store/company_setup.h"
#include "store/db_connection.h"
#include "store/demo_company.h"
#include "store/demo_data.h"
#include "store/guatemalan_ids.h"
#include "store/password_hash.h"
#include "store/scoped_connection.h"
#include "store/user_error.h"

#include <QSet>
#include <QSqlQuery>
#include <QtTest>

// Creating companies, refusing to touch existing ones, and the demo company, on the test server.
class TestCompanySetup : public QObject {
    Q_OBJECT

    QString m_serverConnection;
    // Every name handed out by newName, including names whose database a test expects never to
    // exist.
    QStringList m_created;

    QSqlDatabase server() const { return QSqlDatabase::database(m_serverConnection, false); }

    // A database name that the suite drops at the end whatever happens.
    QString newName(const QString &prefix)
    {
        const QString name = TestServer::uniqueDatabaseName(prefix);
        // Recorded before the name is used, so a test that fails halfway still leaves its database
        // to be dropped.
        m_created.append(name);
        return name;
    }

    // Returns an invalid QVariant when the query fails or yields no row. A failed lookup then
    // shows up as a mismatch, such as 0 or an empty string, not as an exception.
    static QVariant scalar(QSqlDatabase db, const QString &sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }

private slots:
    void initTestCase()
    {
        m_serverConnection = DbConnection::uniqueName(QStringLiteral("setup_test_server"));
        DbConnection::open(TestServer::adminSettings(), m_serverConnection);
    }
    void cleanupTestCase()
    {
        // Names never created are included too. Dropping an absent database does not throw, as the
        // schema suite checks.
        for (const QString &name : std::as_const(m_created))
            CompanySchema::dropDatabase(server(), name);
        DbConnection::close(m_serverConnection);
    }

    void createdCompanyUserSignsIn()
    {
        const QString name = newName(QStringLiteral("cs_new"));
        const QString password = QStringLiteral("Clave Ñandú 2026");
        QStringList lines;
        // The arguments are the admin settings, the ordinary settings, the database name, the user
        // code, the display name, the password and a progress callback. The report must list no
        // failures, and at least one progress line must arrive.
        const CompanySetup::UpgradeReport report = CompanySetup::createCompany(
            TestServer::adminSettings(), TestServer::settings(), name, QStringLiteral("JEFE"), QStringLiteral("Ana Pérez"), password,
            [&lines](const ProgressStep &step) { lines.append(step.text); });
        QVERIFY2(report.failures.isEmpty(), qPrintable(report.failures.join(QLatin1Char('\n'))));
        QVERIFY(!lines.isEmpty());

        ScopedConnection company(TestServer::settings(name), QStringLiteral("setup_test_company"));
        QSqlQuery q(company.db());
        // The sum of op1 to op19 must be 0: the first user is an active Programador but holds none
        // of the op rights.
        QVERIFY(q.exec(QStringLiteral("select codemp, Nombre, Activo, Programador, Contrasenia, "
                                      "op1+op2+op3+op4+op5+op6+op7+op8+op9+op10+op11+op12+op13+op14+op15+op16+op17+op18+op19 "
                                      "from emp")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("JEFE"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Ana Pérez"));
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(q.value(3).toInt(), 1);
        const QString stored = q.value(4).toString();
        QVERIFY(PasswordHash::isHashed(stored));
        QVERIFY(PasswordHash::verify(password, stored));
        // Verification is case-sensitive, so the lower-cased password is rejected.
        QVERIFY(!PasswordHash::verify(QStringLiteral("clave ñandú 2026"), stored));
        QCOMPARE(q.value(5).toInt(), 0);
        // The new company has exactly one user.
        QVERIFY(!q.next());

        QCOMPARE(scalar(company.db(), QStringLiteral("select count(*) from Datos")).toInt(), 1);
        QCOMPARE(scalar(company.db(), QStringLiteral("select AltoLineaLibroSalarios from Datos")).toInt(), 30);
        QVERIFY(scalar(company.db(), QStringLiteral("select NumeroLineasLibroSalarios from Datos")).toInt() > 0);
        // The last upgrades ran: the rights column of 17 and the wide password column.
        QCOMPARE(scalar(company.db(), QStringLiteral("select count(*) from information_schema.COLUMNS where "
                                                     "TABLE_SCHEMA = database() and TABLE_NAME = 'emp' and COLUMN_NAME = 'op19'"))
                     .toInt(),
                 1);
    }

    void existingDatabaseRefusedUntouched_data()
    {
        QTest::addColumn<bool>("upperCase");
        QTest::newRow("same name") << false;
        QTest::newRow("name in capitals") << true;
    }
    void existingDatabaseRefusedUntouched()
    {
        QFETCH(bool, upperCase);
        const QString name = newName(QStringLiteral("cs_old"));
        // The existing database holds one marker table, so any change made by the refused creation
        // would show.
        TestServer::createGrantedDatabase(name);
        {
            ScopedConnection old(TestServer::settings(name), QStringLiteral("setup_test_old"));
            DbConnection::exec(old.db(), QStringLiteral("create table marca (texto varchar(20))"));
            DbConnection::exec(old.db(), QStringLiteral("insert into marca values ('no tocar')"));
        }
        // The upper-case row checks that an existing database is still found when the requested
        // name differs only in case.
        const QString asked = upperCase ? name.toUpper() : name;
        bool progressed = false;
        try {
            CompanySetup::createCompany(TestServer::adminSettings(), TestServer::settings(), asked, QStringLiteral("X"), QStringLiteral("X"),
                                        QStringLiteral("x"), [&progressed](const ProgressStep &) { progressed = true; });
            QFAIL("an existing database was accepted");
        } catch (const UserError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("ya existe")), qPrintable(e.message()));
        }
        // No progress step was reported, so the refusal came before any work began.
        QVERIFY(!progressed);
        ScopedConnection old(TestServer::settings(name), QStringLiteral("setup_test_old"));
        QCOMPARE(scalar(old.db(), QStringLiteral("select texto from marca")).toString(), QStringLiteral("no tocar"));
        // The marker table is still the only table, so nothing was added to the existing database.
        QCOMPARE(scalar(old.db(), QStringLiteral("select count(*) from information_schema.TABLES "
                                                 "where TABLE_SCHEMA = database()"))
                     .toInt(),
                 1);
    }

    // Whatever stops the creation once the database exists, nothing half-made stays behind.
    void failureDropsTheNewDatabase_data()
    {
        QTest::addColumn<QString>("stopAt");
        // stopAt is matched as a prefix of the step text. The three rows cut creation off early,
        // inside the upgrades and while the user is being written.
        QTest::newRow("before the tables") << QStringLiteral("Creando las tablas");
        QTest::newRow("inside the upgrades") << QStringLiteral("Indices emp");
        QTest::newRow("while writing the user") << QStringLiteral("Registrando");
    }
    void failureDropsTheNewDatabase()
    {
        QFETCH(QString, stopAt);
        const QString name = newName(QStringLiteral("cs_fail"));
        try {
            CompanySetup::createCompany(TestServer::adminSettings(), TestServer::settings(), name, QStringLiteral("JEFE"), QStringLiteral("Jefe"),
                                        QStringLiteral("x"), [&stopAt](const ProgressStep &step) {
                                            if (step.text.startsWith(stopAt))
                                                throw UserError(QStringLiteral("interrumpido"));
                                        });
            // The callback's UserError must reach the caller with its own message, and the new
            // database must be gone afterwards.
            QFAIL("the interruption was not passed on");
        } catch (const UserError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("interrumpido")), qPrintable(e.message()));
        }
        QVERIFY(!CompanySchema::databaseExists(server(), name));
        // Nor the grant given on its name: a later database of that name would inherit it.
        QSqlQuery grants(server());
        // mysql.db holds database-level grants. No row may remain for the name once the failed
        // database is dropped.
        grants.prepare(QStringLiteral("select count(*) from mysql.db where Db = :db"));
        grants.bindValue(QStringLiteral(":db"), name);
        QVERIFY(grants.exec() && grants.next());
        QCOMPARE(grants.value(0).toInt(), 0);
    }

    void badInputRefusedBeforeCreating_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        // An empty database column means a fresh generated name is used and the error must come
        // from the other fields. A code of 26 characters counts as too long.
        QTest::newRow("empty password") << QString() << QStringLiteral("JEFE") << QStringLiteral("Jefe") << QString();
        QTest::newRow("empty code") << QString() << QString() << QStringLiteral("Jefe") << QStringLiteral("x");
        QTest::newRow("code too long") << QString() << QString(26, QLatin1Char('A')) << QStringLiteral("Jefe")
                                       << QStringLiteral("x");
        QTest::newRow("bad database name") << QStringLiteral("mi empresa") << QStringLiteral("JEFE")
                                           << QStringLiteral("Jefe") << QStringLiteral("x");
    }
    void badInputRefusedBeforeCreating()
    {
        QFETCH(QString, database);
        QFETCH(QString, code);
        QFETCH(QString, userName);
        QFETCH(QString, password);
        const QString name = database.isEmpty() ? newName(QStringLiteral("cs_bad")) : database;
        // Every row must throw a UserError before anything is created.
        QVERIFY_THROWS_EXCEPTION(UserError,
                                 CompanySetup::createCompany(TestServer::adminSettings(), TestServer::settings(), name, code, userName, password));
        // Only generated names are checked for existence. The invalid name is never passed to
        // databaseExists.
        if (database.isEmpty())
            QVERIFY(!CompanySchema::databaseExists(server(), name));
    }

    void upgradeOfMissingDatabaseRefused()
    {
        const QString name = newName(QStringLiteral("cs_none"));
        try {
            // Upgrading a name with no database must throw a UserError saying it does not exist,
            // and must not create the database.
            CompanySetup::upgradeCompany(TestServer::settings(), name);
            QFAIL("a missing database was upgraded");
        } catch (const UserError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("no existe")), qPrintable(e.message()));
        }
        QVERIFY(!CompanySchema::databaseExists(server(), name));
    }

    // A demo cut off halfway (killed, server lost) is dropped and made again by the next run.
    void halfMadeDemoIsMadeAgain()
    {
        const QString name = newName(QStringLiteral("cs_half"));
        // A freshly created company with no rows in pers is taken by the demo command as
        // half-made. The first progress line says so, the OTRO user is gone afterwards, and pers
        // holds exactly the demo's employees.
        CompanySetup::createCompany(TestServer::adminSettings(), TestServer::settings(), name, QStringLiteral("OTRO"),
                                    QStringLiteral("Otro"), QStringLiteral("clave"));
        QStringList lines;
        // The third argument is a function returning the admin settings, used for dropping and
        // recreating. The fourth collects the progress lines.
        const auto report = DemoCompany::createOrRefresh(TestServer::settings(), name,
                                                         [] { return TestServer::adminSettings(); },
                                                         [&lines](const ProgressStep &step) { lines.append(step.text); });
        QVERIFY2(report.failures.isEmpty(), qPrintable(report.failures.join(QLatin1Char('\n'))));
        QVERIFY2(lines.first().contains(QStringLiteral("quedó a medio crear")), qPrintable(lines.join(u'|')));
        QVERIFY2(lines.last().startsWith(QStringLiteral("Empresa de demostración %1 creada").arg(name)), qPrintable(lines.last()));
        ScopedConnection c(TestServer::settings(name), QStringLiteral("setup_test_demo"));
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from emp where codemp = 'OTRO'")).toInt(), 0);
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from pers")).toInt(), int(DemoData::build().employees.size()));
    }

    // The demo command on somebody's company (employees of its own, no demo mark) refuses and
    // leaves it whole: it is never taken for a half-made demo and dropped.
    void demoNeverDropsACompany()
    {
        const QString name = newName(QStringLiteral("cs_real"));
        CompanySetup::createCompany(TestServer::adminSettings(), TestServer::settings(), name, QStringLiteral("JEFE"),
                                    QStringLiteral("Jefe"), QStringLiteral("clave"));
        {
            ScopedConnection c(TestServer::settings(name), QStringLiteral("setup_test_real"));
            // A single pers row of the company's own is enough for the demo command to refuse, so
            // the company is left whole.
            DbConnection::exec(c.db(), QStringLiteral("insert into pers (nombre, apellido, nombres) values ('Ana', 'Real', 'Real, Ana')"));
        }
        try {
            DemoCompany::createOrRefresh(TestServer::settings(), name, [] { return TestServer::adminSettings(); });
            QFAIL("the demo command took a company for a half-made demo");
        } catch (const UserError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("no es una empresa de demostración")), qPrintable(e.message()));
        }
        ScopedConnection c(TestServer::settings(name), QStringLiteral("setup_test_real"));
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from pers where apellido = 'Real'")).toInt(), 1);
    }

    void demoTwiceKeepsItsData()
    {
        const QString name = newName(QStringLiteral("cs_demo"));
        // The first run creates the demo. The salary change made next must survive the second run,
        // which shows a refresh does not rewrite existing rows.
        const auto first = DemoCompany::createOrRefresh(TestServer::settings(), name, [] { return TestServer::adminSettings(); });
        QVERIFY2(first.failures.isEmpty(), qPrintable(first.failures.join(QLatin1Char('\n'))));
        {
            ScopedConnection c(TestServer::settings(name), QStringLiteral("setup_test_demo"));
            DbConnection::exec(c.db(), QStringLiteral("update pers set Sueldos = 9999.99 where CODREF = 'DLC-0010'"));
        }
        QStringList lines;
        const auto second = DemoCompany::createOrRefresh(TestServer::settings(), name, [] { return TestServer::adminSettings(); },
                                                         [&lines](const ProgressStep &step) { lines.append(step.text); });
        QVERIFY2(second.failures.isEmpty(), qPrintable(second.failures.join(QLatin1Char('\n'))));
        // The existing comment's claim is checked through harmless being empty. The last progress
        // line reports that the demo already existed.
        QVERIFY(second.harmless.isEmpty()); // every upgrade had run: no statement was sent again
        QVERIFY2(lines.last().contains(QStringLiteral("ya existía")), qPrintable(lines.join(u'|')));
        ScopedConnection c(TestServer::settings(name), QStringLiteral("setup_test_demo"));
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from pers")).toInt(),
                 int(DemoData::build().employees.size()));
        QCOMPARE(scalar(c.db(), QStringLiteral("select Sueldos from pers where CODREF = 'DLC-0010'")).toDouble(), 9999.99);
        // The demo has exactly four users, among them ADMIN, PLANILLAS and AUXILIAR.
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from emp")).toInt(), 4);
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from deptos")).toInt(),
                 int(DemoData::build().departments.size()));

        // The demo's sign-in, as README.md gives it.
        const QString stored = scalar(c.db(), QStringLiteral("select Contrasenia from emp where codemp = 'ADMIN' "
                                                             "and Activo = 1 and Programador = 1"))
                                   .toString();
        QVERIFY(PasswordHash::isHashed(stored));
        QVERIFY(PasswordHash::verify(QStringLiteral("demo2026"), stored));
        // The other users hold only their own rights.
        QCOMPARE(scalar(c.db(), QStringLiteral("select concat_ws(',', Programador, Activo, op1, op7, op8, op11, op12, op19) "
                                               "from emp where codemp = 'PLANILLAS'"))
                     .toString(),
                 QStringLiteral("0,1,0,1,1,1,0,0"));
        // The AUXILIAR user exists but is inactive.
        QCOMPARE(scalar(c.db(), QStringLiteral("select Activo from emp where codemp = 'AUXILIAR'")).toInt(), 0);

        // What the demo stored is sound.
        QCOMPARE(scalar(c.db(), QStringLiteral("select RazonSocial from Datos")).toString(),
                 QStringLiteral("Distribuidora La Ceiba, S.A."));
        QVERIFY(GuatemalanIds::isValidNit(scalar(c.db(), QStringLiteral("select nit from Datos")).toString()));
        const int employees = scalar(c.db(), QStringLiteral("select count(*) from pers")).toInt();
        // The demo's employee count must fall between 140 and 160.
        QVERIFY(employees >= 140 && employees <= 160);
        // Some former employees have an end date after their start date, and none lacks an end
        // date.
        QVERIFY(scalar(c.db(), QStringLiteral("select count(*) from pers where Laborando = 0 and FechaFin > FechaIngreso"))
                    .toInt()
                > 0);
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from pers where Laborando = 0 and FechaFin is null")).toInt(), 0);
        // No salary falls below 4002.28.
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from pers where Sueldos < 4002.28")).toInt(), 0);
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from pers where nombres <> concat(apellido, ', ', nombre)"))
                     .toInt(),
                 0);
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from pers where Genero not in ('M', 'F')")).toInt(), 0);
        // Every employee has Bonificacion 250 and PerBase 30 or 40, and at least one has 40.
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from pers where Bonificacion <> 250")).toInt(), 0);
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from pers where PerBase not in (30, 40)")).toInt(), 0);
        QVERIFY(scalar(c.db(), QStringLiteral("select count(*) from pers where PerBase = 40")).toInt() > 0);
        QVERIFY(scalar(c.db(), QStringLiteral("select count(*) from pers where NumeroIGSS = 'EN TRÁMITE'")).toInt() > 0);
        // The left joins find any employee whose department, position or boss position has no
        // matching row. The count must be 0.
        QCOMPARE(scalar(c.db(), QStringLiteral("select count(*) from pers p left join deptos d on d.DEPTOID = p.DEPTO "
                                               "left join pts t on t.PTOID = p.PUESTO left join pts j on j.PTOID = p.PUESTOJEFE "
                                               "where d.DEPTOID is null or t.PTOID is null or j.PTOID is null"))
                     .toInt(),
                 0);

        // Each employee needs a valid CUI that has 13 characters once spaces are removed, and a
        // valid NIT. Nonzero codmarcaje values must not repeat, while 0 means no punch code and is
        // only counted.
        QSet<int> codes;
        int withoutCode = 0;
        QSqlQuery q(c.db());
        QVERIFY(q.exec(QStringLiteral("select CedulaVecindad, codmarcaje, NIT from pers")));
        while (q.next()) {
            QVERIFY2(GuatemalanIds::isValidCui(q.value(0).toString()), qPrintable(q.value(0).toString()));
            QCOMPARE(q.value(0).toString().remove(QLatin1Char(' ')).size(), 13);
            QVERIFY2(GuatemalanIds::isValidNit(q.value(2).toString()), qPrintable(q.value(2).toString()));
            const int code = q.value(1).toInt();
            if (code == 0) {
                ++withoutCode;
                continue;
            }
            QVERIFY2(!codes.contains(code), qPrintable(QString::number(code)));
            codes.insert(code);
        }
        // Some employees, but fewer than ten, have no punch code.
        QVERIFY(withoutCode > 0 && withoutCode < 10);
    }
};

QTEST_GUILESS_MAIN(TestCompanySetup)
#include "tst_company_setup.moc"
