/*
 * Adds wheel, Enter and title-click behaviour to a grid through one QObject that the grid owns as
 * a child. The object filters events of both the grid and its viewport, and every path does
 * nothing while the grid has no open dataset. Dataset errors on wheel and Enter go through
 * Messages::guard with the grid as parent.
 */
#include "grid/grid_preparation.h"

#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "store/dataset.h"
#include "store/user_error.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>

namespace {

class GridPreparation : public QObject {
public:
    explicit GridPreparation(TcustomDBGrid7 *grid) : QObject(grid), m_grid(grid)
    {
        setObjectName(QStringLiteral("gridPreparation"));
        // The wheel reaches the viewport while key presses reach the grid itself, so both need the
        // filter.
        grid->viewport()->installEventFilter(this);
        grid->installEventFilter(this);
        grid->horizontalHeader()->setSectionsClickable(true);
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) { toggleSort(logical); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Dataset *ds = m_grid->dataset();
        if (!ds || !ds->isOpen())
            return false;
        if (event->type() == QEvent::Wheel && watched == m_grid->viewport()) {
            // Each wheel event moves three records whatever its size: scrolling down (negative y)
            // moves forward and up moves back. Returning true keeps the view from also scrolling.
            const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
            if (delta == 0)
                return false;
            Messages::guard([&] { ds->moveBy(delta < 0 ? 3 : -3); }, m_grid);
            m_grid->viewport()->update();
            return true;
        }
        // Enter is taken only outside a cell editor, so an open editor still receives its own key.
        if (event->type() == QEvent::KeyPress && watched == m_grid
            && !m_grid->isEditingCell()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // A refused save is shown and the row stays where it is, still being edited.
                Messages::guard([&] {
                    if (ds->isEditing())
                        ds->post();
                    ds->next();
                }, m_grid);
                return true;
            }
        }
        return false;
    }

private:
    void toggleSort(int logical)
    {
        Dataset *ds = m_grid->dataset();
        if (!ds || !ds->isOpen())
            return;
        const QString field = m_grid->column(logical).fieldName;
        // Any "ASC" in the current sort text, on whatever field, turns the next click into DESC;
        // otherwise, an empty sort included, it becomes ASC.
        const bool ascending = ds->sort().contains(QLatin1String("ASC"), Qt::CaseInsensitive);
        try {
            ds->setSort(field + (ascending ? QStringLiteral(" DESC ") : QStringLiteral(" ASC ")));
        } catch (const UserError &) {
            // a title click that cannot sort leaves the order as it was
        }
    }

    TcustomDBGrid7 *m_grid;
};

} // namespace

void prepareGridControl(TcustomDBGrid7 *grid)
{
    if (!grid || grid->tag() != 0 || grid->findChild<QObject *>(QStringLiteral("gridPreparation"), Qt::FindDirectChildrenOnly))
        return;
    new GridPreparation(grid);
}
