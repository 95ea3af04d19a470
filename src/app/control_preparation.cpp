/*
 * Gives the controls of a child window their shared behaviour by walking its widget tree.
 * prepareTree sets the font and hands each child to prepareOne, which marks the child so a later
 * pass skips it, wires tag-0 grids through prepareGrid, and puts the single PreparedControls
 * filter on edit boxes. That filter consumes wheel events on a grid's viewport and Enter on the
 * grid, moving the grid's dataset instead, and makes line edits select their text on entry.
 * toggledSort and wheelRecordStep are the plain rules those handlers use.
 */
#include "app/control_preparation.h"

#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "store/dataset.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Dynamic property set on each control the first time it is seen. prepareControls runs on every
// show, so this keeps filters and header connections from being added again.
const char *const kPrepared = "controlsPrepared";
const QString kTahoma = QStringLiteral("Tahoma");

// An unset dynamic property reads false, so the shared behaviour applies unless the grid opts out.
bool ownBehaviour(const QWidget *grid, const char *property)
{
    return grid->property(property).toBool();
}

// One instance for the whole program: the handlers the preparation installs.
class PreparedControls : public QObject {
public:
    static PreparedControls &instance()
    {
        // Created on first use and parented to the application object, so it lives as long as the
        // application; qApp must exist by the first call.
        static auto *handlers = new PreparedControls(qApp);
        return *handlers;
    }

    // Returning true swallows the event so the grid never sees it; every other path returns false
    // and the widget handles the event as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Wheel:
            // Wheel events arrive at the scroll area's viewport, not at the grid, so the filter
            // sits on both and this recovers the grid.
            if (auto *grid = gridOfViewport(watched))
                return wheel(grid, static_cast<QWheelEvent *>(event));
            break;
        case QEvent::KeyPress:
            if (auto *grid = qobject_cast<TcustomDBGrid7 *>(watched))
                return enter(grid, static_cast<QKeyEvent *>(event));
            break;
        case QEvent::FocusIn:
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                selectAllOnEntry(edit, static_cast<QFocusEvent *>(event)->reason());
            break;
        case QEvent::MouseButtonPress:
            // A click on an unfocused, enabled edit box takes the focus first with the mouse
            // reason, so FocusIn defers its select-all until after this press has placed the
            // cursor.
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

    static TcustomDBGrid7 *gridOfViewport(QObject *watched)
    {
        auto *viewport = qobject_cast<QWidget *>(watched);
        if (!viewport)
            return nullptr;
        auto *grid = qobject_cast<TcustomDBGrid7 *>(viewport->parentWidget());
        // Only the grid's own viewport counts; any other child of the grid, or an edit box sharing
        // this filter, gives null.
        return grid && grid->viewport() == viewport ? grid : nullptr;
    }

    static bool wheel(TcustomDBGrid7 *grid, QWheelEvent *event)
    {
        Dataset *ds = grid->dataset();
        // One notch down gives angleDelta y = -120 and a step of 3. The step is 3 for any nonzero
        // delta, whatever its size.
        const int step = wheelRecordStep(event->angleDelta().y());
        // A missing or closed dataset, a zero delta, or a grid that set ownWheel lets the grid
        // scroll as usual.
        if (!ds || !ds->isOpen() || step == 0 || ownBehaviour(grid, "ownWheel"))
            return false;
        Messages::guard([&] { ds->moveBy(step); }, grid);
        grid->viewport()->update();
        return true;
    }

    static bool enter(TcustomDBGrid7 *grid, QKeyEvent *event)
    {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return false;
        // Shift+Enter is still taken; Enter with Ctrl, Alt or Meta passes on to the grid.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        Dataset *ds = grid->dataset();
        if (!ds || !ds->isOpen() || ownBehaviour(grid, "ownKeyPress"))
            return false;
        Messages::guard(
            [&] {
                // A pending edit is posted before the move, so Enter commits the row and then goes
                // to the next record.
                if (ds->isEditing())
                    ds->post();
                ds->next();
            },
            grid);
        return true;
    }

    static void selectAllOnEntry(QLineEdit *edit, Qt::FocusReason reason)
    {
        if (!edit->isEnabled() || edit->isReadOnly())
            return;
        // Focus from the keyboard, such as Tab, selects the text at once.
        if (reason != Qt::MouseFocusReason) {
            edit->selectAll();
            return;
        }
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, edit, [box = QPointer<QLineEdit>(edit)] {
            // The box may have been deleted, disabled or lost the focus before the timer fires, so
            // each of these is checked again.
            if (box && box->hasFocus() && box->isEnabled() && !box->isReadOnly())
                box->selectAll();
        });
    }
};

void titleClicked(TcustomDBGrid7 *grid, int logical)
{
    Dataset *ds = grid->dataset();
    // Clicks are ignored when no open dataset backs the grid or the section is outside the grid's
    // columns; a column without a field name has nothing to sort on.
    if (!ds || !ds->isOpen() || logical < 0 || logical >= grid->columnCount())
        return;
    const QString field = grid->column(logical).fieldName;
    if (field.isEmpty())
        return;
    try {
        // For example, the current sort "nombres ASC " and a click on apellidos give "apellidos
        // DESC ": the direction flips from the old text, whatever field it named.
        ds->setSort(toggledSort(ds->sort(), field));
    } catch (...) {
        // A title that cannot sort (a field the dataset lacks) simply does nothing.
    }
}

void prepareGrid(TcustomDBGrid7 *grid)
{
    // prepareOne has already marked this grid, so a grid skipped here for its tag is not looked at
    // again on later shows.
    if (grid->tag() != 0)
        return;
    PreparedControls &handlers = PreparedControls::instance();
    grid->viewport()->installEventFilter(&handlers);
    grid->installEventFilter(&handlers);
    // The grid is the connection's context object, so the connection ends when the grid is
    // destroyed.
    if (!ownBehaviour(grid, "ownTitleClick"))
        QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid,
                         [grid](int logical) { titleClicked(grid, logical); });
    // Rows are painted with the program's row colours by the grid itself.
}

void prepareOne(QWidget *control)
{
    if (control->property(kPrepared).toBool())
        return;
    control->setProperty(kPrepared, true);

    if (auto *grid = qobject_cast<TcustomDBGrid7 *>(control)) {
        prepareGrid(grid);
        return;
    }
    // Other controls are only marked.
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
        // Widgets that are windows of their own are skipped, together with everything inside them.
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

QString toggledSort(const QString &currentSort, const QString &fieldName)
{
    // Any "ASC" in the current text turns the new sort descending. An empty sort gives ascending.
    if (currentSort.contains(QLatin1String("ASC")))
        return fieldName + QStringLiteral(" DESC ");
    return fieldName + QStringLiteral(" ASC ");
}

int wheelRecordStep(int angleDeltaY)
{
    // A negative y is a turn toward the user, and it is read as forward.
    if (angleDeltaY < 0)
        return 3;
    if (angleDeltaY > 0)
        return -3;
    return 0;
}
