#include "store/db_connection.h"

#include "store/user_error.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace DbConnection {

static void configure(QSqlDatabase &db, const ConnectionSettings &s)
{
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(s.password);
    QStringList options;
    options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(s.connectTimeoutSeconds);
    if (s.compress)
        options << QStringLiteral("CLIENT_COMPRESS");
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

bool tryOpen(const ConnectionSettings &settings, const QString &connectionName, QString *error)
{
    if (QSqlDatabase::contains(connectionName))
        close(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    configure(db, settings);
    if (db.open()) {
        QSqlQuery q(db);
        // Company tables are latin1; the client speaks utf8mb4 and the server converts.
        q.exec(QStringLiteral("SET NAMES utf8mb4"));
        return true;
    }
    if (error)
        *error = db.lastError().text();
    return false;
}

QSqlDatabase open(const ConnectionSettings &settings, const QString &connectionName)
{
    QString error;
    if (!tryOpen(settings, connectionName, &error)) {
        close(connectionName);
        throw UserError(QStringLiteral("No se pudo conectar con el servidor %1:%2. %3")
                            .arg(settings.host)
                            .arg(settings.port)
                            .arg(describeError(error)));
    }
    return QSqlDatabase::database(connectionName, false);
}

void close(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QString uniqueName(const QString &prefix)
{
    static QAtomicInt counter;
    return QStringLiteral("%1_%2").arg(prefix).arg(counter.fetchAndAddRelaxed(1) + 1);
}

void exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw UserError(describeError(q.lastError().text()));
}

QString describeError(const QString &serverText)
{
    // A connection the server dropped (restart, time-out, killed) says so in plain words:
    // the user must close the database and connect again.
    if (serverText.contains(QLatin1String("Lost connection"), Qt::CaseInsensitive)
        || serverText.contains(QLatin1String("server has gone away"), Qt::CaseInsensitive))
        return QStringLiteral("Se perdió la conexión con el servidor de base de datos (%1). "
                              "Cierre la base de datos y vuelva a conectarse ...")
            .arg(serverText.trimmed());
    return QStringLiteral("Error del servidor de base de datos: %1").arg(serverText.trimmed());
}

} // namespace DbConnection
