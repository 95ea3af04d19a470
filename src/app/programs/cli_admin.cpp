/*
 * Chooses the connection settings for the server administrator. An explicit socket comes first.
 * Next is the default local socket, used only when its server listens on the requested port.
 * Otherwise the administrator code and password are asked for and sent to the given host and port.
 */
#include "cli_admin.h"

#include "cli_password.h"

#include "store/scoped_connection.h"
#include "store/server_admin.h"
#include "store/user_error.h"

#include <QDir>
#include <QFileInfo>

namespace CliAdmin {

namespace {

// The default socket counts only when its server is the one asked for: another local server
// on the same machine must not receive the company.
bool servesPort(const ConnectionSettings &admin, int port)
{
    // With no socket file there is no local server to probe, and no connection is attempted.
    if (!QFileInfo::exists(admin.socket))
        return false;
    try {
        // A connection or query failure during the probe counts as serving another port, so the
        // run falls back to asking for credentials.
        ScopedConnection probe(admin, QStringLiteral("cli_admin_probe"));
        return ServerAdmin::serverPort(probe.db()) == port;
    } catch (const UserError &) {
        return false;
    }
}

} // namespace

ConnectionSettings settings(const CliOptions &options)
{
    if (!options.adminSocket.isEmpty()) {
        // Checked before any connection, so a mistyped path fails at once and does not fall back
        // to the other ways.
        if (!QFileInfo::exists(options.adminSocket))
            throw UserError(QStringLiteral("No existe el socket del servidor %1 (--socket-admin).")
                                .arg(QDir::toNativeSeparators(options.adminSocket)));
        return ServerAdmin::throughSocket(options.adminSocket);
    }
    if (CliArguments::isLocalServer(options.host)) {
        const ConnectionSettings local = ServerAdmin::throughSocket(ServerAdmin::defaultLocalSocket());
        if (servesPort(local, options.port))
            return local;
    }
    // Reached only when no socket applies; the text passed along names the socket option.
    const CliPassword::AdminCredentials typed =
        CliPassword::askAdministrator(QStringLiteral("--socket-admin RUTA con el servidor local"));
    ConnectionSettings admin;
    admin.host = options.host;
    admin.port = options.port;
    admin.user = typed.code;
    admin.password = typed.password;
    return admin;
}

}
