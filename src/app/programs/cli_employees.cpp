#include "cli_employees.h"

#include "cli_password.h"

#include "personnel/data/employee_import.h"
#include "reports/engine/report_export.h"
#include "reports/engine/table_reader.h"
#include "store/datos1.h"
#include "store/server_login.h"
#include "store/user_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdio>

namespace CliEmployees {

namespace {

struct UsageError : UserError {
    using UserError::UserError;
};

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stream);
    std::fflush(stream);
}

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
    static const QStringList known{QStringLiteral("--salida"), QStringLiteral("--servidor"), QStringLiteral("--puerto"),
                                   QStringLiteral("--base"), QStringLiteral("--usuario"), QStringLiteral("--clave-archivo")};
    Options o;
    for (int i = 0; i < arguments.size(); ++i) {
        QString a = arguments[i];
        if (a == u"--help" || a == u"-h" || a == u"ayuda") {
            o.action = QStringLiteral("--help");
            return o;
        }
        if (a == u"--actualizar") {
            o.update = true;
            continue;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            if (o.action.isEmpty())
                o.action = a;
            else if (o.file.isEmpty() && o.action == u"importar")
                o.file = a;
            else
                throw UsageError(QStringLiteral("Argumento inesperado: %1 (vea pagora-cli empleados --help).").arg(a));
            continue;
        }
        QString value;
        const int equals = a.indexOf(QLatin1Char('='));
        if (equals > 0) {
            value = a.mid(equals + 1);
            a = a.left(equals);
        } else {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("Falta el valor de la opción %1.").arg(a));
            value = arguments[++i];
        }
        if (!known.contains(a))
            throw UsageError(QStringLiteral("Opción desconocida: %1 (vea pagora-cli empleados --help).").arg(a));
        o.values.insert(a, value);
    }
    if (o.action != u"importar" && o.action != u"exportar")
        throw UsageError(QStringLiteral("Indique importar o exportar (vea pagora-cli empleados --help)."));
    if (o.action == u"importar" && o.file.isEmpty())
        throw UsageError(QStringLiteral("Falta el archivo a importar (.xlsx o .csv)."));
    if (o.action == u"exportar" && !o.has(QStringLiteral("--salida")))
        throw UsageError(QStringLiteral("Falta la opción --salida archivo.xlsx|csv."));
    if (o.update && o.action != u"importar")
        throw UsageError(QStringLiteral("--actualizar es una opción de importar."));
    if (!o.has(QStringLiteral("--base")))
        throw UsageError(QStringLiteral("Falta la opción --base."));
    return o;
}

QString password(const Options &o, const QString &user)
{
    if (o.has(QStringLiteral("--clave-archivo")))
        return CliPassword::fromFile(o.text(QStringLiteral("--clave-archivo")));
    const QByteArray fromEnvironment = qgetenv("PAGORA_CLAVE");
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    return CliPassword::askOnce(user, QStringLiteral("--clave-archivo RUTA o la variable PAGORA_CLAVE"));
}

void signIn(TDatos1 &datos, const Options &o)
{
    const QString user = o.values.value(QStringLiteral("--usuario"), qEnvironmentVariable("PAGORA_USUARIO"));
    if (user.isEmpty())
        throw UsageError(QStringLiteral("Falta la opción --usuario (o la variable PAGORA_USUARIO)."));
    ConnectionSettings target;
    target.host = o.values.value(QStringLiteral("--servidor"), target.host);
    if (o.has(QStringLiteral("--puerto"))) {
        bool ok = false;
        target.port = o.text(QStringLiteral("--puerto")).toInt(&ok);
        if (!ok || target.port <= 0 || target.port > 65535)
            throw UsageError(QStringLiteral("El puerto \"%1\" no es válido.").arg(o.text(QStringLiteral("--puerto"))));
    } else {
        target.port = 3306;
    }
    target.database = o.text(QStringLiteral("--base"));
    ConnectionSettings settings = ServerLogin::findAccount(target);
    settings.database = target.database;
    const QString secret = password(o, user);
    datos.DirectorioArranque = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    datos.connect(settings);
    datos.runServerReadyHooks();
    if (!datos.signIn(user, secret))
        throw UserError(QStringLiteral("CREDENCIALES INVÁLIDAS O USUARIO INACTIVO ..."));
}

int exportEmployees(TDatos1 &datos, const Options &o)
{
    // Reading the whole staff list is the personnel reports' right.
    datos.DetPermiso(14, true);
    const QString path = o.text(QStringLiteral("--salida"));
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
    print(stdout, QStringLiteral("Empleados exportados: %1").arg(list.recordCount()));
    return 0;
}

int importEmployees(TDatos1 &datos, const Options &o)
{
    const QList<QStringList> table = readTableFile(o.file);
    if (table.size() < 2)
        throw UserError(QStringLiteral("El archivo %1 no tiene filas de empleados bajo los títulos.").arg(QDir::toNativeSeparators(o.file)));
    const EmployeeImport::Result r =
        EmployeeImport::importRows(datos, table, o.update, [](const QString &line) { print(stderr, line); });
    print(stdout, QStringLiteral("Creados: %1  Actualizados: %2  Rechazados: %3").arg(r.created).arg(r.updated).arg(r.refused));
    return r.refused > 0 ? 1 : 0;
}

} // namespace

int run(const QStringList &arguments)
{
    try {
        const Options o = parse(arguments);
        if (o.action == u"--help") {
            print(stdout, usage());
            return 0;
        }
        if (!Datos1)
            throw UserError(QStringLiteral("El módulo de datos no está disponible"));
        signIn(*Datos1, o);
        return o.action == u"exportar" ? exportEmployees(*Datos1, o) : importEmployees(*Datos1, o);
    } catch (const UsageError &e) {
        print(stderr, e.message());
        return 2;
    } catch (const UserError &e) {
        print(stderr, QString(e.message()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return 1;
    } catch (const std::exception &e) {
        print(stderr, QStringLiteral("Error inesperado: %1").arg(QString::fromLocal8Bit(e.what())));
        return 1;
    }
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
