/*
 * Registers the attendance commands with the window host, each opening its window or bringing an
 * open one forward, and installs the punch range report as a callback that runs timeRangeReport
 * through Messages::guard.
 */
#include "attendance/windows/attendance_windows.h"

#include "app/kit/open_or_focus.h"
#include "app/kit/punch_range_report.h"
#include "app/kit/window_host.h"
#include "attendance/windows/attendance_report_window.h"
#include "attendance/windows/clock_import_window.h"
#include "attendance/windows/date_repair_window.h"
#include "attendance/windows/entry_review_window.h"
#include "attendance/windows/time_range_dialog.h"
#include "controls/messages.h"
#include "reports/data/tdr1.h"
#include "store/user_error.h"

namespace AttendanceWindows {

void install(WindowHost &host)
{
    host.registerCommand(QStringLiteral("CargaRegistrosRelojes"), 9, [] { openOrFocus<ClockImportWindow>(); });
    host.registerCommand(QStringLiteral("ReparacionDeFechas"), 10, [] { openOrFocus<DateRepairWindow>(); });
    host.registerCommand(QStringLiteral("RevisionRegIngresos"), 17, [] { openOrFocus<EntryReviewWindow>(); },
                         CommandCursor::BeforeRightsCheck);
    host.registerCommand(QStringLiteral("ReportesMarcaje"), 16, [] { openOrFocus<AttendanceReportWindow>(); });
    setPunchRangeReport([](QWidget *parent) { Messages::guard([parent] { timeRangeReport(parent); }, parent); });
}

void timeRangeReport(QWidget *parent)
{
    // With no parent the dialog sits on the host widget; a cancelled dialog prints nothing, and
    // the report gets the chosen date and both times.
    TimeRangeDialog dialog(parent ? parent : hostWidget());
    if (dialog.exec() != QDialog::Accepted)
        return;
    reportModule().print_ingresos_rango_horas(dialog.date(), dialog.from(), dialog.to());
}

}
