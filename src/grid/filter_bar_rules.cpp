/*
 * Turns what was typed into one filter box into a condition for the dataset's filter expression,
 * and joins those conditions into one. filterCondition drops bare operators, sorts the text into a
 * plain value, a comparison or a ';' list, and passes it to the matching helper. Every non-empty
 * condition ends in " AND ", which joinFilterConditions cuts from the end after joining.
 */
#include "grid/filter_bar_rules.h"

namespace {

// Single quotes around the text, inner single quotes doubled.
QString singleQuoted(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// Double quotes around the text; an inner double quote is doubled so that the value stays
// one literal for the expression reader.
QString doubleQuoted(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Stars are stripped for comparisons and lists, so '*' matters only in plain conditions.
QString withoutStars(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('*'));
    return t.trimmed();
}

// A text field gets nothing here, so comparison characters in a text box add no condition. Without
// '-', the operator is kept as typed. With '-', only the first two parts are used, and "-5" or
// "3-" gives nothing.
QString comparison(const QString &fieldName, const QString &typed, bool numeric)
{
    if (!numeric)
        return {};
    const QString t = withoutStars(typed);
    if (!t.contains(QLatin1Char('-')))
        return fieldName + t + QStringLiteral(" AND ");
    const QStringList parts = t.split(QLatin1Char('-'));
    if (parts.size() < 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
        return {};
    return (fieldName + QStringLiteral(" BETWEEN ") + parts[0] + QStringLiteral(" AND ") + parts[1]).trimmed()
           + QStringLiteral(" AND ");
}

// Numeric parts are written bare; text parts are double-quoted. Example: text "ana;luis" gives
// (nombres = "ana" OR nombres = "luis") AND, once trimming and chop(2) have removed the trailing
// OR.
QString list(const QString &fieldName, const QString &typed, bool numeric)
{
    QString joined;
    for (const QString &part : withoutStars(typed).split(QLatin1Char(';'))) {
        if (part.trimmed().isEmpty())
            continue;
        if (numeric)
            joined += fieldName + QStringLiteral(" = ") + part + QStringLiteral("  OR ");
        else
            joined += fieldName + QStringLiteral(" = ") + doubleQuoted(part) + QStringLiteral(" OR ");
    }
    joined = joined.trimmed();
    joined.chop(2);
    joined = joined.trimmed();
    if (joined.isEmpty())
        return {};
    return QLatin1Char('(') + joined + QStringLiteral(") AND ");
}

} // namespace

// Fields with autoValue set are excluded even when their type is numeric.
bool isNumericGridField(const FieldInfo &field)
{
    return isNumeric(field.type) && !field.autoValue;
}

QString filterCondition(const QString &fieldName, const QString &boxText, bool numeric)
{
    QString t = boxText.trimmed();
    if (numeric)
        t.remove(QLatin1Char('*'));
    static const QStringList bare{QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">="),
                                  QStringLiteral("<="), QStringLiteral("-")};
    // An operator typed alone adds nothing, so a lone ">" leaves the column unfiltered.
    if (t.isEmpty() || bare.contains(t))
        return {};

    // The later of "<>=-;" found in the text decides: ";" a list, the others a comparison.
    enum Kind { Plain, Comparison, List } kind = Plain;
    // ';' is scanned last, so any ';' makes a list; otherwise any of <>=- makes a comparison.
    for (const QChar c : QStringLiteral("<>=-;")) {
        if (t.contains(c))
            kind = c == QLatin1Char(';') ? List : Comparison;
    }
    switch (kind) {
    case List:
        return list(fieldName, t, numeric);
    case Comparison:
        return comparison(fieldName, t, numeric);
    case Plain:
        break;
    }
    if (numeric)
        return fieldName + QStringLiteral(" = ") + t + QStringLiteral(" AND ");
    // A plain text value matches by prefix because a star is appended: "ga" finds every value
    // starting with ga.
    return fieldName + QStringLiteral(" like ") + singleQuoted(t + QLatin1Char('*')) + QStringLiteral(" AND ");
}

// Example: "a>1 AND " and "b<2 AND " join and trim to "a>1 AND  b<2 AND", and chop(4) leaves "a>1
// AND  b<2". Empty conditions only add spaces, which the trimming removes.
QString joinFilterConditions(const QStringList &conditions)
{
    QString text = conditions.join(QLatin1Char(' ')).trimmed();
    text.chop(4);   // the blank and the last AND
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    return text;
}
