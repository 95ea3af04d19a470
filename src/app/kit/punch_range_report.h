#pragma once
#include <functional>

class QWidget;

// "Reporte de ingresos por rango de hora y fecha", which the employee window offers in its
// "Reportes" menu, without knowing the attendance windows: the attendance module sets it when
// it registers its windows. It asks for the date and the times and shows the report.
using PunchRangeReport = std::function<void(QWidget *parent)>;
void setPunchRangeReport(PunchRangeReport report);
// Does nothing when none is set.
void runPunchRangeReport(QWidget *parent);
