// A monthly payroll of 5,000 employees in 20 departments through the real payroll rules:
// the month generator, "update all lines", listing the lines, "Ajustar" of a 0.50 labour
// difference and the Bono 14 generator over twelve monthly payrolls of the same people,
// against the command-line client inserting the same 5,000 lines as one multi-row INSERT. Before it, the cost of one
// `pagora-cli planilla lineas` call on a payroll of 150 lines, sign-in included, beside the
// cost of the password hash alone.
//   bench_payroll [EMPLOYEES]   (a smaller count for a profiler run)
#include "bench_common.h"
#include "bench_company.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/windows/payroll_window.h"
#include "store/datos1.h"
#include "store/password_hash.h"
#include "store/server_accounts.h"
#include "store/user_error.h"
#include "program_fixture.h"
#include "test_company.h"
#include "test_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace {

constexpr int departments = 20;

// Departments, one position each, and the employees spread over them, all working.
void fillCompany(TestCompany &company, int employees)
{
    addDepartmentsAndPositions(company, departments);
    company.exec(QStringLiteral(
        "INSERT INTO pers (nombres, nombre, apellido, DEPTO, PUESTO, PUESTOJEFE, Laborando, Sueldos, PerBase, PerTrab, "
        "Bonificacion, otBonificacion, DescLey, caja_ahorro, NoCuenta, FechaIngreso) "
        "SELECT CONCAT('Apellido', seq, ', Nombre', seq), CONCAT('Nombre', seq), CONCAT('Apellido', seq), "
        "1 + seq MOD %2, 1 + seq MOD %2, 1, 1, 4002.28 + (seq MOD 97) * 37.5, 30, IF(seq MOD 11 = 0, 15, 30), 250, "
        "IF(seq MOD 7 = 0, 300, 0), IF(seq MOD 13 = 0, 500, 0), IF(seq MOD 5 = 0, 100, 0), "
        "CONCAT('001-', LPAD(seq, 6, '0')), DATE_ADD('2015-01-01', INTERVAL seq DAY) FROM seq_1_to_%1")
                     .arg(employees)
                     .arg(departments));
}

// The lines of a payroll as one multi-row INSERT into another payroll (all columns but the key).
QString insertOfLines(const QSqlDatabase &db, int fromPayroll, int toPayroll)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT * FROM detpla WHERE PLAID = %1 ORDER BY DETPLAID").arg(fromPayroll));
    const QSqlRecord rec = q.record();
    QStringList columns;
    QList<int> indexes;
    for (int i = 0; i < rec.count(); ++i) {
        if (rec.fieldName(i).compare(QLatin1String("DETPLAID"), Qt::CaseInsensitive) == 0)
            continue;
        columns << rec.fieldName(i);
        indexes << i;
    }
    const int plaid = rec.indexOf(QStringLiteral("PLAID"));
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i : std::as_const(indexes)) {
            if (i == plaid) {
                values << QString::number(toPayroll);
                continue;
            }
            QSqlField field = rec.field(i);
            field.setValue(q.value(i));
            values << db.driver()->formatValue(field);
        }
        rows << u'(' + values.join(u',') + u')';
    }
    return QStringLiteral("INSERT INTO detpla (%1) VALUES %2;\n").arg(columns.join(u','), rows.join(u','));
}

// The same lines saved one prepared INSERT per row, committed every 250 rows, as the generator
// saves them: the floor of a row-by-row save on this connection.
double rowByRowMilliseconds(const QSqlDatabase &db, int fromPayroll, int toPayroll)
{
    QSqlQuery read(db);
    read.setForwardOnly(true);
    read.exec(QStringLiteral("SELECT * FROM detpla WHERE PLAID = %1 ORDER BY DETPLAID").arg(fromPayroll));
    const QSqlRecord rec = read.record();
    QStringList columns, marks;
    QList<int> indexes;
    for (int i = 0; i < rec.count(); ++i) {
        if (rec.fieldName(i).compare(QLatin1String("DETPLAID"), Qt::CaseInsensitive) == 0)
            continue;
        columns << rec.fieldName(i);
        marks << QStringLiteral("?");
        indexes << i;
    }
    const int plaid = rec.indexOf(QStringLiteral("PLAID"));
    QList<QVariantList> rows;
    while (read.next()) {
        QVariantList values;
        for (int i : std::as_const(indexes))
            values << (i == plaid ? QVariant(toPayroll) : read.value(i));
        rows << values;
    }
    QSqlDatabase conn = db;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO detpla (%1) VALUES (%2)").arg(columns.join(u','), marks.join(u',')));
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < rows.size(); ++r) {
        if (r % 250 == 0)
            conn.transaction();
        for (int v = 0; v < rows[r].size(); ++v)
            insert.bindValue(v, rows[r][v]);
        if (!insert.exec())
            throw UserError(insert.lastError().text());
        if (r % 250 == 249 || r == rows.size() - 1)
            conn.commit();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// The command-line client running one statement read from its standard input (a statement
// of this size does not fit in one command-line argument). The password goes in the
// environment, never on the command line.
double clientMilliseconds(const ConnectionSettings &server, const QString &database, const QByteArray &sql)
{
    return mariadbClientMilliseconds(server, database, sql);
}

// One pagora-cli call signed in as ADMIN; its standard output, or a UserError with its
// standard error.
QByteArray runCli(const TestCompany &company, const QStringList &payrollArguments, double *ms = nullptr)
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PAGORA_CLAVE"), QStringLiteral("clave-bench"));
    cli.setProcessEnvironment(env);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pagora-cli");
    QStringList arguments{QStringLiteral("planilla")};
    arguments << payrollArguments
              << QStringList{QStringLiteral("--servidor"), company.settings().host, QStringLiteral("--puerto"),
                             QString::number(company.settings().port), QStringLiteral("--base"), company.name(),
                             QStringLiteral("--usuario"), QStringLiteral("ADMIN")};
    QElapsedTimer t;
    t.start();
    cli.start(program, arguments);
    cli.waitForFinished(-1);
    if (ms)
        *ms = milliseconds(t);
    if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        throw UserError(QStringLiteral("pagora-cli: ") + QString::fromLocal8Bit(cli.readAllStandardError()));
    return cli.readAllStandardOutput();
}

