/*
 * Builds a throwaway company database for tests and fills it with rows. The constructor creates
 * the database over an administrator connection and grants it. It then opens the program's own
 * connection, lays down the baseline schema and may run the upgrade, undoing the earlier steps if
 * any of this fails; the destructor drops the database again. insertRow is the one writer the add
 * helpers share: they merge caller overrides over defaults without regard to case, then link rows
 * through remembered keys, so addPayrollLine depends on earlier addEmployee and addPayroll calls.
 */
#include "test_company.h"

#include "test_server.h"

#include "store/company_schema.h"
#include "store/password_hash.h"
#include "store/server_admin.h"
#include "store/tdact.h"
#include "store/user_error.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Names go into the SQL text itself rather than being bound, so only letters, digits and
// underscores pass; a space or backtick throws UserError.
void checkIdentifier(const QString &name)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!valid.match(name).hasMatch())
        throw UserError(QStringLiteral("Nombre de tabla o columna no válido: %1").arg(name));
}

// Defaults overridden by the caller's values; column names compare without regard to case.
QVariantMap merged(QVariantMap defaults, const QVariantMap &overrides)
{
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        // Each default that matches the override ignoring case is removed first, so an override
        // "Apellido" replaces the default "apellido" instead of sitting beside it as a second
        // column. keys() returns a copy, so removing inside the loop is allowed.
        for (const QString &key : defaults.keys()) {
            if (key.compare(it.key(), Qt::CaseInsensitive) == 0)
                defaults.remove(key);
        }
        defaults.insert(it.key(), it.value());
    }
    return defaults;
}

QVariant valueOf(const QVariantMap &map, const QString &key)
{
    // An invalid QVariant means no such column; the add helpers use it to decide whether to fill a
    // default.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

} // namespace

TestCompany::TestCompany(Schema schema, const QString &prefix)
    : m_name(TestServer::uniqueDatabaseName(prefix)),
      m_connectionName(DbConnection::uniqueName(QStringLiteral("testco"))),
      m_serverConnectionName(DbConnection::uniqueName(QStringLiteral("testco_server"))),
      m_settings(TestServer::settings(m_name))
{
    // Created and granted by the administrator; the program's account works in it.
    QSqlDatabase server = DbConnection::open(TestServer::adminSettings(), m_serverConnectionName);
    CompanySchema::createDatabase(server, m_name);
    // If granting fails the database exists but the program's account cannot use it, so the
    // database is dropped and the admin connection closed before the error goes on.
    try {
        ServerAdmin::grantCompany(server, m_name);
    } catch (...) {
        CompanySchema::dropDatabase(server, m_name);
        DbConnection::close(m_serverConnectionName);
        throw;
    }
    // From here on the database exists; any failure closes both connections and drops it, so no
    // half-built company is left on the server.
    try {
        DbConnection::open(m_settings, m_connectionName);
        CompanySchema::createBaseline(db());
        if (schema == Schema::Current) {
            upgrade();
            QStringList unexpected;
            // Upgrade errors are collected, not thrown; those that isExpectedUpgradeError does not
            // excuse abort the setup together in one UserError.
            for (const QString &e : std::as_const(m_upgradeErrors)) {
                if (!isExpectedUpgradeError(e))
                    unexpected << e;
            }
            if (!unexpected.isEmpty())
                throw UserError(QStringLiteral("Errores inesperados al actualizar la base de prueba:\n")
                                + unexpected.join(QLatin1Char('\n')));
        }
    } catch (...) {
        DbConnection::close(m_connectionName);
        CompanySchema::dropDatabase(QSqlDatabase::database(m_serverConnectionName, false), m_name);
        DbConnection::close(m_serverConnectionName);
        throw;
    }
}

TestCompany::~TestCompany()
{
    DbConnection::close(m_connectionName);
    // A failed drop only raises a warning, so the destructor does not throw and the server
    // connection still closes.
    try {
        CompanySchema::dropDatabase(QSqlDatabase::database(m_serverConnectionName, false), m_name);
    } catch (const UserError &e) {
        qWarning("%s", qPrintable(e.message()));
    }
    DbConnection::close(m_serverConnectionName);
}

