/*
 * Shows a Dataset through a GridModel in a table view. The view's current cell and the dataset's
 * current row are kept in step both ways, and m_syncing stops each side from echoing the other.
 * Columns come either from the dataset's fields (default columns) or from the window's own list,
 * which "Restaurar columnas" can bring back. A footer drawn under the rows carries the status line
 * and the totals boxes, and filter boxes sit over the header. pColocarFiltros is called after
 * every resize, horizontal scroll, column change and navigation key, so the boxes follow their
 * columns. Heavier set-up runs once, at the first show.
 */
#include "grid/dbgrid7.h"

#include "controls/messages.h"
#include "controls/row_colors.h"
#include "grid/filter_edit.h"
#include "grid/grid_model.h"
#include "grid/grid_painting.h"
#include "store/dataset.h"
#include "store/user_error.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QUuid>

namespace {

const QColor silver(192, 192, 192);
const QColor maroon(128, 0, 0);
const QColor grey(128, 128, 128);

} // namespace

TcustomDBGrid7::TcustomDBGrid7(QWidget *parent) : QTableView(parent)
{
    // The program's row colours are the slots' starting values; a scheme overrides them.
    const RowColors &rc = gridRowColors();
    // Only five of the six program colours become slots; the current-row text colour is not copied
    // here.
    m_slots = {rc.currentBackground, rc.evenBackground, rc.evenText, rc.oddBackground, rc.oddText};

    m_model = new GridModel(this);
    setModel(m_model);
    // Rows are as tall as the font plus 4 pixels and cannot be shrunk below the font plus 2.
    setVerticalHeader(new IndicatorHeader(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 2);
    setItemDelegate(new GridDelegate(this));
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(8);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setTabKeyNavigation(true);
    // Always there, as the record position bar of a data grid: a scroll bar that came and
    // went with the rows that fit would change the rows area while the footer takes its room
    // from it, and the two would chase each other.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Called explicitly so the edit triggers and the model's read-only flag start in a known
    // state.
    setReadOnly(false);

    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
        if (!m_reorderingColumns)
            columnMoved();
    });
    // Resizing a column or scrolling sideways moves the columns under the filter and totals boxes,
    // so they are placed again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { pColocarFiltros(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { pColocarFiltros(); });
    // A model reset loses the current index, so it is set again from the dataset's row.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        syncCurrentFromDataset();
        updateStatusLine();
    });

    // The footer is a child of the grid, not of the viewport, so it does not scroll with the rows;
    // updateGeometries places it in the bottom margin. It uses the button colour of the palette.
    m_footer = new QWidget(this);
    m_footer->setAutoFillBackground(true);
    QPalette fp = m_footer->palette();
    fp.setColor(QPalette::Window, fp.color(QPalette::Button));
    m_footer->setPalette(fp);
    m_status = new QLabel(m_footer);
    m_status->setAutoFillBackground(true);
    m_status->setPalette(fp);

    // The menu glyph sits in the top-left corner; the clear glyph is parked off-screen at x -1000
    // and hidden until the filter bar is shown.
    m_menuGlyph = new CornerGlyph(QStringLiteral("\u25BC"), Qt::blue, QStringLiteral("Mostrar el menú de opciones"), this);
    m_menuGlyph->move(1, 1);
    m_clearGlyph = new CornerGlyph(QStringLiteral("\u2715"), silver, QStringLiteral("Quitar los filtros"), this);
    m_clearGlyph->move(-1000, 22);
    m_clearGlyph->hide();
    connect(m_menuGlyph, &CornerGlyph::clicked, this, [this] {
        m_menu->popup(m_menuGlyph->mapToGlobal(QPoint(0, 0)));
    });
    connect(m_clearGlyph, &CornerGlyph::clicked, this, [this] { pQuitarFiltros(); });

    m_locateTimer = new QTimer(this);
    m_locateTimer->setSingleShot(true);
    m_locateTimer->setInterval(1000);
    // Single-shot: once started, m_locate is cleared after one second unless start is called again
    // first.
    connect(m_locateTimer, &QTimer::timeout, this, [this] { m_locate.clear(); });
    m_totalsTimer = new QTimer(this);
    m_totalsTimer->setSingleShot(true);
    m_totalsTimer->setInterval(750);
    // Single-shot, 750 ms: each start before it fires postpones the calculation, so a burst of
    // requests runs pCalcularSumatoriasTotales only once.
    connect(m_totalsTimer, &QTimer::timeout, this, [this] { pCalcularSumatoriasTotales(); });

    // rebuildMenu must come before anything that touches m_totalsAction or m_locateAction. The
    // footer exists by now, so layoutFooter lays it out properly, while the base class's earlier
    // layout calls took the early return in updateGeometries.
    rebuildMenu();
    layoutFooter();
    updateHeaderLayout();
    updateStatusLine();
}

