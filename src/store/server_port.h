#pragma once
#include <QString>

// A database server's TCP port, as typed on a command line or in the sign-in: one check for
// the whole program.
namespace ServerPort {

bool isValid(int port);

// The port written in `text`; throws UserError with one Spanish line when it is not a whole
// number from 1 to 65535.
int parse(const QString &text);

}
