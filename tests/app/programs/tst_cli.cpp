/*
 * Runs the built pagora-cli as a child process against the test database server and checks its
 * exit status, its output and what ends up on the server. initTestCase opens an administrator
 * connection under a unique name. server() uses that connection to ask whether a database exists,
 * and cleanupTestCase uses it to drop every name handed out by newName. Names are recorded before
 * the program runs, so they are dropped even when a test stops midway. Each run reads standard
 * input from the null device, so a password prompt finds no terminal instead of waiting.
 * badInputGivesOneSpanishLine is table-driven: each row gives the arguments, an optional accounts
 * file, the expected exit status and a text the single error line must contain. In the rows, usage
 * mistakes expect status 2 and failures while working expect status 1.
 */
#include "test_server.h"

#include "store/company_schema.h"
#include "store/db_connection.h"
#include "store/password_hash.h"
#include "store/scoped_connection.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The pagora-cli program as an operator runs it: exit status, one Spanish line per error.
class TestCli : public QObject {
    Q_OBJECT

    QString m_program;
    // Unique name of the administrator connection opened in initTestCase. server() looks it up by
    // this name.
    QString m_serverConnection;
    // Every database name a test asked for, dropped in cleanupTestCase.
    QStringList m_created;
    QTemporaryDir m_temp;

    // The false argument returns the already-opened connection without trying to open it again.
    QSqlDatabase server() const { return QSqlDatabase::database(m_serverConnection, false); }

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // The child gets the system environment unless a test passes one with PAGORA_DB_DIR,
    // PAGORA_CUENTAS or QT_DEBUG_PLUGINS added.
    Run run(const QStringList &arguments, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(m_program, arguments);
        // After two minutes the child is killed. It then counts as a crash and reports exit code
        // -1.
        if (!p.waitForFinished(120000))
            p.kill();
        // Standard error is kept as one string. lines() splits it when a test counts lines.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Host and port of the test server, the same ones TestServer::settings gives this process.
    QStringList serverOptions() const
    {
        const ConnectionSettings s = TestServer::settings();
        return {QStringLiteral("--servidor"), s.host, QStringLiteral("--puerto"), QString::number(s.port)};
    }

    // crear-empresa and demo create databases as the server's administrator.
    static QStringList adminOptions() { return {QStringLiteral("--socket-admin"), TestServer::adminSocket()}; }

    // The file name depends only on how many names were handed out, so calls within one test reuse
    // one path. WriteOnly truncates, so each call replaces the previous password; this is harmless
    // because run waits for the child to finish first. If the file cannot be opened, the path is
    // still returned, with no file behind it.
    QString passwordFile(const QByteArray &content)
    {
        const QString path = m_temp.filePath(QStringLiteral("clave_%1.txt").arg(m_created.size()));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
        return path;
    }

    // The name is recorded before any program runs, so cleanup drops it even if creation fails
    // halfway.
    QString newName(const QString &prefix)
    {
        const QString name = TestServer::uniqueDatabaseName(prefix);
        m_created.append(name);
        return name;
    }

    // Empty parts are dropped, so a trailing newline does not add a line to the count.
    static QStringList lines(const QString &text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

private slots:
    void initTestCase()
    {
        // The tests sit in <build>/tests, the programs in <build>/bin.
        m_program = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/pagora-cli");
        // Stops the whole test case early if the program was not built.
        QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program + QStringLiteral(" is not built")));
        QVERIFY(m_temp.isValid());
        m_serverConnection = DbConnection::uniqueName(QStringLiteral("cli_test_server"));
        DbConnection::open(TestServer::adminSettings(), m_serverConnection);
    }
    void cleanupTestCase()
    {
        // std::as_const keeps the range loop from detaching the shared list.
        for (const QString &name : std::as_const(m_created))
            CompanySchema::dropDatabase(server(), name);
        DbConnection::close(m_serverConnection);
    }

