/*
 * Validates company database names, tests for, creates and drops company databases through a
 * server connection, and loads the baseline schema from the program's resources into an empty
 * company database. createDatabase and dropDatabase both run checkDatabaseName first because the
 * name is pasted into the statement text.
 */
#include "store/company_schema.h"

#include "store/db_connection.h"
#include "store/sql_script.h"
#include "store/user_error.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace CompanySchema {

void checkDatabaseName(const QString &name)
{
    // The name is spliced into DDL as an identifier (it cannot be a bound parameter).
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    // The pattern allows only ASCII letters, digits and underscore, which also keeps backticks out
    // of the quoted name.
    if (!valid.match(name).hasMatch())
        throw UserError(QStringLiteral("El nombre de la base de datos \"%1\" no es válido: use solo letras, "
                                       "números y guión bajo (máximo 64 caracteres) ...")
                            .arg(name));
}

bool databaseExists(QSqlDatabase server, const QString &name)
{
    // Both sides are lowered, so "Empresa" is found when "empresa" exists.
    QSqlQuery q(server);
    q.prepare(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA "
                             "WHERE LOWER(SCHEMA_NAME) = LOWER(:name)"));
    q.bindValue(QStringLiteral(":name"), name);
    if (!q.exec())
        throw DbConnection::serverError(q.lastError().text());
    return q.next();
}

void createDatabase(QSqlDatabase server, const QString &name)
{
    checkDatabaseName(name);
    if (databaseExists(server, name))
        throw UserError(QStringLiteral("La base de datos %1 ya existe ...").arg(name));
    // The new database is created with the Latin-1 character set and that collation.
    DbConnection::exec(server, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin1 COLLATE latin1_swedish_ci")
                                   .arg(name));
}

void dropDatabase(QSqlDatabase server, const QString &name)
{
    checkDatabaseName(name);
    // IF EXISTS makes dropping a missing database succeed without an error.
    DbConnection::exec(server, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
}

QString baselineScript()
{
    QFile file(QStringLiteral(":/sql/baseline.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("No se encontró el esquema base de la base de datos ..."));
    return QString::fromUtf8(file.readAll());
}

void createBaseline(QSqlDatabase companyDb)
{
    // Statements run one at a time with no transaction, so those before a rejected one stay in the
    // database.
    for (const QString &statement : SqlScript::split(baselineScript())) {
        QSqlQuery q(companyDb);
        if (!q.exec(statement))
            throw UserError(QStringLiteral("No se pudo crear el esquema base de la base de datos. %1")
                                .arg(DbConnection::describeError(q.lastError().text())),
                            q.lastError().text().trimmed());
    }
}

} // namespace CompanySchema
