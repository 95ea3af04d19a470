#pragma once
#include "store/field_info.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <vector>

// The values of one field for every stored row, in one typed vector per column plus a null
// bitmap: a 100,000-row query costs a few bytes per value, not a QVariant per cell.
// Text is kept as Latin-1 bytes until a value needs more, then the column turns to UTF-16.
// Changed text is appended (the old bytes stay until the next read), so rows never move.
class ColumnStore {
public:
    explicit ColumnStore(FieldType type = FieldType::String) : m_type(type) {}

    FieldType type() const { return m_type; }
    int size() const { return int(m_nulls.size()); }
    void reserve(int rows);
    // Room for `chars` characters of text in all, so that a large read does not regrow.
    void reserveText(size_t chars);
    size_t textChars() const { return m_isWide ? m_wide.size() : m_narrow.size(); }
    void clear();

    // Appends a row; `value` is already of the column's type, or null.
    void append(const QVariant &value);
    void appendNull();
    // Fast paths for the reader.
    void appendInt(qint64 v) { m_nulls.push_back(false); m_ints.push_back(v); }
    void appendDouble(double v) { m_nulls.push_back(false); m_reals.push_back(v); }
    void appendText(QStringView text);
    void appendLatin1(const char *data, qsizetype size);
    void appendBytes(const QByteArray &bytes) { m_nulls.push_back(false); m_bytes.push_back(bytes); }

    void set(int row, const QVariant &value);
    void popBack();

    bool isNull(int row) const { return m_nulls[size_t(row)]; }
    QVariant value(int row) const;            // typed; QVariant() for NULL
    qint64 intAt(int row) const { return m_ints[size_t(row)]; }     // Integer, Bool, Date, Time, DateTime keys
    double realAt(int row) const { return m_reals[size_t(row)]; }   // Double
    double number(int row) const;             // any kind; NULL and non-numbers 0
    QString text(int row) const;              // as Field::asString(); "" for NULL
    QStringView textView(int row, QString &scratch) const;
    // Orders two rows: NULL first, numbers and dates by value, text ignoring case.
    int compare(int a, int b) const;
    // A number that orders rows like compare() where it differs (equal numbers say nothing):
    // the value itself for numbers and dates, the first eight letters for text.
    quint64 sortPrefix(int row) const;
    // Memory held by the values (for the benchmark's resident figure).
    size_t bytesUsed() const;

private:
    void widen();
    void putText(size_t row, QStringView text, bool append);
    FieldType m_type;
    std::vector<bool> m_nulls;
    std::vector<qint64> m_ints;
    std::vector<double> m_reals;
    std::vector<char> m_narrow;           // Latin-1 text of all rows
    std::vector<char16_t> m_wide;         // used instead once a value is not Latin-1
    bool m_isWide = false;
    std::vector<quint32> m_start, m_length;
    std::vector<QByteArray> m_bytes;
};

// Formats a double as the program shows plain numbers: shortest text, no exponent for
// everyday amounts ("1500", "4.83", "0.0001").
QString numberText(double v);
