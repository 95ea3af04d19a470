/*
 * Picks the temporary folder from TEMP, then TMPDIR, then Qt's temporary path, and joins file
 * names onto it.
 */
#include "app/kit/utils/temp_dir.h"

#include <QDir>

namespace {

QString fromEnvironment(const char *name)
{
    return QDir::fromNativeSeparators(qEnvironmentVariable(name).trimmed());
}

} // namespace

QString temporaryDirectory()
{
    QString dir = fromEnvironment("TEMP");
    if (dir.isEmpty())
        dir = fromEnvironment("TMPDIR");
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // One trailing separator goes, but the root stays the root.
    if (dir.size() > 1 && dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1String(":/")))
        dir.chop(1);
    return dir;
}

QString temporaryFilePath(const QString &name)
{
    return QDir(temporaryDirectory()).filePath(name);
}
