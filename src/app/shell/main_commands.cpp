/*
 * Holds the static table of the main window's commands, plus the short list of those the main
 * window carries out itself. Each row fills a MainCommand in field order: name, caption, ribbon
 * caption with its & accelerator, shortcut, state tag, right, ribbon page, group, large flag,
 * separator flag and drawn icon. TFMain::buildActions and buildRibbon walk the table in order, so
 * row order is both acl1's order and the ribbon's order. isSessionCommand marks the commands that
 * are visible from the start and that registerCommand refuses to take over.
 */
#include "app/shell/main_commands.h"

namespace {
// Rows share these page names. buildRibbon finds or creates a page by its exact text, so a
// differently spelled page name would become a separate page.
const QString kInicio = QStringLiteral("Inicio");
const QString kArchivo = QStringLiteral("Archivo");
const QString kConfig = QStringLiteral("Configuraciones");
const QString kReportes = QStringLiteral("Reportes y varios");
} // namespace

const QList<MainCommand> &mainCommands()
{
    // Built once and shared. "Abrir" alone carries kTagDisconnected, so it follows the
    // disconnected state. "Salir", "Acerca" and "Manual" carry kTagAlways, and every other command
    // kTagSignedIn. A right of 0 means the command needs no rights check, and registerCommand
    // overwrites a row's right with the registered one. Groups are keyed by page plus group name,
    // so "Varios" is one group holding seven buttons. The three "Ingresos" rows are small (large
    // false), so buildRibbon stacks them together instead of placing each one on its own.
    static const QList<MainCommand> commands = {
        {"Abrir", QStringLiteral("Conectar con Base de Datos"), QStringLiteral("C&onectar con Base de Datos"),
         QStringLiteral("Ctrl+A"), kTagDisconnected, 0, kInicio, QStringLiteral("Conectar y cerrar"), true, false,
         DrawnIcon::Connect},
        {"CerrarBase", QStringLiteral("Cerrar Base de Datos"), QStringLiteral("&Cerrar Base de Datos"), QString(),
         kTagSignedIn, 0, kInicio, QStringLiteral("Conectar y cerrar"), true, true, DrawnIcon::Disconnect},
        {"Salir", QStringLiteral("Salir del Sistema"), QStringLiteral("&Salir del Sistema"), QStringLiteral("Ctrl+Q"),
         kTagAlways, 0, kInicio, QStringLiteral("Conectar y cerrar"), true, true, DrawnIcon::Exit},
        {"Acerca", QStringLiteral("Acerca del sistema ..."), QStringLiteral("&Acerca del sistema ..."), QString(),
         kTagAlways, 0, kInicio, QStringLiteral("Ayuda"), true, false, DrawnIcon::About},
        {"Manual", QStringLiteral("Manual de Usuario"), QStringLiteral("&Manual de Usuario"), QString(), kTagAlways,
         0, kInicio, QStringLiteral("Ayuda"), true, true, DrawnIcon::Manual},

        {"Planillas", QStringLiteral("Planillas"), QStringLiteral("P&lanillas"), QString(), kTagSignedIn, 7,
         kArchivo, QStringLiteral("Planillas y Personal"), true, false, DrawnIcon::Payroll},
        {"Personal", QStringLiteral("Personal"), QStringLiteral("&Personal"), QString(), kTagSignedIn, 14, kArchivo,
         QStringLiteral("Planillas y Personal"), true, true, DrawnIcon::Personnel},
        {"ListaEdicionPersona", QStringLiteral("Lista de edición de personal"),
         QStringLiteral("L&ista de edición de personal"), QString(), kTagSignedIn, 14, kArchivo,
         QStringLiteral("Planillas y Personal"), true, true, DrawnIcon::PersonnelList},
        {"CargaRegistrosRelojes", QStringLiteral("Carga de Registros de Relojes"),
         QStringLiteral("&Carga de Registros de Relojes"), QString(), kTagSignedIn, 9, kArchivo,
         QStringLiteral("Relojes"), true, false, DrawnIcon::ClockImport},

        {"Datos", QStringLiteral("Datos Generales de mi Empresa"), QStringLiteral("&Datos Generales de mi Empresa"),
         QString(), kTagSignedIn, 4, kConfig, QStringLiteral("Varios"), true, false, DrawnIcon::Company},
        {"Usuarios", QStringLiteral("Usuarios del Sistema"), QStringLiteral("&Usuarios del Sistema"), QString(),
         kTagSignedIn, 5, kConfig, QStringLiteral("Varios"), true, true, DrawnIcon::Users},
        {"Puestos", QStringLiteral("Puestos de Trabajo"), QStringLiteral("&Puestos de Trabajo"), QString(),
         kTagSignedIn, 3, kConfig, QStringLiteral("Varios"), true, true, DrawnIcon::Positions},
        {"Departamentos", QStringLiteral("Departamentos"), QStringLiteral("D&epartamentos"), QString(), kTagSignedIn,
         18, kConfig, QStringLiteral("Varios"), true, true, DrawnIcon::Departments},
        {"ConfigVarias", QStringLiteral("Configuraciones Varias"), QStringLiteral("&Configuraciones Varias"),
         QString(), kTagSignedIn, 6, kConfig, QStringLiteral("Varios"), true, false, DrawnIcon::Settings},
        {"acConfigLedrix", QStringLiteral("Configurar Enlace Ledrix"), QStringLiteral("C&onfigurar Enlace Ledrix"),
         QString(), kTagSignedIn, 0, kConfig, QStringLiteral("Varios"), true, true, DrawnIcon::AccountingLink},
        {"Actualizaciones", QStringLiteral("Actualizaciones de Base de Datos"),
         QStringLiteral("&Actualizaciones de Base de Datos"), QString(), kTagSignedIn, 2, kConfig,
         QStringLiteral("Varios"), true, true, DrawnIcon::DatabaseUpdates},

        {"ReparacionDeFechas", QStringLiteral("Reparación de fechas de ingreso"),
         QStringLiteral("R&eparación de fechas de ingreso"), QString(), kTagSignedIn, 10, kReportes,
         QStringLiteral("Ingresos"), false, false, DrawnIcon::DateRepair},
        {"RevisionRegIngresos", QStringLiteral("Revisión de Registros de Ingresos"),
         QStringLiteral("Re&visión de Registros de Ingresos"), QString(), kTagSignedIn, 17, kReportes,
         QStringLiteral("Ingresos"), false, false, DrawnIcon::EntryReview},
        {"ReportesMarcaje", QStringLiteral("Reportes de Marcaje de Relojes"),
         QStringLiteral("&Reportes de Marcaje de Relojes"), QString(), kTagSignedIn, 16, kReportes,
         QStringLiteral("Ingresos"), false, false, DrawnIcon::ClockReport},
    };
    // Returns a reference to the static table, which stays valid for the whole run.
    return commands;
}

bool isSessionCommand(const QString &name)
{
    // These are the first five names of the table. runSessionCommand dispatches on the same
    // strings, so adding a name here also needs a branch there.
    static const QStringList session = {QStringLiteral("Abrir"), QStringLiteral("CerrarBase"),
                                        QStringLiteral("Salir"), QStringLiteral("Acerca"),
                                        QStringLiteral("Manual")};
    // The comparison is exact and case-sensitive: "abrir" is not a session command.
    return session.contains(name);
}
