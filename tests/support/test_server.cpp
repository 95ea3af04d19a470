/*
 * Supplies connection settings for the test server. The program's account comes from the first
 * stored server account, and the administrator connects through a local socket; host, port and
 * socket can be set by environment variables. createGrantedDatabase and uniqueDatabaseName let
 * suites create their own databases side by side.
 */
#include "test_server.h"

#include "store/company_schema.h"
#include "store/scoped_connection.h"
#include "store/server_accounts.h"
#include "store/server_admin.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>

namespace TestServer {

ConnectionSettings settings(const QString &database)
{
    ConnectionSettings s;
    s.host = qEnvironmentVariable("PAGORA_TEST_HOST", QStringLiteral("127.0.0.1"));
    // A port that is not a number converts to 0.
    s.port = qEnvironmentVariable("PAGORA_TEST_PORT", QStringLiteral("3399")).toInt();
    s.database = database;
    const auto accounts = ServerAccounts::load();
    // With no stored account, user and password keep their ConnectionSettings defaults.
    if (!accounts.isEmpty()) {
        s.user = accounts.first().user;
        s.password = accounts.first().password;
    }
    s.compress = false;
    return s;
}

QString adminSocket()
{
    return qEnvironmentVariable("PAGORA_TEST_SOCKET", ServerAdmin::defaultLocalSocket());
}

ConnectionSettings adminSettings(const QString &database)
{
    ConnectionSettings s = ServerAdmin::throughSocket(adminSocket());
    s.database = database;
    return s;
}

void createGrantedDatabase(const QString &name)
{
    ScopedConnection admin(adminSettings(), QStringLiteral("test_admin"));
    CompanySchema::createDatabase(admin.db(), name);
    ServerAdmin::grantCompany(admin.db(), name);
}

QString uniqueDatabaseName(const QString &prefix)
{
    // The prefix, the process id and a random number below 1000000 keep suites running at the same
    // time apart.
    return QStringLiteral("pagora_%1_%2_%3")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->bounded(1000000));
}

} // namespace TestServer