TcustomDBGrid7::~TcustomDBGrid7()
{
    // A destructor must not throw, so any failure while saving the column layout is swallowed.
    if (m_guardaColumnas) {
        try {
            pGuardarGrid();
        } catch (...) {
            // a layout that cannot be saved is not worth a message at close
        }
    }
    // Set before teardown continues, so updateStatusLine, called by signals or paints during
    // destruction, no longer touches m_status.
    m_destroying = true;
    m_totalsTimer->stop();
    m_locateTimer->stop();
    // Cuts the dataset's signals, so a dataset that outlives the grid cannot call into a
    // half-destroyed object.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
}

QString TcustomDBGrid7::newUniqueName()
{
    // "grid_" followed by a new UUID without braces, so two grids never share a name.
    return QStringLiteral("grid_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// ---------------------------------------------------------------- data

void TcustomDBGrid7::setDataset(Dataset *dataset)
{
    // The old dataset is disconnected first, otherwise each change of dataset would add another
    // set of connections.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_model->setDataset(dataset);
    connectDataset();
    // Default columns are made only for an open dataset when the grid has no columns yet;
    // otherwise the existing columns are kept and only their boxes are rebuilt.
    if (dataset && dataset->isOpen() && m_model->columns().isEmpty())
        buildDefaultColumns();
    else
        pCrearFiltros();
    syncCurrentFromDataset();
    updateStatusLine();
}

Dataset *TcustomDBGrid7::dataset() const
{
    return m_dataset;
}

void TcustomDBGrid7::connectDataset()
{
    if (!m_dataset)
        return;
    connect(m_dataset, &Dataset::currentRowChanged, this, [this] { syncCurrentFromDataset(); });
    connect(m_dataset, &Dataset::stateChanged, this, [this] {
        updateStatusLine();
        viewport()->update();
    });
    connect(m_dataset, &Dataset::layoutChanged, this, [this] {
        if (!m_dataset || !m_dataset->isOpen())
            return;
        // Columns made before the dataset was open learn their fields now.
        if (m_model->columns().isEmpty()) {
            buildDefaultColumns();
            return;
        }
        // The boxes are rebuilt once if any column's need for a filter or totals box no longer
        // matches whether it has one, for example when a field's type becomes known after opening.
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const bool wantsBox = isFilterable(c) || isSummable(c);
            if (wantsBox != (filterEdit(c) != nullptr || totalsBox(c) != nullptr)) {
                pCrearFiltros();
                break;
            }
        }
    });
}

void TcustomDBGrid7::syncCurrentFromDataset()
{
    if (m_syncing || !m_dataset)
        return;
    const int row = m_dataset->row();
    // Keeps the column the user is on; with no current cell, it falls back to selectedColumn.
    int col = currentIndex().isValid() ? currentIndex().column() : selectedColumn();
    m_syncing = true;
    // A dataset row past the model's rows, or -1, leaves the current cell as it is, but the views
    // and status line are still refreshed.
    if (row >= 0 && col >= 0 && row < m_model->rowCount())
        setCurrentIndex(m_model->index(row, col));
    m_syncing = false;
    viewport()->update();
    verticalHeader()->viewport()->update();
    updateStatusLine();
}

void TcustomDBGrid7::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_selectedColumnHint = current.column();
    if (m_syncing || !m_dataset || !current.isValid())
        return;
    // Moving the dataset can fail, for example when a pending edit cannot be posted. guard shows
    // the error, and the cell goes back to the dataset's actual row in the same column, so view
    // and dataset agree again.
    if (current.row() != m_dataset->row()) {
        m_syncing = true;
        Messages::guard([&] { m_dataset->moveTo(current.row()); }, this);
        if (m_dataset->row() != current.row() && m_dataset->row() >= 0)
            setCurrentIndex(m_model->index(m_dataset->row(), current.column()));
        m_syncing = false;
    }
    viewport()->update();
    verticalHeader()->viewport()->update();
    updateStatusLine();
}

