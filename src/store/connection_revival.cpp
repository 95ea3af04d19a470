#include "store/connection_revival.h"

#include "store/server_limits.h"
#include "store/user_error.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {

// Kept on the driver, which every copy of a connection shares.
constexpr char checkedProperty[] = "pagoraLostChecked";
constexpr char pinsProperty[] = "pagoraPins";
constexpr char generationProperty[] = "pagoraGeneration";
constexpr char reopeningProperty[] = "pagoraReopening";

std::atomic<quint64> lostEvents{0};

// Only a connection the server itself says is gone is opened again.
bool isGone(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return !q.exec(QStringLiteral("DO 1")) && ConnectionRevival::saysLost(q.lastError().text());
}

} // namespace

namespace ConnectionRevival {

void startSession(QSqlDatabase &db)
{
    const ServerLimits limits = ServerLimits::load();
    QSqlQuery q(db);
    // Company tables are latin1; the client speaks utf8mb4 and the server converts.
    q.exec(QStringLiteral("SET NAMES utf8mb4"));
    // A table lock (LOCK TABLES, an ALTER) would otherwise be waited for up to a day, and a
    // locked row for fifty seconds.
    q.exec(QStringLiteral("SET SESSION lock_wait_timeout = %1, innodb_lock_wait_timeout = %1").arg(limits.lockWaitSeconds));
}

bool saysLost(const QString &serverText)
{
    return serverText.contains(QLatin1String("Lost connection"), Qt::CaseInsensitive)
        || serverText.contains(QLatin1String("server has gone away"), Qt::CaseInsensitive);
}

void noteLost()
{
    ++lostEvents;
}

void reviveIfLost(QSqlDatabase db)
{
    QSqlDriver *driver = db.driver();
    const quint64 seen = lostEvents.load();
    if (!driver || driver->property(checkedProperty).toULongLong() == seen)
        return;
    // A closed connection stays closed, unless an earlier try to open it again failed.
    if (driver->property(pinsProperty).toInt() > 0 || (!db.isOpen() && !driver->property(reopeningProperty).toBool()))
        return;
    if (db.isOpen() && !isGone(db)) {
        driver->setProperty(checkedProperty, seen);
        return;
    }
    driver->setProperty(reopeningProperty, true);
    db.close();
    if (!db.open())
        throw UserError(QStringLiteral("Se perdió la conexión con el servidor de base de datos y no se pudo "
                                       "restablecer. Intente de nuevo cuando el servidor esté disponible."),
                        db.lastError().text().trimmed());
    startSession(db);
    driver->setProperty(reopeningProperty, false);
    driver->setProperty(generationProperty, driver->property(generationProperty).toULongLong() + 1);
    driver->setProperty(checkedProperty, seen);
}

void forget(const QSqlDatabase &db)
{
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(reopeningProperty, false);
}

quint64 generation(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    return driver ? driver->property(generationProperty).toULongLong() : 0;
}

void pin(const QSqlDatabase &db)
{
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(pinsProperty, driver->property(pinsProperty).toInt() + 1);
}

void unpin(const QSqlDatabase &db)
{
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(pinsProperty, std::max(0, driver->property(pinsProperty).toInt() - 1));
}

}
