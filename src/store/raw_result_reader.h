#pragma once
#include "store/column_store.h"

#include <QSqlQuery>

#include <vector>

// Large reads without a QVariant per cell: the rows of an executed text-protocol MySQL
// result are taken straight from the client library's buffers and parsed into the column
// stores. Used only when the Qt driver hands out the client library's result (QMYSQL,
// statement without parameters); otherwise the caller reads through QSqlQuery as usual.
namespace RawResultReader {

// Reads every row of `query` (executed, nothing fetched yet). Returns false, having read
// nothing, when the fast path is not available.
bool read(QSqlQuery &query, const std::vector<FieldType> &types, std::vector<ColumnStore> &columns, int *rows);

// Date-times read through Qt consult the local time zone; without TZ set, the C library
// re-reads the zone file on each conversion. Pointing TZ at the same file once stops that.
void settleTimeZone();

}
