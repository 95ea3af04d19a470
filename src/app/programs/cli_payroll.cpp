#include "cli_payroll.h"

#include "payroll/data/payroll_commands.h"
#include "store/user_error.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace CliPayroll {

namespace {

termios savedTerminal;
volatile std::sig_atomic_t echoOff = 0;

// Ctrl-C while the echo is off must not leave the terminal silent.
extern "C" void restorePayrollTerminalAndQuit(int signal)
{
    if (echoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The sign-in password, asked once on the terminal without echo.
QString askPassword(const QString &userCode)
{
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
        throw UserError(QStringLiteral("No hay una terminal para pedir la contraseña; use --clave-archivo RUTA "
                                       "o la variable PAGORA_CLAVE."));
    std::signal(SIGINT, restorePayrollTerminalAndQuit);
    std::signal(SIGTERM, restorePayrollTerminalAndQuit);
    std::fputs(QStringLiteral("Contraseña del usuario %1: ").arg(userCode).toUtf8().constData(), stderr);
    std::fflush(stderr);
    termios quiet = savedTerminal;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    quiet.c_lflag |= ECHONL;
    echoOff = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::string line;
    int ch = 0;
    while ((ch = std::getchar()) != EOF && ch != '\n')
        line.push_back(char(ch));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    echoOff = 0;
    if (ch == EOF)
        throw UserError(QStringLiteral("Se canceló la lectura de la contraseña."));
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stream);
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
