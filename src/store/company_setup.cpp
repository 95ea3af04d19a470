/*
 * Creates and upgrades company databases and registers users in them. createCompany validates its
 * inputs, confirms that the administrator's and the program's accounts reach the same server, and
 * creates and grants the database as administrator. buildCompany then lays down the baseline, runs
 * the Tdact upgrades, checks that every expected upgrade number is recorded, and writes the
 * company row and first user in one transaction. Any failure after the database exists drops it
 * and revokes its grants. upgradeCompany runs the same upgrade path on an existing database.
 */
#include "store/company_setup.h"

#include "store/company_schema.h"
#include "store/password_hash.h"
#include "store/schema_upgrades.h"
#include "store/scoped_connection.h"
#include "store/server_admin.h"
#include "store/tdact.h"
#include "store/user_error.h"

#include <QDate>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace CompanySetup {

namespace {

// Salary book: one line per payroll of the year (12 months, Bono 14, aguinaldo and a few
// extraordinary payrolls) fits on one page.
constexpr int salaryBookLinesPerPage = 20;
// Height of one salary book line, written to the company row together with the lines per page.
constexpr int salaryBookLineHeight = 30;
// Number of op rights columns in emp, op1 to op19.
constexpr int rightsCount = 19;

// Clearing the database name connects to the server without selecting a database, as needed before
// the company database exists.
ConnectionSettings serverOnly(const ConnectionSettings &server)
{
    ConnectionSettings s = server;
    s.database.clear();
    return s;
}

ConnectionSettings companyOf(const ConnectionSettings &server, const QString &database)
{
    ConnectionSettings s = server;
    s.database = database;
    return s;
}

void execBound(QSqlQuery &q)
{
    if (!q.exec())
        throw DbConnection::serverError(q.lastError().text());
}

UpgradeReport runUpgrades(QSqlDatabase c, const Progress &progress)
{
    UpgradeReport result;
    // Each upgrade error text is sorted by isHarmlessUpgradeError into harmless or failures; the
    // caller decides what failures mean.
    Tdact dact(
        c,
        [&result](const QString &text) {
            (isHarmlessUpgradeError(text) ? result.harmless : result.failures).append(text);
        },
        progress);
    dact.pActualizar23();
    return result;
}

// The upgrade returns without a word when its private connection fails; make that visible.
void checkEveryUpgradeApplied(QSqlDatabase c, const QString &database)
{
    // Reads the upgrade numbers recorded in actualizaciones; expected is the legacy scripts, then
    // the historic state, then the program's own scripts, and each number not recorded is listed
    // in the refusal, as in "faltan las actualizaciones 41, 42".
    QSet<int> applied;
    QSqlQuery q(c);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select codactualizacion from actualizaciones")))
        throw DbConnection::serverError(q.lastError().text());
    while (q.next())
        applied.insert(q.value(0).toInt());
    QList<int> expected;
    for (const SchemaUpgrade &u : SchemaUpgrades::legacyScripts())
        expected.append(u.number);
    expected.append(SchemaUpgrades::historicState().number);
    for (const SchemaUpgrade &u : SchemaUpgrades::ownScripts())
        expected.append(u.number);
    QStringList missing;
    for (int n : expected)
        if (!applied.contains(n))
            missing.append(QString::number(n));
    if (!missing.isEmpty())
        throw UserError(QStringLiteral("La actualización de la base de datos %1 no se completó (faltan las actualizaciones %2).")
                            .arg(database, missing.join(QStringLiteral(", "))));
}

void writeCompanyRow(QSqlDatabase c)
{
    QSqlQuery count(c);
    if (!count.exec(QStringLiteral("select count(*) from Datos")) || !count.next())
        throw DbConnection::serverError(count.lastError().text());
    QSqlQuery q(c);
    // Inserts the Datos row when the table is empty, otherwise updates every row; coalesce keeps
    // an existing salary book start date and only fills a missing one.
    if (count.value(0).toInt() == 0) {
        q.prepare(QStringLiteral("insert into Datos (AltoLineaLibroSalarios, NumeroLineasLibroSalarios, "
                                 "FechaInicialLibroSalarios) values (:alto, :lineas, :inicio)"));
    } else {
        q.prepare(QStringLiteral("update Datos set AltoLineaLibroSalarios = :alto, NumeroLineasLibroSalarios = :lineas, "
                                 "FechaInicialLibroSalarios = coalesce(FechaInicialLibroSalarios, :inicio)"));
    }
    q.bindValue(QStringLiteral(":alto"), salaryBookLineHeight);
    q.bindValue(QStringLiteral(":lineas"), salaryBookLinesPerPage);
    // The start date is January 1 of the current year, at the start of that day.
    q.bindValue(QStringLiteral(":inicio"), QDate(QDate::currentDate().year(), 1, 1).startOfDay());
    execBound(q);
}

UpgradeReport buildCompany(const ConnectionSettings &server, const QString &database, const QString &userCode,
                           const QString &userName, const QString &password, const Progress &progress)
{
    ScopedConnection company(companyOf(server, database), QStringLiteral("setup_company"));
    reportProgress(progress, QStringLiteral("Creando las tablas ..."));
    CompanySchema::createBaseline(company.db());
    reportProgress(progress, QStringLiteral("Actualizando ..."));
    const UpgradeReport upgrades = runUpgrades(company.db(), progress);
    // Any non-harmless error aborts the build with the first one; createCompany then drops the
    // database.
    if (!upgrades.failures.isEmpty())
        throw UserError(QStringLiteral("La actualización de la base de datos %1 falló: %2")
                            .arg(database, upgrades.failures.first()));
    checkEveryUpgradeApplied(company.db(), database);

    reportProgress(progress, QStringLiteral("Registrando la empresa y el usuario %1 ...").arg(userCode));
    QSqlDatabase c = company.db();
    // The company row and the first user are written together: if either fails, the rollback
    // undoes both before the error goes on.
    if (!c.transaction())
        throw DbConnection::serverError(c.lastError().text());
    try {
        writeCompanyRow(c);
        // The first user is active, a programmer, and has no op rights.
        insertUser(c, NewUser{userCode, userName, password, true, true, {}});
    } catch (...) {
        c.rollback();
        throw;
    }
    if (!c.commit())
        throw DbConnection::serverError(c.lastError().text());
    return upgrades;
}

} // namespace

