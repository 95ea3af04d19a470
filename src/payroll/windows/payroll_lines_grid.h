#pragma once
#include <QList>
#include <QPair>
#include <QString>

class Dataset;
class tDBGrid7;

// The lines grid of the payroll window: its columns (field, title) in display order.
QList<QPair<QString, QString>> payrollLineColumns();

// Makes `grid` the read-only lines grid over `lines` (DPla): the columns above, the filter row,
// no footer, the coloured "Linea" column and the saved layout of the payroll window.
void setupPayrollLinesGrid(tDBGrid7 *grid, Dataset *lines);

// The saved-layout name of the lines grid.
extern const QString kPayrollLinesLayout;
