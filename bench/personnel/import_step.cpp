/*
 * Times the command-line employee import against the MariaDB client inserting the same rows, then
 * prints both times and their ratio. benchEmployeeImport makes a fresh company with one department
 * and one position. staff() renders the rows once as a semicolon CSV and once as one multi-row
 * INSERT. The CSV goes to a temporary file and pagora-cli imports it, the employee count is
 * checked, and then the client runs the INSERT.
 */
#include "../bench_common.h"
#include "personnel/import_step.h"

#include "store/user_error.h"
#include "test_company.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The same employees as file rows and as SQL values; names differ so no two rows are alike.
struct Staff {
    QByteArray csv;
    QByteArray insert;
};

// Each row gets the same values in both forms. The surname carries i, so every row differs, while
// the name repeats every 97 rows. Example: i = 130 gives Apellido130, Nombre33, salary 3130.50,
// hired 2015-11-15, born 1990-11-19 and NIT 100130-K.
Staff staff(int rows, int depto, int puesto)
{
    Staff s;
    s.csv = "apellido;nombre;DEPTO;PUESTO;PUESTOJEFE;Sueldos;FechaIngreso;fechaNacimiento;NIT\r\n";
    s.insert = "INSERT INTO pers (apellido, nombre, nombres, DEPTO, PUESTO, PUESTOJEFE, Sueldos, FechaIngreso, fechaNacimiento,"
               " NIT, Laborando, Bonificacion) VALUES ";
    for (int i = 0; i < rows; ++i) {
        const QByteArray surname = "Apellido" + QByteArray::number(i);
        const QByteArray name = "Nombre" + QByteArray::number(i % 97);
        const QByteArray salary = QByteArray::number(3000 + i % 500) + ".50";
        const QByteArray hired = "2015-" + QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-15";
        const QByteArray born = "1990-" + QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-"
                                + QByteArray::number(1 + i % 28).rightJustified(2, '0');
        const QByteArray nit = QByteArray::number(100000 + i) + "-K";
        s.csv += surname + ";" + name + ";" + QByteArray::number(depto) + ";" + QByteArray::number(puesto) + ";"
                 + QByteArray::number(puesto) + ";" + salary + ";" + hired + ";" + born + ";" + nit + "\r\n";
        // Only the first tuple lacks a leading comma, so the text reads VALUES (...),(...).
        // nombres joins surname and name as "Apellido0, Nombre0". Laborando 1 and Bonificacion 250
        // appear only here, not in the CSV.
        s.insert += (i ? ",(" : "(") + ("'" + surname + "','" + name + "','" + surname + ", " + name + "',")
                    + QByteArray::number(depto) + "," + QByteArray::number(puesto) + "," + QByteArray::number(puesto) + ","
                    + salary + ",'" + hired + "','" + born + "','" + nit + "',1,250)";
    }
    s.insert += ";\n";
    return s;
}

double clientMilliseconds(const TestCompany &company, const QByteArray &sql)
{
    return mariadbClientMilliseconds(company.settings(), company.name(), sql);
}

// The password reaches the program through PAGORA_CLAVE rather than its arguments, and its
// standard output is discarded. The time includes process start, and waitForFinished(-1) waits
// with no limit. A crash or a nonzero exit throws with the program's standard error text.
double importMilliseconds(const TestCompany &company, const QString &file)
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PAGORA_CLAVE"), QStringLiteral("x"));
    cli.setProcessEnvironment(env);
    cli.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    cli.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pagora-cli"),
              {QStringLiteral("empleados"), QStringLiteral("importar"), file, QStringLiteral("--servidor"), company.settings().host,
               QStringLiteral("--puerto"), QString::number(company.settings().port), QStringLiteral("--base"), company.name(),
               QStringLiteral("--usuario"), QStringLiteral("ADMIN")});
    cli.waitForFinished(-1);
    const double ms = milliseconds(t);
    if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        throw UserError(QStringLiteral("pagora-cli: ") + QString::fromLocal8Bit(cli.readAllStandardError()));
    return ms;
}

} // namespace

void benchEmployeeImport(int rows)
{
    TestCompany company(TestCompany::Schema::Current, QStringLiteral("bench_imp"));
    company.addUser(QStringLiteral("ADMIN"), QStringLiteral("x"), true);
    const int depto = company.addDepartment(QStringLiteral("Planta"), 1);
    const int puesto = company.addPosition(QStringLiteral("Operario"), 1);
    const Staff s = staff(rows, depto, puesto);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("empleados.csv"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(s.csv) != s.csv.size())
        throw UserError(QStringLiteral("No se pudo escribir %1").arg(file));
    f.close();

    const double import = importMilliseconds(company, file);
    // Any count other than rows, whether a partial or a doubled import, throws before the client
    // is timed.
    const int imported = company.scalar(QStringLiteral("SELECT COUNT(*) FROM pers")).toInt();
    if (imported != rows)
        throw UserError(QStringLiteral("importados %1 de %2").arg(imported).arg(rows));
    // The client's insert runs after the import, into a table that already holds the imported
    // rows.
    const double client = clientMilliseconds(company, s.insert);
    std::printf("import rows: %d rows\n", rows);
    std::printf("employee import: %.2f ms\n", import);
    std::printf("mariadb client insert: %.2f ms\n", client);
    std::printf("ratio: %.2f\n", import / client);
}
