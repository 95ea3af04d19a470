#include "controls/binders.h"

#include "controls/date_typing.h"
#include "controls/messages.h"
#include "store/dataset.h"
#include "store/temporal.h"
#include "store/user_error.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimeEdit>

#include <cmath>

// ---------------------------------------------------------------------------------------------

FieldBinder::FieldBinder(QWidget *widget, Dataset *dataset, const QString &fieldName)
    : QObject(widget), m_widget(widget), m_dataset(dataset), m_fieldName(fieldName)
{
    auto refreshAll = [this] { refresh(); };
    connect(dataset, &Dataset::layoutChanged, this, refreshAll);
    connect(dataset, &Dataset::currentRowChanged, this, refreshAll);
    connect(dataset, &Dataset::stateChanged, this, refreshAll);
    // Other assignments of the row (a rule filling this field, say) show at once, unless the
    // user is still typing here.
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        if (!m_pending && m_dataset && row == m_dataset->row())
            refresh();
    });
    // Values still being typed are assigned before the row is saved or checked; the caption is
    // taken again then, for labels made after the binder.
    m_updateHandler = dataset->on(Dataset::UpdateRecord, [this](Dataset &) {
        takeCaption();
        commit();
    });
    takeCaption();
}

namespace {

QString cleanCaption(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

}

QString FieldBinder::caption() const
{
    if (!m_widget)
        return QString();
    if (!m_widget->accessibleName().isEmpty())
        return cleanCaption(m_widget->accessibleName());
    if (auto *button = qobject_cast<QAbstractButton *>(m_widget.data()); button && !button->text().isEmpty())
        return cleanCaption(button->text());
    QWidget *window = m_widget->window();
    for (QFormLayout *form : window->findChildren<QFormLayout *>())
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(m_widget)))
            return cleanCaption(label->text());
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() == m_widget)
            return cleanCaption(label->text());
    // A radio group's owner is its group box.
    if (auto *box = qobject_cast<QGroupBox *>(m_widget.data()))
        return cleanCaption(box->title());
    return QString();
}

void FieldBinder::takeCaption()
{
    if (!m_dataset)
        return;
    if (m_caption.isEmpty())
        m_caption = caption();
    // Given again before each save: where two windows bind the field, the saving one names it.
    if (!m_caption.isEmpty())
        m_dataset->setFieldCaption(m_fieldName, m_caption);
}

FieldBinder::~FieldBinder()
{
    if (m_dataset)
        m_dataset->removeHandler(m_updateHandler);
}

Dataset *FieldBinder::dataset() const { return m_dataset; }

QWidget *FieldBinder::widget() const { return m_widget; }

int FieldBinder::fieldIndex() const
{
    return m_dataset && m_dataset->isOpen() ? m_dataset->fieldIndex(m_fieldName) : -1;
}

void FieldBinder::refresh()
{
    if (m_starting || !m_widget)
        return;
    m_updating = true;
    m_pending = false;
    const int f = fieldIndex();
    QVariant value;
    if (f >= 0 && !m_dataset->isEmpty())
        value = m_dataset->value(f);
    show(value);
    updateReadOnly();
    m_updating = false;
}

void FieldBinder::updateReadOnly()
{
    const int f = fieldIndex();
    const bool editable = f >= 0 && m_dataset->canModify() && m_dataset->fieldInfo(f).isEditable();
    setWidgetReadOnly(!editable);
}

bool FieldBinder::startEdit()
{
    if (!m_dataset || !m_dataset->isOpen())
        return false;
    if (m_dataset->isEditing())
        return true;
    m_starting = true;
    try {
        m_dataset->edit();
    } catch (const UserError &e) {
        m_starting = false;
        Messages::showError(e.message(), m_widget, e.details());
        return false;
    }
    m_starting = false;
    return true;
}

void FieldBinder::userChanged(const QVariant &value, bool assignNow)
{
    if (m_updating)
        return;
    if (!startEdit()) {
        refresh();   // the refused change goes away
        return;
    }
    m_pending = true;
    m_pendingValue = value;
    if (assignNow)
        commitShowingErrors();
}

