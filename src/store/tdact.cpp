/*
 * Brings a database's schema up to date by running the numbered upgrade scripts that the
 * actualizaciones table does not yet list. pActualizar23 drives the work: it opens a compressed
 * clone of the caller's connection, makes sure the bookkeeping table exists, reads the applied
 * numbers, then runs the legacy scripts, the historic-state step and the program's own scripts, in
 * that order. Scripts run statement by statement on the caller's connection. The table creation
 * and the historic step go through the private clone. Each upgrade that is attempted gets its
 * number recorded, whether its statements succeeded or not.
 */
#include "store/tdact.h"

#include "store/db_connection.h"
#include "store/schema_upgrades.h"
#include "store/server_text.h"
#include "store/sql_script.h"
#include "store/user_error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Sent exactly as older releases sent it, blanks included, so every database gets the same table.
const char *const createBookkeepingTable =
    " CREATE TABLE actualizaciones (   CODACTUALIZACION Integer NOT NULL,   fecha            Date, "
    "   descripcion      varchar(250),    PRIMARY KEY (       CODACTUALIZACION   ) ) ; ";

// The driver's databaseText is preferred, with the full error text used when it is blank.
QString serverText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return DbConnection::readableServerText(text.isEmpty() ? error.text() : text);
}

} // namespace

// The clone gets a unique connection name so it cannot clash with other connections in Qt's
// registry.
Tdact::Tdact(QSqlDatabase c, TextCallback showError, Progress waitText)
    : m_c(c), m_showError(std::move(showError)), m_waitText(std::move(waitText)),
      m_privateName(DbConnection::uniqueName(QStringLiteral("dact")))
{
}

Tdact::~Tdact()
{
    // The handle is closed and reset before removeDatabase, because Qt expects no live
    // QSqlDatabase to use a name when that name is removed.
    if (m_private.isValid())
        m_private.close();
    m_private = QSqlDatabase();
    if (QSqlDatabase::contains(m_privateName))
        QSqlDatabase::removeDatabase(m_privateName);
}

void Tdact::wait(const QString &text) const
{
    reportProgress(m_waitText, text);
}

QString Tdact::waitLabel(const SchemaUpgrade &upgrade)
{
    return upgrade.label + QStringLiteral(" ... ") + QString::number(upgrade.number);
}

bool Tdact::openPrivateConnection()
{
    // An already open clone is reused; one that exists but is closed is opened again without being
    // cloned anew.
    if (m_private.isValid() && m_private.isOpen())
        return true;
    if (!m_private.isValid()) {
        // Same server, database, account and port as c; with compression, as the upgrade's
        // own connection always had.
        m_private = QSqlDatabase::cloneDatabase(m_c, m_privateName);
        // Options are split on ';' so that CLIENT_COMPRESS is added only when it is not already
        // there.
        QStringList options = m_c.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (!options.contains(QStringLiteral("CLIENT_COMPRESS")))
            options << QStringLiteral("CLIENT_COMPRESS");
        m_private.setConnectOptions(options.join(QLatin1Char(';')));
    }
    if (!m_private.isValid() || !m_private.open())
        return false;
    QSqlQuery q(m_private);
    // Runs after every successful open, so the clone always talks in utf8mb4.
    q.exec(QStringLiteral("SET NAMES utf8mb4"));
    return true;
}

void Tdact::ensureBookkeepingTable()
{
    QSqlQuery q(m_private);
    if (!q.exec(QStringLiteral("show tables")))
        throw DbConnection::serverError(serverText(q.lastError()));
    // The table counts as present only on an exact, case-sensitive match of its name.
    while (q.next()) {
        if (q.value(0).toString() == QLatin1String("actualizaciones"))
            return;
    }
    DbConnection::exec(m_private, QString::fromLatin1(createBookkeepingTable));
}

void Tdact::readApplied()
{
    m_applied.clear();
    QSqlQuery q(m_c);
    // m_applied is rebuilt from scratch from the caller's connection, not from the clone.
    if (!q.exec(QStringLiteral("select codactualizacion from actualizaciones order by codactualizacion")))
        throw DbConnection::serverError(serverText(q.lastError()));
    while (q.next())
        m_applied << q.value(0).toInt();
}

void Tdact::runScript(const SchemaUpgrade &upgrade)
{
    // Progress is shown even for an upgrade that is then skipped as already applied.
    wait(waitLabel(upgrade));
    if (m_applied.contains(upgrade.number))
        return;
    for (const QString &statement : SqlScript::split(upgrade.script)) {
        QSqlQuery q(m_c);
        // A failed statement is reported through m_showError when one is set, and the remaining
        // statements still run.
        if (!q.exec(statement) && m_showError)
            m_showError(DbConnection::describeError(serverText(q.lastError())));
    }
    // The number is recorded even when some statements failed, so the script is not run again.
    mark(upgrade.number);
}

void Tdact::runOnPrivate(const SchemaUpgrade &upgrade)
{
    wait(waitLabel(upgrade));
    if (m_applied.contains(upgrade.number))
        return;
    // Its failure (typically: the column is already there) is silent; the number is marked anyway.
    if (openPrivateConnection()) {
        QSqlQuery q(m_private);
        q.exec(upgrade.script);
    }
    mark(upgrade.number);
}

void Tdact::mark(int number)
{
    QSqlQuery q(m_c);
    // The date comes from the server's now(), and the description is the same for every entry.
    q.exec(QStringLiteral("insert into actualizaciones( codactualizacion, fecha, descripcion) values ( ")
           + QString::number(number) + QStringLiteral(" ,  now(), \"ACTUALIZACION FORZADA...\" )"));
}

void Tdact::pActualizar23()
{
    // If the clone cannot be opened, nothing runs at all, not even the bookkeeping table check.
    if (!openPrivateConnection())
        return;
    wait(QStringLiteral("Abriendo conexión ... 1"));
    ensureBookkeepingTable();
    readApplied();
    // The order matters: legacy scripts come first, then the historic step on the clone, then the
    // program's own scripts, all checked against the numbers read once above.
    for (const SchemaUpgrade &upgrade : SchemaUpgrades::legacyScripts())
        runScript(upgrade);
    runOnPrivate(SchemaUpgrades::historicState());
    for (const SchemaUpgrade &upgrade : SchemaUpgrades::ownScripts())
        runScript(upgrade);
}
