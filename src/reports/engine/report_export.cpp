/*
 * Writes a dataset's rows to a spreadsheet file, always through a temporary file. The xlsx export
 * hands every field, in order, to writeDatasetXlsx. The CSV export writes a header of field names
 * and then one line per record, ending each line with CRLF and encoding it in windows-1252. Bytes
 * fields are left out of both the header and the rows, so columns stay aligned. Text fields also
 * pass through spreadsheetSafeText before quoting.
 */
#include "reports/engine/report_export.h"

#include "store/dataset.h"
#include "store/dataset_xlsx.h"
#include "store/file_errors.h"
#include "store/safe_write.h"
#include "store/spreadsheet_text.h"
#include "store/user_error.h"

#include <QFile>
#include <QStringEncoder>

namespace {

// Only the separator, a quote or a line break forces quoting; commas pass as they are. For
// example, a;b becomes "a;b", and He said "hi" becomes "He said ""hi""".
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
    // Each column pairs the field index with the field's name as its title, in field order.
    QList<SheetColumn> columns;
    for (int c = 0; c < dataset.fieldCount(); ++c)
        columns << SheetColumn{c, dataset.fieldInfo(c).name, 0};
    writeDatasetXlsx(path, dataset, columns);
}

void exportDatasetCsv(const QString &path, const Dataset &dataset)
{
    SafeWrite::throughTemporary(path, [&](const QString &temporary) {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw UserError(unwritableFileText(path), file.errorString());
        // When the Qt build has no windows-1252 codec, the encoder falls back to Latin-1.
        QStringEncoder encoder("windows-1252");
        if (!encoder.isValid())
            encoder = QStringEncoder(QStringConverter::Latin1);
        const int fields = dataset.fieldCount();
        QStringList line;
        // The header uses the same Bytes test as the rows, so every header name sits over its
        // values.
        for (int c = 0; c < fields; ++c)
            if (dataset.fieldInfo(c).type != FieldType::Bytes)
                line << csvField(dataset.fieldInfo(c).name);
        file.write(encoder.encode(line.join(QLatin1Char(';')) + QStringLiteral("\r\n")));
        // The loop stops at the first file error rather than writing every remaining record.
        for (int r = 0; r < dataset.recordCount() && file.error() == QFileDevice::NoError; ++r) {
            line.clear();
            // Only String fields pass through spreadsheetSafeText; numbers and dates are written
            // as textAt gives them.
            for (int c = 0; c < fields; ++c)
                if (dataset.fieldInfo(c).type == FieldType::String)
                    line << csvField(spreadsheetSafeText(dataset.textAt(r, c)));
                else if (dataset.fieldInfo(c).type != FieldType::Bytes)
                    line << csvField(dataset.textAt(r, c));
            file.write(encoder.encode(line.join(QLatin1Char(';')) + QStringLiteral("\r\n")));
        }
        // One refused write is enough: the file is incomplete whatever the later ones did.
        if (!file.flush() || file.error() != QFileDevice::NoError)
            SafeWrite::refuseFailedWrite(path, file.errorString());
        file.close();
    });
}
