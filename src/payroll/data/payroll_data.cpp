/*
 * Holds one payroll at a time and the queries around it. Pla holds the header row and DPla its
 * lines through the IDPLA→PLAID master link; sumdatospcor sums the lines against the header's
 * rates to find quota differences. Dataset events on both refuse changes without right 8 (or
 * b_mpla for the header) and changes to a payroll with Operado = 1. On each line save, the totals
 * are recomputed from the header settings and the line's inputs; an edited line first takes other
 * users' stored changes under a row lock. Bono14 payrolls add each employee's ordinary pay over
 * the header's bonus period, read from a query or from a hash installed by KnownBono14Sums.
 */
#include "payroll/data/payroll_data.h"

#include "payroll/calc/quota_correction.h"
#include "payroll/data/payroll_texts.h"
#include "store/db_connection.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

using namespace PayrollCalc;

namespace {

// Amounts shown with negatives in parentheses and zero as a dash.
const QString moneyPattern = QStringLiteral("###,###,##0.00;(###,###,##0.00);   -   ");
// The same grouping without the parentheses and dash forms, so a zero shows as 0.00.
const QString plainMoneyPattern = QStringLiteral("###,###,##0.00");

// The employee columns the payroll lists read (the photo stays in the employee window).
const QString employeeColumns = QStringLiteral(
    "pers.CODEMP, pers.CODREF, pers.nombres, pers.nombre, pers.apellido, pers.DEPTO, pers.PUESTO, "
    "pers.PUESTOJEFE, pers.ESTADO, pers.Laborando, pers.Sueldos, pers.PerBase, pers.PerTrab, "
    "pers.Bonificacion, pers.otBonificacion, pers.DescLey, pers.caja_ahorro, pers.NoCuenta, "
    "pers.FechaIngreso, pers.FechaFin, pers.FechaContrato, pers.fechaNacimiento, pers.Genero, "
    "pers.NIT, pers.NumeroIGSS, pers.CedulaVecindad, pers.direccion, pers.telefonos, pers.codmarcaje");

// Inside the period: payroll dates carry no time of day, but a stray time must not drop the
// last day.
const QString inBonusPeriod = QStringLiteral("pla.FECHA >= :pfe AND pla.FECHA < DATE_ADD(:ufe, INTERVAL 1 DAY)");

// Reads a column as a double; a null value converts to 0 through QVariant, so missing amounts
// count as zero in every sum and computation.
double num(const Dataset &ds, const char *name)
{
    return ds.value(QLatin1String(name)).toDouble();
}

// Integer counterpart of num; a null flag such as Operado reads as 0, which the checks treat as
// not set.
int integer(const Dataset &ds, const char *name)
{
    return ds.value(QLatin1String(name)).toInt();
}

// An invalid date is bound as a typed NULL rather than as an invalid QDate. Against NULL, the
// period comparisons match no row, so the IFNULL sums give 0.
QVariant dateParam(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

} // namespace

// The three setup steps only configure the datasets; nothing is opened here. Registration hands
// them to Datos1, which closes them in the reverse of this list.
PayrollData::PayrollData(TDatos1 &datos, QObject *parent) : QObject(parent), m_datos(datos)
{
    setupHeader();
    setupLines();
    setupQueries();
    // Masters before their details: Datos1 closes them in reverse order.
    for (Dataset *ds : {&Pla, &DPla, &sumdatospcor, &qpromsal, &qagui2, &qincbono14, &Pers2, &pers4, &qsellinea,
                        &qupdlinea})
        m_datos.addDataset(ds);
    // Only an open employee list is read again; a closed one is filled fresh by the next
    // openEmployees anyway.
    QObject::connect(&m_datos, &TDatos1::employeesChanged, this, [this] {
        if (Pers2.isOpen()) {
            Pers2.close();
            Pers2.open();
        }
    });
}

PayrollData::~PayrollData() = default;

void PayrollData::setupHeader()
{
    // One header by id; openPayroll binds a typed null for ids ≤ 0, so Pla then opens empty.
    Pla.setSql(QStringLiteral("SELECT * FROM pla WHERE IDPLA = :idpla"));
    Pla.setUpdateTable(QStringLiteral("pla"), {QStringLiteral("IDPLA")});
    // Filled by PlaCalcFields with the id, date and title joined for pick lists.
    Pla.addCalcField(QStringLiteral("cindice"), FieldType::String, 200);
    Pla.on(Dataset::BeforeInsert, [this](Dataset &ds) { PlaBeforeInsert(ds); });
    Pla.on(Dataset::AfterInsert, [this](Dataset &ds) { PlaAfterInsert(ds); });
    Pla.on(Dataset::BeforeEdit, [this](Dataset &ds) { PlaBeforeEdit(ds); });
    Pla.on(Dataset::BeforePost, [this](Dataset &ds) { PlaBeforePost(ds); });
    Pla.on(Dataset::BeforeDelete, [this](Dataset &ds) { PlaBeforeDelete(ds); });
    Pla.on(Dataset::AfterScroll, [this](Dataset &ds) { PlaAfterScroll(ds); });
    Pla.on(Dataset::CalcFields, [this](Dataset &ds) { PlaCalcFields(ds); });
    // The values shown for the lines follow the header while it is being edited.
    Pla.onFieldChanged([this](Dataset &, const Field &) {
        if (DPla.isOpen())
            DPla.recalculate();
    });
}

void PayrollData::setupLines()
{
    // The position is joined inner: a line whose employee has no position is not listed.
    DPla.setSql(QStringLiteral(
        "SELECT detpla.*, pers.nombres AS bPersonal, pers.DescLey AS bDescley, pers.Bonificacion AS bBonifi, "
        "pers.PerBase AS bPerbase, pers.PerTrab AS bPertTrab, pts.Puesto AS bPuesto, pers.Sueldos AS bSueldos, "
        "pers.NoCuenta AS bCuenta "
        "FROM detpla "
        "INNER JOIN pers ON pers.CODEMP = detpla.PERSONAL "
        "INNER JOIN pts ON pts.PTOID = pers.PUESTO "
        "WHERE detpla.PLAID = :PLAID "
        "ORDER BY pers.nombres, detpla.DETPLAID"));
    // Only detpla is written; the joined pers and pts columns (the b* aliases) are for display.
    DPla.setUpdateTable(QStringLiteral("detpla"), {QStringLiteral("DETPLAID")});
    // The insert trigger decides the mark; only the inclusion panel changes it afterwards.
    DPla.setReadOnlyFields({QStringLiteral("bono14_incluir")});
    // The lines follow the current header: DPla's :PLAID takes Pla's IDPLA.
    DPla.setMaster(&Pla, QStringLiteral("IDPLA"), QStringLiteral("PLAID"));

    // Calculated amounts and their captions; an empty caption leaves the field's own name as its
    // label.
    const QList<std::pair<const char *, const char *>> amounts{
        {"cOrdi", "Sueldo Ordinario"},      {"cExtra", "Monto Extraordinario"}, {"cBruto", "Total Salario Bruto"},
        {"cBonifi", ""},                    {"cLab", "Cuota Laboral IGSS"},     {"cIgssPat", ""},
        {"cIrtra", ""},                     {"cIntecap", ""},                   {"cPat", ""},
        {"cOtrosDesc", "Total Descuentos"}, {"Dev", "Total Devengado"},         {"Ded", "Total Deducciones"},
        {"Net", "NETO A RECIBIR"},          {"cALab", "Cuota Laboral"},         {"cAPat", "Cuota Patronal"},
        {"cAIrtra", "Irtra"},               {"cAIntecap", "Intecap"},
    };
    // These amounts show negatives in parentheses and zero as a dash; the other six (cPat,
    // cOtrosDesc and the four cA* fields) use the plain pattern.
    static const QStringList patterned{QStringLiteral("cOrdi"), QStringLiteral("cExtra"), QStringLiteral("cBruto"),
                                       QStringLiteral("cBonifi"), QStringLiteral("cLab"), QStringLiteral("cIgssPat"),
                                       QStringLiteral("cIrtra"), QStringLiteral("cIntecap"), QStringLiteral("Dev"),
                                       QStringLiteral("Ded"), QStringLiteral("Net")};
    for (const auto &[name, label] : amounts) {
        const QString field = QLatin1String(name);
        DPla.addCalcField(field, FieldType::Double);
        // Tests the first character, so an empty literal sets no label.
        if (*label)
            DPla.setFieldLabel(field, QString::fromUtf8(label));
        if (patterned.contains(field))
            DPla.setDisplayFormat(field, moneyPattern);
        else
            DPla.setDisplayFormat(field, plainMoneyPattern);   // money keeps its cents on screen too
    }
    // Typed values are refused in words that name the captions the receipt window shows.
    for (const auto &[input, caption] : lineFieldCaptions())
        DPla.setFieldLabel(input, caption);
    // Filled with the computation's note in DPlaCalcFields.
    DPla.addCalcField(QStringLiteral("cNota"), FieldType::String, 255);
    DPla.setFieldLabel(QStringLiteral("cNota"), QStringLiteral("Anotaciones"));

    DPla.on(Dataset::AfterInsert, [this](Dataset &ds) { DPlaAfterInsert(ds); });
    DPla.on(Dataset::BeforeEdit, [this](Dataset &ds) { DPlaBeforeEdit(ds); });
    DPla.on(Dataset::BeforePost, [this](Dataset &ds) { DPlaBeforePost(ds); });
    // Every post of a line runs inside saveLineHoldingTheRow, which decides whether to lock and
    // re-read the row before the save.
    DPla.setPostScope([this](Dataset &ds, const std::function<void()> &save) { saveLineHoldingTheRow(ds, save); });
    DPla.on(Dataset::BeforeDelete, [this](Dataset &ds) { DPlaBeforeDelete(ds); });
    DPla.on(Dataset::CalcFields, [this](Dataset &ds) { DPlaCalcFields(ds); });
    DPla.on(Dataset::AfterScroll, [this](Dataset &ds) { DPlaAfterScroll(ds); });
}

void PayrollData::setupQueries()
{
    // The LEFT JOIN gives a header with no lines one row of zeros instead of no row. The rates are
    // turned into fractions: a PorLabIGSS of 4.83 becomes porlab1 0.0483.
    sumdatospcor.setSql(QStringLiteral(
        "SELECT pla.IDPLA, "
        "IFNULL(SUM(IFNULL(detpla.oLab, 0) + IFNULL(detpla.aLab, 0)), 0) AS slab, "
        "IFNULL(SUM(IFNULL(detpla.Igss, 0) + IFNULL(detpla.aPat, 0)), 0) AS spat, "
        "IFNULL(SUM(IFNULL(detpla.Irtra, 0) + IFNULL(detpla.aIrtra, 0)), 0) AS sirtra, "
        "IFNULL(SUM(IFNULL(detpla.Intecap, 0) + IFNULL(detpla.aIntecap, 0)), 0) AS sintecap, "
        "IFNULL(SUM(detpla.oBruto), 0) AS sbruto, "
        // The quota base of each line: what the header's switches add to oBruto.
        "IFNULL(SUM(IFNULL(detpla.oBruto, 0) + IF(pla.ChVaca = 1, IFNULL(detpla.iVacaciones, 0), 0) "
        "+ IF(pla.ChAgui = 1, IFNULL(detpla.iAguinaldo, 0), 0) + IF(pla.ChBoni = 1, IFNULL(detpla.iBonifi, 0), 0) "
        "+ IF(pla.ChOtros = 1, IFNULL(detpla.iOtrosIng, 0), 0) + IF(pla.ChBono14 = 1, IFNULL(detpla.iBono14, 0), 0)), 0) "
        "AS sbase, "
        "IFNULL(pla.PorLabIGSS, 0) / 100 AS porlab1, IFNULL(pla.pIgss, 0) / 100 AS porpat, "
        "IFNULL(pla.pIrtra, 0) / 100 AS porirtra, IFNULL(pla.pIntecap, 0) / 100 AS porintecap "
        "FROM pla LEFT JOIN detpla ON detpla.PLAID = pla.IDPLA "
        "WHERE pla.IDPLA = :IDPLA GROUP BY pla.IDPLA"));
    // Never written; its values are sums over many rows.
    sumdatospcor.setReadOnly(true);
    sumdatospcor.setMaster(&Pla, QStringLiteral("IDPLA"), QStringLiteral("IDPLA"));
    // The eight fields that CalcFields fills from computeQuotaCorrection for the current header.
    for (const char *name : {"sdlab", "sdpat", "sdirtra", "sdintecap", "diflab", "difpat", "difirtra", "difintecap"})
        sumdatospcor.addCalcField(QLatin1String(name), FieldType::Double);
    // Copies the summed columns into QuotaTotals, with nulls read as 0, and passes sbase beside it
    // because sbase is not part of that struct.
    sumdatospcor.on(Dataset::CalcFields, [](Dataset &ds) {
        QuotaTotals t;
        t.slab = num(ds, "slab");
        t.spat = num(ds, "spat");
        t.sirtra = num(ds, "sirtra");
        t.sintecap = num(ds, "sintecap");
        t.sbruto = num(ds, "sbruto");
        t.porlab1 = num(ds, "porlab1");
        t.porpat = num(ds, "porpat");
        t.porirtra = num(ds, "porirtra");
        t.porintecap = num(ds, "porintecap");
        const QuotaCorrection c = computeQuotaCorrection(t, num(ds, "sbase"));
        ds.setValue(QStringLiteral("sdlab"), c.sdlab);
        ds.setValue(QStringLiteral("sdpat"), c.sdpat);
        ds.setValue(QStringLiteral("sdirtra"), c.sdirtra);
        ds.setValue(QStringLiteral("sdintecap"), c.sdintecap);
        ds.setValue(QStringLiteral("diflab"), c.diflab);
        ds.setValue(QStringLiteral("difpat"), c.difpat);
        ds.setValue(QStringLiteral("difirtra"), c.difirtra);
        ds.setValue(QStringLiteral("difintecap"), c.difintecap);
    });

    // Shared by qpromsal and qagui2: only this employee's lines on SALARIOS payrolls dated within
    // the bonus period, with the last day included whole.
    const QString regularLinesOfPeriod = QStringLiteral(
        "FROM detpla INNER JOIN pla ON pla.IDPLA = detpla.PLAID "
        "WHERE detpla.PERSONAL = :personal AND pla.CODCATEGORIA = 'SALARIOS' AND ") + inBonusPeriod;
    // The Bono14 base sums oOrdi only over lines whose mark is "SI", so lines excluded in the
    // inclusion panel do not count.
    qpromsal.setSql(QStringLiteral("SELECT IFNULL(SUM(detpla.oOrdi), 0) AS total ") + regularLinesOfPeriod
                    + QStringLiteral(" AND detpla.bono14_incluir = 'SI'"));
    qpromsal.setReadOnly(true);
    // The aguinaldo sums take every regular line of the period, without regard to the Bono14 mark.
    qagui2.setSql(QStringLiteral("SELECT IFNULL(SUM(detpla.oOrdi), 0) AS sordi1, IFNULL(SUM(detpla.oExtra), 0) AS sextra1, "
                                 "IFNULL(SUM(detpla.iBonifi), 0) AS sboni1, IFNULL(SUM(detpla.iOtrosIng), 0) AS soting1, "
                                 "IFNULL(SUM(detpla.iOtBonifi), 0) AS sotboni1 ")
                  + regularLinesOfPeriod);
    qagui2.setReadOnly(true);

    // Every line of the employee in the period, whatever its category, with Salario as oBruto plus
    // iOtBonifi. This is the list in which the inclusion mark is edited.
    qincbono14.setSql(QStringLiteral(
        "SELECT detpla.DETPLAID, detpla.PERSONAL, detpla.bono14_incluir, pla.IDPLA, pla.FECHA, pla.CODCATEGORIA, "
        "pla.Anio, pla.Mes, IFNULL(detpla.oBruto, 0) + IFNULL(detpla.iOtBonifi, 0) AS Salario "
        "FROM detpla INNER JOIN pla ON pla.IDPLA = detpla.PLAID "
        "WHERE detpla.PERSONAL = :personal AND ") + inBonusPeriod + QStringLiteral(" ORDER BY pla.IDPLA, detpla.DETPLAID"));
    // Posts go to detpla by DETPLAID; the joined pla columns are not written.
    qincbono14.setUpdateTable(QStringLiteral("detpla"), {QStringLiteral("DETPLAID")});
    // The mark is the one thing the inclusion panel changes.
    qincbono14.setReadOnlyFields({QStringLiteral("DETPLAID"), QStringLiteral("PERSONAL"), QStringLiteral("IDPLA"),
                                  QStringLiteral("FECHA"), QStringLiteral("CODCATEGORIA"), QStringLiteral("Anio"),
                                  QStringLiteral("Mes"), QStringLiteral("Salario")});
    // The mark is "SI" or "NO"; "S" stands for "SI" and anything else for "NO".
    qincbono14.on(Dataset::BeforePost, [](Dataset &ds) {
        // Normalizes the mark before it is stored: " si " and "s" become "SI", while "No", "x" or
        // an empty value become "NO".
        const QString typed = ds.value(QStringLiteral("bono14_incluir")).toString().trimmed().toUpper();
        ds.setValue(QStringLiteral("bono14_incluir"),
                    typed == u"SI" || typed == u"S" ? QStringLiteral("SI") : QStringLiteral("NO"));
    });

    // DIF is the number of years since hire at the date :FACT, as days over 365: 730 days give 2.
    // The inner join leaves out employees with no position.
    const QString employees = QStringLiteral("SELECT ") + employeeColumns
                              + QStringLiteral(", pts.Puesto AS bPuesto, DATEDIFF(:FACT, pers.FechaIngreso) / 365 AS DIF "
                                               "FROM pers INNER JOIN pts ON pts.PTOID = pers.PUESTO ");
    // Every employee, for the date given to openEmployees.
    Pers2.setSql(employees + QStringLiteral("ORDER BY pers.nombres, pers.CODEMP"));
    Pers2.setReadOnly(true);
    // One department's employees, opened by openDepartmentEmployees.
    pers4.setSql(employees + QStringLiteral("WHERE pers.DEPTO = :depto ORDER BY pers.nombres, pers.CODEMP"));
    pers4.setReadOnly(true);

    // An employee's lines for one year in book order: month, then payroll, then line.
    // numberSalaryBookLines walks them in this order.
    qsellinea.setSql(QStringLiteral(
        "SELECT detpla.DETPLAID, detpla.Linea, detpla.PERSONAL, pla.IDPLA, pla.Anio, pla.Mes "
        "FROM detpla INNER JOIN pla ON pla.IDPLA = detpla.PLAID "
        "WHERE detpla.PERSONAL = :codemp AND pla.Anio = :anio "
        "ORDER BY pla.Anio, pla.Mes, pla.IDPLA, detpla.DETPLAID"));
    // Read-only: numbering is written through qupdlinea's statement, not through this dataset.
    qsellinea.setReadOnly(true);
    // A statement, run with Dataset::exec on its text; never opened.
    qupdlinea.setSql(QStringLiteral("UPDATE detpla SET Linea = :linea WHERE DETPLAID = :detplaid"));
    // Set read-only so it can never be opened and posted as a dataset.
    qupdlinea.setReadOnly(true);
}

// ---------------------------------------------------------------------------------------------
// Session

QSqlDatabase PayrollData::db() const { return m_datos.c(); }

// Empty when no user is signed in (SEG closed or with no row). New headers store this value as
// hechopor.
QString PayrollData::userCode() const
{
    if (!m_datos.SEG.isOpen() || m_datos.SEG.isEmpty())
        return QString();
    return m_datos.SEG.value(QStringLiteral("CODEMP")).toString();
}

// Delegates to Datos1; showMessage decides whether a refusal is shown to the user.
bool PayrollData::hasRight(int right, bool showMessage) const { return m_datos.DetPermiso(right, showMessage); }

// ---------------------------------------------------------------------------------------------
// Header

bool PayrollData::isPayrollLoaded() const { return Pla.isOpen() && !Pla.isEmpty(); }

// Guard for operations that need a header; throws the user-facing noPayroll text.
void PayrollData::requirePayroll() const
{
    if (!isPayrollLoaded())
        throw UserError(PayrollTexts::noPayroll);
}

// 0 when no header is loaded, so callers can test the id without a separate check.
int PayrollData::payrollId() const { return isPayrollLoaded() ? Pla.value(QStringLiteral("IDPLA")).toInt() : 0; }

QString PayrollData::category() const
{
    return isPayrollLoaded() ? Pla.value(QStringLiteral("CODCATEGORIA")).toString() : QString();
}

// Operado = 1 marks a payroll as historical; the edit and delete handlers refuse it.
bool PayrollData::isHistorical() const { return isPayrollLoaded() && integer(Pla, "Operado") == 1; }

// Read from the current header row; a null column gives an invalid QDate, which dateParam binds as
// NULL.
QDate PayrollData::bonusPeriodStart() const { return Pla.value(QStringLiteral("bono_fecha_inicial")).toDate(); }

QDate PayrollData::bonusPeriodEnd() const { return Pla.value(QStringLiteral("bono_fecha_final")).toDate(); }

// With no header loaded, the defaults of PayrollHeaderSettings are returned, and line computations
// use those.
PayrollHeaderSettings PayrollData::headerSettings() const
{
    PayrollHeaderSettings h;
    if (!Pla.isOpen() || Pla.isEmpty())
        return h;
    h.DiasBase = integer(Pla, "DiasBase");
    h.HorasBase = integer(Pla, "HorasBase");
    h.ExtrasBase = num(Pla, "ExtrasBase");
    h.ChVaca = integer(Pla, "ChVaca") == 1;
    h.ChAgui = integer(Pla, "ChAgui") == 1;
    h.ChBoni = integer(Pla, "ChBoni") == 1;
    h.ChOtros = integer(Pla, "ChOtros") == 1;
    h.ChBono14 = integer(Pla, "ChBono14") == 1;
    h.PorLabIGSS = num(Pla, "PorLabIGSS");
    h.PorPatIGSS = num(Pla, "PorPatIGSS");
    h.pIgss = num(Pla, "pIgss");
    h.pIrtra = num(Pla, "pIrtra");
    h.pIntecap = num(Pla, "pIntecap");
    h.CODCATEGORIA = Pla.value(QStringLiteral("CODCATEGORIA")).toString();
    h.ag_ordinario = integer(Pla, "ag_ordinario") == 1;
    h.ag_extra = integer(Pla, "ag_extra") == 1;
    h.ag_otras_boni = integer(Pla, "ag_otras_boni") == 1;
    h.ag_boni = integer(Pla, "ag_boni") == 1;
    h.ag_ot_ing = integer(Pla, "ag_ot_ing") == 1;
    return h;
}

// Counts the rows stored on the server, not those in DPla, so unposted rows are not included.
int PayrollData::storedLineCount(int idpla) const
{
    return Dataset::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = :plaid"),
                           {{QStringLiteral("plaid"), idpla}})
        .toInt();
}

