/*
 * Stores one field's values column-wise: one bit per row for NULL plus one typed vector chosen by
 * the FieldType, holding integers (also Bool and Temporal keys), doubles, QByteArrays, or text
 * kept as offsets and lengths into one shared character buffer. Appends and set keep the vector
 * the type uses as long as m_nulls, so a row index means the same slot in both. value, text,
 * number, compare and sortPrefix turn a slot back into the program's forms. Text starts as one
 * byte per character and the whole buffer switches to UTF-16 the first time a value outside
 * Latin-1 arrives.
 */
#include "store/column_store.h"

#include "store/temporal.h"

#include <array>
#include <cstring>
#include <cmath>

namespace {

// Lower-case of each Latin-1 character, for comparing text without regard to case.
const std::array<unsigned char, 256> &latin1Fold()
{
    // Built once on first use; a character whose lower case lies outside Latin-1 maps to itself,
    // so every entry stays one byte.
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const char16_t lower = QChar(char16_t(i)).toLower().unicode();
            t[size_t(i)] = lower < 256 ? static_cast<unsigned char>(lower) : static_cast<unsigned char>(i);
        }
        return t;
    }();
    return table;
}

bool isLatin1(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

} // namespace

QString numberText(double v)
{
    // Whole values under 1e15 print as integers, so 1500.0 gives "1500" and -0.0 gives "0";
    // anything else, such as 4.83 or NaN, uses up to 15 significant digits.
    if (std::isfinite(v) && std::fabs(v) < 1e15 && v == std::trunc(v))
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

// Only the vector the column's type uses grows with the rows; text characters are reserved
// separately through reserveText.
void ColumnStore::reserve(int rows)
{
    m_nulls.reserve(size_t(rows));
    switch (m_type) {
    case FieldType::Double: m_reals.reserve(size_t(rows)); break;
    case FieldType::String: m_start.reserve(size_t(rows)); m_length.reserve(size_t(rows)); break;
    case FieldType::Bytes: m_bytes.reserve(size_t(rows)); break;
    default: m_ints.reserve(size_t(rows)); break;
    }
}

void ColumnStore::reserveText(size_t chars)
{
    if (m_isWide)
        m_wide.reserve(chars);
    else
        m_narrow.reserve(chars);
}

// Replaces every vector with an empty one, releasing its memory, and keeps only the type; a wide
// column becomes narrow again.
void ColumnStore::clear()
{
    *this = ColumnStore(m_type);
}

// A NULL row still gets a placeholder in its typed vector so that row indexes stay aligned across
// the vectors.
void ColumnStore::appendNull()
{
    m_nulls.push_back(true);
    switch (m_type) {
    case FieldType::Double: m_reals.push_back(0); break;
    case FieldType::String: m_start.push_back(0); m_length.push_back(0); break;
    case FieldType::Bytes: m_bytes.emplace_back(); break;
    default: m_ints.push_back(0); break;
    }
}

void ColumnStore::widen()
{
    // The assign only sizes the wide buffer; the loop rewrites each unit through unsigned char
    // because a char above 0x7F would otherwise convert as a negative value. Offsets stay valid
    // because one byte becomes one unit.
    m_wide.assign(m_narrow.begin(), m_narrow.end());
    for (size_t i = 0; i < m_narrow.size(); ++i)
        m_wide[i] = char16_t(static_cast<unsigned char>(m_narrow[i]));
    // Swapping with an empty vector frees the narrow buffer's memory, which clearing it would
    // keep.
    std::vector<char>().swap(m_narrow);
    m_isWide = true;
}

void ColumnStore::putText(size_t row, QStringView text, bool append)
{
    // Widening comes before start is read so that the offset refers to the buffer the text is
    // written into.
    if (!m_isWide && !isLatin1(text))
        widen();
    const quint32 start = quint32(m_isWide ? m_wide.size() : m_narrow.size());
    if (m_isWide) {
        m_wide.insert(m_wide.end(), text.utf16(), text.utf16() + text.size());
    } else {
        for (QChar c : text)
            m_narrow.push_back(static_cast<char>(c.unicode()));
    }
    // On append the row gets new offset entries; on set the row's entries are pointed at the newly
    // appended characters and the old ones stay unused in the buffer.
    if (append) {
        m_start.push_back(start);
        m_length.push_back(quint32(text.size()));
    } else {
        m_start[row] = start;
        m_length[row] = quint32(text.size());
    }
}

void ColumnStore::appendText(QStringView text)
{
    m_nulls.push_back(false);
    putText(0, text, true);
}

// Every byte is a Latin-1 character, so no widening is needed: a narrow column copies the bytes
// and a wide one turns each byte into one UTF-16 unit.
void ColumnStore::appendLatin1(const char *data, qsizetype size)
{
    m_nulls.push_back(false);
    const quint32 start = quint32(m_isWide ? m_wide.size() : m_narrow.size());
    if (m_isWide) {
        for (qsizetype i = 0; i < size; ++i)
            m_wide.push_back(char16_t(static_cast<unsigned char>(data[i])));
    } else {
        m_narrow.insert(m_narrow.end(), data, data + size);
    }
    m_start.push_back(start);
    m_length.push_back(quint32(size));
}

void ColumnStore::append(const QVariant &value)
{
    if (value.isNull()) {
        appendNull();
        return;
    }
    switch (m_type) {
    case FieldType::Integer: appendInt(value.toLongLong()); break;
    case FieldType::Bool: appendInt(value.toBool() ? 1 : 0); break;
    case FieldType::Double: appendDouble(value.toDouble()); break;
    case FieldType::String: appendText(value.toString()); break;
    case FieldType::Bytes: appendBytes(value.toByteArray()); break;
    // Dates, times and date-times are stored as integer keys from Temporal::keyOf; a value it
    // cannot convert is stored as NULL.
    default: {
        qint64 key = 0;
        if (Temporal::keyOf(value, m_type, &key))
            appendInt(key);
        else
            appendNull();
    }
    }
}

void ColumnStore::set(int row, const QVariant &value)
{
    const size_t r = size_t(row);
    if (value.isNull()) {
        // Only Bytes releases its old payload on NULL; the other vectors keep the stale value,
        // which the null bit hides from every reader.
        m_nulls[r] = true;
        if (m_type == FieldType::Bytes)
            m_bytes[r] = QByteArray();
        return;
    }
    m_nulls[r] = false;
    switch (m_type) {
    case FieldType::Integer: m_ints[r] = value.toLongLong(); break;
    case FieldType::Bool: m_ints[r] = value.toBool() ? 1 : 0; break;
    case FieldType::Double: m_reals[r] = value.toDouble(); break;
    case FieldType::String: putText(r, value.toString(), false); break;
    case FieldType::Bytes: m_bytes[r] = value.toByteArray(); break;
    default: {
        qint64 key = 0;
        if (Temporal::keyOf(value, m_type, &key))
            m_ints[r] = key;
        else
            m_nulls[r] = true;
    }
    }
}

// The removed row's text characters stay in the buffer; only its offset and length go.
void ColumnStore::popBack()
{
    m_nulls.pop_back();
    switch (m_type) {
    case FieldType::Double: m_reals.pop_back(); break;
    case FieldType::String: m_start.pop_back(); m_length.pop_back(); break;
    case FieldType::Bytes: m_bytes.pop_back(); break;
    default: m_ints.pop_back(); break;
    }
}

QVariant ColumnStore::value(int row) const
{
    if (isNull(row))
        return QVariant();
    const size_t r = size_t(row);
    switch (m_type) {
    case FieldType::Integer: return QVariant(qlonglong(m_ints[r]));
    case FieldType::Bool: return QVariant(m_ints[r] != 0);
    case FieldType::Double: return QVariant(m_reals[r]);
    case FieldType::String: return QVariant(text(row));
    case FieldType::Bytes: return QVariant(m_bytes[r]);
    default: return Temporal::variantOf(m_ints[r], m_type);
    }
}

double ColumnStore::number(int row) const
{
    if (isNull(row))
        return 0;
    const size_t r = size_t(row);
    switch (m_type) {
    case FieldType::Integer:
    case FieldType::Bool: return double(m_ints[r]);
    case FieldType::Double: return m_reals[r];
    case FieldType::String: {
        QString scratch;
        bool ok = false;
        // Text is parsed after trimming, so " 12.5 " gives 12.5 and "abc" gives 0.
        const double v = textView(row, scratch).trimmed().toDouble(&ok);
        return ok ? v : 0;
    }
    default: return 0;
    }
}

// Narrow text is expanded into scratch and the view points into it, so scratch must outlive the
// view; a wide view points into m_wide and holds only until the column grows again. NULL text
// gives a null view.
QStringView ColumnStore::textView(int row, QString &scratch) const
{
    const size_t r = size_t(row);
    if (m_type == FieldType::String) {
        if (m_nulls[r])
            return QStringView();
        const quint32 start = m_start[r], length = m_length[r];
        if (m_isWide)
            return QStringView(m_wide.data() + start, qsizetype(length));
        scratch.resize(length);
        QChar *out = scratch.data();
        const char *in = m_narrow.data() + start;
        for (quint32 i = 0; i < length; ++i)
            out[i] = QChar(char16_t(static_cast<unsigned char>(in[i])));
        return scratch;
    }
    scratch = text(row);
    return scratch;
}

QString ColumnStore::text(int row) const
{
    if (isNull(row))
        return QString();
    const size_t r = size_t(row);
    switch (m_type) {
    case FieldType::Integer: return QString::number(m_ints[r]);
    case FieldType::Bool: return m_ints[r] ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Double: return numberText(m_reals[r]);
    case FieldType::String:
        if (m_isWide)
            return QString(reinterpret_cast<const QChar *>(m_wide.data() + m_start[r]), qsizetype(m_length[r]));
        return QString::fromLatin1(m_narrow.data() + m_start[r], qsizetype(m_length[r]));
    // Byte values are shown as Base64 text.
    case FieldType::Bytes: return QString::fromLatin1(m_bytes[r].toBase64());
    default: return Temporal::text(m_ints[r], m_type);
    }
}

int ColumnStore::compare(int a, int b) const
{
    const bool na = isNull(a), nb = isNull(b);
    // NULL sorts before any value and equals another NULL.
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const size_t ra = size_t(a), rb = size_t(b);
    switch (m_type) {
    case FieldType::Double:
        return m_reals[ra] < m_reals[rb] ? -1 : (m_reals[rb] < m_reals[ra] ? 1 : 0);
    case FieldType::String: {
        const quint32 la = m_length[ra], lb = m_length[rb];
        if (m_isWide) {
            const QStringView va(m_wide.data() + m_start[ra], qsizetype(la));
            const QStringView vb(m_wide.data() + m_start[rb], qsizetype(lb));
            return va.compare(vb, Qt::CaseInsensitive);
        }
        // Narrow text compares folded bytes and returns their difference, not only -1 or 1; when
        // one text is a prefix of the other the shorter comes first, so "ab" precedes "AB C".
        const auto &fold = latin1Fold();
        const unsigned char *pa = reinterpret_cast<const unsigned char *>(m_narrow.data()) + m_start[ra];
        const unsigned char *pb = reinterpret_cast<const unsigned char *>(m_narrow.data()) + m_start[rb];
        const quint32 n = la < lb ? la : lb;
        for (quint32 i = 0; i < n; ++i) {
            const int d = int(fold[pa[i]]) - int(fold[pb[i]]);
            if (d)
                return d;
        }
        return la < lb ? -1 : (la > lb ? 1 : 0);
    }
    case FieldType::Bytes: {
        const int c = m_bytes[ra].compare(m_bytes[rb]);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default:
        return m_ints[ra] < m_ints[rb] ? -1 : (m_ints[rb] < m_ints[ra] ? 1 : 0);
    }
}

quint64 ColumnStore::sortPrefix(int row) const
{
    const size_t r = size_t(row);
    // Non-null rows always return at least 1, so the NULL prefix of 0 sorts first.
    if (m_nulls[r])
        return 0;
    switch (m_type) {
    case FieldType::Double: {
        // IEEE order as unsigned: flip all bits of negatives, the sign bit of positives.
        quint64 bits;
        // -0.0 becomes 0.0 so both zeros get one key. Worked: 1.0 has bits 0x3FF0000000000000 and
        // becomes 0xBFF0000000000000, while -1.0 (0xBFF0000000000000) is inverted to
        // 0x400FFFFFFFFFFFFF, which is smaller.
        const double v = m_reals[r] == 0 ? 0.0 : m_reals[r];
        std::memcpy(&bits, &v, sizeof bits);
        bits = (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
        return bits == 0 ? 1 : bits;
    }
    case FieldType::String: {
        // Every wide text gets the same prefix, leaving the whole order to compare().
        if (m_isWide)
            return 1;
        const auto &fold = latin1Fold();
        const unsigned char *p = reinterpret_cast<const unsigned char *>(m_narrow.data()) + m_start[r];
        const quint32 n = m_length[r] < 8 ? m_length[r] : 8;
        quint64 key = 0;
        // Packs the first eight folded bytes big-endian, padding with zeros: "Ana" gives
        // 'a','n','a' and five zero bytes, which orders before "Anabel".
        for (quint32 i = 0; i < 8; ++i)
            key = (key << 8) | (i < n ? fold[p[i]] : 0);
        return key;
    }
    case FieldType::Bytes:
        return 1;
    default:
        // Flipping the sign bit turns signed order into unsigned order; the OR with 1 keeps the
        // key above NULL's 0 but merges neighbours such as 2 and 3, which compare() then
        // separates.
        return (quint64(m_ints[r]) ^ (quint64(1) << 63)) | 1;
    }
}

size_t ColumnStore::bytesUsed() const
{
    // An estimate from capacities: one bit per null slot, eight bytes per integer or double, two
    // per wide character, four per offset or length.
    size_t n = m_nulls.capacity() / 8 + m_ints.capacity() * 8 + m_reals.capacity() * 8
               + m_narrow.capacity() + m_wide.capacity() * 2 + (m_start.capacity() + m_length.capacity()) * 4;
    for (const QByteArray &b : m_bytes)
        n += sizeof(QByteArray) + size_t(b.capacity());
    return n;
}
