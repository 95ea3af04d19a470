#pragma once
#include <QString>
#include <QStringList>

// The command line of pagora-cli, parsed. Spanish option names, as the operator types them.
struct CliOptions {
    QString command;          // crear-empresa, actualizar, demo, muestras-reloj, ayuda
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString database;
    QString userCode;
    QString userName;
    QString passwordFile;     // empty: ask on the terminal
    QString folder;           // muestras-reloj
    QString adminSocket;      // crear-empresa, demo: the local server's socket for its administrator
    bool verbose = false;
};

namespace CliArguments {

// Parses the arguments after the program name. Throws UserError with one Spanish line for an
// unknown command or option, a missing value, a bad port, a missing required option or
// --socket-admin with a remote server.
CliOptions parse(const QStringList &arguments);

// The text of pagora-cli --help.
QString usage();

// True for a server on this machine (127.0.0.1, localhost, ::1): the only ones whose
// administrator can be reached through a socket.
bool isLocalServer(const QString &host);

}
