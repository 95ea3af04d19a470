#pragma once
#include "cli_options.h"
#include "store/db_connection.h"

// How crear-empresa and demo reach the server's administrator, who creates the company
// database and grants it to the program's accounts:
// - --socket-admin RUTA: the local server's administrator through that socket;
// - a local server (127.0.0.1, localhost) whose scripts/localdb.sh socket serves the port asked
//   for: the same, with nothing to type;
// - otherwise the administrator's code and password, asked on the terminal (the password
//   without echo) and kept only for this run.
namespace CliAdmin {

// Throws UserError when --socket-admin names no socket, and when there is no terminal to ask on.
ConnectionSettings settings(const CliOptions &options);

}