// `pagora-cli planilla lineas` on a payroll of 150 lines, best of three, and the password
// hash alone at the iterations new passwords get.
void cliFigures()
{
    constexpr int employees = 150;
    TestCompany company(TestCompany::Schema::Current, QStringLiteral("bench_cli"));
    company.addUser(QStringLiteral("ADMIN"), QStringLiteral("x"), true);
    // Stored as a user's password is stored today.
    company.exec(QStringLiteral("UPDATE emp SET Contrasenia = '%1' WHERE codemp = 'ADMIN'")
                     .arg(PasswordHash::hash(QStringLiteral("clave-bench"))));
    fillCompany(company, employees);
    const QString payroll = QString::fromUtf8(runCli(company, {QStringLiteral("crear")})).trimmed();
    runCli(company, {QStringLiteral("generar"), QStringLiteral("--planilla"), payroll, QStringLiteral("--mensual")});

    double call = 1e18, hash = 1e18;
    for (int run = 0; run < 3; ++run) {
        double ms = 0;
        const QByteArray csv = runCli(company, {QStringLiteral("lineas"), QStringLiteral("--planilla"), payroll}, &ms);
        if (csv.count('\n') != employees + 1)
            throw UserError(QStringLiteral("pagora-cli planilla lineas wrote %1 lines").arg(csv.count('\n')));
        call = std::min(call, ms);
        QElapsedTimer t;
        t.start();
        PasswordHash::hash(QStringLiteral("clave-bench"));
        hash = std::min(hash, milliseconds(t));
    }
    std::printf("password hash iterations: %d rounds\n", PasswordHash::defaultIterations);
    figure("password hash", hash, "ms");
    figure("cli planilla lineas, 150 lines", call, "ms");
    figure("cli call beyond the hash", call - hash, "ms");
}

// "Ajustar" on the payroll after its labour difference was brought to 0.50 with cents on
// other lines; checks that fifty lines took a cent.
double adjustMilliseconds(TestCompany &company, PayrollData &p, int payroll)
{
    PayrollOps::loadPayroll(p, payroll);
    const double natural = PayrollOps::quotaPage(p).diflab;
    const int cents = int(std::lround((0.50 - natural) * 100));
    if (cents != 0)
        company.exec(QStringLiteral("UPDATE detpla SET aLab = %1 WHERE PLAID = %2 ORDER BY DETPLAID DESC LIMIT %3")
                         .arg(cents > 0 ? QStringLiteral("-0.01") : QStringLiteral("0.01"))
                         .arg(payroll)
                         .arg(std::abs(cents)));
    PayrollOps::loadPayroll(p, payroll);
    if (std::abs(PayrollOps::quotaPage(p).diflab - 0.50) > 0.001)
        throw UserError(QStringLiteral("labour difference %1, not 0.50").arg(PayrollOps::quotaPage(p).diflab));
    QElapsedTimer t;
    t.start();
    const int adjusted = PayrollOps::adjustQuota(p, PayrollOps::Quota::Labour);
    const double ms = milliseconds(t);
    if (adjusted != 50)
        throw UserError(QStringLiteral("%1 lines adjusted for 0.50").arg(adjusted));
    return ms;
}

