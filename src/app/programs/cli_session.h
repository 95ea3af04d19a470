#pragma once
#include "store/user_error.h"

#include <QHash>
#include <QString>

class TDatos1;

// Signing in to a company as a program user, as the command's window would: the options
// --servidor, --puerto, --base, --usuario (or PAGORA_USUARIO) and --clave-archivo (or
// PAGORA_CLAVE; else asked once), then the right of the window. Shared by the commands that
// act as a user ("imprimir", "reloj").
namespace CliSession {

// Thrown for a missing or malformed option: exit code 2 rather than 1.
struct UsageError : UserError {
    using UserError::UserError;
};

// The password of the options (file, environment, or asked on the terminal).
QString password(const QHash<QString, QString> &options, const QString &user);

// Connects Datos1 to the company, signs the user in and checks `right`; throws UserError.
// `help` names the command's help ("pagora-cli imprimir --help") in the messages.
TDatos1 &signIn(const QHash<QString, QString> &options, int right, const QString &help);

}
