/*
 * Paints and edits the grid's cells. GridDelegate gathers each cell's state (current dataset row,
 * selection, focus, multi-select mode), gets its colours from cellColors under the grid's scheme,
 * and paints through paintCell. For editing, a column with a pick list gets a combo box, any other
 * numeric column gets NumberCellEditing's line edit, and the rest get the default editor.
 * NumberCellEditing remembers a refused entry and reopens the cell with it. IndicatorHeader draws
 * an arrow beside the dataset's current row.
 */
#include "grid/grid_painting.h"

#include "grid/dbgrid7.h"
#include "grid/grid_model.h"
#include "store/dataset.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

CellColors cellColors(TFormato formato, const GridColorSlots &colors, const CellState &state,
                      const QColor &columnColor, const QColor &columnFontColor)
{
    if (formato == ftNONE) {
        // The rows a multi-row command will act on must show as marked.
        if (state.multiSelect && state.selected)
            return {colors.FondoFila, Qt::white};
        // In multi-select mode the current row gets no grey, so only the marked rows stand out.
        if (state.currentRow && !state.multiSelect)
            return {plainCurrentRowBackground(), columnFontColor};
        return {columnColor, columnFontColor};
    }
    // Under a scheme the order of precedence is: focused cell in black on white, then the current
    // or selected row, then the stripes.
    if (state.focused)
        return {Qt::white, Qt::black};
    if (state.currentRow || state.selected)
        return {colors.FondoFila, Qt::white};
    // recNo counts from 1, so view row 0 (recNo 1) takes the NoAlternate colours and row 1 (recNo
    // 2) the Alternate ones; recNo 0 or less also gets Alternate.
    if (state.recNo <= 0 || state.recNo % 2 == 0)
        return {colors.AlternateRowColor, colors.AlternateFontColor};
    return {colors.NoAlternateRowColor, colors.NoAlternateFontColor};
}

void paintCell(QPainter *painter, QStyleOptionViewItem opt, const CellColors &colors)
{
    painter->fillRect(opt.rect, colors.background);
    // The background is already filled, and the selection and focus flags are cleared, so the
    // style draws only the content and paints no highlight of its own over the chosen colours.
    opt.backgroundBrush = Qt::NoBrush;
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opt.palette.setColor(QPalette::Text, colors.text);
    opt.palette.setColor(QPalette::HighlightedText, colors.text);
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

void prepareDateEditor(QWidget *editor, const QVariant &value)
{
    auto *dates = qobject_cast<QDateTimeEdit *>(editor);
    if (!dates)
        return;
    // A date, or a datetime that is invalid or exactly midnight, is edited as a date only; any
    // other datetime shows its time to the second. Other value types leave the editor's format
    // alone.
    if (value.typeId() == QMetaType::QDate
        || (value.typeId() == QMetaType::QDateTime
            && (!value.toDateTime().isValid() || value.toDateTime().time() == QTime(0, 0))))
        dates->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    else if (value.typeId() == QMetaType::QDateTime)
        dates->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

namespace {

const char *const initialTextProperty = "pagoraInitialText";

// What a number cell's editor starts with: plain digits the reader takes back unchanged,
// amounts with their cents.
QString editableNumber(const QVariant &value, const FieldInfo &info)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (info.type == FieldType::Integer)
        return QString::number(value.toLongLong());
    const double v = value.toDouble();
    // The field's fixed decimals decide the text, with no grouping: 3.5 with decimals 2 starts as
    // "3.50".
    if (info.decimals >= 0)
        return QString::number(v, 'f', info.decimals);
    const double cents = v * 100;
    if (std::abs(cents - std::round(cents)) < 1e-6)
        return QString::number(v, 'f', 2);
    // Neither fixed decimals nor whole cents: up to 15 significant digits, so 1.2345 starts as
    // "1.2345".
    return QString::number(v, 'g', 15);
}

} // namespace

bool NumberCellEditing::handles(const QModelIndex &index) const
{
    const Dataset *ds = m_grid->dataset();
    const int field = m_grid->gridModel()->fieldIndexOfColumn(index.column());
    // Pick-list columns are left to the combo box, even when numeric.
    return ds && field >= 0 && isNumeric(ds->fieldInfo(field).type)
           && m_grid->gridModel()->column(index.column()).pickList.isEmpty();
}

QWidget *NumberCellEditing::createEditor(QWidget *parent) const
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

void NumberCellEditing::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    const int field = m_grid->gridModel()->fieldIndexOfColumn(index.column());
    const QString stored = editableNumber(index.data(Qt::EditRole), m_grid->dataset()->fieldInfo(field));
    // The untouched text is kept on the editor, so setModelData can tell whether anything was
    // changed.
    edit->setProperty(initialTextProperty, stored);
    // A refused entry is restored once, for that same cell only, and then forgotten.
    if (m_refusedAt.isValid() && m_refusedAt == index) {
        edit->setText(m_refusedText);
        m_refusedAt = QPersistentModelIndex();
        m_refusedText.clear();
        return;
    }
    edit->setText(stored);
}

