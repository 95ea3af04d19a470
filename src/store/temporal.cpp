/*
 * Converts between the integer keys declared in the header and QDate, QTime and QDateTime values
 * or program text. Typed text goes through parseKey, which hands the date to parseDate and the
 * time to parseTime; both read their numeric pieces with datePart, so only plain digits count.
 * keyOf sends variants to the same keys, and any value that is not a date or time type goes
 * through parseKey. In the other direction, variantOf and text turn a key back; text writes
 * characters straight into a pre-sized QString through put2, putDate and putTime. A date key is a
 * Julian day, a time key is milliseconds since midnight, and a date-time key is day × msPerDay +
 * ms.
 */
#include "store/temporal.h"

#include <QVariant>

namespace Temporal {

QDateTime dateTimeOf(qint64 key)
{
    // Division truncates toward zero, so a negative key gives a negative remainder, and the step
    // below moves one day back instead. Key -1 gives day 0 and ms -1, then day -1 and ms 86399999,
    // the last millisecond of the day before.
    qint64 day = key / msPerDay;
    qint64 ms = key % msPerDay;
    if (ms < 0) {
        ms += msPerDay;
        --day;
    }
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// An invalid date is not refused here: only a valid date outside firstYear..lastYear yields the
// Spanish phrase.
QString yearRefusal(QDate date)
{
    if (date.isValid() && (date.year() < firstYear || date.year() > lastYear))
        return QStringLiteral("el año debe estar entre %1 y %2").arg(firstYear).arg(lastYear);
    return QString();
}

// A part of a date: digits only, at most `longest` of them (so no overflow), else -1.
static int datePart(QStringView part, int longest)
{
    // The length limit keeps value * 10 within int: nine digits reach at most 999999999.
    if (part.isEmpty() || part.size() > longest)
        return -1;
    int value = 0;
    for (QChar c : part) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// HH:mm[:ss[.fff]], digits only: no signs, exponents or "nan" that a number reader would take.
// A fraction of a second is cut to milliseconds, never rounded up into the next second.
static bool parseTime(QStringView s, int *ms)
{
    // Hours, minutes and seconds may have one or two digits, so "8:5" reads as 08:05.
    const auto parts = s.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    const int h = datePart(parts[0], 2);
    const int m = datePart(parts[1], 2);
    int sec = 0, milli = 0;
    if (parts.size() == 3) {
        const qsizetype dot = parts[2].indexOf(u'.');
        // With a dot, the seconds are the digits before it. "15." leaves an empty fraction and
        // ".5" leaves empty seconds, and both are refused.
        sec = datePart(dot < 0 ? parts[2] : parts[2].left(dot), 2);
        if (dot >= 0) {
            const QStringView fraction = parts[2].mid(dot + 1);
            // Up to nine fraction digits are checked for being digits, but only the first three
            // give the value.
            if (datePart(fraction, 9) < 0)
                return false;
            milli = datePart(fraction.left(3), 3);
            // A shorter fraction is scaled to milliseconds: ".5" gives 5, then 50, then 500, while
            // "123456" gives 123.
            for (qsizetype i = fraction.size(); i < 3; ++i)
                milli *= 10;
        }
    }
    // Worked case: "08:30:15.5" gives ((8*3600 + 30*60) + 15) * 1000 + 500 = 30615500.
    if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59)
        return false;
    *ms = ((h * 3600 + m * 60) + sec) * 1000 + milli;
    return true;
}

static bool parseDate(QStringView s, QDate *out, QString *why)
{
    // Any slash makes the text split on slashes, otherwise it splits on hyphens; anything but
    // three parts is refused.
    const QChar separator = s.contains(u'/') ? u'/' : u'-';
    const auto p = s.split(separator);
    if (p.size() != 3)
        return false;
    // yyyy-MM-dd when the first part is longer than a day; otherwise day, month, year.
    const bool yearFirst = separator == u'-' && p[0].size() > 2;
    // Only the hyphen form can put the year first: "2024-03-05" does, while "05-03-2024" and
    // "5/3/24" read as day, month, year.
    const QStringView yearText = yearFirst ? p[0] : p[2];
    const int day = datePart(yearFirst ? p[2] : p[0], 2);
    const int month = datePart(p[1], 2);
    if (day < 0 || month < 0)
        return false;
    // A year of any other length than two or four digits is no year of a payroll.
    int year = -1;
    // A two-digit year has 2000 added, so "24" is 2024 and "99" is 2099; three or five digits
    // leave year at -1.
    if (yearText.size() == 2 && datePart(yearText, 2) >= 0)
        year = 2000 + datePart(yearText, 2);
    else if (yearText.size() == 4)
        year = datePart(yearText, 4);
    if (year < firstYear || year > lastYear) {
        // The phrase is given only when the year text is all digits, such as "1850" or "202"; a
        // year like "20x4" is refused with why left untouched.
        bool digits = !yearText.isEmpty();
        for (QChar c : yearText)
            digits = digits && c.isDigit();
        if (digits && why)
            *why = QStringLiteral("el año debe estar entre %1 y %2").arg(firstYear).arg(lastYear);
        return false;
    }
    // Day and month ranges are left to QDate, so 31/02/2024 fails here without a phrase.
    const QDate d(year, month, day);
    if (!d.isValid())
        return false;
    *out = d;
    return true;
}

bool parseKey(const QString &text, FieldType type, qint64 *key, QString *why)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    // A Time field reads the whole text as a time, with no date part.
    if (type == FieldType::Time) {
        int ms;
        if (!parseTime(s, &ms))
            return false;
        *key = ms;
        return true;
    }
    // The first blank splits the date from an optional time, and the time is trimmed, so extra
    // blanks between them are allowed.
    const qsizetype blank = s.indexOf(u' ');
    const QStringView datePart = blank < 0 ? QStringView(s) : QStringView(s).left(blank);
    QDate d;
    if (!parseDate(datePart, &d, why))
        return false;
    int ms = 0;
    // For a Date field a typed time must still be valid, but it is dropped from the key; a
    // DateTime key is dateKey(d) * 86400000 plus the milliseconds.
    if (blank >= 0 && !parseTime(QStringView(s).mid(blank + 1).trimmed(), &ms))
        return false;
    *key = type == FieldType::Date ? dateKey(d) : dateKey(d) * msPerDay + ms;
    return true;
}

bool keyOf(const QVariant &value, FieldType type, qint64 *key)
{
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::QDate:
        // A QDate gives the Julian day for Date or its midnight for DateTime; for Time the key is
        // written but false is returned.
        if (!value.toDate().isValid())
            return false;
        *key = type == FieldType::DateTime ? dateKey(value.toDate()) * msPerDay : dateKey(value.toDate());
        return type != FieldType::Time;
    case QMetaType::QTime:
        // A QTime fits only a Time field.
        if (!value.toTime().isValid() || type != FieldType::Time)
            return false;
        *key = timeKey(value.toTime());
        return true;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return false;
        // A QDateTime fits every type, and only the part the field holds is kept.
        if (type == FieldType::Date)
            *key = dateKey(dt.date());
        else if (type == FieldType::Time)
            *key = timeKey(dt.time());
        else
            *key = dateTimeKey(dt);
        return true;
    }
    default:
        // Any other value is read as text by parseKey, with no refusal reason. The year range
        // applies here, unlike the QDate and QDateTime cases above.
        return parseKey(value.toString(), type, key);
    }
}

