#include "cli_session.h"

#include "cli_password.h"

#include "store/datos1.h"
#include "store/server_login.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace CliSession {

QString password(const QHash<QString, QString> &options, const QString &user)
{
    if (options.contains(QStringLiteral("--clave-archivo"))) {
        QFile file(options.value(QStringLiteral("--clave-archivo")));
        if (!file.open(QIODevice::ReadOnly))
            throw UserError(QStringLiteral("No se pudo leer el archivo de contraseña %1.").arg(file.fileName()));
        return QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    }
    const QByteArray fromEnvironment = qgetenv("PAGORA_CLAVE");
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    return CliPassword::askOnce(user, QStringLiteral("--clave-archivo RUTA o la variable PAGORA_CLAVE"));
}

TDatos1 &signIn(const QHash<QString, QString> &options, int right, const QString &help)
{
    const QString user = options.value(QStringLiteral("--usuario"), qEnvironmentVariable("PAGORA_USUARIO"));
    if (user.isEmpty())
        throw UsageError(QStringLiteral("Falta la opción --usuario (o la variable PAGORA_USUARIO)."));
    if (!options.contains(QStringLiteral("--base")))
        throw UsageError(QStringLiteral("Falta la opción --base (vea %1).").arg(help));
    ConnectionSettings target;
    target.host = options.value(QStringLiteral("--servidor"), target.host);
    target.port = 3306;
    if (options.contains(QStringLiteral("--puerto"))) {
        bool ok = false;
        target.port = options.value(QStringLiteral("--puerto")).trimmed().toInt(&ok);
        if (!ok)
            throw UsageError(QStringLiteral("La opción --puerto espera un número, no \"%1\".")
                                 .arg(options.value(QStringLiteral("--puerto"))));
    }
    target.database = options.value(QStringLiteral("--base"));
    ConnectionSettings settings = ServerLogin::findAccount(target);
    settings.database = target.database;
    const QString secret = password(options, user);

    if (!Datos1)
        throw UserError(QStringLiteral("El módulo de datos no está disponible"));
    TDatos1 &datos = *Datos1;
    datos.DirectorioArranque = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    datos.connect(settings);
    datos.runServerReadyHooks();
    if (!datos.signIn(user, secret))
        throw UserError(QStringLiteral("CREDENCIALES INVÁLIDAS O USUARIO INACTIVO ..."));
    datos.DetPermiso(right, true);
    return datos;
}

}
