/*
 * Read-only table model over a ClockSheet: setSheet and clear replace it inside a model reset so
 * attached views reload, and m_open tells the window a sheet is loaded even when it has no rows.
 */
#include "attendance/windows/clock_sheet_model.h"

#include <QColor>

ClockSheetModel::ClockSheetModel(QObject *parent) : QAbstractTableModel(parent) {}

void ClockSheetModel::setSheet(const ClockSheet &sheet)
{
    beginResetModel();
    m_sheet = sheet;
    m_columns = sheet.columnCount();
    m_open = true;
    endResetModel();
}

void ClockSheetModel::clear()
{
    beginResetModel();
    m_sheet = ClockSheet{};
    m_columns = 0;
    m_open = false;
    endResetModel();
}

int ClockSheetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_sheet.rowCount();
}

int ClockSheetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ClockSheetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_sheet.cell(index.row(), index.column());
    // Row numbers count from 1: the second, fourth ... rows are grey.
    if (role == Qt::BackgroundRole)
        return (index.row() + 1) % 2 == 0 ? evenRowColor() : QColor(Qt::white);
    return {};
}

QVariant ClockSheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // Rows are numbered from 1; a column past the header's end shows its 0-based index, so with
    // three header names the fourth column reads 3.
    return section < m_sheet.header.size() ? m_sheet.header.at(section) : QString::number(section);
}
