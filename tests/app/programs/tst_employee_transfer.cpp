/*
 * Runs the pagora-cli "empleados" command as a separate process against a TestCompany database and
 * checks its exit code, its summary on standard output and its per-row refusals on standard error,
 * then reads the database directly to see what was really written. initTestCase builds one company
 * shared by every test: two departments, two positions, one existing employee and two users. State
 * carries over from test to test, so several tests delete or restore what they add or change, and
 * expected counts are always taken from employees() at the moment of use. run builds the full
 * command line and environment for each call, and writeFile puts input files in one temporary
 * directory that lives as long as the test object.
 */
#include "test_company.h"

#include "reports/engine/table_reader.h"
#include "store/scoped_connection.h"
#include "store/work_lock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// "pagora-cli empleados importar|exportar", run as the program it is, on a small company.
class TestEmployeeTransfer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void importGoodAndRefusedRows();
    void exportThenUpdateFromOurOwnFiles_data();
    void exportThenUpdateFromOurOwnFiles();
    void updateOfAnUnknownCode();
    void importWithoutTheRight();
    void oneImportAtATime();
    void badCommandLines_data();
    void badCommandLines();
    void refusalInALargeImport_data();
    void refusalInALargeImport();

private:
    // Output of one run; code stays -1 when the process did not end normally, for example after
    // being killed on timeout.
    struct Result {
        int code = -1;
        QString out, err;
    };
    Result run(const QString &user, const QStringList &arguments);
    QString writeFile(const QString &name, const QByteArray &bytes);
    // Counts pers through the test's own connection, independently of the program under test.
    int employees() const { return m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM pers")).toInt(); }

    std::unique_ptr<TestCompany> m_company;
    QTemporaryDir m_dir;
    // Identifiers handed back by TestCompany, written into CSV cells and compared with stored
    // columns.
    int m_ventas = 0, m_bodega = 0, m_jefe = 0, m_auxiliar = 0, m_existing = 0;
};

void TestEmployeeTransfer::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    m_ventas = m_company->addDepartment(QStringLiteral("Ventas"), 1);
    m_bodega = m_company->addDepartment(QStringLiteral("Bodega"), 2);
    m_jefe = m_company->addPosition(QStringLiteral("Jefe"), 1);
    m_auxiliar = m_company->addPosition(QStringLiteral("Auxiliar"), 2);
    // FechaIngreso and hora_entrada are checked again after the export and re-import round trip,
    // so they must keep these values.
    m_existing = m_company->addEmployee({{QStringLiteral("apellido"), QStringLiteral("Zapata")}, {QStringLiteral("nombre"), QStringLiteral("Ana")},
                                         {QStringLiteral("DEPTO"), m_ventas}, {QStringLiteral("PUESTO"), m_jefe},
                                         {QStringLiteral("PUESTOJEFE"), m_jefe}, {QStringLiteral("Sueldos"), 5000.0},
                                         {QStringLiteral("FechaIngreso"), QDate(2010, 1, 4).startOfDay()},
                                         {QStringLiteral("hora_entrada"), QTime(7, 30)}});
    // RRHH holds rights 14 and 15 and LECTOR only 14; importWithoutTheRight relies on that
    // difference, while exporting works for LECTOR.
    m_company->addUser(QStringLiteral("RRHH"), QStringLiteral("clave"), false, {14, 15});
    m_company->addUser(QStringLiteral("LECTOR"), QStringLiteral("clave"), false, {14});
}

void TestEmployeeTransfer::cleanupTestCase()
{
    m_company.reset();
}