// Twelve monthly "SALARIOS" payrolls, July 2025 to June 2026, copies of the generated one;
// then the Bono 14 generator over them, every department.
double bono14Milliseconds(TestCompany &company, PayrollData &p, int payroll, int employees)
{
    for (int m = 0; m < 12; ++m) {
        const QDate first = QDate(2025, 7, 1).addMonths(m);
        const QDate last = first.addDays(first.daysInMonth() - 1);
        const int id = company.addPayroll({{QStringLiteral("FECHA"), last.startOfDay()},
                                           {QStringLiteral("Anio"), last.year()},
                                           {QStringLiteral("Mes"), last.month()}});
        company.exec(QStringLiteral("INSERT INTO detpla (PLAID, PERSONAL, iBase, PerBase, PerTrab, FactorBase, "
                                    "FactorTrabajo, oOrdi, oExtra, oBruto, oLab, Devengado, Deducido, onet) "
                                    "SELECT %1, PERSONAL, iBase, PerBase, PerTrab, FactorBase, FactorTrabajo, oOrdi, "
                                    "oExtra, oBruto, oLab, Devengado, Deducido, onet FROM detpla WHERE PLAID = %2")
                         .arg(id)
                         .arg(payroll));
    }
    PayrollOps::createPayroll(p, QStringLiteral("BONO 14"));
    PayrollOps::prepareBono14Header(p);
    PayrollOps::setBonusPeriod(p, QDate(2025, 7, 1), QDate(2026, 6, 30));
    QElapsedTimer t;
    t.start();
    const int lines = PayrollOps::generateBono14(p, PayrollOps::departmentRows(p));
    const double ms = milliseconds(t);
    if (lines != employees)
        throw UserError(QStringLiteral("%1 Bono 14 lines for %2 employees").arg(lines).arg(employees));
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    // Widgets for the payroll window's own "update all lines", offscreen.
    QApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5000;
    try {
        cliFigures();
        TestCompany company(TestCompany::Schema::Current, QStringLiteral("bench_pla"));
        company.addUser(QStringLiteral("ADMIN"), QStringLiteral("x"), true);
        fillCompany(company, employees);
        figure("employees", employees, "rows");

        const auto datos1 = DataStartup::createDatos1();
        TDatos1 &datos = *datos1;
        datos.connect(company.settings());
        datos.loadSEG(QStringLiteral("ADMIN"));
        PayrollData &p = Payroll();

        // Best of three each, taken in turns so that both see the same machine.
        double generate = 1e18, client = 1e18;
        int lines = 0;
        int payroll = 0;
        for (int run = 0; run < 3; ++run) {
            payroll = PayrollOps::createPayroll(p, QStringLiteral("SALARIOS"));
            QElapsedTimer t;
            t.start();
            lines = PayrollOps::generateLines(p, PayrollOps::GenerationMode::Month, PayrollOps::departmentRows(p));
            generate = std::min(generate, milliseconds(t));

            const int target = company.addPayroll();
            const QByteArray sql = insertOfLines(company.db(), payroll, target).toUtf8();
            client = std::min(client, clientMilliseconds(company.settings(), company.name(), sql));
            if (run == 0)
                figure("insert statement", double(sql.size()) / 1024.0, "KiB");
        }
        if (lines != employees)
            throw UserError(QStringLiteral("%1 lines generated for %2 employees").arg(lines).arg(employees));
        figure("lines", lines, "rows");
        figure("generate month", generate, "ms");
        figure("row-by-row prepared insert", rowByRowMilliseconds(company.db(), payroll, company.addPayroll()), "ms");
        figure("generate per line", generate * 1000.0 / lines, "us");

        // The same operation bare and through the window with its progress window, in turns.
        double bare = 1e18, windowed = 1e18;
        QElapsedTimer t;
        {
            TFPla window;
            window.show();
            for (int run = 0; run < 2; ++run) {
                t.start();
                PayrollOps::updateAllLines(p);
                bare = std::min(bare, milliseconds(t));
                t.start();
                window.pActualizarTodos();
                windowed = std::min(windowed, milliseconds(t));
            }
        }
        figure("update all lines", bare, "ms");
        figure("update all lines (window, progress)", windowed, "ms");
        figure("progress window cost", (windowed / bare - 1.0) * 100.0, "%");

        t.start();
        p.openPayroll(0);
        p.openPayroll(payroll);
        const int listed = p.DPla.recordCount();
        figure("list lines", milliseconds(t), "ms");
        if (listed != lines)
            throw UserError(QStringLiteral("%1 lines listed of %2").arg(listed).arg(lines));

        figure("ajustar 0.50 on all lines", adjustMilliseconds(company, p, payroll), "ms");
        const double bono14 = bono14Milliseconds(company, p, payroll, employees);
        figure("generate bono 14 over 12 monthly payrolls", bono14, "ms");
        figure("bono 14 / month generator", bono14 / generate, "x");

        figure("mariadb client insert", client, "ms");
        std::printf("ratio: %.2f\n", generate / client);
    } catch (const UserError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
