#pragma once
#include <QString>

// Check digits of Guatemalan identity numbers.
//
// DPI (CUI): 13 digits = 8-digit serial, 1 check digit, 2-digit department code and 2-digit
// municipality code; the check digit is the serial's digits weighted 2..9, modulo 11 (a serial
// whose remainder is 10 is never issued).
// NIT: digits followed by a check character; the digits weighted from the right 2, 3, 4, ...,
// check = (11 - sum mod 11) mod 11, written "K" when it is 10.
namespace GuatemalanIds {

// -1 when the serial (8 digits) cannot carry a check digit.
int cuiCheckDigit(const QString &serial8);
// True for 13 digits (blanks allowed between groups) with a right check digit and a
// department code 01..22.
bool isValidCui(const QString &cui);
// "2345 67890 0101": the grouping printed on the document.
QString formatCui(const QString &digits13);

QChar nitCheckCharacter(const QString &digits);
// "1234567-8"
QString formatNit(const QString &digits);
bool isValidNit(const QString &nit);

}
