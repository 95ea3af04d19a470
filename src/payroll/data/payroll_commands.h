#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// "pagora-cli planilla ...": the payroll operations from the command line. The command signs
// in as a program user and runs the same operations, rules and rights as the payroll window.
namespace PayrollCommands {

struct Io {
    std::function<void(const QString &)> out;   // one line of results (standard output)
    std::function<void(const QString &)> err;   // one line of refusal or error (standard error)
    // Asks the user's password without echo; throws UserError when it cannot.
    std::function<QString(const QString &userCode)> askPassword;
};

// Runs one command; `arguments` are those after "planilla". Returns the exit code: 0 done,
// 1 refused or failed (the program's message on err), 2 bad command line.
int run(const QStringList &arguments, const Io &io);

// The text of "pagora-cli planilla --help".
QString usage();

}
