#pragma once
#include "store/field_info.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Dates and times as plain integers ("keys") for compact storage and fast comparison, and
// their text in the program's formats (dd/MM/yyyy, HH:mm:ss). Date-times are the server's
// local wall-clock values: no time zone arithmetic.
namespace Temporal {

constexpr qint64 msPerDay = 86400000;

inline qint64 dateKey(QDate d) { return d.toJulianDay(); }
inline qint64 timeKey(QTime t) { return t.msecsSinceStartOfDay(); }
inline qint64 dateTimeKey(const QDateTime &dt) { return dt.date().toJulianDay() * msPerDay + dt.time().msecsSinceStartOfDay(); }
inline QDate dateOf(qint64 key) { return QDate::fromJulianDay(key); }
inline QTime timeOf(qint64 key) { return QTime::fromMSecsSinceStartOfDay(int(key)); }
QDateTime dateTimeOf(qint64 key);

// Key of a typed value (QDate, QTime, QDateTime or text); false when it is not one.
bool keyOf(const QVariant &value, FieldType type, qint64 *key);
// Reads yyyy-MM-dd, dd/MM/yyyy (d/M/yyyy), each with an optional time, and HH:mm[:ss].
bool parseKey(const QString &text, FieldType type, qint64 *key);
QVariant variantOf(qint64 key, FieldType type);
// dd/MM/yyyy; HH:mm:ss; dd/MM/yyyy HH:mm:ss (only the date at midnight).
QString text(qint64 key, FieldType type);

}
