#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

class Dataset;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QTimeEdit;
class QWidget;

// Ties an edit widget to a field of a dataset: the widget shows the current row's value and
// follows scrolling, refresh and assignments; the user's first change puts the dataset into
// Edit (so the before-edit rules run then; when one refuses, the widget shows the stored
// value again and the error goes through Messages::showError), and the value is assigned
// on change or when editing finishes. The widget is read-only while the dataset cannot be
// modified or the field is calculated or read-only. An edit box over a text column takes at
// most the column's length; a number's range is the field's (Dataset::setValue refuses
// beyond it, and the box shows the refusal when editing finishes).
//
// A binder is owned by its widget (it dies with it) and may be deleted earlier.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    FieldBinder(QWidget *widget, Dataset *dataset, const QString &fieldName);
    ~FieldBinder() override;

    Dataset *dataset() const;
    const QString &fieldName() const { return m_fieldName; }
    QWidget *widget() const;

    // Shows the current value again (the binder does this itself on every dataset signal).
    void refresh();

    // The label the user sees for the widget: its accessible name, a check box's own text, its
    // form-layout label, the label whose buddy it is, or (a radio group) its group box title ("" when none).
    // The binder gives it to the dataset (Dataset::setFieldCaption), so that refusals and
    // server errors name the field as the window does.
    QString caption() const;
    int fieldIndex() const;

protected:
    // The widget shows this value (already of the field's type; null for NULL / no row).
    virtual void show(const QVariant &value) = 0;
    virtual void setWidgetReadOnly(bool readOnly) = 0;
    // Called by subclasses when the user changed the widget; `assignNow` false delays the
    // assignment to commit() (an edit box assigns when editing finishes).
    void userChanged(const QVariant &value, bool assignNow = true);
    // Assigns the pending value (if any) to the field; a value that does not convert throws
    // UserError (so that the save it precedes stops) and the widget shows the stored value.
    void commit();
    // The same at a widget's own signal: the error goes through Messages::showError.
    void commitShowingErrors();
    bool isUpdating() const { return m_updating; }
    // The field's text on the current row ("" when there is none).
    QString currentText() const;

private:
    bool startEdit();
    void updateReadOnly();
    void takeCaption();
    QString m_caption;   // once found, the window's labels are not searched again
    QPointer<QWidget> m_widget;
    QPointer<Dataset> m_dataset;
    QString m_fieldName;
    int m_updateHandler = 0;
    bool m_updating = false;
    bool m_starting = false;
    bool m_pending = false;
    QVariant m_pendingValue;
};

namespace Binders {

// Edit box: the field's text; assigns when editing finishes (Enter, focus out) and before the
// dataset posts.
FieldBinder *bind(QLineEdit *edit, Dataset *dataset, const QString &field);
// Memo: plain text; assigns when the memo loses focus and before the dataset posts.
FieldBinder *bind(QPlainTextEdit *memo, Dataset *dataset, const QString &field);
FieldBinder *bind(QTextEdit *memo, Dataset *dataset, const QString &field);
// Check box over an integer 1/0 column, or a text column when `checkedText` is given
// ("SI"/"NO"): checked writes `checkedText`, unchecked `uncheckedText`.
FieldBinder *bind(QCheckBox *box, Dataset *dataset, const QString &field,
                  const QString &checkedText = QString(), const QString &uncheckedText = QString());
FieldBinder *bind(QDateEdit *edit, Dataset *dataset, const QString &field);
FieldBinder *bind(QTimeEdit *edit, Dataset *dataset, const QString &field);
FieldBinder *bind(QDateTimeEdit *edit, Dataset *dataset, const QString &field);
// Combo box holding texts: the field's text is the chosen item's text.
FieldBinder *bind(QComboBox *combo, Dataset *dataset, const QString &field);
// Lookup combo: items are the rows of `list` showing `listField`; the field takes the value
// of `keyField` of the chosen row. The items follow the list dataset.
FieldBinder *bindLookup(QComboBox *combo, Dataset *dataset, const QString &field,
                        Dataset *list, const QString &keyField, const QString &listField);
// Radio group: button i stands for values[i]; the group's first widget parent owns the binder.
FieldBinder *bind(QButtonGroup *group, const QVariantList &values, Dataset *dataset, const QString &field);
// Picture: shows the image bytes of the field scaled into the label; read-only (pictures
// are written by their own commands).
FieldBinder *bindPicture(QLabel *label, Dataset *dataset, const QString &field);

}
