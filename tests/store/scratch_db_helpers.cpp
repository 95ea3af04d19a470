/*
 * Each ScratchDatabase creates a uniquely named, granted database on the test server and opens its
 * own named connection to it. On destruction it drops the database through that connection and
 * then closes it. exec sends statements one by one through DbConnection::exec.
 */
#include "scratch_db_helpers.h"

#include "store/db_connection.h"
#include "test_server.h"

#include <QSqlQuery>
#include <QStringList>

ScratchDatabase::ScratchDatabase(const QString &prefix)
    : m_name(TestServer::uniqueDatabaseName(prefix)), m_connection(DbConnection::uniqueName(QStringLiteral("scratch")))
{
    TestServer::createGrantedDatabase(m_name);
    DbConnection::open(TestServer::settings(m_name), m_connection);
}

ScratchDatabase::~ScratchDatabase()
{
    {
        QSqlDatabase d = db();
        QSqlQuery q(d);
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
    }
    DbConnection::close(m_connection);
}

// Passing false only looks up the named connection and does not try to open it.
QSqlDatabase ScratchDatabase::db() const { return QSqlDatabase::database(m_connection, false); }

void ScratchDatabase::exec(const QStringList &statements) const
{
    for (const QString &s : statements)
        DbConnection::exec(db(), s);
}
