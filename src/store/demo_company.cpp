/*
 * Builds the demonstration company. It creates the database through CompanySetup, fills it from
 * DemoData in one transaction, runs an optional extra fill and last creates a marker table
 * recording that the demo is whole. createOrRefresh picks its path by what the server already
 * holds. A complete demo is only upgraded; a half-made one, with no marker and either no employee
 * or only the demo's own company name, is dropped and made again; any other database of that name
 * is refused. When loading fails after creation, the database is dropped, and a failed drop is
 * added to the message.
 */
#include "store/demo_company.h"

#include "store/company_schema.h"
#include "store/dataset.h"
#include "store/demo_data.h"
#include "store/scoped_connection.h"
#include "store/user_error.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace DemoCompany {

namespace {

// Empty text is bound as a typed NULL string, so the column gets NULL rather than ''.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// A valid date is bound as midnight of that day; an invalid one becomes a typed NULL datetime.
QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date.startOfDay()) : QVariant(QMetaType::fromType<QDateTime>());
}

// Throws with the server text and no column naming, so the sentence names no field.
void exec(QSqlQuery &q)
{
    if (!q.exec())
        throw DbConnection::serverError(q.lastError().text());
}

// The UPDATE has no WHERE, so it writes into every row of Datos; on an empty table it changes
// nothing and raises no error.
void writeCompany(QSqlDatabase c, const DemoData::Company &company)
{
    QSqlQuery q(c);
    q.prepare(QStringLiteral(
        "update Datos set RazonSocial = :razon, NombrePatrono = :patrono, Direccion = :direccion, "
        "DireccionPatrono = :dirpatrono, Telefonos = :telefonos, ApPostal = :apostal, "
        "NumeroPatronal = :patronal, nit = :nit, FechaInicialLibroSalarios = :inicio"));
    q.bindValue(QStringLiteral(":razon"), company.razonSocial);
    q.bindValue(QStringLiteral(":patrono"), company.nombrePatrono);
    q.bindValue(QStringLiteral(":direccion"), company.direccion);
    q.bindValue(QStringLiteral(":dirpatrono"), company.direccionPatrono);
    q.bindValue(QStringLiteral(":telefonos"), company.telefonos);
    q.bindValue(QStringLiteral(":apostal"), company.apPostal);
    q.bindValue(QStringLiteral(":patronal"), company.numeroPatronal);
    q.bindValue(QStringLiteral(":nit"), company.nit);
    q.bindValue(QStringLiteral(":inicio"), company.salaryBookStart.startOfDay());
    exec(q);
}

// Ids come back in input order, so an employee's department index finds its id by position. One
// prepared statement is rebound for each row.
QList<int> insertDepartments(QSqlDatabase c, const QList<DemoData::Department> &departments)
{
    QList<int> ids;
    QSqlQuery q(c);
    q.prepare(QStringLiteral("insert into deptos (Departamento, CodRef, Inicio_Vacaciones, Dias_Habiles, orden) "
                             "values (:nombre, :codref, :vacaciones, :dias, :orden)"));
    for (const DemoData::Department &d : departments) {
        q.bindValue(QStringLiteral(":nombre"), d.name);
        q.bindValue(QStringLiteral(":codref"), d.codRef);
        q.bindValue(QStringLiteral(":vacaciones"), dateOrNull(d.vacationStart));
        q.bindValue(QStringLiteral(":dias"), d.vacationWorkingDays);
        q.bindValue(QStringLiteral(":orden"), d.orden);
        exec(q);
        // The id the server generated for the row just inserted, read before the next row is
        // bound.
        ids.append(q.lastInsertId().toInt());
    }
    return ids;
}

QList<int> insertPositions(QSqlDatabase c, const QList<DemoData::Position> &positions)
{
    QList<int> ids;
    QSqlQuery q(c);
    q.prepare(QStringLiteral("insert into pts (Puesto, Orden) values (:puesto, :orden)"));
    for (const DemoData::Position &p : positions) {
        q.bindValue(QStringLiteral(":puesto"), p.name);
        q.bindValue(QStringLiteral(":orden"), p.orden);
        exec(q);
        ids.append(q.lastInsertId().toInt());
    }
    return ids;
}

