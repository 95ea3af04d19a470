/*
 * Shows a Dataset as a flat Qt table model whose columns map to dataset field indexes kept in
 * m_fields. That map is rebuilt from the requested names, or from every field when none were
 * requested, whenever columns are set or the dataset reports a new layout. The dataset's row,
 * insert, remove and state signals become the matching model notifications. data(), headerData()
 * and flags() read straight from the dataset through the map, and setData moves the dataset's
 * current row, enters Edit and assigns without posting.
 */
#include "store/dataset_model.h"

#include "store/dataset.h"

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent) : QAbstractTableModel(parent), m_dataset(dataset)
{
    rebuildColumns();
    connect(dataset, &Dataset::layoutChanged, this, [this] {
        // The field list may change with the layout, so the map is rebuilt inside a full reset.
        beginResetModel();
        rebuildColumns();
        endResetModel();
    });
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        // Row -1 means no current row; the notice spans every column of the row.
        if (row >= 0 && !m_fields.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_fields.size()) - 1));
    });
    // The dataset has already changed when it tells; views only ask for data after the end call.
    connect(dataset, &Dataset::rowInserted, this, [this](int row) {
        beginInsertRows(QModelIndex(), row, row);
        endInsertRows();
    });
    connect(dataset, &Dataset::rowRemoved, this, [this](int row) {
        beginRemoveRows(QModelIndex(), row, row);
        endRemoveRows();
    });
    connect(dataset, &Dataset::stateChanged, this, [this] {
        // Editability depends on the state; the current row may show a pending edit.
        if (m_dataset && m_dataset->row() >= 0 && !m_fields.isEmpty())
            emit dataChanged(index(m_dataset->row(), 0), index(m_dataset->row(), int(m_fields.size()) - 1));
    });
}

Dataset *DatasetModel::dataset() const { return m_dataset; }

void DatasetModel::setColumns(const QStringList &fieldNames)
{
    beginResetModel();
    m_requested = fieldNames;
    rebuildColumns();
    endResetModel();
}

QStringList DatasetModel::columns() const
{
    QStringList out;
    // A requested name that matched no field (-1) gives an empty entry, so the list keeps one
    // entry per column.
    for (int f : m_fields)
        out << (f >= 0 && m_dataset && f < m_dataset->fieldCount() ? m_dataset->fieldInfo(f).name : QString());
    return out;
}

void DatasetModel::rebuildColumns()
{
    m_fields.clear();
    // A closed dataset has no columns; m_requested is kept, so the chosen columns return on the
    // next layout change.
    if (!m_dataset || !m_dataset->isOpen())
        return;
    if (m_requested.isEmpty()) {
        for (int f = 0; f < m_dataset->fieldCount(); ++f)
            m_fields << f;
        return;
    }
    for (const QString &name : std::as_const(m_requested))
        m_fields << m_dataset->fieldIndex(name);
}

int DatasetModel::fieldIndexOfColumn(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields[column] : -1;
}

int DatasetModel::columnOfField(const QString &fieldName) const
{
    if (!m_dataset)
        return -1;
    const int f = m_dataset->fieldIndex(fieldName);
    // Gives the first column that shows the field, or -1 when no column shows it.
    return f < 0 ? -1 : int(m_fields.indexOf(f));
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataset || !m_dataset->isOpen())
        return 0;
    return m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataset || !m_dataset->isOpen())
        return QVariant();
    const int f = fieldIndexOfColumn(index.column());
    // Rows past recordCount and columns without a field give no data.
    if (f < 0 || index.row() >= m_dataset->recordCount())
        return QVariant();
    const FieldInfo &info = m_dataset->fieldInfo(f);
    switch (role) {
    case Qt::DisplayRole: {
        // Example: a Double field with 2 decimals holding 3.14159 shows "3.14"; a null value falls
        // through to textAt.
        if (info.type == FieldType::Double && info.decimals >= 0 && !m_dataset->isNullAt(index.row(), f))
            return QString::number(m_dataset->doubleAt(index.row(), f), 'f', info.decimals);
        if (info.type == FieldType::Bytes)
            return QVariant();
        return m_dataset->textAt(index.row(), f);
    }
    case Qt::EditRole:
    case ValueRole:
        return m_dataset->valueAt(index.row(), f);
    case FieldIndexRole:
        return f;
    case Qt::TextAlignmentRole:
        if (isNumeric(info.type))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const int f = fieldIndexOfColumn(section);
        return f >= 0 && m_dataset ? m_dataset->fieldInfo(f).displayLabel() : QVariant();
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return recNoOfRow(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int f = fieldIndexOfColumn(index.column());
    // A cell is editable only while the dataset allows changes and its field is editable.
    if (f >= 0 && m_dataset && m_dataset->canModify() && m_dataset->fieldInfo(f).isEditable())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_dataset)
        return false;
    const int f = fieldIndexOfColumn(index.column());
    if (f < 0 || !m_dataset->fieldInfo(f).isEditable())
        return false;
    // The dataset is moved before edit() so that the edit opens on the target row; it is moved
    // only when the row differs.
    if (m_dataset->row() != index.row())
        m_dataset->moveTo(index.row());
    m_dataset->edit();
    m_dataset->setValue(f, value);
    // Failures arrive as exceptions from the dataset, never as a false return.
    return true;
}
