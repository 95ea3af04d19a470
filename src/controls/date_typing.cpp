#include "controls/date_typing.h"

#include "controls/messages.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QHash>
#include <QKeyEvent>
#include <QRegularExpression>

namespace {

constexpr char showsNoDateProperty[] = "pagoraShowsNoDate";

// Day, month and a four-digit year, first in that order (a date and time box may go on).
bool readsDayMonthYear(const QDateTimeEdit *edit)
{
    return edit->sectionCount() >= 3 && edit->sectionAt(0) == QDateTimeEdit::DaySection
        && edit->sectionAt(1) == QDateTimeEdit::MonthSection && edit->sectionAt(2) == QDateTimeEdit::YearSection
        && edit->displayFormat().contains(QLatin1String("yyyy"));
}

// A time of day alone: hours and minutes (seconds may follow), no date.
bool readsHoursMinutes(const QDateTimeEdit *edit)
{
    return edit->sectionCount() >= 2 && edit->sectionAt(0) == QDateTimeEdit::HourSection
        && edit->sectionAt(1) == QDateTimeEdit::MinuteSection
        && !(edit->displayedSections() & QDateTimeEdit::DateSections_Mask)
        && !(edit->displayedSections() & QDateTimeEdit::AmPmSection);
}

// Shift and the other modifiers pressed on their own: the separator on a Latin American
// keyboard ("/" is Shift+7, ":" Shift+".") comes after one, and the typing goes on.
bool isModifierAlone(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

bool inDatePart(const QDateTimeEdit *edit)
{
    const QDateTimeEdit::Section section = edit->currentSection();
    return section == QDateTimeEdit::DaySection || section == QDateTimeEdit::MonthSection
        || section == QDateTimeEdit::YearSection;
}

class DateTypingFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut
            && type != QEvent::MouseButtonPress)
            return false;
        // A click lands on the line edit inside the box.
        auto *edit = qobject_cast<QDateTimeEdit *>(watched);
        if (!edit && type == QEvent::MouseButtonPress && watched->parent())
            edit = qobject_cast<QDateTimeEdit *>(watched->parent());
        if (!edit || edit->isReadOnly())
            return false;
        if (readsHoursMinutes(edit))
            return timeEvent(edit, event);
        if (!readsDayMonthYear(edit))
            return false;
        if (type != QEvent::KeyPress) {
            forget(edit);
            return false;
        }
        return keyPressed(edit, static_cast<QKeyEvent *>(event));
    }