void FieldBinder::commit()
{
    if (!m_pending || !m_dataset)
        return;
    m_pending = false;
    const int f = fieldIndex();
    if (f < 0 || !m_dataset->isEditing())
        return;
    try {
        m_dataset->setValue(f, m_pendingValue);
    } catch (...) {
        refresh();
        throw;
    }
}

void FieldBinder::commitShowingErrors()
{
    try {
        commit();
    } catch (const UserError &e) {
        Messages::showError(e.message(), m_widget, e.details());
    }
}

QString FieldBinder::currentText() const
{
    const int f = fieldIndex();
    if (f < 0 || m_dataset->isEmpty())
        return QString();
    return m_dataset->field(f).asString();
}

// ---------------------------------------------------------------------------------------------

namespace {

// Assigns a focus-leaving widget's value when it loses the focus.
class FocusOutFilter : public QObject {
public:
    FocusOutFilter(QObject *parent, std::function<void()> onLeave) : QObject(parent), m_onLeave(std::move(onLeave)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_onLeave();
        return false;
    }

private:
    std::function<void()> m_onLeave;
};

// A text column's box takes no more characters than the column holds, so that a long text
// is stopped while typing rather than refused by the server at the save.
void limitLength(QLineEdit *edit, const FieldBinder *binder)
{
    const Dataset *ds = binder->dataset();
    const int f = binder->fieldIndex();
    if (f < 0)
        return;
    const FieldInfo &info = ds->fieldInfo(f);
    if (info.type == FieldType::String && info.isEditable() && info.size > 0)
        edit->setMaxLength(info.size);
}

class LineEditBinder : public FieldBinder {
public:
    LineEditBinder(QLineEdit *edit, Dataset *ds, const QString &field) : FieldBinder(edit, ds, field), m_edit(edit)
    {
        connect(edit, &QLineEdit::textEdited, this, [this](const QString &text) { userChanged(text, false); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { commitShowingErrors(); });
        refresh();
    }

protected:
    void show(const QVariant &value) override
    {
        limitLength(m_edit, this);
        m_edit->setText(isAmount() && !value.isNull() ? amountText(value.toDouble()) : currentText());
    }
    void setWidgetReadOnly(bool ro) override { m_edit->setReadOnly(ro); }

private:
    // A number field with a display pattern is an amount: it shows its cents.
    bool isAmount() const
    {
        const int f = fieldIndex();
        if (f < 0)
            return false;
        const FieldInfo &info = dataset()->fieldInfo(f);
        return info.type == FieldType::Double && !info.displayFormat.isEmpty();
    }
    // Thousands apart and two decimals, more where the stored amount has them (what shows is
    // what is stored); the amount reader takes the text back as typed.
    static QString amountText(double value)
    {
        int decimals = 2;
        while (decimals < 6 && std::abs(value * std::pow(10.0, decimals) - std::round(value * std::pow(10.0, decimals))) > 1e-6)
            ++decimals;
        QLocale english(QLocale::English, QLocale::UnitedStates);
        return english.toString(value, 'f', decimals);
    }

    QLineEdit *m_edit;
};

template <typename Memo>
class MemoBinder : public FieldBinder {
public:
    MemoBinder(Memo *memo, Dataset *ds, const QString &field) : FieldBinder(memo, ds, field), m_memo(memo)
    {
        connect(memo, &Memo::textChanged, this, [this] { userChanged(m_memo->toPlainText(), false); });
        memo->installEventFilter(new FocusOutFilter(this, [this] { commitShowingErrors(); }));
        refresh();
    }

protected:
    void show(const QVariant &) override { m_memo->setPlainText(currentText()); }
    void setWidgetReadOnly(bool ro) override { m_memo->setReadOnly(ro); }

private:
    Memo *m_memo;
};

class CheckBoxBinder : public FieldBinder {
public:
    CheckBoxBinder(QCheckBox *box, Dataset *ds, const QString &field, const QString &on, const QString &off)
        : FieldBinder(box, ds, field), m_box(box), m_on(on), m_off(off)
    {
        connect(box, &QCheckBox::clicked, this, [this](bool checked) {
            if (m_on.isEmpty())
                userChanged(checked ? 1 : 0);
            else
                userChanged(checked ? m_on : m_off);
        });
        refresh();
    }

protected:
    void show(const QVariant &value) override
    {
        if (m_on.isEmpty())
            m_box->setChecked(!value.isNull() && value.toDouble() != 0);
        else
            m_box->setChecked(value.toString().trimmed().compare(m_on, Qt::CaseInsensitive) == 0);
    }
    void setWidgetReadOnly(bool ro) override { m_box->setEnabled(!ro); }

private:
    QCheckBox *m_box;
    QString m_on, m_off;
};

// Date, time and date-time edits: NULL shows as a blank at the minimum value. An empty box
// that takes the focus shows today to type over (nothing is assigned until the user changes
// it, and it shows blank again when left unchanged), and its calendar opens on today.
// Dates are typed as in every date box (DateTyping), and Tab leaves the box.
class DateTimeBinder : public FieldBinder {
public:
    DateTimeBinder(QDateTimeEdit *edit, Dataset *ds, const QString &field) : FieldBinder(edit, ds, field), m_edit(edit)
    {
        if (m_edit->specialValueText().isEmpty())
            m_edit->setSpecialValueText(QStringLiteral(" "));
        // The years a date may have; the day before the first one stands for "no date".
        const QDateTime first(QDate(Temporal::firstYear - 1, 12, 31), QTime(0, 0));
        const QDateTime last(QDate(Temporal::lastYear, 12, 31), QTime(23, 59, 59));
        m_edit->setDateTimeRange(std::max(m_edit->minimumDateTime(), first), std::min(m_edit->maximumDateTime(), last));
        // A date alone reads dd/MM/yyyy unless the window chose its own form: the locale's
        // short form may have a two-digit year or a month name that cannot be typed as digits.
        if (isDateOnly() && m_edit->displayFormat() == m_edit->locale().dateFormat(QLocale::ShortFormat))
            m_edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &dt) {
            if (m_prefilling)
                return;
            setPrefilled(false);
            if (dt == m_edit->minimumDateTime())
                userChanged(QVariant(), true);
            else if (isDateOnly())
                userChanged(dt.date(), true);
            else if (!(m_edit->displayedSections() & QDateTimeEdit::DateSections_Mask))
                userChanged(dt.time(), true);
            else
                userChanged(dt, true);
        });
        DateTyping::installEverywhere();
        m_edit->installEventFilter(this);
        if (m_edit->calendarPopup()) {
            QCalendarWidget *calendar = m_edit->calendarWidget();
            calendar->installEventFilter(this);
            // Today picked in an empty box that shows today changes nothing in the box: assign it.
            auto picked = [this](QDate date) {
                if (m_prefilled) {
                    setPrefilled(false);
                    userChanged(date, true);
                }
            };
            connect(calendar, &QCalendarWidget::clicked, this, picked);
            connect(calendar, &QCalendarWidget::activated, this, picked);
        }
        refresh();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit) {
            // The calendar of an empty box opens on today's month, not on the minimum's.
            if (event->type() == QEvent::Show && isEmpty())
                if (auto *calendar = qobject_cast<QCalendarWidget *>(watched))
                    calendar->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
            return false;
        }
        switch (event->type()) {
        case QEvent::FocusIn:
            if (isEmpty() && !m_edit->isReadOnly() && m_edit->displayedSections() & QDateTimeEdit::DateSections_Mask) {
                m_prefilling = true;
                m_edit->setDate(QDate::currentDate());
                m_prefilling = false;
                setPrefilled(true);
                m_edit->setCurrentSectionIndex(0);
                m_edit->setSelectedSection(m_edit->sectionAt(0));
            }
            break;
        case QEvent::FocusOut:
            // The calendar popping up takes the focus for a moment: today stays.
            if (m_prefilled && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
                setPrefilled(false);
                refresh();
            }
            break;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Tab leaves the box (the edit itself would walk through its parts first).
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                m_edit->setCurrentSectionIndex(key->key() == Qt::Key_Tab ? m_edit->sectionCount() - 1 : 0);
            break;
        }
        default:
            break;
        }
        return false;
    }

    void show(const QVariant &stored) override
    {
        setPrefilled(false);
        const QVariant value = stored.typeId() == QMetaType::QString ? fromText(stored.toString()) : stored;
        if (value.isNull()) {
            m_edit->setDateTime(m_edit->minimumDateTime());
            return;
        }
        switch (value.typeId()) {
        case QMetaType::QDate: m_edit->setDate(value.toDate()); break;
        case QMetaType::QTime: m_edit->setTime(value.toTime()); break;
        default: m_edit->setDateTime(value.toDateTime()); break;
        }
    }
    void setWidgetReadOnly(bool ro) override { m_edit->setReadOnly(ro); }

