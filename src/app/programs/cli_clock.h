#pragma once
#include <QStringList>

// "pagora-cli reloj importar|mes ...": the clock import and the month grid of punches from the
// command line, signed in as a program user with the windows' rights.
namespace CliClock {

// Runs the command after "reloj"; returns the exit code (0, 1 refused or a row that cannot be
// read, 2 bad command line).
int run(const QStringList &arguments);

QString usage();

}
