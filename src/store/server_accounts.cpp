/*
 * Finds the server-accounts settings file, reads its ordered user and password pairs, and reports
 * whether other users can read it. settingsPath chooses the file, and load and exposureWarning
 * both call it, so all three work on the same file. load is strict only for a file named by
 * PAGORA_CUENTAS, which goes through checkNamedFile first; any other missing file simply yields no
 * accounts.
 */
#include "store/server_accounts.h"

#include "store/user_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ServerAccounts {

// Used for the user copy and for the copy beside the program; a path from PAGORA_CUENTAS is taken
// whole and ignores this name.
static const char *fileName = "pagora-cuentas.ini";

static QString namedByEnvironment()
{
    return qEnvironmentVariable("PAGORA_CUENTAS");
}

QString settingsPath()
{
    const QString fromEnv = namedByEnvironment();
    // Any non-empty value wins, even when no such file exists; load is what rejects it.
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString userCopy = QDir(configHome).filePath(QStringLiteral("pagora/") + fileName);
    // The user copy counts only when readable: one that exists but cannot be read falls through to
    // the program folder.
    if (QFileInfo(userCopy).isReadable())
        return userCopy;
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    return besideProgram;
}

// A file named by PAGORA_CUENTAS that cannot be read is an error: falling back to another
// file would sign in with accounts the operator did not choose.
static void checkNamedFile(const QString &path)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists())
        throw UserError(QStringLiteral("El archivo de cuentas %1 (variable PAGORA_CUENTAS) no existe.").arg(shown));
    if (!info.isFile())
        throw UserError(QStringLiteral("El archivo de cuentas %1 (variable PAGORA_CUENTAS) no es un archivo.").arg(shown));
    if (!info.isReadable())
        throw UserError(QStringLiteral("El archivo de cuentas %1 (variable PAGORA_CUENTAS) no se puede leer: "
                                       "no se tiene permiso de lectura.")
                            .arg(shown));
}

QList<ServerAccount> load()
{
    QList<ServerAccount> accounts;
    const QString path = settingsPath();
    // Re-reading the variable tells load whether the path came from it, since settingsPath returns
    // only the path.
    if (!namedByEnvironment().isEmpty())
        checkNamedFile(path);
    if (!QFileInfo(path).isReadable())
        return accounts;
    QSettings settings(path, QSettings::IniFormat);
    // beginReadArray returns the size stored under "cuentas", or 0 when the group is absent, which
    // gives an empty list; a missing usuario or clave reads as an empty string.
    const int count = settings.beginReadArray(QStringLiteral("cuentas"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        accounts.append({settings.value(QStringLiteral("usuario")).toString(),
                         settings.value(QStringLiteral("clave")).toString()});
    }
    settings.endArray();
    return accounts;
}

QString exposureWarning()
{
    const QString path = settingsPath();
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    // Only the group-read and other-read bits matter: a file with mode 0640 gives the warning,
    // while 0600 gives an empty string.
    if (!(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)))
        return {};
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    return QStringLiteral("Aviso: otros usuarios del equipo pueden leer el archivo de cuentas %1, que guarda "
                          "las contraseñas del servidor. Protéjalo con: chmod 600 %1")
        .arg(shown);
}

}