TestEmployeeTransfer::Result TestEmployeeTransfer::run(const QString &user, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both users share the password "clave", so only --usuario changes between runs.
    env.insert(QStringLiteral("PAGORA_CLAVE"), QStringLiteral("clave"));
    p.setProcessEnvironment(env);
    // Any read from standard input gets end of file at once, so a prompt in the program cannot
    // wait for typing.
    p.setStandardInputFile(QProcess::nullDevice());
    const ConnectionSettings s = m_company->settings();
    // The program is looked for in a bin folder beside the test's own folder; "empleados" comes
    // first, then the test's arguments, then the connection options.
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pagora-cli"),
            QStringList{QStringLiteral("empleados")} + arguments
                + QStringList{QStringLiteral("--servidor"), s.host, QStringLiteral("--puerto"), QString::number(s.port),
                              QStringLiteral("--base"), m_company->name(), QStringLiteral("--usuario"), user});
    // 300000 ms is five minutes; a killed process ends with CrashExit, which run reports as code
    // -1.
    if (!p.waitForFinished(300000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Overwrites any earlier file of that name and returns the path even when opening failed, so such
// a failure surfaces as the program's own read error.
QString TestEmployeeTransfer::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

void TestEmployeeTransfer::importGoodAndRefusedRows()
{
    const int before = employees();
    // Row numbers count the title line as Fila 1. Row 2 is the only good one: its spaces are
    // trimmed, "ventas" matches Ventas, PUESTOJEFE is given by id, "3,500.50" reads as 3500.5 and
    // "Masculino" is stored as "M". Rows 3 to 9 each break one rule: blank surname, unknown
    // department, an existing code, 31 February, blank PUESTOJEFE, a negative salary and 25:00.
    const QByteArray csv = QStringLiteral(
        "CODEMP;apellido;nombre;DEPTO;PUESTO;PUESTOJEFE;Sueldos;FechaIngreso;Genero;Laborando;hora_entrada\r\n"
        ";  Pérez López ;Ana María;ventas;Auxiliar;%1;3,500.50;15/03/2024;Masculino;SI\r\n"
        ";   ;Juan;Ventas;Auxiliar;Jefe;1000;;;\r\n"
        ";Ruiz;Eva;Contabilidad;Auxiliar;Jefe;1000;;;\r\n"
        "%2;Zapata;Otra;Ventas;Jefe;Jefe;1;;;\r\n"
        ";Soto;Luis;%3;Auxiliar;Jefe;1000;31/02/2024;;\r\n"
        ";Mora;Iris;Bodega;Auxiliar;;2500;;F;\r\n"
        ";Paz;Noé;Bodega;Auxiliar;Jefe;-5;;F;\r\n"
        ";Paz;Eli;Bodega;Auxiliar;Jefe;2500;;F;;25:00\r\n")
                              .arg(m_jefe)
                              .arg(m_existing)
                              .arg(m_bodega)
                              .toUtf8();
    const Result r = run(QStringLiteral("RRHH"), {QStringLiteral("importar"), writeFile(QStringLiteral("nuevos.csv"), csv)});
    // Exit code 1 whenever any row is refused, even though another row was created.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains(QStringLiteral("Creados: 1  Actualizados: 0  Rechazados: 7")), qPrintable(r.out + r.err));
    // Each refusal with its row number in the file and the rule's own words.
    const QStringList expected{
        QStringLiteral("Fila 3: No es posible dejar en blanco los nombres o los apellidos del empleado ..."),
        QStringLiteral("Fila 4: No existe el departamento «Contabilidad»."),
        QStringLiteral("Fila 5: Ya existe el empleado con código %1").arg(m_existing),
        QStringLiteral("Fila 6: La fecha «31/02/2024» de «FechaIngreso» no es válida"),
        QStringLiteral("Fila 7: No puede dejar sin seleccionar el puesto del jefe ..."),
        QStringLiteral("Fila 8: «Sueldos» no puede ser negativo ..."),
        QStringLiteral("Fila 9: La hora «25:00» de «hora_entrada» no es válida: escríbala de 00:00 a 23:59."),
    };
    for (const QString &line : expected)
        QVERIFY2(r.err.contains(line), qPrintable(line + QStringLiteral("  not in:  ") + r.err));
    // Nothing half-written: the server function's rows of the refused lines are gone.
    QCOMPARE(employees(), before + 1);
    // nombres is built as "apellido, nombre" from the trimmed parts, which makes it the key for
    // finding the one created row.
    const QVariantMap key{{QStringLiteral(":n"), QStringLiteral("Pérez López, Ana María")}};
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT DEPTO FROM pers WHERE nombres = :n"), key).toInt(), m_ventas);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT PUESTOJEFE FROM pers WHERE nombres = :n"), key).toInt(), m_jefe);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Sueldos FROM pers WHERE nombres = :n"), key).toDouble(), 3500.5);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT DATE(FechaIngreso) FROM pers WHERE nombres = :n"), key).toDate(), QDate(2024, 3, 15));
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Genero FROM pers WHERE nombres = :n"), key).toString(), QStringLiteral("M"));
    // The defaults of a new employee where the file says nothing.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Bonificacion FROM pers WHERE nombres = :n"), key).toDouble(), 250.0);
    // Only the outer spaces are removed; the inner space between the two surnames stays.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT apellido FROM pers WHERE nombres = :n"), key).toString(), QStringLiteral("Pérez López"));
    // The existing employee is untouched by the duplicate row.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT nombre FROM pers WHERE CODEMP = %1").arg(m_existing)).toString(), QStringLiteral("Ana"));
}