private:
    // Text as the box would type it: a server TIME column reads as text ("08:00:00"), since
    // its hours may run past 24. Null when the box cannot show it.
    QVariant fromText(const QString &text) const
    {
        const FieldType kind = isDateOnly() ? FieldType::Date
                               : m_edit->displayedSections() & QDateTimeEdit::DateSections_Mask ? FieldType::DateTime
                                                                                                : FieldType::Time;
        qint64 key = 0;
        return Temporal::parseKey(text, kind, &key) ? Temporal::variantOf(key, kind) : QVariant();
    }

    bool isDateOnly() const
    {
        return m_edit->displayedSections() & QDateTimeEdit::DateSections_Mask
               && !(m_edit->displayedSections() & QDateTimeEdit::TimeSections_Mask);
    }
    // The field is NULL (or there is no row): the box shows blank, or today to type over.
    bool isEmpty() const
    {
        const int f = fieldIndex();
        return f < 0 || dataset()->isEmpty() || dataset()->value(f).isNull();
    }

    // Today shows in an empty box and the user has not changed it; a refused typed date takes
    // the box back to empty, not to today.
    void setPrefilled(bool on)
    {
        m_prefilled = on;
        DateTyping::setShowsNoDate(m_edit, on);
    }

    QDateTimeEdit *m_edit;
    bool m_prefilling = false;   // showing today in an empty box: not the user's change
    bool m_prefilled = false;
};

