#pragma once
#include "store/db_connection.h"

// Finds the server account that reaches a server: the accounts of the accounts setting are
// tried in order, as the sign-in does, and the first that connects is kept.
namespace ServerLogin {

// host and port are taken from target (its database is ignored: only the server is reached).
// Returns target with user and password filled in. Throws UserError with one Spanish line when
// the server does not answer (without trying the remaining accounts), when no account is
// accepted, or when the accounts setting holds none.
ConnectionSettings findAccount(const ConnectionSettings &target);

}
