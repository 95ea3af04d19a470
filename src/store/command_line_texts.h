#pragma once
#include <QString>

// Refusals every command-line verb words the same way, whichever library parses its options.
namespace CommandLineTexts {

// An option given twice: which value was meant is for the operator to say, never "the last wins".
inline QString repeatedOption(const QString &option)
{
    return QStringLiteral("La opción %1 está repetida: escríbala una sola vez.").arg(option);
}

}
