/*
 * Reads a workbook or a delimited text file into a grid of text rows, all of the same width, and
 * raises UserError for anything unreadable. For .xlsx, ZipArchive loads the whole archive and
 * indexes its directory, and its parts are inflated on demand with size ceilings. readXlsx then
 * finds the first sheet through the workbook and its relationships, and loads the shared texts and
 * the style kinds. It walks the sheet's cells into a sparse map, turning numbers, dates and times
 * into text, and lays the map out as rows. readCsv decodes the bytes, picks the separator from the
 * first line and parses quoted fields by hand. readTableFile chooses between the two readers by
 * suffix.
 */
#include "reports/engine/table_reader.h"

#include "store/file_errors.h"
#include "store/spreadsheet_text.h"
#include "store/user_error.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cmath>

namespace {

// Ceilings no real workbook of this program reaches: the sheet's own limits, and sizes that
// keep a hostile file from exhausting memory.
constexpr qint64 kMaxFileBytes = 256LL << 20;
// The part ceiling is 512 MB. Below it, a part may grow to 100 times its compressed size, but
// never less than 16 MB (see inflated).
constexpr qint64 kMaxPartBytes = 512LL << 20;
constexpr qint64 kRatioFloorBytes = 16LL << 20;
constexpr qint64 kMaxRatio = 100;
// kMaxCells limits the laid-out grid of rows times columns, not the number of cells actually
// present.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;   // A to XFD
constexpr qint64 kMaxCells = 5000000;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void notASpreadsheet(const QString &path, const QString &why, const QString &details = QString())
{
    throw UserError(QStringLiteral("No se pudo leer el libro %1: %2.").arg(shown(path), why), details);
}

// ---- .xlsx ----

// The parts of a zip archive, read whole: an .xlsx is small, and reading it at once keeps
// this free of a zip library (the one QuaZip carries clashes with the .xlsx writer's).
class ZipArchive {
public:
    // The search runs backwards from 22 bytes before the end, the record's fixed length, over at
    // most 65535 more bytes for its comment. A file shorter than 22 bytes skips the loop and is
    // refused. Each directory entry is a fixed 46-byte part plus its name, extra field and
    // comment, and all three lengths are added to reach the next one. A repeated name overwrites
    // the earlier entry in m_entries.
    ZipArchive(const QString &path) : m_path(path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw UserError(unreadableFileText(path), file.errorString());
        if (file.size() > kMaxFileBytes)
            notASpreadsheet(path, QStringLiteral("pesa más de %1 MB, demasiado para un libro de datos").arg(kMaxFileBytes >> 20));
        m_bytes = file.readAll();
        // The end-of-directory record is within the last 64 KB (its comment is at most that long).
        qsizetype end = -1;
        for (qsizetype i = m_bytes.size() - 22; i >= 0 && i >= m_bytes.size() - 22 - 65535; --i)
            if (u32(i) == 0x06054b50) {
                end = i;
                break;
            }
        if (end < 0)
            notASpreadsheet(path, QStringLiteral("no es un libro .xlsx"));
        // end is at most size - 22, so reading u16(end + 10) and u32(end + 16) stays within the
        // bytes.
        const quint32 entries = u16(end + 10);
        qsizetype at = u32(end + 16);
        for (quint32 n = 0; n < entries; ++n) {
            if (at + 46 > m_bytes.size() || u32(at) != 0x02014b50)
                notASpreadsheet(path, QStringLiteral("el índice del archivo está dañado"));
            Entry e;
            e.method = u16(at + 10);
            e.compressed = u32(at + 20);
            e.size = u32(at + 24);
            const int nameLength = u16(at + 28), extraLength = u16(at + 30), commentLength = u16(at + 32);
            e.localHeader = u32(at + 42);
            m_entries.insert(QString::fromUtf8(m_bytes.mid(at + 46, nameLength)), e);
            at += 46 + nameLength + extraLength + commentLength;
        }
    }

    bool contains(const QString &name) const { return m_entries.contains(name); }

