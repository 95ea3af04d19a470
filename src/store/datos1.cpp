#include "store/datos1.h"

#include "store/employee_query.h"
#include "store/password_hash.h"
#include "store/user_error.h"

TDatos1 *Datos1 = nullptr;

namespace {

// The yyyymmdd number of a date column, as the permits list compares whole days.
const char *const dayNumber = "(YEAR(Fecha) * 10000 + MONTH(Fecha) * 100 + DAYOFMONTH(Fecha))";

} // namespace

TDatos1::TDatos1(QObject *parent)
    : QObject(parent), m_connectionName(DbConnection::uniqueName(QStringLiteral("datos1")))
{
    Datos1 = this;

    SEG.setSql(QStringLiteral("SELECT * FROM emp WHERE CODEMP = :codemp AND Activo = 1"));
    SEG.setReadOnly(true);

    Dat.setSql(QStringLiteral("SELECT * FROM Datos"));
    // Reports filter the company row by name; the text never depends on its case.
    Dat.setFilterCaseInsensitive(true);
    Dat.on(Dataset::NewRecord, [](Dataset &ds) { ds.setValue(QStringLiteral("AltoLineaLibroSalarios"), 30); });

    QConf.setSql(QStringLiteral("SELECT * FROM Configuraciones ORDER BY ID"));

    emp.setSql(QStringLiteral("SELECT * FROM emp WHERE codemp = :codemp"));
    emp.on(Dataset::NewRecord, [](Dataset &ds) {
        ds.setValue(QStringLiteral("Activo"), 1);
        ds.setValue(QStringLiteral("Programador"), 0);
        for (int n = 1; n <= 18; ++n)
            ds.setValue(QStringLiteral("op%1").arg(n), 0);
    });
    // Passwords are never stored as typed.
    emp.on(Dataset::BeforePost, [](Dataset &ds) {
        const int f = ds.fieldIndex(QStringLiteral("Contrasenia"));
        if (f < 0 || (!ds.isFieldModified(f) && ds.state() != Dataset::Insert))
            return;
        const Field password = ds.field(f);
        if (!password.isNull() && !PasswordHash::isHashed(password.asString()))
            ds.setValue(f, PasswordHash::hash(password.asString()));
    });

    Pers.setSql(employeeQuery(QStringLiteral("pers.*"), QStringLiteral("WHERE pers.CODEMP = :codemp")));
    Pers.setUpdateTable(QStringLiteral("pers"), {QStringLiteral("CODEMP")});
    // Only the columns the clerk changed: a card left open on one workstation must not write
    // back what another workstation has saved since.
    Pers.setUpdateMode(Dataset::UpdateMode::ChangedColumns);
    Pers.addCalcField(QStringLiteral("NomCompleto"), FieldType::String, 125);
    Pers.addCalcField(QStringLiteral("cActivo"), FieldType::String, 25);
    Pers.addCalcField(QStringLiteral("Sexo_empleado"), FieldType::String, 25);
    Pers.addCalcField(QStringLiteral("edad"), FieldType::Integer);
    // Amounts show their cents, as every print shows them.
    for (const char *money : {"Sueldos", "Bonificacion", "otBonificacion", "DescLey", "caja_ahorro"})
        Pers.setDisplayFormat(QLatin1String(money), QStringLiteral("###,###,##0.00"));
    // A row the dataset inserted itself stays the shown employee after a refresh.
    Pers.on(Dataset::AfterPost, [](Dataset &ds) { ds.setParam(QStringLiteral("codemp"), ds.value(QStringLiteral("CODEMP"))); });

    Deptos.setSql(QStringLiteral("SELECT * FROM deptos ORDER BY orden, Departamento"));
    Pts.setSql(QStringLiteral("SELECT * FROM pts ORDER BY Orden, Puesto"));

    // Subordinates and attributions follow the shown employee, and new rows carry its code.
    SuCar.setSql(QStringLiteral("SELECT * FROM ASuCargo WHERE CODEMPID = :CODEMP"));
    SuCar.addCalcField(QStringLiteral("cName"), FieldType::String, 125);
    SuCar.setMaster(&Pers, QStringLiteral("CODEMP"), QStringLiteral("CODEMP"), QStringLiteral("CODEMPID"));
    Atri.setSql(QStringLiteral("SELECT * FROM Atri WHERE CODEMP = :CODEMP"));
    Atri.setMaster(&Pers, QStringLiteral("CODEMP"), QStringLiteral("CODEMP"));

    LPer.setSql(QStringLiteral("SELECT PLAID FROM detpla WHERE PERSONAL = :CODEMP"));
    LPer.setReadOnly(true);
    qcrearper.setSql(QStringLiteral("SELECT f_crear_persona() AS icodigo"));
    qcrearper.setReadOnly(true);

    ForVar.setSql(QStringLiteral("SELECT * FROM FormatosVarios ORDER BY ID"));

    QPermi.setSql(QStringLiteral("SELECT %1 AS iFe, permisos.* FROM permisos "
                                 "WHERE CodPersonal = :codpersonal AND %1 BETWEEN :fe1 AND :fe2 ORDER BY Fecha")
                      .arg(QLatin1String(dayNumber)));
    QPermi.setUpdateTable(QStringLiteral("permisos"));
    // "Sí" / "No" for the clerk beside the stored 1 / 0.
    QPermi.addCalcField(QStringLiteral("cGoce"), FieldType::String, 2);

    for (Dataset *ds : {&SEG, &Dat, &QConf, &emp, &Deptos, &Pts, &Pers, &SuCar, &Atri, &LPer, &qcrearper, &ForVar, &QPermi})
        addDataset(ds);
}