class ComboTextBinder : public FieldBinder {
public:
    ComboTextBinder(QComboBox *combo, Dataset *ds, const QString &field) : FieldBinder(combo, ds, field), m_combo(combo)
    {
        connect(combo, &QComboBox::activated, this, [this](int index) { userChanged(m_combo->itemText(index)); });
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this, [this](const QString &t) { userChanged(t, false); });
        combo->installEventFilter(new FocusOutFilter(this, [this] { commitShowingErrors(); }));
        refresh();
    }

protected:
    void show(const QVariant &) override
    {
        const QString text = currentText();
        if (m_combo->lineEdit())
            limitLength(m_combo->lineEdit(), this);
        if (m_combo->isEditable())
            m_combo->setEditText(text);
        else
            m_combo->setCurrentIndex(m_combo->findText(text));
    }
    void setWidgetReadOnly(bool ro) override { m_combo->setEnabled(!ro); }

private:
    QComboBox *m_combo;
};

class ComboLookupBinder : public FieldBinder {
public:
    ComboLookupBinder(QComboBox *combo, Dataset *ds, const QString &field, Dataset *list, const QString &key,
                      const QString &shown)
        : FieldBinder(combo, ds, field), m_combo(combo), m_list(list), m_key(key), m_shown(shown)
    {
        connect(list, &Dataset::layoutChanged, this, [this] { fill(); });
        connect(list, &Dataset::rowChanged, this, [this] { fill(); });
        connect(list, &Dataset::rowRemoved, this, [this] { fill(); });
        connect(combo, &QComboBox::activated, this, [this](int index) { userChanged(m_combo->itemData(index)); });
        fill();
    }

protected:
    void show(const QVariant &value) override
    {
        int index = -1;
        if (!value.isNull())
            for (int i = 0; i < m_combo->count() && index < 0; ++i)
                if (m_combo->itemData(i).toString() == value.toString())
                    index = i;
        m_combo->setCurrentIndex(index);
    }
    void setWidgetReadOnly(bool ro) override { m_combo->setEnabled(!ro); }

private:
    void fill()
    {
        const QSignalBlocker block(m_combo);
        m_combo->clear();
        if (m_list && m_list->isOpen()) {
            const int k = m_list->fieldIndex(m_key), s = m_list->fieldIndex(m_shown);
            if (k >= 0 && s >= 0)
                for (int r = 0; r < m_list->recordCount(); ++r)
                    m_combo->addItem(m_list->textAt(r, s), m_list->valueAt(r, k));
        }
        refresh();
    }
    QComboBox *m_combo;
    QPointer<Dataset> m_list;
    QString m_key, m_shown;
};

