#pragma once
#include <QString>

namespace DbConnection {

// The server's message as it was sent. The client library passes the server's UTF-8 bytes (the
// connection is utf8mb4) and Qt's driver reads them as Latin-1, so that "HISTÓRICA" arrives as
// "HISTÃ" followed by a control character and "RICA". Text that is not such a misreading comes back unchanged.
QString readableServerText(const QString &text);

}