QSqlDatabase TestCompany::db() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void TestCompany::upgrade()
{
    // Tdact reports through two callbacks: each error it shows and each progress text are appended
    // to the logs, which keep growing across calls until clearUpgradeLog.
    Tdact dact(
        db(), [this](const QString &e) { m_upgradeErrors << e; },
        [this](const ProgressStep &t) { m_waitTexts << t.text; });
    dact.pActualizar23();
}

void TestCompany::clearUpgradeLog()
{
    m_upgradeErrors.clear();
    m_waitTexts.clear();
}

bool TestCompany::isExpectedUpgradeError(const QString &error)
{
    // Only duplicate primary key errors are excused; any other text counts as unexpected in the
    // constructor.
    return error.contains(QLatin1String("Multiple primary key defined"));
}

void TestCompany::exec(const QString &sql) const
{
    DbConnection::exec(db(), sql);
}

QVariant TestCompany::scalar(const QString &sql, const QVariantMap &params) const
{
    QSqlQuery q(db());
    q.prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    if (!q.exec())
        throw UserError(DbConnection::describeError(q.lastError().text()));
    // No row gives an invalid QVariant rather than an error.
    return q.next() ? q.value(0) : QVariant();
}

int TestCompany::insertRow(const QString &table, const QVariantMap &values) const
{
    checkIdentifier(table);
    QStringList columns;
    QStringList placeholders;
    int i = 0;
    // Columns and placeholders are built in the same map order, numbered :p0, :p1 and so on, so a
    // map {a, b} yields (`a`, `b`) VALUES (:p0, :p1).
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        checkIdentifier(it.key());
        columns << QLatin1Char('`') + it.key() + QLatin1Char('`');
        placeholders << QStringLiteral(":p%1").arg(i);
    }
    QSqlQuery q(db());
    q.prepare(QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)")
                  .arg(table, columns.join(QLatin1String(", ")), placeholders.join(QLatin1String(", "))));
    i = 0;
    // A second pass over the same map binds the values in that same order, so each :pN gets the
    // value of its column.
    for (auto it = values.begin(); it != values.end(); ++it, ++i)
        q.bindValue(QStringLiteral(":p%1").arg(i), it.value());
    if (!q.exec())
        throw UserError(DbConnection::describeError(q.lastError().text()));
    return q.lastInsertId().toInt();
}

int TestCompany::addDepartment(const QString &name, int orden)
{
    return insertRow(QStringLiteral("deptos"), {{QStringLiteral("Departamento"), name}, {QStringLiteral("orden"), orden}});
}

int TestCompany::addPosition(const QString &name, int orden)
{
    return insertRow(QStringLiteral("pts"), {{QStringLiteral("Puesto"), name}, {QStringLiteral("Orden"), orden}});
}

int TestCompany::defaultDepartment()
{
    // Created on first need and then reused, so every default employee shares one department; 0
    // marks not yet created.
    if (!m_defaultDepartment)
        m_defaultDepartment = addDepartment(QStringLiteral("ADMINISTRACION"));
    return m_defaultDepartment;
}

int TestCompany::defaultPosition()
{
    if (!m_defaultPosition)
        m_defaultPosition = addPosition(QStringLiteral("ASISTENTE"));
    return m_defaultPosition;
}

int TestCompany::addEmployee(const QVariantMap &overrides)
{
    // Caller values replace these defaults whatever their case; dates are stored as start-of-day
    // date-times.
    QVariantMap row = merged(
        {
            {QStringLiteral("apellido"), QStringLiteral("Pérez López")},
            {QStringLiteral("nombre"), QStringLiteral("Ana María")},
            {QStringLiteral("Sueldos"), 3000.0},
            {QStringLiteral("Bonificacion"), 250.0},
            {QStringLiteral("PerTrab"), 30.0},
            {QStringLiteral("PerBase"), 30.0},
            {QStringLiteral("Laborando"), 1},
            {QStringLiteral("ESTADO"), 0},
            {QStringLiteral("Genero"), QStringLiteral("F")},
            {QStringLiteral("fechaNacimiento"), QDate(1990, 5, 17).startOfDay()},
            {QStringLiteral("FechaIngreso"), QDate(2020, 1, 2).startOfDay()},
            {QStringLiteral("codmarcaje"), 0},
        },
        overrides);
    // Foreign keys are filled only when absent, so a test can give an employee its own department
    // or position; PUESTOJEFE reuses the default position.
    if (!valueOf(row, QStringLiteral("DEPTO")).isValid())
        row.insert(QStringLiteral("DEPTO"), defaultDepartment());
    if (!valueOf(row, QStringLiteral("PUESTO")).isValid())
        row.insert(QStringLiteral("PUESTO"), defaultPosition());
    if (!valueOf(row, QStringLiteral("PUESTOJEFE")).isValid())
        row.insert(QStringLiteral("PUESTOJEFE"), defaultPosition());
    // nombres is built after merging, so overrides apellido "Ruiz" and nombre "Luis" give "Ruiz,
    // Luis".
    if (!valueOf(row, QStringLiteral("nombres")).isValid())
        row.insert(QStringLiteral("nombres"), valueOf(row, QStringLiteral("apellido")).toString() + QStringLiteral(", ")
                                                  + valueOf(row, QStringLiteral("nombre")).toString());
    m_lastEmployee = insertRow(QStringLiteral("pers"), row);
    return m_lastEmployee;
}