    // Fails on a missing part: callers that accept a missing part test contains first. The local
    // header has its own name and extra lengths, at 26 and 28, which can differ from the
    // directory's, so the data start is computed from them. Method 0 is stored bytes and method 8
    // is deflate; anything else is refused.
    QByteArray entry(const QString &name) const
    {
        const auto it = m_entries.constFind(name);
        if (it == m_entries.constEnd())
            notASpreadsheet(m_path, QStringLiteral("falta la parte %1").arg(name));
        const Entry &e = it.value();
        const qsizetype header = e.localHeader;
        if (header + 30 > m_bytes.size() || u32(header) != 0x04034b50)
            notASpreadsheet(m_path, QStringLiteral("la parte %1 está dañada").arg(name));
        const qsizetype data = header + 30 + u16(header + 26) + u16(header + 28);
        if (data + qsizetype(e.compressed) > m_bytes.size())
            notASpreadsheet(m_path, QStringLiteral("la parte %1 está incompleta").arg(name));
        if (e.method == 0)
            return m_bytes.mid(data, e.compressed);
        if (e.method != 8)
            notASpreadsheet(m_path, QStringLiteral("la parte %1 usa una compresión desconocida").arg(name));
        return inflated(name, data, e);
    }

private:
    struct Entry {
        quint16 method = 0;
        quint32 compressed = 0, size = 0, localHeader = 0;
    };

    // Raw deflate (no zlib header: negative window bits), inflated piece by piece. The size the
    // index declares is not trusted: the output stops at a fixed ceiling and at a ratio no real
    // workbook reaches, so a small file that inflates to gigabytes is refused at once.
    QByteArray inflated(const QString &name, qsizetype data, const Entry &e) const
    {
        // Compressed 1 MB gives a 100 MB limit, 10 KB gives the 16 MB floor, and 10 MB would give
        // 1000 MB but is capped at 512 MB.
        const qint64 limit = std::min<qint64>(kMaxPartBytes, std::max<qint64>(kRatioFloorBytes, qint64(e.compressed) * kMaxRatio));
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            notASpreadsheet(m_path, QStringLiteral("no se puede descomprimir"));
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_bytes.constData() + data));
        z.avail_in = e.compressed;
        QByteArray out;
        char chunk[64 * 1024];
        int result = Z_OK;
        while (result == Z_OK) {
            z.next_out = reinterpret_cast<Bytef *>(chunk);
            z.avail_out = sizeof chunk;
            result = inflate(&z, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END)
                break;
            const qsizetype produced = qsizetype(sizeof chunk - z.avail_out);
            // inflateEnd runs before the throw, because notASpreadsheet does not return and zlib's
            // state would otherwise be left allocated. The check comes before append, so out never
            // exceeds limit.
            if (out.size() + produced > limit) {
                inflateEnd(&z);
                notASpreadsheet(m_path, QStringLiteral("la parte %1 se descomprime en más datos de los que un libro real "
                                                       "contiene (posible archivo malicioso)").arg(name));
            }
            out.append(chunk, produced);
            // Z_OK with no output and no input left means inflate can make no more progress, so
            // the loop stops instead of spinning.
            if (result == Z_OK && produced == 0 && z.avail_in == 0)
                break;   // input ended before the stream did
        }
        inflateEnd(&z);
        // Both a complete stream and the exact size declared by the index are required; a short or
        // longer result is refused as damaged.
        if (result != Z_STREAM_END || quint64(out.size()) != e.size)
            notASpreadsheet(m_path, QStringLiteral("la parte %1 está dañada").arg(name));
        return out;
    }

    // Little-endian. Callers check the bounds first, since nothing here does.
    quint32 u16(qsizetype at) const
    {
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + at);
        return quint32(p[0]) | quint32(p[1]) << 8;
    }
    quint32 u32(qsizetype at) const { return u16(at) | u16(at + 2) << 16; }

    QString m_path;
    QByteArray m_bytes;
    QHash<QString, Entry> m_entries;
};

