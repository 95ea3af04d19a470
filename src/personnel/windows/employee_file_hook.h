#pragma once
#include <functional>

// Opens (or brings forward) the employee window on one employee. The employee window sets
// the opener when it is registered; until then asking does nothing.
namespace EmployeeFileHook {

void set(std::function<void(int codemp)> opener);
void openEmployeeFile(int codemp);

}
