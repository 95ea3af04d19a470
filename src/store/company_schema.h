#pragma once
#include <QSqlDatabase>
#include <QString>

// Creating, checking and dropping company databases on a server, and laying down the schema
// of an older release (the baseline) that the numbered upgrades of Tdact then bring up to date.
// Every failure throws UserError with a Spanish text.
namespace CompanySchema {

// True when a database of that name exists on the server (names compare without regard to case).
bool databaseExists(QSqlDatabase server, const QString &name);

// CREATE DATABASE `name` CHARACTER SET latin1. Refuses a name that is not made of letters,
// digits and underscores only, and a database that already exists.
void createDatabase(QSqlDatabase server, const QString &name);

// Drops the database if it exists. Refuses an invalid name as createDatabase does.
void dropDatabase(QSqlDatabase server, const QString &name);

// Runs the baseline script (":/sql/baseline.sql") statement by statement on a connection to
// an empty company database; stops at the first statement the server rejects.
void createBaseline(QSqlDatabase companyDb);

// The baseline script's text.
QString baselineScript();

// Throws UserError unless the name is usable as a database name (letters, digits, '_', at most 64).
void checkDatabaseName(const QString &name);

}
