/*
 * Presents a Dataset as a table whose columns come from the grid's column list, not from the
 * dataset's fields. resolveFields caches each column's field index, or -1 when the field is absent
 * or the dataset is closed. It runs again on every reset, dataset change or column change, so
 * data, flags and setData read the cache. Structural dataset signals reset the model, value
 * changes repaint one row, and edits go back through the dataset's move, edit and setValue.
 */
#include "grid/grid_model.h"

#include "controls/messages.h"
#include "grid/number_pattern.h"
#include "store/dataset.h"

#include <cmath>

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

void GridModel::setDataset(Dataset *dataset)
{
    // Drops every connection from the old dataset first; otherwise its later signals would still
    // reset or repaint this model.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    beginResetModel();
    m_dataset = dataset;
    resolveFields();
    endResetModel();
    if (!dataset)
        return;
    // The dataset has already changed when it tells us; a reset is the honest answer for
    // rows that came or went.
    connect(dataset, &Dataset::layoutChanged, this, &GridModel::reset);
    connect(dataset, &Dataset::rowInserted, this, &GridModel::reset);
    connect(dataset, &Dataset::rowRemoved, this, &GridModel::reset);
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        // Only rows inside the current count are repainted; an out-of-range row emits nothing.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(dataset, &Dataset::fieldChanged, this, [this](int) {
        // fieldChanged carries no row, so the change is taken to be on the dataset's current row,
        // and that whole row is repainted.
        const int row = m_dataset ? m_dataset->row() : -1;
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // A destroyed dataset leaves the model with no rows and no resolved fields.
    connect(dataset, &QObject::destroyed, this, [this] { setDataset(nullptr); });
}

void GridModel::reset()
{
    beginResetModel();
    resolveFields();
    endResetModel();
}

void GridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    resolveFields();
    endResetModel();
}

void GridModel::updateColumn(int c, const GridColumn &column)
{
    // No reset here: the column keeps its position, so only its header and its cells are
    // repainted. The field name must stay the same, because m_fields is not resolved again; c must
    // be a valid column.
    m_columns[c] = column;
    emit headerDataChanged(Qt::Horizontal, c, c);
    if (rowCount() > 0)
        emit dataChanged(index(0, c), index(rowCount() - 1, c));
}

void GridModel::resolveFields()
{
    m_fields.clear();
    for (const GridColumn &c : m_columns)
        m_fields << (m_dataset && m_dataset->isOpen() ? m_dataset->fieldIndex(c.fieldName) : -1);
}

int GridModel::fieldIndexOfColumn(int c) const
{
    return c >= 0 && c < m_fields.size() ? m_fields[c] : -1;
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataset || !m_dataset->isOpen())
        return 0;
    return m_dataset->recordCount();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString GridModel::displayText(int row, int c) const
{
    const int field = fieldIndexOfColumn(c);
    if (field < 0 || !m_dataset)
        return {};
    const FieldInfo &info = m_dataset->fieldInfo(field);
    // Null numeric values skip all formatting and show the dataset's own text.
    if (isNumeric(info.type) && !m_dataset->isNullAt(row, field)) {
        if (!info.displayFormat.isEmpty())
            return formatNumberPattern(m_dataset->doubleAt(row, field), info.displayFormat);
        // Amounts read with thousands separators, as the totals under them do; whole numbers
        // (codes, counts) stay as they are.
        if (info.type == FieldType::Double && info.decimals >= 0)
            return formatNumberPattern(m_dataset->doubleAt(row, field), groupedPattern(info.decimals));
        // A plain floating column keeps no fixed decimals: amounts still show their cents
        // ("5,250.00" beside "4,002.28"); finer decimals stored show as stored.
        if (info.type == FieldType::Double) {
            const double value = m_dataset->doubleAt(row, field);
            const double cents = value * 100;
            // The whole-cents test allows for binary rounding. 4002.28 times 100 is 400228 within
            // 1e-6, so it shows with two grouped decimals. 1.2345 times 100 is 123.45, so its
            // stored text is grouped instead.
            if (std::abs(cents - std::round(cents)) < 1e-6)
                return formatNumberPattern(value, groupedPattern(2));
            return withThousandsSeparators(m_dataset->textAt(row, field));
        }
    }
    return m_dataset->textAt(row, field);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataset || index.row() >= rowCount())
        return {};
    const int field = fieldIndexOfColumn(index.column());
    const GridColumn &column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
    case ValueRole:
        return field < 0 ? QVariant() : m_dataset->valueAt(index.row(), field);
    case FieldIndexRole:
        return field;
    case Qt::TextAlignmentRole:
        // A column's own alignment wins, with vertical centring added; otherwise numbers align
        // right and everything else left.
        if (column.alignment)
            return int(column.alignment | Qt::AlignVCenter);
        if (field >= 0 && isNumeric(m_dataset->fieldInfo(field).type))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        return column.hasFont ? QVariant(column.font) : QVariant();
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (section < 0 || section >= m_columns.size())
        return {};
    const GridColumn &column = m_columns[section];
    switch (role) {
    case Qt::DisplayRole: {
        if (!column.title.isEmpty())
            return column.title;
        const int field = fieldIndexOfColumn(section);
        // With no title, the header shows the field's label, or the bare field name when the
        // dataset lacks that field.
        return field >= 0 ? m_dataset->fieldInfo(field).displayLabel() : column.fieldName;
    }
    case Qt::FontRole:
        return column.hasTitleFont ? QVariant(column.titleFont) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int field = fieldIndexOfColumn(index.column());
    // A cell is editable only when the model is not read-only, its column resolves to a field, the
    // dataset allows changes and that field is editable.
    if (!m_readOnly && field >= 0 && m_dataset && m_dataset->canModify()
        && m_dataset->fieldInfo(field).isEditable())
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !m_dataset)
        return false;
    const int field = fieldIndexOfColumn(index.column());
    if (field < 0)
        return false;
    // Views call this from the event loop: a refusal is shown, never thrown through it.
    return Messages::guard([&] {
        // The dataset edits its current row, so the cursor moves to the cell's row first. Edit
        // mode is entered only once when several cells of a row are changed.
        if (m_dataset->row() != index.row())
            m_dataset->moveTo(index.row());
        if (!m_dataset->isEditing())
            m_dataset->edit();
        m_dataset->setValue(field, value);
    });
}
