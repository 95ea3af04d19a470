/*
 * Builds the shared payroll test fixture and reads stored payroll lines back from the database.
 * The fixture constructor creates a test company with seven program users, connects a fresh data
 * module to that company's settings and signs in as ADMIN, so each fixture starts with an
 * administrator session. The destructor releases the module before the company. storedLine fetches
 * one detpla row as a column-name map, storedInputs turns that map into calculation inputs, and
 * storedResults pairs a computed save's values with their column names so tests can check them
 * against storedLine.
 */
#include "payroll_data_helpers.h"

#include "data_startup.h"

#include "store/user_error.h"

#include <QSqlQuery>
#include <QSqlRecord>

PayrollFixture::PayrollFixture()
{
    m_company = std::make_unique<TestCompany>();
    m_company->addUser(QStringLiteral("ADMIN"), QStringLiteral("x"), true);
    // The braced lists are the rights numbers each user holds, matching the table in the header's
    // signInAs comment.
    m_company->addUser(QStringLiteral("CAPT"), QStringLiteral("x"), false, {7, 8});
    m_company->addUser(QStringLiteral("LECT"), QStringLiteral("x"), false, {7});
    m_company->addUser(QStringLiteral("GER"), QStringLiteral("x"), false, {7, 12});
    m_company->addUser(QStringLiteral("CONT"), QStringLiteral("x"), false, {7, 11});
    m_company->addUser(QStringLiteral("AUD"), QStringLiteral("x"), false, {7, 13});
    m_company->addUser(QStringLiteral("HIST"), QStringLiteral("x"), false, {7, 8, 19});
    // The data module is created after all users exist, and signInAs at the end goes through it,
    // so it must be connected first.
    m_datos = DataStartup::createDatos1();
    m_datos->connect(m_company->settings());
    signInAs(QStringLiteral("ADMIN"));
}

PayrollFixture::~PayrollFixture()
{
    // The data module goes first, while the company database it is connected to still exists.
    m_datos.reset();
    m_company.reset();
}

void PayrollFixture::signInAs(const QString &code)
{
    // A code that loadSEG rejects raises UserError naming that code, so a mistyped user fails the
    // test at once.
    if (!m_datos->loadSEG(code))
        throw UserError(QStringLiteral("test user %1 missing").arg(code));
}

QVariantMap PayrollFixture::storedLine(int detplaid) const { return ::storedLine(m_datos->c(), detplaid); }

PayrollCalc::PayrollLineInputs PayrollFixture::storedInputs(int detplaid) const
{
    return ::storedInputs(m_datos->c(), detplaid);
}

QVariantMap storedLine(const QSqlDatabase &db, int detplaid)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT * FROM detpla WHERE DETPLAID = ?"));
    q.addBindValue(detplaid);
    QVariantMap row;
    // If the query fails or no row has that DETPLAID, the map stays empty and every later lookup
    // returns a null QVariant.
    if (q.exec() && q.next())
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i), q.value(i));
    return row;
}

PayrollCalc::PayrollLineInputs storedInputs(const QSqlDatabase &db, int detplaid)
{
    const QVariantMap r = storedLine(db, detplaid);
    auto d = [&r](const char *name) { return r.value(QLatin1String(name)).toDouble(); };
    PayrollCalc::PayrollLineInputs in;
    in.iBase = d("iBase");
    in.PerBase = d("PerBase");
    in.PerTrab = d("PerTrab");
    in.FactorBase = r.value(QStringLiteral("FactorBase")).toInt();
    in.FactorTrabajo = r.value(QStringLiteral("FactorTrabajo")).toInt();
    in.HorasExtras = r.value(QStringLiteral("HorasExtras")).toInt();
    in.iVacaciones = d("iVacaciones");
    in.iAguinaldo = d("iAguinaldo");
    in.iBonifi = d("iBonifi");
    in.iOtrosIng = d("iOtrosIng");
    in.iBono14 = d("iBono14");
    in.iOtBonifi = d("iOtBonifi");
    in.eAnticipos = d("eAnticipos");
    in.ePrestamos = d("ePrestamos");
    in.eDescLey = d("eDescLey");
    in.eDescCol = d("eDescCol");
    in.eDescCamp = d("eDescCamp");
    in.Caja_Ahorro = d("Caja_Ahorro");
    in.aLab = d("aLab");
    in.aPat = d("aPat");
    in.aIrtra = d("aIrtra");
    in.aIntecap = d("aIntecap");
    // Only a stored 1 means manual calculation; 0, NULL or any other number gives false.
    in.CalculoManual = r.value(QStringLiteral("CalculoManual")).toInt() == 1;
    in.pIgss = d("pIgss");
    in.pIrtra = d("pIrtra");
    in.pIntecap = d("pIntecap");
    in.Nota = r.value(QStringLiteral("Nota")).toString();
    in.oLab = d("oLab");
    in.Igss = d("Igss");
    in.Irtra = d("Irtra");
    in.Intecap = d("Intecap");
    return in;
}

QList<std::pair<QString, double>> storedResults(const PayrollCalc::PayrollLineSave &save)
{
    const PayrollCalc::PayrollLineResult &r = save.result;
    // Eleven entries come from save.result; the last two, iBonifi and iBono14, come from
    // save.inputs instead.
    return {{QStringLiteral("oOrdi"), r.oOrdi},         {QStringLiteral("oExtra"), r.oExtra},
            {QStringLiteral("oBruto"), r.oBruto},       {QStringLiteral("oLab"), r.oLab},
            {QStringLiteral("Igss"), r.Igss},           {QStringLiteral("Irtra"), r.Irtra},
            {QStringLiteral("Intecap"), r.Intecap},     {QStringLiteral("oPat"), r.oPat},
            {QStringLiteral("Devengado"), r.Devengado}, {QStringLiteral("Deducido"), r.Deducido},
            {QStringLiteral("onet"), r.onet},           {QStringLiteral("iBonifi"), save.inputs.iBonifi},
            {QStringLiteral("iBono14"), save.inputs.iBono14}};
}
