#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class TDatos1;

// Employees from and to a spreadsheet: the way a new company brings in its staff.
namespace EmployeeImport {

struct Result {
    int created = 0;
    int updated = 0;
    int refused = 0;
};

// Imports the rows of a table whose first row holds the column names of the employee table
// (any case; the card's lookup and calculated columns are skipped). Each row goes through the
// shared employee dataset and every rule on it, rights included; rows are committed in groups,
// a refused row leaves nothing behind and the next row goes on. Should the server fail in the
// middle of a group, that group is written again one row per transaction; should it be gone,
// the import stops there and says which rows were not imported (counted as refused). Without `update` every row
// creates an employee through f_crear_persona and a CODEMP that already exists is refused;
// with `update` a row with CODEMP changes that employee and a row without it creates one.
// An empty cell leaves the column as it is (its default for a new employee). DEPTO, PUESTO and
// PUESTOJEFE take a code or a name. `say` receives one Spanish line per refused row
// ("Fila 4: ...", the row's number in the file) and per skipped column.
Result importRows(TDatos1 &datos, const QList<QStringList> &table, bool update, const std::function<void(const QString &)> &say);

// The export query: every column of the employee table but the photo, then the names of the
// position, the boss's position and the department, by code.
QString exportSql(const QSqlDatabase &db);

}
