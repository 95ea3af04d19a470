#pragma once
#include <QList>
#include <QString>

// The database server accounts the program tries, in order. They live in a settings file
// shipped beside the program (pagora-cuentas.ini); a user may override it in
// ~/.config/pagora/pagora-cuentas.ini, and the environment value PAGORA_CUENTAS names
// another file. The source code holds no password.
struct ServerAccount {
    QString user;
    QString password;
};

namespace ServerAccounts {
// The file that is read: PAGORA_CUENTAS, else the user's copy, else the one beside the program.
QString settingsPath();
// The accounts in order; an unreadable file gives an empty list.
QList<ServerAccount> load();
}
