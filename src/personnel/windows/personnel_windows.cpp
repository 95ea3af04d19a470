#include "personnel/windows/personnel_windows.h"

#include "app/kit/window_host.h"

namespace PersonnelWindows {

void install(WindowHost &host)
{
    // "Personal" (right 14), "Lista de edición de personal" (14), "Departamentos" (18) and
    // "Puestos de Trabajo" (3) register here as their windows arrive; until then the main
    // window keeps them hidden.
    Q_UNUSED(host);
}

}
