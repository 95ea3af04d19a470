/*
 * Runs the payroll commands of the command line: parse() checks the arguments against per-command
 * option tables, then run() connects and signs in, and dispatch() loads the payroll and hands over
 * to one PayrollOps call per command. Results go to io.out as plain text or CSV lines. Errors go
 * to io.err. UsageError ends with exit code 2, and other refusals and unexpected exceptions end
 * with exit code 1.
 */
#include "payroll/data/payroll_commands.h"

#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/data/payroll_texts.h"
#include "store/command_line_texts.h"
#include "store/datos1.h"
#include "store/server_login.h"
#include "store/server_port.h"
#include "store/temporal.h"
#include "store/unexpected_error.h"
#include "store/user_error.h"

#include <QDate>
#include <algorithm>
#include <limits>
#include <QFile>
#include <QHash>
#include <QSet>

namespace PayrollCommands {

namespace {

// A mistake in the command line itself (exit code 2), as opposed to a refusal (1).
struct UsageError : UserError {
    using UserError::UserError;
};

// A parsed command line. options holds each option at most once, and assignments is filled only
// for editar-recibo.
struct Command {
    QString name;
    QHash<QString, QString> options;   // "--base" -> value ("" for switches)
    QStringList assignments;           // editar-recibo: campo=valor
};

// Options that never take a value: parse() stores an empty string for them and never consumes the
// next argument. Any text after "=" on one of them is dropped.
const QSet<QString> &switches()
{
    static const QSet<QString> s{QStringLiteral("--mensual"), QStringLiteral("--quincenal"), QStringLiteral("--todos"),
                                 QStringLiteral("--incluir-retirado"), QStringLiteral("--forzar"),
                                 QStringLiteral("--omitir-sin-cuenta")};
    return s;
}

// Each command's allowed options. The keys are also the only command names parse() accepts.
const QHash<QString, QSet<QString>> &optionsByCommand()
{
    static const QSet<QString> common{QStringLiteral("--servidor"), QStringLiteral("--puerto"), QStringLiteral("--base"),
                                      QStringLiteral("--usuario"), QStringLiteral("--clave-archivo")};
    // Every command built from this set gets --planilla. parse() then requires --planilla for
    // those commands, which is every command except crear and buscar.
    static const QSet<QString> payroll = common + QSet<QString>{QStringLiteral("--planilla")};
    static const QHash<QString, QSet<QString>> table{
        {QStringLiteral("crear"),
         common + QSet<QString>{QStringLiteral("--categoria"), QStringLiteral("--fecha"), QStringLiteral("--titulo"),
                                QStringLiteral("--bono-inicio"), QStringLiteral("--bono-fin")}},
        {QStringLiteral("buscar"), common + QSet<QString>{QStringLiteral("--anio")}},
        {QStringLiteral("generar"),
         payroll + QSet<QString>{QStringLiteral("--mensual"), QStringLiteral("--quincenal"), QStringLiteral("--deptos")}},
        {QStringLiteral("agregar-recibo"),
         payroll + QSet<QString>{QStringLiteral("--empleado"), QStringLiteral("--incluir-retirado")}},
        {QStringLiteral("editar-recibo"), payroll + QSet<QString>{QStringLiteral("--recibo"), QStringLiteral("--forzar")}},
        {QStringLiteral("actualizar"), payroll},
        {QStringLiteral("eliminar-recibos"), payroll + QSet<QString>{QStringLiteral("--recibos"), QStringLiteral("--todos")}},
        {QStringLiteral("firmar"), payroll + QSet<QString>{QStringLiteral("--como")}},
        {QStringLiteral("historica"), payroll},
        {QStringLiteral("lineas"), payroll},
        {QStringLiteral("bono14"),
         payroll + QSet<QString>{QStringLiteral("--desde"), QStringLiteral("--hasta"), QStringLiteral("--deptos")}},
        {QStringLiteral("aguinaldo"),
         payroll + QSet<QString>{QStringLiteral("--desde"), QStringLiteral("--hasta"), QStringLiteral("--deptos")}},
        {QStringLiteral("recalcular-bono14"), payroll + QSet<QString>{QStringLiteral("--recibo")}},
        {QStringLiteral("ajustar"), payroll + QSet<QString>{QStringLiteral("--cuota")}},
        {QStringLiteral("eliminar-ajustes"), payroll},
        {QStringLiteral("transferencia"),
         payroll + QSet<QString>{QStringLiteral("--cuenta"), QStringLiteral("--fecha"), QStringLiteral("--salida"),
                                 QStringLiteral("--omitir-sin-cuenta")}},
    };
    return table;
}

// The options that must be given, by command (beyond --base and --planilla).
const QHash<QString, QString> &requiredOption()
{
    // At most one extra required option per command; a command without an entry gets an empty
    // string and nothing more is required.
    static const QHash<QString, QString> table{
        {QStringLiteral("agregar-recibo"), QStringLiteral("--empleado")},
        {QStringLiteral("editar-recibo"), QStringLiteral("--recibo")},
    };
    return table;
}

// The options that take whole numbers, with the values they accept: numbers of records start
// at 1. The port has its own check, shared with the rest of the program.
struct NumberRange {
    // The default range accepts 1 up to the largest int, so 0 and negative numbers are refused for
    // record numbers.
    int lowest = 1;
    int highest = std::numeric_limits<int>::max();
};
const QHash<QString, NumberRange> &numberOptions()
{
    static const QHash<QString, NumberRange> table{
        {QStringLiteral("--planilla"), {}},
        {QStringLiteral("--recibo"), {}},
        {QStringLiteral("--empleado"), {}},
        {QStringLiteral("--anio"), {1900, 2100}},
    };
    return table;
}
// The options that take a list of record numbers, N,N,...
const QSet<QString> &numberListOptions()
{
    static const QSet<QString> s{QStringLiteral("--deptos"), QStringLiteral("--recibos")};
    return s;
}

UsageError invalidValue(const QString &option, const QString &value)
{
    return UsageError(QStringLiteral("La opción %1 tiene un valor inválido: «%2».").arg(option, value));
}

// The value is trimmed before conversion, so " 7 " reads as 7. Text like "7a", an empty value, or
// a number outside the range throws a UsageError that names the option.
int checkedNumber(const QString &option, const QString &value, NumberRange range)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (!ok || n < range.lowest || n > range.highest)
        throw invalidValue(option, value);
    return n;
}

// Every number given is checked before anything reaches the server.
void checkNumbers(const Command &c)
{
    // The loop covers every option given, not only those the command uses later. That way a bad
    // number stops the run before any connection is made.
    for (auto it = c.options.cbegin(); it != c.options.cend(); ++it) {
        if (it.key() == u"--puerto") {
            try {
                // The port's own error is turned into a UsageError so that it gives exit code 2
                // rather than 1.
                ServerPort::parse(it.value());
            } catch (const UserError &e) {
                throw UsageError(e.message());
            }
        } else if (numberOptions().contains(it.key())) {
            checkedNumber(it.key(), it.value(), numberOptions().value(it.key()));
        } else if (numberListOptions().contains(it.key())) {
            // Empty parts are skipped, so "3,,4" reads as 3 and 4. A value such as "," leaves no
            // parts and is refused.
            const QStringList parts = it.value().split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (parts.isEmpty())
                throw invalidValue(it.key(), it.value());
            for (const QString &part : parts)
                checkedNumber(it.key(), part, {});
        }
    }
}

// The line columns editar-recibo may set, spelled as the table spells them.
const QStringList &editableLineColumns()
{
    // The order matters: listedLineColumns() takes the first 22 entries, iBase through pIntecap.
    // That leaves out Nota, Altas, FechaAltas and Transferencia, and Transferencia is added at the
    // end of the results instead.
    static const QStringList columns{
        QStringLiteral("iBase"),       QStringLiteral("PerBase"),     QStringLiteral("PerTrab"),
        QStringLiteral("FactorBase"),  QStringLiteral("FactorTrabajo"), QStringLiteral("HorasExtras"),
        QStringLiteral("iVacaciones"), QStringLiteral("iAguinaldo"),  QStringLiteral("iBonifi"),
        QStringLiteral("iOtrosIng"),   QStringLiteral("iBono14"),     QStringLiteral("iOtBonifi"),
        QStringLiteral("eAnticipos"),  QStringLiteral("ePrestamos"),  QStringLiteral("eDescLey"),
        QStringLiteral("eDescCol"),    QStringLiteral("eDescCamp"),   QStringLiteral("Caja_Ahorro"),
        QStringLiteral("CalculoManual"), QStringLiteral("pIgss"),     QStringLiteral("pIrtra"),
        QStringLiteral("pIntecap"),    QStringLiteral("Nota"),        QStringLiteral("Altas"),
        QStringLiteral("FechaAltas"),  QStringLiteral("Transferencia"),
    };
    return columns;
}

// What "lineas" writes for each line: identity, inputs, stored results, adjustments.
const QStringList &listedLineColumns()
{
    // The lambda runs once, when the static is first used, and every later call returns the same
    // list.
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("DETPLAID"), QStringLiteral("PERSONAL"), QStringLiteral("bPersonal")};
        c << editableLineColumns().mid(0, 22);
        c << QStringList{QStringLiteral("oOrdi"),     QStringLiteral("oExtra"),   QStringLiteral("oBruto"),
                         QStringLiteral("oLab"),      QStringLiteral("Igss"),     QStringLiteral("Irtra"),
                         QStringLiteral("Intecap"),   QStringLiteral("oPat"),     QStringLiteral("Devengado"),
                         QStringLiteral("Deducido"),  QStringLiteral("onet"),     QStringLiteral("aLab"),
                         QStringLiteral("aPat"),      QStringLiteral("aIrtra"),   QStringLiteral("aIntecap"),
                         QStringLiteral("Transferencia")};
        return c;
    }();
    return columns;
}

