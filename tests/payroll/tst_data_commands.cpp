/*
 * Runs the payroll command line in this process against one company database built in
 * initTestCase, and checks both the lines each command prints and the rows it leaves in pla and
 * detpla. Every test goes through run, which appends the connection options and the user to the
 * arguments, sends output and error lines into m_out and m_err, and returns the exit code. The
 * tests rely on 0 for success, 1 for a refusal once connected, and 2 for a command line that does
 * not parse. Users, the shared department and the retired employee are created once and shared.
 * Tests that count receipts create their own payrolls, departments and employees, so their counts
 * stay independent of other tests.
 */
#include "program_fixture.h"
#include "test_company.h"
#include "typed_dates.h"

#include "payroll/data/payroll_commands.h"
#include "payroll/data/payroll_texts.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// "pagora-cli planilla ...", run in this process against a company database.
class TestDataCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void badCommandLines_data();
    void badCommandLines();
    void wrongPasswordIsRefused();
    void payrollFromStartToHistory();
    void badLineValuesChangeNothing_data();
    void badLineValuesChangeNothing();
    void typedDatesOfANewPayroll();
    void bonusPayrolls();
    void quotaCentsAndBankFile();
    void generatorsRefuseBeforeWriting();
    void bankFileWithoutAnAccount();

private:
    // Runs one command as this user; out and err collect the lines written.
    int run(const QString &user, QStringList arguments);

    // Owns the database for the whole test run; cleanupTestCase releases it after every test has
    // finished.
    std::unique_ptr<TestCompany> m_company;
    // Id of the "Ventas" department. It holds two working employees and the retired one, so a
    // regular generation for it produces two receipts.
    int m_department = 0;
    // Employee with Laborando 0, in the shared department. Generation leaves it out, and
    // agregar-recibo adds it only with --incluir-retirado.
    int m_retired = 0;
    // Cleared at the start of every run, so they hold only the lines of the last command.
    QStringList m_out, m_err;
};

void TestDataCommands::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    // The tests depend on these right sets. CAPT may generate, adjust and recalculate but not sign
    // as gerencia. GER may sign but not adjust quotas or recalculate Bono 14. SINPERMISO can log
    // in but is refused every command.
    m_company->addUser(QStringLiteral("CAPT"), QStringLiteral("clave"), false, {7, 8, 19});
    m_company->addUser(QStringLiteral("GER"), QStringLiteral("clave"), false, {7, 12});
    m_company->addUser(QStringLiteral("SINPERMISO"), QStringLiteral("clave"), false, {});
    m_department = m_company->addDepartment(QStringLiteral("Ventas"));
    // Names with a comma check that lineas quotes the field in its CSV output.
    m_company->addEmployee({{QStringLiteral("DEPTO"), m_department}, {QStringLiteral("nombres"), QStringLiteral("Ortiz, Eva")}});
    m_company->addEmployee({{QStringLiteral("DEPTO"), m_department}, {QStringLiteral("nombres"), QStringLiteral("Luna, Max")},
                            {QStringLiteral("Sueldos"), 4000.0}});
    // Same department as the two working employees, so generating for m_department shows it is
    // skipped.
    m_retired = m_company->addEmployee({{QStringLiteral("DEPTO"), m_department}, {QStringLiteral("Laborando"), 0}});
    // An employee in a second department; a generation limited by --deptos to m_department must
    // not include it.
    m_company->addEmployee({{QStringLiteral("DEPTO"), m_company->addDepartment(QStringLiteral("Otro"))}});
    // Supplies the password for every run, so askPassword is never reached while the password is
    // right.
    qputenv("PAGORA_CLAVE", "clave");
}

void TestDataCommands::cleanupTestCase()
{
    // Unset so the password does not carry over to anything run after this test class.
    qunsetenv("PAGORA_CLAVE");
    m_company.reset();
}

