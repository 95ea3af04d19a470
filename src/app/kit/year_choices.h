#pragma once
#include <QDate>
#include <QList>

// The years the year chooser offers on `today`: that year and the five before, newest first.
QList<int> yearChoices(const QDate &today);