class RadioGroupBinder : public FieldBinder {
public:
    RadioGroupBinder(QWidget *owner, QButtonGroup *group, const QVariantList &values, Dataset *ds, const QString &field)
        : FieldBinder(owner, ds, field), m_group(group), m_values(values)
    {
        connect(group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *b) {
            const qsizetype i = m_group->buttons().indexOf(b);
            if (i >= 0 && i < m_values.size())
                userChanged(m_values[i]);
        });
        refresh();
    }

protected:
    void show(const QVariant &value) override
    {
        const auto buttons = m_group->buttons();
        int chosen = -1;
        if (!value.isNull())
            for (int i = 0; i < m_values.size() && chosen < 0; ++i)
                if (m_values[i].toString() == value.toString())
                    chosen = i;
        const bool exclusive = m_group->exclusive();
        m_group->setExclusive(false);
        for (int i = 0; i < buttons.size(); ++i)
            buttons[i]->setChecked(i == chosen);
        m_group->setExclusive(exclusive);
    }
    void setWidgetReadOnly(bool ro) override
    {
        for (QAbstractButton *b : m_group->buttons())
            b->setEnabled(!ro);
    }

private:
    QPointer<QButtonGroup> m_group;
    QVariantList m_values;
};

class PictureBinder : public FieldBinder {
public:
    PictureBinder(QLabel *label, Dataset *ds, const QString &field) : FieldBinder(label, ds, field), m_label(label)
    {
        refresh();
    }

protected:
    void show(const QVariant &value) override
    {
        QPixmap pixmap;
        if (!value.isNull() && pixmap.loadFromData(value.toByteArray()) && !m_label->size().isEmpty())
            pixmap = pixmap.scaled(m_label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (pixmap.isNull())
            m_label->clear();
        else
            m_label->setPixmap(pixmap);
    }
    void setWidgetReadOnly(bool) override {}

private:
    QLabel *m_label;
};

} // namespace

namespace Binders {

FieldBinder *bind(QLineEdit *edit, Dataset *dataset, const QString &field)
{
    return new LineEditBinder(edit, dataset, field);
}

FieldBinder *bind(QPlainTextEdit *memo, Dataset *dataset, const QString &field)
{
    return new MemoBinder<QPlainTextEdit>(memo, dataset, field);
}

FieldBinder *bind(QTextEdit *memo, Dataset *dataset, const QString &field)
{
    return new MemoBinder<QTextEdit>(memo, dataset, field);
}

FieldBinder *bind(QCheckBox *box, Dataset *dataset, const QString &field, const QString &checkedText,
                  const QString &uncheckedText)
{
    return new CheckBoxBinder(box, dataset, field, checkedText, uncheckedText);
}

FieldBinder *bind(QDateEdit *edit, Dataset *dataset, const QString &field)
{
    return new DateTimeBinder(edit, dataset, field);
}

FieldBinder *bind(QTimeEdit *edit, Dataset *dataset, const QString &field)
{
    return new DateTimeBinder(edit, dataset, field);
}

FieldBinder *bind(QDateTimeEdit *edit, Dataset *dataset, const QString &field)
{
    return new DateTimeBinder(edit, dataset, field);
}

FieldBinder *bind(QComboBox *combo, Dataset *dataset, const QString &field)
{
    return new ComboTextBinder(combo, dataset, field);
}

FieldBinder *bindLookup(QComboBox *combo, Dataset *dataset, const QString &field, Dataset *list,
                        const QString &keyField, const QString &listField)
{
    return new ComboLookupBinder(combo, dataset, field, list, keyField, listField);
}

FieldBinder *bind(QButtonGroup *group, const QVariantList &values, Dataset *dataset, const QString &field)
{
    const auto buttons = group->buttons();
    QWidget *owner = buttons.isEmpty() ? nullptr : (buttons.first()->parentWidget() ? buttons.first()->parentWidget()
                                                                                    : buttons.first());
    return new RadioGroupBinder(owner, group, values, dataset, field);
}

FieldBinder *bindPicture(QLabel *label, Dataset *dataset, const QString &field)
{
    return new PictureBinder(label, dataset, field);
}

}
