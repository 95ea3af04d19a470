#pragma once
#include "store/progress.h"

#include <QString>

// Deleting and copying files and whole folders, for the document formats and their filled
// copies. Never asks and never shows a message: the caller reports a false result.
namespace FileOperations {

// Deletes a file or a folder with everything below it; with `toTrash`, moves it to the
// desktop's trash instead. True when nothing is left at `path` (also when nothing was there).
bool remove(const QString &path, bool toTrash = false);

// Copies a file, or a folder with everything below it, to `destination`, replacing what is
// there and making missing folders. `progress` hears each file copied (done of total).
// False when the source is missing or any file could not be written; files copied before
// the failure stay.
bool copy(const QString &source, const QString &destination, const Progress &progress = {});

}