// ---------------------------------------------------------------- columns

int TcustomDBGrid7::defaultWidth(int fieldIndex, const QString &title) const
{
    // Chooses a width in characters by field type, measured with the width of '0', and never
    // narrower than the title. Example: a String field of size 60 is bounded to 40 characters;
    // with a 7-pixel '0' that gives 280, plus 10 pixels of padding. With no field (index -1), 20
    // characters are used.
    const QFontMetrics fm(font());
    int chars = 20;
    if (fieldIndex >= 0 && m_dataset) {
        const FieldInfo &f = m_dataset->fieldInfo(fieldIndex);
        switch (f.type) {
        case FieldType::Integer: chars = 8; break;
        case FieldType::Double: chars = 12; break;
        case FieldType::Date: chars = 10; break;
        case FieldType::Time: chars = 8; break;
        case FieldType::DateTime: chars = 19; break;
        case FieldType::Bool: chars = 5; break;
        case FieldType::Bytes: chars = 8; break;
        case FieldType::String: chars = f.size > 0 ? qBound(2, f.size, 40) : 20; break;
        }
    }
    return qMax(fm.horizontalAdvance(QLatin1Char('0')) * chars, fm.horizontalAdvance(title)) + 10;
}

int TcustomDBGrid7::addColumn(const QString &fieldName, const QString &title, int width, Qt::Alignment alignment,
                              const QColor &color, const QColor &fontColor)
{
    GridColumn c;
    c.fieldName = fieldName;
    c.title = title;
    c.alignment = alignment;
    c.color = color;
    c.fontColor = fontColor;
    // A closed dataset cannot resolve the field, so the width then comes from 20 characters and
    // the title or field name.
    const int field = m_dataset && m_dataset->isOpen() ? m_dataset->fieldIndex(fieldName) : -1;
    if (c.title.isEmpty() && field >= 0)
        c.title = m_dataset->fieldInfo(field).displayLabel();
    c.width = width >= 0 ? width : defaultWidth(field, c.title.isEmpty() ? fieldName : c.title);
    // Columns made from the fields give way to the first one a window adds.
    QList<GridColumn> all = m_defaultColumns ? QList<GridColumn>() : columnsInDisplayOrder();
    all << c;
    setColumns(all);
    return int(all.size()) - 1;
}

void TcustomDBGrid7::buildDefaultColumns()
{
    QList<GridColumn> list;
    if (m_dataset && m_dataset->isOpen()) {
        for (int i = 0; i < m_dataset->fieldCount(); ++i) {
            const FieldInfo &f = m_dataset->fieldInfo(i);
            GridColumn c;
            c.fieldName = f.name;
            c.title = f.displayLabel();
            c.width = defaultWidth(i, c.title);
            list << c;
        }
    }
    applyColumns(list);
    // Set after applyColumns, which clears the flag. m_designColumns is not touched, so restoring
    // columns brings back the window's list, not these.
    m_defaultColumns = true;
}