void PayrollData::openPayroll(int idpla)
{
    // Closed first so the new :idpla takes effect on open.
    Pla.close();
    Pla.setParam(QStringLiteral("idpla"), idpla > 0 ? QVariant(idpla) : QVariant(QMetaType::fromType<int>()));
    Pla.open();
    // The lines and sums are opened only when closed; when already open they are not reopened
    // here.
    if (!DPla.isOpen())
        DPla.open();
    if (!sumdatospcor.isOpen())
        sumdatospcor.open();
}

// Reads the sums and the lines again from the server; the sums come first, as in the registration
// order.
void PayrollData::reopenLines()
{
    sumdatospcor.close();
    sumdatospcor.open();
    DPla.close();
    DPla.open();
}

// Inserting a header needs right 8; the check shows its own message.
void PayrollData::PlaBeforeInsert(Dataset &) { hasRight(8, true); }

// A new header is dated today, with Anio and Mes from today, made by the signed-in user, in the
// SALARIOS category. Its PorPatIGSS of 12.67 equals pIgss 10.67 + pIrtra 1 + pIntecap 1, which
// PlaBeforePost recomputes anyway.
void PayrollData::PlaAfterInsert(Dataset &ds)
{
    const QDate today = QDate::currentDate();
    const QList<std::pair<const char *, QVariant>> defaults{
        {"ag_ordinario", 1}, {"ag_extra", 0},     {"ag_otras_boni", 0}, {"ag_boni", 0},
        {"ag_ot_ing", 0},    {"FECHA", today.startOfDay()},
        {"Anio", today.year()}, {"Mes", today.month()},
        {"hechopor", userCode()},
        {"PlanillaBono", 0}, {"PlanillaAguinaldo", 0},
        {"ChOrd", 1},        {"ChExtra", 1},      {"ChVaca", 0},        {"ChAgui", 0},
        {"ChBoni", 0},       {"ChOtros", 0},      {"ChBono14", 0},
        {"DiasBase", 30},    {"HorasBase", 8},    {"ExtrasBase", 1.5},  {"Boni", 250.0},
        {"PorLabIGSS", 4.83}, {"PorPatIGSS", 12.67}, {"pIgss", 10.67}, {"pIrtra", 1.0}, {"pIntecap", 1.0},
        {"Operado", 0},      {"CODCATEGORIA", categorySalarios},
    };
    for (const auto &[name, value] : defaults)
        ds.setValue(QLatin1String(name), value);
}