void NumberCellEditing::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    const QString text = edit->text();
    // Opening a cell and leaving it as it was changes nothing (and starts no edit).
    if (text == edit->property(initialTextProperty).toString())
        return;
    // The dataset reads the text with the program's reader and refuses it in Spanish (the
    // model shows the refusal); the cell opens again with what was typed.
    if (model->setData(index, text, Qt::EditRole))
        return;
    m_refusedAt = QPersistentModelIndex(index);
    m_refusedText = text;
    TcustomDBGrid7 *grid = m_grid;
    const QPersistentModelIndex at(index);
    // Reopening waits for the next pass of the event loop, after the current editor has closed.
    QTimer::singleShot(0, grid, [this, grid, at] {
        if (!at.isValid() || grid->isEditingCell()) {
            // Not opened again: a later edit of the cell starts from what it holds.
            m_refusedAt = QPersistentModelIndex();
            m_refusedText.clear();
            return;
        }
        // The cell is made current before edit, so the editor reopens where the entry was refused,
        // and setEditorData fills it with m_refusedText.
        grid->setCurrentIndex(at);
        grid->edit(at);
    });
}

GridDelegate::GridDelegate(TcustomDBGrid7 *grid) : QStyledItemDelegate(grid), m_grid(grid), m_numbers(grid) {}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const Dataset *ds = m_grid->dataset();
    CellState state;
    // recNo is one-based for cellColors' striping, and the current row is the dataset's row, not
    // the view's current index.
    state.recNo = index.row() + 1;
    state.currentRow = ds && ds->row() == index.row();
    state.selected = opt.state & QStyle::State_Selected;
    // Focus counts only while the grid widget itself has focus, so a grid in the background shows
    // no focused cell.
    state.focused = (opt.state & QStyle::State_HasFocus) && m_grid->hasFocus();
    state.multiSelect = m_grid->selectionMode() == QAbstractItemView::MultiSelection
                        || m_grid->selectionMode() == QAbstractItemView::ExtendedSelection;
    const GridColumn &column = m_grid->gridModel()->column(index.column());
    const CellColors colors = cellColors(m_grid->Formato(), m_grid->colorSlots(), state, column.color, column.fontColor);

    paintCell(painter, opt, colors);
    // The focused cell also gets a dotted black frame drawn one pixel inside its rect.
    if (state.focused) {
        painter->save();
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // Numeric columns without a pick list get the line edit. Pick lists get an editable combo, so
    // values outside the list can still be typed.
    if (m_numbers.handles(index))
        return m_numbers.createEditor(parent);
    const GridColumn &column = m_grid->gridModel()->column(index.column());
    if (column.pickList.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(column.pickList);
    box->setFrame(false);
    return box;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        box->setEditText(index.data(Qt::EditRole).toString());
        return;
    }
    if (m_numbers.handles(index)) {
        m_numbers.setEditorData(editor, index);
        return;
    }
    // Dates get their display format set before the base class loads the value.
    prepareDateEditor(editor, index.data(Qt::EditRole));
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    if (m_numbers.handles(index)) {
        m_numbers.setModelData(editor, model, index);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

IndicatorHeader::IndicatorHeader(TcustomDBGrid7 *grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
{
    setSectionsClickable(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

QSize IndicatorHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setWidth(18);
    return s;
}

void IndicatorHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().mid().color());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const Dataset *ds = m_grid->dataset();
    // The section is compared with the dataset's row directly, since model row r is dataset row r.
    if (ds && ds->row() == logicalIndex) {
        const QPointF c = QRectF(rect).center();
        QPainterPath arrow;
        // A right-pointing triangle, 5 pixels wide and 8 tall, centred in the section.
        arrow.moveTo(c.x() - 3, c.y() - 4);
        arrow.lineTo(c.x() + 2, c.y());
        arrow.lineTo(c.x() - 3, c.y() + 4);
        arrow.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, palette().windowText());
    }
    painter->restore();
}
