/*
 * Replaces each question mark of a template, left to right, with the text of the next value.
 * valueText picks the text form from the value's type.
 */
#include "app/kit/utils/sql_template.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace {

QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        // Every signed type and every unsigned type narrower than 64 bits goes through toLongLong.
        // Only ULongLong uses toULongLong, so values above the signed range keep their digits.
        return QString::number(value.toLongLong());
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        // FloatingPointShortest gives the fewest digits that read back as the same double, so 0.1
        // prints as "0.1", not as a long expansion.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        // The time part is dropped.
        return value.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString:
        return value.toString();
    default:
        // Any other type, such as a byte array or a list, writes nothing.
        return QString();
    }
}

} // namespace

QString fillSqlTemplate(const QString &sqlTemplate, const QVariantList &values)
{
    QString out;
    out.reserve(sqlTemplate.size());
    qsizetype next = 0;
    for (const QChar c : sqlTemplate) {
        if (c == QLatin1Char('?'))
            out += next < values.size() ? valueText(values.at(next++)) : QString();
        else
            out += c;
    }
    return out;
}
