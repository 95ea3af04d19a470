/*
 * Runs the "reloj" command of the command-line program. parse builds Options from the arguments,
 * rejecting inconsistent combinations. import reads a clock file, signs in and stores its marks
 * through ClockImport, printing the import log. month checks the period, signs in and gives the
 * reports module a presenter that writes the monthly marks report to PDF or CSV. run wraps the
 * whole sequence in CliSession::guarded.
 */
#include "cli_clock.h"

#include "cli_session.h"

#include "attendance/data/attendance_queries.h"
#include "attendance/data/clock_import.h"
#include "reports/data/tdr1.h"
#include "reports/engine/report_export.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QHash>

#include <cstdio>

namespace CliClock {

namespace {

using CliSession::UsageError;

void print(std::FILE *stream, const QString &text)
{
    CliSession::printLine(stream, text);
}

// Options: every value option and every flag is a key of values. Flags are stored with empty text,
// so has() is the only test for them.
struct Options {
    QString command;
    QString file;
    QHash<QString, QString> values;

    bool has(const QString &o) const { return values.contains(o); }
    QString text(const QString &o) const { return values.value(o); }
    // Conversion and its failures are left to CliSession::number, which is given the command name.
    int number(const QString &o) const { return CliSession::number(values, o, QStringLiteral("reloj")); }
};

Options parse(const QStringList &arguments)
{
    const CliSession::Arguments parsed = CliSession::parse(
        arguments,
        QStringList{QStringLiteral("--codigo"), QStringLiteral("--fecha"), QStringLiteral("--hora"), QStringLiteral("--reloj"),
                    QStringLiteral("--evento"), QStringLiteral("--anio"), QStringLiteral("--mes"), QStringLiteral("--desde"),
                    QStringLiteral("--hasta"), QStringLiteral("--depto"), QStringLiteral("--csv"), QStringLiteral("--pdf")}
            + CliSession::connectionOptions(),
        {QStringLiteral("--sin-reloj"), QStringLiteral("--sin-evento")}, QStringLiteral("reloj"));
    Options o;
    // Help, by flag or by "ayuda", is answered before any other check, so it needs neither --base
    // nor a subcommand.
    if (parsed.help || parsed.positional.value(0) == u"ayuda") {
        o.command = QStringLiteral("--help");
        return o;
    }
    o.command = parsed.positional.value(0);
    if (o.command == u"importar")
        o.file = parsed.positional.value(1);
    // Only importar takes a second positional argument, the file. The error names the last
    // positional, so "mes a b" reports "b".
    if (parsed.positional.size() > (o.command == u"importar" ? 2 : 1))
        throw UsageError(QStringLiteral("Argumento inesperado: %1 (vea pagora-cli reloj --help).")
                             .arg(parsed.positional.constLast()));
    o.values = parsed.values;
    for (const QString &flag : parsed.flags)
        o.values.insert(flag, QString());
    // An unexpected extra argument is reported before an unknown subcommand, and --base is checked
    // last, so it is reported only when everything else is right.
    if (o.command != u"importar" && o.command != u"mes")
        throw UsageError(QStringLiteral("Indique importar o mes (vea pagora-cli reloj --help)."));
    if (o.command == u"importar" && o.file.isEmpty())
        throw UsageError(QStringLiteral("Falta el archivo del reloj (vea pagora-cli reloj --help)."));
    if (o.has(QStringLiteral("--reloj")) && o.has(QStringLiteral("--sin-reloj")))
        throw UsageError(QStringLiteral("Use --reloj N o --sin-reloj, no ambas."));
    if (o.has(QStringLiteral("--evento")) && o.has(QStringLiteral("--sin-evento")))
        throw UsageError(QStringLiteral("Use --evento N o --sin-evento, no ambas."));
    // mes needs exactly one output: both or neither fails here, so month can rely on one of them.
    if (o.command == u"mes" && int(o.has(QStringLiteral("--csv"))) + int(o.has(QStringLiteral("--pdf"))) != 1)
        throw UsageError(QStringLiteral("Indique un archivo de salida: --csv o --pdf (uno solo)."));
    if (!o.has(QStringLiteral("--base")))
        throw UsageError(QStringLiteral("Falta la opción --base."));
    return o;
}

int import(const Options &o)
{
    ClockColumns columns;
    // Column options that are not given keep the values ClockColumns starts with.
    auto column = [&](const QString &option, int fallback) { return o.has(option) ? o.number(option) : fallback; };
    columns.code = column(QStringLiteral("--codigo"), columns.code);
    columns.date = column(QStringLiteral("--fecha"), columns.date);
    columns.time = column(QStringLiteral("--hora"), columns.time);
    columns.clock = column(QStringLiteral("--reloj"), columns.clock);
    columns.event = column(QStringLiteral("--evento"), columns.event);
    // The two flags switch columns off rather than setting a number, which is why parse rejects
    // them together with --reloj or --evento.
    columns.useClock = !o.has(QStringLiteral("--sin-reloj"));
    columns.useEvent = !o.has(QStringLiteral("--sin-evento"));
    const ClockSheet sheet = ClockFile::read(o.file);
    // Right 9 here and 16 in month are the rights the usage text names for these commands.
    TDatos1 &datos = CliSession::signIn(o.values, 9);
    ClockImport importer(datos.c(), columns);
    // The user code comes from SEG's CODEMP only while SEG is open; otherwise it is empty.
    importer.setUserCode(datos.SEG.isOpen() ? datos.SEG.value(QStringLiteral("CODEMP")).toString() : QString());
    try {
        importer.run(sheet);
    } catch (const UserError &) {
        for (const QString &line : importer.log())
            print(stdout, line);
        throw;
    }
    for (const QString &line : importer.log())
        print(stdout, line);
    return 0;
}

int month(const Options &o)
{
    const int year = o.number(QStringLiteral("--anio"));
    const int monthNumber = o.number(QStringLiteral("--mes"));
    // The month must be 1 to 12 and the year 1900 to 2100, checked before signing in.
    if (monthNumber < 1 || monthNumber > 12 || year < 1900 || year > 2100)
        throw UsageError(QStringLiteral("El año o el mes no son válidos."));
    // The defaults 00:01 and 23:59 apply only when the options are absent; the option name is
    // passed along with each text.
    const int start = AttendanceQueries::minuteOfDay(o.values.value(QStringLiteral("--desde"), QStringLiteral("00:01")),
                                                     QStringLiteral("--desde"));
    const int end = AttendanceQueries::minuteOfDay(o.values.value(QStringLiteral("--hasta"), QStringLiteral("23:59")),
                                                   QStringLiteral("--hasta"));
    // With no --depto the filter is empty, and the same emptiness turns the filter off in the
    // print_marcaje1 call below.
    const QString filter = o.has(QStringLiteral("--depto"))
                               ? AttendanceQueries::departmentFilter(o.text(QStringLiteral("--depto")), false)
                               : QString();
    TDatos1 &datos = CliSession::signIn(o.values, 16);
    Tdr1 *m = datos.module<Tdr1>();
    if (!m)
        throw UserError(QStringLiteral("El módulo de reportes no está disponible"));
    // The presenter captures o by reference, so it must only run while month is still running. PDF
    // takes precedence, and parse guarantees exactly one of --pdf and --csv.
    m->setPresenter([&o](Tdr1 &module, const QString &) {
        if (o.has(QStringLiteral("--pdf")))
            module.rpt.renderPdf(o.text(QStringLiteral("--pdf")));
        else
            exportDatasetCsv(o.text(QStringLiteral("--csv")), *module.rpt.mainDataset());
    });
    m->print_marcaje1(year, monthNumber, filter, !filter.isEmpty(), start, end);
    // The count printed is the number of records the report dataset ended with.
    print(stdout, QStringLiteral("%1 marcas").arg(m->repmarcaje.recordCount()));
    return 0;
}

} // namespace

int run(const QStringList &arguments)
{
    // parse runs inside guarded too, so usage errors get the same handling as failures of the work
    // itself.
    return CliSession::guarded([&]() -> int {
        const Options o = parse(arguments);
        if (o.command == u"--help") {
            print(stdout, usage());
            return 0;
        }
        // After parse, the only commands left are importar and mes.
        return o.command == u"importar" ? import(o) : month(o);
    });
}

QString usage()
{
    return QStringLiteral(
        "Uso: pagora-cli reloj importar ARCHIVO.csv --base NOMBRE --usuario CODIGO\n"
        "         [--codigo N --fecha N --hora N --reloj N|--sin-reloj --evento N|--sin-evento]\n"
        "     pagora-cli reloj mes --anio A --mes M [--desde HH:MM --hasta HH:MM] [--depto CODREF]\n"
        "         --base NOMBRE --usuario CODIGO --csv ARCHIVO.csv|--pdf ARCHIVO.pdf\n"
        "\n"
        "importar: traslada las marcas de un archivo de reloj (separado por comas o por \";\", con la\n"
        "  primera línea de títulos) a la base de datos, como la ventana \"Carga de registros desde\n"
        "  reloj\" (derecho 9). Las columnas se cuentan desde 0; por omisión código 1, fecha 3,\n"
        "  hora 4, reloj 0, evento 2. Imprime la bitácora: códigos no encontrados, marcas que ya se\n"
        "  habían ingresado y el resumen. Una fila que no se puede leer detiene el traslado (las\n"
        "  anteriores quedan guardadas) y termina con código 1 nombrando la fila.\n"
        "mes: las marcas del mes por empleado y día, como \"Reportes de marcaje\" (derecho 16), entre\n"
        "  las horas dadas (por omisión 00:01 a 23:59), de un departamento si se indica su código.\n"
        "\n"
        "Opciones comunes: --servidor HOST (127.0.0.1) --puerto N (3306) --clave-archivo RUTA\n"
        "  (o la variable PAGORA_CLAVE; si no, se pregunta).");
}

}
