/*
 * Checks that the waiting limits in the settings file reach each connection and that invalid
 * values are refused. useSettings writes a file in a temporary folder and points the
 * PAGORA_AJUSTES variable at it. ServerLimits::load or ScopedConnection then reads it. cleanup
 * removes the variable after each test.
 */
#include "test_server.h"

#include "store/db_connection.h"
#include "store/scoped_connection.h"
#include "store/server_limits.h"
#include "store/user_error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// How long a connection waits, from the settings file: on locks, and on a server that does
// not answer.
class TestServerLimits : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Truncate replaces the previous test's file, and the variable is set after the file is
    // written.
    void useSettings(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("pagora.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        qputenv("PAGORA_AJUSTES", path.toLocal8Bit());
    }

private slots:
    // Runs after every test, so no settings file outlives the test that wrote it.
    void cleanup() { qunsetenv("PAGORA_AJUSTES"); }

    void connectionsTakeTheSettings()
    {
        // espera_bloqueo sets the lock wait, and lectura is only 2 seconds, which the SLEEP below
        // runs past.
        useSettings("[servidor]\nespera_bloqueo=7\nlectura=2\nescritura=9\n");
        ScopedConnection c(TestServer::settings(), QStringLiteral("limits"));
        QSqlQuery q(c.db());
        // espera_bloqueo is expected to set both the general and the InnoDB lock wait.
        QVERIFY(q.exec(QStringLiteral("SELECT @@SESSION.lock_wait_timeout, @@SESSION.innodb_lock_wait_timeout")) && q.next());
        QCOMPARE(q.value(0).toInt(), 7);
        QCOMPARE(q.value(1).toInt(), 7);
        // A statement the server does not answer in time is given up, with the usual sentence.
        QVERIFY(!q.exec(QStringLiteral("SELECT SLEEP(60)")));
        QVERIFY2(DbConnection::describeError(q.lastError().text()).startsWith(QStringLiteral("Se perdió la conexión")),
                 qPrintable(q.lastError().text()));
    }

    void badSettingsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Each row breaks the 1 to 3600 second range or is not a number. The message quotes the
        // text as read and, through %1, the file's path.
        QTest::newRow("zero") << QByteArray("[servidor]\nespera_bloqueo=0\n")
                              << QStringLiteral("El ajuste espera_bloqueo de %1 debe ser un número de segundos entre 1 y 3600 (se leyó «0»).");
        QTest::newRow("a day") << QByteArray("[servidor]\nlectura=86400\n")
                               << QStringLiteral("El ajuste lectura de %1 debe ser un número de segundos entre 1 y 3600 (se leyó «86400»).");
        QTest::newRow("words") << QByteArray("[servidor]\nescritura=mucho\n")
                               << QStringLiteral("El ajuste escritura de %1 debe ser un número de segundos entre 1 y 3600 (se leyó «mucho»).");
    }
    void badSettingsAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        useSettings(content);
        try {
            ServerLimits::load();
            QFAIL("accepted");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), message.arg(m_dir.filePath(QStringLiteral("pagora.ini"))));
        }
    }

    void missingKeysKeepTheDefaults()
    {
        // A file with no [servidor] keys leaves every limit at its default.
        useSettings("[otra]\nx=1\n");
        const ServerLimits limits = ServerLimits::load();
        QCOMPARE(limits.lockWaitSeconds, ServerLimits().lockWaitSeconds);
        QCOMPARE(limits.readTimeoutSeconds, ServerLimits().readTimeoutSeconds);
        // A file that does not exist is an error, not a fallback to the defaults.
        qputenv("PAGORA_AJUSTES", m_dir.filePath(QStringLiteral("no-existe.ini")).toLocal8Bit());
        QVERIFY_THROWS_EXCEPTION(UserError, ServerLimits::load());
    }
};

QTEST_GUILESS_MAIN(TestServerLimits)
#include "tst_server_limits.moc"
