#pragma once
#include <QString>

// The employee card's query: the given columns of pers, then the names of its position
// (bPuesto), its boss's position (bPtsJefe) and its department (bDepto), followed by `tail`
// (a WHERE or ORDER BY). The card, the import and the export read employees through it.
QString employeeQuery(const QString &columns, const QString &tail);