// The part of the first sheet: the first <sheet> of the workbook through its relationship.
QString firstSheetPart(const QByteArray &workbook, const QByteArray &rels)
{
    // Takes the attribute of the first <sheet> whose local name is "id", whatever its prefix, and
    // looks for the Relationship with that Id. If either is missing, it falls back to
    // xl/worksheets/sheet1.xml.
    QString relId;
    QXmlStreamReader wb(workbook);
    while (wb.readNextStartElement() || !wb.atEnd()) {
        if (wb.isStartElement() && wb.name() == u"sheet") {
            for (const QXmlStreamAttribute &a : wb.attributes())
                if (a.name() == u"id")
                    relId = a.value().toString();
            break;
        }
        if (!wb.isStartElement())
            wb.readNext();
    }
    if (relId.isEmpty())
        return QStringLiteral("xl/worksheets/sheet1.xml");
    QXmlStreamReader rr(rels);
    while (!rr.atEnd()) {
        rr.readNext();
        if (rr.isStartElement() && rr.name() == u"Relationship" && rr.attributes().value(QStringLiteral("Id")) == relId) {
            QString target = rr.attributes().value(QStringLiteral("Target")).toString();
            // A target starting with "/" is taken from the archive root: "/xl/worksheets/a.xml"
            // gives "xl/worksheets/a.xml". Otherwise the target is relative to xl/:
            // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml".
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

QStringList sharedStrings(const QString &path, const QByteArray &xml)
{
    // Each <si> gives one entry, in order, so a cell's shared index selects it directly. Rich-text
    // runs inside one <si> are joined into a single text.
    QStringList strings;
    if (xml.trimmed().isEmpty())
        return strings;   // no part, or an empty one: no shared texts
    QXmlStreamReader r(xml);
    QString current;
    bool inItem = false, inPhonetic = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"si") {
                inItem = true;
                current.clear();
            } else if (r.name() == u"rPh") {
                inPhonetic = true;   // reading aids of East Asian text, not the text itself
            } else if (r.name() == u"t" && inItem && !inPhonetic) {
                current += r.readElementText();
            }
        } else if (r.isEndElement()) {
            if (r.name() == u"si") {
                strings << current;
                inItem = false;
            } else if (r.name() == u"rPh") {
                inPhonetic = false;
            }
        }
    }
    if (r.hasError())
        notASpreadsheet(path, QStringLiteral("la lista de textos compartidos (xl/sharedStrings.xml) está dañada"), r.errorString());
    return strings;
}

// What a cell's number format shows: a plain number, a date (perhaps with its time) or only a
// time of day.
enum class Shown { Number, Date, Time };

Shown shownBy(QString code)
{
    // Quoted literals, bracketed sections and backslash-escaped characters are removed before the
    // letters are tested. So "dd/mm/yyyy" is Date, "hh:mm" is Time, "#,##0.00" is Number, and
    // "0\d" or "0 \"days\"" stay Number.
    code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]|\\\\.")));
    if (code.contains(QLatin1Char('d'), Qt::CaseInsensitive) || code.contains(QLatin1Char('y'), Qt::CaseInsensitive))
        return Shown::Date;
    if (code.contains(QLatin1Char('h'), Qt::CaseInsensitive) || code.contains(QLatin1Char('s'), Qt::CaseInsensitive))
        return Shown::Time;
    return Shown::Number;
}

// For each cell style index: what its number format shows.
QList<Shown> styleKinds(const QByteArray &xml)
{
    // The position of each <xf> under <cellXfs> is the style index that a cell's s attribute
    // refers to. A custom format is looked up when its <xf> is read, so only <numFmt> elements
    // that come earlier in the part take effect; unknown ids are Number.
    QHash<int, Shown> custom;
    QList<Shown> styles;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"numFmt") {
                custom.insert(r.attributes().value(QStringLiteral("numFmtId")).toInt(),
                              shownBy(r.attributes().value(QStringLiteral("formatCode")).toString()));
            } else if (r.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (r.name() == u"xf" && inCellXfs) {
                // The built-in formats: 14 to 17 and 22 dates, 18 to 21 and 45 to 47 times.
                const int id = r.attributes().value(QStringLiteral("numFmtId")).toInt();
                if ((id >= 14 && id <= 17) || id == 22)
                    styles << Shown::Date;
                else if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
                    styles << Shown::Time;
                else
                    styles << custom.value(id, Shown::Number);
            }
        } else if (r.isEndElement() && r.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    return styles;
}

