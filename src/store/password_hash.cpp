/*
 * Creates and checks password hashes in the pbkdf2-sha256$iterations$salt$key form. hash() draws a
 * 16-byte salt from the system random generator and derives a 32-byte key with OpenSSL's
 * PBKDF2-HMAC-SHA256. verify() reparses the stored text, rederives the key with the stored salt
 * and count and compares in constant time, or compares plainly for values not in that form.
 * isHashed() is the one parser of the form, shared by verify() and needsRehash().
 */
#include "store/password_hash.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

namespace PasswordHash {

static const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int saltBytes = 16;
constexpr int keyBytes = 32;

static QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QByteArray key(keyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), keyBytes, reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        return {};   // never equal to a stored key: the password is refused
    return key;
}

// Ors together the XOR of every byte pair, so the loop runs the full length whatever the first
// difference; only a length mismatch returns early.
static bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString hash(const QString &password, int iterations)
{
    QByteArray salt(saltBytes, Qt::Uninitialized);
    QRandomGenerator *rng = QRandomGenerator::system();
    for (int i = 0; i < saltBytes; ++i)
        salt[i] = char(rng->bounded(256));
    // If the derivation fails the key field is written empty, which isHashed() rejects, so
    // verify() refuses every password against that value.
    const QByteArray key = pbkdf2Sha256(password.toUtf8(), salt, iterations);
    return QStringList{scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(key.toBase64())}
        .join(QLatin1Char('$'));
}

bool isHashed(const QString &stored)
{
    // Base64 never contains '$', so a sound value always splits into exactly four parts.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    return ok && iterations > 0 && iterations <= maxIterations && !parts[2].isEmpty() && !parts[3].isEmpty();
}

bool verify(const QString &password, const QString &stored)
{
    // A value in the hashed form's clothes that is not a sound hash (a count beyond the ceiling
    // would hang the sign-in) verifies nothing: nor is it taken as a clear-text password.
    if (stored.startsWith(scheme + QLatin1Char('$')) && !isHashed(stored))
        return false;
    // Legacy clear text is compared byte for byte as UTF-8, in constant time when the lengths
    // agree.
    if (!isHashed(stored))
        return constantTimeEqual(password.toUtf8(), stored.toUtf8());
    const QStringList parts = stored.split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // The count is read again unchecked because isHashed() has already confirmed it is an integer
    // from 1 to maxIterations.
    const QByteArray key = pbkdf2Sha256(password.toUtf8(), salt, parts[1].toInt());
    return !key.isEmpty() && constantTimeEqual(key, expected);
}

// Only the form matters: a hash whose count is below defaultIterations is not flagged, since its
// count is stored with it.
bool needsRehash(const QString &stored)
{
    return !isHashed(stored);
}

} // namespace PasswordHash
