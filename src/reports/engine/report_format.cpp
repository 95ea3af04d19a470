#include "reports/engine/report_format.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// One numeric section: the literal text before and after the digits pattern.
QString formatSection(double amount, const QString &section)
{
    const qsizetype first = section.indexOf(QRegularExpression(QStringLiteral("[#0]")));
    if (first < 0)
        return section;   // a section without digits is printed as it is
    qsizetype last = first;
    for (qsizetype i = first; i < section.size(); ++i)
        if (QStringLiteral("#0,.").contains(section[i]))
            last = i;
        else
            break;
    const QString pattern = section.mid(first, last - first + 1);
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString fraction = point < 0 ? QString() : pattern.mid(point + 1);
    const int decimals = int(fraction.count(QLatin1Char('0')) + fraction.count(QLatin1Char('#')));
    const int minDecimals = int(fraction.count(QLatin1Char('0')));
    const QString integerPattern = point < 0 ? pattern : pattern.left(point);
    const bool grouped = integerPattern.contains(QLatin1Char(','));
    const int minDigits = int(integerPattern.count(QLatin1Char('0')));

    QString digits = QString::number(amount, 'f', decimals);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    QString fracPart = digits.section(QLatin1Char('.'), 1, 1);
    while (fracPart.size() > minDecimals && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (intPart == u"0" && minDigits == 0)
        intPart.clear();
    while (intPart.size() < minDigits)
        intPart.prepend(QLatin1Char('0'));
    if (grouped)
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    QString number = intPart;
    if (!fracPart.isEmpty())
        number += QLatin1Char('.') + fracPart;
    return section.left(first) + number + section.mid(last + 1);
}

QString formatNumber(double amount, const QString &mask)
{
    const QStringList sections = mask.split(QLatin1Char(';'));
    const int decimals = [&] {
        const QString s = sections.first();
        const qsizetype point = s.indexOf(QLatin1Char('.'));
        return point < 0 ? 0 : int(s.mid(point + 1).count(QRegularExpression(QStringLiteral("[#0]"))));
    }();
    // The section is chosen by the amount as printed: -0.001 with two decimals is a zero.
    const double shown = std::round(amount * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    if (shown == 0 && sections.size() > 2)
        return formatSection(0, sections[2]);
    if (shown < 0 && sections.size() > 1)
        return formatSection(-amount, sections[1]);
    if (shown < 0)
        return QLatin1Char('-') + formatSection(-amount, sections[0]);
    return formatSection(amount == 0 ? 0.0 : amount, sections[0]);
}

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

} // namespace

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
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    return value.toString();
}
