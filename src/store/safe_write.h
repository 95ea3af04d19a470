#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

// Every file the program writes for the user is written the same way: into a temporary file
// beside the target, checked (flushed to disk, not empty, closed), then renamed over the target.
// A failure half-way (a full disk, no permission) leaves the target as it was and no temporary
// file behind, and is a Spanish refusal: a cut file is never reported as written.
namespace SafeWrite {

// Refuses a target the program must not write: a folder, a device or other special file, a
// file in a folder that does not exist. Cheap: call it before long work.
void checkTarget(const QString &path);

// Runs `write` with the path of a fresh temporary file beside `path` (the writer opens, writes and
// closes it itself, and throws UserError when it meets an error), then checks the file and puts
// it in place of `path`.
void throughTemporary(const QString &path, const std::function<void(const QString &temporaryPath)> &write);

// The refusal of a writer that met a write error on the way (a full disk, say): `details` holds
// the system's or the library's own words.
[[noreturn]] void refuseFailedWrite(const QString &path, const QString &details = QString());

// `bytes` as the whole content of `path`.
void bytes(const QString &path, const QByteArray &bytes);

}