TDatos1::~TDatos1()
{
    disconnect();
    for (const QPointer<QObject> &m : std::as_const(m_modules))
        delete m.data();
    if (Datos1 == this)
        Datos1 = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Connection

void TDatos1::connect(const ConnectionSettings &settings)
{
    QString error;
    if (!tryConnect(settings, &error))
        throw UserError(QStringLiteral("No se pudo conectar con el servidor %1:%2. %3")
                            .arg(settings.host)
                            .arg(settings.port)
                            .arg(DbConnection::describeError(error)),
                        error.trimmed());
}

bool TDatos1::tryConnect(const ConnectionSettings &settings, QString *error)
{
    disconnect();
    if (!DbConnection::tryOpen(settings, m_connectionName, error)) {
        DbConnection::close(m_connectionName);
        return false;
    }
    // Another database may sit behind the same connection name now.
    Dataset::clearSchemaCache();
    attachDatasets();
    emit connected();
    return true;
}

void TDatos1::disconnect()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    emit disconnecting();
    detachDatasets();
    // The employee shown belongs to this company: another company's card opens on no one
    // rather than on whoever has the same code there.
    Pers.setParam(QStringLiteral("codemp"), QVariant());
    DbConnection::close(m_connectionName);
}

bool TDatos1::isConnected() const
{
    return QSqlDatabase::contains(m_connectionName) && c().isOpen();
}

QSqlDatabase TDatos1::c() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void TDatos1::addDataset(Dataset *dataset)
{
    if (!dataset || m_datasets.contains(dataset))
        return;
    m_datasets.append(dataset);
    if (QSqlDatabase::contains(m_connectionName))
        dataset->setDatabase(c());
}

void TDatos1::attachModule(QObject *module)
{
    if (!module || m_modules.contains(module))
        return;
    m_modules.append(module);
}

void TDatos1::attachDatasets()
{
    const QSqlDatabase db = c();
    for (const QPointer<Dataset> &ds : std::as_const(m_datasets))
        if (ds)
            ds->setDatabase(db);
}

void TDatos1::detachDatasets()
{
    // Details first, so that a closing master does not reopen them.
    for (auto it = m_datasets.crbegin(); it != m_datasets.crend(); ++it)
        if (*it)
            (*it)->close();
    // No handle may outlive the connection it points at.
    for (const QPointer<Dataset> &ds : std::as_const(m_datasets))
        if (ds)
            ds->setDatabase(QSqlDatabase());
}

// ---------------------------------------------------------------------------------------------
// Session

bool TDatos1::loadSEG(const QString &codemp)
{
    SEG.close();
    SEG.setParam(QStringLiteral("codemp"), codemp);
    SEG.open();
    return !SEG.isEmpty();
}

bool TDatos1::signIn(const QString &codemp, const QString &password)
{
    if (!loadSEG(codemp)) {
        SEG.close();
        return false;
    }
    const Field stored = SEG.field(QStringLiteral("Contrasenia"));
    if (stored.isNull() || !PasswordHash::verify(password, stored.asString())) {
        SEG.close();
        return false;
    }
    if (PasswordHash::needsRehash(stored.asString())) {
        try {
            Dataset::exec(c(), QStringLiteral("UPDATE emp SET Contrasenia = :hash WHERE CODEMP = :codemp"),
                          {{QStringLiteral("hash"), PasswordHash::hash(password)},
                           {QStringLiteral("codemp"), SEG.field(QStringLiteral("CODEMP")).asString()}});
            SEG.refresh();
        } catch (const UserError &) {
            // A column still too narrow for the hash keeps the old value; the user is in anyway.
        }
    }
    return true;
}

QString TDatos1::rightsRefusal()
{
    return QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
}

bool TDatos1::DetPermiso(int right, bool showMessage)
{
    bool granted = false;
    if (SEG.isOpen() && !SEG.isEmpty()) {
        const int op = SEG.fieldIndex(QStringLiteral("op%1").arg(right));
        if (op >= 0)
            granted = SEG.field(op).asInt() != 0;
        const int programador = SEG.fieldIndex(QStringLiteral("Programador"));
        if (programador >= 0 && SEG.field(programador).asInt() == 1)
            granted = true;
    }
    if (!granted && showMessage) {
        if (beforeRefusal)
            beforeRefusal();
        throw UserError(rightsRefusal());
    }
    return granted;
}
