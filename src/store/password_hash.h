#pragma once
#include <QString>

// Application users' passwords (emp.Contrasenia) are stored as salted PBKDF2-SHA256 hashes in
// a self-describing text form:  pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
// Any other stored value is a legacy clear-text password from an older release.
namespace PasswordHash {

// OWASP's current figure for PBKDF2-HMAC-SHA256. Hashes stored with fewer (100,000 before)
// keep their count in their text and still verify.
constexpr int defaultIterations = 600000;
// A stored count above this is refused, not computed: a row altered to $2147483647$ would
// otherwise hold the sign-in for hours.
constexpr int maxIterations = 5000000;

// A new hash with a fresh random salt.
QString hash(const QString &password, int iterations = defaultIterations);

// True when the stored value is in the hashed form above, its count from 1 to maxIterations.
bool isHashed(const QString &stored);

// True when the password matches the stored value, hashed or legacy clear text.
bool verify(const QString &password, const QString &stored);

// True when the stored value should be re-stored as a fresh hash (legacy clear text).
bool needsRehash(const QString &stored);

}
