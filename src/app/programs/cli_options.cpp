/*
 * Turns the arguments after the program name into CliOptions for the server commands
 * (crear-empresa, actualizar, demo) and muestras-reloj. A per-command table of allowed options
 * drives one loop: each option must be in its command's set, may be given once, and takes its
 * value either after "=" or from the next argument. After the loop, defaults are filled in and
 * required options are checked per command. isLocalServer decides whether --socket-admin is
 * accepted, and usage holds the help text.
 */
#include "cli_options.h"

#include "store/command_line_texts.h"
#include "store/server_port.h"
#include "store/user_error.h"

#include <QHash>
#include <QSet>

namespace CliArguments {

namespace {

// Used only when demo is given without --base.
const QString defaultDemoDatabase = QStringLiteral("pagora_demo");

// The options each command takes; every command also takes --detallado (and --depurar, which
// main() takes off before the command line is parsed).
const QHash<QString, QSet<QString>> &optionsByCommand()
{
    // The three server options are shared by the commands that connect; muestras-reloj and ayuda
    // take none of them.
    static const QSet<QString> server{QStringLiteral("--servidor"), QStringLiteral("--puerto"), QStringLiteral("--base")};
    // Built once on the first call. Its keys are also the list of known commands checked in parse.
    static const QHash<QString, QSet<QString>> table{
        {QStringLiteral("crear-empresa"),
         server + QSet<QString>{QStringLiteral("--usuario"), QStringLiteral("--nombre"), QStringLiteral("--clave-archivo"),
                                QStringLiteral("--socket-admin")}},
        {QStringLiteral("actualizar"), server + QSet<QString>{QStringLiteral("--usuario"), QStringLiteral("--clave-archivo")}},
        {QStringLiteral("demo"), server + QSet<QString>{QStringLiteral("--socket-admin")}},
        {QStringLiteral("muestras-reloj"), {QStringLiteral("--carpeta")}},
        {QStringLiteral("ayuda"), {}},
    };
    return table;
}

} // namespace

CliOptions parse(const QStringList &arguments)
{
    CliOptions options;
    // An empty argument list is a usage error, not help.
    if (arguments.isEmpty())
        throw UserError(QStringLiteral("Falta la orden: crear-empresa, actualizar, demo, muestras-reloj o planilla (vea pagora-cli --help)."));
    const QString first = arguments.first();
    // Only the first argument is checked for "ayuda"; later on only --help and -h give help.
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("ayuda")) {
        options.command = QStringLiteral("ayuda");
        return options;
    }
    if (!optionsByCommand().contains(first))
        throw UserError(QStringLiteral("Orden desconocida: %1 (vea pagora-cli --help).").arg(first));
    options.command = first;
    const QSet<QString> allowed = optionsByCommand().value(first);
    QSet<QString> given;

    // Arguments are validated in order, so "demo --x --help" fails on --x before --help is
    // reached.
    for (int i = 1; i < arguments.size(); ++i) {
        QString option = arguments[i];
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            options.command = QStringLiteral("ayuda");
            return options;
        }
        // --detallado and -v are in no command's set and are taken here for every command;
        // repeating them is allowed.
        if (option == QLatin1String("--detallado") || option == QLatin1String("-v")) {
            options.verbose = true;
            continue;
        }
        QString value;
        bool hasValue = false;
        // Only an argument starting with "--" is split at its first "=": "--puerto=3307" gives
        // option --puerto and value 3307, and "--base=" gives an empty value. "a=b" stays one
        // unexpected argument.
        const int equals = option.indexOf(QLatin1Char('='));
        if (option.startsWith(QLatin1String("--")) && equals > 0) {
            value = option.mid(equals + 1);
            option = option.left(equals);
            hasValue = true;
        }
        // Anything starting with a dash is reported as an unknown option for this command;
        // anything else is reported as a stray argument.
        if (!allowed.contains(option)) {
            if (option.startsWith(QLatin1Char('-')))
                throw UserError(QStringLiteral("Opción desconocida para %1: %2 (vea pagora-cli --help).").arg(first, option));
            throw UserError(QStringLiteral("Argumento inesperado: %1 (vea pagora-cli --help).").arg(option));
        }
        // The next argument is taken as the value whatever it looks like, so "--base --usuario x"
        // sets the database to "--usuario" and then reports x as unexpected.
        if (!hasValue) {
            if (i + 1 >= arguments.size())
                throw UserError(QStringLiteral("Falta el valor de la opción %1.").arg(option));
            value = arguments[++i];
        }
        // The check comes after the value is consumed, so "--base a --base b" fails on the second
        // --base with the shared repeated-option text.
        if (given.contains(option))
            throw UserError(CommandLineTexts::repeatedOption(option));
        given.insert(option);
        // Host and database are trimmed. User code, name, password file and folder are kept as
        // typed; the user code is trimmed only for the emptiness check below. The port text goes
        // to ServerPort::parse.
        if (option == QLatin1String("--servidor"))
            options.host = value.trimmed();
        else if (option == QLatin1String("--puerto"))
            options.port = ServerPort::parse(value);
        else if (option == QLatin1String("--base"))
            options.database = value.trimmed();
        else if (option == QLatin1String("--usuario"))
            options.userCode = value;
        else if (option == QLatin1String("--nombre"))
            options.userName = value;
        else if (option == QLatin1String("--clave-archivo"))
            options.passwordFile = value;
        else if (option == QLatin1String("--carpeta"))
            options.folder = value;
        else if (option == QLatin1String("--socket-admin"))
            options.adminSocket = value;
    }

    if (options.host.isEmpty())
        throw UserError(QStringLiteral("Falta el nombre del servidor (--servidor)."));
    if (options.command == QLatin1String("demo") && options.database.isEmpty())
        options.database = defaultDemoDatabase;
    // The database can only be empty if --base was left out or trimmed to nothing, because demo's
    // default was filled in just above.
    if ((options.command == QLatin1String("crear-empresa") || options.command == QLatin1String("actualizar"))
        && options.database.isEmpty())
        throw UserError(QStringLiteral("Falta el nombre de la base de datos (--base)."));
    // A code or name made only of spaces counts as missing.
    if (options.command == QLatin1String("crear-empresa")) {
        if (options.userCode.trimmed().isEmpty())
            throw UserError(QStringLiteral("Falta el código del usuario (--usuario)."));
        if (options.userName.trimmed().isEmpty())
            throw UserError(QStringLiteral("Falta el nombre del usuario (--nombre)."));
    }
    // Only crear-empresa and demo accept --socket-admin. An empty socket means none was given, and
    // then any host passes.
    if (!options.adminSocket.isEmpty() && !isLocalServer(options.host))
        throw UserError(QStringLiteral("--socket-admin solo sirve para un servidor local (--servidor 127.0.0.1 o "
                                       "localhost), no para %1.")
                            .arg(options.host));
    // Default folder is the current directory.
    if (options.command == QLatin1String("muestras-reloj") && options.folder.isEmpty())
        options.folder = QStringLiteral(".");
    return options;
}

