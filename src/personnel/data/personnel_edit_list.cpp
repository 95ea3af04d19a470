/*
 * Configures the editable staff list over pers and the read-only payroll lines of one employee,
 * and offers a bulk and a single edit on that list. setUp builds the query from a fixed column
 * list, names pers keyed by CODEMP as the table to update, and attaches the rules: inserts
 * refused, right 15 plus name, gender and pay checks before each save, a use check before delete,
 * and a change notice after saves and deletes. setNationality and moveCurrent edit rows through
 * those same rules.
 */
#include "personnel/data/personnel_edit_list.h"

#include "personnel/data/personnel_rules.h"
#include "store/dataset.h"
#include "store/datos1.h"
#include "store/user_error.h"


namespace PersonnelEditList {

namespace {

constexpr int rightPersonnel = 15;

// Every column of pers except Foto, hora_entrada and hora_salida.
const char *const kColumns =
    "CODEMP, CODREF, nombres, direccion, telefonos, NIT, DEPTO, PUESTO, ESTADO, PUESTOJEFE, fechaNacimiento,"
    " LugarNacimiento, CedulaVecindad, ExtensionCedula, NumeroIGSS, NoCedulaDoc, EstadoCivil, Profesion, UltimoGrado,"
    " FechaIngreso, Sueldos, NombreJefe, Horario, Observaciones, FechaFin, Laborando, Titulos, ExperienciaLaboral,"
    " OtrosConocimientos, Idiomas, PaqCompu, EquipoManeja, PerTrab, PerBase, Bonificacion, DescLey, NoCuenta,"
    " FechaContrato, Genero, Nacionalidad, Funciones, JornadaLaboral, CarnetIrtra, nombre, apellido, otBonificacion,"
    " caja_ahorro, codmarcaje, folio";

} // namespace

void setUp(Dataset &list, TDatos1 &data)
{
    QStringList columns;
    // Each column gets the p. prefix, so it names the pers row in the joined query.
    for (const QString &c : QString::fromLatin1(kColumns).split(QLatin1Char(',')))
        columns << QStringLiteral("p.") + c.trimmed();
    // LEFT JOIN keeps employees whose PUESTO or DEPTO matches no entry; their bpuesto or bdepto is
    // then null.
    list.setSql(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                + QStringLiteral(", CAST(pts.Puesto AS CHAR(200)) AS bpuesto, CAST(deptos.Departamento AS CHAR(200)) AS bdepto"
                                 " FROM pers p LEFT JOIN pts ON pts.PTOID = p.PUESTO"
                                 " LEFT JOIN deptos ON deptos.DEPTOID = p.DEPTO"
                                 " WHERE p.Laborando = :activo ORDER BY p.apellido, p.CODEMP"));
    list.setUpdateTable(QStringLiteral("pers"), {QStringLiteral("CODEMP")});
    // The joined names belong to pts and deptos, so they are kept out of the edits written to
    // pers.
    list.setReadOnlyFields({QStringLiteral("bpuesto"), QStringLiteral("bdepto")});
    // Without a connection the database is left unset while the query and rules are still
    // configured.
    if (data.isConnected())
        list.setDatabase(data.c());

    // Every insert is refused, pointing the user to the main menu's Personal icon.
    list.on(Dataset::BeforeInsert, [](Dataset &) { throw UserError(addRefusal()); });
    // The list changes the same records as the employee window: the same right.
    list.on(Dataset::BeforePost, [&data](Dataset &ds) {
        data.DetPermiso(rightPersonnel, true);
        // Trimmed names are written back before the blank checks, so a name of only spaces counts
        // as blank and no padding is stored.
        const QString givenNames = ds.field(QStringLiteral("nombre")).asString().trimmed();
        const QString surnames = ds.field(QStringLiteral("apellido")).asString().trimmed();
        ds.setValue(QStringLiteral("nombre"), givenNames);
        ds.setValue(QStringLiteral("apellido"), surnames);
        if (givenNames.isEmpty())
            throw UserError(blankGivenNameRefusal());
        if (surnames.isEmpty())
            throw UserError(blankSurnameRefusal());
        // The full name is rebuilt from the trimmed parts on every save, so it never drifts from
        // them.
        ds.setValue(QStringLiteral("nombres"), PersonnelRules::fullName(surnames, givenNames));
        PersonnelRules::normaliseGender(ds);
        PersonnelRules::refuseNegativePay(ds);
        PersonnelRules::refuseFractionsOfACent(ds);
    });
    list.on(Dataset::BeforeDelete, [&data](Dataset &ds) {
        data.DetPermiso(rightPersonnel, true);
        // The right comes first, then deletion is refused for an employee still in use.
        PersonnelRules::refuseDeletingEmployeeInUse(data, ds.value(QStringLiteral("CODEMP")).toInt());
    });
    // The names of a moved employee's position and department follow at once.
    list.setRefreshAfterPost(true);
    list.on(Dataset::AfterPost, [&data](Dataset &) { data.notifyEmployeesChanged(); });
    list.on(Dataset::AfterDelete, [&data](Dataset &) { data.notifyEmployeesChanged(); });
}

void setUpLines(Dataset &lines, TDatos1 &data)
{
    lines.setSql(QStringLiteral("SELECT d.Linea, pla.Anio, pla.Mes, pla.CODCATEGORIA, pla.FECHA, d.PERSONAL, pla.IDPLA,"
                                " d.DETPLAID, d.onet FROM detpla d JOIN pla ON pla.IDPLA = d.PLAID"
                                " WHERE d.PERSONAL = :codemp AND pla.Anio = :anio ORDER BY pla.Mes, pla.IDPLA, d.Linea"));
    lines.setReadOnly(true);
    if (data.isConnected())
        lines.setDatabase(data.c());
}

// Returns how many rows were saved; a blank nationality is refused before any row is touched.
int setNationality(Dataset &list, TDatos1 &data, const QString &nationality)
{
    if (nationality.isEmpty())
        throw UserError(blankNationalityRefusal());
    // Each save would otherwise reload the window's panel and the staff lists elsewhere.
    struct Quiet {
        Dataset &list;
        TDatos1 &data;
        int saved = 0;
        bool wasBlocked = false;
        Quiet(Dataset &l, TDatos1 &d) : list(l), data(d)
        {
            list.disableControls();
            // blockSignals returns the previous state, which the destructor restores, so an outer
            // block is kept.
            wasBlocked = data.blockSignals(true);
        }
        ~Quiet()
        {
            data.blockSignals(wasBlocked);
            if (saved > 0)
                data.notifyEmployeesChanged();
            list.enableControls();
        }
    } quiet(list, data);
    list.first();
    // Each post passes the BeforePost rules; a refused row throws and stops the loop, leaving
    // earlier rows saved.
    for (int row = 0; row < list.recordCount(); ++row) {
        list.moveTo(row);
        list.edit();
        list.setValue(QStringLiteral("Nacionalidad"), nationality);
        list.post();
        ++quiet.saved;
    }
    list.first();
    return quiet.saved;
}

void moveCurrent(Dataset &list, const QString &codeField, int id)
{
    // With no current row, the add refusal is raised.
    if (!list.isOpen() || list.isEmpty())
        throw UserError(addRefusal());
    // The post runs the BeforePost rules, and the refresh after post brings the new position or
    // department name.
    list.edit();
    list.setValue(codeField, id);
    list.post();
}

QString addRefusal()
{
    return QStringLiteral("No puede adicionar empleados desde esta ubicación, por favor utilice el ícono de Personal en el menú principal ...");
}

QString blankGivenNameRefusal()
{
    return QStringLiteral("No puede dejar en blanco el nombre del empleado ...");
}

QString blankSurnameRefusal()
{
    return QStringLiteral("No puede dejar en blanco el apellido del empleado ...");
}

QString blankNationalityRefusal()
{
    return QStringLiteral("No puede dejar en blanco la nacionalidad ...");
}

}
