/*
 * Writes one named report of the report data module to a PDF, .xlsx or CSV file, and numbers
 * salary-book lines. run parses the options and resolves the name through the print_ prefix, the
 * short aliases and the report table. It then signs in with the right that report's entry asks and
 * points both the module's presenter and printer at the chosen file. printReport checks the
 * payroll, receipt range or employee the report needs before calling its print routine. runBook
 * shares the parsing without the output-file rule, and CliSession::guarded turns every thrown
 * UsageError into status 2 and every UserError into status 1.
 */
#include "cli_print.h"

#include "cli_session.h"

#include "reports/data/salary_book.h"
#include "reports/data/tdr1.h"
#include "reports/engine/report_export.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <functional>

namespace CliPrint {

namespace {

using CliSession::UsageError;
using CliSession::printLine;

// A report the command line prints: its routine, the right its menu asks, what it needs.
struct Report {
    // Stored without the print_ prefix; findReport strips the prefix from what is typed, and
    // printReport compares against this text to pick the Tdr1 method.
    QString routine;   // name without print_
    // Passed to CliSession::signIn; the table uses 7 for the payroll and receipt reports and 14
    // for the salary-book and personnel reports.
    int right = 7;
    // The order of these values is the index into the needs texts in usage(), so a new value needs
    // a text at the same position there. Payroll, Receipts and BonusBase need --planilla, Employee
    // and EmployeeYear need --empleado, and Nothing needs neither.
    enum Needs { Payroll, Receipts, BonusBase, Employee, EmployeeYear, Nothing } needs = Payroll;
};

// Built once; findReport returns pointers into it that stay valid for the whole run. Names are
// compared without case, so no two entries may differ only in case.
const QList<Report> &reports()
{
    static const QList<Report> list{
        {QStringLiteral("planilla1"), 7, Report::Payroll},
        {QStringLiteral("planilla2"), 7, Report::Payroll},
        {QStringLiteral("planilla3"), 7, Report::Payroll},
        {QStringLiteral("planillaDep"), 7, Report::Payroll},
        {QStringLiteral("planillaPts"), 7, Report::Payroll},
        {QStringLiteral("planilla_bono14"), 7, Report::Payroll},
        {QStringLiteral("base_caculo_bono14"), 7, Report::BonusBase},
        {QStringLiteral("Recibo1"), 7, Report::Receipts},
        {QStringLiteral("LibroSalariosEncabezado"), 14, Report::Employee},
        {QStringLiteral("LibroSalariosContenido"), 14, Report::EmployeeYear},
        {QStringLiteral("LibroSalariosCompleto"), 14, Report::EmployeeYear},
        {QStringLiteral("ficha_personal"), 14, Report::Employee},
        {QStringLiteral("historia_salarial"), 14, Report::Employee},
        {QStringLiteral("personal_activo"), 14, Report::Nothing},
        {QStringLiteral("personal_activoxdepto"), 14, Report::Nothing},
        {QStringLiteral("personal_activoxdeptosSalarios"), 14, Report::Nothing},
        {QStringLiteral("personal_activoxpuesto"), 14, Report::Nothing},
        {QStringLiteral("lista_cumpleaneros"), 14, Report::Nothing},
        {QStringLiteral("personal_inactivo"), 14, Report::Nothing},
        {QStringLiteral("caja_ahorro"), 7, Report::Payroll},
    };
    return list;
}

// Short Spanish names for the routines.
const QList<std::pair<QString, QString>> &aliases()
{
    // Each short name maps to a routine in reports(); a routine with no short name here shows
    // blank columns in the usage listing.
    static const QList<std::pair<QString, QString>> list{
        {QStringLiteral("recibos"), QStringLiteral("Recibo1")},
        {QStringLiteral("departamentos"), QStringLiteral("planillaDep")},
        {QStringLiteral("puestos"), QStringLiteral("planillaPts")},
        {QStringLiteral("bono14"), QStringLiteral("planilla_bono14")},
        {QStringLiteral("base-bono14"), QStringLiteral("base_caculo_bono14")},
        {QStringLiteral("encabezado-libro"), QStringLiteral("LibroSalariosEncabezado")},
        {QStringLiteral("libro"), QStringLiteral("LibroSalariosContenido")},
        {QStringLiteral("libro-completo"), QStringLiteral("LibroSalariosCompleto")},
        {QStringLiteral("ficha"), QStringLiteral("ficha_personal")},
        {QStringLiteral("historia"), QStringLiteral("historia_salarial")},
        {QStringLiteral("activos"), QStringLiteral("personal_activo")},
        {QStringLiteral("cumpleaneros"), QStringLiteral("lista_cumpleaneros")},
        {QStringLiteral("inactivos"), QStringLiteral("personal_inactivo")},
        {QStringLiteral("caja-ahorro"), QStringLiteral("caja_ahorro")},
    };
    return list;
}

// Resolves in three steps: strip a leading print_ in any case, replace a matching alias, then look
// up the routine ignoring case. For example "PRINT_Recibos" becomes "Recibos", the alias turns it
// into "Recibo1", and the Recibo1 entry is returned; an unknown name gives nullptr, which run
// refuses.
const Report *findReport(QString name)
{
    if (name.startsWith(QLatin1String("print_"), Qt::CaseInsensitive))
        name = name.mid(6);
    // The loop does not stop at a match; the aliases are all distinct, so at most one applies.
    for (const auto &[alias, routine] : aliases())
        if (alias.compare(name, Qt::CaseInsensitive) == 0)
            name = routine;
    for (const Report &r : reports())
        if (r.routine.compare(name, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

// The report name (the one positional word) and every option value; flags are stored as keys with
// empty values so has() also answers for --completo.
struct Options {
    QString report;
    QHash<QString, QString> values;

    bool has(const QString &o) const { return values.contains(o); }
    QString text(const QString &o) const { return values.value(o); }
    // A missing or non-numeric value throws UsageError naming the imprimir help, even when called
    // from runBook.
    int number(const QString &o) const { return CliSession::number(values, o, QStringLiteral("imprimir")); }
};

// `writesFile`: a report (one output file), else the numbering of the salary book.
Options parse(const QStringList &arguments, bool writesFile = true)
{
    // Every report accepts every report's options; which of them are required is decided later in
    // printReport.
    const CliSession::Arguments parsed = CliSession::parse(
        arguments,
        QStringList{QStringLiteral("--planilla"), QStringLiteral("--desde-recibo"), QStringLiteral("--hasta-recibo"),
                    QStringLiteral("--empleado"), QStringLiteral("--anio"), QStringLiteral("--pdf"), QStringLiteral("--xlsx"),
                    QStringLiteral("--csv"), QStringLiteral("--meses"), QStringLiteral("--recibo")}
            + CliSession::connectionOptions(),
        {QStringLiteral("--completo")}, QStringLiteral("imprimir"));
    Options o;
    // The text "--help" in report stands for the help request, so callers need no extra field.
    if (parsed.help) {
        o.report = QStringLiteral("--help");
        return o;
    }
    if (parsed.positional.size() > 1)
        throw UsageError(QStringLiteral("Argumento inesperado: %1 (vea pagora-cli imprimir --help).").arg(parsed.positional[1]));
    o.report = parsed.positional.value(0);
    o.values = parsed.values;
    for (const QString &flag : parsed.flags)
        o.values.insert(flag, QString());
    if (o.report.isEmpty())
        throw UsageError(QStringLiteral("Falta el nombre del reporte (vea pagora-cli imprimir --help)."));
    // Counts the output options given; with writesFile exactly one is required, so --pdf together
    // with --csv counts 2 and is refused.
    const int outputs = int(o.has(QStringLiteral("--pdf"))) + int(o.has(QStringLiteral("--xlsx"))) + int(o.has(QStringLiteral("--csv")));
    if (writesFile && outputs != 1)
        throw UsageError(QStringLiteral("Indique un archivo de salida: --pdf, --xlsx o --csv (uno solo)."));
    // Checked here so the refusal comes before any name lookup or connection; signIn checks it
    // again.
    if (!o.has(QStringLiteral("--base")))
        throw UsageError(QStringLiteral("Falta la opción --base."));
    return o;
}

// The payroll must exist and have lines; its bonus period for the Bono 14 base.
struct PayrollFacts {
    int lines = 0;
    int year = 0;
    QDate bonusStart, bonusEnd;
};

// One query returns the payroll's year, its bonus dates and, through a subquery, its number of
// detpla lines; the same id is bound to both placeholders. No row means the payroll does not
// exist, and zero lines is refused too, so an empty payroll never reaches a file. Null bonus dates
// become invalid QDate values.
PayrollFacts payroll(TDatos1 &datos, int idpla)
{
    QSqlQuery q(datos.c());
    q.prepare(QStringLiteral("SELECT Anio, bono_fecha_inicial, bono_fecha_final, (SELECT COUNT(*) FROM detpla WHERE PLAID = :a)"
                             " FROM pla WHERE IDPLA = :b"));
    q.bindValue(QStringLiteral(":a"), idpla);
    q.bindValue(QStringLiteral(":b"), idpla);
    if (!q.exec())
        throw UserError(q.lastError().text());
    if (!q.next())
        throw UserError(QStringLiteral("No existe la planilla %1.").arg(idpla));
    PayrollFacts f;
    f.year = q.value(0).toInt();
    f.bonusStart = q.value(1).toDate();
    f.bonusEnd = q.value(2).toDate();
    f.lines = q.value(3).toInt();
    if (f.lines == 0)
        throw UserError(QStringLiteral("La planilla %1 no tiene recibos.").arg(idpla));
    return f;
}

// A range of receipts is in order and holds at least one: a blank PDF reported as
// written would hide the typing mistake.
void checkReceiptRange(TDatos1 &datos, int idpla, int first, int last)
{
    // Bounds are compared inclusively by BETWEEN. For example 5 to 3 is refused here as a
    // command-line mistake with status 2, while 3 to 5 with no lines in that payroll is a
    // UserError with status 1.
    if (first > last)
        throw UsageError(QStringLiteral("El recibo inicial (%1) es mayor que el final (%2).").arg(first).arg(last));
    QSqlQuery q(datos.c());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = :p AND DETPLAID BETWEEN :a AND :b"));
    q.bindValue(QStringLiteral(":p"), idpla);
    q.bindValue(QStringLiteral(":a"), first);
    q.bindValue(QStringLiteral(":b"), last);
    if (!q.exec() || !q.next())
        throw UserError(QStringLiteral("No se pudieron contar los recibos de la planilla %1.").arg(idpla), q.lastError().text());
    if (q.value(0).toInt() == 0)
        throw UserError(QStringLiteral("La planilla %1 no tiene recibos del %2 al %3.").arg(idpla).arg(first).arg(last));
}

// Refuses an employee code with no row in pers before any salary-book or personnel report is
// written.
void checkEmployee(TDatos1 &datos, int codemp)
{
    QSqlQuery q(datos.c());
    q.prepare(QStringLiteral("SELECT 1 FROM pers WHERE codemp = :c"));
    q.bindValue(QStringLiteral(":c"), codemp);
    if (!q.exec())
        throw UserError(QStringLiteral("No se pudo buscar el empleado %1.").arg(codemp), q.lastError().text());
    if (!q.next())
        throw UserError(QStringLiteral("No existe el empleado %1.").arg(codemp));
}

void printReport(Tdr1 &m, const Report &r, const Options &o)
{
    const QString routine = r.routine;
    // A lambda so that --planilla is read only for reports that need a payroll; employee reports
    // never require it.
    auto idpla = [&] { return o.number(QStringLiteral("--planilla")); };
    if (r.needs == Report::Payroll || r.needs == Report::Receipts || r.needs == Report::BonusBase) {
        const int id = idpla();
        // Called for every payroll-based report, even those that use none of the facts, so a
        // missing or empty payroll is refused first.
        const PayrollFacts facts = payroll(*Datos1, id);
        if (routine == u"planilla1") m.print_planilla1(id);
        else if (routine == u"planilla2") m.print_planilla2(id);
        else if (routine == u"planilla3") m.print_planilla3(id);
        else if (routine == u"planillaDep") m.print_planillaDep(id);
        else if (routine == u"planillaPts") m.print_planillaPts(id);
        else if (routine == u"planilla_bono14") m.print_planilla_bono14(id);
        else if (routine == u"caja_ahorro") m.print_caja_ahorro(id);
        else if (routine == u"base_caculo_bono14") {
            // A payroll without a bonus period of its own: July to June of the bonus year.
            const int year = o.has(QStringLiteral("--anio")) ? o.number(QStringLiteral("--anio")) : facts.year;
            // Falls back date by date: a payroll of year 2024 with no bonus dates gives 2023-07-01
            // to 2024-06-30. --anio replaces the year both for the fallback and for the routine.
            m.print_base_caculo_bono14(id, year, facts.bonusStart.isValid() ? facts.bonusStart : QDate(year - 1, 7, 1),
                                       facts.bonusEnd.isValid() ? facts.bonusEnd : QDate(year, 6, 30));
        }
        else {
            // Only Recibo1 reaches this branch. Either bound turns the range on, and number() then
            // requires both; with neither, 0 to Tdr1::allLines prints every receipt.
            const bool range = o.has(QStringLiteral("--desde-recibo")) || o.has(QStringLiteral("--hasta-recibo"));
            const int first = range ? o.number(QStringLiteral("--desde-recibo")) : 0;
            const int last = range ? o.number(QStringLiteral("--hasta-recibo")) : Tdr1::allLines;
            if (range)
                checkReceiptRange(*Datos1, id, first, last);
            m.print_Recibo1(id, first, last);
        }
        return;
    }
    if (r.needs == Report::Nothing) {
        // lista_cumpleaneros is the only Nothing report left for the final else.
        if (routine == u"personal_activo") m.print_personal_activo();
        else if (routine == u"personal_activoxdepto") m.print_personal_activoxdepto();
        else if (routine == u"personal_activoxdeptosSalarios") m.print_personal_activoxdeptosSalarios();
        else if (routine == u"personal_activoxpuesto") m.print_personal_activoxpuesto();
        else if (routine == u"personal_inactivo") m.print_personal_inactivo();
        else m.print_lista_cumpleaneros();
        return;
    }
    // Every Employee and EmployeeYear report requires --empleado and checks that the employee
    // exists; --anio is read only by the book routines.
    const int employee = o.number(QStringLiteral("--empleado"));
    checkEmployee(*Datos1, employee);
    // Order of the book branches: --recibo wins over --meses, and --meses is refused together with
    // --completo. Plain LibroSalariosContenido prints the content, while --completo or the
    // LibroSalariosCompleto name prints the complete book.
    if (routine == u"LibroSalariosEncabezado") m.print_LibroSalariosEncabezado(employee);
    else if (routine == u"ficha_personal") m.print_ficha_personal(employee);
    else if (routine == u"historia_salarial") m.print_historia_salarial(employee);
    else if (routine == u"LibroSalariosContenido" && o.has(QStringLiteral("--recibo")))
        m.print_LibroSalariosLinea(employee, o.number(QStringLiteral("--anio")), o.number(QStringLiteral("--recibo")));
    else if (routine == u"LibroSalariosContenido" && o.has(QStringLiteral("--meses"))) {
        // The months at their rows, as on the partly printed sheet.
        if (o.has(QStringLiteral("--completo")))
            throw UsageError(QStringLiteral("Use --completo o --meses, no los dos."));
        // --meses is passed on as typed, e.g. "3,4"; reading it is left to
        // print_LibroSalariosMeses.
        m.print_LibroSalariosMeses(employee, o.number(QStringLiteral("--anio")), o.text(QStringLiteral("--meses")));
    }
    else if (routine == u"LibroSalariosContenido" && !o.has(QStringLiteral("--completo")))
        m.print_LibroSalariosContenido(employee, o.number(QStringLiteral("--anio")), Tdr1::allLines, 0);
    else m.print_LibroSalariosCompleto(employee, o.number(QStringLiteral("--anio")), Tdr1::allLines, 0);
}

} // namespace

int run(const QStringList &arguments)
{
    return CliSession::guarded([&] {
        // Parsing comes before the name lookup, so option mistakes are reported before an unknown
        // report name.
        const Options o = parse(arguments);
        if (o.report == u"--help") {
            printLine(stdout, usage());
            return 0;
        }
        const Report *report = findReport(o.report);
        if (!report)
            throw UsageError(QStringLiteral("Reporte desconocido: %1 (vea pagora-cli imprimir --help).").arg(o.report));
        // Signs in with the report's own right, so the command asks the same permission as its
        // menu.
        TDatos1 &datos = CliSession::signIn(o.values, report->right);
        Tdr1 *m = datos.module<Tdr1>();
        if (!m)
            throw UserError(QStringLiteral("El módulo de reportes no está disponible"));
        // No preview nor printer on the command line: the report goes to the file asked for.
        const auto toFile = [&o](Tdr1 &module, const QString &) {
            // parse allowed exactly one of the three options, so the final else is --csv. The PDF
            // is the rendered report, while .xlsx and CSV hold only the report's main dataset.
            if (o.has(QStringLiteral("--pdf")))
                module.rpt.renderPdf(o.text(QStringLiteral("--pdf")));
            else if (o.has(QStringLiteral("--xlsx")))
                exportDatasetXlsx(o.text(QStringLiteral("--xlsx")), *module.rpt.mainDataset());
            else
                exportDatasetCsv(o.text(QStringLiteral("--csv")), *module.rpt.mainDataset());
        };
        // Both hooks get the same lambda, so a routine that would preview and one that would print
        // both end in the file.
        m->setPresenter(toFile);
        m->setPrinter(toFile);
        printReport(*m, *report, o);
        return 0;
    });
}

int runBook(const QStringList &arguments)
{
    return CliSession::guarded([&] {
        // Uses the imprimir parser without the output-file rule; the single positional word must
        // be numerar.
        const Options o = parse(arguments, false);
        if (o.report == u"--help") {
            printLine(stdout, bookUsage());
            return 0;
        }
        if (o.report != u"numerar")
            throw UsageError(QStringLiteral("Orden desconocida: %1 (vea pagora-cli libro --help).").arg(o.report));
        // Both numbers are read before signing in, so a mistake in them costs no connection or
        // password prompt.
        const int employee = o.number(QStringLiteral("--empleado"));
        const int year = o.number(QStringLiteral("--anio"));
        // Right 14, the one the salary-book reports ask.
        TDatos1 &datos = CliSession::signIn(o.values, 14);
        // numberLines returns how many lines it numbered, which is printed as the result.
        const int lines = SalaryBook::numberLines(datos.c(), employee, year);
        printLine(stdout, QStringLiteral("Numeradas %1 líneas del libro de salarios del empleado %2 en %3.").arg(lines).arg(employee).arg(year));
        return 0;
    });
}

QString bookUsage()
{
    return QStringLiteral(
        "Uso: pagora-cli libro numerar --empleado C --anio A --base NOMBRE --usuario CODIGO\n"
        "       [--servidor HOST] [--puerto N] [--clave-archivo RUTA]\n"
        "\n"
        "Numera las líneas del libro de salarios del empleado en el año: por año, mes, planilla y\n"
        "recibo, de 1 al número de líneas por página de los datos de la empresa, y de nuevo desde 1.\n"
        "Pide el permiso de la lista de edición de personal.\n"
        "\n"
        "Para imprimir el libro: pagora-cli imprimir libro --empleado C --anio A [--completo]\n"
        "       [--meses 3,4 | --recibo N] --pdf archivo.pdf (vea pagora-cli imprimir --help).\n");
}

QString usage()
{
    QString text = QStringLiteral(
        "Uso: pagora-cli imprimir NOMBRE --base NOMBRE --usuario CODIGO [--planilla N]\n"
        "       [--desde-recibo A --hasta-recibo B] [--empleado C] [--anio A]\n"
        "       --pdf archivo.pdf | --xlsx archivo.xlsx | --csv archivo.csv\n"
        "\n"
        "Escribe un reporte en un archivo, sin vista previa: --pdf el reporte impreso; --xlsx y --csv\n"
        "los datos del reporte (CSV separado por \";\").\n"
        "\n"
        "Reportes (nombre de la rutina sin print_, o su nombre corto):\n");
    // Lists each report in table order with its short name, if any, and the options its needs
    // value asks.
    for (const Report &r : reports()) {
        QString alias;
        // Compares exactly with the routine as stored, unlike the case-blind lookup in findReport.
        for (const auto &[a, routine] : aliases())
            if (routine == r.routine)
                alias = a;
        // Indexed by Report::Needs, whose values are Payroll, Receipts, BonusBase, Employee,
        // EmployeeYear and Nothing, in that order.
        static const char *const needs[] = {"--planilla N", "--planilla N [--desde-recibo A --hasta-recibo B]",
                                            "--planilla N [--anio A]", "--empleado C", "--empleado C --anio A", ""};
        // The routine is padded to 32 columns and the alias to 12 so that the needs line up;
        // leftJustified does not cut, so a longer name pushes its row out of line.
        text += QStringLiteral("  %1%2  %3\n")
                    .arg(r.routine.leftJustified(32), alias.isEmpty() ? QString(12, QLatin1Char(' ')) : alias.leftJustified(12),
                         QString::fromLatin1(needs[r.needs]));
    }
    text += QStringLiteral(
        "\n"
        "Opciones comunes:\n"
        "  --servidor HOST, --puerto N, --base NOMBRE   Base de datos de la empresa.\n"
        "  --usuario CODIGO        Usuario del programa (o la variable PAGORA_USUARIO).\n"
        "  --completo              (libro) Con la página de encabezado.\n"
        "  --recibo N              (libro) Solo esa línea, en su renglón de la hoja.\n"
        "  --meses 3,4             (libro) Todas las líneas del año en su renglón, visibles solo las\n"
        "                          de esos meses, para hojas ya impresas en parte.\n"
        "  --clave-archivo RUTA    Lee la contraseña de la primera línea de RUTA; si no, de la\n"
        "                          variable PAGORA_CLAVE; si no, se pide en la terminal.\n"
        "\n"
        "Se piden los mismos permisos que en el menú. Estado de salida: 0 si se escribió el archivo,\n"
        "1 si fue rechazado o falló, 2 si la orden es incorrecta.\n");
    return text;
}

}
