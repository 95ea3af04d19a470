#pragma once

// The reports subsystem's windows, installed by the desktop program's start-up: every print
// routine of the report data module (dr1->print_...) then shows its report in the preview.
namespace ReportWindows {
void install();
}
