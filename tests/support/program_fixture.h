#pragma once
#include "data_startup.h"
#include "program_startup.h"
#include "store/db_connection.h"

#include <QStringList>

#include <memory>

// Helpers around the program's own start-up (README.md beside this file): tests build
// ProgramStartup::Program, or take Datos1 from DataStartup::createDatos1(), never their own.

// The desktop program started as the user sees it: its main window shown and active.
std::unique_ptr<ProgramStartup::Program> startShownProgram();

// The request the sign-in dialog hands the session for this company, user and password.
QStringList signInRequest(const ConnectionSettings &company, const QString &user, const QString &password,
                          bool upgrade = false);
