#pragma once
#include <QString>

// Why a file the user named cannot be read, in the user's words: the system's own text is
// English ("No such file or directory").
//   throw UserError(unreadableFileText(path));
QString unreadableFileText(const QString &path);
