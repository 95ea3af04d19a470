/*
 * Builds a PayrollLock as a WorkLock on the name "pla:" plus the loaded payroll's number, held for
 * the signed-in user, and keeps Actualizando set while a RecomputationSession lives.
 */
#include "payroll/data/payroll_lock.h"

#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_texts.h"

PayrollLock::PayrollLock(PayrollData &p)
    : m_lock(p.db(), QStringLiteral("pla:%1").arg(p.payrollId()), p.userCode(), PayrollTexts::payrollBusy)
{
}

RecomputationSession::RecomputationSession(PayrollData &p) : m_p(p)
{
    p.Actualizando = true;
}

RecomputationSession::~RecomputationSession()
{
    m_p.Actualizando = false;
}
