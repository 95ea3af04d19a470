#include "payroll_data_helpers.h"

#include "payroll/data/payroll_operations.h"
#include "payroll/data/payroll_texts.h"
#include "store/db_connection.h"
#include "store/work_lock.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Two clerks on one payroll, a table locked by another session, a server connection lost in
// the middle of a generation: through the real pagora-cli, as workstations meet in an office.
class TestConcurrentWork : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void twoGenerationsAtOnceFillThePayrollOnce();
    void bulkWorkIsRefusedWhileAnotherHoldsThePayroll();
    void tableLockedByAnotherSessionEndsWithAMessage();
    void lostServerReportsTheLinesKept();
    void twoEditsOfOneLineKeepBoth_data();
    void twoEditsOfOneLineKeepBoth();

private:
    struct Run {
        int exitCode = -1;
        QString err;
    };
    QProcess *start(const QStringList &arguments, const QProcessEnvironment &env);
    static Run finish(QProcess *p);
    Run cli(const QStringList &arguments, const QProcessEnvironment &env);
    QStringList payrollCommand(const QString &command, int idpla) const;
    int lines(int idpla) const;

    QString m_program;
    QTemporaryDir m_temp;
    QProcessEnvironment m_env;
    std::unique_ptr<TestCompany> m_company;
    int m_employees = 0;
};

void TestConcurrentWork::initTestCase()
{
    // The tests sit in <build>/tests, the programs in <build>/bin.
    m_program = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pagora-cli");
    QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program + QStringLiteral(" is not built")));
    QVERIFY(m_temp.isValid());
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("PAGORA_CLAVE"), QStringLiteral("clave"));

    m_company = std::make_unique<TestCompany>();
    m_company->addUser(QStringLiteral("CAPT"), QStringLiteral("clave"), false, {7, 8});
    m_company->addUser(QStringLiteral("ANA"), QStringLiteral("clave"), false, {7, 8});
    m_company->addUser(QStringLiteral("JEFE"), QStringLiteral("clave"), false, {7, 8, 12, 19});
    const int department = m_company->addDepartment(QStringLiteral("Bodega"));
    for (m_employees = 0; m_employees < 120; ++m_employees)
        m_company->addEmployee({{QStringLiteral("DEPTO"), department},
                                {QStringLiteral("nombres"), QStringLiteral("Empleado %1").arg(m_employees, 3, 10, QLatin1Char('0'))}});
}

void TestConcurrentWork::cleanupTestCase() { m_company.reset(); }

QProcess *TestConcurrentWork::start(const QStringList &arguments, const QProcessEnvironment &env)
{
    auto *p = new QProcess(this);
    p->setProcessEnvironment(env);
    p->setStandardInputFile(QProcess::nullDevice());
    p->start(m_program, arguments);
    return p;
}

TestConcurrentWork::Run TestConcurrentWork::finish(QProcess *p)
{
    // A guard against a hang, not a measure of speed.
    if (!p->waitForFinished(180000))
        p->kill();
    const Run r{p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1, QString::fromUtf8(p->readAllStandardError()).trimmed()};
    p->deleteLater();
    return r;
}

TestConcurrentWork::Run TestConcurrentWork::cli(const QStringList &arguments, const QProcessEnvironment &env)
{
    return finish(start(arguments, env));
}

QStringList TestConcurrentWork::payrollCommand(const QString &command, int idpla) const
{
    const ConnectionSettings s = m_company->settings();
    return {QStringLiteral("planilla"), command,           QStringLiteral("--servidor"), s.host,
            QStringLiteral("--puerto"), QString::number(s.port), QStringLiteral("--base"), s.database,
            QStringLiteral("--usuario"), QStringLiteral("CAPT"),  QStringLiteral("--planilla"), QString::number(idpla)};
}

int TestConcurrentWork::lines(int idpla) const
{
    return m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = :id"), {{QStringLiteral("id"), idpla}})
        .toInt();
}

void TestConcurrentWork::twoGenerationsAtOnceFillThePayrollOnce()
{
    // A few rounds: the two programs do not always meet in the same place.
    for (int round = 0; round < 3; ++round) {
        const int id = m_company->addPayroll();
        QStringList arguments = payrollCommand(QStringLiteral("generar"), id);
        arguments << QStringLiteral("--mensual");
        QProcess *first = start(arguments, m_env);
        QProcess *second = start(arguments, m_env);
        const QList<Run> runs{finish(first), finish(second)};

        QCOMPARE(runs[0].exitCode + runs[1].exitCode, 1);
        const Run &refused = runs[0].exitCode == 1 ? runs[0] : runs[1];
        // Refused while the other works, or after it has finished: never a second set of lines.
        QVERIFY2(refused.err == PayrollTexts::payrollBusy.arg(QStringLiteral("CAPT"))
                     || refused.err == PayrollTexts::linesAlreadyEntered,
                 qPrintable(refused.err));
        QCOMPARE(lines(id), m_employees);
        QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(DISTINCT PERSONAL) FROM detpla WHERE PLAID = :id"),
                                   {{QStringLiteral("id"), id}})
                     .toInt(),
                 m_employees);
    }
}

