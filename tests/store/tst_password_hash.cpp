/*
 * Checks PasswordHash's stored form "pbkdf2-sha256$<count>$<salt>$<hash>", with the salt and hash
 * parts in Base64. New hashes verify only their exact password, and each one gets a new salt.
 * Values stored earlier keep verifying, and clear-text values from before hashing still compare
 * directly while asking for a rehash. Hash-like values with a missing, zero or over-ceiling count
 * verify nothing at all.
 */
#include "store/password_hash.h"

#include <QtTest>

class TestPasswordHash : public QObject {
    Q_OBJECT
private slots:
    void hashedValueVerifies()
    {
        // A count of 1000 keeps the test fast. Non-ASCII letters make the text encoding matter,
        // and the lowercase variant below must fail, so the comparison is case-sensitive.
        const QString stored = PasswordHash::hash(QStringLiteral("Clave Ñandú 2026"), 1000);
        QVERIFY(PasswordHash::isHashed(stored));
        QVERIFY(stored.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
        QVERIFY(PasswordHash::verify(QStringLiteral("Clave Ñandú 2026"), stored));
        QVERIFY(!PasswordHash::verify(QStringLiteral("clave ñandú 2026"), stored));
        QVERIFY(!PasswordHash::verify(QString(), stored));
        // A count below defaultIterations still does not ask for a rehash.
        QVERIFY(!PasswordHash::needsRehash(stored));
    }
    void saltDiffersPerHash()
    {
        // Two hashes of the same password at the same count must differ, so each call draws a new
        // salt.
        QVERIFY(PasswordHash::hash(QStringLiteral("x"), 10) != PasswordHash::hash(QStringLiteral("x"), 10));
    }
    // Hashes stored before: they keep verifying whatever computes PBKDF2 now.
    void storedHashesVerify_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stored");
        // RFC 7914 section 11 test vector for PBKDF2-HMAC-SHA256 ("passwd", "salt", c = 1).
        QTest::newRow("RFC 7914 vector")
            << "passwd"
            << QStringLiteral("pbkdf2-sha256$1$%1$%2")
                   .arg(QString::fromLatin1(QByteArray("salt").toBase64()),
                        QString::fromLatin1(
                            QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc")
                                .toBase64()));
        // Made by the earlier hand-written loop at its 100,000 iterations, and at 1,000.
        QTest::newRow("earlier loop, 100000, accents")
            << "Clave Ñandú 2026"
            << "pbkdf2-sha256$100000$8e0E57tXfFY1BZHDvh0FFg==$Z7S4md4PdggtVOq2Li9MDBxElg298KFwv45FrBIMIRk=";
        QTest::newRow("earlier loop, 100000, demo")
            << "demo2026"
            << "pbkdf2-sha256$100000$sZtWKwvfkFJXvXFxhSHvdg==$LroX0ACXFKVLr1g5gY125wX094l47NB++5qkb0Oboks=";
        QTest::newRow("earlier loop, 1000")
            << "x" << "pbkdf2-sha256$1000$8lBz+Ni5Dq01GzWQtXEpbQ==$ZgYlOxc2Yjc8CRIzZuBP5Kn0eek8TUKiaTGsk5CMQLQ=";
    }
    void storedHashesVerify()
    {
        QFETCH(QString, password);
        QFETCH(QString, stored);
        QVERIFY(PasswordHash::isHashed(stored));
        QVERIFY(!PasswordHash::needsRehash(stored));
        QVERIFY(PasswordHash::verify(password, stored));
        // A trailing space must fail, so verify does not trim the password it is given.
        QVERIFY(!PasswordHash::verify(password + QLatin1Char(' '), stored));
    }
    void newHashesTakeTheDefaultCount()
    {
        const QString stored = PasswordHash::hash(QStringLiteral("demo2026"));
        QVERIFY(stored.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHash::defaultIterations)));
        // New hashes use defaultIterations, which must be at least 600000.
        QVERIFY(PasswordHash::defaultIterations >= 600000);
        QVERIFY(PasswordHash::verify(QStringLiteral("demo2026"), stored));
    }
    void legacyClearText()
    {
        QVERIFY(!PasswordHash::isHashed(QStringLiteral("857146")));
        QVERIFY(PasswordHash::needsRehash(QStringLiteral("857146")));
        // A value that is not a hash is compared as plain text, so only the exact same string
        // verifies.
        QVERIFY(PasswordHash::verify(QStringLiteral("857146"), QStringLiteral("857146")));
        QVERIFY(!PasswordHash::verify(QStringLiteral("857147"), QStringLiteral("857146")));
        // A malformed hash-looking value is never a hash.
        QVERIFY(!PasswordHash::isHashed(QStringLiteral("pbkdf2-sha256$abc$x$y")));
    }
    // A hash-looking value that is not a sound hash signs nobody in: neither computed (a huge count
    // would hang the sign-in) nor compared as clear text.
    void unsoundHashesVerifyNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("count far beyond the ceiling") << QStringLiteral("pbkdf2-sha256$2147483647$c2FsdA==$c2FsdA==");
        QTest::newRow("count just beyond the ceiling")
            << QStringLiteral("pbkdf2-sha256$%1$c2FsdA==$c2FsdA==").arg(PasswordHash::maxIterations + 1);
        QTest::newRow("count not a number") << QStringLiteral("pbkdf2-sha256$abc$x$y");
        QTest::newRow("count zero") << QStringLiteral("pbkdf2-sha256$0$c2FsdA==$c2FsdA==");
    }
    void unsoundHashesVerifyNothing()
    {
        QFETCH(QString, stored);
        QVERIFY(!PasswordHash::isHashed(stored));
        // The stored text itself, given as the password, must fail. This proves an unsound value
        // is not compared as clear text, where it would match.
        QVERIFY(!PasswordHash::verify(stored, stored));
        QVERIFY(!PasswordHash::verify(QStringLiteral("c2FsdA=="), stored));
    }
};

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_password_hash.moc"
