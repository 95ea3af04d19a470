#pragma once
#include "store/db_connection.h"

// The throwaway server that ./test.sh starts: host and port from PAGORA_TEST_HOST and
// PAGORA_TEST_PORT (default 127.0.0.1:3399), account from the accounts setting (first entry).
namespace TestServer {
ConnectionSettings settings(const QString &database = QString());
// A database name no other suite running at the same time uses.
QString uniqueDatabaseName(const QString &prefix = QStringLiteral("t"));
}
