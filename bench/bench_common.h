#pragma once
// What every benchmark shares: its figure lines, its timer reading, its peak memory, and the
// mariadb command-line client as the floor a ratio is taken against.
#include "store/db_connection.h"
#include "store/user_error.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <sys/resource.h>

#include <cstdio>

// One "name: value unit" line, flushed at once so that a long run shows its progress.
inline void figure(const char *name, double value, const char *unit)
{
    std::printf("%s: %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

inline double milliseconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;   // kilobytes on Linux
}

// The time the mariadb client takes to run `sql` on the database, start-up included;
// `options` go before the connection's (for example --local-infile=1).
inline double mariadbClientMilliseconds(const ConnectionSettings &server, const QString &database, const QByteArray &sql,
                                        const QStringList &options = {})
{
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), server.password);
    client.setProcessEnvironment(env);
    client.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    client.start(QStringLiteral("mariadb"), QStringList{QStringLiteral("--no-defaults")} + options
                                                + QStringList{QStringLiteral("-h"), server.host, QStringLiteral("-P"),
                                                              QString::number(server.port), QStringLiteral("-u"), server.user,
                                                              database});
    client.write(sql);
    client.closeWriteChannel();
    client.waitForFinished(-1);
    const double ms = milliseconds(t);
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        throw UserError(QStringLiteral("mariadb: ") + QString::fromLocal8Bit(client.readAllStandardError()));
    return ms;
}
