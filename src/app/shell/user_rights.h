#pragma once
#include <QList>
#include <QString>

// The rights of emp (columns op1 … op19) as the users window groups and names them.
struct UserRight {
    int number;        // n of column op<n>
    QString caption;
};

struct UserRightGroup {
    QString heading;
    QList<UserRight> rights;
};

// The four groups in the window's order: "BASICOS", "PLANILLAS", "PERSONAL",
// "REPORTES DE MARCAJES EN RELOJES". Right 1 guards nothing and is not shown.
const QList<UserRightGroup> &userRightGroups();
