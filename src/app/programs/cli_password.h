#pragma once
#include <QString>

// Where pagora-cli gets the new user's password: never from the command line itself.
namespace CliPassword {

// The first line of the file (without its line ending). Throws UserError when the file is
// missing or unreadable, or the line is empty.
QString fromFile(const QString &path);

// Asks twice on the terminal without echo. Throws UserError when there is no terminal, the
// two answers differ or the password is empty.
QString fromTerminal(const QString &userCode);

// The server administrator's code (shown as typed) and password (without echo), asked on the
// terminal. Throws UserError, naming `whatToUseInstead`, when there is no terminal, and when
// the code is empty.
struct AdminCredentials {
    QString code;
    QString password;
};
AdminCredentials askAdministrator(const QString &whatToUseInstead);

// Asks once on the terminal without echo (signing in). Throws UserError, naming
// `whatToUseInstead`, when there is no terminal.
QString askOnce(const QString &userCode, const QString &whatToUseInstead);

}
