// One-shot parameterised statements and the transaction guard.
#include "store/dataset.h"
#include "store/connection_revival.h"
#include "store/db_connection.h"
#include "store/sql_params.h"
#include "store/user_error.h"

#include <QSqlDriver>
#include <QSqlError>

namespace {

// Builds a lower-cased copy of the caller's parameter names, because the lookup lambda below reads
// only that copy; of two names that differ only in case, the one later in the map's key order
// wins.
QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    QHash<QString, QVariant> lower;
    for (auto it = params.begin(); it != params.end(); ++it)
        lower.insert(it.key().toLower(), it.value());
    const ParsedSql parsed = SqlParams::parse(sql);
    // Revival comes before the query is bound to the handle, so a lost connection is reopened
    // before the statement runs on it.
    ConnectionRevival::reviveIfLost(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A name missing from the map binds an invalid QVariant, since QHash::value returns one for an
    // absent key; a failed run throws the server's text instead of returning a dead query.
    if (!SqlParams::run(q, parsed, [&lower](const QString &name) { return lower.value(name); }))
        throw DbConnection::serverError(SqlParams::serverText(q));
    return q;
}

} // namespace

int Dataset::exec(const QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = run(db, sql, params);
    // Qt reports -1 here when the driver cannot tell how many rows changed.
    return q.numRowsAffected();
}

QVariant Dataset::execInsert(const QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = run(db, sql, params);
    return q.lastInsertId();
}

QVariant Dataset::scalar(const QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = run(db, sql, params);
    // An empty result gives an invalid QVariant; only the first column of the first row is read.
    if (!q.next())
        return QVariant();
    return q.value(0);
}

// The connection is pinned while the transaction is open: opened again halfway, the rest of
// the work would run outside it.
namespace {

// Kept on the connection's driver, as the connection's other session state is.
constexpr char transactionProperty[] = "pagoraTransactionOpen";

void markTransaction(const QSqlDatabase &db, bool open)
{
    // Without a driver nothing is stored, so isOpen reports false for that connection.
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(transactionProperty, open);
}

} // namespace

Transaction::Transaction(const QSqlDatabase &db) : m_db(db)
{
    ConnectionRevival::reviveIfLost(m_db);
    // A refused begin throws with m_open still false, so nothing is marked or pinned.
    if (!m_db.transaction())
        throw DbConnection::serverError(m_db.lastError().text());
    m_open = true;
    markTransaction(m_db, true);
    ConnectionRevival::pin(m_db);
}

bool Transaction::isOpen(const QSqlDatabase &db)
{
    return db.driver() && db.driver()->property(transactionProperty).toBool();
}

Transaction::~Transaction()
{
    // A guard that was never committed rolls back; after commit() this is a no-op because m_open
    // is false.
    rollback();
}

void Transaction::commit()
{
    if (!m_open)
        return;
    // A failed commit leaves m_open true, so the destructor still rolls back and unpins.
    if (!m_db.commit())
        throw DbConnection::serverError(m_db.lastError().text());
    m_open = false;
    markTransaction(m_db, false);
    ConnectionRevival::unpin(m_db);
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    // The guard's state is cleared before the rollback, and the rollback's result is ignored, so
    // the guard ends closed and unpinned whatever the server answers.
    m_open = false;
    markTransaction(m_db, false);
    m_db.rollback();
    ConnectionRevival::unpin(m_db);
}

PendingEdit::PendingEdit(Dataset &dataset, Start start) : m_dataset(dataset)
{
    if (start == Append)
        m_dataset.append();
    else
        m_dataset.edit();
}

PendingEdit::~PendingEdit()
{
    // An edit that was posted is left as it is; any other is cancelled.
    if (m_posted)
        return;
    try {
        m_dataset.cancel();
    } catch (...) {
        // Unwinding already: the first error is the one the user sees.
    }
}

void PendingEdit::post()
{
    m_dataset.post();
    // Set only after post() returns, so a post that throws leaves the edit for the destructor to
    // cancel.
    m_posted = true;
}
