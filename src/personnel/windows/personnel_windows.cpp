/*
 * Registers the personnel windows' commands on the window host and installs the program-wide
 * employee picker, which reuses one search dialog and returns the chosen employee's code.
 */
#include "personnel/windows/personnel_windows.h"

#include "app/kit/employee_picker.h"
#include "app/kit/open_or_focus.h"
#include "app/kit/window_host.h"
#include "personnel/windows/employee_search_dialog.h"
#include "personnel/windows/employee_window.h"
#include "personnel/windows/organisation_window.h"
#include "personnel/windows/personnel_edit_window.h"

#include <QPointer>

namespace PersonnelWindows {

void install(WindowHost &host)
{
    host.registerCommand(QStringLiteral("Personal"), 14, [] { openOrFocus<TFPers>(); });
    host.registerCommand(QStringLiteral("ListaEdicionPersona"), 14, [] { openOrFocus<Tfperedit1>(); });
    host.registerCommand(QStringLiteral("Departamentos"), 18, [] { openOrFocus<Tfdeptos>(); });
    host.registerCommand(QStringLiteral("Puestos"), 3, [] { openOrFocus<Tfpuestos>(); });
    // One search dialog kept between uses: its list and filters stay as the clerk left them.
    setEmployeePicker([](QWidget *parent) {
        // The QPointer becomes null if the dialog is destroyed, so the next call builds a new one
        // rather than using a dead pointer.
        static QPointer<Tfpersbuscar2> search;
        if (!search)
            search = new Tfpersbuscar2(hostWidget() ? hostWidget() : parent);
        search->pRefrescar();
        // Cancelling or closing the dialog returns 0 instead of an employee code.
        if (search->exec() != QDialog::Accepted)
            return 0;
        return search->selected().codemp;
    });
}

}
