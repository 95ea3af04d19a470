/*
 * Writes a Dataset to a spreadsheet workbook with libxlsxwriter, through a temporary file that
 * SafeWrite provides. Row 0 holds the column titles in bold, and each record follows one row
 * lower. Each cell is written by its field's type: numbers stay numbers, and dates and times
 * become day counts with a display format. The library's standard-error output is captured only
 * while the workbook closes, so that its messages can be added to the failure report.
 */
#include "store/dataset_xlsx.h"

#include "store/dataset.h"
#include "store/file_errors.h"
#include "store/safe_write.h"
#include "store/user_error.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTime>

#include <xlsxwriter.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Spreadsheet day numbers count from 30 Dec 1899; the fraction is the time of day.
const qint64 excelEpochJulianDay = QDate(1899, 12, 30).toJulianDay();

// Whole days since the epoch, so 1 Jan 1900 gives 2 (30 Dec is 0, 31 Dec is 1).
double excelDay(const QDate &date) { return double(date.toJulianDay() - excelEpochJulianDay); }
// Fraction of a 86,400,000 ms day, so 12:00:00 gives 0.5.
double excelTime(const QTime &time) { return time.msecsSinceStartOfDay() / 86400000.0; }

// The writer's temporary files go where the program keeps its other hand-off files.
QByteArray writerTempFolder()
{
    // TEMP wins over TMPDIR, and a value naming a folder that does not exist is passed over.
    for (const char *name : {"TEMP", "TMPDIR"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty() && QDir(value).exists())
            return QFile::encodeName(value);
    }
    return QFile::encodeName(QDir::tempPath());
}

// libxlsxwriter reports its failures on the standard error, in English and with its own source
// lines ("[ERROR][./src/packager.c:1541]"): the program says them in Spanish and keeps the
// library's words for the details.
class StandardErrorCapture {
public:
    // Flushing first keeps earlier buffered output out of the capture; if tmpfile fails, m_saved
    // stays -1 and stderr is left untouched.
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = m_file ? ::dup(STDERR_FILENO) : -1;
        if (m_saved >= 0)
            ::dup2(::fileno(m_file), STDERR_FILENO);
    }
    ~StandardErrorCapture() { finish(); }

    // Restores stderr before reading the capture. A second call, such as the one from the
    // destructor, finds both members cleared and returns an empty string.
    QString finish()
    {
        QString text;
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
            // The write position sits at the end of the captured text, so it must go back to the
            // start before reading.
            std::rewind(m_file);
            char buffer[1024];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
                text += QString::fromLocal8Bit(buffer, qsizetype(n));
        }
        if (m_file) {
            std::fclose(m_file);
            m_file = nullptr;
        }
        return text.trimmed();
    }

private:
    std::FILE *m_file = nullptr;
    int m_saved = -1;
};

void writeWorkbook(const QString &path, const QString &temporary, const Dataset &dataset, const QList<SheetColumn> &columns)
{
    QByteArray tmp = writerTempFolder();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;   // rows go to disk as they are written
    options.tmpdir = tmp.data();
    // Only the temporary file is written here, and path serves just for messages.
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(temporary).constData(), &options);
    if (!book)
        throw UserError(QStringLiteral("No se pudo crear el archivo %1 ...").arg(QDir::toNativeSeparators(path)));
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format *dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
    lxw_format *timeFormat = workbook_add_format(book);
    format_set_num_format(timeFormat, "hh:mm:ss");

    // Column types are looked up once here instead of once per cell.
    QList<FieldType> types;
    for (int c = 0; c < columns.size(); ++c) {
        types << dataset.fieldInfo(columns[c].field).type;
        if (columns[c].width > 0)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), columns[c].width, nullptr);
        worksheet_write_string(sheet, 0, lxw_col_t(c), columns[c].title.toUtf8().constData(), bold);
    }
    const int rows = dataset.recordCount();
    for (int r = 0; r < rows; ++r) {
        // Data starts one row down because row 0 holds the titles.
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < columns.size(); ++c) {
            const int field = columns[c].field;
            const lxw_col_t col = lxw_col_t(c);
            // Null values leave their cell blank rather than writing a zero or an empty string.
            if (dataset.isNullAt(r, field))
                continue;
            switch (types[c]) {
            case FieldType::Integer:
            case FieldType::Double:
                worksheet_write_number(sheet, row, col, dataset.doubleAt(r, field), nullptr);
                break;
            case FieldType::Date:
                worksheet_write_number(sheet, row, col, excelDay(dataset.valueAt(r, field).toDate()), dateFormat);
                break;
            case FieldType::DateTime: {
                const QDateTime dt = dataset.valueAt(r, field).toDateTime();
                worksheet_write_number(sheet, row, col, excelDay(dt.date()) + excelTime(dt.time()), dateTimeFormat);
                break;
            }
            case FieldType::Time:
                worksheet_write_number(sheet, row, col, excelTime(dataset.valueAt(r, field).toTime()), timeFormat);
                break;
            case FieldType::Bool:
                worksheet_write_boolean(sheet, row, col, dataset.valueAt(r, field).toBool(), nullptr);
                break;
            case FieldType::Bytes:
                break;   // pictures have no place in a sheet
            // Any other type is written as its text form.
            default:
                worksheet_write_string(sheet, row, col, dataset.textAt(r, field).toUtf8().constData(), nullptr);
            }
        }
    }
    // The capture covers only the close, where the library actually builds the file and reports
    // any failure.
    StandardErrorCapture libraryMessages;
    const lxw_error error = workbook_close(book);
    const QString said = libraryMessages.finish();
    // The report joins the library's error text and, when there is one, the captured message on a
    // new line.
    if (error != LXW_NO_ERROR)
        SafeWrite::refuseFailedWrite(path, QString::fromUtf8(lxw_strerror(error))
                                               + (said.isEmpty() ? QString() : QStringLiteral("\n") + said));
}

} // namespace

// The path is handed on so that failure messages name the target rather than the temporary file.
void writeDatasetXlsx(const QString &path, const Dataset &dataset, const QList<SheetColumn> &columns)
{
    // The writer only finds out at the end, and in English, that it cannot write the file: it
    // writes a temporary file that takes the target's place once complete.
    SafeWrite::throughTemporary(path, [&](const QString &temporary) { writeWorkbook(path, temporary, dataset, columns); });
}
