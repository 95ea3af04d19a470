#pragma once
#include "store/db_connection.h"
#include "store/progress.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

// Creating a new company database from nothing, and bringing an existing one up to date,
// outside the program's windows (the command-line tool and the demo company use it).
namespace CompanySetup {

// What the upgrades reported while they ran: each statement the server rejected, split into
// those the upgrades cause by design (an index or key that an earlier upgrade already made)
// and any other.
struct UpgradeReport {
    QStringList harmless;
    QStringList failures;
};

// admin: an administrator of the server (ServerAdmin); server: host, port and the program's
// server account (their databases are ignored). Both must reach the same server.
// The administrator creates the database and grants it to the accounts of the accounts file
// (ServerAdmin::grantCompany); the program's account then lays down the baseline, runs every
// upgrade, fills the company row (Datos) and creates one application user with every right
// (Programador = 1) whose password is stored hashed. Refuses with UserError, touching nothing,
// when the database already exists. When any later step fails the new database is dropped
// again and the UserError is passed on.
UpgradeReport createCompany(const ConnectionSettings &admin, const ConnectionSettings &server, const QString &database,
                            const QString &userCode, const QString &userName, const QString &password,
                            const Progress &progress = {});

// Runs the upgrades not yet applied on an existing company database. Refuses when it does not
// exist. `authorize`, when given, runs once the database is known to exist and before anything
// changes; it refuses by throwing. Rejected statements do not stop the upgrades; they are returned.
UpgradeReport upgradeCompany(const ConnectionSettings &server, const QString &database,
                             const Progress &progress = {}, const std::function<void()> &authorize = {});

// True for a rejected-statement text that the upgrades produce by design on a database that
// already has the object (duplicate index or key, existing column, table or primary key).
bool isHarmlessUpgradeError(const QString &text);

// An application user (a row of emp): `rights` lists the op columns granted; a programmer has
// every right whatever they say. The password is stored hashed.
struct NewUser {
    QString code;
    QString name;
    QString password;
    bool programmer = false;
    bool active = true;
    QList<int> rights;
};
void insertUser(QSqlDatabase c, const NewUser &user);

// Throws UserError unless code, name and password are acceptable for a new application user.
void checkNewUser(const QString &userCode, const QString &userName, const QString &password);

}
