#pragma once
#include "store/column_store.h"
#include "store/field_info.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlField>

#include <vector>

// Large reads without a QVariant per cell and without a second copy of the result: a
// statement without parameters runs through the MariaDB client library under the Qt driver,
// and its rows are parsed into the column stores as they arrive from the server.
namespace RawResultReader {

// Runs `sql` on `db` and streams every row into `columns` (one per field, made here).
// Returns false, having run nothing, when the connection is not one the client library can
// be reached through; the caller then reads through QSqlQuery. Throws UserError with the
// server's text when the statement or the transfer fails.
bool stream(const QSqlDatabase &db, const QString &sql, QList<FieldInfo> &fields,
            std::vector<ColumnStore> &columns, int *rows);

// A field as the Qt driver describes it, in the dataset's terms (the same as stream() gives).
FieldInfo fieldInfo(const QSqlField &field);

// Date-times read through Qt consult the local time zone; without TZ set, the C library
// re-reads the zone file on each conversion. Pointing TZ at the same file once stops that.
void settleTimeZone();

}
