/*
 * Turns report values into display text. formatReportValue picks by value type: dates and
 * date-times go through Qt's date formatting, and numbers with a mask go to formatNumber.
 * formatNumber takes the parsed mask from a cache and chooses a section by sign and rounded value,
 * then formatSection lays out the digits of that section. A mask string is split on ';' and parsed
 * on first use only, and the parsed form is kept from then on.
 */
#include "reports/engine/report_format.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include <cmath>

namespace {

// One numeric section of a mask, read once: the literal text around its digits pattern.
struct Section {
    // The literal text before the first '#' or '0' and after the last pattern character; a section
    // with no digits keeps its whole text in prefix.
    QString prefix, suffix;
    bool hasDigits = false;
    // decimals counts every '#' and '0' after the point, the most digits shown; minDecimals counts
    // only the '0's, kept even when zero; minDigits counts the '0's before the point, to which the
    // integer part is padded.
    int decimals = 0, minDecimals = 0, minDigits = 0;
    bool grouped = false;
};

struct Mask {
    QList<Section> sections;
    int decimals = 0;   // of the first section: which section an amount takes is decided on it
};

// Example: "(###,##0.00)" gives prefix "(", pattern "###,##0.00", suffix ")", decimals 2,
// minDecimals 2, minDigits 1 and grouped.
Section readSection(const QString &section)
{
    Section s;
    qsizetype first = -1;
    for (qsizetype i = 0; i < section.size() && first < 0; ++i)
        if (section[i] == u'#' || section[i] == u'0')
            first = i;
    if (first < 0) {
        s.prefix = section;   // a section without digits is printed as it is
        return s;
    }
    qsizetype last = first;
    // The pattern runs on while characters are '#', '0', ',' or '.', so a letter or space ends it
    // and anything after goes into suffix as literal text.
    for (qsizetype i = first; i < section.size(); ++i)
        if (QStringLiteral("#0,.").contains(section[i]))
            last = i;
        else
            break;
    const QString pattern = section.mid(first, last - first + 1);
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString fraction = point < 0 ? QString() : pattern.mid(point + 1);
    const QString integerPattern = point < 0 ? pattern : pattern.left(point);
    s.hasDigits = true;
    s.prefix = section.left(first);
    s.suffix = section.mid(last + 1);
    s.decimals = int(fraction.count(QLatin1Char('0')) + fraction.count(QLatin1Char('#')));
    s.minDecimals = int(fraction.count(QLatin1Char('0')));
    s.grouped = integerPattern.contains(QLatin1Char(','));
    s.minDigits = int(integerPattern.count(QLatin1Char('0')));
    return s;
}

// Masks are few and used on every row: each is read once.
const Mask &maskOf(const QString &text)
{
    // Keyed by the whole mask text; entries are never removed.
    static QHash<QString, Mask> masks;
    auto it = masks.find(text);
    if (it == masks.end()) {
        Mask m;
        // Splitting always yields at least one part, so first() below has a section even for an
        // empty mask string.
        for (const QString &part : text.split(QLatin1Char(';')))
            m.sections.append(readSection(part));
        m.decimals = m.sections.first().decimals;
        it = masks.insert(text, m);
    }
    return *it;
}

QString formatSection(double amount, const Section &s)
{
    if (!s.hasDigits)
        return s.prefix;
    // QString::number rounds to the section's decimals before trimming: with "0.0#", 2.5 becomes
    // "2.50" and is trimmed to "2.5", while 2 becomes "2.00" and is trimmed to "2.0".
    const QString digits = QString::number(amount, 'f', s.decimals);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString intPart = point < 0 ? digits : digits.left(point);
    QString fracPart = point < 0 ? QString() : digits.mid(point + 1);
    while (fracPart.size() > s.minDecimals && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    // With no '0' before the point a value under one prints without a leading zero: "#.00" shows
    // 0.5 as ".50".
    if (intPart == u"0" && s.minDigits == 0)
        intPart.clear();
    while (intPart.size() < s.minDigits)
        intPart.prepend(QLatin1Char('0'));
    // Commas go every three digits counted from the right: "1234567" gets commas at 4 and then at
    // 1, giving "1,234,567".
    if (s.grouped)
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    QString number = s.prefix + intPart;
    if (!fracPart.isEmpty())
        number += QLatin1Char('.') + fracPart;
    return number + s.suffix;
}

QString formatNumber(double amount, const QString &text)
{
    const Mask &mask = maskOf(text);
    // The section is chosen by the amount as printed: -0.001 with two decimals is a zero.
    const double scale = std::pow(10.0, mask.decimals);
    const double shown = std::round(amount * scale) / scale;
    if (shown == 0 && mask.sections.size() > 2)
        return formatSection(0, mask.sections[2]);
    if (shown < 0 && mask.sections.size() > 1)
        return formatSection(-amount, mask.sections[1]);
    if (shown < 0)
        return QLatin1Char('-') + formatSection(-amount, mask.sections[0]);
    // -0.0 compares equal to 0, so it is passed as 0.0 and never prints with a sign.
    return formatSection(amount == 0 ? 0.0 : amount, mask.sections[0]);
}

} // namespace

// Bool and text types are not numbers here, so a numeric text from a dataset is printed as it
// comes and not masked.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

// A null value is empty whatever its type; a number without a mask uses up to 15 significant
// digits ('g'), so 2.50 prints "2.5" and 1e20 prints in exponent form.
QString formatReportValue(const QVariant &value, const QString &mask)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDate) {
        return value.toDate().toString(mask.isEmpty() ? QStringLiteral("dd/MM/yyyy") : mask);
    }
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        if (!mask.isEmpty())
            return dt.toString(mask);
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    if (isNumber(value)) {
        if (mask.isEmpty())
            return QString::number(value.toDouble(), 'g', 15);
        return formatNumber(value.toDouble(), mask);
    }
    // Booleans print as "Sí" or "No", whatever the mask.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    return value.toString();
}