void PayrollData::PlaBeforeEdit(Dataset &ds)
{
    // Right 8 or b_mpla allows the edit, but a historical header stays locked either way.
    if (hasRight(8, false) || b_mpla) {
        if (integer(ds, "Operado") == 1)
            throw UserError(PayrollTexts::historical);
        return;
    }
    throw UserError(PayrollTexts::noWriteRight);
}

void PayrollData::PlaBeforePost(Dataset &ds)
{
    // Without right 8 or b_mpla nothing is posted.
    if (!hasRight(8, false) && !b_mpla)
        throw UserError(PayrollTexts::noExecuteRight);
    // Anio and Mes always follow FECHA (a FECHA in March sets Mes to 3); an empty FECHA leaves
    // them as they are.
    const QDate fecha = ds.value(QStringLiteral("FECHA")).toDate();
    if (fecha.isValid()) {
        ds.setValue(QStringLiteral("Anio"), fecha.year());
        ds.setValue(QStringLiteral("Mes"), fecha.month());
    }
    // PorPatIGSS is the sum of the three employer rates, added in long double before conversion
    // back, so 10.67 + 1 + 1 stores 12.67.
    const long double total = static_cast<long double>(num(ds, "pIrtra")) + num(ds, "pIgss") + num(ds, "pIntecap");
    ds.setValue(QStringLiteral("PorPatIGSS"), static_cast<double>(total));
}

