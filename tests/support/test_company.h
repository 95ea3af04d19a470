#pragma once
#include "store/db_connection.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// A fresh, uniquely named company database on the test server for one test suite: created
// with the baseline schema and, unless asked otherwise, brought up to date by Tdact. The
// destructor closes the connection and drops the database. Setup failures throw UserError.
class TestCompany {
public:
    enum class Schema {
        Current,      // baseline + every upgrade (what a signed-in program works on)
        BaselineOnly  // the schema of an older release, before any upgrade
    };

    explicit TestCompany(Schema schema = Schema::Current, const QString &prefix = QStringLiteral("c"));
    ~TestCompany();
    TestCompany(const TestCompany &) = delete;
    TestCompany &operator=(const TestCompany &) = delete;

    QSqlDatabase db() const;
    QString name() const { return m_name; }
    ConnectionSettings settings() const { return m_settings; }
    QString connectionName() const { return m_connectionName; }

    // Runs the schema upgrade (Tdact::pActualizar23) on db(); the errors it shows and the wait
    // texts it sets are appended to upgradeErrors() and waitTexts().
    void upgrade();
    QStringList upgradeErrors() const { return m_upgradeErrors; }
    QStringList waitTexts() const { return m_waitTexts; }
    void clearUpgradeLog();
    // The errors every fresh baseline gives: upgrade 10 adds emp's primary key again.
    static bool isExpectedUpgradeError(const QString &error);

    // Runs one statement; throws UserError on failure.
    void exec(const QString &sql) const;
    // First column of the first row (invalid when no row); values bound by name (":name").
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) const;

    // Inserts one row with bound values; returns the server-assigned key, or 0 when none.
    int insertRow(const QString &table, const QVariantMap &values) const;

    int addDepartment(const QString &name, int orden = 999);
    int addPosition(const QString &name, int orden = 999);
    // An active employee; DEPTO, PUESTO and PUESTOJEFE default to a department and position
    // created on first use. nombres is rebuilt from apellido and nombre unless given.
    int addEmployee(const QVariantMap &overrides = {});
    // A program user (emp row) with a PBKDF2-hashed password and exactly the given rights.
    // Needs the upgraded schema (the hash does not fit the older column).
    void addUser(const QString &code, const QString &password, bool programador = false,
                 const QList<int> &rights = {});
    // A "SALARIOS" payroll header of 31 Jan 2024 with the usual percentages.
    int addPayroll(const QVariantMap &overrides = {});
    // A line of the last payroll added for the last employee added, unless PLAID/PERSONAL are given.
    int addPayrollLine(const QVariantMap &overrides = {});

    int defaultDepartment();
    int defaultPosition();

private:
    QString m_name;
    QString m_connectionName;
    QString m_serverConnectionName;
    ConnectionSettings m_settings;
    QStringList m_upgradeErrors;
    QStringList m_waitTexts;
    int m_defaultDepartment = 0;
    int m_defaultPosition = 0;
    int m_lastPayroll = 0;
    int m_lastEmployee = 0;
};
