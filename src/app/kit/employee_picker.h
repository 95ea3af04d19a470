#pragma once
#include <functional>

class QWidget;

// The employee search a window of another subsystem asks for (a payroll window adding one
// receipt) without knowing the personnel windows: the personnel module sets the picker when
// it registers its windows. The picker returns the chosen employee's code, 0 when cancelled.
using EmployeePicker = std::function<int(QWidget *parent)>;
void setEmployeePicker(EmployeePicker picker);
// 0 as well when no picker is set.
int pickEmployee(QWidget *parent);
