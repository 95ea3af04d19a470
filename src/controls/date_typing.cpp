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
        if (!edit || edit->isReadOnly() || !readsDayMonthYear(edit))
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
