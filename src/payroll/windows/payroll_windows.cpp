#include "payroll/windows/payroll_windows.h"

#include "app/kit/window_host.h"

namespace PayrollWindows {

void install(WindowHost &host)
{
    // "Planillas" (right 7, hourglass after the check) registers here with the payroll
    // window; until then the main window keeps it hidden.
    Q_UNUSED(host);
}

}
