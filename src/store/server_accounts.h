#pragma once
#include <QList>
#include <QString>

// The database server accounts the program tries, in order. They live in a settings file
// shipped beside the program (pagora-cuentas.ini); a user may override it in
// ~/.config/pagora/pagora-cuentas.ini, and the environment value PAGORA_CUENTAS names
// another file. The source code holds no password. The file holds the accounts' passwords in
// clear, so it should be readable by its owner only (mode 0600).
struct ServerAccount {
    QString user;
    QString password;
};

namespace ServerAccounts {
// The file that is read: PAGORA_CUENTAS, else the user's copy, else the one beside the program.
QString settingsPath();
// The accounts in order; a file that is missing or unreadable gives an empty list, except one
// named by PAGORA_CUENTAS: the operator asked for that file, so it throws UserError naming it.
QList<ServerAccount> load();
// The one-line warning a program gives at start when the file it reads can be read by other
// users of the machine (group or others), with the command that fixes it; empty otherwise.
QString exposureWarning();
}
