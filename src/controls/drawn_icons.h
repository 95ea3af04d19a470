#pragma once
#include <QIcon>

#include <functional>
#include <initializer_list>

class QPainter;

// The ribbon's pictures, drawn in code so that nothing has to ship beside the program.
enum class DrawnIcon {
    Connect, Disconnect, Exit, About, Manual,
    Payroll, Personnel, PersonnelList, ClockImport,
    Company, Users, Positions, Departments, Settings, AccountingLink, DatabaseUpdates,
    DateRepair, EntryReview, ClockReport,
};

// 16 and 32 pixel renderings of one picture.
QIcon drawnIcon(DrawnIcon kind);

// An icon with one rendering per size in `sizes`, each painted by `draw` on a 32 × 32 grid,
// antialiased, over a transparent background.
QIcon iconDrawnOn32Grid(const std::function<void(QPainter &)> &draw, std::initializer_list<int> sizes);