void TcustomDBGrid7::setColumns(const QList<GridColumn> &columns)
{
    // The window's own columns: "Restaurar columnas" brings them back.
    m_designColumns = columns;
    applyColumns(columns);
}

void TcustomDBGrid7::applyColumns(const QList<GridColumn> &columns)
{
    m_defaultColumns = false;
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i) {
        setColumnWidth(i, columns[i].width);
        setColumnHidden(i, !columns[i].visible);
    }
    // The header keeps the user's moves across a model reset; the new list is shown in its
    // own order.
    QHeaderView *header = horizontalHeader();
    // moveSection(visualIndex(i), i) puts logical column i at visual place i, undoing earlier
    // moves. The flag keeps columnMoved from reacting to these moves.
    if (header->sectionsMoved()) {
        m_reorderingColumns = true;
        for (int i = 0; i < header->count(); ++i)
            header->moveSection(header->visualIndex(i), i);
        m_reorderingColumns = false;
    }
    pCrearFiltros();
    syncCurrentFromDataset();
}

QList<GridColumn> TcustomDBGrid7::columns() const
{
    QList<GridColumn> list = m_model->columns();
    for (int i = 0; i < list.size(); ++i) {
        // A hidden section reports a width of 0, so its stored width is kept instead.
        list[i].width = columnWidth(i) > 0 ? columnWidth(i) : list[i].width;
        list[i].visible = !isColumnHidden(i);
    }
    return list;
}

QList<GridColumn> TcustomDBGrid7::columnsInDisplayOrder() const
{
    const QList<GridColumn> logical = columns();
    QList<GridColumn> list;
    // Maps each visual position to its logical column, so the list follows what the user sees
    // after dragging headers.
    for (int v = 0; v < logical.size(); ++v)
        list << logical[horizontalHeader()->logicalIndex(v)];
    return list;
}

int TcustomDBGrid7::columnCount() const
{
    return m_model->columnCount();
}

GridColumn TcustomDBGrid7::column(int logical) const
{
    return columns().value(logical);
}

void TcustomDBGrid7::setColumn(int logical, const GridColumn &column)
{
    m_model->updateColumn(logical, column);
    setColumnWidth(logical, column.width);
    setColumnHidden(logical, !column.visible);
    pColorearSumFields();
    pColocarFiltros();
}

void TcustomDBGrid7::setColumnVisible(int logical, bool visible)
{
    setColumnHidden(logical, !visible);
    pColocarFiltros();
}

bool TcustomDBGrid7::isColumnVisible(int logical) const
{
    return !isColumnHidden(logical);
}