int TestDataCommands::run(const QString &user, QStringList arguments)
{
    m_out.clear();
    m_err.clear();
    const ConnectionSettings s = m_company->settings();
    // Connection options go after the command's own arguments, so each test writes only the
    // command and its options.
    arguments << QStringLiteral("--servidor") << s.host << QStringLiteral("--puerto") << QString::number(s.port)
              << QStringLiteral("--base") << s.database << QStringLiteral("--usuario") << user;
    PayrollCommands::Io io;
    io.out = [this](const QString &line) { m_out << line; };
    io.err = [this](const QString &line) { m_err << line; };
    // Throws instead of reading a terminal, so a command that wants a password ends with an error
    // line rather than waiting for input.
    io.askPassword = [](const QString &) -> QString { throw UserError(QStringLiteral("sin terminal")); };
    // As pagora-cli runs it: the data module of the start-up, for this one command.
    const auto datos1 = DataStartup::createDatos1();
    // The command's exit code is returned unchanged; datos1 stays alive for the whole call and is
    // destroyed when run returns.
    return PayrollCommands::run(arguments, io);
}

void TestDataCommands::badCommandLines_data()
{
    // Each row is a command line that must be refused while parsing, with exit code 2 and a single
    // error line. A "1" stands for a payroll or receipt id and is replaced with a real payroll id
    // before running.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("borrar-todo")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("lineas"), QStringLiteral("--planilla"),
                                                   QStringLiteral("1"), QStringLiteral("--color")};
    QTest::newRow("missing payroll") << QStringList{QStringLiteral("lineas")};
    QTest::newRow("no mode") << QStringList{QStringLiteral("generar"), QStringLiteral("--planilla"), QStringLiteral("1")};
    QTest::newRow("unknown quota") << QStringList{QStringLiteral("ajustar"), QStringLiteral("--planilla"), QStringLiteral("1"),
                                                  QStringLiteral("--cuota"), QStringLiteral("isr")};
    QTest::newRow("bank file without a path")
        << QStringList{QStringLiteral("transferencia"), QStringLiteral("--planilla"), QStringLiteral("1"),
                       QStringLiteral("--cuenta"), QStringLiteral("9"), QStringLiteral("--fecha"), QStringLiteral("2026-12-01")};
    QTest::newRow("impossible period date")
        << QStringList{QStringLiteral("bono14"), QStringLiteral("--planilla"), QStringLiteral("1"), QStringLiteral("--desde"),
                       QStringLiteral("31/02/2040")};
    // onet is a result column, not an input field, so editar-recibo may not assign it.
    QTest::newRow("field not an input")
        << QStringList{QStringLiteral("editar-recibo"), QStringLiteral("--planilla"), QStringLiteral("1"),
                       QStringLiteral("--recibo"), QStringLiteral("1"), QStringLiteral("onet=5")};
    // The two names differ only in case and count as the same field given twice.
    QTest::newRow("field given twice")
        << QStringList{QStringLiteral("editar-recibo"), QStringLiteral("--planilla"), QStringLiteral("1"),
                       QStringLiteral("--recibo"), QStringLiteral("1"), QStringLiteral("eAnticipos=1"), QStringLiteral("eanticipos=2")};
    // The same option in its two spellings, separate value and "=value", is still a duplicate.
    QTest::newRow("option given twice")
        << QStringList{QStringLiteral("bono14"), QStringLiteral("--planilla"), QStringLiteral("1"), QStringLiteral("--desde"),
                       QStringLiteral("01/07/2025"), QStringLiteral("--desde=01/07/2024")};
}

void TestDataCommands::badCommandLines()
{
    QFETCH(QStringList, arguments);
    // A fresh payroll per row makes the id valid, so the refusal can only come from parsing.
    const int id = m_company->addPayroll();
    // Replaces every argument equal to "1", the --recibo value included; "9" and the dates stay as
    // written.
    for (QString &a : arguments)
        if (a == u"1")
            a = QString::number(id);
    QCOMPARE(run(QStringLiteral("CAPT"), arguments), 2);
    QCOMPARE(m_err.size(), 1);
}

void TestDataCommands::wrongPasswordIsRefused()
{
    // The password is restored before any comparison, so a failed check cannot leave the wrong
    // password in place for later tests.
    qputenv("PAGORA_CLAVE", "otra");
    const int code = run(QStringLiteral("CAPT"), {QStringLiteral("buscar")});
    qputenv("PAGORA_CLAVE", "clave");
    // Exit code 1, not 2: the command line is valid, and the refusal comes from the login.
    QCOMPARE(code, 1);
    QCOMPARE(m_err, QStringList{QStringLiteral("CREDENCIALES INVÁLIDAS O USUARIO INACTIVO ...")});
    // SINPERMISO logs in with the right password but has no rights, and gets the data module's
    // refusal text.
    QCOMPARE(run(QStringLiteral("SINPERMISO"), {QStringLiteral("buscar")}), 1);
    QCOMPARE(m_err, QStringList{TDatos1::rightsRefusal()});
}

