/*
 * Parses the command line shared by the signed-in commands and signs in a program user on the data
 * module. parse splits the arguments into positional words, flags and option values. signIn reads
 * the connection options, finds the server account, gets the password and signs in. number reads
 * required numeric options, and guarded runs a command and turns its exceptions into one line on
 * standard error and an exit status.
 */
#include "cli_session.h"

#include "cli_password.h"

#include "store/command_line_texts.h"
#include "store/datos1.h"
#include "store/server_login.h"
#include "store/unexpected_error.h"

#include <QCoreApplication>
#include <QDir>

namespace CliSession {

Arguments parse(const QStringList &arguments, const QStringList &known, const QStringList &flags, const QString &command)
{
    Arguments parsed;
    for (int i = 0; i < arguments.size(); ++i) {
        QString a = arguments[i];
        // A --help or -h anywhere returns at once with only help set; mistakes before it have
        // already thrown, and later arguments are not looked at.
        if (a == u"--help" || a == u"-h") {
            parsed.help = true;
            return parsed;
        }
        // Anything not starting with -- is positional, including "-x" and negative numbers such as
        // "-5".
        if (!a.startsWith(QLatin1String("--"))) {
            parsed.positional << a;
            continue;
        }
        if (flags.contains(a)) {
            parsed.flags << a;
            continue;
        }
        QString value;
        // With equals > 0, "--anio=2024" splits into --anio and 2024; without =, the next argument
        // is taken as the value even if it starts with --.
        const int equals = a.indexOf(QLatin1Char('='));
        if (equals > 0) {
            value = a.mid(equals + 1);
            a = a.left(equals);
        } else {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("Falta el valor de la opción %1.").arg(a));
            value = arguments[++i];
        }
        // Checked after the value is taken, so an unknown option written without = also consumes
        // the argument after it.
        if (!known.contains(a))
            throw UsageError(QStringLiteral("Opción desconocida: %1 (vea pagora-cli %2 --help).").arg(a, command));
        // A repeated option is refused rather than keeping one value; a repeated flag is just
        // appended again.
        if (parsed.values.contains(a))
            throw UsageError(CommandLineTexts::repeatedOption(a));
        parsed.values.insert(a, value);
    }
    return parsed;
}

QStringList connectionOptions()
{
    return {QStringLiteral("--servidor"), QStringLiteral("--puerto"), QStringLiteral("--base"), QStringLiteral("--usuario"),
            QStringLiteral("--clave-archivo")};
}

namespace {

QString password(const QHash<QString, QString> &values, const QString &user)
{
    // Order: --clave-archivo, then a non-empty PAGORA_CLAVE, then one prompt on the terminal.
    if (values.contains(QStringLiteral("--clave-archivo")))
        return CliPassword::fromFile(values.value(QStringLiteral("--clave-archivo")));
    const QByteArray fromEnvironment = qgetenv("PAGORA_CLAVE");
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    return CliPassword::askOnce(user, QStringLiteral("--clave-archivo RUTA o la variable PAGORA_CLAVE"));
}

} // namespace

void signIn(TDatos1 &datos, const QHash<QString, QString> &values, bool runHooks)
{
    if (!values.contains(QStringLiteral("--base")))
        throw UsageError(QStringLiteral("Falta la opción --base."));
    // A given --usuario wins over PAGORA_USUARIO even when it is empty, and is then refused.
    const QString user = values.value(QStringLiteral("--usuario"), qEnvironmentVariable("PAGORA_USUARIO"));
    if (user.isEmpty())
        throw UsageError(QStringLiteral("Falta la opción --usuario (o la variable PAGORA_USUARIO)."));
    ConnectionSettings target;
    target.host = values.value(QStringLiteral("--servidor"), target.host);
    target.port = 3306;
    if (values.contains(QStringLiteral("--puerto"))) {
        bool ok = false;
        target.port = values.value(QStringLiteral("--puerto")).trimmed().toInt(&ok);
        if (!ok)
            throw UsageError(QStringLiteral("La opción --puerto espera un número, no \"%1\".").arg(values.value(QStringLiteral("--puerto"))));
    }
    target.database = values.value(QStringLiteral("--base"));
    // The account is looked up with the typed host, port and base, and the typed base is put back
    // on the result.
    ConnectionSettings settings = ServerLogin::findAccount(target);
    settings.database = target.database;
    // The password is got before connecting, so a prompt or an unreadable password file stops the
    // command before any connection.
    const QString secret = password(values, user);
    datos.DirectorioArranque = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    datos.connect(settings);
    if (runHooks)
        datos.runServerReadyHooks();
    if (!datos.signIn(user, secret))
        throw UserError(QStringLiteral("CREDENCIALES INVÁLIDAS O USUARIO INACTIVO ..."));
}

TDatos1 &signIn(const QHash<QString, QString> &values, int right)
{
    if (!Datos1)
        throw UserError(QStringLiteral("El módulo de datos no está disponible"));
    signIn(*Datos1, values);
    // After the sign-in, DetPermiso is asked for the command's right.
    Datos1->DetPermiso(right, true);
    return *Datos1;
}

void printLine(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stream);
    std::fflush(stream);
}

int number(const QHash<QString, QString> &values, const QString &option, const QString &command)
{
    if (!values.contains(option))
        throw UsageError(QStringLiteral("Falta la opción %1 (vea pagora-cli %2 --help).").arg(option, command));
    bool ok = false;
    // Surrounding spaces are allowed, so " 12 " gives 12, while "12a" is refused.
    const int n = values.value(option).trimmed().toInt(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("La opción %1 espera un número, no \"%2\".").arg(option, values.value(option)));
    return n;
}

int guarded(const std::function<int()> &command)
{
    try {
        return command();
    } catch (const UsageError &e) {
        printLine(stderr, e.message());
        return 2;
    } catch (const UserError &e) {
        // Newlines become spaces so the refusal stays on one line.
        printLine(stderr, QString(e.message()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return 1;
    } catch (const std::exception &e) {
        printLine(stderr, unexpectedErrorText(e));
        return 1;
    }
}

}
