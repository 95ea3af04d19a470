// pagora-cli: company databases from the command line (create, upgrade, demo company).
#include "cli_admin.h"
#include "cli_employees.h"
#include "cli_clock.h"
#include "cli_options.h"
#include "cli_payroll.h"
#include "cli_print.h"
#include "cli_session.h"
#include "cli_password.h"
#include "data_startup.h"

#include "attendance/data/attendance_demo.h"
#include "payroll/data/payroll_demo.h"
#include "store/clock_samples.h"
#include "store/company_schema.h"
#include "store/company_setup.h"
#include "store/datos1.h"
#include "store/demo_company.h"
#include "store/scoped_connection.h"
#include "store/server_accounts.h"
#include "store/server_login.h"
#include "store/unexpected_error.h"
#include "store/user_error.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

namespace {

// Server texts may hold line breaks; each message stays on one line.
void printLine(std::FILE *stream, QString line)
{
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fputs(line.trimmed().toUtf8().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

void progress(const ProgressStep &step)
{
    printLine(stdout, step.text);
}

void printUpgradeReport(const CompanySetup::UpgradeReport &report, bool verbose)
{
    if (verbose)
        for (const QString &text : report.harmless)
            printLine(stderr, QStringLiteral("Aviso esperado: ") + text);
    for (const QString &text : report.failures)
        printLine(stderr, QStringLiteral("Aviso: ") + text);
}

ConnectionSettings serverOf(const CliOptions &options)
{
    ConnectionSettings target;
    target.host = options.host;
    target.port = options.port;
    target.database = options.database;
    return ServerLogin::findAccount(target);
}

int createCompany(const CliOptions &options)
{
    CompanySchema::checkDatabaseName(options.database);
    const ConnectionSettings server = serverOf(options);
    const ConnectionSettings admin = CliAdmin::settings(options);
    {
        // Refuse before asking for a password that could not be used anyway. Only the
        // administrator sees every database: the program's accounts see their companies.
        ScopedConnection srv(admin, QStringLiteral("cli_server"));
        if (CompanySchema::databaseExists(srv.db(), options.database))
            throw UserError(QStringLiteral("La base de datos %1 ya existe en el servidor %2:%3; no se modificó.")
                                .arg(options.database, options.host)
                                .arg(options.port));
    }
    const QString password = options.passwordFile.isEmpty() ? CliPassword::fromTerminal(options.userCode)
                                                            : CliPassword::fromFile(options.passwordFile);
    CompanySetup::checkNewUser(options.userCode, options.userName, password);
    const auto report = CompanySetup::createCompany(admin, server, options.database, options.userCode,
                                                    options.userName, password, progress);
    printUpgradeReport(report, options.verbose);
    return 0;
}

int upgradeCompany(const CliOptions &options)
{
    CompanySchema::checkDatabaseName(options.database);
    // Upgrading changes the schema every workstation works on: a program user with the right
    // to do so (right 2, as the maintenance window asks), signed in before anything changes.
    const auto authorize = [&options] {
        QHash<QString, QString> values{{QStringLiteral("--servidor"), options.host},
                                       {QStringLiteral("--puerto"), QString::number(options.port)},
                                       {QStringLiteral("--base"), options.database}};
        if (!options.userCode.isEmpty())
            values.insert(QStringLiteral("--usuario"), options.userCode);
        if (!options.passwordFile.isEmpty())
            values.insert(QStringLiteral("--clave-archivo"), options.passwordFile);
        CliSession::signIn(*Datos1, values, false);
        Datos1->DetPermiso(2, true);
        Datos1->disconnect();
    };
    const auto report = CompanySetup::upgradeCompany(serverOf(options), options.database, progress, authorize);
    printUpgradeReport(report, options.verbose);
    return 0;
}

int demo(const CliOptions &options)
{
    CompanySchema::checkDatabaseName(options.database);
    // A new demo company also gets its year of payrolls, made by the payroll rules.
    const auto report = DemoCompany::createOrRefresh(
        serverOf(options), options.database, [&options] { return CliAdmin::settings(options); }, progress,
        [](const ConnectionSettings &company, const Progress &say) {
            PayrollDemo::fillCompany(company, say);
            AttendanceDemo::fillCompany(company, say);
        });
    printUpgradeReport(report, options.verbose);
    return 0;
}

int clockSamples(const CliOptions &options)
{
    for (const QString &path : ClockSamples::write(options.folder))
        printLine(stdout, QStringLiteral("Escrito %1").arg(QDir::toNativeSeparators(path)));
    return 0;
}

// Qt's own warning lines ("QMYSQLResult::cleanup: ...") are for the developer: without
// --depurar the operator reads only the program's Spanish lines. Fatal ones still abort.
void dropQtMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

const char *const debugSwitch = "--depurar";

bool debugAsked(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], debugSwitch) == 0)
            return true;
    return false;
}

