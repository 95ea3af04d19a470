/*
 * Registers three shell commands on the main window, each with a number, whose action opens the
 * matching window or brings the open one to the front.
 */
#include "app/app_windows.h"

#include "app/fmain.h"
#include "app/open_or_focus.h"
#include "app/tfactualizaciones.h"
#include "app/tfdatos.h"

void registerShellWindows(TFMain &main)
{
    main.registerCommand(QStringLiteral("Datos"), 4, [] { openOrFocus<Tfdatos>(); });
    main.registerCommand(QStringLiteral("ConfigVarias"), 6, [] { openOrFocus<Tfconfigvarias>(); });
    main.registerCommand(QStringLiteral("Actualizaciones"), 2, [] { openOrFocus<Tfactualizaciones>(); });
}
