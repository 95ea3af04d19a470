/*
 * Registers the three shell window commands with TFMain, each with a name, a number and a callback
 * that opens the window or focuses one already open.
 */
#include "app/shell/shell_windows.h"

#include "app/shell/main_window.h"
#include "app/kit/open_or_focus.h"
#include "app/shell/maintenance_window.h"
#include "app/shell/company_windows.h"

void registerShellWindows(TFMain &main)
{
    main.registerCommand(QStringLiteral("Datos"), 4, [] { openOrFocus<Tfdatos>(); });
    main.registerCommand(QStringLiteral("ConfigVarias"), 6, [] { openOrFocus<Tfconfigvarias>(); });
    main.registerCommand(QStringLiteral("Actualizaciones"), 2, [] { openOrFocus<Tfactualizaciones>(); });
}
