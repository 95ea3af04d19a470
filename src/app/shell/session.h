#pragma once
#include "store/server_accounts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TFMain;

// The session of the program: connecting to the company database with one of the server
// accounts, signing the user in against emp, and closing it all again.
namespace Session {

// The file that remembers which server account worked last time (its index, first line).
QString rememberedAccountPath();
// The remembered index; a missing, empty or unreadable file, or a first line that is not a
// whole number, gives 0.
int readRememberedIndex();
void writeRememberedIndex(int index);

// The order in which the accounts are tried: a remembered index above 0 that names one of
// them goes first, then every account from the first to the last (the remembered one again
// in its turn).
QList<int> attemptOrder(int rememberedIndex, int accountCount);

enum class Outcome {
    SignedIn,      // connected, user signed in, commands on
    NoServer,      // no server account connected (message shown)
    Refused,       // connected, but the user was refused (message shown); the connection stays open
};

// The sign-in sequence once the dialog has given its request (SERVIDOR, PUERTO, CATALOGO,
// USUARIO, PASSWORD, ACTUALIZAR): closes an open connection, tries the accounts, runs the
// schema upgrade when asked, runs Datos1's server-ready hooks, checks the user and shows the
// signed-in state on FMain. Errors of the upgrade or of the hooks propagate (the caller shows
// them); the wait window is closed either way.
Outcome connectWith(const QStringList &request, const QList<ServerAccount> &accounts = ServerAccounts::load());

// "Conectar con Base de Datos": the sign-in dialog, then connectWith(); nothing on cancel.
void connect();

// Closes the connection (FMain::Disconnect closes the child windows first).
void disconnect();

// Fills the main window's session hooks: connect, disconnect and the rights check.
void install(TFMain *mainWindow);

// The texts the sequence shows.
QString noServerMessage();
QString refusedMessage();

}