// Every command that signs in to a server reads the accounts file.
bool readsAccounts(const QStringList &arguments)
{
    static const QStringList help{QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("ayuda")};
    for (const QString &a : arguments)
        if (help.contains(a))
            return false;
    const QString command = arguments.value(0);
    if (command == QLatin1String("planilla") || command == QLatin1String("imprimir") || command == QLatin1String("empleados")
        || command == QLatin1String("reloj"))
        return arguments.size() > 1;
    return command == QLatin1String("crear-empresa") || command == QLatin1String("actualizar")
        || command == QLatin1String("demo");
}

} // namespace

int main(int argc, char *argv[])
{
    // Before anything of Qt can speak.
    if (!debugAsked(argc, argv))
        qInstallMessageHandler(dropQtMessage);
    // Printing draws text, which needs the fonts of a GUI application (without any window:
    // the offscreen platform when there is no display).
    const bool printing = argc > 1 && (QByteArray(argv[1]) == "imprimir" || QByteArray(argv[1]) == "reloj");
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application(printing ? new QGuiApplication(argc, argv)
                                                           : new QCoreApplication(argc, argv));
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("pagora-cli"));
    // The same data module and rules as the desktop program.
    const auto datos1 = DataStartup::createDatos1();

    // --depurar is taken by every command, wherever it stands.
    QStringList arguments = app.arguments().mid(1);
    arguments.removeAll(QString::fromLatin1(debugSwitch));
    if (readsAccounts(arguments))
        if (const QString warning = ServerAccounts::exposureWarning(); !warning.isEmpty())
            printLine(stderr, warning);

    // Payroll commands parse their own options.
    if (arguments.value(0) == QLatin1String("planilla"))
        return CliPayroll::run(arguments.mid(1));
    if (arguments.value(0) == QLatin1String("reloj"))
        return CliClock::run(arguments.mid(1));
    if (printing)
        return CliPrint::run(arguments.mid(1));
    if (arguments.value(0) == QLatin1String("empleados"))
        return CliEmployees::run(arguments.mid(1));
    if (arguments.value(0) == QLatin1String("libro"))
        return CliPrint::runBook(arguments.mid(1));

    CliOptions options;
    try {
        options = CliArguments::parse(arguments);
    } catch (const UserError &e) {
        printLine(stderr, e.message());
        return 2;
    }
    try {
        if (options.command == QLatin1String("ayuda")) {
            std::fputs(CliArguments::usage().toUtf8().constData(), stdout);
            return 0;
        }
        if (options.command == QLatin1String("crear-empresa"))
            return createCompany(options);
        if (options.command == QLatin1String("actualizar"))
            return upgradeCompany(options);
        if (options.command == QLatin1String("demo"))
            return demo(options);
        if (options.command == QLatin1String("muestras-reloj"))
            return clockSamples(options);
    } catch (const UserError &e) {
        printLine(stderr, e.message());
        return 1;
    } catch (const std::exception &e) {
        printLine(stderr, unexpectedErrorText(e));
        return 1;
    }
    return 2;
}
