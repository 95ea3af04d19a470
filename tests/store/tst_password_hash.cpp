#include "store/password_hash.h"

#include <QtTest>

class TestPasswordHash : public QObject {
    Q_OBJECT
private slots:
    void hashedValueVerifies()
    {
        const QString stored = PasswordHash::hash(QStringLiteral("Clave Ñandú 2026"), 1000);
        QVERIFY(PasswordHash::isHashed(stored));
        QVERIFY(stored.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
        QVERIFY(PasswordHash::verify(QStringLiteral("Clave Ñandú 2026"), stored));
        QVERIFY(!PasswordHash::verify(QStringLiteral("clave ñandú 2026"), stored));
        QVERIFY(!PasswordHash::verify(QString(), stored));
        QVERIFY(!PasswordHash::needsRehash(stored));
    }
    void saltDiffersPerHash()
    {
        QVERIFY(PasswordHash::hash(QStringLiteral("x"), 10) != PasswordHash::hash(QStringLiteral("x"), 10));
    }
    void knownVector()
    {
        // RFC 7914 section 11 test vector for PBKDF2-HMAC-SHA256 ("passwd", "salt", c = 1).
        const QString stored = QStringLiteral("pbkdf2-sha256$1$%1$%2")
                                   .arg(QString::fromLatin1(QByteArray("salt").toBase64()),
                                        QString::fromLatin1(QByteArray::fromHex(
                                            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc")
                                                                .toBase64()));
        QVERIFY(PasswordHash::verify(QStringLiteral("passwd"), stored));
    }
    void legacyClearText()
    {
        QVERIFY(!PasswordHash::isHashed(QStringLiteral("857146")));
        QVERIFY(PasswordHash::needsRehash(QStringLiteral("857146")));
        QVERIFY(PasswordHash::verify(QStringLiteral("857146"), QStringLiteral("857146")));
        QVERIFY(!PasswordHash::verify(QStringLiteral("857147"), QStringLiteral("857146")));
        // A malformed hash-looking value is treated as clear text, never as a hash.
        QVERIFY(!PasswordHash::isHashed(QStringLiteral("pbkdf2-sha256$abc$x$y")));
    }
};

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_password_hash.moc"