void TestCompany::addUser(const QString &code, const QString &password, bool programador, const QList<int> &rights)
{
    QVariantMap row{
        {QStringLiteral("codemp"), code},
        {QStringLiteral("Nombre"), code},
        {QStringLiteral("Activo"), 1},
        {QStringLiteral("Contrasenia"), PasswordHash::hash(password, 1000)},
        {QStringLiteral("Programador"), programador ? 1 : 0},
    };
    // The information_schema query checks whether emp has an op19 column, so rights run to op19 or
    // stop at op18.
    const bool hasOp19 = scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                               "DATABASE() AND TABLE_NAME = 'emp' AND COLUMN_NAME = 'op19'"))
                             .toInt() > 0;
    const int last = hasOp19 ? 19 : 18;
    // Every op column is written, set to 1 only for numbers in rights; rights {3, 7} give op3 =
    // op7 = 1 and all others 0, and numbers past the last column are ignored.
    for (int n = 1; n <= last; ++n)
        row.insert(QStringLiteral("op%1").arg(n), rights.contains(n) ? 1 : 0);
    insertRow(QStringLiteral("emp"), row);
}

int TestCompany::addPayroll(const QVariantMap &overrides)
{
    const QVariantMap row = merged(
        {
            {QStringLiteral("FECHA"), QDate(2024, 1, 31).startOfDay()},
            {QStringLiteral("Anio"), 2024},
            {QStringLiteral("Mes"), 1},
            {QStringLiteral("Operado"), 0},
            {QStringLiteral("PorLabIGSS"), 4.83},
            {QStringLiteral("PorPatIGSS"), 12.67},
            {QStringLiteral("pIgss"), 10.67},
            {QStringLiteral("pIrtra"), 1.0},
            {QStringLiteral("pIntecap"), 1.0},
            {QStringLiteral("ChOrd"), 1},
            {QStringLiteral("ChExtra"), 1},
            {QStringLiteral("DiasBase"), 30},
            {QStringLiteral("HorasBase"), 8},
            {QStringLiteral("ExtrasBase"), 1.5},
            {QStringLiteral("Boni"), 250.0},
            {QStringLiteral("CODCATEGORIA"), QStringLiteral("SALARIOS")},
            {QStringLiteral("Titulo_Planilla"), QStringLiteral("PLANILLA DE PRUEBA")},
            {QStringLiteral("hechopor"), QStringLiteral("ADMIN")},
        },
        overrides);
    m_lastPayroll = insertRow(QStringLiteral("pla"), row);
    return m_lastPayroll;
}

int TestCompany::addPayrollLine(const QVariantMap &overrides)
{
    QVariantMap row = merged(
        {
            {QStringLiteral("iBase"), 3000.0},
            {QStringLiteral("PerBase"), 30.0},
            {QStringLiteral("PerTrab"), 30.0},
            {QStringLiteral("FactorBase"), 30},
            {QStringLiteral("FactorTrabajo"), 30},
        },
        overrides);
    // Defaults to the last payroll and employee this object added; with none added yet these are
    // 0.
    if (!valueOf(row, QStringLiteral("PLAID")).isValid())
        row.insert(QStringLiteral("PLAID"), m_lastPayroll);
    if (!valueOf(row, QStringLiteral("PERSONAL")).isValid())
        row.insert(QStringLiteral("PERSONAL"), m_lastEmployee);
    return insertRow(QStringLiteral("detpla"), row);
}
