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

QString plain(const QString &text, bool *empty)
{
    QString t = text.trimmed();
    *empty = t.isEmpty();
    return t;
}

}

QVariant parseAmount(const QString &text, bool *ok)
{
    bool empty = false;
    QString t = plain(text, &empty);
    if (empty) {
        *ok = true;
        return QVariant();
    }
    double v = t.toDouble(ok);
    if (!*ok && t.contains(u',')) {
        t.remove(u',');
        v = t.toDouble(ok);
    }
    return *ok ? QVariant(v) : QVariant();
}

QVariant parseWhole(const QString &text, bool *ok)
{
    bool empty = false;
    QString t = plain(text, &empty);
    if (empty) {
        *ok = true;
        return QVariant();
    }
    qlonglong v = t.toLongLong(ok);
    if (!*ok && t.contains(u',')) {
        t.remove(u',');
        v = t.toLongLong(ok);
    }
    return *ok ? QVariant(v) : QVariant();
}

}
