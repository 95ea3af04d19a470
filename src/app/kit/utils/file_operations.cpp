/*
 * Deletes and copies files and folders. copy first lists every file below a source folder,
 * including hidden ones, then copies each to the same relative path under the destination. The
 * copyFile helper creates missing parent folders and replaces any file already there, and progress
 * is reported once per file.
 */
#include "app/kit/utils/file_operations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace FileOperations {

bool remove(const QString &path, bool toTrash)
{
    const QFileInfo info(path);
    // A dangling symbolic link reports that it does not exist but still has to be removed, so only
    // a path that is neither counts as already gone.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (toTrash)
        return QFile::moveToTrash(path);
    // A link to a folder is removed as a link; the folder it points to is not emptied.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

namespace {

bool copyFile(const QString &from, const QString &to)
{
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return false;
    // QFile::copy will not overwrite an existing file, so the old file is removed first.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::copy(from, to);
}

} // namespace

bool copy(const QString &source, const QString &destination, const Progress &progress)
{
    const QFileInfo info(source);
    if (!info.exists())
        return false;
    if (!info.isDir()) {
        const bool ok = copyFile(source, destination);
        reportProgress(progress, 1, 1, info.fileName());
        return ok;
    }
    // The whole list is built before the destination is created or written, so a destination
    // inside the source adds none of its copies to the list.
    QStringList files;
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    if (!QDir().mkpath(destination))
        return false;
    const QDir from(source);
    const QDir to(destination);
    int done = 0;
    for (const QString &file : std::as_const(files)) {
        const QString relative = from.relativeFilePath(file);
        if (!copyFile(file, to.filePath(relative)))
            return false;
        // The total is the full file count, so a folder of 4 files reports 1/4 through 4/4, and an
        // empty folder reports nothing.
        reportProgress(progress, ++done, int(files.size()), relative);
    }
    return true;
}

}
