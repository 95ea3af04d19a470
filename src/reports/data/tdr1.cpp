/*
 * Holds the session's report queries and drives every print. The constructor marks each query
 * read-only, binds it to the connection if one is open, registers it with Datos1, adds the
 * template functions letras, centavos and mes, and makes itself dr1. A print reloads the company
 * data, reopens its query with new parameters, binds all queries to the engine under their
 * template names, loads the template and hands it to the presenter.
 */
#include "reports/data/tdr1.h"

#include "payroll/calc/money4.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QDir>

Tdr1 *dr1 = nullptr;

Tdr1 &reportModule()
{
    if (!dr1)
        throw UserError(QStringLiteral("No hay conexión con la base de datos ..."));
    return *dr1;
}

namespace {

// Function-local static, empty until set; each module copies it at construction, so
// setDefaultPresenter affects only modules created afterwards.
Tdr1::Presenter &defaultPresenter()
{
    static Tdr1::Presenter presenter;
    return presenter;
}

// An invalid date goes to the query as a typed null QDate, so SQL receives NULL rather than a
// date.
QVariant dateParam(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}


} // namespace

Tdr1::Tdr1(TDatos1 &datos, ReportTexts texts, QObject *parent)
    : QObject(parent), m_datos(datos), m_texts(std::move(texts)), m_presenter(defaultPresenter())
{
    setupQueries();
    setupCalcFields();
    setupPersonnelQueries();
    for (Dataset *ds : {&qrpla1, &qrpla2, &qrpladep, &qrplapts, &qrecibo, &qplabono14, &qbasebono, &qlsenc, &qlslibro,
                        &qpers, &qhsalarial, &qlperactivo, &qperxdepto, &qperxpuesto, &qlcump, &qlperinactivo,
                        &qcajaahorro, &qcajapla, &qing, &repmarcaje, &qingrango, &qdat}) {
        ds->setReadOnly(true);
        if (m_datos.isConnected())
            ds->setDatabase(m_datos.c());
        m_datos.addDataset(ds);
    }
    rpt.addFunction(QStringLiteral("letras"), [this](const QVariantList &args) -> QVariant {
        // Without an amountInWords routine the template gets an empty string.
        return m_texts.amountInWords ? m_texts.amountInWords(reportNumber(args.value(0))) : QString();
    });
    // An amount to cents, halves to even, as the payroll stores its results: the templates show
    // a quota plus its adjustment this way, so each row's figures add up to the row's totals.
    rpt.addFunction(QStringLiteral("centavos"), [](const QVariantList &args) -> QVariant {
        return PayrollCalc::R2(PayrollCalc::R4(reportNumber(args.value(0))));
    });
    rpt.addFunction(QStringLiteral("mes"), [this](const QVariantList &args) -> QVariant {
        // The argument is truncated to int before the name is looked up.
        return monthName(int(reportNumber(args.value(0))));
    });
    // Set last, once every query and template function is in place.
    dr1 = this;
}

Tdr1::~Tdr1()
{
    // Only the current module clears dr1, so destroying an older module leaves a newer one
    // reachable.
    if (dr1 == this)
        dr1 = nullptr;
}

void Tdr1::setDefaultPresenter(Presenter presenter)
{
    defaultPresenter() = std::move(presenter);
}