// The first argument is the command. Each later argument is a bare campo=valor (editar-recibo
// only), --option=value, or --option followed by its value. After the loop, --base, --planilla,
// the command's required option and every number are checked in that order.
Command parse(const QStringList &arguments)
{
    Command c;
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("Falta la orden de planilla (vea pagora-cli planilla --help)."));
    c.name = arguments.first();
    // Help as the first argument returns before any option check, so it needs neither --base nor
    // --usuario.
    if (c.name == u"--help" || c.name == u"-h" || c.name == u"ayuda") {
        c.name = QStringLiteral("ayuda");
        return c;
    }
    if (!optionsByCommand().contains(c.name))
        throw UsageError(QStringLiteral("Orden de planilla desconocida: %1 (vea pagora-cli planilla --help).").arg(c.name));
    const QSet<QString> allowed = optionsByCommand().value(c.name);
    for (int i = 1; i < arguments.size(); ++i) {
        QString option = arguments[i];
        // Help later on returns at once. Any argument before it has already been checked, and
        // anything after it is ignored.
        if (option == u"--help" || option == u"-h") {
            c.name = QStringLiteral("ayuda");
            return c;
        }
        if (!option.startsWith(QLatin1String("--"))) {
            if (c.name == u"editar-recibo" && option.contains(QLatin1Char('='))) {
                c.assignments << option;
                continue;
            }
            throw UsageError(QStringLiteral("Argumento inesperado: %1 (vea pagora-cli planilla --help).").arg(option));
        }
        QString value;
        bool hasValue = false;
        // "--base=x" splits at the first "="; "--base=" gives an empty value that still counts as
        // given.
        const int equals = option.indexOf(QLatin1Char('='));
        if (equals > 0) {
            value = option.mid(equals + 1);
            option = option.left(equals);
            hasValue = true;
        }
        if (!allowed.contains(option))
            throw UsageError(QStringLiteral("Opción desconocida para %1: %2 (vea pagora-cli planilla --help).").arg(c.name, option));
        // Repetition is checked after the split, so "--base=a --base b" is refused as well.
        if (c.options.contains(option))
            throw UsageError(CommandLineTexts::repeatedOption(option));
        if (switches().contains(option)) {
            c.options.insert(option, QString());
            continue;
        }
        // The next argument is taken as it stands, even if it starts with "--". For example,
        // "--titulo --fecha" gives the title "--fecha".
        if (!hasValue) {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("Falta el valor de la opción %1.").arg(option));
            value = arguments[++i];
        }
        c.options.insert(option, value);
    }
    if (!c.options.contains(QStringLiteral("--base")))
        throw UsageError(QStringLiteral("Falta la opción --base."));
    if (allowed.contains(QStringLiteral("--planilla")) && !c.options.contains(QStringLiteral("--planilla")))
        throw UsageError(QStringLiteral("Falta la opción --planilla."));
    // The command's required option is looked up here; commands with no entry get an empty string
    // and skip the check.
    if (const QString required = requiredOption().value(c.name); !required.isEmpty() && !c.options.contains(required))
        throw UsageError(QStringLiteral("Falta la opción %1.").arg(required));
    // Numbers are checked last, so a missing option is reported before a bad value.
    checkNumbers(c);
    return c;
}