// The column list builds both the column names and placeholders of the same spelling ("CODREF"
// becomes ":CODREF"). A new column is added to the list and bound by that same name below.
void insertEmployees(QSqlDatabase c, const QList<DemoData::Employee> &employees, const QList<int> &departmentIds,
                     const QList<int> &positionIds)
{
    static const QStringList columns{
        QStringLiteral("CODREF"), QStringLiteral("nombres"), QStringLiteral("direccion"), QStringLiteral("telefonos"),
        QStringLiteral("NIT"), QStringLiteral("DEPTO"), QStringLiteral("PUESTO"), QStringLiteral("ESTADO"),
        QStringLiteral("PUESTOJEFE"), QStringLiteral("fechaNacimiento"), QStringLiteral("LugarNacimiento"),
        QStringLiteral("CedulaVecindad"), QStringLiteral("ExtensionCedula"), QStringLiteral("NumeroIGSS"),
        QStringLiteral("NoCedulaDoc"), QStringLiteral("EstadoCivil"), QStringLiteral("Profesion"),
        QStringLiteral("UltimoGrado"), QStringLiteral("FechaIngreso"), QStringLiteral("Sueldos"),
        QStringLiteral("NombreJefe"), QStringLiteral("Horario"), QStringLiteral("FechaFin"),
        QStringLiteral("Laborando"), QStringLiteral("Titulos"), QStringLiteral("Idiomas"), QStringLiteral("PerTrab"),
        QStringLiteral("PerBase"), QStringLiteral("Bonificacion"), QStringLiteral("DescLey"), QStringLiteral("NoCuenta"),
        QStringLiteral("FechaContrato"), QStringLiteral("Genero"), QStringLiteral("Nacionalidad"),
        QStringLiteral("Funciones"), QStringLiteral("JornadaLaboral"), QStringLiteral("CarnetIrtra"),
        QStringLiteral("nombre"), QStringLiteral("apellido"), QStringLiteral("otBonificacion"),
        QStringLiteral("caja_ahorro"), QStringLiteral("codmarcaje"), QStringLiteral("folio"),
        QStringLiteral("hora_entrada"), QStringLiteral("hora_salida")};
    QStringList placeholders;
    for (const QString &column : columns)
        placeholders.append(QLatin1Char(':') + column);
    QSqlQuery q(c);
    if (!q.prepare(QStringLiteral("insert into pers (%1) values (%2)")
                       .arg(columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")))))
        throw DbConnection::serverError(q.lastError().text());
    auto bind = [&q](const char *column, const QVariant &value) {
        q.bindValue(QLatin1Char(':') + QLatin1String(column), value);
    };
    for (const DemoData::Employee &e : employees) {
        bind("CODREF", e.codRef);
        bind("nombres", e.fullName());
        bind("direccion", e.address);
        bind("telefonos", e.phone);
        bind("NIT", e.nit);
        // department, position and bossPosition are indexes into the DemoData lists. They must lie
        // within the id lists returned above, as at() takes no other index.
        bind("DEPTO", departmentIds.at(e.department));
        bind("PUESTO", positionIds.at(e.position));
        bind("ESTADO", 0);
        bind("PUESTOJEFE", positionIds.at(e.bossPosition));
        bind("fechaNacimiento", dateOrNull(e.birthDate));
        bind("LugarNacimiento", e.birthPlace);
        bind("CedulaVecindad", e.dpi);
        bind("ExtensionCedula", e.dpiIssuedAt);
        bind("NumeroIGSS", e.igss);
        bind("NoCedulaDoc", textOrNull(e.teacherLicence));
        bind("EstadoCivil", e.maritalStatus);
        bind("Profesion", e.profession);
        bind("UltimoGrado", e.lastGrade);
        bind("FechaIngreso", dateOrNull(e.hireDate));
        bind("Sueldos", e.salary);
        bind("NombreJefe", textOrNull(e.bossName));
        bind("Horario", e.schedule);
        bind("FechaFin", dateOrNull(e.endDate));
        bind("Laborando", e.working ? 1 : 0);
        bind("Titulos", textOrNull(e.titles));
        bind("Idiomas", textOrNull(e.languages));
        bind("PerTrab", e.perTrab);
        bind("PerBase", e.perBase);
        bind("Bonificacion", e.bonus);
        bind("DescLey", e.legalDeductions);
        bind("NoCuenta", textOrNull(e.bankAccount));
        // The contract date takes the hire date as well.
        bind("FechaContrato", dateOrNull(e.hireDate));
        bind("Genero", e.gender);
        bind("Nacionalidad", e.nationality);
        bind("Funciones", e.duties);
        bind("JornadaLaboral", e.workday);
        bind("CarnetIrtra", textOrNull(e.irtraCard));
        bind("nombre", e.givenNames);
        bind("apellido", e.surnames);
        bind("otBonificacion", e.otherBonus);
        bind("caja_ahorro", e.savings);
        bind("codmarcaje", e.clockCode);
        // A folio of zero or below is stored as a typed NULL integer.
        bind("folio", e.folio > 0 ? QVariant(e.folio) : QVariant(QMetaType::fromType<int>()));
        bind("hora_entrada", e.entryTime);
        bind("hora_salida", e.exitTime);
        exec(q);
    }
}

// Users beside the administrator, so that the users window and the rights have something to
// show: a payroll clerk, a manager who reads and approves, and a former assistant. They sign
// in with the demo password.
void insertUsers(QSqlDatabase c)
{
    // The one demo password is decoded from UTF-8 and given to every user below.
    const QString pass = QString::fromUtf8(password);
    const CompanySetup::NewUser users[] = {
        {QStringLiteral("PLANILLAS"), QStringLiteral("Ana Lucía Castillo Ruiz"), pass, false, true,
         {7, 8, 11, 14, 16, 17}},
        {QStringLiteral("GERENCIA"), QStringLiteral("Jorge Mario Estrada López"), pass, false, true, {7, 12, 13, 14}},
        {QStringLiteral("AUXILIAR"), QStringLiteral("Luis Fernando Barrios Cano"), pass, false, false, {7, 14}},
    };
    // Each user is written through CompanySetup::insertUser on the same connection c that fill
    // passes in.
    for (const CompanySetup::NewUser &user : users)
        CompanySetup::insertUser(c, user);
}

// The demo's last step records that it is whole; a database of that name without the record
// is what a run cut off halfway left behind.
const char *const completeMark = "demo_completa";

// Connects without a database, so it works even when the company database is broken. A count above
// zero means the marker table exists, and only that is checked; the row inside it is not read.
bool isComplete(const ConnectionSettings &server, const QString &database)
{
    ConnectionSettings serverOnly = server;
    serverOnly.database.clear();
    ScopedConnection srv(serverOnly, QStringLiteral("demo_server"));
    return Dataset::scalar(srv.db(),
                           QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                          "WHERE TABLE_SCHEMA = :db AND TABLE_NAME = :mark"),
                           {{QStringLiteral("db"), database}, {QStringLiteral("mark"), QString::fromLatin1(completeMark)}})
               .toInt()
           > 0;
}

// A demo cut off halfway holds no employee yet, or only the demo's own company: anything else is
// somebody's company, never to be dropped by the demo command.
bool isHalfMadeDemo(const ConnectionSettings &server, const QString &database)
{
    // Connects to the company database itself. Any UserError, whether the connection fails or pers
    // or Datos is missing, counts as half made. A demo whose company was renamed and holds
    // employees counts as somebody's company.
    ConnectionSettings company = server;
    company.database = database;
    try {
        ScopedConnection c(company, QStringLiteral("demo_check"));
        if (Dataset::scalar(c.db(), QStringLiteral("SELECT COUNT(*) FROM pers")).toInt() == 0)
            return true;
        return Dataset::scalar(c.db(), QStringLiteral("SELECT COUNT(*) FROM Datos WHERE RazonSocial = :razon"),
                               {{QStringLiteral("razon"), DemoData::build().company.razonSocial}})
                   .toInt()
               > 0;
    } catch (const UserError &) {
        return true;   // its tables were not even made
    }
}

void markComplete(const ConnectionSettings &company)
{
    // The table is created before its row is inserted, and isComplete only looks for the table, so
    // the demo counts as complete once the CREATE has run.
    ScopedConnection c(company, QStringLiteral("demo_company"));
    DbConnection::exec(c.db(), QStringLiteral("CREATE TABLE %1 (completada datetime NOT NULL)").arg(QLatin1String(completeMark)));
    DbConnection::exec(c.db(), QStringLiteral("INSERT INTO %1 VALUES (NOW())").arg(QLatin1String(completeMark)));
}

} // namespace

void fill(QSqlDatabase c)
{
    // Departments and positions go in before employees, which refer to them by list index through
    // the returned ids.
    const DemoData::Data &data = DemoData::build();
    // The writes share one transaction. Any exception, not only UserError, rolls it back and is
    // thrown again, and a failed commit throws too.
    if (!c.transaction())
        throw DbConnection::serverError(c.lastError().text());
    try {
        writeCompany(c, data.company);
        const QList<int> departmentIds = insertDepartments(c, data.departments);
        const QList<int> positionIds = insertPositions(c, data.positions);
        insertEmployees(c, data.employees, departmentIds, positionIds);
        insertUsers(c);
    } catch (...) {
        c.rollback();
        throw;
    }
    if (!c.commit())
        throw DbConnection::serverError(c.lastError().text());
}

CompanySetup::UpgradeReport createOrRefresh(const ConnectionSettings &server, const QString &database,
                                            const AdminAccess &admin, const Progress &progress,
                                            const ExtraFill &extraFill)
{
    auto say = [&progress](const QString &line) { reportProgress(progress, line); };
    ConnectionSettings serverOnly = server;
    serverOnly.database.clear();
    // The name is checked before any connection reaches the server.
    CompanySchema::checkDatabaseName(database);
    bool exists = false;
    {
        ScopedConnection srv(serverOnly, QStringLiteral("demo_server"));
        exists = CompanySchema::databaseExists(srv.db(), database);
    }
    if (exists && !isComplete(server, database)) {
        if (!isHalfMadeDemo(server, database))
            throw UserError(QStringLiteral("La base de datos %1 existe y no es una empresa de demostración: no se modificó. "
                                           "Indique otro nombre con --base.")
                                .arg(database));
        // A run cut off halfway (killed, server lost) left it: it is remade from the start.
        say(QStringLiteral("La empresa de demostración %1 quedó a medio crear en una ejecución anterior: "
                           "se elimina y se crea de nuevo.")
                .arg(database));
        // A fresh server-only connection drops the database, and the flow then goes on as if it
        // had never existed.
        ScopedConnection srv(serverOnly, QStringLiteral("demo_server"));
        CompanySchema::dropDatabase(srv.db(), database);
        exists = false;
    }
    // A complete demo is upgraded in place; its data is left untouched.
    if (exists) {
        const CompanySetup::UpgradeReport result = CompanySetup::upgradeCompany(server, database, progress);
        say(QStringLiteral("La empresa de demostración %1 ya existía: se actualizó y sus datos no se modificaron.")
                .arg(database));
        return result;
    }

    // admin is called here, only on the path that creates the database.
    const CompanySetup::UpgradeReport result =
        CompanySetup::createCompany(admin(), server, database, QString::fromUtf8(userCode), QString::fromUtf8(userName),
                                    QString::fromUtf8(password), progress);
    say(QStringLiteral("Cargando los datos de demostración ..."));
    try {
        ConnectionSettings company = server;
        company.database = database;
        {
            // The block closes "demo_company" before extraFill runs and before markComplete
            // reopens a connection of that name.
            ScopedConnection c(company, QStringLiteral("demo_company"));
            fill(c.db());
        }
        if (extraFill)
            extraFill(company, progress);
        markComplete(company);
    } catch (const UserError &e) {
        QString text = e.message();
        try {
            ScopedConnection srv(serverOnly, QStringLiteral("demo_server"));
            CompanySchema::dropDatabase(srv.db(), database);
        } catch (const UserError &dropError) {
            text += QStringLiteral(" Tampoco se pudo eliminar la base de datos a medio crear: ") + dropError.message();
        }
        // The new UserError carries only the message text, so the server details of the first
        // error are not passed on.
        throw UserError(text);
    }
    // The employee count comes from building the demo data again, not from counting rows on the
    // server.
    say(QStringLiteral("Empresa de demostración %1 creada: %2 empleados. Usuario %3 (la contraseña está en README.md).")
            .arg(database)
            .arg(DemoData::build().employees.size())
            .arg(QString::fromUtf8(userCode)));
    return result;
}

}
