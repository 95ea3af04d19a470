/*
 * Checks the server account the program signs in with against what the server grants it. Its
 * grants carry no global privilege and no grant option, and reads or changes of the server's own
 * schema and server-wide acts all fail. A company created through CompanySetup gives the account
 * every privilege on its database at each host, while another database stays closed to it. An
 * accounts file naming accounts the server lacks makes company creation fail without leaving a
 * database or an account. An admin connection opened in initTestCase backs the checks; every
 * database name goes through newName, so cleanupTestCase drops it whether or not the test that
 * made it passed.
 */
#include "test_server.h"

#include "store/company_schema.h"
#include "store/company_setup.h"
#include "store/db_connection.h"
#include "store/scoped_connection.h"
#include "store/user_error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The server account the program signs in with, as scripts/localdb.sh makes it and company
// creation grants it: no global privilege, no grant option, no reach into the server's own
// schema; every privilege on each company database created for it, and nothing on any other.
class TestServerAccount : public QObject {
    Q_OBJECT

    QString m_adminConnection;
    // Names are recorded before creation is tried, so a database whose creation failed midway is
    // still dropped.
    QStringList m_created;

    // false only looks up the admin connection opened in initTestCase; it does not open it again.
    QSqlDatabase admin() const { return QSqlDatabase::database(m_adminConnection, false); }

    QString newName(const QString &prefix)
    {
        const QString name = TestServer::uniqueDatabaseName(prefix);
        m_created.append(name);
        return name;
    }

    // A failed query comes back as a single "ERROR: " row rather than an empty list, so callers
    // can see the server's message; noGlobalPrivilegeNorGrantOption checks for that prefix.
    static QStringList rows(QSqlDatabase db, const QString &sql)
    {
        QStringList out;
        QSqlQuery q(db);
        if (!q.exec(sql))
            return {QStringLiteral("ERROR: ") + q.lastError().text()};
        while (q.next())
            out.append(q.value(0).toString());
        return out;
    }

    // Returns an empty string on success and the server's message otherwise.
    static QString failureOf(QSqlDatabase db, const QString &sql)
    {
        QSqlQuery q(db);
        return q.exec(sql) ? QString() : q.lastError().text();
    }

    void createCompany(const QString &name)
    {
        // The admin settings create the database, the program's settings name the account that
        // gets the grants, and JEFE is the first user, which worksInTheCompaniesCreatedForIt
        // counts in emp.
        CompanySetup::createCompany(TestServer::adminSettings(), TestServer::settings(), name, QStringLiteral("JEFE"),
                                    QStringLiteral("Jefe"), QStringLiteral("clave"));
    }

private slots:
    void initTestCase()
    {
        m_adminConnection = DbConnection::uniqueName(QStringLiteral("account_admin"));
        DbConnection::open(TestServer::adminSettings(), m_adminConnection);
    }
    void cleanupTestCase()
    {
        for (const QString &name : std::as_const(m_created))
            CompanySchema::dropDatabase(admin(), name);
        DbConnection::close(m_adminConnection);
    }

    void noGlobalPrivilegeNorGrantOption()
    {
        ScopedConnection program(TestServer::settings(), QStringLiteral("account_program"));
        const QStringList grants = rows(program.db(), QStringLiteral("SHOW GRANTS"));
        QVERIFY(!grants.isEmpty());
        for (const QString &grant : grants) {
            QVERIFY2(!grant.startsWith(QLatin1String("ERROR")), qPrintable(grant));
            // On *.* only USAGE, which grants nothing, may appear; any other privilege there would
            // be global.
            if (grant.contains(QLatin1String(" ON *.* ")))
                QVERIFY2(grant.startsWith(QLatin1String("GRANT USAGE ON *.* ")), qPrintable(grant));
            QVERIFY2(!grant.contains(QLatin1String("WITH GRANT OPTION")), qPrintable(grant));
        }
    }

