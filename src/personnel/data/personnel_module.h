#pragma once

class TDatos1;

// The personnel subsystem's data part, installed by the program's start-up (the desktop
// program and the command line alike): the rules on the employee, department, position,
// subordinate and attribution datasets of Datos1, with their rights checks and calculated
// fields. A second call on the same module does nothing.
namespace PersonnelModule {
void install(TDatos1 &datos);
}
