#include "program_fixture.h"
#include "test_company.h"
#include "typed_dates.h"

#include "payroll/data/payroll_commands.h"
#include "payroll/data/payroll_texts.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QtTest>

#include <memory>

// "pagora-cli planilla ...", run in this process against a company database.
class TestDataCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void badCommandLines_data();
    void badCommandLines();
    void wrongPasswordIsRefused();
    void payrollFromStartToHistory();
    void badLineValuesChangeNothing_data();
    void badLineValuesChangeNothing();
    void typedDatesOfANewPayroll();

private:
    // Runs one command as this user; out and err collect the lines written.
    int run(const QString &user, QStringList arguments);

    std::unique_ptr<TestCompany> m_company;
    int m_department = 0;
    int m_retired = 0;
    QStringList m_out, m_err;
};

void TestDataCommands::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    m_company->addUser(QStringLiteral("CAPT"), QStringLiteral("clave"), false, {7, 8, 19});
    m_company->addUser(QStringLiteral("GER"), QStringLiteral("clave"), false, {7, 12});
    m_company->addUser(QStringLiteral("SINPERMISO"), QStringLiteral("clave"), false, {});
    m_department = m_company->addDepartment(QStringLiteral("Ventas"));
    m_company->addEmployee({{QStringLiteral("DEPTO"), m_department}, {QStringLiteral("nombres"), QStringLiteral("Ortiz, Eva")}});
    m_company->addEmployee({{QStringLiteral("DEPTO"), m_department}, {QStringLiteral("nombres"), QStringLiteral("Luna, Max")},
                            {QStringLiteral("Sueldos"), 4000.0}});
    m_retired = m_company->addEmployee({{QStringLiteral("DEPTO"), m_department}, {QStringLiteral("Laborando"), 0}});
    m_company->addEmployee({{QStringLiteral("DEPTO"), m_company->addDepartment(QStringLiteral("Otro"))}});
    qputenv("PAGORA_CLAVE", "clave");
}

void TestDataCommands::cleanupTestCase()
{
    qunsetenv("PAGORA_CLAVE");
    m_company.reset();
}

int TestDataCommands::run(const QString &user, QStringList arguments)
{
    m_out.clear();
    m_err.clear();
    const ConnectionSettings s = m_company->settings();
    arguments << QStringLiteral("--servidor") << s.host << QStringLiteral("--puerto") << QString::number(s.port)
              << QStringLiteral("--base") << s.database << QStringLiteral("--usuario") << user;
    PayrollCommands::Io io;
    io.out = [this](const QString &line) { m_out << line; };
    io.err = [this](const QString &line) { m_err << line; };
    io.askPassword = [](const QString &) -> QString { throw UserError(QStringLiteral("sin terminal")); };
    // As pagora-cli runs it: the data module of the start-up, for this one command.
    const auto datos1 = DataStartup::createDatos1();
    return PayrollCommands::run(arguments, io);
}

void TestDataCommands::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("borrar-todo")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("lineas"), QStringLiteral("--planilla"),
                                                   QStringLiteral("1"), QStringLiteral("--color")};
    QTest::newRow("missing payroll") << QStringList{QStringLiteral("lineas")};
    QTest::newRow("no mode") << QStringList{QStringLiteral("generar"), QStringLiteral("--planilla"), QStringLiteral("1")};
    QTest::newRow("field not an input")
        << QStringList{QStringLiteral("editar-recibo"), QStringLiteral("--planilla"), QStringLiteral("1"),
                       QStringLiteral("--recibo"), QStringLiteral("1"), QStringLiteral("onet=5")};
}

void TestDataCommands::badCommandLines()
{
    QFETCH(QStringList, arguments);
    const int id = m_company->addPayroll();
    for (QString &a : arguments)
        if (a == u"1")
            a = QString::number(id);
    QCOMPARE(run(QStringLiteral("CAPT"), arguments), 2);
    QCOMPARE(m_err.size(), 1);
}

void TestDataCommands::wrongPasswordIsRefused()
{
    qputenv("PAGORA_CLAVE", "otra");
    const int code = run(QStringLiteral("CAPT"), {QStringLiteral("buscar")});
    qputenv("PAGORA_CLAVE", "clave");
    QCOMPARE(code, 1);
    QCOMPARE(m_err, QStringList{QStringLiteral("CREDENCIALES INVÁLIDAS O USUARIO INACTIVO ...")});
    QCOMPARE(run(QStringLiteral("SINPERMISO"), {QStringLiteral("buscar")}), 1);
    QCOMPARE(m_err, QStringList{TDatos1::rightsRefusal()});
}