    // What would reopen a closed payroll behind the program's back, or make a new superuser.
    void serverSchemaAndGlobalActsRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("read the server's accounts") << QStringLiteral("SELECT COUNT(*) FROM mysql.user");
        QTest::newRow("read their privileges") << QStringLiteral("SELECT COUNT(*) FROM mysql.global_priv");
        QTest::newRow("change the server's schema")
            << QStringLiteral("UPDATE mysql.global_priv SET Priv = Priv WHERE User = 'nadie'");
        QTest::newRow("create an account") << QStringLiteral("CREATE USER 'intruso'@'localhost'");
        // The process id makes the name unique to this run; the statement must be refused all the
        // same.
        QTest::newRow("create a database")
            << QStringLiteral("CREATE DATABASE pagora_sin_permiso_%1").arg(QCoreApplication::applicationPid());
        QTest::newRow("change the server") << QStringLiteral("SET GLOBAL max_connections = 151");
    }
    void serverSchemaAndGlobalActsRefused()
    {
        QFETCH(QString, sql);
        ScopedConnection program(TestServer::settings(), QStringLiteral("account_program"));
        QVERIFY2(!failureOf(program.db(), sql).isEmpty(), qPrintable(sql));
    }

    // A company the program creates is the account's to work in, at every host the server
    // knows the account by; another database on the same server stays out of its reach.
    void worksInTheCompaniesCreatedForIt()
    {
        const QString name = newName(QStringLiteral("acct"));
        createCompany(name);
        ScopedConnection company(TestServer::settings(name), QStringLiteral("account_company"));
        for (const char *sql : {"CREATE TABLE prueba_cuenta (id INT PRIMARY KEY, texto VARCHAR(10))",
                                "INSERT INTO prueba_cuenta VALUES (1, 'uno')", "UPDATE prueba_cuenta SET texto = 'dos'",
                                "CREATE INDEX ix_texto ON prueba_cuenta (texto)", "DELETE FROM prueba_cuenta",
                                "DROP TABLE prueba_cuenta"})
            QVERIFY2(failureOf(company.db(), QString::fromLatin1(sql)).isEmpty(), sql);
        QCOMPARE(rows(company.db(), QStringLiteral("SELECT COUNT(*) FROM emp")), QStringList{QStringLiteral("1")});

        const QString user = TestServer::settings().user;
        const QStringList hosts = rows(admin(), QStringLiteral("SELECT Host FROM mysql.user WHERE User = '%1'").arg(user));
        QVERIFY(hosts.size() >= 2);    // 127.0.0.1 and localhost, as localdb.sh makes it
        for (const QString &host : hosts)
            QVERIFY2(rows(admin(), QStringLiteral("SHOW GRANTS FOR '%1'@'%2'").arg(user, host))
                         .contains(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO `%2`@`%3`").arg(name, user, host)),
                     qPrintable(host));

        const QString other = newName(QStringLiteral("acct_other"));
        CompanySchema::createDatabase(admin(), other);
        QString error;
        QVERIFY(!DbConnection::tryOpen(TestServer::settings(other), QStringLiteral("account_other"), &error));
        DbConnection::close(QStringLiteral("account_other"));
        // The refusal must come from the account's privileges, which the server reports as access
        // denied.
        QVERIFY2(error.contains(QLatin1String("denied")), qPrintable(error));
    }

    // An accounts file whose accounts the server does not have: nothing is created for them,
    // neither the accounts nor a company the program could not enter.
    void accountsMissingOnTheServerAreNotCreated()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath(QStringLiteral("cuentas.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes an INI array with one entry, naming one account the server does not have.
        file.write("[cuentas]\nsize=1\n1\\usuario=pagora_nadie\n1\\clave=x\n");
        file.close();
        const ConnectionSettings program = TestServer::settings();
        // The variable is saved and restored around the call; the catch keeps control here, so it
        // is restored even when createCompany throws.
        const QByteArray saved = qgetenv("PAGORA_CUENTAS");
        qputenv("PAGORA_CUENTAS", path.toLocal8Bit());
        const QString name = newName(QStringLiteral("acct_none"));
        QString message;
        try {
            CompanySetup::createCompany(TestServer::adminSettings(), program, name, QStringLiteral("JEFE"),
                                        QStringLiteral("Jefe"), QStringLiteral("clave"));
        } catch (const UserError &e) {
            message = e.message();
        }
        qputenv("PAGORA_CUENTAS", saved);
        QVERIFY2(message.startsWith(QStringLiteral("Ninguna cuenta del archivo de cuentas %1 existe").arg(path)),
                 qPrintable(message));
        // Neither the company database nor the named account is left behind.
        QVERIFY(!CompanySchema::databaseExists(admin(), name));
        QCOMPARE(rows(admin(), QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = 'pagora_nadie'")),
                 QStringList{QStringLiteral("0")});
    }
};

QTEST_GUILESS_MAIN(TestServerAccount)
#include "tst_server_account.moc"
