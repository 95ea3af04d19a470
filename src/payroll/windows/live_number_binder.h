#pragma once
#include "controls/binders.h"

#include <optional>

class QLineEdit;

// An edit box over a numeric field that assigns every keystroke that reads as a number, so
// that the calculated fields of the row follow the typing at once. A text that is not (yet)
// a number waits for the end of the editing or for the save, where it is refused as the
// dataset refuses it. While the user types, the box keeps the text as typed ("12." stays
// "12."); otherwise it shows the value as an amount (cents, thousands) or a whole number.
class LiveNumberBinder : public FieldBinder {
    Q_OBJECT
public:
    LiveNumberBinder(QLineEdit *edit, Dataset *dataset, const QString &fieldName);

protected:
    void show(const QVariant &value) override;
    void setWidgetReadOnly(bool readOnly) override;

private:
    void typed(const QString &text);
    QVariant parse(const QString &text, bool *ok) const;
    bool isWhole() const;

    void putBackValueBeforeTyping();

    QLineEdit *m_edit;
    bool m_typing = false;
    std::optional<QVariant> m_typedFrom;   // the field's value when this typing began
};