// A cell reference "BC12": its 0-based column and 1-based row; false unless it is upper-case
// letters then digits, within the sheet's limits.
bool cellReference(QStringView ref, int &column, int &row)
{
    // At most three letters and eight digits are read. "BC12" gives B=2, C=3, so 2 * 26 + 3 = 55,
    // column 54 and row 12. "XFD" gives 24 * 676 + 6 * 26 + 4 = 16384, the last column. A fourth
    // letter, lower-case letters or trailing characters make it false.
    qsizetype i = 0;
    qint64 col = 0;
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z' && i < 3)
        col = col * 26 + (ref[i++].unicode() - u'A' + 1);
    if (i == 0 || col > kMaxColumns)
        return false;
    const qsizetype digits = i;
    qint64 number = 0;
    while (i < ref.size() && ref[i] >= u'0' && ref[i] <= u'9' && i - digits < 8)
        number = number * 10 + (ref[i++].unicode() - u'0');
    if (i == digits || i != ref.size() || number < 1 || number > kMaxRows)
        return false;
    column = int(col - 1);
    row = int(number);
    return true;
}

// A row number attribute "12": 1 to the sheet's last row, digits only.
int rowNumber(QStringView text)
{
    // Eight digits at most keeps the int from overflowing before the range check; "0", "+3" and
    // "12a" give -1.
    if (text.isEmpty() || text.size() > 8)
        return -1;
    int number = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number >= 1 && number <= kMaxRows ? number : -1;
}

// Text that is not a number is returned as it is, and an empty value stays empty, so the cell is
// dropped later. 0.30000000000000004 gives "0.3". 1e20 would print as "1e+20", so it is redone in
// fixed notation and its trailing zeros are cut, giving "100000000000000000000".
QString numberText(const QString &raw)
{
    bool ok = false;
    const double value = raw.toDouble(&ok);
    if (!ok)
        return raw;
    // Spreadsheets store 0.1 + 0.2 as 0.30000000000000004: 15 significant digits is what they show.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e')))
        text = QString::number(value, 'f', 10);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

// Only the fraction of the serial is used, and rounding to a whole day wraps to 00:00:00 through %
// 86400. 0.75 gives "18:00:00"; negative or non-numeric values stay raw.
QString timeText(const QString &raw)
{
    bool ok = false;
    const double serial = raw.toDouble(&ok);
    if (!ok || serial < 0)
        return raw;
    const qint64 seconds = std::llround((serial - std::floor(serial)) * 86400.0) % 86400;
    return QTime::fromMSecsSinceStartOfDay(int(seconds * 1000)).toString(QStringLiteral("HH:mm:ss"));
}

// Serial 1.25 gives "31/12/1899 06:00:00", and a whole serial gives the date alone. A fraction
// that rounds to 86400 seconds gives the next day without a time. Negative values, values above
// 2958465 and non-numbers stay raw.
QString dateText(const QString &raw)
{
    bool ok = false;
    const double serial = raw.toDouble(&ok);
    if (!ok || serial < 0 || serial > 2958465)
        return raw;
    // Day numbers count from 30 Dec 1899; the fraction is the time of day.
    const double day = std::floor(serial);
    const QDate date = QDate(1899, 12, 30).addDays(qint64(day));
    const qint64 seconds = std::llround((serial - day) * 86400.0);
    if (seconds == 0)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    if (seconds >= 86400)
        return date.addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    return date.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
           + QTime::fromMSecsSinceStartOfDay(int(seconds * 1000)).toString(QStringLiteral("HH:mm:ss"));
}

// Our exports write a text that a spreadsheet would run as a formula with a leading apostrophe;
// reading such a file back gives the text as it was typed.
QString withoutFormulaGuard(const QString &field)
{
    // The apostrophe is dropped only when the rest is a text that spreadsheetSafeText would
    // change; otherwise the field keeps it, and a lone "'" stays as it is.
    if (field.size() >= 2 && field.front() == u'\'' && spreadsheetSafeText(field.mid(1)) != field.mid(1))
        return field.mid(1);
    return field;
}

// Rows of 3 and 5 fields: the shorter one gets two empty strings, so every row has the same width.
void evenRows(QList<QStringList> &rows)
{
    qsizetype width = 0;
    for (const QStringList &row : rows)
        width = std::max(width, row.size());
    for (QStringList &row : rows)
        while (row.size() < width)
            row << QString();
}

} // namespace

