/*
 * Computes the amounts and identity number a salary-book line shows, and numbers the book's rows
 * in the database. Amounts are divided in long double and passed through the 4-decimal step, and
 * failures become 0. Numbering reads N from Datos and runs one window-function UPDATE, for one
 * worker or for a whole year.
 */
#include "reports/data/salary_book.h"

#include "payroll/calc/money4.h"
#include "store/dataset.h"
#include "store/user_error.h"

#include <QSqlDatabase>
#include <QStringList>

#include <cmath>
#include <optional>

namespace SalaryBook {

namespace {

// A quotient that is not a finite amount, or that the currency step cannot hold, fails.
std::optional<double> money(long double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    try {
        return double(PayrollCalc::R4(x).value());
    } catch (const UserError &) {
        return std::nullopt;
    }
}

// Whole number, halves to even (the default rounding mode).
long double whole(double x)
{
    // nearbyintl follows the current rounding mode; under the default one 2.5 gives 2 and 3.5
    // gives 4.
    return std::nearbyintl(static_cast<long double>(x));
}

// Row numbers 1..N per worker and year, in the book's order; N from the company data.
QString numberingSql(bool oneEmployee)
{
    // With N = 30, a worker's 31st line of the year has n = 31, so MOD(30, 30) + 1 = 1 and it
    // opens the next page; with N of 0 or less every line gets 1.
    return QStringLiteral(
               "UPDATE detpla t JOIN ("
               "  SELECT d.DETPLAID, ROW_NUMBER() OVER (PARTITION BY d.PERSONAL"
               "    ORDER BY pla.Anio, pla.Mes, pla.IDPLA, d.DETPLAID) AS n"
               "  FROM detpla d JOIN pla ON pla.IDPLA = d.PLAID"
               "  WHERE pla.Anio = :anio")
           + (oneEmployee ? QStringLiteral(" AND d.PERSONAL = :codemp") : QString())
           + QStringLiteral(") x ON x.DETPLAID = t.DETPLAID"
                            " SET t.Linea = IF(:porpagina > 0, MOD(x.n - 1, :porpagina2) + 1, 1)");
}

int linesPerPage(const QSqlDatabase &db)
{
    return Dataset::scalar(db, QStringLiteral("SELECT NumeroLineasLibroSalarios FROM Datos LIMIT 1")).toInt();
}

int countLines(const QSqlDatabase &db, int codemp, int year)
{
    return Dataset::scalar(db,
                           QStringLiteral("SELECT COUNT(*) FROM detpla d JOIN pla ON pla.IDPLA = d.PLAID"
                                          " WHERE d.PERSONAL = :codemp AND pla.Anio = :anio"),
                           {{QStringLiteral("codemp"), codemp}, {QStringLiteral("anio"), year}})
        .toInt();
}

int runNumbering(const QSqlDatabase &db, const QVariantMap &params, bool oneEmployee)
{
    const int n = linesPerPage(db);
    QVariantMap all = params;
    all.insert(QStringLiteral("porpagina"), n);
    // porpagina2 is N raised to at least 1, so MOD never gets a zero divisor; porpagina still
    // tells the IF whether N is positive.
    all.insert(QStringLiteral("porpagina2"), qMax(1, n));
    return Dataset::exec(db, numberingSql(oneEmployee), all);
}

} // namespace

QVariant ordinaryPay(double iBase, double perBase, double perTrab)
{
    if (iBase == 0 || perBase == 0)
        return QVariant(QMetaType::fromType<double>());
    // Example: iBase 3000, PerBase 30 and PerTrab 15 give 3000 / 30 × 15 = 1500.
    return money(static_cast<long double>(iBase) / perBase * perTrab).value_or(0.0);
}

double overtimePay(double iBase, double diasBase, double horasBase, double extrasBase, double horasExtras)
{
    if (iBase == 0 || diasBase == 0 || horasBase == 0)
        return 0;
    const long double days = whole(diasBase), hours = whole(horasBase);
    // Checked again after rounding: a DiasBase of 0.4 passes the first test but rounds to 0 here.
    if (days == 0 || hours == 0)
        return 0;
    // Example: iBase 3000, 30 days, 8 hours, ExtrasBase 1.5 and 10 overtime hours give 3000 / 30 /
    // 8 = 12.5, then × 1.5 × 10 = 187.5.
    return money(static_cast<long double>(iBase) / days / hours * extrasBase * whole(horasExtras)).value_or(0.0);
}

QString identityNumber(const QString &cedulaVecindad)
{
    const qsizetype open = cedulaVecindad.indexOf(QLatin1Char('('));
    const qsizetype from = open < 0 ? 0 : open + 1;
    // The length drops the last character: "X (123)" has size 7 and from = 3, so the length is 7 −
    // 1 − 3 = 3, giving "123"; an empty text gives an empty result.
    return cedulaVecindad.mid(from, qMax<qsizetype>(0, cedulaVecindad.size() - 1 - from));
}

QSet<int> chosenMonths(const QString &answer)
{
    QSet<int> months;
    // The trailing comma leaves an empty piece that fails toInt and is skipped; a month given
    // twice is kept once.
    for (const QString &piece : answer.split(QLatin1Char(','))) {
        bool ok = false;
        const int month = piece.trimmed().toInt(&ok);
        if (ok && month >= 1 && month <= 12)
            months.insert(month);
    }
    return months;
}

QString noLinesText()
{
    return QStringLiteral("No hay ningun registro seleccionado ...");
}

int numberLines(const QSqlDatabase &db, int codemp, int year)
{
    if (countLines(db, codemp, year) == 0)
        throw UserError(noLinesText());
    runNumbering(db, {{QStringLiteral("anio"), year}, {QStringLiteral("codemp"), codemp}}, true);
    return countLines(db, codemp, year);
}

int numberAllLines(const QSqlDatabase &db, int year)
{
    // Unlike numberLines, a year without lines is not refused; the count is then 0.
    runNumbering(db, {{QStringLiteral("anio"), year}}, false);
    return Dataset::scalar(db,
                           QStringLiteral("SELECT COUNT(*) FROM detpla d JOIN pla ON pla.IDPLA = d.PLAID WHERE pla.Anio = :anio"),
                           {{QStringLiteral("anio"), year}})
        .toInt();
}

} // namespace SalaryBook
