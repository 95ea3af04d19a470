#pragma once
#include "store/work_lock.h"

class PayrollData;

// One bulk operation at a time on the lines of the loaded payroll, across every workstation:
// generation, update-all, bulk deletes and changes. A second user is refused at once, told who
// is working. Checks made before taking it (say, "the payroll has no lines yet") must be made
// again once it is held.
class PayrollLock {
public:
    explicit PayrollLock(PayrollData &p);

private:
    WorkLock m_lock;
};

// The yearly recomputation: while alive, the data module's rule lets lines of historical payrolls
// be saved again (Actualizando). The server's guard is not lifted: the recomputation reopens each
// closed payroll inside the transaction that saves its lines, and closes it again.
class RecomputationSession {
public:
    explicit RecomputationSession(PayrollData &p);
    ~RecomputationSession();
    RecomputationSession(const RecomputationSession &) = delete;
    RecomputationSession &operator=(const RecomputationSession &) = delete;

private:
    PayrollData &m_p;
};
