#pragma once
#include <QString>
#include <QtTest>

// Stored amounts must be the very double the database holds: compare bit for bit, not with
// QCOMPARE's relative tolerance.
#define QCOMPARE_EXACT(actual, expected)                                                          \
    QVERIFY2(static_cast<double>(actual) == static_cast<double>(expected),                       \
             qPrintable(QStringLiteral("%1 is %2, expected %3")                                   \
                            .arg(QLatin1String(#actual))                                          \
                            .arg(static_cast<double>(actual), 0, 'g', 17)                         \
                            .arg(static_cast<double>(expected), 0, 'g', 17)))