bool isHarmlessUpgradeError(const QString &text)
{
    // Errors about objects that already exist are expected when an upgrade repeats what the
    // baseline or an earlier upgrade made; the match is a case-insensitive substring, so
    // "Duplicate column name 'x'" counts as harmless.
    static const QStringList causedByDesign{
        QStringLiteral("Multiple primary key defined"),
        QStringLiteral("Duplicate key name"),
        QStringLiteral("Duplicate column name"),
        QStringLiteral("already exists"),
    };
    for (const QString &s : causedByDesign)
        if (text.contains(s, Qt::CaseInsensitive))
            return true;
    return false;
}

void checkNewUser(const QString &userCode, const QString &userName, const QString &password)
{
    // Checks run in order and the first failure is thrown; lengths count QChars, so a 26-character
    // code is refused.
    if (userCode.trimmed().isEmpty())
        throw UserError(QStringLiteral("Falta el código del usuario (--usuario)."));
    if (userCode != userCode.trimmed())
        throw UserError(QStringLiteral("El código del usuario no puede empezar ni terminar con espacios."));
    if (userCode.size() > 25)
        throw UserError(QStringLiteral("El código del usuario admite como máximo 25 caracteres."));
    if (userName.trimmed().isEmpty())
        throw UserError(QStringLiteral("Falta el nombre del usuario (--nombre)."));
    if (userName.size() > 50)
        throw UserError(QStringLiteral("El nombre del usuario admite como máximo 50 caracteres."));
    if (password.isEmpty())
        throw UserError(QStringLiteral("La contraseña no puede quedar vacía."));
}