// Each export format is run through the same round trip.
void TestEmployeeTransfer::exportThenUpdateFromOurOwnFiles_data()
{
    QTest::addColumn<QString>("extension");
    QTest::newRow("xlsx") << QStringLiteral("xlsx");
    QTest::newRow("csv") << QStringLiteral("csv");
}

void TestEmployeeTransfer::exportThenUpdateFromOurOwnFiles()
{
    QFETCH(QString, extension);
    const QString path = m_dir.filePath(QStringLiteral("todos.") + extension);
    // Export needs only right 14, so LECTOR can write the file.
    Result r = run(QStringLiteral("LECTOR"), {QStringLiteral("exportar"), QStringLiteral("--salida"), path});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const int count = employees();
    QVERIFY(r.out.contains(QStringLiteral("Empleados exportados: %1").arg(count)));
    // readTableFile reads both formats; the first row holds the titles, hence count + 1 rows.
    QList<QStringList> table = readTableFile(path);
    QCOMPARE(table.size(), count + 1);
    const QStringList titles = table.first();
    QVERIFY(titles.contains(QStringLiteral("CODEMP")));
    QVERIFY(titles.contains(QStringLiteral("CedulaVecindad")));
    // bDepto carries the department's name rather than its id, as row zapataRow shows below.
    QVERIFY(titles.contains(QStringLiteral("bDepto")));
    QVERIFY(!titles.contains(QStringLiteral("Foto"), Qt::CaseInsensitive));
    const int codeAt = int(titles.indexOf(QStringLiteral("CODEMP")));
    const int deptAt = int(titles.indexOf(QStringLiteral("bDepto")));
    int zapataRow = -1;
    for (int i = 1; i < table.size(); ++i)
        if (table[i][codeAt] == QString::number(m_existing))
            zapataRow = i;
    QVERIFY(zapataRow > 0);
    QCOMPARE(table[zapataRow][deptAt], QStringLiteral("Ventas"));

    // The file as exported goes back in unchanged, then with a new salary.
    r = run(QStringLiteral("RRHH"), {QStringLiteral("importar"), path, QStringLiteral("--actualizar")});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QStringLiteral("Creados: 0  Actualizados: %1  Rechazados: 0").arg(count)), qPrintable(r.out + r.err));
    QCOMPARE(employees(), count);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT DATE(FechaIngreso) FROM pers WHERE CODEMP = %1").arg(m_existing)).toDate(),
             QDate(2010, 1, 4));
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT hora_entrada FROM pers WHERE CODEMP = %1").arg(m_existing)).toTime(),
             QTime(7, 30));

    // A file with only some columns changes only those; the later check on nombres shows the other
    // columns are left alone.
    QByteArray csv = "CODEMP;Sueldos;hora_salida\r\n" + QByteArray::number(m_existing) + ";6250.75;17:15\r\n";
    r = run(QStringLiteral("RRHH"), {QStringLiteral("importar"), writeFile(QStringLiteral("sueldo.csv"), csv), QStringLiteral("--actualizar")});
    QCOMPARE(r.code, 0);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Sueldos FROM pers WHERE CODEMP = %1").arg(m_existing)).toDouble(), 6250.75);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT hora_salida FROM pers WHERE CODEMP = %1").arg(m_existing)).toTime(),
             QTime(17, 15));
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT nombres FROM pers WHERE CODEMP = %1").arg(m_existing)).toString(),
             QStringLiteral("Zapata, Ana"));
    // Puts back the salary of 5000 set in initTestCase for the tests that follow.
    m_company->exec(QStringLiteral("UPDATE pers SET Sueldos = 5000 WHERE CODEMP = %1").arg(m_existing));
}