QVariant variantOf(qint64 key, FieldType type)
{
    switch (type) {
    case FieldType::Date: return QVariant(dateOf(key));
    case FieldType::Time: return QVariant(timeOf(key));
    // Every type other than Date and Time is treated as a date-time.
    default: return QVariant(dateTimeOf(key));
    }
}

// Writes two digits and moves p past them; v must be 0..99.
static void put2(QChar *&p, int v)
{
    *p++ = QChar(u'0' + v / 10);
    *p++ = QChar(u'0' + v % 10);
}

// Writes exactly ten characters, dd/MM/yyyy, with the year as two two-digit halves: 2024 gives
// "20" then "24".
static void putDate(QChar *&p, QDate d)
{
    put2(p, d.day());
    *p++ = u'/';
    put2(p, d.month());
    *p++ = u'/';
    const int y = d.year();
    put2(p, (y / 100) % 100);
    put2(p, y % 100);
}

// Writes exactly eight characters, HH:mm:ss, dropping milliseconds rather than rounding: 30615500
// gives "08:30:15".
static void putTime(QChar *&p, int ms)
{
    const int s = ms / 1000;
    put2(p, s / 3600);
    *p++ = u':';
    put2(p, (s / 60) % 60);
    *p++ = u':';
    put2(p, s % 60);
}

QString text(qint64 key, FieldType type)
{
    QString out;
    if (type == FieldType::Date) {
        // Each branch resizes the string to exactly the number of characters the put helpers
        // write, then fills it through its data pointer.
        out.resize(10);
        QChar *p = out.data();
        putDate(p, dateOf(key));
    } else if (type == FieldType::Time) {
        out.resize(8);
        QChar *p = out.data();
        putTime(p, int(key));
    } else {
        const QDateTime dt = dateTimeOf(key);
        const int ms = dt.time().msecsSinceStartOfDay();
        // A time kept alone in a date-time column carries the old desktop zero date: the time is all there is.
        if (dt.date() == zeroDate()) {
            out.resize(8);
            QChar *p = out.data();
            putTime(p, ms);
            return out;
        }
        // A midnight value shows the date alone (10 characters); any other time adds a blank and
        // HH:mm:ss (19).
        out.resize(ms == 0 ? 10 : 19);
        QChar *p = out.data();
        putDate(p, dt.date());
        if (ms != 0) {
            *p++ = u' ';
            putTime(p, ms);
        }
    }
    return out;
}

}
