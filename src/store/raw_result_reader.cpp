/*
 * Reads a query's result straight from the MySQL client library under an open Qt SQL connection.
 * stream() borrows the driver's native MYSQL handle, sends the statement, reads rows one at a time
 * with mysql_use_result and parses each text-protocol value into its column's ColumnStore.
 * typeOf() and fieldInfo() map server and Qt types onto the same FieldType kinds, and describe()
 * builds FieldInfo for both, so either way of reading gives matching field descriptions. Dates and
 * times are stored as integer keys: julian day, ms of day, or day times Temporal::msPerDay plus
 * ms.
 */
#include "store/raw_result_reader.h"

#include "store/db_connection.h"
#include "store/temporal.h"
#include "store/user_error.h"

#include <QDate>
#include <QFile>
#include <QSqlDriver>

#include <mysql.h>

#include <charconv>
#include <ctime>
#include <limits>
#include <memory>

namespace {

// Parses exactly n ASCII digits; any other character gives -1, which the callers check, and n = 0
// gives 0.
int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// "YYYY-MM-DD"; false for the zero date and anything else that is not a date.
bool parseDate(const char *p, unsigned long n, qint64 *julian)
{
    // Fixed positions: year 0-3, month 5-6, day 8-9; a digit failure gives -1, caught by the year
    // test or QDate validity, and the zero date fails on year 0.
    if (n < 10 || p[4] != '-' || p[7] != '-')
        return false;
    const int y = digits(p, 4), m = digits(p + 5, 2), d = digits(p + 8, 2);
    const QDate date(y, m, d);
    if (y <= 0 || !date.isValid())
        return false;
    *julian = date.toJulianDay();
    return true;
}

// "[-]HH:MM:SS[.ffffff]" (hours may exceed 24 in a TIME column).
bool parseTime(const char *p, unsigned long n, qint64 *ms)
{
    bool negative = false;
    if (n && *p == '-') {
        negative = true;
        ++p;
        --n;
    }
    // Hours have no fixed width, so the first colon fixes where minutes (colon+1) and seconds
    // (colon+4) sit; six characters from the colon on are required.
    const char *colon = static_cast<const char *>(memchr(p, ':', n));
    if (!colon || n < size_t(colon - p) + 6)
        return false;
    const int hLen = int(colon - p);
    const int h = digits(p, hLen), m = digits(colon + 1, 2), s = digits(colon + 4, 2);
    if (h < 0 || m < 0 || s < 0 || colon[3] != ':')
        return false;
    int frac = 0;
    const unsigned long used = unsigned(hLen) + 6;
    // Only three fraction digits count, padded to milliseconds and truncated beyond: 12:30:00.25
    // gives hLen 2, fd 2, frac 25 then 250, and v = (43200 + 1800) * 1000 + 250 = 45000250. A
    // non-digit fraction gives 0, not a failure.
    if (n > used + 1 && colon[6] == '.') {
        const int fd = int(std::min<unsigned long>(3, n - used - 1));
        frac = digits(colon + 7, fd);
        for (int i = fd; i < 3; ++i)
            frac *= 10;
        if (frac < 0)
            frac = 0;
    }
    const qint64 v = (qint64(h) * 3600 + m * 60 + s) * 1000 + frac;
    *ms = negative ? -v : v;
    return true;
}

bool parseDateTime(const char *p, unsigned long n, qint64 *key)
{
    qint64 day = 0, ms = 0;
    if (!parseDate(p, n, &day))
        return false;
    // The time starts after the date and one separator; a value of 11 characters or fewer reads as
    // midnight of that day.
    if (n > 11 && !parseTime(p + 11, n - 11, &ms))
        return false;
    *key = day * Temporal::msPerDay + ms;
    return true;
}

bool isAscii(const char *p, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

// One row of text-protocol values into the column stores.
void appendRow(const MYSQL_ROW row, const unsigned long *len, const std::vector<FieldType> &types,
               std::vector<ColumnStore> &columns)
{
    // Values go by position: types and columns hold one entry per result column, in the order the
    // fields were described.
    for (size_t i = 0; i < types.size(); ++i) {
        ColumnStore &c = columns[i];
        const char *p = row[i];
        // SQL NULL arrives as a null pointer, unlike an empty string, which has a pointer and
        // length 0.
        if (!p) {
            c.appendNull();
            continue;
        }
        const unsigned long l = len[i];
        switch (types[i]) {
        case FieldType::Integer: {
            qint64 v = 0;
            const auto r = std::from_chars(p, p + l, v);
            if (r.ec == std::errc()) {
                c.appendInt(v);
            } else {
                double d = 0;   // an unsigned value beyond qint64, say
                std::from_chars(p, p + l, d);
                c.appendInt(qint64(d));
            }
            break;
        }
        case FieldType::Double: {
            double v = 0;
            // A text that does not parse leaves v at 0, so the column gets 0 rather than NULL.
            std::from_chars(p, p + l, v);
            c.appendDouble(v);
            break;
        }
        case FieldType::String:
            // ASCII bytes read the same in Latin-1 and UTF-8, so the cheaper Latin-1 append gives
            // the same text; anything else is decoded as UTF-8.
            if (isAscii(p, l))
                c.appendLatin1(p, qsizetype(l));
            else
                c.appendText(QString::fromUtf8(p, qsizetype(l)));
            break;
        case FieldType::Bytes: c.appendBytes(QByteArray(p, qsizetype(l))); break;
        case FieldType::Date: {
            qint64 k;
            // A value that does not parse, the zero date among them, is stored as NULL.
            parseDate(p, l, &k) ? c.appendInt(k) : c.appendNull();
            break;
        }
        case FieldType::Time: {
            qint64 k;
            parseTime(p, l, &k) ? c.appendInt(k) : c.appendNull();
            break;
        }
        case FieldType::DateTime: {
            qint64 k;
            parseDateTime(p, l, &k) ? c.appendInt(k) : c.appendNull();
            break;
        }
        // Empty text or a leading '0' is false, anything else true.
        case FieldType::Bool: c.appendInt(l && *p != '0'); break;
        }
    }
}

// The kinds the Qt driver gives each server type, so that both ways of reading agree.
FieldType typeOf(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_BIT:
        return FieldType::Integer;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return FieldType::Double;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return FieldType::Date;
    case MYSQL_TYPE_TIME:   // hours run past 24: kept as the server writes it
        return FieldType::String;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return FieldType::DateTime;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
        // Binary-flagged strings and blobs become bytes; their text counterparts carry no flag and
        // stay strings.
        return (f.flags & BINARY_FLAG) ? FieldType::Bytes : FieldType::String;
    default:
        return FieldType::String;
    }
}

// TEXT columns arrive as the BLOB types without the binary flag.
bool isLongText(int serverType, FieldType type)
{
    return type == FieldType::String
           && (serverType == MYSQL_TYPE_BLOB || serverType == MYSQL_TYPE_TINY_BLOB
               || serverType == MYSQL_TYPE_MEDIUM_BLOB || serverType == MYSQL_TYPE_LONG_BLOB);
}

FieldInfo describe(const QString &name, FieldType type, qint64 length, int precision, bool autoValue,
                   bool longText)
{
    FieldInfo info;
    info.name = name;
    info.type = type;
    // The connection speaks utf8mb4: the server reports text lengths in bytes of 4. Lengths
    // past the int range (LONGTEXT) say nothing useful: unknown.
    if (length < 0 || length > std::numeric_limits<int>::max())
        length = 0;
    info.size = type == FieldType::String ? int(length / 4) : int(length);
    // The server gives FLOAT and DOUBLE, whose decimals are not fixed, 31 decimals.
    constexpr int notFixedDecimals = 31;
    // Example: a VARCHAR(50) reported as 200 bytes gets size 50; a DECIMAL(10,2) keeps 2 decimals,
    // while a FLOAT reported with 31 gets -1.
    info.decimals = type == FieldType::Double && precision < notFixedDecimals ? precision : -1;
    info.autoValue = autoValue;
    info.longText = longText;
    return info;
}

using Result = std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES *)>;