void TestEmployeeTransfer::updateOfAnUnknownCode()
{
    // 999999 is not expected to belong to any employee of the test company.
    const QByteArray csv = "CODEMP;apellido\r\n999999;Nadie\r\n";
    const Result r = run(QStringLiteral("RRHH"), {QStringLiteral("importar"), writeFile(QStringLiteral("x.csv"), csv), QStringLiteral("--actualizar")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Fila 2: No existe el empleado con código 999999.")), qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("Rechazados: 1")));
}

void TestEmployeeTransfer::importWithoutTheRight()
{
    const int before = employees();
    // Without a CODEMP column each row creates a new employee, which LECTOR lacks the right to do.
    const QByteArray csv = "apellido;nombre;DEPTO;PUESTO;PUESTOJEFE\r\nLara;Rosa;Ventas;Jefe;Jefe\r\n";
    const Result r = run(QStringLiteral("LECTOR"), {QStringLiteral("importar"), writeFile(QStringLiteral("sin.csv"), csv)});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Fila 2: Su perfil no cuenta con el permiso para efectuar esta operación ...")), qPrintable(r.err));
    QCOMPARE(employees(), before);
}

// A second workstation importing at the same time waits: both would create every employee.
void TestEmployeeTransfer::oneImportAtATime()
{
    const int before = employees();
    const QString file = writeFile(QStringLiteral("una.csv"), "apellido;nombre;DEPTO;PUESTO;PUESTOJEFE\r\nLara;Rosa;Ventas;Jefe;Jefe\r\n");
    {
        // The lock is taken on a second connection, as another workstation would take it, under
        // the same name the import uses, with "ANA" as the holder quoted in the message.
        ScopedConnection other(m_company->settings(), QStringLiteral("other_workstation"));
        const WorkLock held(other.db(), QStringLiteral("empleados:importar"), QStringLiteral("ANA"), QStringLiteral("%1"));
        const Result r = run(QStringLiteral("RRHH"), {QStringLiteral("importar"), file});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Otro usuario está importando empleados (ANA). Intente de nuevo cuando termine.")),
                 qPrintable(r.err));
        // The refused program must not have written anything while the lock was held.
        QCOMPARE(employees(), before);
    }
    // The lock and its connection were destroyed at the end of the block above, so the same file
    // now imports.
    const Result r = run(QStringLiteral("RRHH"), {QStringLiteral("importar"), file});
    QCOMPARE(r.code, 0);
    QCOMPARE(employees(), before + 1);
    m_company->exec(QStringLiteral("DELETE FROM pers WHERE apellido = 'Lara'"));
}

void TestEmployeeTransfer::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("words");
    // Exit code 2 for a malformed command line, 1 for failures found while running, such as a
    // missing folder or an unreadable file.
    QTest::newRow("no action") << QStringList{} << 2 << QStringLiteral("importar o exportar");
    QTest::newRow("import without a file") << QStringList{QStringLiteral("importar")} << 2 << QStringLiteral("Falta el archivo");
    QTest::newRow("export without output") << QStringList{QStringLiteral("exportar")} << 2 << QStringLiteral("--salida");
    QTest::newRow("export to another kind") << QStringList{QStringLiteral("exportar"), QStringLiteral("--salida"), QStringLiteral("x.pdf")}
                                            << 2 << QStringLiteral(".xlsx o .csv");
    QTest::newRow("export to a missing folder")
        << QStringList{QStringLiteral("exportar"), QStringLiteral("--salida"), QStringLiteral("/no/existe/todos.xlsx")} << 1
        << QStringLiteral("No se pudo escribir el archivo /no/existe/todos.xlsx: la carpeta /no/existe no existe.");
    QTest::newRow("missing file") << QStringList{QStringLiteral("importar"), QStringLiteral("/no/existe.csv")} << 1
                                  << QStringLiteral("No se pudo leer el archivo");
}

