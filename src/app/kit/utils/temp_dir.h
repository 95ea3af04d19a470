#pragma once
#include <QString>

// The folder for hand-off files (connection settings, camera stills, filled documents,
// grid layouts): TEMP, else TMPDIR, else the system's temporary folder; trimmed, with
// forward slashes and without a trailing separator.
QString temporaryDirectory();

// A file of that folder: temporaryDirectory() + "/" + name.
QString temporaryFilePath(const QString &name);
