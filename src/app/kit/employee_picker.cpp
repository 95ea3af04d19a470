/*
 * Holds one process-wide picker in a function-local static; pickEmployee calls it, or returns 0
 * while none is set.
 */
#include "app/kit/employee_picker.h"

namespace {
EmployeePicker &pickerSlot()
{
    static EmployeePicker picker;
    return picker;
}
}

void setEmployeePicker(EmployeePicker picker)
{
    pickerSlot() = std::move(picker);
}

int pickEmployee(QWidget *parent)
{
    const EmployeePicker &picker = pickerSlot();
    return picker ? picker(parent) : 0;
}
