#pragma once
#include <QDate>
#include <QList>
#include <QString>

// Dates as clerks type them, and what must come of each: the stored date, or a refusal (with
// the year's reason when the year is the fault). Every place that reads a typed date runs it.
struct TypedDate {
    QString typed;
    QDate stored;        // invalid: refused
    bool yearRefused;    // the refusal names the allowed years
};

inline QList<TypedDate> typedDates()
{
    return {
        {QStringLiteral("15/11/2026"), QDate(2026, 11, 15), false},
        {QStringLiteral("1/2/2026"), QDate(2026, 2, 1), false},
        {QStringLiteral("2026-11-15"), QDate(2026, 11, 15), false},
        {QStringLiteral("15-11-2026"), QDate(2026, 11, 15), false},
        {QStringLiteral("15/11/26"), QDate(2026, 11, 15), false},
        {QStringLiteral("01/01/1900"), QDate(1900, 1, 1), false},
        {QStringLiteral("31/12/2100"), QDate(2100, 12, 31), false},
        {QStringLiteral("1/1/22009"), QDate(), true},
        {QStringLiteral("322222222-3-1"), QDate(), true},
        {QStringLiteral("31/12/1899"), QDate(), true},
        {QStringLiteral("1/1/2101"), QDate(), true},
        {QStringLiteral("15/11/026"), QDate(), true},
        {QStringLiteral("31/02/2026"), QDate(), false},
        {QStringLiteral("99999999999/1/2026"), QDate(), false},
        {QStringLiteral("-1/1/2026"), QDate(), false},
        {QStringLiteral("hoy"), QDate(), false},
    };
}

inline QString yearRangeText() { return QStringLiteral("el año debe estar entre 1900 y 2100"); }