// Values were checked by parse(); an option not given reads as the fallback.
int number(const Command &c, const QString &option, int fallback = 0)
{
    if (!c.options.contains(option))
        return fallback;
    if (option == u"--puerto")
        return ServerPort::parse(c.options.value(option));
    return checkedNumber(option, c.options.value(option), numberOptions().value(option));
}

// An option that was not given has an empty value, which splits into no parts, so the result is an
// empty list.
QList<int> numbers(const Command &c, const QString &option)
{
    QList<int> out;
    for (const QString &part : c.options.value(option).split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << checkedNumber(option, part, {});
    return out;
}

// Read as the windows read a typed date (dd/mm/aaaa, aaaa-mm-dd, ...).
QDate date(const Command &c, const QString &option)
{
    qint64 key = 0;
    QString why;
    if (!Temporal::parseKey(c.options.value(option), FieldType::Date, &key, &why))
        throw UsageError(QStringLiteral("La opción %1 espera una fecha dd/mm/aaaa o aaaa-mm-dd (se recibió «%2»)%3.")
                             .arg(option, c.options.value(option), why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    return Temporal::dateOf(key);
}

// The password comes from the first of three sources that is available: the --clave-archivo file,
// the non-empty PAGORA_CLAVE variable, then io.askPassword. Without any of them the run is
// refused.
QString password(const Command &c, const QString &user, const Io &io)
{
    if (c.options.contains(QStringLiteral("--clave-archivo"))) {
        const QString path = c.options.value(QStringLiteral("--clave-archivo"));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw UserError(QStringLiteral("No se pudo leer el archivo de contraseña %1.").arg(path));
        // Only the first line of the file is used. Trailing CR and LF are removed, so "abc\r\n"
        // gives "abc", and an empty file gives an empty password.
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return QString::fromUtf8(line);
    }
    const QByteArray fromEnvironment = qgetenv("PAGORA_CLAVE");
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    if (!io.askPassword)
        throw UserError(QStringLiteral("No hay forma de pedir la contraseña; use --clave-archivo RUTA."));
    return io.askPassword(user);
}

// One CSV field: quoted when it holds a separator, a quote or a line break.
QString csv(const QVariant &value)
{
    QString text = value.isNull() ? QString() : value.toString();
    // Date-times are written as the date alone, in the same yyyy-MM-dd form as plain dates.
    if (value.typeId() == QMetaType::QDateTime)
        text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    else if (value.typeId() == QMetaType::QDate)
        text = value.toDate().toString(Qt::ISODate);
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

QString csvLine(const QVariantList &values)
{
    QStringList fields;
    for (const QVariant &v : values)
        fields << csv(v);
    return fields.join(QLatin1Char(','));
}

// Only the fields given on the line go into the new header. The category defaults to the first of
// creationCategories(), and the new payroll's number is printed.
int createCommand(PayrollData &p, const Command &c, const Io &io)
{
    QVariantMap values;
    if (c.options.contains(QStringLiteral("--fecha")))
        values.insert(QStringLiteral("FECHA"), date(c, QStringLiteral("--fecha")));
    if (c.options.contains(QStringLiteral("--titulo")))
        values.insert(QStringLiteral("Titulo_Planilla"), c.options.value(QStringLiteral("--titulo")));
    if (c.options.contains(QStringLiteral("--bono-inicio")))
        values.insert(QStringLiteral("bono_fecha_inicial"), date(c, QStringLiteral("--bono-inicio")));
    if (c.options.contains(QStringLiteral("--bono-fin")))
        values.insert(QStringLiteral("bono_fecha_final"), date(c, QStringLiteral("--bono-fin")));
    const QString category = c.options.value(QStringLiteral("--categoria"), PayrollOps::creationCategories().first());
    io.out(QString::number(PayrollOps::createPayroll(p, category, values)));
    return 0;
}

int findCommand(PayrollData &p, const Command &c, const Io &io)
{
    // The year defaults to the current one; the header line lists the five columns each row gives.
    const int year = number(c, QStringLiteral("--anio"), QDate::currentDate().year());
    io.out(QStringLiteral("IDPLA,FECHA,CATEGORIA,TITULO,ESTADO"));
    for (const PayrollOps::PayrollSummary &s : PayrollOps::findPayrolls(p, year))
        io.out(csvLine({s.idpla, s.fecha, s.category, s.title, s.state()}));
    return 0;
}

// The department rows of the generators: all of them, or those of --deptos (each must exist).
QList<PayrollOps::DepartmentRow> chosenDepartments(PayrollData &p, const Command &c)
{
    QList<PayrollOps::DepartmentRow> rows = PayrollOps::departmentRows(p);
    if (c.options.contains(QStringLiteral("--deptos"))) {
        const QList<int> chosen = numbers(c, QStringLiteral("--deptos"));
        for (int id : chosen)
            if (std::none_of(rows.cbegin(), rows.cend(), [id](const auto &r) { return r.id == id; }))
                throw UserError(QStringLiteral("El departamento %1 no existe ...").arg(id));
        for (PayrollOps::DepartmentRow &r : rows)
            r.checked = chosen.contains(r.id);
    }
    return rows;
}

// Any check value other than these two lets generation go ahead.
void refuseGeneration(PayrollOps::GenerationCheck check)
{
    if (check == PayrollOps::GenerationCheck::NoPayroll)
        throw UserError(PayrollTexts::addPayrollFirst);
    if (check == PayrollOps::GenerationCheck::HasLines)
        throw UserError(PayrollTexts::linesAlreadyEntered);
}

int generateCommand(PayrollData &p, const Command &c, const Io &io)
{
    const bool month = c.options.contains(QStringLiteral("--mensual"));
    const bool half = c.options.contains(QStringLiteral("--quincenal"));
    // month == half is true when both switches are given and when neither is, and both cases are
    // refused.
    if (month == half)
        throw UsageError(QStringLiteral("Indique --mensual o --quincenal."));
    const QList<PayrollOps::DepartmentRow> rows = chosenDepartments(p, c);
    const int created = PayrollOps::generateLines(
        p, month ? PayrollOps::GenerationMode::Month : PayrollOps::GenerationMode::HalfMonth, rows);
    io.out(QStringLiteral("Recibos generados: %1").arg(created));
    return 0;
}

// --desde/--hasta replace the header's bonus period; one alone keeps the other date.
void bonusPeriod(PayrollData &p, const Command &c)
{
    const bool from = c.options.contains(QStringLiteral("--desde"));
    const bool to = c.options.contains(QStringLiteral("--hasta"));
    if (!from && !to)
        return;
    PayrollOps::setBonusPeriod(p, from ? date(c, QStringLiteral("--desde")) : p.bonusPeriodStart(),
                               to ? date(c, QStringLiteral("--hasta")) : p.bonusPeriodEnd());
}

// The window's order: the checks, the header, the departments, the period, the lines.
int bonusCommand(PayrollData &p, const Command &c, const Io &io, bool bono14)
{
    // Both dates are parsed before any check or write. A typing mistake in a date then ends as a
    // usage error with exit code 2.
    if (c.options.contains(QStringLiteral("--desde")))
        date(c, QStringLiteral("--desde"));
    if (c.options.contains(QStringLiteral("--hasta")))
        date(c, QStringLiteral("--hasta"));
    refuseGeneration(bono14 ? PayrollOps::checkBono14Generation(p) : PayrollOps::checkGeneration(p));
    const QList<PayrollOps::DepartmentRow> rows = chosenDepartments(p, c);
    // Nothing is generated if no department is checked, either because --deptos matched none or
    // because no row came back checked.
    if (rows.isEmpty() || std::none_of(rows.cbegin(), rows.cend(), [](const auto &r) { return r.checked; }))
        throw UserError(PayrollTexts::noDepartment);
    // The period the lines will use, given here or already on the header: refused before
    // anything is written, or every receipt would be 0.00.
    PayrollOps::checkBonusPeriod(
        c.options.contains(QStringLiteral("--desde")) ? date(c, QStringLiteral("--desde")) : p.bonusPeriodStart(),
        c.options.contains(QStringLiteral("--hasta")) ? date(c, QStringLiteral("--hasta")) : p.bonusPeriodEnd());
    if (bono14)
        PayrollOps::prepareBono14Header(p);
    else
        PayrollOps::prepareAguinaldoHeader(p);
    // The period is written to the header after it is prepared and before the lines are generated
    // from it.
    bonusPeriod(p, c);
    const int created = bono14 ? PayrollOps::generateBono14(p, rows) : PayrollOps::generateAguinaldo(p, rows);
    io.out(QStringLiteral("Recibos generados: %1").arg(created));
    return 0;
}

int recalculateCommand(PayrollData &p, const Command &c, const Io &io)
{
    // With --recibo only that line is recalculated and its number is echoed. Without it, every
    // line is recalculated and the count is printed.
    if (c.options.contains(QStringLiteral("--recibo"))) {
        const int line = number(c, QStringLiteral("--recibo"));
        PayrollOps::recalculateBono14Line(p, line);
        io.out(QStringLiteral("Recibo %1 recalculado.").arg(line));
        return 0;
    }
    io.out(QStringLiteral("Recibos recalculados: %1").arg(PayrollOps::recalculateBono14(p)));
    return 0;
}

int adjustCommand(PayrollData &p, const Command &c, const Io &io)
{
    PayrollOps::Quota quota;
    if (!PayrollOps::parseQuota(c.options.value(QStringLiteral("--cuota")), &quota))
        throw UsageError(QStringLiteral("Indique --cuota lab, pat, irtra o intecap."));
    const int adjusted = PayrollOps::adjustQuota(p, quota);
    // The difference is taken from the quota page after the adjustment and printed with two
    // decimals.
    io.out(QStringLiteral("Recibos ajustados: %1; diferencia: %2")
               .arg(adjusted)
               .arg(PayrollOps::quotaPage(p).difference(quota), 0, 'f', 2));
    return 0;
}

int transferCommand(PayrollData &p, const Command &c, const Io &io)
{
    // These three are required here, not through requiredOption(). A value that is blank after
    // trimming counts as missing.
    for (const char *option : {"--cuenta", "--fecha", "--salida"})
        if (c.options.value(QLatin1String(option)).trimmed().isEmpty())
            throw UsageError(QStringLiteral("Falta la opción %1.").arg(QLatin1String(option)));
    const QDate payDate = date(c, QStringLiteral("--fecha"));
    const bool leaveOut = c.options.contains(QStringLiteral("--omitir-sin-cuenta"));
    // The employees without an account are found before anything is written. Unless
    // --omitir-sin-cuenta is given they stop the run, and with it their names are still printed
    // after the file is written.
    const QStringList missing = PayrollOps::withoutAccount(PayrollOps::bankTransferRows(p));
    if (!missing.isEmpty() && !leaveOut)
        throw UserError(PayrollTexts::withoutAccountRefusal.arg(missing.join(QLatin1Char('\n')))
                        + QStringLiteral("\nUse --omitir-sin-cuenta para generar el archivo sin ellos."));
    int reference = 0;
    const int rows = PayrollOps::writeBankTransferFile(p, c.options.value(QStringLiteral("--cuenta")), payDate,
                                                       c.options.value(QStringLiteral("--salida")), &reference, leaveOut);
    io.out(QStringLiteral("Recibos en el archivo: %1").arg(rows));
    for (const QString &name : missing)
        io.out(QStringLiteral("Sin cuenta bancaria, fuera del archivo: %1").arg(name));
    return 0;
}

int addReceiptCommand(PayrollData &p, const Command &c, const Io &io)
{
    // The employee number is read before checkAddReceipt. A Laborando value of 0 needs
    // --incluir-retirado.
    const int employee = number(c, QStringLiteral("--empleado"));
    PayrollOps::checkAddReceipt(p);
    if (PayrollOps::employeePay(p, employee).Laborando == 0 && !c.options.contains(QStringLiteral("--incluir-retirado")))
        throw UserError(PayrollTexts::notWorkingQuestion + QStringLiteral(" (use --incluir-retirado)"));
    io.out(QString::number(PayrollOps::addReceipt(p, employee)));
    return 0;
}

int editReceiptCommand(PayrollData &p, const Command &c, const Io &io)
{
    const int line = number(c, QStringLiteral("--recibo"));
    if (c.assignments.isEmpty())
        throw UsageError(QStringLiteral("Indique al menos un campo=valor."));
    QVariantMap values;
    for (const QString &a : c.assignments) {
        // Every assignment holds an "=", because parse() kept only those. The value is everything
        // after the first one, so "Nota=a=b" sets "a=b", and "=5" is refused for lacking a name.
        const int equals = a.indexOf(QLatin1Char('='));
        const QString name = a.left(equals).trimmed();
        if (name.isEmpty())
            throw UsageError(QStringLiteral("Falta el nombre del campo en «%1» (escriba campo=valor).").arg(a));
        // The name is matched without regard to case and stored as the table spells it, so
        // "ibase=3" sets iBase.
        const auto column = std::find_if(editableLineColumns().cbegin(), editableLineColumns().cend(),
                                         [&name](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
        if (column == editableLineColumns().cend())
            throw UsageError(QStringLiteral("El campo %1 no se puede modificar en un recibo.").arg(name));
        // As with options: two values for one field are a typing mistake, not "the last wins".
        if (values.contains(*column))
            throw UsageError(QStringLiteral("El campo %1 está repetido: escríbalo una sola vez.").arg(*column));
        values.insert(*column, a.mid(equals + 1));
    }
    try {
        PayrollOps::editLine(p, line, values, c.options.contains(QStringLiteral("--forzar")));
    } catch (const PayrollOps::LineDoubt &doubt) {
        throw UserError(doubt.message() + QStringLiteral(" Use --forzar para guardarlo así."));
    }
    io.out(QStringLiteral("Recibo %1 guardado.").arg(line));
    return 0;
}

int deleteLinesCommand(PayrollData &p, const Command &c, const Io &io)
{
    const bool all = c.options.contains(QStringLiteral("--todos"));
    if (all == c.options.contains(QStringLiteral("--recibos")))
        throw UsageError(QStringLiteral("Indique --recibos N,N,... o --todos."));
    const int deleted = all ? PayrollOps::deleteAllLines(p)
                            : PayrollOps::deleteLines(p, numbers(c, QStringLiteral("--recibos")));
    io.out(QStringLiteral("Recibos eliminados: %1").arg(deleted));
    return 0;
}

int signCommand(PayrollData &p, const Command &c, const Io &io)
{
    // The name is trimmed and lowercased, and the audit signature is accepted with or without the
    // accent.
    const QString as = c.options.value(QStringLiteral("--como")).trimmed().toLower();
    PayrollOps::Signature which;
    if (as == u"gerencia")
        which = PayrollOps::Signature::Management;
    else if (as == u"contabilidad")
        which = PayrollOps::Signature::Accounting;
    else if (as == u"auditoria" || as == u"auditoría")
        which = PayrollOps::Signature::Audit;
    else
        throw UsageError(QStringLiteral("Indique --como gerencia, contabilidad o auditoria."));
    PayrollOps::sign(p, which);
    io.out(QStringLiteral("Planilla %1 firmada.").arg(p.payrollId()));
    return 0;
}

// The header row and every data row use the same column list, starting from the first line of
// DPla.
int linesCommand(PayrollData &p, const Io &io)
{
    const QStringList &columns = listedLineColumns();
    io.out(columns.join(QLatin1Char(',')));
    Dataset &d = p.DPla;
    for (d.first(); !d.eof(); d.next()) {
        QVariantList values;
        for (const QString &column : columns)
            values << d.value(column);
        io.out(csvLine(values));
    }
    return 0;
}

// crear and buscar run without loading a payroll; every other command first loads the one given by
// --planilla.
int dispatch(PayrollData &p, const Command &c, const Io &io)
{
    if (c.name == u"crear")
        return createCommand(p, c, io);
    if (c.name == u"buscar")
        return findCommand(p, c, io);
    PayrollOps::loadPayroll(p, number(c, QStringLiteral("--planilla")));
    if (c.name == u"generar")
        return generateCommand(p, c, io);
    if (c.name == u"agregar-recibo")
        return addReceiptCommand(p, c, io);
    if (c.name == u"editar-recibo")
        return editReceiptCommand(p, c, io);
    if (c.name == u"actualizar") {
        io.out(QStringLiteral("Recibos actualizados: %1").arg(PayrollOps::updateAllLines(p)));
        return 0;
    }
    if (c.name == u"eliminar-recibos")
        return deleteLinesCommand(p, c, io);
    if (c.name == u"firmar")
        return signCommand(p, c, io);
    if (c.name == u"historica") {
        const bool historical = PayrollOps::toggleHistorical(p);
        io.out(QStringLiteral("Planilla %1: %2")
                   .arg(p.payrollId())
                   .arg(historical ? PayrollTexts::stateHistorical : PayrollTexts::stateEditing));
        return 0;
    }
    if (c.name == u"bono14" || c.name == u"aguinaldo")
        return bonusCommand(p, c, io, c.name == u"bono14");
    if (c.name == u"recalcular-bono14")
        return recalculateCommand(p, c, io);
    if (c.name == u"ajustar")
        return adjustCommand(p, c, io);
    if (c.name == u"eliminar-ajustes") {
        io.out(QStringLiteral("Recibos sin ajustes: %1").arg(PayrollOps::removeAdjustments(p)));
        return 0;
    }
    if (c.name == u"transferencia")
        return transferCommand(p, c, io);
    // Every other command name is handled above, so only lineas reaches this line.
    return linesCommand(p, io);
}

} // namespace

// The order is parse, help, user, server account, password, connection, sign-in, right 7, then
// dispatch.
int run(const QStringList &arguments, const Io &io)
{
    Command c;
    try {
        c = parse(arguments);
        if (c.name == u"ayuda") {
            io.out(usage());
            return 0;
        }
        // --usuario wins over PAGORA_USUARIO, and a run with neither is a usage error.
        const QString user = c.options.value(QStringLiteral("--usuario"), qEnvironmentVariable("PAGORA_USUARIO"));
        if (user.isEmpty())
            throw UsageError(QStringLiteral("Falta la opción --usuario (o la variable PAGORA_USUARIO)."));
        ConnectionSettings target;
        // Without --servidor the host keeps ConnectionSettings' default. Without --puerto the port
        // is 3306.
        target.host = c.options.value(QStringLiteral("--servidor"), target.host);
        target.port = number(c, QStringLiteral("--puerto"), 3306);
        target.database = c.options.value(QStringLiteral("--base"));
        ConnectionSettings settings = ServerLogin::findAccount(target);
        // The account found for the target is used, but the database is always the one given with
        // --base.
        settings.database = target.database;
        const QString secret = password(c, user, io);

        // The program's own data module, with every rule the start-up installed.
        if (!Datos1)
            throw UserError(QStringLiteral("El módulo de datos no está disponible"));
        TDatos1 &datos = *Datos1;
        datos.connect(settings);
        datos.runServerReadyHooks();
        if (!datos.signIn(user, secret))
            throw UserError(QStringLiteral("CREDENCIALES INVÁLIDAS O USUARIO INACTIVO ..."));
        // The payroll window asks for right 7 before anything else.
        datos.DetPermiso(7, true);
        return dispatch(Payroll(), c, io);
    } catch (const UsageError &e) {
        io.err(e.message());
        return 2;
    } catch (const UserError &e) {
        io.err(e.message());
        return 1;
    } catch (const std::exception &e) {
        io.err(unexpectedErrorText(e));
        return 1;
    }
}

// The help text printed for "ayuda", --help or -h.
QString usage()
{
    return QStringLiteral(
        "Uso: pagora-cli planilla ORDEN --base NOMBRE --usuario CODIGO [opciones]\n"
        "\n"
        "Órdenes:\n"
        "  crear            Crea una planilla [--categoria \"SALARIOS\"|\"BONO 14\"|\"AGUINALDO 50%\"|...]\n"
        "                   [--fecha AAAA-MM-DD] [--titulo T] [--bono-inicio F] [--bono-fin F];\n"
        "                   escribe su número.\n"
        "  buscar           Lista las planillas de un año [--anio N] como CSV.\n"
        "  generar          Genera los recibos: --planilla N --mensual|--quincenal [--deptos N,N,...]\n"
        "                   (sin --deptos, todos los departamentos).\n"
        "  agregar-recibo   Agrega el recibo de un empleado: --planilla N --empleado CODIGO\n"
        "                   [--incluir-retirado]; escribe su número.\n"
        "  editar-recibo    Cambia datos de un recibo: --planilla N --recibo N campo=valor ...\n"
        "                   [--forzar] guarda también días trabajados de más o un neto negativo.\n"
        "  actualizar       Vuelve a calcular y guardar todos los recibos: --planilla N\n"
        "  eliminar-recibos Elimina recibos: --planilla N --recibos N,N,... | --todos\n"
        "  firmar           Firma la planilla: --planilla N --como gerencia|contabilidad|auditoria\n"
        "  historica        Cierra o reabre la planilla: --planilla N\n"
        "  lineas           Escribe los recibos con sus datos y resultados como CSV: --planilla N\n"
        "  bono14           Genera los recibos de una planilla \"BONO 14\": --planilla N\n"
        "                   [--desde F --hasta F] (período del bono) [--deptos N,N,...]\n"
        "  aguinaldo        Genera los recibos de aguinaldo: --planilla N [--desde F --hasta F]\n"
        "                   [--deptos N,N,...]\n"
        "                   bono14 y aguinaldo rechazan una planilla sin período del bono\n"
        "                   (ni en la planilla ni en --desde/--hasta).\n"
        "  recalcular-bono14 Vuelve a calcular el bono 14 de todos los recibos, o de uno con\n"
        "                   --recibo N: --planilla N\n"
        "  ajustar          Reparte los centavos de diferencia de una cuota: --planilla N\n"
        "                   --cuota lab|pat|irtra|intecap\n"
        "  eliminar-ajustes Quita los ajustes de centavos de todos los recibos: --planilla N\n"
        "  transferencia    Escribe el archivo de transferencia bancaria: --planilla N\n"
        "                   --cuenta CUENTA --fecha F --salida ARCHIVO.csv\n"
        "                   Si hay empleados sin cuenta bancaria, los lista y no escribe nada;\n"
        "                   con --omitir-sin-cuenta escribe el archivo sin ellos y los lista.\n"
        "\n"
        "Opciones comunes:\n"
        "  --servidor HOST, --puerto N, --base NOMBRE   Base de datos de la empresa.\n"
        "  --usuario CODIGO        Usuario del programa (o la variable PAGORA_USUARIO).\n"
        "  --clave-archivo RUTA    Lee la contraseña de la primera línea de RUTA; si no, de la\n"
        "                          variable PAGORA_CLAVE; si no, se pide en la terminal sin mostrarla.\n"
        "  --depurar               Muestra también los avisos internos de Qt.\n"
        "\n"
        "Se aplican los mismos permisos y reglas que en la ventana de planillas.\n"
        "Estado de salida: 0 si todo salió bien, 1 si la operación fue rechazada o falló,\n"
        "2 si la orden es incorrecta.\n");
}

}
