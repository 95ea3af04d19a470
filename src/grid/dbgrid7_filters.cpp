// The filter bar, the quick search and the totals footer of the grid.
#include "grid/dbgrid7.h"

#include "grid/filter_bar_rules.h"
#include "grid/filter_edit.h"
#include "grid/grid_model.h"
#include "grid/number_pattern.h"
#include "store/dataset.h"
#include "store/user_error.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// These are the colours of the clear-filters glyph: maroon while a filter is in force, grey
// otherwise.
const QColor maroon(128, 0, 0);
const QColor grey(128, 128, 128);

} // namespace

// A column gets a filter box only when it is bound to a field that is stored rather than
// calculated, is not long text and is not bytes.
bool TcustomDBGrid7::isFilterable(int logical) const
{
    const int field = m_model->fieldIndexOfColumn(logical);
    if (field < 0 || !m_dataset)
        return false;
    const FieldInfo &f = m_dataset->fieldInfo(field);
    return !f.calculated && !f.longText && f.type != FieldType::Bytes;
}

// Summable is broader than filterable: calculated fields may be totalled, and only long text and
// bytes are left out.
bool TcustomDBGrid7::isSummable(int logical) const
{
    const int field = m_model->fieldIndexOfColumn(logical);
    if (field < 0 || !m_dataset)
        return false;
    const FieldInfo &f = m_dataset->fieldInfo(field);
    return !f.longText && f.type != FieldType::Bytes;
}

// Gives null for an index out of range and for a column that got no box in pCrearFiltros, so every
// caller must check the result.
TMyEdit *TcustomDBGrid7::filterEdit(int logical) const
{
    return logical >= 0 && logical < oFiltros.size() ? oFiltros[logical] : nullptr;
}

QLineEdit *TcustomDBGrid7::totalsBox(int logical) const
{
    return logical >= 0 && logical < sumFiltros.size() ? sumFiltros[logical] : nullptr;
}

// Rebuilds both lists from scratch with one slot per model column, so that afterwards oFiltros[c]
// and sumFiltros[c] belong to logical column c. A column without a box keeps a null slot instead
// of being skipped.
void TcustomDBGrid7::pCrearFiltros()
{
    qDeleteAll(oFiltros);
    qDeleteAll(sumFiltros);
    oFiltros.clear();
    sumFiltros.clear();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        TMyEdit *box = nullptr;
        if (isFilterable(c)) {
            const FieldInfo &f = m_dataset->fieldInfo(m_model->fieldIndexOfColumn(c));
            // Boxes are children of the horizontal header so they sit over the titles. The grid is
            // passed separately for key handling and refiltering.
            box = new TMyEdit(this, horizontalHeader());
            box->FFieldName = f.name;
            box->FFieldClassName = isNumericGridField(f) ? QStringLiteral("numeric") : QStringLiteral("text");
            // The tag records the logical column; on focus, the box selects that column.
            box->setTag(c);
            box->setFixedHeight(20);
            if (isNumericGridField(f))
                box->setAlignment(Qt::AlignRight);
        }
        oFiltros << box;

        QLineEdit *total = nullptr;
        if (isSummable(c)) {
            // Totals boxes live in the footer. They are read-only, kept out of the focus chain,
            // and stay hidden until pColocarFiltros decides on them.
            total = new QLineEdit(m_footer);
            total->setReadOnly(true);
            total->setFocusPolicy(Qt::NoFocus);
            total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            total->setFixedHeight(21);
            QFont f = total->font();
            f.setBold(true);
            f.setPointSize(m_fontSizeTotales);
            total->setFont(f);
            total->hide();
        }
        sumFiltros << total;
    }
    pColorearSumFields();
    pColocarFiltros();
}

