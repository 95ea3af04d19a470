#pragma once
#include <QDate>
#include <QString>

// Spanish wording of amounts and dates for printed documents (salaries in words, dates of
// notices). Lower case, without accents, as the documents have always printed them.

// "un mil doscientos treinta y cuatro quetzales con 56/100". The currency text is appended
// as given (callers pass it with its leading blank); `exact` appends "exactos" when there are
// no cents. Amounts above 2,147,000,000 give "Fuera de Rango".
QString amountInWords(long double amount, const QString &currency, bool exact);

// "quince de enero de dos mil catorce " (with its trailing blank).
QString dateInWords(const QDate &date);

// "enero" ... "diciembre"; any other number gives an empty text.
QString monthName(int month);
