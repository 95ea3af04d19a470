// The bank-transfer file ("Exportar a excel") the banks' portals read: its format is theirs,
// byte for byte.
#include "payroll/data/payroll_operations.h"

#include "payroll/calc/money4.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_texts.h"
#include "store/safe_write.h"
#include "store/spreadsheet_text.h"
#include "store/user_error.h"

#include <QFile>

namespace PayrollOps {

namespace {

// Windows-1252: Latin-1 except 0x80-0x9F, which hold these characters. What it cannot hold
// becomes "?", as the portals' own exports do.
char windows1252(char16_t u)
{
    static const char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (high[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(windows1252(c.unicode()));
    return out;
}

// Quetzales as the workstations show them: symbol, thousands with commas, two decimals.
QString quetzales(double amount)
{
    const qint64 cents = qRound64(PayrollCalc::R2(amount) * 100.0);
    const qint64 whole = (cents < 0 ? -cents : cents) / 100;
    QString digits = QString::number(whole);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return (cents < 0 ? QStringLiteral("-Q") : QStringLiteral("Q")) + digits + QLatin1Char('.')
           + QStringLiteral("%1").arg((cents < 0 ? -cents : cents) % 100, 2, 10, QLatin1Char('0'));
}

QString quoted(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString csvLine(const QStringList &values)
{
    QStringList q;
    for (const QString &v : values)
        q << quoted(v);
    return q.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QList<BankTransferRow> bankTransferRows(PayrollData &p)
{
    p.requirePayroll();
    Dataset q(p.db(), QStringLiteral("SELECT pers.NoCuenta, detpla.oNet, pers.Nombres FROM detpla "
                                     "INNER JOIN pers ON pers.CODEMP = detpla.PERSONAL "
                                     "WHERE detpla.PLAID = :plaid ORDER BY detpla.DETPLAID"));
    q.setReadOnly(true);
    q.setParam(QStringLiteral("plaid"), p.payrollId());
    q.open();
    QList<BankTransferRow> rows;
    for (q.first(); !q.eof(); q.next())
        rows << BankTransferRow{q.value(QStringLiteral("NoCuenta")).toString(), q.value(QStringLiteral("oNet")).toDouble(),
                                q.value(QStringLiteral("Nombres")).toString()};
    return rows;
}

QByteArray bankTransferFile(const QString &debitAccount, const QDate &payDate, const QList<BankTransferRow> &rows,
                            int *reference)
{
    int counter = reference ? *reference : 0;
    const QString date = payDate.toString(QStringLiteral("dd/MM/yyyy")).left(10);
    QString text = csvLine({QStringLiteral("CUENTAADEBITAR"), QStringLiteral("CUENTAAACREDITAR"), QStringLiteral("FECHADEPAGO"),
                            QStringLiteral("REFERENCIA"), QStringLiteral("MONTO"), QStringLiteral("NOMBRES")});
    for (const BankTransferRow &r : rows) {
        ++counter;
        // Texts a spreadsheet would run as formulas stay texts; the amount and the total formula keep their form.
        text += csvLine({spreadsheetSafeText(debitAccount), spreadsheetSafeText(r.account), date, QString::number(counter),
                         quetzales(r.amount), spreadsheetSafeText(r.name)});
    }
    text += csvLine({QString(), QString(), QString(), QString(),
                     QStringLiteral("=suma(E2:E%1)").arg(rows.size() + 1)});
    if (reference)
        *reference = counter;
    return encode(text);
}

QStringList withoutAccount(const QList<BankTransferRow> &rows)
{
    QStringList out;
    for (const BankTransferRow &r : rows)
        if (r.account.trimmed().isEmpty())
            out << QStringLiteral("%1 (%2)").arg(r.name, quetzales(r.amount));
    return out;
}

int writeBankTransferFile(PayrollData &p, const QString &debitAccount, const QDate &payDate, const QString &path,
                          int *reference, bool leaveOutWithoutAccount)
{
    // The bank takes the money from this account: a file without it is rejected whole.
    if (debitAccount.trimmed().isEmpty())
        throw UserError(PayrollTexts::noDebitAccount);
    QList<BankTransferRow> rows = bankTransferRows(p);
    // A transfer to no account is rejected by the bank or, worse, lost: never written silently.
    if (const QStringList missing = withoutAccount(rows); !missing.isEmpty()) {
        if (!leaveOutWithoutAccount)
            throw UserError(PayrollTexts::withoutAccountRefusal.arg(missing.join(QLatin1Char('\n'))));
        rows.removeIf([](const BankTransferRow &r) { return r.account.trimmed().isEmpty(); });
    }
    int counter = reference ? *reference : 0;
    const QByteArray bytes = bankTransferFile(debitAccount, payDate, rows, &counter);
    // Complete or not at all: a file cut by a full disk would pay part of the staff.
    SafeWrite::bytes(path, bytes);
    // The references count only exports that reached the file.
    if (reference)
        *reference = counter;
    return int(rows.size());
}

}
