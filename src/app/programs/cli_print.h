#pragma once
#include <QStringList>

// "pagora-cli imprimir NOMBRE ...": a report of the report data module written to a PDF,
// .xlsx or CSV file without a preview, signed in as a program user with the menu's rights.
namespace CliPrint {

// Runs the command after "imprimir"; returns the exit code (0, 1 refused, 2 bad command line).
int run(const QStringList &arguments);

QString usage();

// "pagora-cli libro numerar --empleado C --anio A ...": numbers the salary-book lines.
int runBook(const QStringList &arguments);
QString bookUsage();

}
