#include "store/raw_result_reader.h"

#include "store/temporal.h"

#include <QDate>
#include <QFile>
#include <QSqlDriver>
#include <QSqlResult>

#include <charconv>
#include <ctime>
#include <dlfcn.h>

namespace {

// The few entry points of the MySQL/MariaDB client library we call, found in the copy the
// Qt driver already loaded.
struct ClientLibrary {
    using Row = char **;
    Row (*fetchRow)(void *) = nullptr;
    unsigned long *(*fetchLengths)(void *) = nullptr;
    unsigned int (*numFields)(void *) = nullptr;
    bool ok = false;

    static const ClientLibrary &get()
    {
        static const ClientLibrary lib = [] {
            ClientLibrary l;
            for (const char *name : {"libmariadb.so.3", "libmysqlclient.so.21", "libmysqlclient.so.18"}) {
                void *h = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
                if (!h)
                    continue;
                l.fetchRow = reinterpret_cast<Row (*)(void *)>(dlsym(h, "mysql_fetch_row"));
                l.fetchLengths = reinterpret_cast<unsigned long *(*)(void *)>(dlsym(h, "mysql_fetch_lengths"));
                l.numFields = reinterpret_cast<unsigned int (*)(void *)>(dlsym(h, "mysql_num_fields"));
                l.ok = l.fetchRow && l.fetchLengths && l.numFields;
                if (l.ok)
                    break;
            }
            return l;
        }();
        return lib;
    }
};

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
    const char *colon = static_cast<const char *>(memchr(p, ':', n));
    if (!colon || n < size_t(colon - p) + 6)
        return false;
    const int hLen = int(colon - p);
    const int h = digits(p, hLen), m = digits(colon + 1, 2), s = digits(colon + 4, 2);
    if (h < 0 || m < 0 || s < 0 || colon[3] != ':')
        return false;
    int frac = 0;
    const unsigned long used = unsigned(hLen) + 6;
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

} // namespace

namespace RawResultReader {

void settleTimeZone()
{
    static const bool done = [] {
        if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime"))) {
            qputenv("TZ", ":/etc/localtime");
            tzset();
        }
        return true;
    }();
    Q_UNUSED(done);
}

bool read(QSqlQuery &query, const std::vector<FieldType> &types, std::vector<ColumnStore> &columns, int *rows)
{
    const ClientLibrary &lib = ClientLibrary::get();
    if (!lib.ok || !query.driver() || query.driver()->dbmsType() != QSqlDriver::MySqlServer)
        return false;
    const QVariant handle = query.result()->handle();
    if (qstrcmp(handle.typeName(), "MYSQL_RES*") != 0 && qstrcmp(handle.typeName(), "st_mysql_res*") != 0)
        return false;
    void *result = *static_cast<void *const *>(handle.constData());
    if (!result || lib.numFields(result) != types.size())
        return false;

    const size_t n = types.size();
    const int expected = query.size();
    constexpr int sampleRows = 512;
    int count = 0;
    while (char **row = lib.fetchRow(result)) {
        if (count == sampleRows && expected > 4 * sampleRows) {
            // Size the text buffers from the first rows instead of doubling them as they fill.
            for (size_t i = 0; i < n; ++i)
                if (types[i] == FieldType::String)
                    columns[i].reserveText(columns[i].textChars() * size_t(expected) / sampleRows * 11 / 10);
        }
        const unsigned long *len = lib.fetchLengths(result);
        for (size_t i = 0; i < n; ++i) {
            ColumnStore &c = columns[i];
            const char *p = row[i];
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
                std::from_chars(p, p + l, v);
                c.appendDouble(v);
                break;
            }
            case FieldType::String:
                if (isAscii(p, l))
                    c.appendLatin1(p, qsizetype(l));
                else
                    c.appendText(QString::fromUtf8(p, qsizetype(l)));
                break;
            case FieldType::Bytes: c.appendBytes(QByteArray(p, qsizetype(l))); break;
            case FieldType::Date: {
                qint64 k;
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
            case FieldType::Bool: c.appendInt(l && *p != '0'); break;
            }
        }
        ++count;
    }
    *rows = count;
    return true;
}

}
