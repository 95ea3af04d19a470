/*
 * Runs the "empleados" command: parse turns the arguments into Options, run signs in through
 * CliSession with the connection options, then either writes every employee to a spreadsheet or
 * reads one and creates or updates employees row by row. Export opens a read-only Dataset on
 * EmployeeImport's query and hands it to the xlsx or CSV writer chosen by the output suffix.
 * Import reads the whole table, lets EmployeeImport::importRows apply each row and prints each of
 * its messages to stderr and the totals to stdout. Parsing comes first, so help needs no data
 * module and no sign-in.
 */
#include "cli_employees.h"

#include "cli_session.h"

#include "personnel/data/employee_import.h"
#include "reports/engine/report_export.h"
#include "reports/engine/table_reader.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cstdio>

namespace CliEmployees {

namespace {

using CliSession::UsageError;
using CliSession::printLine;

// values keeps every option given, connection ones included, and run passes that map unchanged to
// CliSession::signIn.
struct Options {
    QString action;              // importar, exportar
    QString file;                // importar: the table to read
    bool update = false;
    QHash<QString, QString> values;

    bool has(const QString &o) const { return values.contains(o); }
    QString text(const QString &o) const { return values.value(o); }
};

Options parse(const QStringList &arguments)
{
    const CliSession::Arguments parsed = CliSession::parse(
        arguments, QStringList{QStringLiteral("--salida")} + CliSession::connectionOptions(),
        {QStringLiteral("--actualizar")}, QStringLiteral("empleados"));
    Options o;
    // Help is settled before the action and --base are checked, so "empleados ayuda" and
    // "empleados --help" work with nothing else on the line.
    if (parsed.help || parsed.positional.value(0) == u"ayuda") {
        o.action = QStringLiteral("--help");
        return o;
    }
    o.action = parsed.positional.value(0);
    o.update = parsed.flags.contains(QStringLiteral("--actualizar"));
    o.values = parsed.values;
    if (o.action != u"importar" && o.action != u"exportar")
        throw UsageError(QStringLiteral("Indique importar o exportar (vea pagora-cli empleados --help)."));
    // The action itself counts as one positional; import also takes the file. With "importar a.csv
    // b.csv" the size is 3 > 2 and b.csv is reported; with "exportar x.xlsx" the size is 2 > 1 and
    // x.xlsx is reported, since export names its file with --salida.
    const int expected = o.action == u"importar" ? 2 : 1;
    if (parsed.positional.size() > expected)
        throw UsageError(QStringLiteral("Argumento inesperado: %1 (vea pagora-cli empleados --help).").arg(parsed.positional[expected]));
    o.file = parsed.positional.value(1);
    if (o.action == u"importar" && o.file.isEmpty())
        throw UsageError(QStringLiteral("Falta el archivo a importar (.xlsx o .csv)."));
    if (o.action == u"exportar" && !o.has(QStringLiteral("--salida")))
        throw UsageError(QStringLiteral("Falta la opción --salida archivo.xlsx|csv."));
    if (o.update && o.action != u"importar")
        throw UsageError(QStringLiteral("--actualizar es una opción de importar."));
    // Checked last, so a wrong action or a missing file is reported before a missing --base.
    if (!o.has(QStringLiteral("--base")))
        throw UsageError(QStringLiteral("Falta la opción --base."));
    return o;
}

int exportEmployees(TDatos1 &datos, const Options &o)
{
    // Reading the whole staff list is the personnel reports' right.
    datos.DetPermiso(14, true);
    const QString path = o.text(QStringLiteral("--salida"));
    // The suffix is compared in lower case, so "Staff.XLSX" is written as xlsx. This check comes
    // after the rights check, so a user without the right is refused whatever the file name.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != u"xlsx" && suffix != u"csv")
        throw UsageError(QStringLiteral("El archivo de salida debe ser .xlsx o .csv."));
    Dataset list;
    list.setDatabase(datos.c());
    list.setReadOnly(true);
    list.setSql(EmployeeImport::exportSql(datos.c()));
    list.open();
    if (suffix == u"xlsx")
        exportDatasetXlsx(path, list);
    else
        exportDatasetCsv(path, list);
    printLine(stdout, QStringLiteral("Empleados exportados: %1").arg(list.recordCount()));
    return 0;
}

int importEmployees(TDatos1 &datos, const Options &o)
{
    const QList<QStringList> table = readTableFile(o.file);
    // Row 0 holds the column titles, so a file with only the title row, or an empty one, is
    // refused before any row is applied.
    if (table.size() < 2)
        throw UserError(QStringLiteral("El archivo %1 no tiene filas de empleados bajo los títulos.").arg(QDir::toNativeSeparators(o.file)));
    const EmployeeImport::Result r =
        EmployeeImport::importRows(datos, table, o.update, [](const QString &line) { printLine(stderr, line); });
    printLine(stdout, QStringLiteral("Creados: %1  Actualizados: %2  Rechazados: %3").arg(r.created).arg(r.updated).arg(r.refused));
    // Any refused row gives exit 1, even when other rows were created or updated.
    return r.refused > 0 ? 1 : 0;
}

} // namespace

int run(const QStringList &arguments)
{
    // Parsing runs inside the guarded call, so a UsageError from parse goes through the same
    // handling as a failure during export or import.
    return CliSession::guarded([&]() -> int {
        const Options o = parse(arguments);
        if (o.action == u"--help") {
            printLine(stdout, usage());
            return 0;
        }
        // Datos1 is only needed past the help case.
        if (!Datos1)
            throw UserError(QStringLiteral("El módulo de datos no está disponible"));
        CliSession::signIn(*Datos1, o.values);
        return o.action == u"exportar" ? exportEmployees(*Datos1, o) : importEmployees(*Datos1, o);
    });
}

QString usage()
{
    return QStringLiteral(
        "Uso: pagora-cli empleados exportar --salida archivo.xlsx|csv --base NOMBRE --usuario CODIGO\n"
        "     pagora-cli empleados importar archivo.xlsx|csv [--actualizar] --base NOMBRE --usuario CODIGO\n"
        "\n"
        "exportar   Escribe todos los empleados con todas las columnas de la ficha menos la foto\n"
        "           (CSV separado por \";\").\n"
        "importar   Lee la primera hoja (o el CSV): la primera fila da los nombres de las columnas\n"
        "           (los de exportar). Cada fila crea un empleado; con --actualizar, una fila con\n"
        "           CODEMP modifica a ese empleado. DEPTO, PUESTO y PUESTOJEFE aceptan el código o el\n"
        "           nombre. Una celda vacía deja el dato como está. Cada fila pasa por las reglas de\n"
        "           la ficha y los permisos; una fila rechazada se informa con su número y no deja\n"
        "           nada escrito, y las demás siguen.\n"
        "\n"
        "Opciones comunes:\n"
        "  --servidor HOST, --puerto N, --base NOMBRE   Base de datos de la empresa.\n"
        "  --usuario CODIGO        Usuario del programa (o la variable PAGORA_USUARIO).\n"
        "  --clave-archivo RUTA    Lee la contraseña de la primera línea de RUTA; si no, de la\n"
        "                          variable PAGORA_CLAVE; si no, se pide en la terminal.\n"
        "\n"
        "Estado de salida: 0 si todo se hizo, 1 si alguna fila fue rechazada o la orden falló\n"
        "(con los conteos de creados, actualizados y rechazados), 2 si la orden es incorrecta.\n");
}

}
