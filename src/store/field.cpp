// Field access and the conversion of assigned values to a field's type.
#include "store/amount_reader.h"
#include "store/dataset_private.h"
#include "store/temporal.h"
#include "store/user_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Formats a refused value for error messages: dates and date-times in day/month/year order,
// anything else by QVariant's own text.
QString shown(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return v.toString();
}

double parseDouble(const QString &text, bool *ok)
{
    return text.trimmed().toDouble(ok);
}

// Describes the field to AmountReader: its caption for messages, whether only whole numbers are
// allowed, and its fixed decimals (integers get none). Known limits are passed on. An integer
// column without them gets qint32's range, or about ±9.2e18 when its size is 19 digits or more.
AmountReader::Column readerColumn(const FieldInfo &info)
{
    AmountReader::Column column;
    column.caption = info.messageName();
    column.whole = info.type == FieldType::Integer;
    if (info.decimals >= 0 && !column.whole)
        column.decimals = info.decimals;
    if (info.hasRange) {
        column.minimum = info.minimum;
        column.maximum = info.maximum;
    } else if (column.whole) {
        column.minimum = info.size >= 19 ? -9.2e18 : double(std::numeric_limits<qint32>::min());
        column.maximum = info.size >= 19 ? 9.2e18 : double(std::numeric_limits<qint32>::max());
    }
    return column;
}

} // namespace

// Text assigned to a numeric field goes through AmountReader with the field's own limits; every
// other value goes to the type-only overload. Fields with known limits are then checked against
// those, and Double fields without them against ±AmountReader::maximumAmount. Integers without
// limits are not range-checked here.
QVariant convertToFieldType(const QVariant &value, const FieldInfo &info)
{
    const int id = value.typeId();
    const bool isText = id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
    const QVariant v = value.isValid() && !value.isNull() && isText && isNumeric(info.type)
                           ? AmountReader::read(value.toString(), readerColumn(info))
                           : convertToFieldType(value, info.type, info.messageName());
    // Typed or assigned by the program, a number stays within its column's limits (an amount
    // column without limits of its own, within the largest amount): refused here, in the
    // user's terms, instead of by the server at the save.
    if (v.isNull() || !(info.hasRange || info.type == FieldType::Double))
        return v;
    const double minimum = info.hasRange ? info.minimum : -AmountReader::maximumAmount;
    const double maximum = info.hasRange ? info.maximum : AmountReader::maximumAmount;
    const double x = v.toDouble();
    // Written as a negated conjunction, so a NaN, which fails both comparisons, is refused as
    // well.
    if (!(x >= minimum && x <= maximum))
        throw UserError(AmountReader::outOfRangeRefusal(x, info.messageName(), minimum, maximum,
                                                        info.hasRange ? std::max(info.decimals, 0) : 2));
    return v;
}

QVariant convertToFieldType(const QVariant &value, FieldType type, const QString &fieldName)
{
    // Messages name the field by its caption; without one they name no field at all.
    const QString forField = fieldName.isEmpty() ? QString() : QStringLiteral(" para «%1»").arg(fieldName);
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int id = value.typeId();
    const bool isText = id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
    // Blank text means no value for every type but String and Bytes, so clearing an edit box
    // stores NULL instead of failing to parse.
    if (isText && type != FieldType::String && type != FieldType::Bytes && value.toString().trimmed().isEmpty())
        return QVariant();
    switch (type) {
    case FieldType::Integer: {
        // Fractions are rounded to the nearest integer with halves away from zero: 2.5 gives 3 and
        // -2.5 gives -3.
        if (id == QMetaType::Double || id == QMetaType::Float)
            return QVariant(qlonglong(std::llround(value.toDouble())));
        if (id == QMetaType::Bool)
            return QVariant(qlonglong(value.toBool() ? 1 : 0));
        bool ok = false;
        // Text is trimmed first, so " 42 " reads as 42; "4.5" fails toLongLong and is refused
        // rather than rounded.
        const qlonglong v = isText ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        if (!ok)
            throw UserError(QStringLiteral("«%1» no es un valor entero válido%2").arg(shown(value), forField));
        return QVariant(v);
    }
    case FieldType::Double: {
        bool ok = false;
        const double v = isText ? parseDouble(value.toString(), &ok) : value.toDouble(&ok);
        if (!ok)
            throw UserError(QStringLiteral("«%1» no es un valor numérico válido%2").arg(shown(value), forField));
        return QVariant(v);
    }
    case FieldType::String:
        // Dates and date-times become text in Temporal's format, and doubles go through
        // numberText, the same function asString uses to show a Double.
        if (id == QMetaType::QDate)
            return QVariant(Temporal::text(Temporal::dateKey(value.toDate()), FieldType::Date));
        if (id == QMetaType::QDateTime)
            return QVariant(Temporal::text(Temporal::dateTimeKey(value.toDateTime()), FieldType::DateTime));
        if (id == QMetaType::Double)
            return QVariant(numberText(value.toDouble()));
        return QVariant(value.toString());
    case FieldType::Bool: {
        // Only the listed yes-words count as true, in any case and after trimming; any other text,
        // "NO" or "2" included, gives false rather than an error.
        if (isText) {
            const QString t = value.toString().trimmed().toUpper();
            return QVariant(t == u"SI" || t == u"SÍ" || t == u"S" || t == u"TRUE" || t == u"1" || t == u"T");
        }
        return QVariant(value.toBool());
    }
    case FieldType::Bytes:
        return QVariant(value.toByteArray());
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        // An invalid QDate, QTime or QDateTime counts as no value, the same as NULL.
        if ((id == QMetaType::QDate && !value.toDate().isValid()) || (id == QMetaType::QTime && !value.toTime().isValid())
            || (id == QMetaType::QDateTime && !value.toDateTime().isValid()))
            return QVariant();
        qint64 key = 0;
        QString why;
        bool read = false;
        // Text is parsed by Temporal, which may give a reason for the refusal; other values pass
        // the year check and then keyOf.
        if (isText) {
            read = Temporal::parseKey(value.toString(), type, &key, &why);
        } else {
            // A date chosen in a calendar is held to the same years as a typed one.
            why = Temporal::yearRefusal(id == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate());
            read = why.isEmpty() && Temporal::keyOf(value, type, &key);
        }
        if (!read) {
            const QString what = type == FieldType::Time ? QStringLiteral("una hora válida") : QStringLiteral("una fecha válida");
            throw UserError(QStringLiteral("«%1» no es %2%3%4")
                                .arg(shown(value), what, forField, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        }
        // The result is rebuilt from the key, so each accepted date, time or date-time is stored
        // in the one form Temporal gives for its type.
        return Temporal::variantOf(key, type);
    }
    }
    return value;
}

const FieldInfo &Field::info() const { return m_dataset->fieldInfo(m_index); }

// isNull and the as... readers look at the current row through the dataset's private part, while
// value() goes through Dataset::value.
bool Field::isNull() const { return m_dataset->d->current(m_index).isNull(); }

QVariant Field::value() const { return m_dataset->value(m_index); }

// NULL gives an empty string and Bool gives True/False. Temporal values give Temporal's text, or
// empty when no key can be read; bytes give Base64.
QString Field::asString() const
{
    const QVariant v = m_dataset->d->current(m_index);
    if (v.isNull())
        return QString();
    switch (info().type) {
    case FieldType::Double: return numberText(v.toDouble());
    case FieldType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        qint64 key = 0;
        return Temporal::keyOf(v, info().type, &key) ? Temporal::text(key, info().type) : QString();
    }
    case FieldType::Bytes: return QString::fromLatin1(v.toByteArray().toBase64());
    default: return v.toString();
    }
}

