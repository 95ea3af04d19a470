/*
 * Carries out the administrator's work on the database server: a socket connection as the
 * effective system user, a check that two connections reach one server, and granting or revoking a
 * company database for the program's accounts. grantCompany and revokeCompany both take their
 * users from ServerAccounts::load, once each, and match them against the server's mysql.user or
 * mysql.db rows through the admin connection. GRANT and REVOKE take no bound values, so account
 * names are spliced in as quoted literals, and accountLiteral refuses any name it cannot quote
 * that way.
 */
#include "store/server_admin.h"

#include "store/company_schema.h"
#include "store/server_accounts.h"
#include "store/user_error.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace ServerAdmin {

namespace {

QString systemUserName()
{
    // getpwuid gives null when the effective uid has no passwd entry; "root" is used then.
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QStringLiteral("root");
}

// An account name as a quoted literal of GRANT, which takes no bound values. Names with a
// quote or a backslash are refused rather than escaped: their reading depends on the
// server's SQL mode.
QString accountLiteral(const QString &name)
{
    // A single quote, backslash or backquote anywhere in the name throws before any statement is
    // built.
    if (name.contains(QLatin1Char('\'')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('`')))
        throw UserError(QStringLiteral("La cuenta del servidor «%1» tiene caracteres no admitidos (comillas o barra "
                                       "invertida); no se le pueden dar permisos.")
                            .arg(name));
    // For example, user pagora and host localhost, joined by the caller with '@', become
    // 'pagora'@'localhost'.
    return QLatin1Char('\'') + name + QLatin1Char('\'');
}

QVariantList serverIdentity(QSqlDatabase db)
{
    QSqlQuery q(db);
    // Element 0 is the port and element 1 the data folder; checkSameServer needs both, serverPort
    // reads only the first.
    if (!q.exec(QStringLiteral("select @@port, @@datadir")) || !q.next())
        throw DbConnection::serverError(q.lastError().text());
    return {q.value(0), q.value(1)};
}

} // namespace

ConnectionSettings throughSocket(const QString &socketPath)
{
    ConnectionSettings s;
    s.socket = socketPath;
    // Only socket, user and compress are set on the settings; no password is given.
    s.user = systemUserName();
    s.compress = false;
    return s;
}

QString defaultLocalSocket()
{
    QString folder = qEnvironmentVariable("PAGORA_DB_DIR");
    // An empty variable, unset or blank, falls back to the per-user data folder.
    if (folder.isEmpty())
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                     .filePath(QStringLiteral("pagora/mariadb"));
    return QDir(folder).filePath(QStringLiteral("mariadb.sock"));
}

int serverPort(QSqlDatabase admin)
{
    return serverIdentity(admin).first().toInt();
}

void checkSameServer(QSqlDatabase admin, QSqlDatabase program)
{
    const QVariantList a = serverIdentity(admin);
    const QVariantList p = serverIdentity(program);
    // The lists are compared element by element, so two servers on the same port with different
    // data folders still count as different.
    if (a != p)
        throw UserError(QStringLiteral("La cuenta del administrador entra a otro servidor (puerto %1) que la cuenta "
                                       "del programa (puerto %2); indique el administrador del mismo servidor.")
                            .arg(a.first().toInt())
                            .arg(p.first().toInt()));
}

namespace {

// The server users of the accounts file, each once.
QStringList programAccountUsers()
{
    QStringList users;
    // Blank user names are skipped and repeats collapse: a file with pagora, pagora and an empty
    // user gives just [pagora].
    for (const ServerAccount &account : ServerAccounts::load())
        if (!account.user.isEmpty() && !users.contains(account.user))
            users.append(account.user);
    return users;
}

} // namespace

QStringList grantCompany(QSqlDatabase admin, const QString &database)
{
    // The name is checked before it is spliced into the backquoted identifier of GRANT.
    CompanySchema::checkDatabaseName(database);
    const QStringList users = programAccountUsers();
    QStringList granted;
    for (const QString &user : std::as_const(users)) {
        QSqlQuery q(admin);
        // One user may exist at several hosts; each of those user@host accounts gets its own
        // GRANT.
        q.prepare(QStringLiteral("select Host from mysql.user where User = :user order by Host"));
        q.bindValue(QStringLiteral(":user"), user);
        if (!q.exec())
            throw UserError(QStringLiteral("La cuenta del administrador no puede leer las cuentas del servidor."),
                            q.lastError().text());
        QStringList hosts;
        while (q.next())
            hosts.append(q.value(0).toString());
        // All hosts are read out of the query before any GRANT is sent on the admin connection.
        for (const QString &host : std::as_const(hosts)) {
            const QString account = accountLiteral(user) + QLatin1Char('@') + accountLiteral(host);
            DbConnection::exec(admin, QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO %2").arg(database, account));
            granted.append(account);
        }
    }
    // Empty when the file has no users, or when none of them exists at any host on this server.
    if (granted.isEmpty())
        throw UserError(QStringLiteral("Ninguna cuenta del archivo de cuentas %1 existe en el servidor: el programa no "
                                       "podría entrar a la empresa. Cree la cuenta antes de crear la empresa.")
                            .arg(QDir::toNativeSeparators(ServerAccounts::settingsPath())));
    return granted;
}

void revokeCompany(QSqlDatabase admin, const QString &database)
{
    CompanySchema::checkDatabaseName(database);
    const QStringList users = programAccountUsers();
    QSqlQuery q(admin);
    // Only rows for this database whose user is one of the file's accounts are revoked; grants
    // held by other users are left as they are.
    q.prepare(QStringLiteral("select User, Host from mysql.db where Db = :db"));
    q.bindValue(QStringLiteral(":db"), database);
    if (!q.exec())
        throw UserError(QStringLiteral("La cuenta del administrador no puede leer los permisos del servidor."),
                        q.lastError().text());
    // Account literals are all gathered first, and the REVOKE statements are sent afterwards.
    QStringList accounts;
    while (q.next())
        if (users.contains(q.value(0).toString()))
            accounts.append(accountLiteral(q.value(0).toString()) + QLatin1Char('@') + accountLiteral(q.value(1).toString()));
    for (const QString &account : std::as_const(accounts))
        DbConnection::exec(admin, QStringLiteral("REVOKE ALL PRIVILEGES ON `%1`.* FROM %2").arg(database, account));
}

}
