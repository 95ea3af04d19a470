/*
 * Reads how long connections wait on locks and on reads and writes, from the [servidor] section of
 * the program's settings file. settingsPath picks the file in the same order as the accounts file.
 * load starts from the struct's defaults and passes each one to secondsOf as its fallback, so a
 * missing file or key keeps the default, while a value that is present but out of range throws.
 */
#include "store/server_limits.h"

#include "store/user_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char *const fileName = "pagora.ini";
// Inclusive upper bound for every setting, in seconds.
constexpr int longestWait = 3600;

int secondsOf(const QSettings &settings, const QString &key, int fallback, const QString &path)
{
    const QVariant value = settings.value(QStringLiteral("servidor/") + key);
    // Only an absent key falls back; a key present with an empty value fails to parse and throws.
    if (!value.isValid())
        return fallback;
    bool ok = false;
    // Surrounding blanks are trimmed: " 45 " gives 45, while "0", "3601" and "1.5" all throw.
    const int seconds = value.toString().trimmed().toInt(&ok);
    if (!ok || seconds < 1 || seconds > longestWait)
        throw UserError(QStringLiteral("El ajuste %1 de %2 debe ser un número de segundos entre 1 y %3 (se leyó «%4»).")
                            .arg(key, QDir::toNativeSeparators(path))
                            .arg(longestWait)
                            .arg(value.toString()));
    return seconds;
}

} // namespace

QString ServerLimits::settingsPath()
{
    const QString fromEnv = qEnvironmentVariable("PAGORA_AJUSTES");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString userCopy = QDir(configHome).filePath(QStringLiteral("pagora/") + fileName);
    if (QFileInfo(userCopy).isReadable())
        return userCopy;
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
}

ServerLimits ServerLimits::load()
{
    ServerLimits limits;
    const QString path = settingsPath();
    if (!QFileInfo(path).isReadable()) {
        // Only a file named by the variable is an error; an unreadable default file keeps every
        // default.
        if (!qEnvironmentVariable("PAGORA_AJUSTES").isEmpty())
            throw UserError(QStringLiteral("No se puede leer el archivo de ajustes %1 (variable PAGORA_AJUSTES).")
                                .arg(QDir::toNativeSeparators(path)));
        return limits;
    }
    QSettings settings(path, QSettings::IniFormat);
    limits.lockWaitSeconds = secondsOf(settings, QStringLiteral("espera_bloqueo"), limits.lockWaitSeconds, path);
    limits.readTimeoutSeconds = secondsOf(settings, QStringLiteral("lectura"), limits.readTimeoutSeconds, path);
    limits.writeTimeoutSeconds = secondsOf(settings, QStringLiteral("escritura"), limits.writeTimeoutSeconds, path);
    return limits;
}