// Doubles and numeric text are truncated toward zero, so 7.9 gives 7 and -7.9 gives -7. NULL, text
// that is not a number, and the other types give 0.
qint64 Field::asInt64() const
{
    const QVariant v = m_dataset->d->current(m_index);
    if (v.isNull())
        return 0;
    switch (info().type) {
    case FieldType::Integer: return v.toLongLong();
    case FieldType::Bool: return v.toBool() ? 1 : 0;
    case FieldType::Double: return qint64(std::trunc(v.toDouble()));
    case FieldType::String: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? qint64(std::trunc(d)) : 0;
    }
    default: return 0;
    }
}

int Field::asInt() const { return int(asInt64()); }

// Reads like asInt64 but without truncation; NULL, text that is not a number, and the temporal and
// byte types give 0.
double Field::asDouble() const
{
    const QVariant v = m_dataset->d->current(m_index);
    if (v.isNull())
        return 0;
    switch (info().type) {
    case FieldType::Integer: return double(v.toLongLong());
    case FieldType::Double: return v.toDouble();
    case FieldType::Bool: return v.toBool() ? 1 : 0;
    case FieldType::String: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    default: return 0;
    }
}

// Text uses the same yes-words as convertToFieldType. Other types are true when asDouble is
// non-zero, so 0.5 is true while dates and bytes, which give 0, are false.
bool Field::asBool() const
{
    const QVariant v = m_dataset->d->current(m_index);
    if (v.isNull())
        return false;
    switch (info().type) {
    case FieldType::String: {
        const QString t = v.toString().trimmed().toUpper();
        return t == u"SI" || t == u"SÍ" || t == u"S" || t == u"TRUE" || t == u"T" || t == u"1";
    }
    case FieldType::Bool: return v.toBool();
    default: return asDouble() != 0;
    }
}

// A DateTime field gives its date part. Any other value must read as a Date key, else the result
// is an invalid QDate.
QDate Field::asDate() const
{
    const QVariant v = m_dataset->d->current(m_index);
    if (v.isNull())
        return QDate();
    if (info().type == FieldType::DateTime)
        return v.toDateTime().date();
    qint64 key = 0;
    return Temporal::keyOf(v, FieldType::Date, &key) ? Temporal::dateOf(key) : QDate();
}

// Gives an invalid QTime when the stored value does not read as a time key; asDateTime below
// behaves the same way for date-times.
QTime Field::asTime() const
{
    const QVariant v = m_dataset->d->current(m_index);
    if (v.isNull())
        return QTime();
    qint64 key = 0;
    return Temporal::keyOf(v, FieldType::Time, &key) ? Temporal::timeOf(key) : QTime();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = m_dataset->d->current(m_index);
    if (v.isNull())
        return QDateTime();
    qint64 key = 0;
    return Temporal::keyOf(v, FieldType::DateTime, &key) ? Temporal::dateTimeOf(key) : QDateTime();
}

QByteArray Field::asBytes() const
{
    const QVariant v = m_dataset->d->current(m_index);
    return v.isNull() ? QByteArray() : v.toByteArray();
}

// Assignments go through Dataset::setValue; clear() hands the same path a null QVariant.
void Field::setValue(const QVariant &value) { m_dataset->setValue(m_index, value); }

void Field::clear() { m_dataset->setValue(m_index, QVariant()); }
