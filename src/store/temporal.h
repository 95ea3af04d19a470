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

// The years a typed date may have; anything outside is a typing mistake, never stored.
constexpr int firstYear = 1900;
constexpr int lastYear = 2100;

// Key of a value (QDate, QTime, QDateTime or text); false when it is not one. Text is read
// by parseKey; a QDate or QDateTime is taken as it is, whatever its year.
bool keyOf(const QVariant &value, FieldType type, qint64 *key);
// The one reader of typed dates and times: dd/MM/yyyy (d/M/yyyy), dd-MM-yyyy and yyyy-MM-dd,
// each with an optional time, and HH:mm[:ss]. A two-digit year yy is 20yy; a year outside
// firstYear..lastYear is refused. When it refuses, *why (if given) holds the reason as a
// Spanish phrase, or stays empty when the text is simply not a date.
bool parseKey(const QString &text, FieldType type, qint64 *key, QString *why = nullptr);
// The reason a date typed or chosen is refused for its year, or empty when it is acceptable.
QString yearRefusal(QDate date);
QVariant variantOf(qint64 key, FieldType type);
// The date part of a time of day kept in a date-time column (30/12/1899, day 0 of the old
// desktop date type).
inline QDate zeroDate() { return QDate(1899, 12, 30); }
// dd/MM/yyyy; HH:mm:ss; dd/MM/yyyy HH:mm:ss (only the date at midnight; only the time on the
// zero date).
QString text(qint64 key, FieldType type);

}