// The right is checked with its message shown; a historical header is refused before anything is
// deleted.
void PayrollData::PlaBeforeDelete(Dataset &ds)
{
    hasRight(8, true);
    if (integer(ds, "Operado") == 1)
        throw UserError(PayrollTexts::historical);
    deleteHeaderWithLines(integer(ds, "IDPLA"));
}

// The header and its lines go together or not at all; the dataset's own delete of the header
// row then finds nothing left to delete.
void PayrollData::deleteHeaderWithLines(int idpla)
{
    // The lines go first, then the header. Commit is reached only after both deletes succeed; an
    // exception from either one leaves it unreached.
    const QVariantMap params{{QStringLiteral("idpla"), idpla}};
    Transaction transaction(db());
    Dataset::exec(db(), QStringLiteral("DELETE FROM detpla WHERE PLAID = :idpla"), params);
    Dataset::exec(db(), QStringLiteral("DELETE FROM pla WHERE IDPLA = :idpla"), params);
    transaction.commit();
}

// Entering a Bono14 payroll refreshes the inclusion panel for the current line's employee.
void PayrollData::PlaAfterScroll(Dataset &ds)
{
    if (isBono14Payroll(ds.value(QStringLiteral("CODCATEGORIA")).toString()))
        reopenBonusInclusion();
}

