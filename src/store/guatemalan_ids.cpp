/*
 * Computes and checks the check digits of the two Guatemalan identity numbers described in the
 * header. CUI validation drops blanks, checks the department and municipality codes, then compares
 * the ninth digit with cuiCheckDigit() of the first eight. NIT validation compares the character
 * after the last dash with nitCheckCharacter() of the digits before it; formatCui and formatNit
 * only regroup or append and check nothing.
 */
#include "store/guatemalan_ids.h"

namespace GuatemalanIds {

// Keeps only the characters QChar::isDigit accepts, so spaces and dashes drop out.
static QString digitsOnly(const QString &text)
{
    QString out;
    for (QChar ch : text)
        if (ch.isDigit())
            out.append(ch);
    return out;
}

// Example: serial 12345678 weighs 1·2+2·3+…+8·9 = 240, and 240 mod 11 = 9, the check digit; a
// remainder of 10 gives -1, which no digit equals, so isValidCui rejects it.
int cuiCheckDigit(const QString &serial8)
{
    if (serial8.size() != 8)
        return -1;
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        if (!serial8[i].isDigit())
            return -1;
        sum += serial8[i].digitValue() * (i + 2);
    }
    const int check = sum % 11;
    return check == 10 ? -1 : check;
}

bool isValidCui(const QString &cui)
{
    // Only digits and spaces pass; a dash or letter rejects the number before its length is
    // counted.
    for (QChar ch : cui)
        if (!ch.isDigit() && ch != QLatin1Char(' '))
            return false;
    const QString d = digitsOnly(cui);
    if (d.size() != 13)
        return false;
    const int department = d.mid(9, 2).toInt();
    const int municipality = d.mid(11, 2).toInt();
    if (department < 1 || department > 22 || municipality < 1)
        return false;
    return cuiCheckDigit(d.left(8)) == d[8].digitValue();
}

QString formatCui(const QString &digits13)
{
    return digits13.left(4) + QLatin1Char(' ') + digits13.mid(4, 5) + QLatin1Char(' ') + digits13.mid(9);
}

// Example: 12345 weighs 5·2+4·3+3·4+2·5+1·6 = 50, 50 mod 11 = 6, 11-6 = 5, so formatNit gives
// 12345-5; isValidNit calls it only on bodies made of digits.
QChar nitCheckCharacter(const QString &digits)
{
    int sum = 0;
    int weight = 2;
    for (int i = digits.size() - 1; i >= 0; --i, ++weight)
        sum += digits[i].digitValue() * weight;
    const int check = (11 - sum % 11) % 11;
    return check == 10 ? QLatin1Char('K') : QChar(QLatin1Char('0' + check));
}

QString formatNit(const QString &digits)
{
    return digits + QLatin1Char('-') + nitCheckCharacter(digits);
}

bool isValidNit(const QString &nit)
{
    // The dash must be second to last with at least one character before it, so the check is one
    // character; a lowercase k passes through toUpper().
    const int dash = nit.lastIndexOf(QLatin1Char('-'));
    if (dash <= 0 || dash != nit.size() - 2)
        return false;
    const QString body = nit.left(dash);
    if (digitsOnly(body) != body)
        return false;
    return nitCheckCharacter(body) == nit.back().toUpper();
}

}