void TestEmployeeTransfer::badCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, words);
    const Result r = run(QStringLiteral("RRHH"), arguments);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(words), qPrintable(r.err));
}

// codesLost is how many auto-increment codes the import uses up beyond one per written row.
void TestEmployeeTransfer::refusalInALargeImport_data()
{
    QTest::addColumn<QByteArray>("surname");
    QTest::addColumn<bool>("deleteFails");
    QTest::addColumn<QString>("why");
    QTest::addColumn<int>("codesLost");
    const QString blank = QStringLiteral("No es posible dejar en blanco los nombres o los apellidos del empleado ...");
    QTest::newRow("a rule refuses a row") << QByteArray() << false << blank << 0;
    QTest::newRow("the server refuses a row's save") << QByteArray("Rechazo") << false
                                                     << QStringLiteral("Error del servidor de base de datos: Rechazado por el servidor") << 50;
    QTest::newRow("a rule refuses and the new employee cannot be taken back") << QByteArray() << true << blank << 50;
}

// 300 rows, more than one transaction of the import; line 260 is refused.
void TestEmployeeTransfer::refusalInALargeImport()
{
    QFETCH(QByteArray, surname);
    QFETCH(bool, deleteFails);
    QFETCH(QString, why);
    QFETCH(int, codesLost);
    m_company->exec(QStringLiteral("CREATE TRIGGER test_pers_bu BEFORE UPDATE ON pers FOR EACH ROW BEGIN "
                                   "IF NEW.apellido = 'Rechazo' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Rechazado por el servidor'; "
                                   "END IF; END"));
    // With this trigger every DELETE on pers fails, so the import cannot remove a row it has
    // already created.
    if (deleteFails)
        m_company->exec(QStringLiteral("CREATE TRIGGER test_pers_bd BEFORE DELETE ON pers FOR EACH ROW "
                                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sin borrar'"));
    const int before = employees();
    // The next code MySQL will hand out, used to work out the code expected for Lote252.
    const int nextCode = m_company->scalar(QStringLiteral("SELECT AUTO_INCREMENT FROM information_schema.TABLES "
                                                         "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'pers'")).toInt();
    QByteArray csv = "apellido;nombre;DEPTO;PUESTO;PUESTOJEFE\r\n";
    for (int line = 2; line <= 301; ++line)
        csv += (line == 260 ? surname : "Lote" + QByteArray::number(line)) + ";Ana;Ventas;Jefe;Jefe\r\n";
    const Result r = run(QStringLiteral("RRHH"), {QStringLiteral("importar"), writeFile(QStringLiteral("lote.csv"), csv)});
    // Dropped straight after the run and before any check, so a failing comparison cannot leave
    // the triggers in place for later tests; IF EXISTS covers the case without test_pers_bd.
    m_company->exec(QStringLiteral("DROP TRIGGER IF EXISTS test_pers_bu"));
    m_company->exec(QStringLiteral("DROP TRIGGER IF EXISTS test_pers_bd"));

    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains(QStringLiteral("Creados: 299  Actualizados: 0  Rechazados: 1")), qPrintable(r.out + r.err));
    QVERIFY2(r.err.contains(QStringLiteral("Fila 260: ") + why), qPrintable(r.err));
    // Every good row once, and nothing of the refused one: not even the server function's row.
    QCOMPARE(employees(), before + 299);
    // 299 different surnames among exactly 299 added rows shows that no row was written twice.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(DISTINCT apellido) FROM pers WHERE apellido LIKE 'Lote%'")).toInt(), 299);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM pers WHERE apellido IS NULL OR apellido = 'Rechazo'")).toInt(), 0);
    // Lines 2 to 251 went in the first transaction. The second one's 50 codes were used once,
    // or, when that transaction failed, once more as its rows were written again one by one.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT CODEMP FROM pers WHERE apellido = 'Lote252'")).toInt(),
             nextCode + 250 + codesLost);
    // Removes the batch so the next data row starts from the same employee count.
    m_company->exec(QStringLiteral("DELETE FROM pers WHERE apellido LIKE 'Lote%'"));
}

QTEST_MAIN(TestEmployeeTransfer)
#include "tst_employee_transfer.moc"
