/*
 * Returns the version text the build defines as PAGORA_VERSION.
 */
#include "app/kit/utils/version.h"

#include "version_number.h"

QString programVersion()
{
    return QStringLiteral(PAGORA_VERSION);
}
