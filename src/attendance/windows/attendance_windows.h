#pragma once

class QWidget;
class WindowHost;

// The attendance subsystem's window part: registers the commands of its windows with their
// rights on the main window, and sets the punch report the employee window offers. Called by
// the program's start-up.
namespace AttendanceWindows {
void install(WindowHost &host);

// "Reporte de ingresos por rango de hora y fecha": asks for the date and times ("Selección de
// hora y fecha") and shows the punches of every employee in that range.
void timeRangeReport(QWidget *parent);
}