QList<QStringList> readXlsx(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw UserError(QStringLiteral("No existe el archivo %1.").arg(shown(path)));
    const ZipArchive zip(path);
    // A missing shared-strings, styles or relationships part gives an empty array, which each
    // reader treats as none. Only the workbook and the sheet itself are required.
    auto optional = [&zip](const QString &name) { return zip.contains(name) ? zip.entry(name) : QByteArray(); };
    const QString sheetPart = firstSheetPart(zip.entry(QStringLiteral("xl/workbook.xml")),
                                             optional(QStringLiteral("xl/_rels/workbook.xml.rels")));
    const QStringList strings = sharedStrings(path, optional(QStringLiteral("xl/sharedStrings.xml")));
    const QList<Shown> kinds = styleKinds(optional(QStringLiteral("xl/styles.xml")));
    const QByteArray sheet = zip.entry(sheetPart);

    // Only cells that hold something are kept: a sheet formatted down to its last row is no data.
    QMap<int, QMap<int, QString>> cells;   // 1-based row -> 0-based column -> text
    int width = 0;
    QXmlStreamReader r(sheet);
    // A <row> without r is numbered one after the previous row. cellsInRow counts the cells of the
    // current row only to name a bad cell in the error message.
    int rowNumberNow = 0, cellsInRow = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == u"row") {
            const QStringView attribute = r.attributes().value(QStringLiteral("r"));
            if (attribute.isEmpty()) {
                ++rowNumberNow;
            } else {
                rowNumberNow = rowNumber(attribute);
                if (rowNumberNow < 0)
                    notASpreadsheet(path, QStringLiteral("la fila «%1» no es un número de fila entre 1 y %2")
                                              .arg(attribute.left(20).toString()).arg(kMaxRows));
            }
            if (rowNumberNow > kMaxRows)
                notASpreadsheet(path, QStringLiteral("tiene más de %1 filas").arg(kMaxRows));
            cellsInRow = 0;
            continue;
        }
        // Cells before any <row> are skipped, and a cell's place comes from its own reference, not
        // from the enclosing row number.
        if (r.name() != u"c" || rowNumberNow < 1)
            continue;
        ++cellsInRow;
        const QXmlStreamAttributes attributes = r.attributes();
        const QStringView reference = attributes.value(QStringLiteral("r"));
        int column = -1, row = -1;
        if (reference.isEmpty())
            notASpreadsheet(path, QStringLiteral("la celda %1 de la fila %2 no dice qué columna es").arg(cellsInRow).arg(rowNumberNow));
        if (!cellReference(reference, column, row))
            notASpreadsheet(path, QStringLiteral("la celda «%1» de la fila %2 no es una referencia válida (columnas A a XFD, "
                                                 "filas 1 a %3)").arg(reference.left(20).toString()).arg(rowNumberNow).arg(kMaxRows));
        const QString cellName = reference.toString();
        const QString type = attributes.value(QStringLiteral("t")).toString();
        // A missing s reads as 0, so the cell takes the kind of the first style.
        const int style = attributes.value(QStringLiteral("s")).toInt();
        QString raw, inlineText;
        bool hasInline = false;
        // Children of the cell: <v>, <f>, <is><t>...</t></is>.
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() && r.name() == u"c")
                break;
            if (!r.isStartElement())
                continue;
            if (r.name() == u"v")
                raw = r.readElementText();
            else if (r.name() == u"t") {
                inlineText += r.readElementText();
                hasInline = true;
            }
        }
        QString value;
        // A shared index outside the list fails rather than giving an empty cell. Booleans become
        // "1" or "0". Other cells are formatted by their style's kind, and a cell with no <v> goes
        // through numberText and stays empty.
        if (type == u"s") {
            bool ok = false;
            const int index = raw.trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= strings.size())
                notASpreadsheet(path, QStringLiteral("la celda %1 remite al texto compartido «%2», que no existe")
                                          .arg(cellName, raw.left(20)));
            value = strings.at(index);
        } else if (type == u"inlineStr" || hasInline)
            value = inlineText;
        else if (type == u"str" || type == u"e")
            value = raw;
        else if (type == u"b")
            value = raw == u"1" ? QStringLiteral("1") : QStringLiteral("0");
        else if (!raw.isEmpty() && kinds.value(style, Shown::Number) == Shown::Date)
            value = dateText(raw);
        else if (!raw.isEmpty() && kinds.value(style, Shown::Number) == Shown::Time)
            value = timeText(raw);
        else
            value = numberText(raw);
        // Empty values neither take a slot nor widen the grid.
        if (value.isEmpty())
            continue;
        cells[row][column] = value;
        width = std::max(width, column + 1);
    }
    if (r.hasError())
        notASpreadsheet(path, QStringLiteral("la hoja está dañada (su XML está incompleto o mal formado)"), r.errorString());

    // Blank rows between data rows stay (they keep the row numbers); blank rows after the last go.
    const int height = cells.isEmpty() ? 0 : cells.lastKey();
    if (qint64(height) * width > kMaxCells)
        notASpreadsheet(path, QStringLiteral("sus datos llegan hasta la fila %1 y la columna %2: más de %3 celdas, demasiado "
                                             "para un libro de datos").arg(height).arg(width).arg(kMaxCells));
    QList<QStringList> rows(height, QStringList(width));
    for (auto row = cells.cbegin(); row != cells.cend(); ++row)
        for (auto cell = row.value().cbegin(); cell != row.value().cend(); ++cell)
            rows[row.key() - 1][cell.key()] = cell.value();
    return rows;
}

