#pragma once
#include <QString>
#include <QStringList>

// "pagora-cli empleados importar|exportar": the staff from and to a spreadsheet.
namespace CliEmployees {

// Runs the command after "empleados"; returns the exit code (0, 1 refused rows or a failure,
// 2 bad command line).
int run(const QStringList &arguments);
QString usage();

}