void TestConcurrentWork::bulkWorkIsRefusedWhileAnotherHoldsThePayroll()
{
    const int id = m_company->addPayroll();
    QStringList generate = payrollCommand(QStringLiteral("generar"), id);
    generate << QStringLiteral("--mensual");
    {
        // ANA's workstation is generating this payroll.
        WorkLock held(m_company->db(), QStringLiteral("pla:%1").arg(id), QStringLiteral("ANA"), QStringLiteral("%1"));
        const QString busy = PayrollTexts::payrollBusy.arg(QStringLiteral("ANA"));
        // Closing, signing or deleting it half-way would leave history with part of its lines.
        auto asChief = [this, id](const QString &command) {
            return payrollCommand(command, id).replaceInStrings(QStringLiteral("CAPT"), QStringLiteral("JEFE"));
        };
        for (const QStringList &arguments : {generate, payrollCommand(QStringLiteral("actualizar"), id),
                                             payrollCommand(QStringLiteral("eliminar-recibos"), id) << QStringLiteral("--todos"),
                                             asChief(QStringLiteral("historica")),
                                             asChief(QStringLiteral("firmar")) << QStringLiteral("--como") << QStringLiteral("gerencia")}) {
            const Run r = cli(arguments, m_env);
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(r.err, busy);
        }
        QCOMPARE(lines(id), 0);
        QCOMPARE(m_company->scalar(QStringLiteral("SELECT CONCAT(Operado, '|', COALESCE(aprobado, ''))"
                                                  " FROM pla WHERE IDPLA = :id"), {{QStringLiteral("id"), id}}).toString(),
                 QStringLiteral("0|"));

        // The same connection may take its own lock again; another connection may not.
        WorkLock again(m_company->db(), QStringLiteral("pla:%1").arg(id), QStringLiteral("ANA"), QStringLiteral("%1"));
    }
    // Released: the next clerk works.
    const Run r = cli(generate, m_env);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(lines(id), m_employees);
}

void TestConcurrentWork::tableLockedByAnotherSessionEndsWithAMessage()
{
    const int id = m_company->addPayroll();
    QFile settings(m_temp.filePath(QStringLiteral("pagora.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[servidor]\nespera_bloqueo=2\nlectura=30\nescritura=30\n");
    settings.close();
    QProcessEnvironment env = m_env;
    env.insert(QStringLiteral("PAGORA_AJUSTES"), settings.fileName());

    m_company->exec(QStringLiteral("LOCK TABLES detpla WRITE"));
    QStringList arguments = payrollCommand(QStringLiteral("generar"), id);
    arguments << QStringLiteral("--mensual");
    const Run r = cli(arguments, env);
    m_company->exec(QStringLiteral("UNLOCK TABLES"));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(DbConnection::lockedText()), qPrintable(r.err));
    QCOMPARE(lines(id), 0);

    // A settings file named but missing is an error, not a silent default.
    env.insert(QStringLiteral("PAGORA_AJUSTES"), m_temp.filePath(QStringLiteral("no-existe.ini")));
    const Run missing = cli(payrollCommand(QStringLiteral("lineas"), id), env);
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(QStringLiteral("No se puede leer el archivo de ajustes")), qPrintable(missing.err));
}

void TestConcurrentWork::lostServerReportsTheLinesKept()
{
    // More employees than one save transaction holds, then a lost connection: the lines whose
    // commit the server confirmed are kept and counted, and no other line is.
    PayrollFixture f;
    const int big = f.company().addDepartment(QStringLiteral("Grande"));
    const int small = f.company().addDepartment(QStringLiteral("Pequeño"));
    for (int i = 0; i < 260; ++i)
        f.company().addEmployee({{QStringLiteral("DEPTO"), big}});
    f.company().addEmployee({{QStringLiteral("DEPTO"), small}});
    PayrollData &p = f.payroll();
    const int id = PayrollOps::createPayroll(p, QStringLiteral("SALARIOS"));
    QSqlQuery q(p.db());
    QVERIFY(q.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q.next());
    const qlonglong connection = q.value(0).toLongLong();

    QString error;
    try {
        PayrollOps::generateLines(p, PayrollOps::GenerationMode::Month, {{big, QString(), true}, {small, QString(), true}},
                                  [&](const ProgressStep &step) {
                                      if (step.done == 1)
                                          f.company().exec(QStringLiteral("KILL CONNECTION %1").arg(connection));
                                  });
    } catch (const UserError &e) {
        error = e.message();
    }
    QVERIFY2(error.startsWith(PayrollTexts::keptBeforeError.arg(250).arg(QString())), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("Se perdió la conexión")), qPrintable(error));
    QCOMPARE(f.company().scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = %1").arg(id)).toInt(), 250);
}