UpgradeReport createCompany(const ConnectionSettings &admin, const ConnectionSettings &server, const QString &database,
                            const QString &userCode, const QString &userName, const QString &password,
                            const Progress &progress)
{
    // Both checks run before any connection, so bad input never reaches the server.
    CompanySchema::checkDatabaseName(database);
    checkNewUser(userCode, userName, password);

    // The administrator creates the database and grants it; the program's account builds it,
    // as it will work in it from then on.
    ScopedConnection srv(serverOnly(admin), QStringLiteral("setup_server"));
    {
        // The program's connection is opened only for the same-server check and closes at the end
        // of this block.
        ScopedConnection program(serverOnly(server), QStringLiteral("setup_program"));
        ServerAdmin::checkSameServer(srv.db(), program.db());
    }
    // An existing database is refused before anything is created, so it is left untouched.
    if (CompanySchema::databaseExists(srv.db(), database))
        throw UserError(QStringLiteral("La base de datos %1 ya existe en el servidor %2:%3; no se modificó.")
                            .arg(database, server.host)
                            .arg(server.port));
    reportProgress(progress, QStringLiteral("Creando la base de datos %1 ...").arg(database));
    CompanySchema::createDatabase(srv.db(), database);

    // From here on the database is ours: whatever fails, it goes away again.
    auto dropAndRethrow = [&](const QString &message) {
        // Cleanup errors are added to the original message rather than replacing it, and the
        // combined text is always thrown as UserError.
        QString text = message;
        try {
            CompanySchema::dropDatabase(srv.db(), database);
        } catch (const UserError &dropError) {
            text += QStringLiteral(" Tampoco se pudo eliminar la base de datos a medio crear: ") + dropError.message();
        }
        try {
            ServerAdmin::revokeCompany(srv.db(), database);
        } catch (const UserError &revokeError) {
            text += QStringLiteral(" Tampoco se pudieron retirar los permisos dados sobre ella: ") + revokeError.message();
        }
        throw UserError(text);
    };
    try {
        // The grant comes first because buildCompany connects with the program's account, not the
        // administrator's.
        ServerAdmin::grantCompany(srv.db(), database);
        UpgradeReport result = buildCompany(server, database, userCode, userName, password, progress);
        reportProgress(progress, QStringLiteral("Base de datos %1 creada.").arg(database));
        return result;
    } catch (const UserError &e) {
        dropAndRethrow(e.message());
    } catch (const std::exception &e) {
        // Exceptions other than UserError also trigger the cleanup, with their what() text as the
        // message.
        dropAndRethrow(QString::fromLocal8Bit(e.what()));
    }
    return {};
}

UpgradeReport upgradeCompany(const ConnectionSettings &server, const QString &database, const Progress &progress,
                             const std::function<void()> &authorize)
{
    CompanySchema::checkDatabaseName(database);
    {
        // The existence test uses the program's own account without a database and closes that
        // connection before the upgrade starts.
        ScopedConnection srv(serverOnly(server), QStringLiteral("setup_server"));
        if (!CompanySchema::databaseExists(srv.db(), database))
            throw UserError(QStringLiteral("La base de datos %1 no existe en el servidor %2:%3.")
                                .arg(database, server.host)
                                .arg(server.port));
    }
    // authorize runs after the database is known to exist and before any change; if it throws,
    // nothing is upgraded.
    if (authorize)
        authorize();
    ScopedConnection company(companyOf(server, database), QStringLiteral("setup_company"));
    reportProgress(progress, QStringLiteral("Actualizando la base de datos %1 ...").arg(database));
    // Unlike buildCompany, failed upgrades do not throw here but come back in the report, while
    // missing upgrade numbers still throw.
    const UpgradeReport result = runUpgrades(company.db(), progress);
    checkEveryUpgradeApplied(company.db(), database);
    reportProgress(progress, QStringLiteral("Base de datos %1 actualizada.").arg(database));
    return result;
}

void insertUser(QSqlDatabase c, const NewUser &user)
{
    // The placeholders repeat the column names, so ":op5" binds op5; each op column gets 1 when
    // user.rights contains its number, else 0.
    QStringList columns{QStringLiteral("codemp"), QStringLiteral("Nombre"), QStringLiteral("Activo"),
                        QStringLiteral("Contrasenia"), QStringLiteral("Programador")};
    for (int i = 1; i <= rightsCount; ++i)
        columns.append(QStringLiteral("op%1").arg(i));
    QStringList placeholders;
    for (const QString &column : columns)
        placeholders.append(QLatin1Char(':') + column);
    QSqlQuery q(c);
    q.prepare(QStringLiteral("insert into emp (%1) values (%2)")
                  .arg(columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))));
    q.bindValue(QStringLiteral(":codemp"), user.code);
    q.bindValue(QStringLiteral(":Nombre"), user.name);
    q.bindValue(QStringLiteral(":Activo"), user.active ? 1 : 0);
    // Only the hash of the password is stored.
    q.bindValue(QStringLiteral(":Contrasenia"), PasswordHash::hash(user.password));
    q.bindValue(QStringLiteral(":Programador"), user.programmer ? 1 : 0);
    for (int i = 1; i <= rightsCount; ++i)
        q.bindValue(QStringLiteral(":op%1").arg(i), user.rights.contains(i) ? 1 : 0);
    execBound(q);
}

}
