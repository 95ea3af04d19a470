#pragma once
#include <QStringList>

// "pagora-cli planilla ...": payroll commands on a company database, signed in as a program user.
namespace CliPayroll {

// Runs the command after "planilla"; returns the exit code (0, 1 refused, 2 bad command line).
int run(const QStringList &arguments);

}
