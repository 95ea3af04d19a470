#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

class TDatos1;

// The two hand-ordered lists every employee points into, departments and job positions, and
// the operations their windows run on them outside the shared datasets' rules: reading and
// writing the display order, and moving employees from one entry to another.
namespace OrganisationLists {

struct List {
    QString table;            // deptos / pts
    QString key;              // DEPTOID / PTOID
    QString name;             // Departamento / Puesto
    QString order;            // orden / Orden
    QString employeeColumn;   // the pers column that points into the list: DEPTO / PUESTO
    int right;                // the right that guards changes to the list: 18 / 3
};
const List &departments();
const List &positions();

struct Entry {
    int id = 0;
    QString name;
};

// Every entry in display order (order column, then name).
QList<Entry> displayOrder(const QSqlDatabase &db, const List &list);

// A line of the reorder dialogs: the code with at least three digits, " - ", the name
// (7 and "Contabilidad" give "007 - Contabilidad"; 1234 stays "1234 - ...").
QString orderLineText(int id, const QString &name);

// Writes the order column as 0, 1, 2, ... in the order of `ids`, in one transaction. Asks the
// list's right first (refusal with the rights message).
void writeOrder(TDatos1 &data, const List &list, const QList<int> &ids);

// Points the employees `codes` at entry `target` of the list (their DEPTO or PUESTO), in one
// transaction. Moving staff is editing employees: right 15 is asked first, whatever right
// opened the window. An entry that does not exist is refused. Announces the change.
void moveEmployees(TDatos1 &data, const List &list, const QList<int> &codes, int target);

QString unknownEntryRefusal(const List &list);

}
