#pragma once
#include <QSqlDatabase>

// A connection the server dropped (a restart, a time-out, a killed session) is opened again at
// the start of the next piece of work on it, so that what a clerk typed can still be saved once
// the server is back, without closing the database. Never in the middle of work that needs its
// session: a transaction, a server lock or a session variable pins the connection, and that
// work fails through to its end first.
namespace ConnectionRevival {

// The session settings every connection starts with, on its first opening and on each after.
void startSession(QSqlDatabase &db);

// Whether the server's text says the connection is gone.
bool saysLost(const QString &serverText);

// The server's answer said a connection was lost (which one is found out by asking each).
void noteLost();

// When a connection was lost since this one was last checked and nothing pins it: asks the
// server, and opens the connection again, with its session settings, if it does not answer.
// Throws UserError when the server cannot be reached.
void reviveIfLost(QSqlDatabase db);

// The program closes the connection for good: it is not opened again.
void forget(const QSqlDatabase &db);

// Changes each time the connection is opened again: statements prepared before are void.
quint64 generation(const QSqlDatabase &db);

// Work that needs its session as it is (see above).
void pin(const QSqlDatabase &db);
void unpin(const QSqlDatabase &db);

class Pin {
public:
    explicit Pin(const QSqlDatabase &db) : m_db(db) { pin(m_db); }
    ~Pin() { unpin(m_db); }
    Pin(const Pin &) = delete;
    Pin &operator=(const Pin &) = delete;

private:
    QSqlDatabase m_db;
};

}
