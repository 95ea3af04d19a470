#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class Dataset;

// A table model over a dataset's visible rows, for views. Columns are the dataset's fields
// or a chosen list of field names. Model row r is the dataset's row r (recNo r + 1).
// Editing a cell puts the dataset into Edit on that row and assigns the field; calculated
// and read-only fields are not editable. The model follows the dataset's signals; keeping
// the view's current row and the dataset's current row together is the view's job.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Extra roles: the field's raw typed value, and its FieldInfo index in the dataset.
    enum Roles { ValueRole = Qt::UserRole + 1, FieldIndexRole };

    explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);

    Dataset *dataset() const;
    // Field names shown as columns, in order (case-insensitive); empty: every field.
    void setColumns(const QStringList &fieldNames);
    QStringList columns() const;
    int fieldIndexOfColumn(int column) const;   // dataset field index, -1 for none
    int columnOfField(const QString &fieldName) const;

    static int recNoOfRow(int row) { return row + 1; }
    static int rowOfRecNo(int recNo) { return recNo - 1; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the field's text (numbers with the field's decimals); EditRole and
    // ValueRole: the typed value; TextAlignmentRole: numbers to the right.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Moves the dataset to the row, enters Edit and assigns. A UserError (a refusing handler,
    // a value that does not convert) propagates to the caller, which shows it.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void rebuildColumns();
    QPointer<Dataset> m_dataset;
    QStringList m_requested;
    QList<int> m_fields;   // dataset field index per column
};
