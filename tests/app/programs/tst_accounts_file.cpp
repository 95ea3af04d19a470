/*
 * Checks how the server accounts file is found and guarded, both inside this process through
 * ServerAccounts and by starting the built pagora-cli and the localdb.sh script as children.
 * copyWithMode copies the build's accounts file into a temporary folder with a chosen permission
 * mode. The tests then point PAGORA_CUENTAS at that copy, either in this process with qputenv or
 * in a child's QProcessEnvironment. initTestCase records the variable and cleanup puts it back
 * after every test function, so in-process changes do not leak into the next test. The CLI runs
 * ask for an upgrade of a database that does not exist, so each run ends with exit code 1 and a
 * known "no existe" line.
 */
#include "program_fixture.h"
#include "test_server.h"

#include "app/shell/main_window.h"
#include "store/server_accounts.h"
#include "store/user_error.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The accounts file holds the program's server passwords in clear. Every program reads it the
// same way: the copy beside the programs is readable by its owner only; a copy others can read
// is warned about once per start, without stopping anyone; a file named by PAGORA_CUENTAS that
// is not there is an error naming it, never a silent fall-back to another file.
class TestAccountsFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_temp;
    // qgetenv gives an empty array when the variable is unset, so cleanup then leaves it set but
    // empty rather than removing it.
    QByteArray m_savedEnv;

    // exitCode stays -1 when the child crashed or was killed. errLines holds standard error split
    // into its non-empty lines.
    struct Run {
        int exitCode = -1;
        QStringList errLines;
    };

    // The programs are looked for in a bin folder that sits beside the folder holding this test
    // binary.
    static QString binDir() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"); }

    // A copy of the accounts the tests use, with the given mode.
    QString copyWithMode(const QString &name, QFileDevice::Permissions mode)
    {
        const QString path = m_temp.filePath(name);
        // QFile::copy does not overwrite an existing file, and rows reuse the same names, so any
        // earlier copy is removed first.
        QFile::remove(path);
        // A failed copy only warns. The checks that follow then fail on the missing file.
        if (!QFile::copy(binDir() + QStringLiteral("/pagora-cuentas.ini"), path))
            qWarning("could not copy the accounts file");
        // The mode is set after copying, so the copy's permissions are exactly those asked for,
        // whatever the source's were.
        QFile::setPermissions(path, mode);
        return path;
    }

    static Run runCli(const QStringList &arguments, const QString &accountsFile)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the child sees this value. This process's own PAGORA_CUENTAS is left as it is.
        env.insert(QStringLiteral("PAGORA_CUENTAS"), accountsFile);
        QProcess p;
        p.setProcessEnvironment(env);
        // Standard input is the null device, so a password prompt reads end of input at once
        // instead of waiting.
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(binDir() + QStringLiteral("/pagora-cli"), arguments);
        // After two minutes the child is killed. A killed child is not a normal exit, so the exit
        // code is reported as -1.
        if (!p.waitForFinished(120000))
            p.kill();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
    }

    static QStringList upgradeOfMissingDatabase()
    {
        const ConnectionSettings s = TestServer::settings();
        return {QStringLiteral("actualizar"), QStringLiteral("--servidor"), s.host, QStringLiteral("--puerto"),
                QString::number(s.port), QStringLiteral("--base"),
                QStringLiteral("pagora_no_existe_%1").arg(QCoreApplication::applicationPid())};
    }

    static const QFileDevice::Permissions ownerOnly;
    static const QFileDevice::Permissions everyoneReads;

