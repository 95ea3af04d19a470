#include "refusal.h"
#include "scratch_db_helpers.h"
#include "test_server.h"

#include "store/dataset.h"
#include "store/scoped_connection.h"
#include "store/user_error.h"
#include "store/work_lock.h"

#include <QtTest>

#include <functional>
#include <memory>

// A connection the server dropped is opened again at the next piece of work, with its
// prepared statements made again, but never under work that needs its session.
class TestConnectionRevival : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchDatabase> m_db;

    QSqlDatabase db() const { return m_db->db(); }
    qlonglong session() const { return Dataset::scalar(db(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong(); }

    // The server drops the session, as on a restart or a killed connection; the program learns
    // of it from the next statement.
    void dropSession(qlonglong id) const
    {
        ScopedConnection other(TestServer::settings(m_db->name()), QStringLiteral("other"));
        Dataset::exec(other.db(), QStringLiteral("KILL %1").arg(id));
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<ScratchDatabase>(QStringLiteral("rv"));
        m_db->exec({QStringLiteral("CREATE TABLE emp (CODEMP INT PRIMARY KEY, nombre VARCHAR(20), sueldo DECIMAL(12,2)) "
                                   "ENGINE=InnoDB DEFAULT CHARSET=latin1"),
                    QStringLiteral("INSERT INTO emp VALUES (1, 'Ana', 100.00)")});
    }
    void cleanupTestCase() { m_db.reset(); }

    void aSaveRefusedByALostConnectionSucceedsOnTheNextTry()
    {
        Dataset emp;
        emp.setDatabase(db());
        emp.setSql(QStringLiteral("SELECT * FROM emp ORDER BY CODEMP"));
        emp.setUpdateTable(QStringLiteral("emp"));
        emp.open();
        emp.edit();
        emp.setValue(QStringLiteral("sueldo"), 150.25);
        emp.post();   // the update statement is prepared on the first connection

        const qlonglong first = session();
        dropSession(first);
        emp.edit();
        emp.setValue(QStringLiteral("sueldo"), 1234.56);
        QVERIFY(refusalOf([&] { emp.post(); }).startsWith(QStringLiteral("Se perdió la conexión")));
        QCOMPARE(emp.state(), Dataset::Edit);
        QCOMPARE(emp.value(QStringLiteral("sueldo")).toDouble(), 1234.56);

        emp.post();
        QCOMPARE(Dataset::scalar(db(), QStringLiteral("SELECT sueldo FROM emp WHERE CODEMP = 1")).toString(),
                 QStringLiteral("1234.56"));
        QVERIFY(session() != first);
        // The new session has the settings of the first.
        QCOMPARE(Dataset::scalar(db(), QStringLiteral("SELECT @@SESSION.character_set_client")).toString(),
                 QStringLiteral("utf8mb4"));
        QCOMPARE(Dataset::scalar(db(), QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout")).toInt(),
                 Dataset::scalar(db(), QStringLiteral("SELECT @@SESSION.lock_wait_timeout")).toInt());
        QVERIFY(Dataset::scalar(db(), QStringLiteral("SELECT @@SESSION.lock_wait_timeout")).toInt() < 3600);
    }

    // Opened again halfway, the rest of a transaction would run outside it, and a server lock
    // would no longer be held: such work fails to its end on the lost connection.
    void pinnedWorkIsNotContinuedOnANewConnection_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::newRow("transaction") << QStringLiteral("transaction");
        QTest::newRow("server lock") << QStringLiteral("lock");
    }
    void pinnedWorkIsNotContinuedOnANewConnection()
    {
        QFETCH(QString, pin);
        const qlonglong first = session();
        {
            std::unique_ptr<Transaction> transaction;
            std::unique_ptr<WorkLock> lock;
            if (pin == QLatin1String("transaction"))
                transaction = std::make_unique<Transaction>(db());
            else
                lock = std::make_unique<WorkLock>(db(), QStringLiteral("prueba"), QStringLiteral("ANA"), QStringLiteral("%1"));
            Dataset::exec(db(), QStringLiteral("UPDATE emp SET nombre = 'Berta' WHERE CODEMP = 1"));
            dropSession(first);
            const QString write = QStringLiteral("UPDATE emp SET nombre = 'Carla' WHERE CODEMP = 1");
            QVERIFY(refusalOf([&] { Dataset::exec(db(), write); }).startsWith(QStringLiteral("Se perdió la conexión")));
            QVERIFY(refusalOf([&] { Dataset::exec(db(), write); }).startsWith(QStringLiteral("Se perdió la conexión")));
        }
        // Once the work has ended, the connection is opened again.
        QCOMPARE(Dataset::scalar(db(), QStringLiteral("SELECT nombre FROM emp WHERE CODEMP = 1")).toString(),
                 pin == QLatin1String("transaction") ? QStringLiteral("Ana") : QStringLiteral("Berta"));
        QVERIFY(session() != first);
        Dataset::exec(db(), QStringLiteral("UPDATE emp SET nombre = 'Ana' WHERE CODEMP = 1"));
    }
};

QTEST_GUILESS_MAIN(TestConnectionRevival)
#include "tst_connection_revival.moc"
