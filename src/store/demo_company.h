#pragma once
#include "store/company_setup.h"

#include <functional>

// The demo company "Distribuidora La Ceiba, S.A." (DemoData): created and filled on the first
// run, only upgraded on later runs (its data, and whatever a user changed in it, stay).
namespace DemoCompany {

// Sign-in of the demo company (documented in README.md; the password is stored hashed).
inline const char *const userCode = "ADMIN";
inline const char *const userName = "Administrador del sistema";
inline const char *const password = "demo2026";

// More demo data that lives above the store (the payrolls), filled after fill() on the run that
// creates the company, with the company's connection settings.
using ExtraFill = std::function<void(const ConnectionSettings &company, const Progress &progress)>;

// The server's administrator, asked for only when the company has to be created (a command
// line may have to ask for a password).
using AdminAccess = std::function<ConnectionSettings()>;

// server: the program's server account. Returns the upgrade report of the run. On the first
// run a failure while filling the company (extraFill included) drops the new database again,
// so that the next run starts afresh.
CompanySetup::UpgradeReport createOrRefresh(const ConnectionSettings &server, const QString &database,
                                            const AdminAccess &admin, const Progress &progress = {},
                                            const ExtraFill &extraFill = {});

// Fills a freshly created company database with the demo data, in one transaction.
void fill(QSqlDatabase c);

}