void TestDataCommands::payrollFromStartToHistory()
{
    // crear prints the new payroll id as its only line.
    QCOMPARE(run(QStringLiteral("CAPT"), {QStringLiteral("crear"), QStringLiteral("--fecha"), QStringLiteral("2031-05-31"),
                                          QStringLiteral("--titulo"), QStringLiteral("Mayo, 2031")}),
             0);
    QCOMPARE(m_out.size(), 1);
    const QString id = m_out.first();
    QVERIFY(id.toInt() > 0);
    const QStringList payroll{QStringLiteral("--planilla"), id};

    QCOMPARE(run(QStringLiteral("CAPT"), {QStringLiteral("buscar"), QStringLiteral("--anio"), QStringLiteral("2031")}), 0);
    // A new payroll defaults to category SALARIOS and state EN EDICION; the title's comma makes it
    // a quoted CSV field.
    QCOMPARE(m_out, (QStringList{QStringLiteral("IDPLA,FECHA,CATEGORIA,TITULO,ESTADO"),
                                 id + QStringLiteral(",2031-05-31,SALARIOS,\"Mayo, 2031\",EN EDICION")}));

    // Only Ortiz and Luna are generated: the retired employee and the employee in "Otro" are left
    // out.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("generar"), QStringLiteral("--mensual"),
                                                     QStringLiteral("--deptos"), QString::number(m_department)}
                                             + payroll),
             0);
    QCOMPARE(m_out, QStringList{QStringLiteral("Recibos generados: 2")});

    // A retired employee is refused with exit 1, and the error starts with the question the
    // windows ask.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("agregar-recibo"), QStringLiteral("--empleado"),
                                                     QString::number(m_retired)}
                                             + payroll),
             1);
    QVERIFY(m_err.first().startsWith(PayrollTexts::notWorkingQuestion));
    // With --incluir-retirado the receipt is added, and its id is the first output line.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("agregar-recibo"), QStringLiteral("--empleado"),
                                                     QString::number(m_retired), QStringLiteral("--incluir-retirado")}
                                             + payroll),
             0);
    const QString retiredLine = m_out.first();

    // Field names are matched regardless of case ("horasextras"). Several field=value pairs can be
    // set in one call.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("editar-recibo"), QStringLiteral("--recibo"),
                                                     retiredLine, QStringLiteral("horasextras=10"),
                                                     QStringLiteral("ePrestamos=100.5")}
                                             + payroll),
             0);
    // The overtime pay is read back from detpla, which shows the edit was recalculated and saved.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT oExtra FROM detpla WHERE DETPLAID = :id"),
                               {{QStringLiteral("id"), retiredLine}}).toDouble(),
             187.5);

    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("actualizar")} + payroll), 0);
    // actualizar now counts three receipts: the two generated ones plus the retired employee's.
    QCOMPARE(m_out, QStringList{QStringLiteral("Recibos actualizados: 3")});

    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("lineas")} + payroll), 0);
    // A header line plus one line per receipt.
    QCOMPARE(m_out.size(), 4);
    const QStringList header = m_out.first().split(QLatin1Char(','));
    // Columns are found by header name, not position.
    const int name = header.indexOf(QStringLiteral("bPersonal"));
    const int net = header.indexOf(QStringLiteral("onet"));
    QVERIFY(name >= 0 && net >= 0);
    // Lines by employee name; the name's comma is quoted.
    QVERIFY(m_out[1].contains(QStringLiteral("\"Luna, Max\"")));
    QVERIFY(m_out[2].contains(QStringLiteral("\"Ortiz, Eva\"")));

    // Deletes only the retired employee's receipt, leaving the two generated ones.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("eliminar-recibos"), QStringLiteral("--recibos"),
                                                     retiredLine}
                                             + payroll),
             0);
    QCOMPARE(m_out, QStringList{QStringLiteral("Recibos eliminados: 1")});

    // CAPT lacks the right to sign as gerencia, so the command exits 1 with that message.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("firmar"), QStringLiteral("--como"),
                                                     QStringLiteral("gerencia")}
                                             + payroll),
             1);
    QCOMPARE(m_err, QStringList{PayrollTexts::noSignRight});
    QCOMPARE(run(QStringLiteral("GER"), QStringList{QStringLiteral("firmar"), QStringLiteral("--como"),
                                                    QStringLiteral("gerencia")}
                                            + payroll),
             0);
    // The signing user's name is stored in pla.aprobado.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT aprobado FROM pla WHERE IDPLA = :id"),
                               {{QStringLiteral("id"), id}}).toString(),
             QStringLiteral("GER"));

    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("historica")} + payroll), 0);
    QCOMPARE(m_out, QStringList{QStringLiteral("Planilla %1: HISTORICA").arg(id)});
    // Deleting all receipts is refused once the payroll is historical, and both remaining receipts
    // are still there.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("eliminar-recibos"), QStringLiteral("--todos")}
                                             + payroll),
             1);
    QCOMPARE(m_err, QStringList{PayrollTexts::historicalBulk});
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = :id"),
                               {{QStringLiteral("id"), id}}).toInt(),
             2);
}

