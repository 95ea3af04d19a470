/*
 * Returns the version string fixed at build time by the version macro.
 */
#include "app/version.h"

QString programVersion()
{
    return QStringLiteral(PAGORA_VERSION);
}
