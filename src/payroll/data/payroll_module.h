#pragma once

class TDatos1;

// The payroll subsystem's data part, installed by the program's start-up (the desktop
// program and the command line alike): attaches the payroll data module (its datasets and
// their rules) to Datos1, and the hook that creates the accounting-link module once a server
// is ready. A second call on the same module does nothing.
namespace PayrollModule {
void install(TDatos1 &datos);
}