void TestDataCommands::badLineValuesChangeNothing_data()
{
    // Each row gives one assignment, the exit code expected, and a piece of the error text
    // expected.
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("refusal");   // part of the message
    // Scientific notation is not taken as an amount, even where the number would be in range.
    QTest::newRow("1e15") << "iBase=1e15" << 1 << "Sueldo Base: \"1e15\" no es una cantidad válida";
    // The refusal shows the value formatted with thousands separators and two decimals.
    QTest::newRow("a quadrillion in digits") << "iBase=1000000000000000" << 1 << "El valor 1,000,000,000,000,000.00 de «Sueldo Base» está fuera del rango permitido";
    QTest::newRow("9e14 in digits") << "iBase=900000000000000" << 1 << "está fuera del rango";
    QTest::newRow("minus a quadrillion") << "iBase=-1000000000000000" << 1 << "está fuera del rango";
    // The comma is read as a thousands separator in the wrong place, not as a decimal comma.
    QTest::newRow("misplaced comma") << "iBase=1,5" << 1 << "Sueldo Base: \"1,5\" tiene mal puesta la separación de miles";
    QTest::newRow("nan") << "iBase=nan" << 1 << "no es una cantidad válida";
    QTest::newRow("inf") << "iBase=inf" << 1 << "no es una cantidad válida";
    QTest::newRow("negative days") << "PerTrab=-5" << 1 << "Per/Dias Trabajados no puede ser negativo ...";
    QTest::newRow("negative advance") << "eAnticipos=-10" << 1 << "Anticipos no puede ser negativo ...";
    // 40 worked days against the line's 30 base days can be confirmed with --forzar;
    // badLineValuesChangeNothing then checks that it saves.
    QTest::newRow("days beyond the base") << "PerTrab=40" << 1 << "Los días trabajados (40) son más que los días base (30) ... Use --forzar";
    // A loan of 9000 on a 3000 base would leave a negative net. This can also be forced.
    QTest::newRow("negative net") << "ePrestamos=9000" << 1 << "El neto a recibir no puede ser negativo ... Use --forzar";
    QTest::newRow("manual switch 2") << "CalculoManual=2" << 1 << "Cálculo manual solo admite 0 (no) o 1 (sí) ...";
    // A missing field name is a command-line error, so it exits 2 rather than 1.
    QTest::newRow("no field name") << "=5" << 2 << "Falta el nombre del campo en «=5»";
    QTest::newRow("decimal hours") << "HorasExtras=1.5" << 1 << "Horas Extras Trab.: \"1.5\" no es un número entero válido.";
    // 744 is 31 days × 24 hours; overtime must also be a whole number.
    QTest::newRow("more overtime than a month has hours")
        << "HorasExtras=999999999" << 1 << "Horas Extras Trab. no puede pasar de 744 horas, las de un mes de 31 días ...";
}