private:
    struct Typing {
        QString text;          // digits and separators typed since the typing began
        QDateTime before;      // what the box showed then
        int digitSection = -1; // the part the last digit was typed into
    };

    Typing &typingOf(QDateTimeEdit *edit)
    {
        if (!m_typing.contains(edit))
            connect(edit, &QObject::destroyed, this, [this, edit] { m_typing.remove(edit); });
        return m_typing[edit];
    }

    void forget(QDateTimeEdit *edit)
    {
        if (m_typing.contains(edit))
            m_typing[edit] = Typing();
    }

    bool keyPressed(QDateTimeEdit *edit, const QKeyEvent *key)
    {
        if (isModifierAlone(key))
            return false;
        const QString text = key->text();
        const bool digit = text.size() == 1 && text[0].isDigit();
        const bool separator = text == u"/" || text == u"-" || text == u".";
        if ((!digit && !separator) || !inDatePart(edit)) {
            forget(edit);
            return false;
        }
        Typing &typing = typingOf(edit);
        if (typing.text.isEmpty())
            typing.before = edit->property(showsNoDateProperty).toBool() ? edit->minimumDateTime() : edit->dateTime();
        typing.text += text;
        if (digit) {
            if (const std::optional<QDate> whole = wholeDate(typing.text))
                return takeWholeDate(edit, *whole);
            typing.digitSection = edit->currentSectionIndex();
            return false;
        }
        const int section = edit->currentSectionIndex();
        const bool advanced = typing.digitSection >= 0 && typing.digitSection != section;
        typing.digitSection = -1;
        if (!advanced && section + 1 < edit->sectionCount()) {
            edit->setCurrentSectionIndex(section + 1);
            edit->setSelectedSection(edit->currentSection());
        }
        return true;
    }

    // The typed text as a whole date; an invalid QDate when it has that form but no such day.
    static std::optional<QDate> wholeDate(const QString &typed)
    {
        static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
        static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
        QRegularExpressionMatch m = separated.match(typed);
        if (!m.hasMatch())
            m = packed.match(typed);
        if (!m.hasMatch())
            return std::nullopt;
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    }

    bool takeWholeDate(QDateTimeEdit *edit, const QDate &date)
    {
        Typing typing = m_typing.value(edit);
        forget(edit);
        if (!date.isValid() || date < edit->minimumDate() || date > edit->maximumDate()) {
            edit->setDateTime(typing.before);
            Messages::showError(QStringLiteral("La fecha «%1» no es válida: escríbala como día/mes/año, por ejemplo 15/03/2019.")
                                    .arg(typing.text),
                                edit);
            return true;
        }
        edit->setDate(date);
        for (int i = 0; i < edit->sectionCount(); ++i)
            if (edit->sectionAt(i) == QDateTimeEdit::YearSection)
                edit->setCurrentSectionIndex(i);
        return true;
    }

    // ---- time boxes ----
    // Every digit and separator is taken here, from the hours on, wherever the cursor stood:
    // an empty box shows no part to type into, and a box's own typing over "00:00" lands
    // digits in the part the cursor is on. The box shows the hour as soon as it is known.

    bool timeEvent(QDateTimeEdit *edit, QEvent *event)
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
            forget(edit);
            return false;
        }
        if (event->type() == QEvent::FocusOut) {
            finishTime(edit);
            return false;
        }
        const auto *key = static_cast<QKeyEvent *>(event);
        if (isModifierAlone(key))
            return false;
        const QString text = key->text();
        const bool digit = text.size() == 1 && text[0].isDigit();
        const bool separator = text == u":" || text == u".";
        if (!digit && !separator) {
            // Leaving the box or pressing Enter takes what was typed so far.
            const int k = key->key();
            if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Return || k == Qt::Key_Enter)
                // A refused time keeps the key: Enter must not go on to accept a dialog with the
                // time put back.
                return !finishTime(edit);
            forget(edit);
            return false;
        }
        Typing &typing = typingOf(edit);
        if (typing.text.isEmpty())
            typing.before = edit->dateTime();
        typing.text += text;
        static const QRegularExpression whole(QStringLiteral("^(\\d{1,2})[:.](\\d{2})$|^(\\d{2})(\\d{2})$"));
        static const QRegularExpression partial(QStringLiteral("^(\\d{1,2})([:.]\\d?)?$|^\\d{3}$"));
        if (const QRegularExpressionMatch m = whole.match(typing.text); m.hasMatch()) {
            const bool packed = m.captured(1).isEmpty();
            takeTime(edit, m.captured(packed ? 3 : 1).toInt(), m.captured(packed ? 4 : 2).toInt());
            return true;
        }
        if (!partial.match(typing.text).hasMatch()) {
            refuseTime(edit);
            return true;
        }
        // Three digits read as an hour and its minutes already (830 is 08:30; a fourth digit
        // reads them again): what shows is what a save takes, focus or not.
        static const QRegularExpression threeDigits(QStringLiteral("^(\\d)([0-5]\\d)$"));
        if (const QRegularExpressionMatch t = threeDigits.match(typing.text); t.hasMatch()) {
            edit->setTime(QTime(t.captured(1).toInt(), t.captured(2).toInt()));
            return true;
        }
        // The hour shows at once; the minutes part waits for its digits.
        const QStringList parts = typing.text.split(QRegularExpression(QStringLiteral("[:.]")));
        const int hour = parts.first().size() <= 2 ? parts.first().toInt() : -1;
        if (hour >= 0 && hour < 24) {
            edit->setTime(QTime(hour, 0));
            if (parts.size() > 1 || parts.first().size() == 2)
                edit->setCurrentSection(QDateTimeEdit::MinuteSection);
        }
        return true;
    }

    // What was typed when the clerk leaves the box: an hour alone is that hour sharp; three
    // digits are an hour and its minutes (830 is 08:30).
    // False when the time is refused.
    bool finishTime(QDateTimeEdit *edit)
    {
        const QString typed = m_typing.value(edit).text;
        if (typed.isEmpty())
            return true;
        static const QRegularExpression hourOnly(QStringLiteral("^(\\d{1,2})[:.]?$"));
        static const QRegularExpression threeDigits(QStringLiteral("^(\\d)(\\d{2})$"));
        if (const QRegularExpressionMatch m = hourOnly.match(typed); m.hasMatch())
            return takeTime(edit, m.captured(1).toInt(), 0);
        if (const QRegularExpressionMatch t = threeDigits.match(typed); t.hasMatch())
            return takeTime(edit, t.captured(1).toInt(), t.captured(2).toInt());
        refuseTime(edit);
        return false;
    }

    bool takeTime(QDateTimeEdit *edit, int hour, int minute)
    {
        if (hour > 23 || minute > 59) {
            refuseTime(edit);
            return false;
        }
        forget(edit);
        edit->setTime(QTime(hour, minute));
        edit->setCurrentSection(QDateTimeEdit::MinuteSection);
        return true;
    }

    void refuseTime(QDateTimeEdit *edit)
    {
        const Typing typing = m_typing.value(edit);
        forget(edit);
        edit->setDateTime(typing.before);
        Messages::showError(QStringLiteral("La hora «%1» no es válida: escríbala como horas:minutos, de 00:00 a 23:59 "
                                           "(por ejemplo 08:00 o 0800).")
                                .arg(typing.text),
                            edit);
    }

    QHash<QDateTimeEdit *, Typing> m_typing;
};

} // namespace

namespace DateTyping {

void setShowsNoDate(QDateTimeEdit *edit, bool on)
{
    edit->setProperty(showsNoDateProperty, on);
}

void installEverywhere()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new DateTypingFilter(qApp));
}

}
