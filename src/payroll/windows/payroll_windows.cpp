/*
 * Hooks the payroll windows into the host and runs the whole-year recompute. install registers two
 * host commands: one opens the payroll window and the other opens the accounting-link
 * configuration. It also adds a server-ready hook that clears the Pla "idpla" parameter.
 * recomputeYear runs in a fixed order: a rights check, the year chooser, a confirmation, then
 * PayrollOps::recomputeYear. Its progress callback turns each cumulative ProgressStep into one
 * started call followed by single advanced calls.
 */
#include "payroll/windows/payroll_windows.h"

#include "app/kit/open_or_focus.h"
#include "app/kit/window_host.h"
#include "app/kit/year_chooser.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/data/payroll_texts.h"
#include "controls/messages.h"
#include "payroll/data/accounting_link.h"
#include "payroll/data/payroll_data.h"
#include "payroll/windows/ledrix_dialog.h"
#include "payroll/windows/payroll_window.h"
#include "store/datos1.h"
#include "store/user_error.h"

namespace PayrollWindows {

void install(WindowHost &host)
{
    // The payroll window reopens on the payroll it held last, but a new sign-in starts on none.
    if (Datos1)
        Datos1->addServerReadyHook([] { Payroll().Pla.setParam(QStringLiteral("idpla"), QVariant()); });
    host.registerCommand(QStringLiteral("Planillas"), 7, [] { openOrFocus<TFPla>(); },
                         CommandCursor::AfterRightsCheck);
    host.registerCommand(QStringLiteral("acConfigLedrix"), 0, [] {
        Messages::guard([] {
            // A missing link raises UserError inside Messages::guard, so the configuration dialog
            // is never opened without a link.
            Tdsis *link = AccountingLink::dsis(Payroll().datos());
            if (!link)
                throw UserError(QStringLiteral("No hay conexión con la base de datos ..."));
            Tfconfigledrix::open(*link, hostWidget());
        });
    });
}

void recomputeYear(QWidget *parent, const std::function<void(int total)> &started,
                   const std::function<void()> &advanced)
{
    PayrollData &payroll = Payroll();
    payroll.hasRight(8, true);
    Tfselanio2 chooser(parent);
    // Opens on the year of the payroll the clerk works on, when one is loaded.
    if (payroll.isPayrollLoaded())
        chooser.setYear(payroll.Pla.value(QStringLiteral("Anio")).toInt());
    if (chooser.exec() != QDialog::Accepted)
        return;
    const int year = chooser.selectedYear();
    // A year of zero or less counts as no choice and ends quietly, like a cancel.
    if (year <= 0)
        return;
    if (!Messages::confirm(QStringLiteral("Confirme que desea actualizar todas las planillas del año %1, "
                                          "incluidas las históricas ...")
                               .arg(year),
                           parent))
        return;
    // done counts the advanced() calls made so far. begun makes started() fire once, at the first
    // step with a positive total. Example: steps (total 3, done 0), (3, 2), (3, 3) give
    // started(3), then two advanced(), then one more.
    int done = 0;
    bool begun = false;
    PayrollOps::recomputeYear(payroll, year, [&](const ProgressStep &step) {
        if (!begun && step.total > 0) {
            begun = true;
            if (started)
                started(step.total);
        }
        // The while loop catches up when step.done jumps by more than one. Steps that arrive
        // before begun is set advance nothing.
        while (begun && done < step.done) {
            ++done;
            if (advanced)
                advanced();
        }
    });
    // Reached only when the recompute returns normally; a throw skips the "made" notice.
    Messages::plain(PayrollTexts::madeNotice, parent);
}

}