// Places every box over its column, 2 pixels in from the column's left edge and at y 18 inside the
// header or the footer. It does nothing while placement is suspended, while the grid is being
// destroyed, or before pCrearFiltros has made any boxes.
void TcustomDBGrid7::pColocarFiltros()
{
    if (m_placingSuspended || m_destroying || (oFiltros.isEmpty() && sumFiltros.isEmpty()))
        return;
    QHeaderView *header = horizontalHeader();
    const QStringList sums = sumFieldNames(m_sumFields);
    const int clientWidth = viewport()->width();
    for (int c = 0; c < m_model->columnCount() && c < oFiltros.size(); ++c) {
        const bool visible = !isColumnHidden(c);
        const int cellLeft = header->x() + header->sectionViewportPosition(c);   // in grid coordinates
        const int cellWidth = header->sectionSize(c);
        // A column starting left of 12 pixels has its boxes parked at -1000 and its filter box
        // hidden. Example: header x 0 and section position 5 give cellLeft 5 and left 7, so the
        // box is parked.
        int left = cellLeft + 2;
        if (left < 12)
            left = -1000;
        if (TMyEdit *box = oFiltros[c]) {
            // The header's x is subtracted again because the box is the header's child. The width
            // is the section less 4, capped at the viewport width.
            box->setGeometry(left < 0 ? -1000 : left - header->x(), 18, qMin(cellWidth - 4, clientWidth), 20);
            box->setFocusPolicy(tabKeyNavigation() ? Qt::StrongFocus : Qt::ClickFocus);
            box->setVisible(visible && left >= 0 && m_showFilter);
        }
        if (QLineEdit *total = sumFiltros[c]) {
            // Summed fields are matched by lower-cased name. A total for a field that is not
            // summed is moved off and hidden, even while the footer is shown.
            const bool summed = sums.contains(fieldNameOf(c).toLower());
            if (summed) {
                total->setGeometry(left < 0 ? -1000 : left - m_footer->x(), 18, cellWidth - 2, 21);
                total->setVisible(visible && m_showFooter);
            } else {
                total->move(-1000, 18);
                total->hide();
            }
        }
    }
    // Chain the boxes in display order for Tab.
    TMyEdit *prior = nullptr;
    for (int v = 0; v < header->count(); ++v) {
        TMyEdit *box = filterEdit(header->logicalIndex(v));
        if (!box)
            continue;
        // The links are rebuilt on every placement, so a moved column changes the Tab order at
        // once. The last box is marked so that Tab from it returns to the grid.
        box->FPriorEdit = prior;
        box->FNextEdit = nullptr;
        box->FUltimo = false;
        if (prior)
            prior->FNextEdit = box;
        prior = box;
    }
    if (prior)
        prior->FUltimo = true;
    // The corner glyphs are raised to the top of their siblings after every placement.
    m_menuGlyph->raise();
    m_clearGlyph->raise();
}

// The glyph is maroon only when the dataset is filtered with a non-empty expression; no dataset
// counts as unfiltered.
void TcustomDBGrid7::clearFilterGlyphColour()
{
    const bool active = m_dataset && m_dataset->isFiltered() && !m_dataset->filter().isEmpty();
    m_clearGlyph->setColor(active ? maroon : grey);
}

// Builds one condition per box in display order, joins them, and hands the result to the dataset.
// Example: with contains mode on, the text box entry "lopez" becomes "*lopez", giving nombres like
// '*lopez*'.
void TcustomDBGrid7::pFiltrar()
{
    if (m_destroying || !m_dataset)
        return;
    QStringList conditions;
    for (int v = 0; v < horizontalHeader()->count(); ++v) {
        const TMyEdit *box = filterEdit(horizontalHeader()->logicalIndex(v));
        if (!box)
            continue;
        QString typed = box->text();
        if (m_textFilterContains && !box->isNumeric() && !typed.trimmed().isEmpty()
            && !typed.trimmed().startsWith(QLatin1Char('*')))
            typed.prepend(QLatin1Char('*'));
        conditions << filterCondition(box->FFieldName, typed, box->isNumeric());
    }
    const QString expression = joinFilterConditions(conditions);
    try {
        // One behaviour in every grid: "jose" finds "José", whatever the query's own option.
        m_dataset->setFilterCaseInsensitive(true);
        m_dataset->setFilter(expression);
        // Filtering is switched off when the expression is empty, for instance once the last box
        // is cleared.
        m_dataset->setFiltered(!expression.isEmpty());
    } catch (const UserError &) {
        // a half-typed condition: the previous filter stays
    }
    // The glyph colour and the totals are refreshed even when the dataset refused the expression.
    clearFilterGlyphColour();
    pTimerTotalizar();
}