void TestDataCommands::badLineValuesChangeNothing()
{
    QFETCH(QString, assignment);
    QFETCH(int, exitCode);
    QFETCH(QString, refusal);
    // Each row gets its own payroll and line with base 3000 and 30 of 30 days, so rows cannot
    // affect each other.
    const int payroll = m_company->addPayroll();
    const int line = m_company->addPayrollLine({{QStringLiteral("PLAID"), payroll},
                                                {QStringLiteral("iBase"), 3000.0}, {QStringLiteral("PerBase"), 30.0},
                                                {QStringLiteral("PerTrab"), 30.0}});
    // Joins input and computed columns into one string, so a single comparison shows whether
    // anything was saved or recalculated.
    const QString snapshot = QStringLiteral("SELECT CONCAT_WS('|', iBase, PerTrab, oOrdi, onet, CalculoManual, "
                                            "ePrestamos) FROM detpla WHERE DETPLAID = :id");
    const QVariantMap id{{QStringLiteral("id"), line}};
    const QVariant before = m_company->scalar(snapshot, id);
    const QStringList arguments{QStringLiteral("editar-recibo"), QStringLiteral("--planilla"), QString::number(payroll),
                                QStringLiteral("--recibo"), QString::number(line), assignment};
    QCOMPARE(run(QStringLiteral("CAPT"), arguments), exitCode);
    QCOMPARE(m_err.size(), 1);
    QVERIFY2(m_err.first().contains(refusal), qPrintable(m_err.first()));
    // A refused edit prints nothing to the output.
    QVERIFY(m_out.isEmpty());
    QCOMPARE(m_company->scalar(snapshot, id), before);
    // What a clerk may confirm is saved with --forzar.
    if (refusal.contains(QStringLiteral("--forzar"))) {
        // The same assignment with --forzar is saved, so the snapshot must now differ.
        QCOMPARE(run(QStringLiteral("CAPT"), arguments + QStringList{QStringLiteral("--forzar")}), 0);
        QVERIFY(m_company->scalar(snapshot, id) != before);
    }
}

// The payroll date as typed on the command line: read as the windows read it.
void TestDataCommands::typedDatesOfANewPayroll()
{
    // Each case pairs a typed date with the date it must be stored as. An invalid stored date
    // means the input must be refused.
    for (const TypedDate &c : typedDates()) {
        const int code = run(QStringLiteral("CAPT"), {QStringLiteral("crear"), QStringLiteral("--fecha"), c.typed});
        if (c.stored.isValid()) {
            QCOMPARE(code, 0);
            // crear printed the new id as its first line; the stored FECHA must be the expected
            // date.
            const QVariant fecha = m_company->scalar(QStringLiteral("SELECT FECHA FROM pla WHERE IDPLA = :id"),
                                                     {{QStringLiteral("id"), m_out.value(0).toInt()}});
            QCOMPARE(fecha.toDate(), c.stored);
            continue;
        }
        // A refused date is a command-line error (exit 2). The message quotes the typed text in
        // «», and mentions the year range only for cases refused on the year.
        QCOMPARE(code, 2);
        QCOMPARE(m_err.size(), 1);
        QVERIFY2(m_err.first().contains(QStringLiteral("«%1»").arg(c.typed)), qPrintable(m_err.first()));
        QCOMPARE(m_err.first().contains(yearRangeText()), c.yearRefused);
    }
}

