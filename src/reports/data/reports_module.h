#pragma once
#include "reports/data/tdr1.h"

class TDatos1;

// The reports subsystem's data part, installed by the program's start-up: the report data
// module dr1 is created once, when the first company connection is ready (before the user
// is checked), and owned by Datos1. A second install on the same module does nothing.
namespace ReportsModule {
void install(TDatos1 &datos, const ReportTexts &texts);
}
