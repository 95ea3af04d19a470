#pragma once
#include <QSet>
#include <QString>
#include <QVariant>

class QSqlDatabase;

// The rules of the legal salary book that do not draw anything: the amounts a book line shows,
// the identity number of its header, and the numbering that puts each payroll line of a worker
// on its fixed row of a fixed page. The bulk edit list and the book's prints share them.
namespace SalaryBook {

// Ordinary pay from the line's base data: iBase / PerBase × PerTrab, on the 4-decimal step.
// Null (printed empty) when iBase or PerBase is zero; 0 when the result is not a number.
QVariant ordinaryPay(double iBase, double perBase, double perTrab);

// Overtime pay: iBase / DiasBase / HorasBase × ExtrasBase × HorasExtras, with DiasBase,
// HorasBase and HorasExtras rounded to whole numbers (halves to even) first. 0 when iBase,
// DiasBase or HorasBase is zero, or when the division fails (a base that rounds to zero).
double overtimePay(double iBase, double diasBase, double horasBase, double extrasBase, double horasExtras);

// The identity number written in parentheses at the end of a CedulaVecindad:
// "A-1 12345 (1234567890101)" gives "1234567890101". Without "(" the whole text less its
// last character.
QString identityNumber(const QString &cedulaVecindad);

// The month numbers of the month prompt's answer ("3, 4,"): each piece trimmed; pieces that
// are not a month are ignored.
QSet<int> chosenMonths(const QString &answer);

// The text the numbering refuses with when the worker has no payroll line in the year.
QString noLinesText();

// Numbers the payroll lines of one worker in one year: ordered by payroll year, month, payroll
// and line, the lines get 1, 2, ... N and start again at 1 after N, the company's
// NumeroLineasLibroSalarios (read again from Datos). One statement for the whole year.
// Returns how many lines were numbered; refuses with noLinesText() when there are none.
int numberLines(const QSqlDatabase &db, int codemp, int year);

// The same for every worker of the company in one year (one statement); returns the lines numbered.
int numberAllLines(const QSqlDatabase &db, int year);

} // namespace SalaryBook
