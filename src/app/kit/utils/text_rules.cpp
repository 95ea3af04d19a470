/*
 * Small normalisers for typed values. One upper-cases only ASCII letters and the Spanish accented
 * vowels and ñ. Two fold yes/no and two-choice answers. One replaces repeatedly, which collapses
 * runs.
 */
#include "app/kit/utils/text_rules.h"

QString upperWithAccents(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Only the characters listed below change, so other letters such as ç are kept as they
        // are, unlike with QString::toUpper.
        if (u >= u'a' && u <= u'z')
            c = QChar(u - u'a' + u'A');
        else if (u == u'à' || u == u'á' || u == u'ä')
            c = QChar(u'Á');
        else if (u == u'è' || u == u'é' || u == u'ë')
            c = QChar(u'É');
        else if (u == u'ì' || u == u'í' || u == u'ï')
            c = QChar(u'Í');
        else if (u == u'ò' || u == u'ó' || u == u'ö')
            c = QChar(u'Ó');
        else if (u == u'ù' || u == u'ú' || u == u'ü')
            c = QChar(u'Ú');
        else if (u == u'ñ')
            c = QChar(u'Ñ');
    }
    return out;
}

QString yesNo(const QString &text)
{
    QString value = text.toUpper();
    if (value == QLatin1String("S"))
        value = QStringLiteral("SI");
    return value == QLatin1String("SI") ? QStringLiteral("SI") : QStringLiteral("NO");
}

QString twoChoice(const QString &first, const QString &second, const QString &value)
{
    const QString a = first.toUpper();
    const QString b = second.toUpper();
    QString v = value.toUpper();
    // With "M" and "F", "f" becomes "F", and an empty or unknown value falls back to the first
    // choice. When both choices start with the same letter, that letter resolves to the first,
    // because v no longer equals a single letter by the second test.
    if (!a.isEmpty() && v == a.left(1))
        v = a;
    if (!b.isEmpty() && v == b.left(1))
        v = b;
    return v == b ? b : a;
}

QString replaceRepeatedly(const QString &text, const QString &search, const QString &replacement)
{
    if (search.isEmpty())
        return text;
    // A replacement that holds the search text would grow the text on every pass.
    const int maxPasses = replacement.contains(search, Qt::CaseInsensitive) ? 1 : 1001;
    QString out = text;
    for (int pass = 0; pass < maxPasses && out.contains(search, Qt::CaseSensitive); ++pass)
        out.replace(search, replacement, Qt::CaseInsensitive);
    return out;
}
