#pragma once
#include "store/db_connection.h"

// A named connection that is closed and removed when the scope ends, so that nothing keeps a
// database in use after the work on it (it can then be dropped) and no connection leaks.
class ScopedConnection {
public:
    // Throws UserError when it cannot connect (DbConnection::open).
    ScopedConnection(const ConnectionSettings &settings, const QString &prefix)
        : m_name(DbConnection::uniqueName(prefix)), m_db(DbConnection::open(settings, m_name)) {}
    ~ScopedConnection()
    {
        m_db = QSqlDatabase();
        DbConnection::close(m_name);
    }
    ScopedConnection(const ScopedConnection &) = delete;
    ScopedConnection &operator=(const ScopedConnection &) = delete;

    QSqlDatabase db() const { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};
