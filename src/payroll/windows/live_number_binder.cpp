#include "payroll/windows/live_number_binder.h"

#include "payroll/windows/amount_text.h"
#include "controls/messages.h"
#include "store/dataset.h"
#include "store/user_error.h"

#include <QLineEdit>

LiveNumberBinder::LiveNumberBinder(QLineEdit *edit, Dataset *dataset, const QString &fieldName)
    : FieldBinder(edit, dataset, fieldName), m_edit(edit)
{
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(edit, &QLineEdit::textEdited, this, &LiveNumberBinder::typed);
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        try {
            commit();
        } catch (const UserError &e) {
            // The keystrokes before the refused text were assigned as they read (9 of "9,99,9"):
            // the field goes back to what it held before the typing, never to a value not typed.
            putBackValueBeforeTyping();
            Messages::showError(e.message(), m_edit, e.details());
        }
        m_typedFrom.reset();
        // The box shows the value as stored once the user leaves it.
        refresh();
    });
    refresh();
}

bool LiveNumberBinder::isWhole() const
{
    const int f = fieldIndex();
    return f >= 0 && dataset()->fieldInfo(f).type == FieldType::Integer;
}

QVariant LiveNumberBinder::parse(const QString &text, bool *ok) const
{
    return isWhole() ? AmountText::parseWhole(text, ok) : AmountText::parseAmount(text, ok);
}

void LiveNumberBinder::putBackValueBeforeTyping()
{
    Dataset *ds = dataset();
    if (m_typedFrom && ds && ds->isEditing() && fieldIndex() >= 0)
        ds->setValue(fieldIndex(), *m_typedFrom);
}

void LiveNumberBinder::typed(const QString &text)
{
    if (!m_typedFrom && dataset() && dataset()->isOpen() && !dataset()->isEmpty() && fieldIndex() >= 0)
        m_typedFrom = dataset()->value(fieldIndex());
    bool ok = false;
    const QVariant value = parse(text, &ok);
    m_typing = true;
    if (ok)
        userChanged(value, true);
    else
        userChanged(text, false);   // refused, with the dataset's own text, when assigned
    m_typing = false;
    // A refused edit (rights, a historical payroll) puts the stored value back.
    if (!dataset() || !dataset()->isEditing())
        refresh();
}

void LiveNumberBinder::show(const QVariant &value)
{
    if (m_typing)
        return;
    if (m_edit->hasFocus()) {
        // Keep what the user is typing while it still means the value shown.
        bool ok = false;
        const QVariant typedValue = parse(m_edit->text(), &ok);
        if (ok && typedValue.isNull() == value.isNull() && typedValue.toDouble() == value.toDouble())
            return;
    }
    m_edit->setText(AmountText::input(value));
}

void LiveNumberBinder::setWidgetReadOnly(bool readOnly) { m_edit->setReadOnly(readOnly); }