// Empties every box, then drops the dataset's filter and the quick-search text. Clearing a box
// programmatically raises no key release, so it does not call pFiltrar again.
void TcustomDBGrid7::pQuitarFiltros()
{
    if (m_destroying)
        return;
    for (TMyEdit *box : oFiltros) {
        if (box)
            box->clear();
    }
    if (m_dataset) {
        try {
            m_dataset->setFilter(QString());
            m_dataset->setFiltered(false);
        } catch (const UserError &) {
            // leaving a pending edit refused: the filter stays
        }
    }
    clearFilterGlyphColour();
    m_locate.clear();
    pTimerTotalizar();
}

// After a column move, the boxes are placed in the new order and then every filter and the
// quick-search text is dropped. pQuitarFiltros has already started the totals timer; the second
// start only restarts it.
void TcustomDBGrid7::columnMoved()
{
    m_locate.clear();
    pColocarFiltros();
    pQuitarFiltros();
    pColorearSumFields();
    pTimerTotalizar();
}

// Quick search on the selected column. Each key is added to m_locate and a backspace removes the
// last character; moving to another column, compared ignoring case, starts the text afresh.
// Example: g, a, backspace leaves "g".
void TcustomDBGrid7::pEstablecerBusquedaGrid(const QString &key)
{
    const int c = selectedColumn();
    if (c < 0)
        return;
    const QString field = fieldNameOf(c);
    if (field.compare(m_campoFiltradoGrid, Qt::CaseInsensitive) != 0) {
        m_campoFiltradoGrid = field;
        m_locate.clear();
    }
    if (key == QLatin1String("\b"))
        m_locate.chop(1);
    else
        m_locate += key;
    // The text is kept even when the dataset is not browsing, so later keys keep extending it.
    if (!m_dataset || m_dataset->state() != Dataset::Browse)
        return;
    // With locate on, the matching record is found without filtering. Otherwise the text goes into
    // the column's filter box, starred for text columns so that it matches anywhere in the value.
    if (m_useFLocate) {
        m_dataset->locate(field, m_locate, Dataset::CaseInsensitive | Dataset::PartialKey);
        m_locateTimer->start();
    } else if (TMyEdit *box = filterEdit(c)) {
        box->setText(box->isNumeric() ? m_locate : QLatin1Char('*') + m_locate);
        pFiltrar();
    }
}

// ---------------------------------------------------------------- totals

void TcustomDBGrid7::pTimerTotalizar()
{
    if (!m_destroying)
        m_totalsTimer->start();   // restarted, never stacked
}

// Stops the timer first, so calling this directly also cancels a pending run. It does nothing
// without a shown footer, a browsing dataset, or at least one summed field.
void TcustomDBGrid7::pCalcularSumatoriasTotales()
{
    m_totalsTimer->stop();
    if (m_destroying || !m_showFooter || !m_dataset || m_dataset->state() != Dataset::Browse)
        return;
    const QStringList names = sumFieldNames(m_sumFields);
    if (names.isEmpty())
        return;
    m_calculando = true;
    updateStatusLine();
    // Painted now: the event loop does not run again before the totals are done.
    if (m_status->isVisible())
        m_status->repaint();
    // Each summed box receives the formatted sum of its field. The cursor goes to 0 so that the
    // start of a long number stays in view.
    for (int c = 0; c < sumFiltros.size(); ++c) {
        QLineEdit *box = sumFiltros[c];
        const int field = m_model->fieldIndexOfColumn(c);
        if (!box || field < 0 || !names.contains(fieldNameOf(c).toLower()))
            continue;
        box->setText(formatTotal(m_dataset->sum(field)));
        box->setCursorPosition(0);
    }
    m_calculando = false;
    updateStatusLine();
    emit totalsCalculated();
}

// A column whose background equals its font colour is reset in the model to black text on white.
// Each totals box copies its column's colours, except that a black background is shown as white.
void TcustomDBGrid7::pColorearSumFields()
{
    for (int c = 0; c < sumFiltros.size() && c < m_model->columnCount(); ++c) {
        GridColumn col = m_model->column(c);
        if (col.color == col.fontColor) {
            col.color = Qt::white;
            col.fontColor = Qt::black;
            m_model->updateColumn(c, col);
        }
        QLineEdit *box = sumFiltros[c];
        if (!box)
            continue;
        QPalette p = box->palette();
        p.setColor(QPalette::Base, col.color == QColor(Qt::black) ? QColor(Qt::white) : col.color);
        p.setColor(QPalette::Text, col.fontColor);
        box->setPalette(p);
    }
}