// A procedure call leaves a status result after its rows; the connection must be clear of it
// before the driver sends its next statement.
void discardFurtherResults(MYSQL *mysql, Result &result)
{
    // The current result is freed first; then each further queued result is stored and dropped
    // until none is left or advancing fails.
    result.reset();
    while (mysql_more_results(mysql) && mysql_next_result(mysql) == 0) {
        if (MYSQL_RES *more = mysql_store_result(mysql))
            mysql_free_result(more);
    }
}

[[noreturn]] void serverError(MYSQL *mysql)
{
    // Throws the exception DbConnection::serverError builds from the client library's message for
    // the last failure.
    throw DbConnection::serverError(QString::fromUtf8(mysql_error(mysql)));
}

} // namespace

namespace RawResultReader {

// Maps the Qt driver's value type onto FieldType; every unlisted type, QString among them, reads
// as String, and Bool counts as Integer.
FieldInfo fieldInfo(const QSqlField &f)
{
    FieldType type = FieldType::String;
    switch (f.metaType().id()) {
    case QMetaType::Bool:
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
    case QMetaType::ULongLong: type = FieldType::Integer; break;
    case QMetaType::Double:
    case QMetaType::Float: type = FieldType::Double; break;
    case QMetaType::QDate: type = FieldType::Date; break;
    case QMetaType::QTime: type = FieldType::Time; break;
    case QMetaType::QDateTime: type = FieldType::DateTime; break;
    case QMetaType::QByteArray: type = FieldType::Bytes; break;
    default: break;
    }
    // The Qt driver keeps the server's type number.
    return describe(f.name(), type, f.length(), f.precision(), f.isAutoValue(), isLongText(f.typeID(), type));
}

bool stream(const QSqlDatabase &db, const QString &sql, QList<FieldInfo> &fields,
            std::vector<ColumnStore> &columns, int *rows)
{
    // Only an open MySQL connection whose native handle is a MYSQL pointer is read here; anything
    // else gives false before a statement is sent, leaving fields, columns and rows as they were.
    const QSqlDriver *driver = db.driver();
    if (!db.isOpen() || !driver || driver->dbmsType() != QSqlDriver::MySqlServer)
        return false;
    const QVariant handle = driver->handle();
    // The QVariant's payload is reinterpreted as a MYSQL pointer only when its registered type
    // name is one of these two.
    if (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0)
        return false;
    MYSQL *mysql = *static_cast<MYSQL *const *>(handle.constData());
    if (!mysql)
        return false;

    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        serverError(mysql);
    // Outputs are cleared only once the statement is accepted, so a rejected statement leaves them
    // untouched; a failure while fetching throws with them partly filled.
    fields.clear();
    columns.clear();
    *rows = 0;
    // mysql_use_result hands rows over as they are fetched instead of buffering them all, so the
    // result must be consumed or freed before the connection can send again.
    Result result(mysql_use_result(mysql), mysql_free_result);
    if (!result) {
        // No result set: a non-zero field count means rows were expected and reading them failed;
        // zero means a statement that returns none.
        if (mysql_field_count(mysql) != 0)
            serverError(mysql);
        discardFurtherResults(mysql, result);
        return true;   // a statement without rows
    }

    const unsigned int n = mysql_num_fields(result.get());
    const MYSQL_FIELD *described = mysql_fetch_fields(result.get());
    std::vector<FieldType> types;
    for (unsigned int i = 0; i < n; ++i) {
        const MYSQL_FIELD &f = described[i];
        const FieldType type = typeOf(f);
        fields << describe(QString::fromUtf8(f.name, f.name_length), type, qint64(f.length), int(f.decimals),
                           (f.flags & AUTO_INCREMENT_FLAG) != 0, isLongText(f.type, type));
        columns.emplace_back(type);
        types.push_back(type);
    }
    int count = 0;
    // mysql_fetch_row returns null both at the end and on a broken transfer; mysql_errno below
    // tells them apart.
    while (MYSQL_ROW row = mysql_fetch_row(result.get())) {
        appendRow(row, mysql_fetch_lengths(result.get()), types, columns);
        ++count;
    }
    if (mysql_errno(mysql) != 0)   // the transfer broke off
        serverError(mysql);
    *rows = count;
    discardFurtherResults(mysql, result);
    return true;
}

void settleTimeZone()
{
    // The lambda runs once per process, on the first call, as C++ guarantees for a function-local
    // static. When TZ is unset or empty and /etc/localtime exists, TZ is pointed at that file and
    // tzset() makes the C library's local-time functions reread it.
    static const bool done = [] {
        if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime"))) {
            qputenv("TZ", ":/etc/localtime");
            tzset();
        }
        return true;
    }();
    Q_UNUSED(done);
}

}
