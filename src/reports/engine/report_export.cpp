#include "reports/engine/report_export.h"

#include "store/dataset.h"
#include "store/user_error.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTime>

#include <xlsxwriter.h>

namespace {

// Spreadsheet day numbers count from 30 Dec 1899.
double excelDay(const QDate &date)
{
    return double(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

double excelTime(const QTime &time)
{
    return time.msecsSinceStartOfDay() / 86400000.0;
}

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

void exportDatasetXlsx(const QString &path, const Dataset &dataset)
{
    QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;   // rows go to disk as they are written
    options.tmpdir = tmp.data();
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book)
        throw UserError(QStringLiteral("No se pudo crear el archivo %1 ...").arg(QDir::toNativeSeparators(path)));
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format *dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
    const int fields = dataset.fieldCount();
    for (int c = 0; c < fields; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), dataset.fieldInfo(c).name.toUtf8().constData(), bold);
    for (int r = 0; r < dataset.recordCount(); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < fields; ++c) {
            if (dataset.isNullAt(r, c))
                continue;
            const lxw_col_t col = lxw_col_t(c);
            switch (dataset.fieldInfo(c).type) {
            case FieldType::Integer:
            case FieldType::Double:
                worksheet_write_number(sheet, row, col, dataset.doubleAt(r, c), nullptr);
                break;
            case FieldType::Date:
                worksheet_write_number(sheet, row, col, excelDay(dataset.valueAt(r, c).toDate()), dateFormat);
                break;
            case FieldType::DateTime: {
                const QDateTime dt = dataset.valueAt(r, c).toDateTime();
                worksheet_write_number(sheet, row, col, excelDay(dt.date()) + excelTime(dt.time()), dateTimeFormat);
                break;
            }
            case FieldType::Bytes:
                break;   // pictures have no place in a sheet
            default:
                worksheet_write_string(sheet, row, col, dataset.textAt(r, c).toUtf8().constData(), nullptr);
            }
        }
    }
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw UserError(QStringLiteral("No se pudo escribir el archivo %1: %2")
                            .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(error))));
}

void exportDatasetCsv(const QString &path, const Dataset &dataset)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw UserError(QStringLiteral("No se pudo escribir el archivo %1.").arg(QDir::toNativeSeparators(path)));
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringConverter::Latin1);
    const int fields = dataset.fieldCount();
    QStringList line;
    for (int c = 0; c < fields; ++c)
        if (dataset.fieldInfo(c).type != FieldType::Bytes)
            line << csvField(dataset.fieldInfo(c).name);
    file.write(encoder.encode(line.join(QLatin1Char(';')) + QStringLiteral("\r\n")));
    for (int r = 0; r < dataset.recordCount(); ++r) {
        line.clear();
        for (int c = 0; c < fields; ++c)
            if (dataset.fieldInfo(c).type != FieldType::Bytes)
                line << csvField(dataset.textAt(r, c));
        file.write(encoder.encode(line.join(QLatin1Char(';')) + QStringLiteral("\r\n")));
    }
    if (!file.flush())
        throw UserError(QStringLiteral("No se pudo escribir el archivo %1.").arg(QDir::toNativeSeparators(path)));
}
