/*
 * Runs the "planilla" payroll commands by handing the arguments to PayrollCommands::run with an Io
 * whose out and err write lines to standard output and standard error, and whose password request
 * asks once on the terminal.
 */
#include "cli_payroll.h"

#include "cli_password.h"

#include "payroll/data/payroll_commands.h"
#include "store/user_error.h"

#include <cstdio>

namespace CliPayroll {

namespace {

// The sign-in password, asked once on the terminal without echo.
QString askPassword(const QString &userCode)
{
    return CliPassword::askOnce(userCode, QStringLiteral("--clave-archivo RUTA o la variable PAGORA_CLAVE"));
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stream);
    // Flushed after each line so standard output and standard error keep their order when both go
    // to one terminal.
    std::fflush(stream);
}

} // namespace

int run(const QStringList &arguments)
{
    PayrollCommands::Io io;
    io.out = [](const QString &line) { print(stdout, line); };
    io.err = [](const QString &line) { print(stderr, line); };
    io.askPassword = askPassword;
    return PayrollCommands::run(arguments, io);
}

}
