/*
 * Starts the local database script's server for real in a temporary folder on a free loopback
 * port, reads the server's commit-flush setting through its socket, and stops the server again,
 * once per data row. initTestCase picks the port once, and script passes that folder and that port
 * to every call, so each call addresses the same server. Each row must stop what it started,
 * because the next row starts it again with its own options. cleanupTestCase stops once more, so a
 * server left running by a failed row does not outlive the test.
 */
#include "store/db_connection.h"
#include "store/scoped_connection.h"
#include "store/server_admin.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The private server of scripts/localdb.sh, started for real in a folder of its own: the
// server for real work keeps every commit on disk; only a throwaway one may not.
class TestLocalServer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/pagora-localdb-XXXXXX")};
    int m_port = 0;

    // Binding to port 0 on loopback lets the kernel choose an unused port, which getsockname reads
    // back before the socket is closed. If bind or getsockname fails the result is 0, and
    // initTestCase rejects that.
    static int freePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), size) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }

    // Runs the script; its output when it fails.
    QString script(const QString &command, const QStringList &extra = {}, const QString &variable = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The inherited throwaway variable is removed so that only a row's own variable can turn
        // throwaway mode on. Without this, a value set in the shell running the tests would turn
        // the real-work rows into throwaway ones.
        env.remove(QStringLiteral("PAGORA_DB_THROWAWAY"));
        if (!variable.isEmpty())
            env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        p.setProcessEnvironment(env);
        // Merging the channels puts the script's error output into the text returned on failure.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(qEnvironmentVariable("PAGORA_SOURCE_DIR") + QStringLiteral("/scripts/localdb.sh"),
                QStringList{command, QStringLiteral("--dir"), m_dir.path(), QStringLiteral("--port"), QString::number(m_port)}
                    + extra);
        // Waits at most 300000 ms, which is five minutes. A timeout also returns non-empty text,
        // so the caller's check fails and prints it.
        if (!p.waitForFinished(300000))
            return QStringLiteral("did not finish");
        return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_port = freePort();
        QVERIFY(m_port > 0);
    }

    void cleanupTestCase() { script(QStringLiteral("stop")); }

    void keepsEveryCommitUnlessThrowaway_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("variable");
        // This is the expected innodb_flush_log_at_trx_commit. A value of 1 flushes the log to
        // disk at every commit; 2 writes it at commit but flushes it only about once a second. The
        // last row proves that a plain start after the throwaway rows gets 1 again.
        QTest::addColumn<int>("flush");
        QTest::newRow("real work") << QStringList() << QString() << 1;
        QTest::newRow("throwaway option") << QStringList{QStringLiteral("--throwaway")} << QString() << 2;
        QTest::newRow("throwaway variable") << QStringList() << QStringLiteral("PAGORA_DB_THROWAWAY=1") << 2;
        QTest::newRow("real work again") << QStringList() << QString() << 1;
    }
    void keepsEveryCommitUnlessThrowaway()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, variable);
        QFETCH(int, flush);
        const QString started = script(QStringLiteral("start"), options, variable);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        {
            // The admin connects through the socket in the server's own folder. The inner block
            // closes that connection before the script stops the server.
            ScopedConnection admin(ServerAdmin::throughSocket(m_dir.filePath(QStringLiteral("mariadb.sock"))),
                                   QStringLiteral("local_server_admin"));
            QSqlQuery q(admin.db());
            QVERIFY(q.exec(QStringLiteral("SELECT @@innodb_flush_log_at_trx_commit")) && q.next());
            QCOMPARE(q.value(0).toInt(), flush);
        }
        const QString stopped = script(QStringLiteral("stop"));
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    }
};

QTEST_GUILESS_MAIN(TestLocalServer)
#include "tst_local_server.moc"
