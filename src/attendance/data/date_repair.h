#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Moving the dates of a selection of punches by a number of days: clocks whose date was set
// wrong export every punch of a stretch on the wrong day.
namespace DateRepair {

// The number of days typed; throws UserError when it is not a whole number (nothing changed).
int daysToShift(const QString &text);

// Adds `days` to the `Fecha` of every punch whose CODIGO is listed, setting Anio/Mes/Dia to the
// new date's parts (the server's triggers may replace them by the load date's). All the rows
// or none: one transaction. Returns the number of rows changed.
int shift(const QSqlDatabase &db, const QList<int> &codes, int days);

}
