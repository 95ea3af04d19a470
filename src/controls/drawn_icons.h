#pragma once
#include <QIcon>

// The ribbon's pictures, drawn in code so that nothing has to ship beside the program.
enum class DrawnIcon {
    Connect, Disconnect, Exit, About, Manual,
    Payroll, Personnel, PersonnelList, ClockImport,
    Company, Users, Positions, Departments, Settings, AccountingLink, DatabaseUpdates,
    DateRepair, EntryReview, ClockReport,
};

// 16 and 32 pixel renderings of one picture.
QIcon drawnIcon(DrawnIcon kind);
