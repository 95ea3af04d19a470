/*
 * Validates TCP port numbers in one place: parse trims the text, requires a whole number and then
 * applies the same 1 to 65535 range that isValid checks.
 */
#include "store/server_port.h"

#include "store/user_error.h"

namespace ServerPort {

bool isValid(int port)
{
    return port >= 1 && port <= 65535;
}

int parse(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || !isValid(port))
        throw UserError(QStringLiteral("El puerto debe ser un número entre 1 y 65535 (se recibió «%1»).").arg(text));
    return port;
}

}