QList<QStringList> readCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(unreadableFileText(path), file.errorString());
    // A UTF-8 byte order mark is removed so it does not become part of the first field. If the
    // text is not valid UTF-8, it is decoded as windows-1252, or as Latin-1 when that codec is
    // unavailable.
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        text = ansi.isValid() ? ansi.decode(bytes) : QString::fromLatin1(bytes);
    }
    const qsizetype firstEnd = text.indexOf(QLatin1Char('\n'));
    // The first line decides for the whole file: any ';' in it, even inside quotes, makes ';' the
    // separator, and otherwise it is ','.
    const QChar separator = text.left(firstEnd < 0 ? text.size() : firstEnd).contains(QLatin1Char(';')) ? QLatin1Char(';')
                                                                                                         : QLatin1Char(',');
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote gives one quote, and separators and line breaks are
            // kept as text. A quote opens a quoted part only at the start of a field; elsewhere it
            // is an ordinary character.
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator) {
            row << withoutFormulaGuard(field);
            field.clear();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            // CRLF counts as one line end. A line with nothing at all is skipped, but ",\n" gives
            // a row of two empty fields and "\"\"\n" gives a row with one empty field, because
            // fieldStarted is set.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            if (fieldStarted || !field.isEmpty() || !row.isEmpty()) {
                row << withoutFormulaGuard(field);
                rows << row;
            }
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        throw UserError(QStringLiteral("El archivo %1 tiene unas comillas sin cerrar.").arg(shown(path)));
    // The last line does not need a line break to be kept.
    if (fieldStarted || !field.isEmpty() || !row.isEmpty()) {
        row << withoutFormulaGuard(field);
        rows << row;
    }
    evenRows(rows);
    return rows;
}

QList<QStringList> readTableFile(const QString &path)
{
    // The suffix is compared in lower case, so "DATOS.XLSX" is read as a workbook; .txt is read as
    // delimited text and any other suffix is refused.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx")
        return readXlsx(path);
    if (suffix == u"csv" || suffix == u"txt")
        return readCsv(path);
    throw UserError(QStringLiteral("El archivo %1 no es .xlsx ni .csv.").arg(shown(path)));
}
