/*
 * Tries each account from the accounts file against the target server under one probe connection
 * name, and keeps the first one that opens. After a failed attempt, the connection's native error
 * code decides what happens next: an unreachable server ends the search at once, and any other
 * failure moves on to the next account. The probe connection is closed after every attempt, and
 * the returned settings get the target's database back.
 */
#include "store/server_login.h"

#include "store/server_accounts.h"
#include "store/user_error.h"

#include <QDir>
#include <QSqlError>

namespace ServerLogin {

// Client error codes that mean nothing answered at that address; another account cannot help.
static bool serverUnreachable(const QString &nativeCode)
{
    static const QStringList codes{QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2005"),
                                   QStringLiteral("2006"), QStringLiteral("2013")};
    // Compared as exact strings after trimming; any code not in the list counts as a refusal of
    // that account.
    return codes.contains(nativeCode.trimmed());
}

ConnectionSettings findAccount(const ConnectionSettings &target)
{
    const QList<ServerAccount> accounts = ServerAccounts::load();
    if (accounts.isEmpty())
        throw UserError(QStringLiteral("No hay cuentas del servidor en el archivo de cuentas %1.")
                            .arg(QDir::toNativeSeparators(ServerAccounts::settingsPath())));
    ConnectionSettings settings = target;
    // The probe connects without a database, so only the account is tested; the target's database
    // is restored on success.
    settings.database.clear();
    // One name is reused for every attempt, closed each time before the next try.
    const QString name = DbConnection::uniqueName(QStringLiteral("account_probe"));
    QString lastError;
    for (const ServerAccount &account : accounts) {
        settings.user = account.user;
        settings.password = account.password;
        const bool connected = DbConnection::tryOpen(settings, name, &lastError);
        QString nativeCode;
        // The native code has to be read before close, while the connection still exists under
        // that name.
        if (!connected && QSqlDatabase::contains(name))
            nativeCode = QSqlDatabase::database(name, false).lastError().nativeErrorCode();
        DbConnection::close(name);
        if (connected) {
            settings.database = target.database;
            return settings;
        }
        if (serverUnreachable(nativeCode))
            throw UserError(QStringLiteral("No se pudo conectar con el servidor %1:%2. %3.")
                                .arg(target.host)
                                .arg(target.port)
                                .arg(DbConnection::describeError(lastError)),
                            lastError.trimmed());
    }
    // Reached only when every account was refused; lastError holds the text of the last attempt.
    throw UserError(QStringLiteral("No se ha podido establecer la conectividad con las credenciales dadas ... "
                                   "(servidor %1:%2; ninguna cuenta de %3 fue aceptada)")
                        .arg(target.host)
                        .arg(target.port)
                        .arg(QDir::toNativeSeparators(ServerAccounts::settingsPath())),
                    lastError.trimmed());
}

}
