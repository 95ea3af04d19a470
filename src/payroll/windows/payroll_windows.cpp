#include "payroll/windows/payroll_windows.h"

#include "app/kit/open_or_focus.h"
#include "app/kit/window_host.h"
#include "payroll/windows/payroll_window.h"

namespace PayrollWindows {

void install(WindowHost &host)
{
    host.registerCommand(QStringLiteral("Planillas"), 7, [] { openOrFocus<TFPla>(); },
                         CommandCursor::AfterRightsCheck);
}

}