// Two commands that read a line before either writes (a third session holds it meanwhile) both
// keep their change, and the stored totals count both: a save reads the line again under its
// lock, so "Actualizar" afterwards finds nothing to change.
void TestConcurrentWork::twoEditsOfOneLineKeepBoth_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::newRow("other income and an advance") << QStringList{QStringLiteral("editar-recibo"), QStringLiteral("iOtrosIng=100")}
                                                 << QStringList{QStringLiteral("editar-recibo"), QStringLiteral("eAnticipos=50")};
    QTest::newRow("overtime during the quota correction")
        << QStringList{QStringLiteral("editar-recibo"), QStringLiteral("HorasExtras=5")}
        << QStringList{QStringLiteral("ajustar"), QStringLiteral("--cuota"), QStringLiteral("lab")};
}

void TestConcurrentWork::twoEditsOfOneLineKeepBoth()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    const int id = m_company->addPayroll();
    QStringList generate = payrollCommand(QStringLiteral("generar"), id);
    generate << QStringLiteral("--mensual");
    QCOMPARE(cli(generate, m_env).exitCode, 0);
    // Salaries whose labour quotas leave cents for the correction to spread (48.31497 each).
    m_company->exec(QStringLiteral("UPDATE detpla SET iBase = 1000.31 WHERE PLAID = %1").arg(id));
    QCOMPARE(cli(payrollCommand(QStringLiteral("actualizar"), id), m_env).exitCode, 0);
    const int line = m_company->scalar(QStringLiteral("SELECT MIN(DETPLAID) FROM detpla WHERE PLAID = :id"), {{QStringLiteral("id"), id}})
                         .toInt();
    auto command = [&](QStringList words) {
        QStringList arguments = payrollCommand(words.takeFirst(), id);
        if (arguments.contains(QStringLiteral("editar-recibo")))
            arguments << QStringLiteral("--recibo") << QString::number(line);
        return arguments + words;
    };

    // Another session holds every line of the payroll while both commands read it.
    const QString holder = DbConnection::uniqueName(QStringLiteral("holder"));
    DbConnection::open(m_company->settings(), holder);
    {
        QSqlDatabase db = QSqlDatabase::database(holder);
        QVERIFY(db.transaction());
        QSqlQuery hold(db);
        QVERIFY(hold.exec(QStringLiteral("SELECT DETPLAID FROM detpla WHERE PLAID = %1 FOR UPDATE").arg(id)));
        QProcess *a = start(command(first), m_env);
        QProcess *b = start(command(second), m_env);
        QTest::qWait(2500);   // both have read the line and wait for its lock
        QVERIFY(db.commit());
        const Run ra = finish(a), rb = finish(b);
        QVERIFY2(ra.exitCode == 0, qPrintable(ra.err));
        QVERIFY2(rb.exitCode == 0, qPrintable(rb.err));
    }
    DbConnection::close(holder);

    const QString stored = QStringLiteral("SELECT CONCAT_WS('|', iOtrosIng, eAnticipos, HorasExtras, oExtra, Devengado, Deducido, onet, aLab)"
                                          " FROM detpla WHERE DETPLAID = :id");
    if (second.first() == u"ajustar")   // the correction gave this line its cent
        QVERIFY(m_company->scalar(QStringLiteral("SELECT aLab FROM detpla WHERE DETPLAID = :id"), {{QStringLiteral("id"), line}}).toDouble() != 0);
    const QString before = m_company->scalar(stored, {{QStringLiteral("id"), line}}).toString();
    // Both changes are there: other income, advance, overtime hours.
    const QStringList parts = before.split(QLatin1Char('|'));
    for (const QStringList &words : {first, second})
        if (words.first() == u"editar-recibo") {
            const QString column = words.last().section(QLatin1Char('='), 0, 0), value = words.last().section(QLatin1Char('='), 1);
            const int at = column == u"iOtrosIng" ? 0 : column == u"eAnticipos" ? 1 : 2;
            QCOMPARE(parts.value(at), value);
        }
    // Computed once more from what is stored, nothing moves: the totals counted both changes.
    QCOMPARE(cli(payrollCommand(QStringLiteral("actualizar"), id), m_env).exitCode, 0);
    QCOMPARE(m_company->scalar(stored, {{QStringLiteral("id"), line}}).toString(), before);
}

QTEST_MAIN(TestConcurrentWork)
#include "tst_concurrent_work.moc"
