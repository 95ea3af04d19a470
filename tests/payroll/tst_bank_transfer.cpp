/*
 * Checks the bank-transfer CSV built by bankTransferFile and written by writeBankTransferFile. The
 * byte-for-byte test pins the format: quoted fields with embedded quotes doubled, CR LF line ends,
 * Latin-1 bytes for accented names, dd/MM/yyyy dates, amounts as Q with thousands separators and
 * two decimals, and a closing row whose fifth field sums the amount column. Reference numbers
 * count up through the int passed by pointer and continue across calls. The payroll tests generate
 * one month's lines for a fresh company and write the file, checking the refusals for employees
 * without an account and for a blank debit account.
 */
#include "payroll_data_helpers.h"

#include "payroll/data/payroll_operations.h"
#include "payroll/data/payroll_texts.h"
#include "refusal.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace PayrollOps;

// The bank-transfer file, as the banks' portals read it.
class TestBankTransfer : public QObject {
    Q_OBJECT

private slots:
    void fileByteForByte();
    void amounts_data();
    void amounts();
    void payrollFileAndReferencesAcrossExports();
    void employeesWithoutAccount();
};

void TestBankTransfer::fileByteForByte()
{
    const QList<BankTransferRow> rows{
        {QStringLiteral("100-1"), 1234.5, QStringLiteral("Pérez Núñez, Ana")},
        {QStringLiteral("100-2"), 980.0, QStringLiteral("López, Juan \"El Rayo\"")},
        {QStringLiteral("100,3"), 0.07, QStringLiteral("Ruiz, Eva")},
        // A name typed as a formula stays text in the spreadsheet; a negative amount stays an amount.
        {QStringLiteral("100-4"), -5.0, QStringLiteral("=HIPERVINCULO(\"x\")")},
    };
    // reference starts at 0 and each row takes the next number, so the rows carry 1 to 4 and
    // reference ends at 4.
    int reference = 0;
    const QByteArray file = bankTransferFile(QStringLiteral("0123456789"), QDate(2026, 11, 30), rows, &reference);
    // The comma in account 100,3 stays inside its quotes; the formula-like name gains a leading
    // apostrophe with its quotes doubled; the last row sums E2:E5, the four amount rows under the
    // header.
    const QByteArray expected =
        "\"CUENTAADEBITAR\",\"CUENTAAACREDITAR\",\"FECHADEPAGO\",\"REFERENCIA\",\"MONTO\",\"NOMBRES\"\r\n"
        "\"0123456789\",\"100-1\",\"30/11/2026\",\"1\",\"Q1,234.50\",\"P\xE9rez N\xFA\xF1" "ez, Ana\"\r\n"
        "\"0123456789\",\"100-2\",\"30/11/2026\",\"2\",\"Q980.00\",\"L\xF3pez, Juan \"\"El Rayo\"\"\"\r\n"
        "\"0123456789\",\"100,3\",\"30/11/2026\",\"3\",\"Q0.07\",\"Ruiz, Eva\"\r\n"
        "\"0123456789\",\"100-4\",\"30/11/2026\",\"4\",\"-Q5.00\",\"'=HIPERVINCULO(\"\"x\"\")\"\r\n"
        "\"\",\"\",\"\",\"\",\"=suma(E2:E5)\"\r\n";
    QCOMPARE(file, expected);
    QCOMPARE(reference, 4);
}

void TestBankTransfer::amounts_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero") << 0.0 << "Q0.00";
    QTest::newRow("thousands") << 999999.99 << "Q999,999.99";
    QTest::newRow("millions") << 1234567.8 << "Q1,234,567.80";
    // The minus sign goes before the currency letter.
    QTest::newRow("negative net") << -15.5 << "-Q15.50";
}

void TestBankTransfer::amounts()
{
    QFETCH(double, amount);
    QFETCH(QString, shown);
    int reference = 0;
    const QByteArray file = bankTransferFile(QStringLiteral("1"), QDate(2026, 1, 2), {{QStringLiteral("2"), amount, QStringLiteral("N")}},
                                             &reference);
    // Matching the amount with a comma before its opening quote and after its closing quote
    // ensures it is a whole field, not part of another.
    QVERIFY2(file.contains(",\"" + shown.toLatin1() + "\","), file.constData());
}