void TestDataCommands::payrollFromStartToHistory()
{
    QCOMPARE(run(QStringLiteral("CAPT"), {QStringLiteral("crear"), QStringLiteral("--fecha"), QStringLiteral("2031-05-31"),
                                          QStringLiteral("--titulo"), QStringLiteral("Mayo, 2031")}),
             0);
    QCOMPARE(m_out.size(), 1);
    const QString id = m_out.first();
    QVERIFY(id.toInt() > 0);
    const QStringList payroll{QStringLiteral("--planilla"), id};

    QCOMPARE(run(QStringLiteral("CAPT"), {QStringLiteral("buscar"), QStringLiteral("--anio"), QStringLiteral("2031")}), 0);
    QCOMPARE(m_out, (QStringList{QStringLiteral("IDPLA,FECHA,CATEGORIA,TITULO,ESTADO"),
                                 id + QStringLiteral(",2031-05-31,SALARIOS,\"Mayo, 2031\",EN EDICION")}));

    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("generar"), QStringLiteral("--mensual"),
                                                     QStringLiteral("--deptos"), QString::number(m_department)}
                                             + payroll),
             0);
    QCOMPARE(m_out, QStringList{QStringLiteral("Recibos generados: 2")});

    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("agregar-recibo"), QStringLiteral("--empleado"),
                                                     QString::number(m_retired)}
                                             + payroll),
             1);
    QVERIFY(m_err.first().startsWith(PayrollTexts::notWorkingQuestion));
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("agregar-recibo"), QStringLiteral("--empleado"),
                                                     QString::number(m_retired), QStringLiteral("--incluir-retirado")}
                                             + payroll),
             0);
    const QString retiredLine = m_out.first();

    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("editar-recibo"), QStringLiteral("--recibo"),
                                                     retiredLine, QStringLiteral("horasextras=10"),
                                                     QStringLiteral("ePrestamos=100.5")}
                                             + payroll),
             0);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT oExtra FROM detpla WHERE DETPLAID = :id"),
                               {{QStringLiteral("id"), retiredLine}}).toDouble(),
             187.5);

    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("actualizar")} + payroll), 0);
    QCOMPARE(m_out, QStringList{QStringLiteral("Recibos actualizados: 3")});

    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("lineas")} + payroll), 0);
    QCOMPARE(m_out.size(), 4);
    const QStringList header = m_out.first().split(QLatin1Char(','));
    const int name = header.indexOf(QStringLiteral("bPersonal"));
    const int net = header.indexOf(QStringLiteral("onet"));
    QVERIFY(name >= 0 && net >= 0);
    // Lines by employee name; the name's comma is quoted.
    QVERIFY(m_out[1].contains(QStringLiteral("\"Luna, Max\"")));
    QVERIFY(m_out[2].contains(QStringLiteral("\"Ortiz, Eva\"")));

    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("eliminar-recibos"), QStringLiteral("--recibos"),
                                                     retiredLine}
                                             + payroll),
             0);
    QCOMPARE(m_out, QStringList{QStringLiteral("Recibos eliminados: 1")});

    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("firmar"), QStringLiteral("--como"),
                                                     QStringLiteral("gerencia")}
                                             + payroll),
             1);
    QCOMPARE(m_err, QStringList{PayrollTexts::noSignRight});
    QCOMPARE(run(QStringLiteral("GER"), QStringList{QStringLiteral("firmar"), QStringLiteral("--como"),
                                                    QStringLiteral("gerencia")}
                                            + payroll),
             0);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT aprobado FROM pla WHERE IDPLA = :id"),
                               {{QStringLiteral("id"), id}}).toString(),
             QStringLiteral("GER"));

    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("historica")} + payroll), 0);
    QCOMPARE(m_out, QStringList{QStringLiteral("Planilla %1: HISTORICA").arg(id)});
    QCOMPARE(run(QStringLiteral("CAPT"), QStringList{QStringLiteral("eliminar-recibos"), QStringLiteral("--todos")}
                                             + payroll),
             1);
    QCOMPARE(m_err, QStringList{PayrollTexts::historicalBulk});
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = :id"),
                               {{QStringLiteral("id"), id}}).toInt(),
             2);
}

