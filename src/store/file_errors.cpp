/*
 * Turns a failed read or write of a file the user named into a message, using QFileInfo to pick a
 * likely reason. When no check explains the failure, the fallback names permission and use by
 * another program, and for writes also a full disk. The ...FileText functions put the path, with
 * native separators, before the reason.
 */
#include "store/file_errors.h"

#include <QDir>
#include <QFileInfo>

QString unreadableReason(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no existe.");
    if (info.isDir())
        return QStringLiteral("es una carpeta, no un archivo.");
    return QStringLiteral("no hay permiso para leerlo o está en uso.");
}

QString unwritableReason(const QString &path)
{
    const QFileInfo info(path);
    // A missing file is not a reason here, since writing creates it; only its folder has to exist.
    if (info.isDir())
        return QStringLiteral("es una carpeta, no un archivo.");
    if (!info.absoluteDir().exists())
        return QStringLiteral("la carpeta %1 no existe.").arg(QDir::toNativeSeparators(info.absolutePath()));
    return QStringLiteral("no hay permiso para escribirlo, está en uso o el disco está lleno.");
}

QString unreadableFileText(const QString &path)
{
    return QStringLiteral("No se pudo leer el archivo %1: %2").arg(QDir::toNativeSeparators(path), unreadableReason(path));
}

QString unwritableFileText(const QString &path)
{
    return QStringLiteral("No se pudo escribir el archivo %1: %2").arg(QDir::toNativeSeparators(path), unwritableReason(path));
}