void TestDataCommands::bonusPayrolls()
{
    // A department of its own, so the period holds only this employee's twelve lines.
    const int department = m_company->addDepartment(QStringLiteral("Bono"));
    const int employee = m_company->addEmployee({{QStringLiteral("DEPTO"), department}, {QStringLiteral("Sueldos"), 3000.0}});
    QList<int> regular;
    for (int m = 0; m < 12; ++m) {
        // Last day of each month from July 2040 to June 2041. For m = 0, 1 Aug 2040 minus a day is
        // 31 Jul 2040; for m = 11, it gives 30 Jun 2041.
        const QDate last = QDate(2040, 7, 1).addMonths(m + 1).addDays(-1);
        const int id = m_company->addPayroll({{QStringLiteral("FECHA"), last.startOfDay()}, {QStringLiteral("Anio"), last.year()},
                                              {QStringLiteral("Mes"), last.month()}});
        regular << m_company->addPayrollLine({{QStringLiteral("PLAID"), id}, {QStringLiteral("PERSONAL"), employee},
                                              {QStringLiteral("oOrdi"), 3000.0}});
    }
    // The period mixes dd/MM/yyyy and ISO dates; both are accepted.
    const QStringList period{QStringLiteral("--desde"), QStringLiteral("01/07/2040"), QStringLiteral("--hasta"),
                             QStringLiteral("2041-06-30"), QStringLiteral("--deptos"), QString::number(department)};
    // Creates a payroll of the given category and returns its --planilla option; the exit code is
    // not checked.
    auto created = [this](const QString &category) {
        run(QStringLiteral("CAPT"), {QStringLiteral("crear"), QStringLiteral("--categoria"), category, QStringLiteral("--fecha"),
                                     QStringLiteral("2041-07-15")});
        return QStringList{QStringLiteral("--planilla"), m_out.value(0)};
    };
    // Reads one column of the payroll's line. The scalar query returns the first row, and each
    // bonus payroll here holds one line.
    auto line = [this](const QStringList &payroll, const QString &column) {
        return m_company->scalar(QStringLiteral("SELECT %1 FROM detpla WHERE PLAID = :p").arg(column),
                                 {{QStringLiteral("p"), payroll[1]}});
    };

    const QStringList regularPayroll = created(QStringLiteral("SALARIOS"));
    // bono14 is refused on a payroll whose category is SALARIOS.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("bono14")} + regularPayroll + period), 1);
    QCOMPARE(m_err, QStringList{PayrollTexts::notBono14Payroll});

    const QStringList bono = created(QStringLiteral("BONO 14"));
    // Twelve months at 3000.00 give a Bono 14 of 3000.00 for the single employee.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("bono14")} + bono + period), 0);
    QCOMPARE(m_out, QStringList{QStringLiteral("Recibos generados: 1")});
    QCOMPARE(line(bono, QStringLiteral("iBono14")).toDouble(), 3000.0);
    // The period end typed as --hasta is stored on the payroll.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT DATE(bono_fecha_final) FROM pla WHERE IDPLA = :p"),
                               {{QStringLiteral("p"), bono[1]}}).toDate(),
             QDate(2041, 6, 30));
    // A second bono14 on the same payroll is refused because it already has lines.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("bono14")} + bono + period), 1);
    QCOMPARE(m_err, QStringList{PayrollTexts::linesAlreadyEntered});

    // Taking one month out of the bonus calculation directly in detpla.
    m_company->exec(QStringLiteral("UPDATE detpla SET bono14_incluir = 'NO' WHERE DETPLAID = %1").arg(regular[0]));
    // GER lacks the right to recalculate.
    QCOMPARE(run(QStringLiteral("GER"), QStringList{QStringLiteral("recalcular-bono14")} + bono), 1);
    QCOMPARE(m_err, QStringList{TDatos1::rightsRefusal()});
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("recalcular-bono14")} + bono), 0);
    QCOMPARE(m_out, QStringList{QStringLiteral("Recibos recalculados: 1")});
    // With one of the twelve 3000.00 months excluded the bonus is 2750.00, that is 11 × 3000 / 12.
    QCOMPARE(line(bono, QStringLiteral("iBono14")).toDouble(), 2750.0);
    m_company->exec(QStringLiteral("UPDATE detpla SET bono14_incluir = 'SI' WHERE DETPLAID = %1").arg(regular[0]));
    // After putting the month back, --recibo recalculates just that receipt, and the bonus returns
    // to 3000.00.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("recalcular-bono14"), QStringLiteral("--recibo"),
                                                     line(bono, QStringLiteral("DETPLAID")).toString()}
                                             + bono),
             0);
    QCOMPARE(line(bono, QStringLiteral("iBono14")).toDouble(), 3000.0);

    const QStringList aguinaldo = created(QStringLiteral("AGUINALDO 50%"));
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("aguinaldo")} + aguinaldo + period), 0);
    // The 50% aguinaldo over the same period is half the 3000.00 salary.
    QCOMPARE(line(aguinaldo, QStringLiteral("iAguinaldo")).toDouble(), 1500.0);
}

