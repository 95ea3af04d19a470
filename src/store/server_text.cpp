/*
 * Undoes the Latin-1 misreading of UTF-8 only when text could be one: every character fits in one
 * byte, at least one is non-ASCII, and those bytes decode as valid UTF-8; otherwise the input is
 * returned unchanged.
 */
#include "store/server_text.h"

#include <QStringDecoder>

namespace DbConnection {

QString readableServerText(const QString &text)
{
    bool high = false;
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return text;
        high = high || c.unicode() >= 0x80;
    }
    if (!high)
        return text;
    const QByteArray bytes = text.toLatin1();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? text : decoded;
}

}