void PayrollData::PlaCalcFields(Dataset &ds)
{
    // An invalid date formats as an empty string, leaving "id -  - title".
    const QDate fecha = ds.value(QStringLiteral("FECHA")).toDate();
    ds.setValue(QStringLiteral("cindice"), ds.value(QStringLiteral("IDPLA")).toString() + QStringLiteral(" - ")
                                               + fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
                                               + ds.value(QStringLiteral("Titulo_Planilla")).toString());
}

// ---------------------------------------------------------------------------------------------
// Lines

PayrollLineInputs PayrollData::lineInputs(const Dataset &line)
{
    // Reads the stored inputs and the stored quota results (oLab, Igss, Irtra, Intecap) of one
    // row; null amounts read as 0.
    PayrollLineInputs in;
    in.iBase = num(line, "iBase");
    in.PerBase = num(line, "PerBase");
    in.PerTrab = num(line, "PerTrab");
    in.FactorBase = integer(line, "FactorBase");
    in.FactorTrabajo = integer(line, "FactorTrabajo");
    in.HorasExtras = integer(line, "HorasExtras");
    in.iVacaciones = num(line, "iVacaciones");
    in.iAguinaldo = num(line, "iAguinaldo");
    in.iBonifi = num(line, "iBonifi");
    in.iOtrosIng = num(line, "iOtrosIng");
    in.iBono14 = num(line, "iBono14");
    in.iOtBonifi = num(line, "iOtBonifi");
    in.eAnticipos = num(line, "eAnticipos");
    in.ePrestamos = num(line, "ePrestamos");
    in.eDescLey = num(line, "eDescLey");
    in.eDescCol = num(line, "eDescCol");
    in.eDescCamp = num(line, "eDescCamp");
    in.Caja_Ahorro = num(line, "Caja_Ahorro");
    in.aLab = num(line, "aLab");
    in.aPat = num(line, "aPat");
    in.aIrtra = num(line, "aIrtra");
    in.aIntecap = num(line, "aIntecap");
    // Only the value 1 means a manual calculation; 0 and null do not.
    in.CalculoManual = integer(line, "CalculoManual") == 1;
    in.pIgss = num(line, "pIgss");
    in.pIrtra = num(line, "pIrtra");
    in.pIntecap = num(line, "pIntecap");
    in.Nota = line.value(QStringLiteral("Nota")).toString();
    in.oLab = num(line, "oLab");
    in.Igss = num(line, "Igss");
    in.Irtra = num(line, "Irtra");
    in.Intecap = num(line, "Intecap");
    return in;
}

