#pragma once
#include "store/user_error.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Where a company database lives and which server account reaches it.
struct ConnectionSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString database;          // empty: connect to the server only
    QString user;
    QString password;
    QString socket;            // set: through this local socket file, host and port unused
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

// How a failed write names its columns for the user. Each part may be left empty; a column
// without a caption is never named by its internal name: the sentence then names no field.
struct ColumnNaming {
    std::function<QString(const QString &column)> caption;       // the label the user sees
    std::function<QString(const QString &column)> value;         // the value written, as text
    std::function<QStringList(const QString &key)> keyColumns;   // columns of a unique key
    std::function<int(const QString &column)> size;              // characters of a text column
};

// The Spanish sentence for a server error. The errors the program can name (duplicate key,
// too long, missing required value, out of range, invalid value, foreign key, lock wait
// time-out, lost connection) read in plain words with the field's caption and the value;
// any other reads "Error del servidor de base de datos: <server text>".
QString describeError(const QString &serverText, const ColumnNaming &naming = {});

// What the user reads when a lock held by another session, or a server that does not answer,
// made a statement give up.
QString lockedText();

// What the user reads when the server dropped the connection under a statement.
QString lostConnectionText();

// The same as a UserError whose details are the server's own text.
UserError serverError(const QString &serverText, const ColumnNaming &naming = {});

}
