#pragma once
#include "attendance/data/clock_file.h"

#include <QAbstractTableModel>

// The loaded clock file as a read-only table: the header line as column titles, every second
// row light grey.
class ClockSheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ClockSheetModel(QObject *parent = nullptr);

    void setSheet(const ClockSheet &sheet);
    void clear();
    const ClockSheet &sheet() const { return m_sheet; }
    bool isOpen() const { return m_open; }

    static QColor evenRowColor() { return QColor(240, 240, 240); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ClockSheet m_sheet;
    int m_columns = 0;
    bool m_open = false;
};