bool isLocalServer(const QString &host)
{
    return host == QLatin1String("127.0.0.1") || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host == QLatin1String("::1");
}

QString usage()
{
    return QStringLiteral(
        "Uso: pagora-cli ORDEN [opciones]\n"
        "\n"
        "Órdenes:\n"
        "  crear-empresa   Crea una base de datos de empresa nueva: tablas, actualizaciones,\n"
        "                  datos de la empresa y un usuario con todos los permisos.\n"
        "  actualizar      Aplica las actualizaciones pendientes a una base de datos existente,\n"
        "                  con un usuario del programa que tenga el permiso 2 (--usuario).\n"
        "  demo            Crea la empresa de demostración (la primera vez, con sus planillas de\n"
        "                  enero a noviembre de 2026) o la actualiza.\n"
        "  muestras-reloj  Escribe los archivos de marcajes de ejemplo de la empresa de demostración.\n"
        "  planilla        Planillas con las reglas y permisos de un usuario del programa:\n"
        "                  crear, buscar, generar, agregar-recibo, editar-recibo, actualizar,\n"
        "                  eliminar-recibos, firmar, historica, lineas\n"
        "                  (vea pagora-cli planilla --help).\n"
        "  imprimir        Escribe un reporte en PDF, .xlsx o CSV, sin vista previa\n"
        "                  (vea pagora-cli imprimir --help).\n"
        "  empleados       Importa empleados de un .xlsx o CSV, o los exporta\n"
        "                  (vea pagora-cli empleados --help).\n"
        "  libro numerar   Numera las líneas del libro de salarios de un empleado en un año\n"
        "                  (vea pagora-cli libro --help).\n"
        "  reloj           Importa un archivo de reloj o escribe las marcas de un mes\n"
        "                  (vea pagora-cli reloj --help).\n"
        "  ayuda, --help   Muestra este texto.\n"
        "\n"
        "Opciones:\n"
        "  --servidor HOST        Servidor de base de datos (predeterminado 127.0.0.1).\n"
        "  --puerto N             Puerto del servidor (predeterminado 3306).\n"
        "  --base NOMBRE          Base de datos de la empresa (demo: pagora_demo).\n"
        "  --usuario CODIGO       crear-empresa: código del usuario del programa que se crea;\n"
        "                         actualizar: el usuario que actualiza (o la variable PAGORA_USUARIO).\n"
        "  --nombre \"NOMBRE\"      crear-empresa: nombre del usuario.\n"
        "  --clave-archivo RUTA   crear-empresa, actualizar: lee la contraseña de la primera línea\n"
        "                         de RUTA; sin esta opción (ni la variable PAGORA_CLAVE al actualizar)\n"
        "                         se pide en la terminal, sin mostrarla.\n"
        "  --carpeta RUTA         muestras-reloj: carpeta de destino (predeterminada la actual).\n"
        "  --socket-admin RUTA    crear-empresa, demo: entra como administrador del servidor local\n"
        "                         por su socket RUTA, sin contraseña (root, o el usuario del sistema\n"
        "                         que creó el servidor). Predeterminado con --servidor 127.0.0.1 o\n"
        "                         localhost: el socket del servidor de scripts/localdb.sh,\n"
        "                         $PAGORA_DB_DIR/mariadb.sock (sin PAGORA_DB_DIR,\n"
        "                         ~/.local/share/pagora/mariadb/mariadb.sock), si sirve ese puerto.\n"
        "  --detallado, -v        Muestra también los avisos esperados de las actualizaciones.\n"
        "  --depurar              Muestra también los avisos internos de Qt (en cualquier orden,\n"
        "                         también en planilla).\n"
        "\n"
        "El programa entra al servidor con las cuentas del archivo de cuentas (pagora-cuentas.ini, o\n"
        "el que indique la variable PAGORA_CUENTAS); se prueban en orden hasta que una conecta. Esas\n"
        "cuentas no tienen privilegios globales: crear-empresa (y demo, la primera vez) crea la base\n"
        "de datos como administrador del servidor y da a esas cuentas todos los privilegios sobre\n"
        "ella. Sin socket del servidor local, el código y la contraseña del administrador se piden en\n"
        "la terminal, sin mostrar la contraseña, y no se guardan.\n"
        "Estado de salida: 0 si todo salió bien, 1 si la operación falló, 2 si la orden es incorrecta.\n");
}

}
