#pragma once
#include <QString>

// Why a file the user named cannot be read or written, in the user's words: the system's own
// text is English ("No such file or directory"); callers keep it for the message's details.
//   throw UserError(unreadableFileText(path), file.errorString());
QString unreadableReason(const QString &path);   // "no existe.", "es una carpeta, no un archivo." ...
QString unwritableReason(const QString &path);
// "No se pudo leer el archivo X: " and "No se pudo escribir el archivo X: " with the reason.
QString unreadableFileText(const QString &path);
QString unwritableFileText(const QString &path);
