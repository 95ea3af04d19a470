#pragma once
#include "store/db_connection.h"

// The throwaway server that ./test.sh starts: host and port from PAGORA_TEST_HOST and
// PAGORA_TEST_PORT (default 127.0.0.1:3399), account from the accounts setting (first entry).
//
// Tests sign in as the program does, with the program's account, which holds no global
// privilege; databases are created, granted and dropped by the server's administrator through
// the test server's socket (PAGORA_TEST_SOCKET, which ./test.sh sets; default the socket of
// scripts/localdb.sh's default data folder), as `pagora-cli crear-empresa` does.
namespace TestServer {
ConnectionSettings settings(const QString &database = QString());
ConnectionSettings adminSettings(const QString &database = QString());
QString adminSocket();
// Creates the database as the administrator and grants it to the program's accounts, as a
// new company is; the caller drops it (through an adminSettings() connection).
void createGrantedDatabase(const QString &name);
// A database name no other suite running at the same time uses.
QString uniqueDatabaseName(const QString &prefix = QStringLiteral("t"));
}
