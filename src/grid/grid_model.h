#pragma once
#include "grid/grid_column.h"
#include "store/dataset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>


// The grid's table model: the dataset's visible rows under the grid's own columns (field,
// title, alignment, font). Model row r is the dataset's row r; model column c is grid
// column c (the header's logical index), whatever order the user moved it to.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles { ValueRole = Qt::UserRole + 1, FieldIndexRole };

    explicit GridModel(QObject *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int c) const { return m_columns[c]; }
    // Changes a column in place (title, alignment, colours, fonts) without a reset.
    void updateColumn(int c, const GridColumn &column);
    int fieldIndexOfColumn(int c) const;   // -1 when the dataset has no such field
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The text a cell shows: the field's display pattern for numbers; decimal numbers with
    // thousands separators; else the field's text.
    QString displayText(int row, int c) const;

private:
    void resolveFields();
    void reset();

    QPointer<Dataset> m_dataset;
    QList<GridColumn> m_columns;
    QList<int> m_fields;
    bool m_readOnly = false;
};
