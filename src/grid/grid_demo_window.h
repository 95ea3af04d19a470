#pragma once
#include "grid/dbgrid7.h"

#include <QSqlDatabase>
#include <QWidget>

#include <memory>

class Dataset;

// A small window that shows the grid at work over a fixed list of sample employees (a
// literal query: it needs a connection but no tables): filter bar, totals of two columns,
// a colour scheme. For trying the grid by hand and for looking at it in tests.
class GridDemoWindow : public QWidget {
    Q_OBJECT
public:
    explicit GridDemoWindow(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~GridDemoWindow() override;

    tDBGrid7 *grid() const { return m_grid; }
    Dataset *dataset() const { return m_dataset.get(); }

private:
    std::unique_ptr<Dataset> m_dataset;
    tDBGrid7 *m_grid;
};
