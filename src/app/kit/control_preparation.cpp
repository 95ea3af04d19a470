#include "app/kit/control_preparation.h"

#include "grid/dbgrid7.h"
#include "grid/grid_preparation.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// One instance for the whole program: the handlers the preparation installs.
class PreparedControls : public QObject {
public:
    static PreparedControls &instance()
    {
        static auto *handlers = new PreparedControls(qApp);
        return *handlers;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                selectAllOnEntry(edit, static_cast<QFocusEvent *>(event)->reason());
            break;
        case QEvent::MouseButtonPress:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && isEditBox(widget)
                && widget->isEnabled() && !widget->hasFocus())
                widget->setFocus(Qt::MouseFocusReason);
            break;
        default:
            break;
        }
        return false;
    }

    static bool isEditBox(const QWidget *widget)
    {
        return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
            || qobject_cast<const QTextEdit *>(widget);
    }

private:
    using QObject::QObject;

    static void selectAllOnEntry(QLineEdit *edit, Qt::FocusReason reason)
    {
        if (!edit->isEnabled() || edit->isReadOnly())
            return;
        if (reason != Qt::MouseFocusReason) {
            edit->selectAll();
            return;
        }
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, edit, [box = QPointer<QLineEdit>(edit)] {
            if (box && box->hasFocus() && box->isEnabled() && !box->isReadOnly())
                box->selectAll();
        });
    }
};

void prepareOne(QWidget *control)
{
    if (auto *grid = qobject_cast<TcustomDBGrid7 *>(control)) {
        // Wheel step, title-click sort and Enter; only grids tagged 0. The grid paints its
        // rows with the program's row colours itself.
        prepareGridControl(grid);
        return;
    }
    // Installing the same filter again does not add a second one.
    if (PreparedControls::isEditBox(control))
        control->installEventFilter(&PreparedControls::instance());
}

void setTahoma(QWidget *control)
{
    if (control->font().family() == kTahoma)
        return;
    QFont font = control->font();
    font.setFamily(kTahoma);
    control->setFont(font);
}

void prepareTree(QWidget *control)
{
    setTahoma(control);
    for (QObject *child : control->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        prepareOne(widget);
        // Spin boxes and grids keep their insides (the spin box's edit, the filter boxes).
        if (qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<TcustomDBGrid7 *>(widget))
            continue;
        prepareTree(widget);
    }
}

} // namespace

void prepareControls(QWidget *window)
{
    if (window)
        prepareTree(window);
}
