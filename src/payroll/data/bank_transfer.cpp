// The bank-transfer file ("Exportar a excel") the banks' portals read.
#include "payroll/data/payroll_operations.h"

#include "payroll/data/payroll_data.h"
#include "store/user_error.h"

namespace PayrollOps {

QList<BankTransferRow> bankTransferRows(PayrollData &) { throw UserError(QStringLiteral("pendiente")); }
QByteArray bankTransferFile(const QString &, const QDate &, const QList<BankTransferRow> &, int *) { throw UserError(QStringLiteral("pendiente")); }
int writeBankTransferFile(PayrollData &, const QString &, const QDate &, const QString &, int *) { throw UserError(QStringLiteral("pendiente")); }

}
