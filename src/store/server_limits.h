#pragma once
#include <QString>

// How long a connection waits before it gives up: on a lock held by another session (a
// table lock, a locked row) and on a server that stops answering. Read from the program's
// settings file (pagora.ini, section [servidor]): PAGORA_AJUSTES names it, else the user's
// ~/.config/pagora/pagora.ini, else the one beside the program; a key or file that is missing
// keeps the default.
struct ServerLimits {
    int lockWaitSeconds = 30;      // espera_bloqueo
    int readTimeoutSeconds = 120;  // lectura
    int writeTimeoutSeconds = 120; // escritura

    // Throws UserError when PAGORA_AJUSTES names a file that cannot be read, or a value is not
    // a whole number of seconds from 1 to 3600.
    static ServerLimits load();
    static QString settingsPath();
};
