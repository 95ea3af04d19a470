#include "test_server.h"

#include "store/server_accounts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>

namespace TestServer {

ConnectionSettings settings(const QString &database)
{
    ConnectionSettings s;
    s.host = qEnvironmentVariable("PAGORA_TEST_HOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariable("PAGORA_TEST_PORT", QStringLiteral("3399")).toInt();
    s.database = database;
    const auto accounts = ServerAccounts::load();
    if (!accounts.isEmpty()) {
        s.user = accounts.first().user;
        s.password = accounts.first().password;
    }
    s.compress = false;
    return s;
}

QString uniqueDatabaseName(const QString &prefix)
{
    return QStringLiteral("pagora_%1_%2_%3")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->bounded(1000000));
}

} // namespace TestServer
