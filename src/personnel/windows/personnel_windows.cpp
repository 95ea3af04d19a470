#include "personnel/windows/personnel_windows.h"

#include "app/kit/open_or_focus.h"
#include "app/kit/window_host.h"
#include "personnel/windows/organisation_window.h"

namespace PersonnelWindows {

void install(WindowHost &host)
{
    // "Personal" (right 14) and "Lista de edición de personal" (14) register here as their
    // windows arrive; until then the main window keeps them hidden.
    host.registerCommand(QStringLiteral("Departamentos"), 18, [] { openOrFocus<Tfdeptos>(); });
    host.registerCommand(QStringLiteral("Puestos"), 3, [] { openOrFocus<Tfpuestos>(); });
}

}
