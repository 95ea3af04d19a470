/*
 * Keeps the accounting link module, which has two parts. One is a settings dataset registered with
 * Datos1, so it follows the company connection. The other is a separately named connection that
 * only testConnection opens. The connection name is made unique at construction and closed on
 * destruction. install adds a server-ready hook that attaches one module per Datos1, and dsis
 * looks that module up.
 */
#include "payroll/data/accounting_link.h"

#include "store/datos1.h"
#include "store/db_connection.h"
#include "store/user_error.h"

Tdsis::Tdsis(TDatos1 &datos, QObject *parent)
    : QObject(parent), m_datos(datos), m_csisName(DbConnection::uniqueName(QStringLiteral("csis")))
{
    sis_config.setSql(QStringLiteral("SELECT * FROM ledrix_config"));
    sis_config.setUpdateTable(QStringLiteral("ledrix_config"), {QStringLiteral("codconfig")});
    m_datos.addDataset(&sis_config);
    // If Datos1 is already connected, the dataset gets its database at once.
    if (m_datos.isConnected())
        sis_config.setDatabase(m_datos.c());
}

Tdsis::~Tdsis()
{
    DbConnection::close(m_csisName);
}

void Tdsis::openSettings()
{
    sis_config.close();
    sis_config.open();
}

void Tdsis::saveSettings()
{
    if (sis_config.isEditing())
        sis_config.post();
}

void Tdsis::cancelSettings()
{
    if (sis_config.isEditing())
        sis_config.cancel();
}

QString Tdsis::testConnection()
{
    // Drops any earlier link before the test, so a failed test leaves none open.
    DbConnection::close(m_csisName);
    ConnectionSettings s;
    s.host = sis_config.value(QStringLiteral("ledrix_servidor")).toString().trimmed();
    s.port = sis_config.value(QStringLiteral("ledrix_puerto")).toInt();
    s.user = sis_config.value(QStringLiteral("ledrix_usuario")).toString();
    s.password = sis_config.value(QStringLiteral("ledrix_password")).toString();
    s.database = sis_config.value(QStringLiteral("ledrix_database")).toString().trimmed();
    s.connectTimeoutSeconds = 5;
    // The driver's text could carry the account's name or where the server is: the clerk
    // reads only that the link does not work.
    if (s.host.isEmpty() || s.port <= 0 || !DbConnection::tryOpen(s, m_csisName)) {
        DbConnection::close(m_csisName);
        throw UserError(AccountingLink::connectionFailed);
    }
    return AccountingLink::connectionOk;
}

bool Tdsis::isLinkConnected() const
{
    // contains is checked first; passing false to database() keeps the lookup from opening the
    // connection.
    return QSqlDatabase::contains(m_csisName) && QSqlDatabase::database(m_csisName, false).isOpen();
}

QSqlDatabase Tdsis::csis() const
{
    return QSqlDatabase::database(m_csisName, false);
}

namespace AccountingLink {

void install(TDatos1 &datos)
{
    // The existence check makes repeated server-ready events attach only one Tdsis.
    datos.addServerReadyHook([&datos] {
        if (!datos.module<Tdsis>())
            datos.attachModule(new Tdsis(datos));
    });
}

Tdsis *dsis(TDatos1 &datos)
{
    return datos.module<Tdsis>();
}

}
