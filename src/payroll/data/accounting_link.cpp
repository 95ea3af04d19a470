#include "payroll/data/accounting_link.h"

#include "store/datos1.h"
#include "store/user_error.h"

Tdsis::Tdsis(TDatos1 &datos, QObject *parent) : QObject(parent), m_datos(datos) {}
Tdsis::~Tdsis() = default;
void Tdsis::openSettings() { throw UserError(QStringLiteral("pendiente")); }
void Tdsis::saveSettings() { throw UserError(QStringLiteral("pendiente")); }
void Tdsis::cancelSettings() { throw UserError(QStringLiteral("pendiente")); }
QString Tdsis::testConnection() { throw UserError(QStringLiteral("pendiente")); }
bool Tdsis::isLinkConnected() const { return false; }
QSqlDatabase Tdsis::csis() const { return QSqlDatabase::database(m_csisName, false); }

namespace AccountingLink {
void install(TDatos1 &) {}
Tdsis *dsis(TDatos1 &datos) { return datos.module<Tdsis>(); }
}