// The loaded header answers when the line belongs to it, so unposted header changes count; any
// other line asks the server for its header's flag.
int PayrollData::lineHeaderOperado(const Dataset &line) const
{
    const int plaid = integer(line, "PLAID");
    if (isPayrollLoaded() && payrollId() == plaid)
        return integer(Pla, "Operado");
    return Dataset::scalar(db(), QStringLiteral("SELECT Operado FROM pla WHERE IDPLA = :plaid"),
                           {{QStringLiteral("plaid"), plaid}})
        .toInt();
}

// A new line starts with every amount, rate and the employee at 0, and both factors at 30.
void PayrollData::DPlaAfterInsert(Dataset &ds)
{
    for (const char *name : {"PERSONAL", "iBase", "PerBase", "PerTrab", "HorasExtras", "iVacaciones", "iAguinaldo",
                             "iBonifi", "iOtrosIng", "iBono14", "iOtBonifi", "eAnticipos", "ePrestamos", "eDescLey",
                             "eDescCol", "eDescCamp", "oOrdi", "oExtra", "oBruto", "oLab", "Igss", "Irtra", "Intecap",
                             "oPat", "Devengado", "Deducido", "onet", "aLab", "aPat", "aIrtra", "aIntecap", "pIgss",
                             "pIrtra", "pIntecap", "CalculoManual"})
        ds.setValue(QLatin1String(name), 0);
    ds.setValue(QStringLiteral("FactorBase"), 30);
    ds.setValue(QStringLiteral("FactorTrabajo"), 30);
}

// Actualizando lifts the historical lock for edits only; right 8 is still checked with its
// message.
void PayrollData::DPlaBeforeEdit(Dataset &ds)
{
    if (!Actualizando && lineHeaderOperado(ds) == 1)
        throw UserError(PayrollTexts::historical);
    hasRight(8, true);
}

// CalculoManual may be null, 0 or 1; a typed 2 is refused before anything is computed. The
// computed columns are then written into the row, so the same post stores them.
void PayrollData::DPlaBeforePost(Dataset &ds)
{
    hasRight(8, true);
    const Field manual = ds.field(QStringLiteral("CalculoManual"));
    if (!manual.isNull() && manual.asInt() != 0 && manual.asInt() != 1)
        throw UserError(QStringLiteral("Cálculo manual solo admite 0 (no) o 1 (sí) ..."));
    const PayrollLineSave save = lineSave(ds);
    for (const auto &[column, value] : savedColumns(save, isBono14Payroll(headerSettings().CODCATEGORIA)))
        ds.setValue(column, value);
}

