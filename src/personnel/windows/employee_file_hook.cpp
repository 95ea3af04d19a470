/*
 * Keeps one opener in a function-local static. Each call to set replaces it, and openEmployeeFile
 * calls it with the code only while one is set.
 */
#include "personnel/windows/employee_file_hook.h"

namespace EmployeeFileHook {

namespace {

std::function<void(int)> &opener()
{
    static std::function<void(int)> f;
    return f;
}

} // namespace

void set(std::function<void(int codemp)> f)
{
    opener() = std::move(f);
}

void openEmployeeFile(int codemp)
{
    if (opener())
        opener()(codemp);
}

}
