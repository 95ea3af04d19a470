#pragma once
#include <QSqlDatabase>
#include <QString>

// One piece of work that only one workstation may do at a time (say, writing the lines of one
// payroll). It is a named lock of the server: every connection to the company sees it, and a
// program that is killed or loses the server never leaves it behind, since the server drops a
// connection's locks with the connection. Who holds it is noted in table bloqueos, so that a
// refused user learns who is working.
class WorkLock {
public:
    // Takes the lock at once or refuses with UserError: `refusal` with %1 replaced by the
    // holder's user code. The same connection may take the same lock again (nested work).
    WorkLock(const QSqlDatabase &db, const QString &work, const QString &userCode, const QString &refusal);
    ~WorkLock();
    WorkLock(const WorkLock &) = delete;
    WorkLock &operator=(const WorkLock &) = delete;

private:
    QSqlDatabase m_db;
    QString m_work;
};
