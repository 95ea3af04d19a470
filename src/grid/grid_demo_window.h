#pragma once
#include "grid/dbgrid7.h"

#include <QSqlDatabase>
#include <QWidget>

#include <memory>

class Dataset;
class TSelFechaIniFin;

// A small window that shows the grid at work over a fixed list of sample employees (a
// literal query: it needs a connection but no tables): filter bar, totals of two columns,
// a colour scheme, and above it the date-range picker choosing the hire dates shown (all of
// them at first). For trying the grid by hand and for looking at it in tests.
class GridDemoWindow : public QWidget {
    Q_OBJECT
public:
    explicit GridDemoWindow(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~GridDemoWindow() override;

    tDBGrid7 *grid() const { return m_grid; }
    Dataset *dataset() const { return m_dataset.get(); }
    TSelFechaIniFin *hireDates() const { return m_range; }

private:
    void showHired(const QDate &pfe, const QDate &ufe);

    std::unique_ptr<Dataset> m_dataset;
    tDBGrid7 *m_grid;
    TSelFechaIniFin *m_range;
};
