#pragma once
#include <functional>

class QWidget;
class WindowHost;

// The payroll subsystem's window part: registers the commands of its windows with their
// rights on the main window. Called by the program's start-up after the data part.
namespace PayrollWindows {
void install(WindowHost &host);

// "Actualizar todas las planillas de un año": asks the year (year list dialog) and a
// confirmation, saves again every line of that year's payrolls, historical ones included,
// reporting `started` (number of payrolls) and `advanced` (one payroll done), and ends with
// "Hecho !!!". Refusals throw UserError.
void recomputeYear(QWidget *parent, const std::function<void(int total)> &started,
                   const std::function<void()> &advanced);
}
