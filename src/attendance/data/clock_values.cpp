/*
 * Turns the text of clock cells into codes, dates, times and event numbers; each returns an empty
 * optional when the text cannot be read. date and time try Temporal's parser before the system
 * locale's short and long formats. time also accepts AM/PM and cells that hold a date followed by
 * a time, and dateTime joins the two. valueError words the message for a cell that fails.
 */
#include "attendance/data/clock_values.h"

#include "store/temporal.h"

#include <QLocale>

namespace ClockValues {

namespace {

// AM/PM in the forms clocks and Spanish systems write it; returns the text without it.
QString withoutMeridiem(const QString &text, int *shift)
{
    // Once stripped, a mark must follow a digit, so "8 pm" reads while a word that only ends in
    // "a" or "p" does not. shift becomes 12 for PM, 0 for AM and -1 when no mark matches.
    static const struct {
        const char *mark;
        bool pm;
    } marks[] = {{"a. m.", false}, {"p. m.", true}, {"a.m.", false}, {"p.m.", true},
                 {"am", false},    {"pm", true},    {"a", false},    {"p", true}};
    const QString s = text.trimmed();
    for (const auto &m : marks) {
        const QString mark = QString::fromLatin1(m.mark);
        if (s.size() > mark.size() && s.endsWith(mark, Qt::CaseInsensitive)) {
            const QString rest = s.left(s.size() - mark.size()).trimmed();
            if (rest.isEmpty() || !rest.back().isDigit())
                continue;
            *shift = m.pm ? 12 : 0;
            return rest;
        }
    }
    *shift = -1;
    return s;
}

std::optional<QTime> plainTime(const QString &text)
{
    qint64 key = 0;
    // The key is used as milliseconds; the sub-second part is dropped, so times compare at whole
    // seconds.
    if (Temporal::parseKey(text, FieldType::Time, &key))
        return QTime::fromMSecsSinceStartOfDay(int(key / 1000 * 1000));
    return std::nullopt;
}

} // namespace

std::optional<qint64> code(const QString &text)
{
    qint64 value = 0;
    bool any = false;
    // Every non-digit is skipped: "E-0042" reads 42. A text with no digit is no code.
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            continue;
        value = value * 10 + (c.unicode() - u'0');
        // The employee column holds a 32-bit integer: a longer number is no clock code.
        if (value > 2147483647)
            return std::nullopt;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return value;
}

std::optional<QDateTime> dateTime(const QString &text)
{
    const QString s = text.trimmed();
    // A blank between date and time is required. The time part keeps everything after the first
    // blank, so "… 7:30 p.m." is read together with its mark.
    const qsizetype blank = s.indexOf(u' ');
    if (blank < 0)
        return std::nullopt;
    const std::optional<QDate> d = date(s.left(blank));
    const std::optional<QTime> t = time(s.mid(blank + 1));
    if (!d || !t)
        return std::nullopt;
    return QDateTime(*d, *t);
}

std::optional<QDate> date(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    const qsizetype blank = s.indexOf(u' ');
    qint64 key = 0;
    // Temporal gets the text up to its first blank, so a trailing time does not stop the date. The
    // locale formats get the whole text and accept a date only when Temporal does not refuse its
    // year.
    if (Temporal::parseKey(blank < 0 ? s : s.left(blank), FieldType::Date, &key))
        return Temporal::dateOf(key);
    const QLocale locale;
    for (QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDate d = locale.toDate(s, format);
        if (d.isValid() && Temporal::yearRefusal(d).isEmpty())
            return d;
    }
    return std::nullopt;
}

std::optional<QTime> time(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    int shift = -1;
    const QString bare = withoutMeridiem(s, &shift);
    // Example: "7:30 p.m." gives 7 % 12 + 12, which is 19:30; "12:15 am" gives 12 % 12 + 0, which
    // is 0:15.
    if (shift >= 0) {
        const std::optional<QTime> t = plainTime(bare);
        // 12 AM is midnight, 12 PM noon; an hour past 12 is no twelve-hour time.
        if (!t || t->hour() < 1 || t->hour() > 12)
            return std::nullopt;
        return QTime(t->hour() % 12 + shift, t->minute(), t->second());
    }
    if (std::optional<QTime> t = plainTime(s))
        return t;
    // A date and a time in one cell: its time.
    const qsizetype blank = s.lastIndexOf(u' ');
    // Splits at the last blank, so the date part may itself contain blanks; the rest is read again
    // as a time.
    if (blank > 0 && date(s.left(blank)))
        return time(s.mid(blank + 1));
    const QLocale locale;
    for (QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QTime t = locale.toTime(s, format);
        if (t.isValid())
            return QTime(t.hour(), t.minute(), t.second());
    }
    return std::nullopt;
}

std::optional<int> event(const QString &text)
{
    // Accepts any integer, negative ones included; surrounding blanks are ignored.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString valueError(int row, const QString &column, const QString &text, const QString &what)
{
    return QStringLiteral("Fila %1, columna %2: \"%3\" no es %4.").arg(row).arg(column, text, what);
}

}