void TestDataCommands::quotaCentsAndBankFile()
{
    const int department = m_company->addDepartment(QStringLiteral("Cuotas"));
    // The names test CSV escaping: a comma, embedded double quotes, and an accented letter.
    for (const char *name : {"A, Uno", "B, \"Dos\"", "C, Trés"})
        m_company->addEmployee({{QStringLiteral("DEPTO"), department}, {QStringLiteral("Sueldos"), 1000.10},
                                {QStringLiteral("nombres"), QString::fromUtf8(name)}, {QStringLiteral("NoCuenta"), QStringLiteral("55")}});
    run(QStringLiteral("CAPT"), {QStringLiteral("crear"), QStringLiteral("--fecha"), QStringLiteral("2042-01-31")});
    const QStringList payroll{QStringLiteral("--planilla"), m_out.value(0)};
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("generar"), QStringLiteral("--mensual"),
                                                     QStringLiteral("--deptos"), QString::number(department)}
                                             + payroll),
             0);
    // Total of the aLab quota over all the payroll's lines, read after each step.
    const QString adjusted = QStringLiteral("SELECT SUM(aLab) FROM detpla WHERE PLAID = :p");
    QCOMPARE(run(QStringLiteral("GER"), QStringList{QStringLiteral("ajustar"), QStringLiteral("--cuota"), QStringLiteral("lab")}
                                            + payroll),
             1);
    QCOMPARE(m_err, QStringList{TDatos1::rightsRefusal()});
    // CAPT's adjustment changes one receipt, and the aLab total becomes 0.01 with a reported
    // difference of 0.00.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("ajustar"), QStringLiteral("--cuota"), QStringLiteral("lab")}
                                             + payroll),
             0);
    QCOMPARE(m_out, QStringList{QStringLiteral("Recibos ajustados: 1; diferencia: 0.00")});
    QCOMPARE(m_company->scalar(adjusted, {{QStringLiteral("p"), payroll[1]}}).toDouble(), 0.01);
    // eliminar-ajustes brings the aLab total back to zero.
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("eliminar-ajustes")} + payroll), 0);
    QCOMPARE(m_company->scalar(adjusted, {{QStringLiteral("p"), payroll[1]}}).toDouble(), 0.0);

    // The directory and the bank file inside it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("banco.csv"));
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("transferencia"), QStringLiteral("--cuenta"),
                                                     QStringLiteral("77"), QStringLiteral("--fecha"),
                                                     QStringLiteral("01/12/2041"), QStringLiteral("--salida"), path}
                                             + payroll),
             0);
    QCOMPARE(m_out, QStringList{QStringLiteral("Recibos en el archivo: 3")});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file ends with a row of four empty fields and a spreadsheet sum over E2:E4, the three
    // data rows after the header. Lines end in CRLF.
    QVERIFY(bytes.endsWith("\"\",\"\",\"\",\"\",\"=suma(E2:E4)\"\r\n"));
    // Embedded double quotes are doubled inside the quoted field.
    QVERIFY(bytes.contains("\"B, \"\"Dos\"\"\"\r\n"));
    // The accented letter is written as a single byte, not as a UTF-8 pair.
    QVERIFY(bytes.contains("\"C, Tr\xE9s\"\r\n"));
    // A data row: the --cuenta value, the employee's account 55, the --fecha date, "1", and an
    // amount starting with "Q".
    QVERIFY(bytes.contains("\"77\",\"55\",\"01/12/2041\",\"1\",\"Q"));
}

// A bonus payroll without period, and salaries into a Bono 14: refused, nothing written.
void TestDataCommands::generatorsRefuseBeforeWriting()
{
    const QString deptos = QString::number(m_department);
    // An aguinaldo payroll created with no bonus period stored.
    const int aguinaldo = m_company->addPayroll({{QStringLiteral("CODCATEGORIA"), QStringLiteral("AGUINALDO 50%")}});
    QCOMPARE(run(QStringLiteral("CAPT"), {QStringLiteral("aguinaldo"), QStringLiteral("--planilla"), QString::number(aguinaldo),
                                          QStringLiteral("--deptos"), deptos}),
             1);
    QCOMPARE(m_err, QStringList{PayrollTexts::bonusPeriodMissing});
    // PlanillaAguinaldo still reads 0, so the refusal came before anything was written to the
    // payroll.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT PlanillaAguinaldo FROM pla WHERE IDPLA = :p"), {{QStringLiteral("p"), aguinaldo}})
                 .toInt(),
             0);
    // Half a period typed is refused too, saying which date is missing.
    QCOMPARE(run(QStringLiteral("CAPT"), {QStringLiteral("aguinaldo"), QStringLiteral("--planilla"), QString::number(aguinaldo),
                                          QStringLiteral("--desde"), QStringLiteral("01/12/2040")}),
             1);
    QCOMPARE(m_err, QStringList{PayrollTexts::bonusPeriodEndMissing});

    const int bono = m_company->addPayroll({{QStringLiteral("CODCATEGORIA"), QStringLiteral("BONO 14")}});
    // A regular generation is refused on a Bono 14 payroll. The message names the category and the
    // command that belongs to it.
    QCOMPARE(run(QStringLiteral("CAPT"), {QStringLiteral("generar"), QStringLiteral("--quincenal"), QStringLiteral("--planilla"),
                                          QString::number(bono)}),
             1);
    QCOMPARE(m_err, QStringList{PayrollTexts::regularGenerationOnBonus.arg(QStringLiteral("BONO 14"),
                                                                          QStringLiteral("Generar Planilla de Bono 14"))});
    // Neither refused payroll got any lines.
    for (int id : {aguinaldo, bono})
        QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = :p"), {{QStringLiteral("p"), id}}).toInt(),
                 0);
}