    void createsCompanyWithPasswordFromFile()
    {
        const QString name = newName(QStringLiteral("cli_new"));
        const Run r = run(QStringList{QStringLiteral("crear-empresa")} + serverOptions() + adminOptions()
                          + QStringList{QStringLiteral("--base"), name, QStringLiteral("--usuario"), QStringLiteral("JEFE"),
                                        QStringLiteral("--nombre"), QStringLiteral("Ana Pérez"),
                                        QStringLiteral("--clave-archivo"), passwordFile("Clave ñ 2026\r\nsegunda\n")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.err.isEmpty());    // the expected upgrade notices only show with --detallado
        QVERIFY(r.out.contains(name));
        // A separate connection to the new company database, closed when c goes out of scope.
        ScopedConnection c(TestServer::settings(name), QStringLiteral("cli_test_company"));
        QSqlQuery q(c.db());
        QVERIFY(q.exec(QStringLiteral("select Nombre, Contrasenia, Programador from emp where codemp = 'JEFE'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Ana Pérez"));
        // The password must be stored hashed, and the hash must verify against the first line of
        // the file.
        QVERIFY(PasswordHash::isHashed(q.value(1).toString()));
        QVERIFY(PasswordHash::verify(QStringLiteral("Clave ñ 2026"), q.value(1).toString()));
        // The user created with the company has Programador set to 1.
        QCOMPARE(q.value(2).toInt(), 1);

        // Running the upgrades again is harmless; it takes a program user with right 2 (JEFE has
        // every right), signed in before anything changes.
        const QStringList upgrade = QStringList{QStringLiteral("actualizar")} + serverOptions()
                                    + QStringList{QStringLiteral("--base"), name};
        // The same password, now ending in a bare newline, must sign JEFE in again.
        const Run again = run(upgrade + QStringList{QStringLiteral("--usuario"), QStringLiteral("JEFE"),
                                                    QStringLiteral("--clave-archivo"), passwordFile("Clave ñ 2026\n")});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QVERIFY(again.err.isEmpty());
        {
            // Scoped so the connection is closed before the next runs of the program.
            ScopedConnection company(TestServer::settings(name), QStringLiteral("cli_test_rights"));
            QSqlQuery add(company.db());
            QVERIFY(add.prepare(QStringLiteral("insert into emp (codemp, Nombre, Activo, Contrasenia, Programador, op2)"
                                               " values ('AUX', 'Auxiliar', 1, :h, 0, 0)")));
            add.bindValue(QStringLiteral(":h"), PasswordHash::hash(QStringLiteral("x"), 1000));
            QVERIFY(add.exec());
        }
        // An upgrade with no --usuario fails before signing in.
        const Run noUser = run(upgrade);
        QCOMPARE(noUser.exitCode, 1);
        QVERIFY2(noUser.err.contains(QStringLiteral("Falta la opción --usuario")), qPrintable(noUser.err));
        const Run noRight = run(upgrade + QStringList{QStringLiteral("--usuario"), QStringLiteral("AUX"),
                                                      QStringLiteral("--clave-archivo"), passwordFile("x\n")});
        QCOMPARE(noRight.exitCode, 1);
        // The whole of standard error must be this single line.
        QCOMPARE(lines(noRight.err), QStringList{QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...")});
        const Run wrongPassword = run(upgrade + QStringList{QStringLiteral("--usuario"), QStringLiteral("JEFE"),
                                                            QStringLiteral("--clave-archivo"), passwordFile("otra\n")});
        // JEFE with a wrong password is refused as invalid credentials, which differs from the
        // permission refusal above.
        QCOMPARE(wrongPassword.exitCode, 1);
        QVERIFY2(wrongPassword.err.contains(QStringLiteral("CREDENCIALES INVÁLIDAS")), qPrintable(wrongPassword.err));
    }

    void existingDatabaseRefusedUntouched()
    {
        const QString name = newName(QStringLiteral("cli_old"));
        // The database is made outside the program and given a marker table, so any change by
        // crear-empresa would show.
        TestServer::createGrantedDatabase(name);
        {
            ScopedConnection old(TestServer::settings(name), QStringLiteral("cli_test_old"));
            DbConnection::exec(old.db(), QStringLiteral("create table marca (texto varchar(20))"));
            DbConnection::exec(old.db(), QStringLiteral("insert into marca values ('no tocar')"));
        }
        const Run r = run(QStringList{QStringLiteral("crear-empresa")} + serverOptions() + adminOptions()
                          + QStringList{QStringLiteral("--base"), name, QStringLiteral("--usuario"), QStringLiteral("JEFE"),
                                        QStringLiteral("--nombre"), QStringLiteral("Jefe"), QStringLiteral("--clave-archivo"),
                                        passwordFile("x\n")});
        // One line saying the database already exists, and exit status 1.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(lines(r.err).size(), 1);
        QVERIFY2(r.err.contains(QStringLiteral("ya existe")), qPrintable(r.err));
        ScopedConnection old(TestServer::settings(name), QStringLiteral("cli_test_old"));
        QSqlQuery q(old.db());
        // The marker row must still be there.
        QVERIFY(q.exec(QStringLiteral("select texto from marca")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("no tocar"));
        // The emp table must not exist, so no company schema was written into the old database.
        QVERIFY(!q.exec(QStringLiteral("select count(*) from emp")));
    }

    void badInputGivesOneSpanishLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("accounts");     // an accounts file to use instead of the real one
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        const ConnectionSettings s = TestServer::settings();
        const QStringList server{QStringLiteral("--servidor"), s.host, QStringLiteral("--puerto"), QString::number(s.port)};
        const QString missingDb = QStringLiteral("pagora_cli_no_existe_%1").arg(QCoreApplication::applicationPid());

        // Port 1 on the test host is expected to refuse the connection, so demo fails before any
        // database work.
        QTest::newRow("closed port") << QStringList{QStringLiteral("demo"), QStringLiteral("--servidor"), s.host,
                                                    QStringLiteral("--puerto"), QStringLiteral("1"), QStringLiteral("--base"),
                                                    missingDb}
                                     << QByteArray() << 1 << QStringLiteral("No se pudo conectar con el servidor");
        // A port that is not a number is a usage error, status 2, found before any connection is
        // tried.
        QTest::newRow("port not a number") << QStringList{QStringLiteral("demo"), QStringLiteral("--puerto"), QStringLiteral("abc")}
                                           << QByteArray() << 2 << QStringLiteral("El puerto debe ser un número");
        // An accounts file whose two accounts both fail to connect gives the credentials message
        // instead of the missing-database one.
        QTest::newRow("no account accepted")
            << (QStringList{QStringLiteral("actualizar")} + server + QStringList{QStringLiteral("--base"), missingDb})
            << QByteArray("[cuentas]\nsize=2\n1\\usuario=nadie\n1\\clave=x\n2\\usuario=otro\n2\\clave=y\n") << 1
            << QStringLiteral("No se ha podido establecer la conectividad con las credenciales dadas ...");
        QTest::newRow("missing database")
            << (QStringList{QStringLiteral("actualizar")} + server + QStringList{QStringLiteral("--base"), missingDb})
            << QByteArray() << 1 << QStringLiteral("no existe");
        QTest::newRow("missing password file")
            << (QStringList{QStringLiteral("crear-empresa")} + server + adminOptions()
                + QStringList{QStringLiteral("--base"), missingDb, QStringLiteral("--usuario"), QStringLiteral("A"),
                              QStringLiteral("--nombre"), QStringLiteral("B"), QStringLiteral("--clave-archivo"),
                              QStringLiteral("/no/existe/clave.txt")})
            << QByteArray() << 1 << QStringLiteral("No se pudo leer el archivo de contraseña");
        // Without --clave-archivo the password would be read from a terminal. Standard input is
        // the null device, so this run must fail.
        QTest::newRow("no terminal for the password")
            << (QStringList{QStringLiteral("crear-empresa")} + server + adminOptions()
                + QStringList{QStringLiteral("--base"), missingDb, QStringLiteral("--usuario"), QStringLiteral("A"),
                              QStringLiteral("--nombre"), QStringLiteral("B")})
            << QByteArray() << 1 << QStringLiteral("No hay una terminal");
        // --clave is not an option of demo. The password is only taken through a file or the
        // terminal.
        QTest::newRow("unknown option") << QStringList{QStringLiteral("demo"), QStringLiteral("--clave"), QStringLiteral("x")}
                                        << QByteArray() << 2 << QStringLiteral("Opción desconocida");
        // --nombre belongs to crear-empresa, so actualizar must treat it as unknown rather than
        // ignore it.
        QTest::newRow("option of another command")
            << QStringList{QStringLiteral("actualizar"), QStringLiteral("--nombre"), QStringLiteral("x")} << QByteArray() << 2
            << QStringLiteral("Opción desconocida");
        QTest::newRow("missing value") << QStringList{QStringLiteral("actualizar"), QStringLiteral("--base")} << QByteArray()
                                       << 2 << QStringLiteral("Falta el valor de la opción --base");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("borrar")} << QByteArray() << 2
                                         << QStringLiteral("Orden desconocida");
        // An administrator socket only makes sense for a local server, so a remote --servidor with
        // --socket-admin is a usage error.
        QTest::newRow("socket for a remote server")
            << (QStringList{QStringLiteral("crear-empresa"), QStringLiteral("--servidor"), QStringLiteral("10.0.0.9"),
                            QStringLiteral("--socket-admin"), TestServer::adminSocket(), QStringLiteral("--base"),
                            missingDb, QStringLiteral("--usuario"), QStringLiteral("A"), QStringLiteral("--nombre"),
                            QStringLiteral("B")})
            << QByteArray() << 2 << QStringLiteral("--socket-admin solo sirve para un servidor local");
        // A socket path that does not exist is a working failure, status 1, and the message names
        // the path.
        QTest::newRow("socket missing")
            << (QStringList{QStringLiteral("demo")} + server
                + QStringList{QStringLiteral("--socket-admin"), QStringLiteral("/no/existe/mariadb.sock"),
                              QStringLiteral("--base"), missingDb})
            << QByteArray() << 1 << QStringLiteral("No existe el socket del servidor /no/existe/mariadb.sock");

        // Every port, on every command; number options say which value is wrong.
        const QStringList payroll{QStringLiteral("planilla"), QStringLiteral("editar-recibo"), QStringLiteral("--base"),
                                  missingDb, QStringLiteral("--usuario"), QStringLiteral("A")};
        // One exact message for every bad port: it gives the allowed range and repeats the value
        // received.
        const QString portText = QStringLiteral("El puerto debe ser un número entre 1 y 65535 (se recibió «%1»).");
        // Each value yields two rows, one for demo and one for a payroll command whose other
        // options are all valid, so only the port can be blamed.
        for (const char *port : {"0", "70000", "-1"}) {
            const QString text = QString::fromLatin1(port);
            QTest::addRow("port %s", port) << QStringList{QStringLiteral("demo"), QStringLiteral("--puerto"), text}
                                           << QByteArray() << 2 << portText.arg(text);
            QTest::addRow("payroll port %s", port)
                << (payroll + QStringList{QStringLiteral("--puerto"), text, QStringLiteral("--planilla"),
                                          QStringLiteral("1"), QStringLiteral("--recibo"), QStringLiteral("1"),
                                          QStringLiteral("iBase=1")})
                << QByteArray() << 2 << portText.arg(text);
        }
        const QString invalid = QStringLiteral("La opción %1 tiene un valor inválido: «%2».");
        QTest::newRow("negative receipt")
            << (payroll + QStringList{QStringLiteral("--planilla"), QStringLiteral("1"), QStringLiteral("--recibo"),
                                      QStringLiteral("-1"), QStringLiteral("iBase=1")})
            << QByteArray() << 2 << invalid.arg(QStringLiteral("--recibo"), QStringLiteral("-1"));
        // The --opcion=valor form is checked the same way as two separate arguments.
        QTest::newRow("receipt not a number")
            << (payroll + QStringList{QStringLiteral("--planilla"), QStringLiteral("1"), QStringLiteral("--recibo=7a"),
                                      QStringLiteral("iBase=1")})
            << QByteArray() << 2 << invalid.arg(QStringLiteral("--recibo"), QStringLiteral("7a"));
        // Zero is refused for --planilla even though it is a number.
        QTest::newRow("payroll zero")
            << (payroll + QStringList{QStringLiteral("--planilla"), QStringLiteral("0"), QStringLiteral("--recibo"),
                                      QStringLiteral("1"), QStringLiteral("iBase=1")})
            << QByteArray() << 2 << invalid.arg(QStringLiteral("--planilla"), QStringLiteral("0"));
        // In a comma list, the message names only the bad item, -5, not the whole list.
        QTest::newRow("receipt list with a negative")
            << QStringList{QStringLiteral("planilla"), QStringLiteral("eliminar-recibos"), QStringLiteral("--base"),
                           missingDb, QStringLiteral("--usuario"), QStringLiteral("A"), QStringLiteral("--planilla"),
                           QStringLiteral("3"), QStringLiteral("--recibos"), QStringLiteral("4,-5")}
            << QByteArray() << 2 << invalid.arg(QStringLiteral("--recibos"), QStringLiteral("-5"));
        // A year outside the accepted range is refused as invalid.
        QTest::newRow("year out of range")
            << QStringList{QStringLiteral("planilla"), QStringLiteral("buscar"), QStringLiteral("--base"), missingDb,
                           QStringLiteral("--usuario"), QStringLiteral("A"), QStringLiteral("--anio"),
                           QStringLiteral("22009")}
            << QByteArray() << 2 << invalid.arg(QStringLiteral("--anio"), QStringLiteral("22009"));
        // Every option is valid, but --recibo is required by editar-recibo, so its absence alone
        // gives the error.
        QTest::newRow("receipt missing")
            << (payroll + QStringList{QStringLiteral("--planilla"), QStringLiteral("1"), QStringLiteral("iBase=1")})
            << QByteArray() << 2 << QStringLiteral("Falta la opción --recibo.");
        QTest::newRow("employee missing")
            << QStringList{QStringLiteral("planilla"), QStringLiteral("agregar-recibo"), QStringLiteral("--base"),
                           missingDb, QStringLiteral("--usuario"), QStringLiteral("A"), QStringLiteral("--planilla"),
                           QStringLiteral("1")}
            << QByteArray() << 2 << QStringLiteral("Falta la opción --empleado.");

        // Two values for one option: refused whichever the command, never "the last one wins".
        QTest::newRow("repeated option")
            << QStringList{QStringLiteral("demo"), QStringLiteral("--base"), QStringLiteral("a"), QStringLiteral("--base=b")}
            << QByteArray() << 2 << QStringLiteral("La opción --base está repetida");
        // Repeats are refused for options after a verb too, here --usuario under reloj mes.
        QTest::newRow("repeated option of a verb")
            << QStringList{QStringLiteral("reloj"), QStringLiteral("mes"), QStringLiteral("--base"), missingDb,
                           QStringLiteral("--usuario"), QStringLiteral("A"), QStringLiteral("--usuario"), QStringLiteral("B")}
            << QByteArray() << 2 << QStringLiteral("La opción --usuario está repetida");

        // A name with a backtick is refused as not valid rather than passed to the server.
        QTest::newRow("bad database name")
            << (QStringList{QStringLiteral("demo")} + server + QStringList{QStringLiteral("--base"), QStringLiteral("x`; drop")})
            << QByteArray() << 1 << QStringLiteral("no es válido");
    }
    void badInputGivesOneSpanishLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, accounts);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An empty array in the row means no file of its own: the child uses whatever accounts
        // file the environment already names.
        if (!accounts.isEmpty()) {
            // All rows share this path. Truncate clears what the previous row wrote.
            const QString path = m_temp.filePath(QStringLiteral("cuentas.ini"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(accounts);
            f.close();
            // The file is made owner-only after writing, so no warning about readable accounts
            // adds a second line to standard error.
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            env.insert(QStringLiteral("PAGORA_CUENTAS"), path);
        }
        const Run r = run(arguments, env);
        QCOMPARE(r.exitCode, exitCode);
        // Exactly one line on standard error, whatever the error.
        QCOMPARE(lines(r.err).size(), 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Nothing was created under the name that was asked for.
        const int base = arguments.indexOf(QStringLiteral("--base"));
        // Only a value right after "--base" is checked. The --base=b form and the backtick name
        // are not checked.
        if (base >= 0 && base + 1 < arguments.size() && !arguments[base + 1].contains(QLatin1Char('`')))
            QVERIFY(!CompanySchema::databaseExists(server(), arguments[base + 1]));
    }

    // Without a local socket the administrator is asked on the terminal; with none, the
    // operator is told how else to give it, and nothing is created.
    void administratorAskedOnTheTerminal()
    {
        // An empty folder as PAGORA_DB_DIR means no local socket is found, so the program must
        // fall back to asking on the terminal.
        QTemporaryDir noServerHere;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PAGORA_DB_DIR"), noServerHere.path());
        const QString name = newName(QStringLiteral("cli_admin"));
        const Run r = run(QStringList{QStringLiteral("crear-empresa")} + serverOptions()
                              + QStringList{QStringLiteral("--base"), name, QStringLiteral("--usuario"),
                                            QStringLiteral("JEFE"), QStringLiteral("--nombre"), QStringLiteral("Jefe"),
                                            QStringLiteral("--clave-archivo"), passwordFile("x\n")},
                          env);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(lines(r.err).size(), 1);
        // With no terminal, the one line must also point to --socket-admin as the other way to
        // give the administrator.
        QVERIFY2(r.err.contains(QStringLiteral("No hay una terminal")) && r.err.contains(QStringLiteral("--socket-admin")),
                 qPrintable(r.err));
        // Nothing may have been created under the requested name.
        QVERIFY(!CompanySchema::databaseExists(server(), name));
    }

    // The local server of scripts/localdb.sh (PAGORA_DB_DIR) needs no option: its socket is
    // found, and used because it serves the port asked for.
    void localServerSocketFoundByItsFolder()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The folder of the test server's admin socket is given as PAGORA_DB_DIR, so the program
        // can find the socket without --socket-admin.
        env.insert(QStringLiteral("PAGORA_DB_DIR"), QFileInfo(TestServer::adminSocket()).absolutePath());
        const QString name = newName(QStringLiteral("cli_local"));
        const Run r = run(QStringList{QStringLiteral("crear-empresa")} + serverOptions()
                              + QStringList{QStringLiteral("--base"), name, QStringLiteral("--usuario"),
                                            QStringLiteral("JEFE"), QStringLiteral("--nombre"), QStringLiteral("Jefe"),
                                            QStringLiteral("--clave-archivo"), passwordFile("x\n")},
                          env);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        ScopedConnection c(TestServer::settings(name), QStringLiteral("cli_test_local"));
        QSqlQuery q(c.db());
        QVERIFY(q.exec(QStringLiteral("select count(*) from emp")) && q.next());
        // One row in emp, the JEFE user created by this run.
        QCOMPARE(q.value(0).toInt(), 1);
    }

    // Qt's own warning lines stay off standard error unless --depurar is given, on any command.
    void qtLinesOnlyWhenDebugging_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const QString missingDb = QStringLiteral("pagora_cli_no_existe_%1").arg(QCoreApplication::applicationPid());
        QTest::newRow("actualizar") << QStringList{QStringLiteral("actualizar")} + serverOptions()
                                           + QStringList{QStringLiteral("--base"), missingDb};
        QTest::newRow("planilla") << QStringList{QStringLiteral("planilla"), QStringLiteral("buscar")} + serverOptions()
                                         + QStringList{QStringLiteral("--base"), missingDb, QStringLiteral("--usuario"),
                                                       QStringLiteral("A"), QStringLiteral("--clave-archivo"),
                                                       QStringLiteral("/no/existe")};
    }
    void qtLinesOnlyWhenDebugging()
    {
        QFETCH(QStringList, arguments);
        // Qt reports its plugin loading (the database driver) as debug lines.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With this variable set, Qt prints plugin loading lines, such as loading the database
        // driver, which the program must keep off standard error.
        env.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
        const Run quiet = run(arguments, env);
        QCOMPARE(quiet.exitCode, 1);
        // Without --depurar, only the program's own error line remains.
        QCOMPARE(lines(quiet.err).size(), 1);

        const Run debug = run(arguments + QStringList{QStringLiteral("--depurar")}, env);
        QCOMPARE(debug.exitCode, 1);
        // With --depurar, Qt's lines must come through as well.
        QVERIFY2(lines(debug.err).size() > 1, qPrintable(debug.err));
        // The quiet run's error line must also appear among the debug lines.
        QVERIFY(lines(debug.err).contains(lines(quiet.err).first()));
    }

    void helpIsSpanish()
    {
        // Help goes to standard output with status 0, unlike errors.
        const Run r = run({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(QStringLiteral("crear-empresa")));
        QVERIFY(r.out.contains(QStringLiteral("--clave-archivo")));
        QVERIFY(r.out.contains(QStringLiteral("--socket-admin RUTA")));
        QVERIFY(r.out.contains(QStringLiteral("--depurar")));
    }
};

// No GUI application is needed: only child processes and database connections are used.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