namespace {

// What a user may change on a line, its computation's inputs among them: a save made on a stale
// copy of any of them would store totals that miss another user's change.
QStringList editableLineColumns()
{
    // The column names of lineFieldCaptions; these are the columns takeOtherUsersChanges compares
    // against the server.
    QStringList columns;
    for (const auto &[name, caption] : lineFieldCaptions())
        columns << name;
    return columns;
}

// Both null are equal and one null is not, so 0 and null differ. Numbers compare by value, so "10"
// equals 10.0, and anything else compares as text.
bool sameStoredValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool numberA = false, numberB = false;
    const double x = a.toDouble(&numberA), y = b.toDouble(&numberB);
    if (numberA && numberB)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

// An edited line is read again from the server under a lock of its row, inside a transaction
// that ends after its write: another user's change made since this copy was read is taken into
// the computation instead of being undone by totals computed without it. A column both users
// changed is refused: which one was meant is for the clerk to say.
void PayrollData::saveLineHoldingTheRow(Dataset &ds, const std::function<void()> &save)
{
    // Only an edited row has a server copy to re-read; an inserted row is saved as it stands.
    if (ds.state() != Dataset::Edit) {
        save();
        return;
    }
    // An enclosing transaction is joined rather than nested; its owner's commit then releases the
    // row lock.
    std::optional<Transaction> own;
    if (!Transaction::isOpen(db()))
        own.emplace(db());
    // The merge happens before save(), so the computation made during the post sees the other
    // user's inputs.
    takeOtherUsersChanges(ds);
    save();
    if (own)
        own->commit();
}

void PayrollData::takeOtherUsersChanges(Dataset &ds)
{
    // Built once, on the first save of an edited line.
    static const QStringList columns = editableLineColumns();
    QSqlQuery q(db());
    // FOR UPDATE holds the row until the transaction ends, so no other save can slip in between
    // the read and the write.
    q.prepare(QStringLiteral("SELECT %1 FROM detpla WHERE DETPLAID = :id FOR UPDATE").arg(columns.join(QStringLiteral(", "))));
    // The key as it was read, so the row is found even if DETPLAID were changed in the edit.
    q.bindValue(QStringLiteral(":id"), ds.originalValue(ds.fieldIndex(QStringLiteral("DETPLAID"))));
    if (!q.exec())
        throw DbConnection::serverError(q.lastError().text());
    // No row means the line was deleted since it was read; saving it would write to nothing.
    if (!q.next())
        throw UserError(QStringLiteral("Otro usuario eliminó este recibo mientras usted lo editaba: no se guardó ..."));
    // For each editable column: if the server still holds the value this copy read, it is skipped.
    // Otherwise, if this user changed it to something different, the save is refused; if not, the
    // server's value is taken. Read 100, server now 150: untouched becomes 150, typed 200 is
    // refused, typed 150 is kept.
    for (int c = 0; c < columns.size(); ++c) {
        // Columns that DPla does not carry are not compared.
        const int index = ds.fieldIndex(columns[c]);
        if (index < 0)
            continue;
        const QVariant now = q.value(c);
        if (sameStoredValue(ds.originalValue(index), now))
            continue;
        if (ds.isFieldModified(index) && !sameStoredValue(ds.value(index), now)) {
            throw UserError(QStringLiteral("Otro usuario cambió «%1» de este recibo mientras usted lo editaba (ahora vale %2): "
                                           "no se guardó. Actualice el recibo y escriba de nuevo su cambio ...")
                                .arg(ds.fieldInfo(index).displayLabel(), now.isNull() ? QStringLiteral("vacío") : now.toString()));
        }
        ds.setValue(columns[c], now);
    }
}

// Bono14 payrolls also store four inputs, as prepareLineSave returns them, ahead of the twelve
// columns every payroll stores: iBonifi and eleven results, sixteen columns in all.
QList<std::pair<QString, double>> PayrollData::savedColumns(const PayrollLineSave &save, bool bono14)
{
    QList<std::pair<QString, double>> columns;
    if (bono14)
        columns = {{QStringLiteral("iBono14"), save.inputs.iBono14},
                   {QStringLiteral("eDescLey"), save.inputs.eDescLey},
                   {QStringLiteral("iBase"), save.inputs.iBase},
                   {QStringLiteral("iOtBonifi"), save.inputs.iOtBonifi}};
    const PayrollLineResult &r = save.result;
    columns += {{QStringLiteral("iBonifi"), save.inputs.iBonifi}, {QStringLiteral("Intecap"), r.Intecap},
                {QStringLiteral("Irtra"), r.Irtra},               {QStringLiteral("Igss"), r.Igss},
                {QStringLiteral("oOrdi"), r.oOrdi},               {QStringLiteral("oExtra"), r.oExtra},
                {QStringLiteral("Devengado"), r.Devengado},       {QStringLiteral("Deducido"), r.Deducido},
                {QStringLiteral("onet"), r.onet},                 {QStringLiteral("oPat"), r.oPat},
                {QStringLiteral("oLab"), r.oLab},                 {QStringLiteral("oBruto"), r.oBruto}};
    return columns;
}

// Unlike edits, deletes have no Actualizando bypass: a historical line is never deleted here.
void PayrollData::DPlaBeforeDelete(Dataset &ds)
{
    if (lineHeaderOperado(ds) == 1)
        throw UserError(PayrollTexts::historical);
    hasRight(8, true);
}

PayrollLineSave PayrollData::lineSave(Dataset &ds)
{
    // The employee and the inputs come from the dataset's current row.
    return lineSave(integer(ds, "PERSONAL"), lineInputs(ds));
}

PayrollLineSave PayrollData::lineSave(int employee, const PayrollLineInputs &inputs)
{
    // Only Bono14 payrolls need the employee's ordinary sum over the bonus period; the other
    // payrolls pass 0.
    const PayrollHeaderSettings header = headerSettings();
    double ordinarySum = 0;
    if (isBono14Payroll(header.CODCATEGORIA))
        ordinarySum = bono14OrdinarySum(employee, bonusPeriodStart(), bonusPeriodEnd());
    // Refuses a line that cannot be computed or saved as it stands.
    return prepareLineSave(header, inputs, ordinarySum);
}

// Warnings for the current line of DPla, computed as a save would compute them, without saving.
QStringList PayrollData::lineDoubts()
{
    const PayrollLineSave save = lineSave(DPla);
    return PayrollCalc::lineDoubts(save.inputs, save.result);
}

// Uses computeLine with the live header, so edits to the header show here after DPla.recalculate.
void PayrollData::DPlaCalcFields(Dataset &ds)
{
    // Shown exactly as the save stores it: a receipt never differs by a cent from the window.
    const PayrollLineResult r = computeLine(headerSettings(), lineInputs(ds));
    for (const auto &[name, value] : shownAmounts(r))
        ds.setValue(QLatin1String(name), value);
    ds.setValue(QStringLiteral("cNota"), r.cNota);
}

// Moving to another line of a Bono14 payroll reloads the panel for that line's employee.
void PayrollData::DPlaAfterScroll(Dataset &)
{
    if (isBono14Payroll(category()))
        reopenBonusInclusion();
}

// ---------------------------------------------------------------------------------------------
// Annual bonuses

double PayrollData::bono14OrdinarySum(int employee, const QDate &from, const QDate &to)
{
    // The cache answers only while a KnownBono14Sums is active for this exact period and holds the
    // employee; any other case runs qpromsal.
    if (m_knownSums && from == m_knownFrom && to == m_knownTo) {
        const auto known = m_knownSums->constFind(employee);
        if (known != m_knownSums->constEnd())
            return known.value();
    }
    // Closed before the parameters change and after the value is read, so each call runs a fresh
    // query.
    qpromsal.close();
    qpromsal.setParams({{QStringLiteral("personal"), employee},
                        {QStringLiteral("pfe"), dateParam(from)},
                        {QStringLiteral("ufe"), dateParam(to)}});
    qpromsal.open();
    const double total = qpromsal.value(QStringLiteral("total")).toDouble();
    qpromsal.close();
    return total;
}

// One row of five sums for the employee over the period; nulls read as 0.
AguinaldoSums PayrollData::aguinaldoSums(int employee, const QDate &from, const QDate &to)
{
    qagui2.close();
    qagui2.setParams({{QStringLiteral("personal"), employee},
                      {QStringLiteral("pfe"), dateParam(from)},
                      {QStringLiteral("ufe"), dateParam(to)}});
    qagui2.open();
    AguinaldoSums s;
    s.sordi1 = num(qagui2, "sordi1");
    s.sextra1 = num(qagui2, "sextra1");
    s.sboni1 = num(qagui2, "sboni1");
    s.soting1 = num(qagui2, "soting1");
    s.sotboni1 = num(qagui2, "sotboni1");
    qagui2.close();
    return s;
}

// The period and category conditions sit inside the LEFT JOIN, so an employee with no matching
// line still gets one row with total 0. The result has one entry per employee of the department.
QHash<int, double> PayrollData::bono14OrdinarySums(int department, const QDate &from, const QDate &to)
{
    // The same lines as qpromsal, for every employee of the department at once.
    Dataset sums(db(), QStringLiteral("SELECT pers.CODEMP, IFNULL(SUM(detpla.oOrdi), 0) AS total FROM pers "
                                      "LEFT JOIN (detpla INNER JOIN pla ON pla.IDPLA = detpla.PLAID "
                                      "AND pla.CODCATEGORIA = 'SALARIOS' AND ")
                           + inBonusPeriod
                           + QStringLiteral(") ON detpla.PERSONAL = pers.CODEMP AND detpla.bono14_incluir = 'SI' "
                                            "WHERE pers.DEPTO = :depto GROUP BY pers.CODEMP"));
    // A local query, not registered with Datos1, which ends with this call.
    sums.setReadOnly(true);
    sums.setParams({{QStringLiteral("depto"), department},
                    {QStringLiteral("pfe"), dateParam(from)},
                    {QStringLiteral("ufe"), dateParam(to)}});
    sums.open();
    QHash<int, double> out;
    for (sums.first(); !sums.eof(); sums.next())
        out.insert(integer(sums, "CODEMP"), num(sums, "total"));
    return out;
}

// While this object lives, bono14OrdinarySum reads from sums and reopenBonusInclusion does
// nothing. The hash is kept by pointer, so it must outlive this object.
KnownBono14Sums::KnownBono14Sums(PayrollData &p, const QHash<int, double> &sums, const QDate &from, const QDate &to)
    : m_p(p)
{
    m_p.m_knownSums = &sums;
    m_p.m_knownFrom = from;
    m_p.m_knownTo = to;
}

// Clears the pointer, so later calls query the server again.
KnownBono14Sums::~KnownBono14Sums()
{
    m_p.m_knownSums = nullptr;
}

void PayrollData::reopenBonusInclusion()
{
    // Skipped without a connection, and while a KnownBono14Sums is active, so batch work does not
    // reload the panel line by line.
    if (!db().isOpen() || m_knownSums)
        return;
    qincbono14.close();
    // With no current line, employee 0 is bound.
    const int employee = DPla.isOpen() && !DPla.isEmpty() ? integer(DPla, "PERSONAL") : 0;
    qincbono14.setParams({{QStringLiteral("personal"), employee},
                          {QStringLiteral("pfe"), dateParam(bonusPeriodStart())},
                          {QStringLiteral("ufe"), dateParam(bonusPeriodEnd())}});
    qincbono14.open();
}

// ---------------------------------------------------------------------------------------------
// Employees and the salary book

void PayrollData::openEmployees(const QDate &fact)
{
    // FACT is the reference date for each employee's DIF.
    Pers2.close();
    Pers2.setParam(QStringLiteral("FACT"), dateParam(fact));
    Pers2.open();
}

void PayrollData::openDepartmentEmployees(int department, const QDate &fact)
{
    pers4.close();
    pers4.setParams({{QStringLiteral("depto"), department}, {QStringLiteral("FACT"), dateParam(fact)}});
    pers4.open();
}

// Numbers the employee's lines for the year from 1 up to linesPerPage and starts again, so with 3
// per page, seven lines get 1,2,3,1,2,3,1. With linesPerPage ≤ 0, every line gets 1.
int PayrollData::numberSalaryBookLines(int employee, int year, int linesPerPage)
{
    qsellinea.close();
    qsellinea.setParams({{QStringLiteral("codemp"), employee}, {QStringLiteral("anio"), year}});
    qsellinea.open();
    // All the updates commit together after the loop.
    Transaction transaction(db());
    int counter = 0;
    for (qsellinea.first(); !qsellinea.eof(); qsellinea.next()) {
        ++counter;
        if (counter > linesPerPage)
            counter = 1;
        // Runs qupdlinea's text directly, one row per line.
        Dataset::exec(db(), qupdlinea.sql(),
                      {{QStringLiteral("linea"), counter},
                       {QStringLiteral("detplaid"), qsellinea.value(QStringLiteral("DETPLAID"))}});
    }
    transaction.commit();
    // Read before close: the number of lines numbered.
    const int lines = qsellinea.recordCount();
    qsellinea.close();
    return lines;
}

// ---------------------------------------------------------------------------------------------

PayrollData &Payroll()
{
    // Fails when Datos1 is missing, or when no PayrollData has been attached to it.
    if (!Datos1)
        throw UserError(QStringLiteral("El módulo de datos no está disponible"));
    if (PayrollData *payroll = Datos1->module<PayrollData>())
        return *payroll;
    // The program's start-up attaches it (payroll_module.h); a data module made any other
    // way would run without the rules the programs run.
    throw UserError(QStringLiteral("El módulo de planillas no está instalado"));
}
