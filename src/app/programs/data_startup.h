#pragma once
#include <memory>

class TDatos1;

// The data start-up every program shares (the desktop program, the command line and the
// picture taker): the shared data module Datos1 with the data part of every subsystem
// installed, in order: personnel rules, the payroll module, then the reports module (its
// report data module dr1 is made when a company connection is ready). Tests create Datos1 here
// too, so that what they check is what the programs run.
namespace DataStartup {

// A new Datos1 with every data part installed; there is one for the whole run.
std::unique_ptr<TDatos1> createDatos1();

// The data parts alone, on an existing module (installing twice does nothing).
void install(TDatos1 &datos);

}
