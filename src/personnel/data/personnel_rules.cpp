/*
 * Hooks handlers onto the shared datasets of TDatos1 (Pers, Deptos, Pts, SuCar, Atri and ForVar)
 * and supplies the helpers those handlers and other callers share. install adds them once per
 * TDatos1, marked by a dynamic property, and on each dataset the rights check is added before the
 * dataset's own handlers for the same event. Validation throws UserError, which stops the save or
 * delete. Calculated fields are filled on CalcFields. Effects on other data (the vacation template
 * settings row, the employees-changed notice, rereading a list) come after a post or delete has
 * gone through. Creating and discarding employees and the in-use checks go to the server directly
 * through data.c() or through dedicated datasets.
 */
#include "personnel/data/personnel_rules.h"

#include "store/datos1.h"
#include "store/user_error.h"

#include <cmath>
#include <memory>

namespace {

// The employee's amounts in quetzales, and the days a payroll line takes with them.
constexpr const char *moneyColumns[] = {"Sueldos", "Bonificacion", "otBonificacion", "DescLey", "caja_ahorro"};
constexpr const char *dayColumns[] = {"PerBase", "PerTrab"};

// Rights numbers of the users table.
constexpr int rightPositions = 3;
constexpr int rightPersonnel = 15;
constexpr int rightDepartments = 18;

// Dynamic property name that install sets on TDatos1 to mark the handlers as already added.
const char *const installedMark = "pagoraPersonnelRules";

// A code column that is empty or 0 counts as not chosen.
bool unset(Dataset &ds, const QString &name)
{
    // For example, PUESTOJEFE starts at 0 on a new employee, so it counts as unset and the save is
    // refused until a boss position is chosen.
    const Field f = ds.field(name);
    return f.isNull() || f.asInt() == 0;
}

// Refuses unless the signed-in user has the right, before each kind of change.
void guard(TDatos1 &data, Dataset &ds, int right, std::initializer_list<Dataset::Event> events)
{
    // Adds one handler per event, each calling DetPermiso with true. data is captured by
    // reference, so the TDatos1 must outlive the dataset's handlers. Calling guard before a
    // dataset's other handlers on the same event makes the rights check come first.
    for (Dataset::Event e : events)
        ds.on(e, [&data, right](Dataset &) { data.DetPermiso(right, true); });
}

bool exists(TDatos1 &data, const QString &sql, const QVariant &id)
{
    // True when the query's single value is not null. The query must name its parameter :id, and a
    // query that matches no row counts as false.
    return !Dataset::scalar(data.c(), sql, {{QStringLiteral("id"), id}}).isNull();
}

// Employee card rules on Pers: a rights check on every kind of change, defaults for a new row,
// name clean-up and validation before a save, an in-use guard before a delete, and a notice after
// each change.
void installEmployee(TDatos1 &data)
{
    Dataset &pers = data.Pers;
    guard(data, pers, rightPersonnel, {Dataset::BeforeInsert, Dataset::BeforeEdit, Dataset::BeforePost, Dataset::BeforeDelete});

    pers.on(Dataset::NewRecord, [&data](Dataset &ds) {
        // Read once, so both dates below get the same day.
        const QDate today = QDate::currentDate();
        ds.setValue(QStringLiteral("ESTADO"), 0);
        ds.setValue(QStringLiteral("PUESTOJEFE"), 0);
        ds.setValue(QStringLiteral("Sueldos"), 0);
        ds.setValue(QStringLiteral("Laborando"), 1);
        ds.setValue(QStringLiteral("PerTrab"), 0);
        ds.setValue(QStringLiteral("PerBase"), 0);
        ds.setValue(QStringLiteral("Bonificacion"), 250.00);
        ds.setValue(QStringLiteral("DescLey"), 0);
        // The department the shared list stands on; none while the list is closed or empty.
        Dataset &deptos = data.Deptos;
        if (deptos.isOpen() && !deptos.isEmpty())
            ds.setValue(QStringLiteral("DEPTO"), deptos.value(QStringLiteral("DEPTOID")));
        ds.setValue(QStringLiteral("caja_ahorro"), 0);
        ds.setValue(QStringLiteral("codmarcaje"), 0);
        ds.setValue(QStringLiteral("otBonificacion"), 0);
        // The birth date also starts as today, so a new employee shows an age of 0 until the real
        // date is typed.
        ds.setValue(QStringLiteral("fechaNacimiento"), today.startOfDay());
        ds.setValue(QStringLiteral("FechaIngreso"), today.startOfDay());
    });

    // Runs after the rights check added above.
    pers.on(Dataset::BeforePost, [](Dataset &ds) {
        // Both parts are trimmed and written back before they are tested. A name of spaces only
        // therefore counts as blank, and the stored parts carry no outer spaces.
        const QString surnames = ds.field(QStringLiteral("apellido")).asString().trimmed();
        const QString givenNames = ds.field(QStringLiteral("nombre")).asString().trimmed();
        ds.setValue(QStringLiteral("apellido"), surnames);
        ds.setValue(QStringLiteral("nombre"), givenNames);
        if (surnames.isEmpty() || givenNames.isEmpty())
            throw UserError(PersonnelRules::blankNamesRefusal());
        // For example, apellido "López Díaz" and nombre "Ana" give "López Díaz, Ana", which is 15
        // characters.
        const QString fullName = PersonnelRules::fullName(surnames, givenNames);
        // Each box fits its own column; together they may not fit the full name's.
        const int fullNameIndex = ds.fieldIndex(QStringLiteral("nombres"));
        // Without a nombres column, or with a size of 0, the length check is skipped. For example,
        // a size of 40 and a 45-character full name are refused with a message naming 40 and 45.
        const int longest = fullNameIndex >= 0 ? ds.fieldInfo(fullNameIndex).size : 0;
        if (longest > 0 && fullName.size() > longest)
            throw UserError(QStringLiteral("Los apellidos y los nombres juntos son demasiado largos: el nombre completo "
                                           "admite hasta %1 caracteres y tiene %2. Abrevie los apellidos o los nombres.")
                                .arg(longest)
                                .arg(fullName.size()));
        ds.setValue(QStringLiteral("nombres"), fullName);
        // The codes are checked in this order, so only the first missing one is reported.
        if (unset(ds, QStringLiteral("PUESTO")))
            throw UserError(PersonnelRules::missingPositionRefusal());
        if (unset(ds, QStringLiteral("PUESTOJEFE")))
            throw UserError(PersonnelRules::missingBossPositionRefusal());
        if (unset(ds, QStringLiteral("DEPTO")))
            throw UserError(PersonnelRules::missingDepartmentRefusal());
        // These three checks run after nombres has been written, so normaliseGender names the
        // employee by the new full name.
        PersonnelRules::normaliseGender(ds);
        PersonnelRules::refuseNegativePay(ds);
        PersonnelRules::refuseFractionsOfACent(ds);
    });

    pers.on(Dataset::BeforeDelete, [&data](Dataset &ds) {
        // Throws before the row is deleted when the employee has payroll lines, so the row stays.
        PersonnelRules::refuseDeletingEmployeeInUse(data, ds.value(QStringLiteral("CODEMP")).toInt());
    });

    // Both notices run only after a save or delete has gone through, never after a refused one.
    pers.on(Dataset::AfterPost, [&data](Dataset &) { data.notifyEmployeesChanged(); });
    pers.on(Dataset::AfterDelete, [&data](Dataset &) { data.notifyEmployeesChanged(); });

    // The shown values are derived on every calculation and never stored.
    pers.on(Dataset::CalcFields, [](Dataset &ds) {
        ds.setValue(QStringLiteral("NomCompleto"), ds.value(QStringLiteral("nombres")));
        ds.setValue(QStringLiteral("cActivo"),
                    ds.field(QStringLiteral("Laborando")).asInt() == 1 ? QStringLiteral("Sí") : QStringLiteral("No"));
        // Only the stored letter M shows Masculino; every other value, empty included, shows
        // Femenino.
        ds.setValue(QStringLiteral("Sexo_empleado"), ds.field(QStringLiteral("Genero")).asString() == QLatin1String("M")
                                                         ? QStringLiteral("Masculino")
                                                         : QStringLiteral("Femenino"));
        int years = 0;
        // edad is left unset when the birth date is null or not a valid date.
        if (PersonnelRules::ageInYears(ds.field(QStringLiteral("fechaNacimiento")).asDate(), QDate::currentDate(), &years))
            ds.setValue(QStringLiteral("edad"), years);
    });
}

// A new row is added where the cursor stands, but stored with the order of a new row (last):
// once saved, the list is read again and the row shows where it is stored, so that the row
// the clerk sees at a place is the row that is there.
void showNewRowsWhereStored(Dataset &ds)
{
    // The flag is shared by the two handlers because by AfterPost the state is no longer Insert. A
    // saved edit leaves it false, and then no refresh happens.
    auto posting = std::make_shared<bool>(false);
    ds.on(Dataset::BeforePost, [posting](Dataset &d) { *posting = d.state() == Dataset::Insert; });
    ds.on(Dataset::AfterPost, [posting](Dataset &d) {
        if (!*posting)
            return;
        *posting = false;
        // Cleared before the refresh so that the next save, if it is an edit, is not reread.
        d.refresh();
    });
}

// Department and position lists, each with its own rights number, a default order for new rows, a
// name check, a guard against deleting one still assigned, and a reread after a new row is saved.
void installOrganisation(TDatos1 &data)
{
    Dataset &deptos = data.Deptos;
    guard(data, deptos, rightDepartments, {Dataset::BeforeInsert, Dataset::BeforeEdit, Dataset::BeforeDelete});
    deptos.on(Dataset::NewRecord, [](Dataset &ds) { ds.setValue(QStringLiteral("orden"), 999); });
    // The name is kept as typed; only a blank one is refused.
    deptos.on(Dataset::BeforePost, [](Dataset &ds) {
        if (ds.field(QStringLiteral("Departamento")).asString().trimmed().isEmpty())
            throw UserError(PersonnelRules::blankDepartmentRefusal());
        // The vacation notice prints the days granted.
        const int days = ds.fieldIndex(QStringLiteral("Dias_Habiles"));
        // Checked only when the column exists and holds a value, so an empty count passes. For
        // example, 400 is refused with a message naming the department and 400, while 0 and 366
        // pass.
        if (days >= 0 && !ds.value(days).isNull() && (ds.value(days).toInt() < 0 || ds.value(days).toInt() > 366))
            throw UserError(QStringLiteral("Los días hábiles de vacaciones del departamento «%1» deben ser de 0 a 366 (se escribió %2).")
                                .arg(ds.field(QStringLiteral("Departamento")).asString().trimmed())
                                .arg(ds.value(days).toInt()));
    });
    // Added after the validating BeforePost, so a refused save never reaches the flag handler.
    showNewRowsWhereStored(deptos);
    deptos.on(Dataset::BeforeDelete, [&data](Dataset &ds) {
        // Former employees count too: their history still names the department.
        if (exists(data, QStringLiteral("SELECT 1 FROM pers WHERE DEPTO = :id LIMIT 1"), ds.value(QStringLiteral("DEPTOID"))))
            throw UserError(PersonnelRules::departmentInUseRefusal());
    });

    Dataset &pts = data.Pts;
    guard(data, pts, rightPositions, {Dataset::BeforeInsert, Dataset::BeforeEdit, Dataset::BeforeDelete});
    pts.on(Dataset::NewRecord, [](Dataset &ds) { ds.setValue(QStringLiteral("Orden"), 999); });
    // Unlike the department name, the position name is stored trimmed.
    pts.on(Dataset::BeforePost, [](Dataset &ds) {
        const QString name = ds.field(QStringLiteral("Puesto")).asString().trimmed();
        ds.setValue(QStringLiteral("Puesto"), name);
        if (name.isEmpty())
            throw UserError(PersonnelRules::blankPositionRefusal());
    });
    pts.on(Dataset::BeforeDelete, [&data](Dataset &ds) {
        // Same check as for departments, by PTOID against pers.PUESTO, over current and former
        // employees alike.
        if (exists(data, QStringLiteral("SELECT 1 FROM pers WHERE PUESTO = :id LIMIT 1"), ds.value(QStringLiteral("PTOID"))))
            throw UserError(PersonnelRules::positionInUseRefusal());
    });
    showNewRowsWhereStored(pts);
}

// Subordinates (SuCar) and attributions (Atri) need the employees right. The formats list (ForVar)
// gets no rights check here.
void installEmployeeDetails(TDatos1 &data)
{
    Dataset &sucar = data.SuCar;
    guard(data, sucar, rightPersonnel, {Dataset::BeforeInsert, Dataset::BeforeEdit, Dataset::BeforeDelete});
    sucar.on(Dataset::NewRecord, [&data](Dataset &ds) {
        // CODEMP, the subordinate, starts at 0, meaning none chosen. CODEMPID, the boss, is the
        // employee the shared Pers list stands on. If Pers is closed or empty, CODEMPID is left
        // unset.
        ds.setValue(QStringLiteral("CODEMP"), 0);
        Dataset &pers = data.Pers;
        if (pers.isOpen() && !pers.isEmpty())
            ds.setValue(QStringLiteral("CODEMPID"), pers.value(QStringLiteral("CODEMP")));
    });
    // The subordinate's full name.
    sucar.on(Dataset::CalcFields, [&data](Dataset &ds) {
        const Field code = ds.field(QStringLiteral("CODEMP"));
        // With no subordinate chosen, cName is left as it is. Otherwise the name is fetched with
        // one query for each calculated row.
        if (code.isNull() || code.asInt() == 0)
            return;
        ds.setValue(QStringLiteral("cName"),
                    Dataset::scalar(data.c(), QStringLiteral("SELECT nombres FROM pers WHERE CODEMP = :id"),
                                    {{QStringLiteral("id"), code.value()}}));
    });

    Dataset &atri = data.Atri;
    guard(data, atri, rightPersonnel, {Dataset::BeforeInsert, Dataset::BeforeEdit, Dataset::BeforeDelete});
    atri.on(Dataset::BeforePost, [](Dataset &ds) {
        const Field text = ds.field(QStringLiteral("Atribucion"));
        // A null value stays null. Any text is stored upper-cased on every save.
        if (!text.isNull())
            ds.setValue(QStringLiteral("Atribucion"), text.asString().toUpper());
    });

    Dataset &formats = data.ForVar;
    // A new format row takes TDatos1's current formatFilter as its Filtro.
    formats.on(Dataset::NewRecord, [&data](Dataset &ds) { ds.setValue(QStringLiteral("Filtro"), data.formatFilter); });
    // The vacation notice reads its template from the settings: the format of that name is
    // written there too, so that the formats window is where a clerk sets it up.
    formats.on(Dataset::AfterPost, [&data](Dataset &ds) {
        // The ID is compared trimmed and case-blind. An empty Descripcion removes the settings row
        // through setVacationTemplate.
        if (PersonnelRules::isVacationFormat(ds.value(QStringLiteral("ID")).toString()))
            PersonnelRules::setVacationTemplate(data, ds.value(QStringLiteral("Descripcion")).toString());
    });
    // Whether the row is the vacation format has to be read before the delete, because afterwards
    // the dataset stands on another row.
    auto deletingVacation = std::make_shared<bool>(false);
    formats.on(Dataset::BeforeDelete, [deletingVacation](Dataset &ds) {
        *deletingVacation = PersonnelRules::isVacationFormat(ds.value(QStringLiteral("ID")).toString());
    });
    formats.on(Dataset::AfterDelete, [&data, deletingVacation](Dataset &) {
        // Gone from the list, gone from the settings, unless another row of that name remains.
        if (*deletingVacation
            && !exists(data, QStringLiteral("SELECT 1 FROM FormatosVarios WHERE TRIM(ID) = :id LIMIT 1"),
                       PersonnelRules::vacationFormatId()))
            PersonnelRules::setVacationTemplate(data, QString());
        *deletingVacation = false;
    });
}

} // namespace