private slots:
    void initTestCase()
    {
        QVERIFY(m_temp.isValid());
        m_savedEnv = qgetenv("PAGORA_CUENTAS");
    }
    void cleanup() { qputenv("PAGORA_CUENTAS", m_savedEnv); }

    // Only group and other read and write bits are checked. Execute bits and the owner's own bits
    // may be anything.
    void copyBesideTheProgramsIsOwnerOnly()
    {
        const QFileInfo copy(binDir() + QStringLiteral("/pagora-cuentas.ini"));
        QVERIFY(copy.isFile());
        QCOMPARE(copy.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                       | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    void warningNamesTheFileAndTheFix_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("warned");
        // Any read bit for group or others must bring a warning: 0640 and 0604 warn just as 0644
        // does.
        QTest::newRow("0600") << int(ownerOnly) << false;
        QTest::newRow("0644") << int(everyoneReads) << true;
        QTest::newRow("0640") << int(ownerOnly | QFileDevice::ReadGroup) << true;
        QTest::newRow("0604") << int(ownerOnly | QFileDevice::ReadOther) << true;
    }
    void warningNamesTheFileAndTheFix()
    {
        QFETCH(int, mode);
        QFETCH(bool, warned);
        const QString path = copyWithMode(QStringLiteral("cuentas_modo.ini"), QFileDevice::Permissions(mode));
        // ServerAccounts reads this process's environment, so the variable is changed here and
        // restored by cleanup.
        qputenv("PAGORA_CUENTAS", path.toLocal8Bit());
        const QString warning = ServerAccounts::exposureWarning();
        // An empty string means no warning. Any text counts as a warning.
        QCOMPARE(!warning.isEmpty(), warned);
        if (warned) {
            QVERIFY2(warning.contains(path), qPrintable(warning));
            // The warning must carry the full command, with the path right after "chmod 600 ".
            QVERIFY2(warning.contains(QStringLiteral("chmod 600 ") + path), qPrintable(warning));
        }
    }

    // pagora-cli: one warning line on standard error, before the command's own line.
    void commandLineWarnsOnce()
    {
        const QString open = copyWithMode(QStringLiteral("cuentas_abiertas.ini"), everyoneReads);
        // The upgrade fails on the missing database whatever the file's mode, which gives a fixed
        // second line after any warning.
        const Run r = runCli(upgradeOfMissingDatabase(), open);
        QCOMPARE(r.exitCode, 1);
        // Exactly two lines: the first is the warning and the last is the command's own error, so
        // the warning comes first and appears once.
        QCOMPARE(r.errLines.size(), 2);
        QVERIFY2(r.errLines.first().contains(QStringLiteral("chmod 600 ") + open), qPrintable(r.errLines.first()));
        QVERIFY2(r.errLines.last().contains(QStringLiteral("no existe")), qPrintable(r.errLines.last()));

        // The same run with a 0600 copy leaves only the error line.
        const Run closed = runCli(upgradeOfMissingDatabase(), copyWithMode(QStringLiteral("cuentas.ini"), ownerOnly));
        QCOMPARE(closed.exitCode, 1);
        QCOMPARE(closed.errLines.size(), 1);
        QVERIFY(!closed.errLines.first().contains(QStringLiteral("chmod")));
    }

    // The desktop program: a line in the main window's status bar, shown once, no dialog.
    void desktopWarnsOnceInTheStatusBar()
    {
        const QString open = copyWithMode(QStringLiteral("cuentas_abiertas.ini"), everyoneReads);
        qputenv("PAGORA_CUENTAS", open.toLocal8Bit());
        {
            // The braces destroy this program before the second one is built with the owner-only
            // file.
            ProgramStartup::Program program;
            const QStringList warnings = program.mainWindow().startupWarnings();
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(warnings.first().contains(QStringLiteral("chmod 600 ") + open), qPrintable(warnings.first()));
            // The warning must not come as a modal dialog.
            QVERIFY(!QApplication::activeModalWidget());
        }
        qputenv("PAGORA_CUENTAS", copyWithMode(QStringLiteral("cuentas.ini"), ownerOnly).toLocal8Bit());
        ProgramStartup::Program program;
        QVERIFY(program.mainWindow().startupWarnings().isEmpty());
    }

    // A file named by PAGORA_CUENTAS that is not there: the same error in the program, the
    // command line and the local server's script, naming the file.
    void namedFileMissingIsAnError_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << m_temp.filePath(QStringLiteral("no_existe.ini")) << QStringLiteral("no existe");
        // A folder named by PAGORA_CUENTAS is refused with its own reason rather than being read.
        QTest::newRow("a folder") << m_temp.path() << QStringLiteral("no es un archivo");
    }
    void namedFileMissingIsAnError()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // The full message is compared, so the same wording, path included, must come from the
        // library, the CLI and the script.
        const QString expected =
            QStringLiteral("El archivo de cuentas %1 (variable PAGORA_CUENTAS) %2.").arg(path, reason);
        const QStringList upgrade = upgradeOfMissingDatabase();

        qputenv("PAGORA_CUENTAS", path.toLocal8Bit());
        // load must throw UserError. Returning normally would mean some other accounts file was
        // read, so that path fails the test.
        try {
            ServerAccounts::load();
            QFAIL("the accounts of another file were read");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), expected);
        }

        const Run cli = runCli(upgrade, path);
        QCOMPARE(cli.exitCode, 1);
        // The error must be the CLI's only line on standard error.
        QCOMPARE(cli.errLines, QStringList{expected});

        // The script refuses before it starts anything.
        QTemporaryDir folder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PAGORA_CUENTAS"), path);
        QProcess script;
        script.setProcessEnvironment(env);
        // The script is found through PAGORA_SOURCE_DIR and is asked to start a server on port 1
        // in a fresh folder.
        script.start(qEnvironmentVariable("PAGORA_SOURCE_DIR") + QStringLiteral("/scripts/localdb.sh"),
                     {QStringLiteral("start"), QStringLiteral("--dir"), folder.path(), QStringLiteral("--port"),
                      QStringLiteral("1")});
        QVERIFY(script.waitForFinished(60000));
        QCOMPARE(script.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(script.readAllStandardError()).trimmed(), expected);
        // No data folder may appear in the target folder, which shows the script stopped before
        // setting anything up.
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("data"))));
    }
};

// Owner and user read and write flags together, the mode the rows call 0600.
const QFileDevice::Permissions TestAccountsFile::ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                              | QFileDevice::ReadUser | QFileDevice::WriteUser;
// The 0600 flags plus group and other read, the mode the rows call 0644.
const QFileDevice::Permissions TestAccountsFile::everyoneReads =
    TestAccountsFile::ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;

QTEST_MAIN(TestAccountsFile)
#include "tst_accounts_file.moc"