QString Tdr1::monthName(int month) const
{
    const QString name = m_texts.monthName ? m_texts.monthName(month) : QString();
    // Only the first letter is upper-cased; an empty name, or no routine, gives an empty string.
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

QString Tdr1::templatePath(const QString &file) const
{
    // Example: a start folder /x gives /x/reportes/planillaf1.xml; with no start folder the
    // current directory is used.
    const QString folder = m_datos.DirectorioArranque.isEmpty() ? QDir::currentPath() : m_datos.DirectorioArranque;
    return QDir(folder).filePath(QStringLiteral("reportes/") + file);
}

Dataset *Tdr1::datasetNamed(const QString &name)
{
    return rpt.dataset(name);
}

void Tdr1::pCargarDatos()
{
    // Closing then opening reruns the query, so the next report reads current company data.
    qdat.close();
    qdat.open();
}

void Tdr1::show(Dataset &query, const QVariantMap &params, const QString &templateFile, const QString &title)
{
    pCargarDatos();
    // Closed before setParams so the next open runs with the new parameters.
    query.close();
    query.setParams(params);
    query.open();
    // Every query under its template name: a template may read any of them.
    rpt.clearDatasets();
    // The list is rebuilt after clearDatasets, so queries this print did not reopen are still
    // bound with whatever they last held.
    const std::pair<const char *, Dataset *> names[] = {
        {"PlanillaF1", &qrpla1},          {"PlanillaF2", &qrpla2},
        {"PlanillaFDep", &qrpladep},      {"PlanillaFPts", &qrplapts},
        {"Recibo1", &qrecibo},            {"PlanillaBA", &qplabono14},
        {"qBaseCalculo", &qbasebono},     {"LibroSalariosEncabezado", &qlsenc},
        {"LibroSalarios1", &qlslibro},    {"FichaPersonal", &qpers},
        {"PlanillaFH", &qhsalarial},      {"PersonalActivo", &qlperactivo},
        {"PersonalActivoxDepto", &qperxdepto}, {"PersonalActivoxPuesto", &qperxpuesto},
        {"ListaCumpleaneros", &qlcump},   {"PersonalInactivo", &qlperinactivo},
        {"CajaAhorro", &qcajaahorro},     {"CajaAhorroPlanilla", &qcajapla},
        {"RegistroDeIngresos1", &qing},
        {"marcaje1", &repmarcaje},        {"IngresosRangoHoras", &qingrango},
        {"datos", &qdat}};
    for (const auto &[name, ds] : names)
        rpt.addDataset(QString::fromLatin1(name), ds);
    // A load that throws stops here, before the presenter, with the query left open.
    rpt.load(templatePath(templateFile));
    present(title);
}

void Tdr1::present(const QString &title)
{
    // An empty presenter is refused as a UserError rather than called.
    if (!m_presenter)
        throw UserError(QStringLiteral("No hay vista previa disponible en este programa."));
    m_presenter(*this, title);
}

void Tdr1::print_planilla1(int idpla)
{
    show(qrpla1, {{QStringLiteral("idpla"), idpla}}, QStringLiteral("planillaf1.xml"), QStringLiteral("Planilla"));
}

void Tdr1::print_planilla2(int idpla)
{
    // Same query as print_planilla1, read by a different template.
    show(qrpla1, {{QStringLiteral("idpla"), idpla}}, QStringLiteral("planillaf2.xml"), QStringLiteral("Planilla"));
}

void Tdr1::print_planilla3(int idpla)
{
    show(qrpla2, {{QStringLiteral("idpla"), idpla}}, QStringLiteral("planillaf3.xml"), QStringLiteral("Planilla por puesto"));
}

void Tdr1::print_planillaDep(int idpla)
{
    show(qrpladep, {{QStringLiteral("idpla"), idpla}}, QStringLiteral("planillafdep.xml"),
         QStringLiteral("Planilla por departamento"));
}

void Tdr1::print_planillaPts(int idpla)
{
    show(qrplapts, {{QStringLiteral("idpla"), idpla}}, QStringLiteral("planillafpts.xml"), QStringLiteral("Planilla por puesto"));
}

void Tdr1::print_planilla_bono14(int idpla)
{
    show(qplabono14, {{QStringLiteral("idpla"), idpla}}, QStringLiteral("rptPlanillaBono14.xml"),
         QStringLiteral("Planilla de Bono 14"));
}

void Tdr1::print_base_caculo_bono14(int idpla, int anio, const QDate &inicio, const QDate &fin)
{
    show(qbasebono,
         {{QStringLiteral("idpla"), idpla}, {QStringLiteral("anio"), anio}, {QStringLiteral("inicio"), dateParam(inicio)},
          {QStringLiteral("fin"), dateParam(fin)}},
         QStringLiteral("rptBaseCalculoBono14.xml"), QStringLiteral("Base de cálculo del Bono 14"));
}

void Tdr1::print_Recibo1(int idpla, int primero, int ultimo)
{
    // Passing allLines as ultimo reaches every line from primero on.
    show(qrecibo, {{QStringLiteral("idpla"), idpla}, {QStringLiteral("primero"), primero}, {QStringLiteral("ultimo"), ultimo}},
         QStringLiteral("recibo1.xml"), QStringLiteral("Recibos de pago"));
}


