#include "program_fixture.h"

QStringList signInRequest(const ConnectionSettings &company, const QString &user, const QString &password,
                          bool upgrade)
{
    return {QStringLiteral("SERVIDOR=") + company.host,
            QStringLiteral("PUERTO=") + QString::number(company.port),
            QStringLiteral("BASEDATOS=") + company.database,
            QStringLiteral("CATALOGO=") + company.database,
            QStringLiteral("USUARIO=") + user,
            QStringLiteral("PASSWORD=") + password,
            QStringLiteral("ACTUALIZAR=") + (upgrade ? QStringLiteral("SI") : QStringLiteral("NO"))};
}
