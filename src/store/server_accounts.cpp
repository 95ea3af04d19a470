#include "store/server_accounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ServerAccounts {

static const char *fileName = "pagora-cuentas.ini";

QString settingsPath()
{
    const QString fromEnv = qEnvironmentVariable("PAGORA_CUENTAS");
    if (!fromEnv.isEmpty() && QFileInfo(fromEnv).isReadable())
        return fromEnv;
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString userCopy = QDir(configHome).filePath(QStringLiteral("pagora/") + fileName);
    if (QFileInfo(userCopy).isReadable())
        return userCopy;
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    return besideProgram;
}

QList<ServerAccount> load()
{
    QList<ServerAccount> accounts;
    const QString path = settingsPath();
    if (!QFileInfo(path).isReadable())
        return accounts;
    QSettings settings(path, QSettings::IniFormat);
    const int count = settings.beginReadArray(QStringLiteral("cuentas"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        accounts.append({settings.value(QStringLiteral("usuario")).toString(),
                         settings.value(QStringLiteral("clave")).toString()});
    }
    settings.endArray();
    return accounts;
}

} // namespace ServerAccounts
