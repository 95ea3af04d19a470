#include "store/file_errors.h"

#include <QDir>
#include <QFileInfo>

QString unreadableFileText(const QString &path)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists())
        return QStringLiteral("No se pudo leer el archivo %1: no existe.").arg(shown);
    if (info.isDir())
        return QStringLiteral("No se pudo leer %1: es una carpeta, no un archivo.").arg(shown);
    return QStringLiteral("No se pudo leer el archivo %1: no hay permiso para leerlo o está en uso.").arg(shown);
}
