#pragma once
#include <QDate>
#include <QVariant>

class TDatos1;

// The rules of the shared permits dataset QPermi: right 15 before any change, the defaults of
// a new permit (today, with pay, kind "G", the employee shown in Pers), and before a save the
// year, month and day taken from the date, the pay switch taken from the kind and the
// authoriser in capitals (accents kept).
namespace PermitRules {

void install(TDatos1 &data);

// The whole-day number the permits list compares: year × 10000 + month × 100 + day.
int dayNumber(const QDate &date);

// GoceDeSalario for a kind of permit: 1 only for a permit with pay ("G"); one without pay, an
// absence and a late arrival are 0. No kind keeps what is stored (empty QVariant).
QVariant withPay(const QString &kind);

// Reads QPermi again for the employee and the two days, both included, after saving a
// pending permit.
void loadPermits(TDatos1 &data, int codemp, const QDate &from, const QDate &to);

}
