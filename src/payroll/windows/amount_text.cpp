#include "payroll/windows/amount_text.h"

#include "grid/number_pattern.h"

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

// Empty text is a valid empty value; "1,000.50" reads with its thousands separators dropped.
template <typename Convert>
QVariant parsed(const QString &text, bool *ok, Convert convert)
{
    QString t = text.trimmed();
    if (t.isEmpty()) {
        *ok = true;
        return QVariant();
    }
    auto v = convert(t, ok);
    if (!*ok && t.contains(u',')) {
        t.remove(u',');
        v = convert(t, ok);
    }
    return *ok ? QVariant(v) : QVariant();
}

}

QVariant parseAmount(const QString &text, bool *ok)
{
    return parsed(text, ok, [](const QString &t, bool *done) { return t.toDouble(done); });
}

QVariant parseWhole(const QString &text, bool *ok)
{
    return parsed(text, ok, [](const QString &t, bool *done) { return t.toLongLong(done); });
}

}
