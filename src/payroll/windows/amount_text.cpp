#include "payroll/windows/amount_text.h"

#include "grid/number_pattern.h"
#include "store/amount_reader.h"

#include <cmath>

namespace AmountText {

QString money(long double value)
{
    const QString cents = formatNumberPattern(value < 0 ? -value : value, QStringLiteral("###,###,##0.00"));
    // Zero is what rounds to zero at the cents shown, so that -0.004 is a dash too.
    if (cents == u"0.00")
        return QStringLiteral("   -   ");
    return value < 0 ? QLatin1Char('(') + cents + QLatin1Char(')') : cents;
}

QString input(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    const double v = value.toDouble();
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
        return QString::number(value.toLongLong());
    // Lines keep four decimals (copied amounts pass through the currency step).
    const long double tenThousandths = std::nearbyint(static_cast<long double>(v) * 10000.0L);
    const bool cents = std::fmod(tenThousandths, 100.0L) == 0;
    return formatNumberPattern(v, cents ? QStringLiteral("###,##0.00") : QStringLiteral("###,##0.0000"));
}

namespace {

// Through the program's one reader: what it refuses waits, as typed, for the dataset, which
// refuses it naming the box's caption.
QVariant parsed(const QString &text, bool *ok, bool whole)
{
    AmountReader::Column column;
    column.whole = whole;
    if (whole) {
        column.minimum = -2147483648.0;
        column.maximum = 2147483647.0;
    }
    *ok = AmountReader::refusal(text, column).isEmpty();
    return *ok ? AmountReader::read(text, column) : QVariant();
}

}

QVariant parseAmount(const QString &text, bool *ok)
{
    return parsed(text, ok, false);
}

QVariant parseWhole(const QString &text, bool *ok)
{
    return parsed(text, ok, true);
}

}