void TestBankTransfer::payrollFileAndReferencesAcrossExports()
{
    PayrollFixture f;
    f.signInAs(QStringLiteral("ADMIN"));
    const int department = f.company().addDepartment(QStringLiteral("Banco"));
    f.company().addEmployee({{QStringLiteral("DEPTO"), department}, {QStringLiteral("nombres"), QStringLiteral("Peña, Luis")},
                             {QStringLiteral("NoCuenta"), QStringLiteral("555")}, {QStringLiteral("Sueldos"), 3000.0}});
    PayrollData &p = f.payroll();
    createPayroll(p, QStringLiteral("SALARIOS"));
    generateLines(p, GenerationMode::Month, {{department, QString(), true}});
    // With one employee in the department, the net is read from DPla's current row, the single
    // generated line.
    const double net = p.DPla.value(QStringLiteral("onet")).toDouble();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("banco.csv"));
    int reference = 0;
    // Each export writes one row; reference goes 0 to 1 to 2, and the second call replaces the
    // first file.
    QCOMPARE(writeBankTransferFile(p, QStringLiteral("9"), QDate(2026, 12, 1), path, &reference), 1);
    QCOMPARE(writeBankTransferFile(p, QStringLiteral("9"), QDate(2026, 12, 1), path, &reference), 1);
    QCOMPARE(reference, 2);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting on LF gives header, data row, total row and an empty tail after the final LF.
    QCOMPARE(lines.size(), 4);   // three lines, each ended by CR LF
    int ref = 1;
    // Starting from 1, the rebuilt row takes reference 2, the same as the second export.
    const QByteArray expected = bankTransferFile(QStringLiteral("9"), QDate(2026, 12, 1),
                                                 {{QStringLiteral("555"), net, QStringLiteral("Peña, Luis")}}, &ref);
    // Only the data row is compared; the header and total rows were pinned in fileByteForByte.
    QCOMPARE(lines[1] + '\n', expected.split('\n')[1] + '\n');
    QVERIFY(lines[1].startsWith("\"9\",\"555\",\"01/12/2026\",\"2\",\"Q"));
    QVERIFY(lines[1].endsWith("\"Pe\xF1" "a, Luis\"\r"));
}

// Never a transfer to no account: refused naming them, or left out when the clerk says so.
void TestBankTransfer::employeesWithoutAccount()
{
    PayrollFixture f;
    f.signInAs(QStringLiteral("ADMIN"));
    const int department = f.company().addDepartment(QStringLiteral("Banco"));
    f.company().addEmployee({{QStringLiteral("DEPTO"), department}, {QStringLiteral("nombres"), QStringLiteral("Alba, Ana")},
                             {QStringLiteral("NoCuenta"), QStringLiteral("555")}, {QStringLiteral("Sueldos"), 3000.0}});
    f.company().addEmployee({{QStringLiteral("DEPTO"), department}, {QStringLiteral("nombres"), QStringLiteral("Bran, Beto")},
                             {QStringLiteral("NoCuenta"), QVariant()}, {QStringLiteral("Sueldos"), 1234.5}});
    PayrollData &p = f.payroll();
    createPayroll(p, QStringLiteral("SALARIOS"));
    generateLines(p, GenerationMode::Month, {{department, QString(), true}});
    QVERIFY(p.DPla.locate(QStringLiteral("bPersonal"), QStringLiteral("Bran, Beto")));
    // The entry is the name plus the net in US English with two decimals; a net of 1234.5 would
    // read Bran, Beto (Q1,234.50).
    const QString missing = QStringLiteral("Bran, Beto (Q%1)")
                                .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(p.DPla.value(QStringLiteral("onet")).toDouble(), 'f', 2));
    QCOMPARE(withoutAccount(bankTransferRows(p)), QStringList{missing});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("banco.csv"));
    int reference = 0;
    // Without the skip flag the write is refused naming Bran; no file is created and reference
    // stays 0, so a refusal uses no reference number.
    QCOMPARE(refusalOf([&] { writeBankTransferFile(p, QStringLiteral("9"), QDate(2026, 12, 1), path, &reference); }),
             PayrollTexts::withoutAccountRefusal.arg(missing));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(reference, 0);

    // Nor a file without the account to debit: the bank rejects it whole.
    QCOMPARE(refusalOf([&] { writeBankTransferFile(p, QStringLiteral(" "), QDate(2026, 12, 1), path, &reference, true); }),
             PayrollTexts::noDebitAccount);
    // A debit account of only a space counts as missing even with the skip flag on, and again no
    // file appears.
    QVERIFY(!QFile::exists(path));
    // With the skip flag the employee without an account is left out: one row is written and
    // reference moves to 1.
    QCOMPARE(writeBankTransferFile(p, QStringLiteral("9"), QDate(2026, 12, 1), path, &reference, true), 1);
    QCOMPARE(reference, 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("\"Alba, Ana\""));
    QVERIFY(!bytes.contains("Bran"));
    // The sum covers only E2:E2 because the single written row sits in row 2.
    QVERIFY(bytes.endsWith("\"=suma(E2:E2)\"\r\n"));
}

QTEST_GUILESS_MAIN(TestBankTransfer)
#include "tst_bank_transfer.moc"