int TcustomDBGrid7::columnOfField(const QString &fieldName) const
{
    const QList<GridColumn> &list = m_model->columns();
    for (int i = 0; i < list.size(); ++i) {
        // Case-insensitive, first match wins; -1 when no column names the field.
        if (list[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QList<int> TcustomDBGrid7::visibleColumnsInDisplayOrder() const
{
    QList<int> list;
    for (int v = 0; v < m_model->columnCount(); ++v) {
        const int logical = horizontalHeader()->logicalIndex(v);
        if (!isColumnHidden(logical))
            list << logical;
    }
    return list;
}

QList<OutputColumn> TcustomDBGrid7::outputColumns() const
{
    QList<OutputColumn> list;
    for (int logical : visibleColumnsInDisplayOrder()) {
        const int field = m_model->fieldIndexOfColumn(logical);
        // Columns not bound to a dataset field are left out, so output holds only visible field
        // columns, in screen order, under their header captions.
        if (field >= 0)
            list << OutputColumn{field, m_model->headerData(logical, Qt::Horizontal).toString()};
    }
    return list;
}

QString TcustomDBGrid7::fieldNameOf(int logical) const
{
    const int field = m_model->fieldIndexOfColumn(logical);
    // Prefers the dataset's spelling of the name; otherwise it uses the name stored in the column,
    // or an empty string for an index out of range.
    if (field >= 0 && m_dataset)
        return m_dataset->fieldInfo(field).name;
    return logical >= 0 && logical < m_model->columnCount() ? m_model->column(logical).fieldName : QString();
}

int TcustomDBGrid7::selectedColumn() const
{
    if (currentIndex().isValid())
        return currentIndex().column();
    // Fallback order: the current cell's column, then the remembered column if it still exists and
    // is shown, then the first visible column on screen, else -1.
    if (m_selectedColumnHint >= 0 && m_selectedColumnHint < m_model->columnCount() && !isColumnHidden(m_selectedColumnHint))
        return m_selectedColumnHint;
    const QList<int> visible = visibleColumnsInDisplayOrder();
    return visible.isEmpty() ? -1 : visible.first();
}

void TcustomDBGrid7::setSelectedColumn(int logical)
{
    if (logical < 0 || logical >= m_model->columnCount())
        return;
    m_selectedColumnHint = logical;
    const int row = m_dataset ? m_dataset->row() : -1;
    if (row >= 0 && row < m_model->rowCount()) {
        // Moves only the cell, inside m_syncing, so currentChanged does not move the dataset; with
        // no valid row it just scrolls to row 0 of that column.
        m_syncing = true;
        setCurrentIndex(m_model->index(row, logical));
        m_syncing = false;
    }
    scrollTo(m_model->index(qMax(row, 0), logical));
}

void TcustomDBGrid7::GotoFirstCell()
{
    const QList<int> visible = visibleColumnsInDisplayOrder();
    if (!visible.isEmpty())
        setSelectedColumn(visible.first());
}

void TcustomDBGrid7::GotoNextCell()
{
    const QList<int> visible = visibleColumnsInDisplayOrder();
    const int at = visible.indexOf(selectedColumn());
    // Stops at the last visible column without wrapping; a current column that is hidden is not
    // found in the list, so nothing moves.
    if (at >= 0 && at + 1 < visible.size())
        setSelectedColumn(visible[at + 1]);
}

void TcustomDBGrid7::pUbicarColumna()
{
    if (m_columnaPredeterminada.isEmpty())
        return;
    // Takes the first visible column, in screen order, whose field name matches
    // m_columnaPredeterminada regardless of case.
    for (int logical : visibleColumnsInDisplayOrder()) {
        if (fieldNameOf(logical).compare(m_columnaPredeterminada, Qt::CaseInsensitive) == 0) {
            setSelectedColumn(logical);
            return;
        }
    }
}

// ---------------------------------------------------------------- properties

void TcustomDBGrid7::setFormato(TFormato formato)
{
    m_formato = formato;
    // The scheme is applied through m_slots, so it replaces the starting colours taken from the
    // program's row colours.
    applyFormato(formato, m_slots);
    viewport()->update();
}

void TcustomDBGrid7::setColorSlots(const GridColorSlots &colors)
{
    m_slots = colors;
    viewport()->update();
}

void TcustomDBGrid7::setSumFields(const QString &fields)
{
    m_sumFields = fields;
    pColocarFiltros();
    pTimerTotalizar();
}

void TcustomDBGrid7::setShowFooter(bool on)
{
    m_showFooter = on;
    layoutFooter();
    pColocarFiltros();
}

void TcustomDBGrid7::setShowFilter(bool on)
{
    m_showFilter = on;
    if (m_showFilterAction)
        m_showFilterAction->setChecked(on);
    updateHeaderLayout();
    updateGlyphs();
    pColocarFiltros();
}

void TcustomDBGrid7::setShowTotalIdem(bool on)
{
    m_showTotalIdem = on;
    // m_totalsAction exists from the constructor, so this is valid at any time after construction.
    m_totalsAction->setVisible(on);
}

void TcustomDBGrid7::setUseFLocate(bool on)
{
    m_useFLocate = on;
    m_locateAction->setChecked(on);
}

void TcustomDBGrid7::setFontSizeTotales(int size)
{
    m_fontSizeTotales = size;
    // sumFiltros may hold null entries for columns without a totals box; those are skipped.
    for (QLineEdit *box : sumFiltros) {
        if (!box)
            continue;
        QFont f = box->font();
        f.setPointSize(size);
        box->setFont(f);
    }
    layoutFooter();
    pColocarFiltros();
}

void TcustomDBGrid7::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_model->setReadOnly(readOnly);
    // Editable grids start editing on a double click, the edit key or any typed key; read-only
    // grids never do.
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

// ---------------------------------------------------------------- geometry

int TcustomDBGrid7::footerHeight() const
{
    // Example: if the text height is 16 pixels, the footer is 42 pixels with totals (bold, at the
    // totals font size) and 19 without; updateGeometries never uses less than 18.
    if (m_showFooter) {
        QFont f = font();
        f.setPointSize(m_fontSizeTotales);
        f.setBold(true);
        return QFontMetrics(f).boundingRect(QStringLiteral("ww")).height() + 26;
    }
    return QFontMetrics(font()).boundingRect(QStringLiteral("ww")).height() + 3;
}

void TcustomDBGrid7::layoutFooter()
{
    updateGeometries();
}

void TcustomDBGrid7::updateHeaderLayout()
{
    QHeaderView *h = horizontalHeader();
    if (m_showFilter) {
        // With the filter bar, the header is fixed at 40 pixels and its captions align to the top,
        // leaving room below them. Without it, the fixed height is lifted by resetting both
        // limits.
        h->setFixedHeight(40);
        h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else {
        h->setMinimumHeight(0);
        h->setMaximumHeight(QWIDGETSIZE_MAX);
        h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    updateGeometries();
}

void TcustomDBGrid7::updateGlyphs()
{
    if (m_showFilter) {
        // The clear glyph goes just under the menu glyph in the corner; raise keeps both glyphs
        // above the header.
        m_clearGlyph->move(2, 22);
        m_clearGlyph->show();
    } else {
        m_clearGlyph->move(-1000, 22);
        m_clearGlyph->hide();
    }
    m_menuGlyph->raise();
    m_clearGlyph->raise();
}

void TcustomDBGrid7::updateGeometries()
{
    // The table view lays out its headers and viewport with no bottom margin; the footer's
    // room is taken from the rows area afterwards, and the vertical range follows it.
    if (m_inGeometries)
        return;
    if (!m_footer) {   // still being built
        QTableView::updateGeometries();
        return;
    }
    m_inGeometries = true;
    QTableView::updateGeometries();
    const int footer = qMax(footerHeight(), 18);
    const QRect before = viewport()->geometry();
    // Keeps the left and top margins the base layout gave the headers, measured from inside the
    // frame, and adds the footer's height at the bottom.
    setViewportMargins(before.left() - frameWidth(), before.top() - frameWidth(), 0, footer);
    const QRect rows = viewport()->geometry();
    // The vertical header is cut down to the rows area so it does not run behind the footer.
    verticalHeader()->setGeometry(verticalHeader()->x(), rows.top(), verticalHeader()->width(), rows.height());
    if (verticalScrollMode() == ScrollPerItem) {
        // Example: rows area 200 pixels and rows 20 pixels tall give 10 rows per page; with 35
        // rows the range is 0 to 25, so the last row can be scrolled into view above the footer.
        const int fit = qMax(1, rows.height() / qMax(1, verticalHeader()->defaultSectionSize()));
        const int count = m_model->rowCount();
        verticalScrollBar()->setPageStep(fit);
        verticalScrollBar()->setRange(0, qMax(0, count - fit));
    } else {
        verticalScrollBar()->setPageStep(rows.height());
        verticalScrollBar()->setRange(0, qMax(0, verticalHeader()->length() - rows.height()));
    }
    // The footer starts right under the last row pixel and spans from the frame to the rows' right
    // edge; the status label takes its top 17 pixels.
    m_footer->setGeometry(frameWidth(), rows.bottom() + 1, rows.right() + 1 - frameWidth(), footer);
    m_status->setGeometry(0, 0, m_footer->width(), 17);
    m_footer->raise();
    m_inGeometries = false;
    pColocarFiltros();
}

void TcustomDBGrid7::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateGeometries();
}

void TcustomDBGrid7::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Only a sideways scroll moves columns under the boxes; vertical scrolling leaves them in
    // place.
    if (dx != 0)
        pColocarFiltros();
}

void TcustomDBGrid7::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    loaded();
}

void TcustomDBGrid7::loaded()
{
    // Runs once, at the first show, after the window has set the grid's properties, so saved
    // columns, boxes and the default column see the final configuration.
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_guardaColumnas)
        pCargarColumnas();
    m_totalsAction->setVisible(m_showTotalIdem);
    pCrearFiltros();
    pColocarFiltros();
    pUbicarColumna();
}

// ---------------------------------------------------------------- painting and status

void TcustomDBGrid7::paintEvent(QPaintEvent *event)
{
    // Refreshed on every paint, so the record position stays current even for changes that send no
    // signal.
    updateStatusLine();
    QTableView::paintEvent(event);
}

QString TcustomDBGrid7::statusText() const
{
    return m_status->text();
}

void TcustomDBGrid7::updateStatusLine()
{
    if (m_destroying)
        return;
    QString text;
    // The grid's own model plays the part of the data source and is always there: what can
    // be missing is the dataset behind it.
    if (!m_dataset)
        text = QStringLiteral("DataSet No Asignado ...");
    else if (!m_dataset->isOpen())
        text = QStringLiteral("  Inactivo  ...");
    else if (m_dataset->state() == Dataset::Edit)
        text = QStringLiteral("  En edición ...");
    else if (m_dataset->state() == Dataset::Insert)
        text = QStringLiteral("  Adicionando registro ...");
    else
        text = QStringLiteral("  Registro: %1/%2").arg(m_dataset->recNo()).arg(m_dataset->recordCount());
    // The totals note is added to whichever dataset state is shown.
    if (m_calculando)
        text += QStringLiteral(" Calculando Totales ...");
    // Assigned only when the text differs, since this runs on every paint.
    if (m_status->text() != text)
        m_status->setText(text);
}

// ---------------------------------------------------------------- keys and mouse

void TcustomDBGrid7::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    // Up on the first row, or with no row, moves focus to the selected column's filter box when it
    // is showing.
    if (key == Qt::Key_Up && plain && m_dataset && m_dataset->row() <= 0) {
        TMyEdit *box = filterEdit(selectedColumn());
        if (box && box->isVisible()) {
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Enter posts a pending edit. Otherwise the event is ignored so it reaches the window, for
    // example a dialog's default button.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && state() != EditingState) {
        if (m_dataset && m_dataset->isEditing()) {
            Messages::guard([this] { m_dataset->post(); }, this);
            return;
        }
        // Nothing to save: the key belongs to the window, so a chooser's "Aceptar" takes it.
        event->ignore();
        return;
    }
    if (m_addsRows && !m_readOnly && plain && state() != EditingState && m_dataset && m_dataset->isOpen()
        && !m_dataset->isEditing()) {
        // Example: with 10 records, row 9 is at the end, so Down appends a record; Insert inserts
        // one at any row. Both need a grid that adds rows, is writable, is not editing a cell and
        // has an open dataset not already editing.
        const bool atTheEnd = m_dataset->isEmpty() || m_dataset->row() >= m_dataset->recordCount() - 1;
        if (key == Qt::Key_Insert || (key == Qt::Key_Down && atTheEnd)) {
            Messages::guard([this, key] { key == Qt::Key_Insert ? m_dataset->insert() : m_dataset->append(); }, this);
            return;
        }
    }
    // Quick search: only on a read-only grid that selects cells and is not editing one.
    if (m_readOnly && selectionBehavior() != SelectRows && state() != EditingState && plain) {
        // Backspace is passed on as "\b" to the same search routine as printable keys.
        if (key == Qt::Key_Backspace) {
            pEstablecerBusquedaGrid(QStringLiteral("\b"));
            return;
        }
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            pEstablecerBusquedaGrid(text);
            return;
        }
    }
    QTableView::keyPressEvent(event);
    // After the base class moves the cell, keys that can change the column or scroll sideways have
    // the boxes placed again.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        pColocarFiltros();
        break;
    default:
        break;
    }
}