void TestDataCommands::bankFileWithoutAnAccount()
{
    const int department = m_company->addDepartment(QStringLiteral("Cuentas"));
    m_company->addEmployee({{QStringLiteral("DEPTO"), department}, {QStringLiteral("nombres"), QStringLiteral("Con, Cuenta")},
                            {QStringLiteral("NoCuenta"), QStringLiteral("55")}, {QStringLiteral("Sueldos"), 3000.0}});
    // An account number made only of spaces counts as no account.
    m_company->addEmployee({{QStringLiteral("DEPTO"), department}, {QStringLiteral("nombres"), QStringLiteral("Sin, Cuenta")},
                            {QStringLiteral("NoCuenta"), QStringLiteral("  ")}, {QStringLiteral("Sueldos"), 2000.0}});
    run(QStringLiteral("CAPT"), {QStringLiteral("crear"), QStringLiteral("--fecha"), QStringLiteral("2043-01-31")});
    const QStringList payroll{QStringLiteral("--planilla"), m_out.value(0)};
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("generar"), QStringLiteral("--mensual"),
                                                     QStringLiteral("--deptos"), QString::number(department)}
                                             + payroll),
             0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("banco.csv"));
    const QStringList transfer = QStringList{QStringLiteral("transferencia"), QStringLiteral("--cuenta"), QStringLiteral("77"),
                                             QStringLiteral("--fecha"), QStringLiteral("01/02/2043"), QStringLiteral("--salida"), path}
                                 + payroll;
    // Without --omitir-sin-cuenta the whole file is refused. Only the employee without an account
    // is named, with the amount, the option is suggested, and no file is created.
    QCOMPARE(run(QStringLiteral("CAPT"), transfer), 1);
    QCOMPARE(m_err.size(), 1);
    QVERIFY2(m_err.first().contains(QStringLiteral("Sin, Cuenta (Q")), qPrintable(m_err.first()));
    QVERIFY2(!m_err.first().contains(QStringLiteral("Con, Cuenta")), qPrintable(m_err.first()));
    QVERIFY(m_err.first().contains(QStringLiteral("--omitir-sin-cuenta")));
    QVERIFY(!QFile::exists(path));

    // With the option, the file holds the one employee with an account, and the second output line
    // lists the one left out.
    QCOMPARE(run(QStringLiteral("CAPT"), transfer + QStringList{QStringLiteral("--omitir-sin-cuenta")}), 0);
    QCOMPARE(m_out.value(0), QStringLiteral("Recibos en el archivo: 1"));
    QVERIFY(m_out.value(1).startsWith(QStringLiteral("Sin cuenta bancaria, fuera del archivo: Sin, Cuenta (Q")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.contains("Sin, Cuenta"));
    QVERIFY(bytes.contains("\"77\",\"55\",\"01/02/2043\",\"1\",\"Q"));
    // The formula sums the one row written.
    QVERIFY(bytes.endsWith("\"=suma(E2:E2)\"\r\n"));

    // Only a plain file is an output: a device is not replaced by a file, a folder is refused.
    for (const auto &[target, why] : {std::pair{QStringLiteral("/dev/null"), QStringLiteral("no es un archivo común")},
                                      std::pair{dir.path(), QStringLiteral("es una carpeta, no un archivo.")}}) {
        // Same transfer command with only the --salida path replaced.
        QStringList toTarget = transfer;
        toTarget[toTarget.indexOf(path)] = target;
        QCOMPARE(run(QStringLiteral("CAPT"), toTarget + QStringList{QStringLiteral("--omitir-sin-cuenta")}), 1);
        QVERIFY2(m_err.value(0).contains(why), qPrintable(m_err.join(u'|')));
    }
    // /dev/null must still not be a regular file, so the refused command did not replace the
    // device with a file.
    QVERIFY(!QFileInfo(QStringLiteral("/dev/null")).isFile());
}

QTEST_GUILESS_MAIN(TestDataCommands)
#include "tst_data_commands.moc"