namespace PersonnelRules {

// The mark is checked and set before any handler is added. Handlers are never removed, so a second
// install would run every check twice.
void install(TDatos1 &data)
{
    if (data.property(installedMark).toBool())
        return;
    data.setProperty(installedMark, true);
    installEmployee(data);
    installOrganisation(data);
    installEmployeeDetails(data);
}

bool ageInYears(const QDate &birth, const QDate &today, int *years)
{
    if (!birth.isValid() || !today.isValid())
        return false;
    *years = int(std::trunc(double(birth.daysTo(today)) / 365.25));
    return true;
}

void refuseFractionsOfACent(const Dataset &employee)
{
    for (const char *name : moneyColumns) {
        const int f = employee.fieldIndex(QLatin1String(name));
        // Skips a missing column and a null amount, and on an edit also skips any amount that this
        // edit did not change.
        if (f < 0 || employee.value(f).isNull() || (employee.state() != Dataset::Insert && !employee.isFieldModified(f)))
            continue;
        // For example, 1234.565 × 100 = 123456.5, which is 0.5 away from its rounding, so it is
        // refused. 1234.56 × 100 lands within 1e-6 of 123456 despite binary error, so it passes.
        const double cents = employee.value(f).toDouble() * 100;
        if (std::abs(cents - std::round(cents)) > 1e-6)
            throw UserError(QStringLiteral("«%1» admite hasta 2 decimales (se escribió %2).")
                                .arg(employee.fieldInfo(f).messageName(), QString::number(employee.value(f).toDouble(), 'g', 15)));
    }
}

void refuseNegativePay(const Dataset &employee)
{
    // A null value converts to 0, so an empty amount passes. Unlike refuseFractionsOfACent, every
    // listed column is checked on each save, whether or not it changed.
    auto refuseNegative = [&employee](const char *name) {
        const int f = employee.fieldIndex(QLatin1String(name));
        if (f >= 0 && employee.value(f).toDouble() < 0)
            throw UserError(QStringLiteral("«%1» no puede ser negativo ...").arg(employee.fieldInfo(f).messageName()));
    };
    for (const char *name : moneyColumns)
        refuseNegative(name);
    for (const char *name : dayColumns)
        refuseNegative(name);
}

QString genderLetter(const QString &written, const QString &who)
{
    // For example, " femenino " becomes "FEMENINO" and returns F, while "X" throws with the typed
    // text, trimmed, in the message.
    const QString word = written.trimmed().toUpper();
    if (word.isEmpty())
        return QString();
    if (word == u"M" || word == u"MASCULINO")
        return QStringLiteral("M");
    if (word == u"F" || word == u"FEMENINO")
        return QStringLiteral("F");
    // who is placed after " de ", so the caller passes it already quoted or phrased.
    const QString of = who.isEmpty() ? QString() : QStringLiteral(" de %1").arg(who);
    throw UserError(QStringLiteral("El sexo «%1»%2 no es válido: escriba M (masculino) o F (femenino).").arg(written.trimmed(), of));
}

void normaliseGender(Dataset &employee)
{
    const int f = employee.fieldIndex(QStringLiteral("Genero"));
    if (f < 0)
        return;
    const QString stored = employee.field(f).asString();
    // Two blank parts give a nombres of ", ", which trims to ",". That counts as no name, and the
    // employee's code is used instead.
    QString who = employee.field(QStringLiteral("nombres")).asString().trimmed();
    if (who.isEmpty() || who == u",")
        who = QStringLiteral("el empleado %1").arg(employee.field(QStringLiteral("CODEMP")).asString());
    else
        who = QStringLiteral("«%1»").arg(who);
    const QString letter = genderLetter(stored, who);
    // The value is written only when the letter differs, so a stored M is left untouched. Empty or
    // spaces-only input is stored as null.
    if (letter != stored)
        employee.setValue(f, letter.isEmpty() ? QVariant() : QVariant(letter));
}

QString vacationFormatId()
{
    return QStringLiteral("GOCE_VACACIONES");
}

bool isVacationFormat(const QString &id)
{
    return id.trimmed().compare(vacationFormatId(), Qt::CaseInsensitive) == 0;
}

QString vacationTemplate(TDatos1 &data)
{
    // The path is trimmed. A missing settings row gives an empty string.
    return Dataset::scalar(data.c(), QStringLiteral("SELECT Ubicacion FROM Configuraciones WHERE ID = :id"),
                           {{QStringLiteral("id"), vacationFormatId()}})
        .toString()
        .trimmed();
}

void setVacationTemplate(TDatos1 &data, const QString &path)
{
    const QVariantMap id{{QStringLiteral("id"), vacationFormatId()}};
    // An empty or all-space path deletes the settings row instead of storing a blank one.
    if (path.trimmed().isEmpty()) {
        Dataset::exec(data.c(), QStringLiteral("DELETE FROM Configuraciones WHERE ID = :id"), id);
        return;
    }
    // An upsert on ID: the first call creates the row and later calls replace its Ubicacion. The
    // path is stored trimmed.
    Dataset::exec(data.c(),
                  QStringLiteral("INSERT INTO Configuraciones (ID, Ubicacion) VALUES (:id, :path) "
                                 "ON DUPLICATE KEY UPDATE Ubicacion = VALUES(Ubicacion)"),
                  {{QStringLiteral("id"), vacationFormatId()}, {QStringLiteral("path"), path.trimmed()}});
}

int createEmployee(TDatos1 &data)
{
    // The dataset is closed before opening so the server function runs anew on each call, and
    // closed after reading. A code of 0 or below, including a null icodigo, counts as a failure.
    Dataset &create = data.qcrearper;
    create.close();
    create.open();
    const int code = create.value(QStringLiteral("icodigo")).toInt();
    create.close();
    if (code <= 0)
        throw UserError(QStringLiteral("No fue posible crear el empleado ..."));
    return code;
}

namespace {
// Shared by the check and the delete, so the delete removes the row only if it is still unnamed at
// that moment.
const char *const unnamedCondition =
    "CODEMP = :id AND TRIM(COALESCE(nombre, '')) = '' AND TRIM(COALESCE(apellido, '')) = ''";
}

bool isUnnamedEmployee(TDatos1 &data, int codemp)
{
    // Codes of 0 or below are never looked up.
    return codemp > 0
           && exists(data, QStringLiteral("SELECT 1 FROM pers WHERE %1").arg(QLatin1String(unnamedCondition)), codemp);
}

bool discardUnnamedEmployee(TDatos1 &data, int codemp)
{
    // Payroll lines naming the employee in detpla.PERSONAL keep the row.
    if (!isUnnamedEmployee(data, codemp)
        || exists(data, QStringLiteral("SELECT 1 FROM detpla WHERE PERSONAL = :id LIMIT 1"), codemp))
        return false;
    const QVariantMap id{{QStringLiteral("id"), codemp}};
    {
        Transaction transaction(data.c());
        // The delete repeats the unnamed condition, so a row named since the check is kept: 0 rows
        // deleted returns false before any other table is touched, and commit is never reached.
        if (Dataset::exec(data.c(), QStringLiteral("DELETE FROM pers WHERE %1").arg(QLatin1String(unnamedCondition)), id) == 0)
            return false;
        Dataset::exec(data.c(), QStringLiteral("DELETE FROM Atri WHERE CODEMP = :id"), id);
        // Removes the employee's subordinate rows both as boss and as subordinate.
        Dataset::exec(data.c(), QStringLiteral("DELETE FROM ASuCargo WHERE CODEMPID = :boss OR CODEMP = :sub"),
                      {{QStringLiteral("boss"), codemp}, {QStringLiteral("sub"), codemp}});
        Dataset::exec(data.c(), QStringLiteral("DELETE FROM permisos WHERE CodPersonal = :id"), id);
        transaction.commit();
    }
    // Sent after the transaction's scope closes, and only when the delete went through.
    data.notifyEmployeesChanged();
    return true;
}

void refuseDeletingEmployeeInUse(TDatos1 &data, int codemp)
{
    // Uses the shared LPer dataset and leaves it closed on return, whatever state it was in
    // before.
    Dataset &lines = data.LPer;
    lines.close();
    lines.setParam(QStringLiteral("CODEMP"), codemp);
    lines.open();
    const bool hasLines = !lines.isEmpty();
    lines.close();
    if (hasLines)
        throw UserError(employeeInUseRefusal());
}

QString fullName(const QString &surnames, const QString &givenNames)
{
    // Does not trim; the save handler passes parts that are already trimmed. For example, two
    // blank parts give ", ".
    return surnames + QStringLiteral(", ") + givenNames;
}

QString blankNamesRefusal()
{
    return QStringLiteral("No es posible dejar en blanco los nombres o los apellidos del empleado ...");
}

QString missingPositionRefusal()
{
    return QStringLiteral("No puede dejar sin seleccionar el puesto del empleado ...");
}

QString missingBossPositionRefusal()
{
    return QStringLiteral("No puede dejar sin seleccionar el puesto del jefe ...");
}

QString missingDepartmentRefusal()
{
    return QStringLiteral("No puede dejar sin seleccionar el departamento del empleado ...");
}

QString blankDepartmentRefusal()
{
    return QStringLiteral("No puede dejar en blanco el nombre del departamento ...");
}

QString blankPositionRefusal()
{
    return QStringLiteral("No puede dejar en blando el nombre del puesto ...");
}

QString employeeInUseRefusal()
{
    return QStringLiteral("Imposible eliminar una persona que tiene información de detalle en su base de datos");
}

QString departmentInUseRefusal()
{
    return QStringLiteral("Imposible eliminar un departamento que tiene personal asignado.   Primero traslade al "
                          "personal a otro departamento  y luego elimine el departamento");
}

QString positionInUseRefusal()
{
    return QStringLiteral("Imposible eliminar un puesto que tiene personal asignado.   Primero traslade al personal "
                          "a otro puesto  y luego elimine el puesto");
}

QString employeeDeleteQuestion(const QString &names, const QString &code)
{
    const QString name = names.trimmed();
    // For example, with code 12, blank names give "sin nombres (código 12)", and names give
    // "«López, Ana» (código 12)".
    return QStringLiteral("Confirme que desea ELIMINAR al empleado %1, no es posible revertir el proceso")
        .arg(name.isEmpty() ? QStringLiteral("sin nombres (código %1)").arg(code)
                            : QStringLiteral("«%1» (código %2)").arg(name, code));
}

}
