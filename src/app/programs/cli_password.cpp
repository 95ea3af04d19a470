/*
 * Gets passwords, and the server administrator's code, either from the first line of a file or
 * from the terminal with echo turned off. claimTerminal saves the terminal settings into
 * savedTerminal and installs a SIGINT/SIGTERM handler. readHidden builds its echo-off mode from
 * those saved settings and restores them after one line, so it must run after claimTerminal.
 * releaseTerminal puts the default signal handling back. echoOff tells the handler whether the
 * saved settings have to be restored.
 */
#include "cli_password.h"

#include "store/user_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace CliPassword {

namespace {

// Filled by claimTerminal; readHidden and the signal handler both restore it.
termios savedTerminal;
// Read from the signal handler, hence volatile sig_atomic_t; it is 1 only between the two
// tcsetattr calls in readHidden.
volatile std::sig_atomic_t echoOff = 0;

// Ctrl-C while the echo is off must not leave the operator's terminal silent.
extern "C" void restoreAndQuit(int signal)
{
    if (echoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    // With the default action restored, re-raising ends the process with the signal's usual
    // status.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

QString readHidden(const char *prompt)
{
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios quiet = savedTerminal;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    // ECHONL still echoes the typed newline, so the next prompt or message starts on a new line.
    quiet.c_lflag |= ECHONL;
    echoOff = 1;
    // TCSAFLUSH throws away input typed before the prompt, so it cannot end up in the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::string line;
    int ch = 0;
    while ((ch = std::getchar()) != EOF && ch != '\n')
        line.push_back(char(ch));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    echoOff = 0;
    // End of input (for example Ctrl-D) cancels. The terminal has already been restored by this
    // point.
    if (ch == EOF)
        throw UserError(QStringLiteral("Se canceló la lectura de la contraseña."));
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

} // namespace

QString fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("No se pudo leer el archivo de contraseña %1: %2.")
                            .arg(QDir::toNativeSeparators(path),
                                 QFileInfo::exists(path) ? QStringLiteral("no se tiene permiso de lectura")
                                                         : QStringLiteral("el archivo no existe")));
    // Only the first line counts. Trailing CR and LF are stripped, so "secret\r\n" gives "secret";
    // spaces are kept as part of the password.
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const QString password = QString::fromUtf8(line);
    if (password.isEmpty())
        throw UserError(QStringLiteral("El archivo de contraseña %1 no tiene contraseña en su primera línea.")
                            .arg(QDir::toNativeSeparators(path)));
    return password;
}

// Takes hold of the terminal for hidden input; throws UserError when there is none.
static void claimTerminal(const QString &whatToUseInstead)
{
    // Piped or redirected stdin is refused here, and the message names the alternative.
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
        throw UserError(QStringLiteral("No hay una terminal para pedir la contraseña; use %1.").arg(whatToUseInstead));
    std::signal(SIGINT, restoreAndQuit);
    std::signal(SIGTERM, restoreAndQuit);
}

static void releaseTerminal()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

QString fromTerminal(const QString &userCode)
{
    claimTerminal(QStringLiteral("--clave-archivo RUTA"));
    const QByteArray prompt = QStringLiteral("Contraseña del usuario %1: ").arg(userCode).toUtf8();
    const QString first = readHidden(prompt.constData());
    // An empty first entry is refused before the confirmation prompt.
    if (first.isEmpty())
        throw UserError(QStringLiteral("La contraseña no puede quedar vacía."));
    const QString second = readHidden("Repita la contraseña: ");
    releaseTerminal();
    if (first != second)
        throw UserError(QStringLiteral("Las contraseñas no coinciden."));
    return first;
}

AdminCredentials askAdministrator(const QString &whatToUseInstead)
{
    claimTerminal(whatToUseInstead);
    std::fputs("Código del administrador del servidor: ", stderr);
    std::fflush(stderr);
    std::string line;
    int ch = 0;
    // The administrator's code is read with echo on and then trimmed; only the password is hidden.
    while ((ch = std::getchar()) != EOF && ch != '\n')
        line.push_back(char(ch));
    if (ch == EOF) {
        releaseTerminal();
        throw UserError(QStringLiteral("Se canceló la lectura de la cuenta del administrador."));
    }
    AdminCredentials admin;
    admin.code = QString::fromLocal8Bit(line.data(), qsizetype(line.size())).trimmed();
    if (admin.code.isEmpty()) {
        releaseTerminal();
        throw UserError(QStringLiteral("Falta el código del administrador del servidor."));
    }
    const QByteArray prompt = QStringLiteral("Contraseña del administrador %1: ").arg(admin.code).toUtf8();
    admin.password = readHidden(prompt.constData());
    releaseTerminal();
    return admin;
}

// Asks once, with no confirmation and no check for an empty answer: whatever was typed is
// returned.
QString askOnce(const QString &userCode, const QString &whatToUseInstead)
{
    claimTerminal(whatToUseInstead);
    const QByteArray prompt = QStringLiteral("Contraseña del usuario %1: ").arg(userCode).toUtf8();
    const QString password = readHidden(prompt.constData());
    releaseTerminal();
    return password;
}

}
