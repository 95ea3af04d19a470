#pragma once
#include <QString>

#include <exception>
#include <new>

// The text of an exception no rule of the program threw, for the last guard of a command: in
// Spanish, with the library's own words only where nothing better is known.
inline QString unexpectedErrorText(const std::exception &e)
{
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("No hay memoria suficiente para esta operación: los datos o el archivo son demasiado grandes.");
    return QStringLiteral("Error inesperado: %1").arg(QString::fromLocal8Bit(e.what()));
}
