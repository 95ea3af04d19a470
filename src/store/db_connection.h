#pragma once
#include <QSqlDatabase>
#include <QString>

// Where a company database lives and which server account reaches it.
struct ConnectionSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString database;          // empty: connect to the server only
    QString user;
    QString password;
    int connectTimeoutSeconds = 10;
    bool compress = true;
};

namespace DbConnection {

// Adds (or replaces) the named Qt connection with these settings and opens it.
// Throws UserError with the server's text in a Spanish sentence when it cannot connect.
QSqlDatabase open(const ConnectionSettings &settings, const QString &connectionName);

// Same, but returns false instead of throwing (the sign-in tries several accounts).
bool tryOpen(const ConnectionSettings &settings, const QString &connectionName, QString *error = nullptr);

// Closes and removes the named connection.
void close(const QString &connectionName);

// A connection name no other part of the program uses.
QString uniqueName(const QString &prefix);

// Runs one statement; throws UserError with the server's text on failure.
void exec(QSqlDatabase db, const QString &sql);

// "Error del servidor de base de datos: <server text>" — the Spanish sentence for a server error;
// a dropped connection reads "Se perdió la conexión con el servidor de base de datos (...)" and
// asks the user to connect again.
QString describeError(const QString &serverText);

}
