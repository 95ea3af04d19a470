#pragma once
#include "store/field_info.h"

#include <QString>
#include <QStringList>

// The expression text the filter bar writes, one box at a time, for the dataset's
// client-side filter. Pure text rules: no widgets, no dataset.

// True for the fields the filter bar compares as numbers and the totals chooser offers:
// integer and floating kinds, but not server-assigned counters (those filter as text).
bool isNumericGridField(const FieldInfo &field);

// The condition one box adds, ending in " AND ", or empty when it adds nothing.
//   text "ga"        -> nombres like 'ga*' AND
//   numeric ">=50"   -> IMPORTE>=50 AND
//   numeric "1-2"    -> IMPORTE BETWEEN 1 AND 2 AND
//   "1;2"            -> (IMPORTE = 1  OR IMPORTE = 2) AND
QString filterCondition(const QString &fieldName, const QString &boxText, bool numeric);

// The conditions of every box, in column order, joined into the filter expression
// (empty when no box adds anything).
QString joinFilterConditions(const QStringList &conditions);
