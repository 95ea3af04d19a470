#include "store/work_lock.h"

#include "store/connection_revival.h"
#include "store/db_connection.h"
#include "store/user_error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

// The server's lock names are global to the server: the company's name goes into it, hashed
// so that every name fits the server's limit.
const char *const lockName = "CONCAT('pagora:', MD5(CONCAT(DATABASE(), ':', :work)))";

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QString &work)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    q.bindValue(QStringLiteral(":work"), work);
    if (!q.exec())
        throw DbConnection::serverError(q.lastError().text());
    return q;
}

// Who holds the lock, from the note the holder writes just after taking it; empty while the
// note is not written yet, once the lock is free again, or on a database without the table.
QString holderOf(const QSqlDatabase &db, const QString &work)
{
    try {
        QSqlQuery q = run(db,
                          QStringLiteral("SELECT usuario FROM bloqueos WHERE nombre = :work AND conexion = IS_USED_LOCK(%1)")
                              .arg(QLatin1String(lockName)),
                          work);
        if (q.next() && !q.value(0).toString().trimmed().isEmpty())
            return q.value(0).toString().trimmed();
    } catch (const UserError &) {
        // A database not yet upgraded has no table of holders: the refusal names nobody.
    }
    return QString();
}

} // namespace

WorkLock::WorkLock(const QSqlDatabase &db, const QString &work, const QString &userCode, const QString &refusal)
    : m_db(db), m_work(work)
{
    // The holder writes its note just after taking the lock, and may end its work just after
    // our try: a moment later either the note names it or the lock is free for us.
    constexpr int attempts = 10;
    ConnectionRevival::reviveIfLost(m_db);
    for (int attempt = 1;; ++attempt) {
        QSqlQuery q = run(db, QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(QLatin1String(lockName)), work);
        if (q.next() && q.value(0).toInt() == 1)
            break;
        const QString holder = holderOf(db, work);
        if (!holder.isEmpty() || attempt == attempts)
            throw UserError(refusal.arg(holder.isEmpty() ? QStringLiteral("desconocido") : holder));
        QThread::msleep(20);
    }
    try {
        QSqlQuery note(db);
        note.prepare(QStringLiteral("REPLACE INTO bloqueos (nombre, usuario, conexion, desde) "
                                    "VALUES (:work, :usuario, CONNECTION_ID(), NOW())"));
        note.bindValue(QStringLiteral(":work"), work);
        note.bindValue(QStringLiteral(":usuario"), userCode);
        note.exec();   // only a note: the lock holds without it
    } catch (...) {
    }
    // Opened again, the connection would no longer hold the lock.
    ConnectionRevival::pin(m_db);
}

WorkLock::~WorkLock()
{
    // A lost connection has released it already; nothing to report from here.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(QLatin1String(lockName)));
    q.bindValue(QStringLiteral(":work"), m_work);
    q.exec();
    ConnectionRevival::unpin(m_db);
}