void TestDataCommands::badLineValuesChangeNothing_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("refusal");   // part of the message
    QTest::newRow("1e15") << "iBase=1e15" << 1 << "Sueldo Base: \"1e15\" no es una cantidad válida";
    QTest::newRow("a quadrillion in digits") << "iBase=1000000000000000" << 1 << "El valor 1,000,000,000,000,000.00 de «Sueldo Base» está fuera del rango permitido";
    QTest::newRow("9e14 in digits") << "iBase=900000000000000" << 1 << "está fuera del rango";
    QTest::newRow("minus a quadrillion") << "iBase=-1000000000000000" << 1 << "está fuera del rango";
    QTest::newRow("misplaced comma") << "iBase=1,5" << 1 << "Sueldo Base: \"1,5\" tiene mal puesta la separación de miles";
    QTest::newRow("nan") << "iBase=nan" << 1 << "no es una cantidad válida";
    QTest::newRow("inf") << "iBase=inf" << 1 << "no es una cantidad válida";
    QTest::newRow("negative days") << "PerTrab=-5" << 1 << "Per/Dias Trabajados no puede ser negativo ...";
    QTest::newRow("negative advance") << "eAnticipos=-10" << 1 << "Anticipos no puede ser negativo ...";
    QTest::newRow("days beyond the base") << "PerTrab=40" << 1 << "Los días trabajados (40) son más que los días base (30) ... Use --forzar";
    QTest::newRow("negative net") << "ePrestamos=9000" << 1 << "El neto a recibir no puede ser negativo ... Use --forzar";
    QTest::newRow("manual switch 2") << "CalculoManual=2" << 1 << "Cálculo manual solo admite 0 (no) o 1 (sí) ...";
    QTest::newRow("no field name") << "=5" << 2 << "Falta el nombre del campo en «=5»";
    QTest::newRow("decimal hours") << "HorasExtras=1.5" << 1 << "Horas Extras Trab.: \"1.5\" no es un número entero válido.";
}

void TestDataCommands::badLineValuesChangeNothing()
{
    QFETCH(QString, assignment);
    QFETCH(int, exitCode);
    QFETCH(QString, refusal);
    const int payroll = m_company->addPayroll();
    const int line = m_company->addPayrollLine({{QStringLiteral("PLAID"), payroll},
                                                {QStringLiteral("iBase"), 3000.0}, {QStringLiteral("PerBase"), 30.0},
                                                {QStringLiteral("PerTrab"), 30.0}});
    const QString snapshot = QStringLiteral("SELECT CONCAT_WS('|', iBase, PerTrab, oOrdi, onet, CalculoManual, "
                                            "ePrestamos) FROM detpla WHERE DETPLAID = :id");
    const QVariantMap id{{QStringLiteral("id"), line}};
    const QVariant before = m_company->scalar(snapshot, id);
    const QStringList arguments{QStringLiteral("editar-recibo"), QStringLiteral("--planilla"), QString::number(payroll),
                                QStringLiteral("--recibo"), QString::number(line), assignment};
    QCOMPARE(run(QStringLiteral("CAPT"), arguments), exitCode);
    QCOMPARE(m_err.size(), 1);
    QVERIFY2(m_err.first().contains(refusal), qPrintable(m_err.first()));
    QVERIFY(m_out.isEmpty());
    QCOMPARE(m_company->scalar(snapshot, id), before);
    // What a clerk may confirm is saved with --forzar.
    if (refusal.contains(QStringLiteral("--forzar"))) {
        QCOMPARE(run(QStringLiteral("CAPT"), arguments + QStringList{QStringLiteral("--forzar")}), 0);
        QVERIFY(m_company->scalar(snapshot, id) != before);
    }
}

// The payroll date as typed on the command line: read as the windows read it.
void TestDataCommands::typedDatesOfANewPayroll()
{
    for (const TypedDate &c : typedDates()) {
        const int code = run(QStringLiteral("CAPT"), {QStringLiteral("crear"), QStringLiteral("--fecha"), c.typed});
        if (c.stored.isValid()) {
            QCOMPARE(code, 0);
            const QVariant fecha = m_company->scalar(QStringLiteral("SELECT FECHA FROM pla WHERE IDPLA = :id"),
                                                     {{QStringLiteral("id"), m_out.value(0).toInt()}});
            QCOMPARE(fecha.toDate(), c.stored);
            continue;
        }
        QCOMPARE(code, 2);
        QCOMPARE(m_err.size(), 1);
        QVERIFY2(m_err.first().contains(QStringLiteral("«%1»").arg(c.typed)), qPrintable(m_err.first()));
        QCOMPARE(m_err.first().contains(yearRangeText()), c.yearRefused);
    }
}

QTEST_GUILESS_MAIN(TestDataCommands)
#include "tst_data_commands.moc"
