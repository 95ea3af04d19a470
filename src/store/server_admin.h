#pragma once
#include "store/db_connection.h"

#include <QSqlDatabase>
#include <QStringList>

// The server's administrator, and what only it does for the program. The program signs in
// with the accounts of the accounts file, which hold no global privilege: each of them gets
// every privilege on each company database, granted by an administrator when the company is
// created. The administrator's own credentials are never stored.
namespace ServerAdmin {

// The local server's administrator: the system user's own account through the server's
// socket (root for root), which the server knows by the socket and asks no password of.
ConnectionSettings throughSocket(const QString &socketPath);

// The socket of the local server scripts/localdb.sh runs on its default data folder:
// PAGORA_DB_DIR, else ~/.local/share/pagora/mariadb (XDG_DATA_HOME honoured), + mariadb.sock.
QString defaultLocalSocket();

// The port of the server behind an administrator connection.
int serverPort(QSqlDatabase admin);

// Throws UserError unless the two connections reach the same server (port and data folder).
void checkSameServer(QSqlDatabase admin, QSqlDatabase program);

// Grants ALL PRIVILEGES on the company database to every account of the accounts file, at
// each host the server knows that account by (user@host as found in mysql.user); an account
// the server does not have is left alone, never created. Returns the accounts granted as
// 'user'@'host'. Throws UserError when the administrator cannot read the server's accounts or
// grant, or when no account of the file exists on the server.
QStringList grantCompany(QSqlDatabase admin, const QString &database);
// Takes back what grantCompany gave on `database` from the program's accounts: a company whose
// creation failed leaves no grant behind for a later database of the same name.
void revokeCompany(QSqlDatabase admin, const QString &database);

}
