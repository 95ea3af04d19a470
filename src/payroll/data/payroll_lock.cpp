#include "payroll/data/payroll_lock.h"

#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_texts.h"

#include "store/connection_revival.h"

#include <QSqlQuery>

PayrollLock::PayrollLock(PayrollData &p)
    : m_lock(p.db(), QStringLiteral("pla:%1").arg(p.payrollId()), p.userCode(), PayrollTexts::payrollBusy)
{
}

RecomputationSession::RecomputationSession(PayrollData &p) : m_p(p)
{
    Dataset::exec(p.db(), QStringLiteral("SET @pagora_recalculo = 1"));
    // Opened again, the connection would forget the variable.
    ConnectionRevival::pin(p.db());
    p.Actualizando = true;
}

RecomputationSession::~RecomputationSession()
{
    m_p.Actualizando = false;
    ConnectionRevival::unpin(m_p.db());
    QSqlQuery(m_p.db()).exec(QStringLiteral("SET @pagora_recalculo = NULL"));
}
