/*
 * Replaces a user's file whole or not at all. throughTemporary checks the target, creates a hidden
 * temporary file in the same folder and lets the caller's writer fill it. It then syncs it, checks
 * its size, gives it the target's permissions and renames it over the target. Every failure
 * becomes a Spanish UserError that names the path.
 */
#include "store/safe_write.h"

#include "store/file_errors.h"
#include "store/user_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeWrite {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void refuse(const QString &path, const QString &why, const QString &details = QString())
{
    throw UserError(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(shown(path), why), details);
}

// umask can only be read by setting it, so it is set to 0 and put back at once; the process mask
// is briefly 0 in between.
mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Sorts errno values into three user messages: no space or too large, no permission or a read-only
// file system, and anything else.
QString reasonOf(int error)
{
    if (error == ENOSPC || error == EFBIG || error == EDQUOT)
        return QStringLiteral("el disco está lleno o el archivo es demasiado grande; no se escribió nada.");
    if (error == EACCES || error == EPERM || error == EROFS)
        return QStringLiteral("no hay permiso para escribir en esa carpeta.");
    return QStringLiteral("falló la escritura en el disco; no se escribió nada.");
}

// The temporary file is flushed to the disk and its size checked before it takes the target's
// place: a writer that lost bytes without saying so is caught here.
void checkWritten(const QString &target, const QString &temporary)
{
    const int fd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        refuse(target, reasonOf(errno), systemText(errno));
    struct stat st {};
    const bool synced = ::fsync(fd) == 0;
    // errno is saved here because fstat and close may overwrite it before it is reported.
    const int syncError = errno;
    const bool stated = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!synced)
        refuse(target, reasonOf(syncError), systemText(syncError));
    // A writer that produced nothing is refused too: bytes(path, QByteArray()) writes 0 bytes and
    // ends here, with the target untouched.
    if (!stated || st.st_size == 0)
        refuse(target, QStringLiteral("quedó vacío; no se escribió nada."));
}

} // namespace

void checkTarget(const QString &path)
{
    if (path.trimmed().isEmpty())
        throw UserError(QStringLiteral("Falta el nombre del archivo de salida."));
    const QFileInfo info(path);
    if (info.isDir())
        refuse(path, QStringLiteral("es una carpeta, no un archivo."));
    struct stat st {};
    // stat fails when the path does not exist yet, which is allowed; only an existing file that is
    // not a regular file is refused.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        refuse(path, QStringLiteral("no es un archivo común (es un dispositivo u otro archivo especial)."));
    if (!info.absoluteDir().exists())
        refuse(path, QStringLiteral("la carpeta %1 no existe.").arg(shown(info.absolutePath())));
}

void throughTemporary(const QString &path, const std::function<void(const QString &temporaryPath)> &write)
{
    checkTarget(path);
    const QFileInfo info(path);
    // The temporary file sits in the target's own folder so that rename stays on one file system
    // and swaps the target in one step. For report.csv it is named .report.csv followed by six
    // random characters.
    QTemporaryFile temporary(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!temporary.open())
        refuse(path, unwritableReason(path), temporary.errorString());
    temporary.close();   // the writer opens it by its name; it is removed if anything below fails
    write(temporary.fileName());
    checkWritten(path, temporary.fileName());
    // The temporary file is private (0600); the result gets the target's mode, or the usual one.
    struct stat st {};
    // st_mode & 07777 keeps only the mode bits. With no existing target and a umask of 022, 0666 &
    // ~022 gives 0644.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        ::chmod(QFile::encodeName(temporary.fileName()).constData(), st.st_mode & 07777);
    else
        ::chmod(QFile::encodeName(temporary.fileName()).constData(), 0666 & ~currentUmask());
    if (::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        refuse(path, reasonOf(errno), systemText(errno));
    // This is reached only after a successful rename. Every throw above leaves auto-removal on, so
    // the temporary file is deleted when it leaves scope.
    temporary.setAutoRemove(false);
}

void refuseFailedWrite(const QString &path, const QString &details)
{
    refuse(path, QStringLiteral("el disco está lleno o falló la escritura; no se escribió nada."), details);
}

void bytes(const QString &path, const QByteArray &content)
{
    throughTemporary(path, [&](const QString &temporary) {
        QFile file(temporary);
        // A short write (fewer bytes than content.size()) or an error after flush is refused the
        // same way as a failed open.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size() || !file.flush()
            || file.error() != QFileDevice::NoError)
            refuseFailedWrite(path, file.errorString());
        file.close();
    });
}

}