void TcustomDBGrid7::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    pColocarFiltros();
}

// ---------------------------------------------------------------- menu

void TcustomDBGrid7::runGuarded(void (TcustomDBGrid7::*command)())
{
    // Every menu command runs inside guard, so its errors show in a box instead of escaping the
    // menu's slot.
    Messages::guard([this, command] { (this->*command)(); }, this);
}

void TcustomDBGrid7::rebuildMenu()
{
    m_menu = new QMenu(this);
    // Each item is connected through runGuarded; the returned action lets the totals item be shown
    // or hidden later.
    auto add = [this](const QString &caption, void (TcustomDBGrid7::*command)()) {
        QAction *a = m_menu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, command] { runGuarded(command); });
        return a;
    };
    add(QStringLiteral("Copiar datos y pegar en Hoja Electrónica"), &TcustomDBGrid7::pCopiar);
    add(QStringLiteral("Exportar a formato CSV"), &TcustomDBGrid7::pExportarCSV);
    add(QStringLiteral("Exportar a formato HTML"), &TcustomDBGrid7::pExportarHTML);
    add(QStringLiteral("Exportar a Excel"), &TcustomDBGrid7::pExportarEXCEL);
    m_menu->addSeparator();
    add(QStringLiteral("Definir columnas"), &TcustomDBGrid7::pPersonalizarGrid);
    m_totalsAction = add(QStringLiteral("Definir totales"), &TcustomDBGrid7::pDefinirTotalesGrid);
    m_totalsAction->setVisible(m_showTotalIdem);
    add(QStringLiteral("Definir color de fondo"), &TcustomDBGrid7::pDefinirColores);
    add(QStringLiteral("Definir orden Ascendente/Descendente"), &TcustomDBGrid7::pDefinirOrdenAscendente);
    m_menu->addSeparator();
    m_locateAction = m_menu->addAction(QStringLiteral("Utilizar locate para buscar sobre la GRID"));
    m_locateAction->setCheckable(true);
    // The checkable locate item sets the flag from its own checked state.
    connect(m_locateAction, &QAction::triggered, this, [this](bool on) { setUseFLocate(on); });
    m_menu->addSeparator();
    add(QStringLiteral("Restaurar columnas"), &TcustomDBGrid7::pEliminarArchivoConfig);
    m_menu->addSeparator();
    m_showFilterAction = m_menu->addAction(QStringLiteral("Mostrar la barra de filtros"));
    m_showFilterAction->setCheckable(true);
    // Toggles through pMostrarBarradeFiltros, and setShowFilter then keeps the item's check mark
    // in step with m_showFilter.
    connect(m_showFilterAction, &QAction::triggered, this, [this] { pMostrarBarradeFiltros(); });
}

void TcustomDBGrid7::pMostrarBarradeFiltros()
{
    // Flips the current state, whatever the menu item's check mark shows.
    setShowFilter(!m_showFilter);
}
