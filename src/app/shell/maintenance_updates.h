#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// One-off repairs of the maintenance window "Actualizaciones varias". No widgets.
namespace MaintenanceUpdates {

// A column that buttons 1 to 6 turn into a double-precision number with default 0.
struct ColumnChange {
    QString table;
    QString column;
};

// The six changes, in button order (button 1 is index 0).
const QList<ColumnChange> &columnChanges();

// The one statement of a change.
QString columnChangeStatement(const ColumnChange &change);

// Runs change number `button` (1 to 6) on the database; throws UserError with the server's text.
void changeColumnToDouble(const QSqlDatabase &db, int button);

// Numbers the active employees' folio 1, 2, 3, ... by name, saving each row at once.
// `started` gets the number of employees before the first row, `advanced` is called after
// each saved row. Returns how many were numbered. A failure throws UserError; the rows saved
// before it keep their numbers.
int numberFolios(const QSqlDatabase &db, const std::function<void(int total)> &started = {},
                 const std::function<void()> &advanced = {});

}
