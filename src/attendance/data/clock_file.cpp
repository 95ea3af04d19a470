/*
 * Reads a time clock's export into a ClockSheet and writes a UTF-8 working copy of it. read loads
 * the bytes, decode picks UTF-16 (by its mark or by the pattern of zero bytes), UTF-8 or
 * Windows-1252, then normalise and parse turn the text into a header and rows. The sheet keeps its
 * source path and its normalised text. writeWorkingCopy writes that normalised text, so it needs a
 * sheet whose normalisedText is set, as read and parse give. The ClockSheet accessors accept rows
 * of unequal length.
 */
#include "attendance/data/clock_file.h"

#include "store/file_errors.h"
#include "store/user_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

// Rows may be shorter than the header or than each other, so a column past a row's end reads as an
// empty text. The row itself must lie in 0..rowCount()-1.
QString ClockSheet::cell(int row, int column) const
{
    const QStringList &fields = rows.at(row);
    return column >= 0 && column < fields.size() ? fields.at(column) : QString();
}

// A blank title, or a column past the header's end, falls back to the position: column 7 of a
// five-title header reads "7".
QString ClockSheet::columnTitle(int column) const
{
    const QString title = column >= 0 && column < header.size() ? header.at(column).trimmed() : QString();
    return title.isEmpty() ? QString::number(column) : title;
}

// The widest of the header and every row, since a row may carry more fields than there are titles;
// run checks the chosen columns against this count.
int ClockSheet::columnCount() const
{
    qsizetype widest = header.size();
    for (const QStringList &fields : rows)
        widest = std::max(widest, fields.size());
    return int(widest);
}

namespace ClockFile {

namespace {

// Exports of a whole year stay far below this; anything larger is not a clock file.
constexpr qint64 largestFile = qint64(512) * 1024 * 1024;

// Some clock programs export UTF-16 (Windows' "Unicode"), with or without a byte-order mark: read
// as UTF-8, every second byte would be a NUL.
std::optional<QStringConverter::Encoding> utf16Of(const QByteArray &bytes)
{
    // A byte-order mark decides first. Without one, the even-length prefix of up to 512 bytes is
    // taken in pairs. Example: "AB" as bytes 41 00 42 00 gives sample 4, pairs 2, oddZeros 2 and
    // evenZeros 0, and 2*10 >= 2*9 picks UTF-16LE.
    if (const auto marked = QStringConverter::encodingForData(bytes);
        marked && (*marked == QStringConverter::Utf16LE || *marked == QStringConverter::Utf16BE))
        return marked;
    const qsizetype sample = std::min<qsizetype>(bytes.size() & ~qsizetype(1), 512);
    // Fewer than two bytes make no pair to test.
    if (sample < 2)
        return std::nullopt;
    int evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < sample; i += 2) {
        evenZeros += bytes[i] == '\0';
        oddZeros += bytes[i + 1] == '\0';
    }
    const int pairs = int(sample / 2);
    // At least nine pairs in ten must have the zero on one side, and no pair may have it on the
    // other side.
    if (oddZeros * 10 >= pairs * 9 && evenZeros == 0)
        return QStringConverter::Utf16LE;
    if (evenZeros * 10 >= pairs * 9 && oddZeros == 0)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

QString decode(const QByteArray &bytes)
{
    if (const auto utf16 = utf16Of(bytes)) {
        QStringDecoder decoder(*utf16);
        return decoder(bytes);
    }
    // Strict UTF-8 comes first. hasError reports any invalid sequence, and then the whole file is
    // read as Windows-1252 instead, or as Latin-1 when this Qt build lacks that codec.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows("Windows-1252");
    if (windows.isValid())
        return windows(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

// Runs over the whole text before parse, so quotes and ";" never reach the fields. The output is
// never longer than the input, which is why the reserve is enough.
QString normalise(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'"')
            continue;
        out.append(c == u';' ? QChar(u',') : c);
    }
    return out;
}

ClockSheet parse(const QString &normalisedText)
{
    ClockSheet sheet;
    sheet.normalisedText = normalisedText;
    bool first = true;
    const QStringView all(normalisedText);
    qsizetype start = 0;
    // Walks the text by offsets, one line at a time. The last line may have no newline, so it ends
    // at the text's end. A trailing \r is dropped, and lines of only blanks are skipped, so the
    // header is the first line with content. Fields are trimmed: "a, b ,c" gives "a", "b", "c".
    while (start < all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        QStringList fields;
        for (QStringView field : line.split(u','))
            fields.append(field.trimmed().toString());
        if (first) {
            // A byte-order mark is no part of the first title.
            if (!fields.isEmpty() && fields[0].startsWith(QChar(0xFEFF)))
                fields[0].remove(0, 1);
            sheet.header = fields;
            first = false;
        } else {
            sheet.rows.append(fields);
        }
    }
    return sheet;
}

ClockSheet read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("No se pudo abrir el archivo %1: %2").arg(QDir::toNativeSeparators(path), unreadableReason(path)),
                        file.errorString());
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > largestFile)
        throw UserError(QStringLiteral("El archivo %1 es demasiado grande para ser una exportación de reloj (más de 512 MB).")
                            .arg(QDir::toNativeSeparators(path)));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw UserError(unreadableFileText(path));
    const QString text = decode(bytes);
    // A NUL left after decoding: a binary file, not an export; read on, it would cut every text.
    if (text.contains(QChar(u'\0')))
        throw UserError(QStringLiteral("El archivo %1 no es un archivo de texto: contiene caracteres nulos (¿es un archivo "
                                       "binario o de otra codificación?).").arg(QDir::toNativeSeparators(path)));
    // The path is set after parse, which sees only the text; writeWorkingCopy names its copy after
    // this path.
    ClockSheet sheet = parse(normalise(text));
    sheet.sourcePath = path;
    return sheet;
}

QString writeWorkingCopy(const ClockSheet &sheet, const QString &folder)
{
    // mkpath of "." creates the folder and any missing parents, and it succeeds when the folder
    // already exists.
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw UserError(QStringLiteral("No se pudo crear la carpeta %1.").arg(QDir::toNativeSeparators(folder)));
    const QString name = QFileInfo(sheet.sourcePath).fileName();
    // The copy is named "reloj_" plus the user's file name; a sheet with no source path gets
    // "reloj_registros.csv".
    const QString path = dir.filePath(QStringLiteral("reloj_") + (name.isEmpty() ? QStringLiteral("registros.csv") : name));
    // Refuses when the copy's path resolves, through links, to the user's own file.
    // canonicalFilePath is empty for a missing file, so the exists test keeps two missing paths
    // from comparing equal.
    if (QFileInfo(path).canonicalFilePath() == QFileInfo(sheet.sourcePath).canonicalFilePath() && QFileInfo::exists(path))
        throw UserError(QStringLiteral("La copia de trabajo no puede reemplazar el archivo original %1.")
                            .arg(QDir::toNativeSeparators(sheet.sourcePath)));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier copy untouched; a short write also counts as a failure.
    QSaveFile out(path);
    const QByteArray bytes = sheet.normalisedText.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw UserError(QStringLiteral("No se pudo escribir la copia de trabajo %1: %2")
                            .arg(QDir::toNativeSeparators(path), unwritableReason(path)),
                        out.errorString());
    return path;
}

}
