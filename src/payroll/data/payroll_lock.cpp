#include "payroll/data/payroll_lock.h"

#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_texts.h"

#include <QSqlQuery>

PayrollLock::PayrollLock(PayrollData &p)
    : m_lock(p.db(), QStringLiteral("pla:%1").arg(p.payrollId()), p.userCode(), PayrollTexts::payrollBusy)
{
}

RecomputationSession::RecomputationSession(PayrollData &p) : m_p(p)
{
    Dataset::exec(p.db(), QStringLiteral("SET @pagora_recalculo = 1"));
    p.Actualizando = true;
}

RecomputationSession::~RecomputationSession()
{
    m_p.Actualizando = false;
    QSqlQuery(m_p.db()).exec(QStringLiteral("SET @pagora_recalculo = NULL"));
}
