/*
 * Runs the company schema upgrade routine, Tdact::pActualizar23, against test company databases.
 * It then checks which upgrade numbers were recorded in the bookkeeping table actualizaciones,
 * what errors the run reported, and the tables and rows it left behind. RunLog gathers the
 * progress and error callbacks into one ordered list, so each error can be tied to the upgrade
 * whose progress text came just before it. allNumbers builds the expected bookkeeping content: the
 * legacy scripts, then the historic state, then the routine's own scripts. The cases cover an
 * older release, a second run, an emptied bookkeeping table, columns that already exist, a private
 * connection that cannot open and a bookkeeping table that cannot be read.
 */
#include "schema_description_helpers.h"
#include "test_company.h"

#include "store/db_connection.h"
#include "store/schema_upgrades.h"
#include "store/tdact.h"
#include "store/user_error.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// What one run showed, in order: "wait: <text>" and "error: <text>" entries.
struct RunLog {
    QStringList entries;

    // Both callbacks append to the same list in the order they fire, and errorsOf depends on that
    // order.
    void run(QSqlDatabase c)
    {
        Tdact dact(
            c, [this](const QString &e) { entries << QStringLiteral("error: ") + e; },
            [this](const ProgressStep &t) { entries << QStringLiteral("wait: ") + t.text; });
        dact.pActualizar23();
    }
    QStringList waits() const
    {
        QStringList out;
        for (const QString &e : entries)
            if (e.startsWith(QLatin1String("wait: ")))
                out << e.mid(6);
        return out;
    }
    QStringList errors() const
    {
        QStringList out;
        for (const QString &e : entries)
            if (e.startsWith(QLatin1String("error: ")))
                out << e.mid(7);
        return out;
    }
    // The errors shown while the upgrade with this number ran.
    QStringList errorsOf(int number) const
    {
        QStringList out;
        bool inside = false;
        const QString suffix = QStringLiteral(" ... %1").arg(number);
        for (const QString &e : entries) {
            if (e.startsWith(QLatin1String("wait: ")))
                inside = e.endsWith(suffix) && !e.startsWith(QLatin1String("wait: Abriendo"));
            else if (inside)
                out << e.mid(7);
        }
        return out;
    }
};

// applied returns the numbers in ascending order, so comparing the two lists holds only if this
// concatenation is itself ascending.
QList<int> allNumbers()
{
    QList<int> numbers;
    for (const SchemaUpgrade &u : SchemaUpgrades::legacyScripts())
        numbers << u.number;
    numbers << SchemaUpgrades::historicState().number;
    for (const SchemaUpgrade &u : SchemaUpgrades::ownScripts())
        numbers << u.number;
    return numbers;
}

QList<int> applied(const TestCompany &company)
{
    QList<int> numbers;
    QSqlQuery q(company.db());
    // If the bookkeeping table is missing, the query fails and the list comes back empty.
    if (!q.exec(QStringLiteral("SELECT codactualizacion FROM actualizaciones ORDER BY codactualizacion")))
        return numbers;
    while (q.next())
        numbers << q.value(0).toInt();
    return numbers;
}

bool tableExists(const TestCompany &company, const QString &table)
{
    return company
               .scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                      "AND TABLE_NAME = :t"),
                       {{QStringLiteral("t"), table}})
               .toInt()
           > 0;
}

// Statements the server received on this session so far, not counting the question itself.
qint64 questions(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
    // Returns -1 when the status row is missing.
    return q.next() ? q.value(1).toLongLong() : -1;
}

} // namespace

class TestSchemaUpgrades : public QObject {
    Q_OBJECT
private slots:
    void olderReleaseIsBroughtUpToDate_data()
    {
        QTest::addColumn<bool>("bookkeepingExists");
        QTest::newRow("no bookkeeping table") << false;
        QTest::newRow("empty bookkeeping table") << true;
    }
    // Both rows must end in the same state: a missing bookkeeping table and an empty one are
    // treated alike.
    void olderReleaseIsBroughtUpToDate()
    {
        QFETCH(bool, bookkeepingExists);
        TestCompany company(TestCompany::Schema::BaselineOnly);
        if (bookkeepingExists)
            company.exec(QStringLiteral("CREATE TABLE actualizaciones (CODACTUALIZACION Integer NOT NULL, fecha Date, "
                                        "descripcion varchar(250), PRIMARY KEY (CODACTUALIZACION))"));
        // Rows of the older release survive the column changes; existing users get their numbers.
        company.exec(QStringLiteral("INSERT INTO emp (codemp, Nombre, Contrasenia, Programador) VALUES "
                                    "('ADMIN', 'Administrador', '857146', 1), ('ANA', 'Ana', 'clave', 0)"));
        company.exec(QStringLiteral("INSERT INTO pla (hechopor, aprobado) VALUES ('ADMIN', 'ANA')"));
        RunLog log;
        log.run(company.db());

        // Passwords come out exactly as they went in, and the user codes keep their values.
        QCOMPARE(company.scalar(QStringLiteral("SELECT GROUP_CONCAT(codemp, ':', Contrasenia ORDER BY codemp) FROM emp"))
                     .toString(),
                 QStringLiteral("ADMIN:857146,ANA:clave"));
        // Each of the two users gets its own positive codunico.
        QCOMPARE(company.scalar(QStringLiteral("SELECT COUNT(DISTINCT codunico) FROM emp WHERE codunico > 0")).toInt(), 2);
        QCOMPARE(company.scalar(QStringLiteral("SELECT CONCAT(hechopor, '/', aprobado) FROM pla")).toString(),
                 QStringLiteral("ADMIN/ANA"));
        QCOMPARE(log.waits(), (QStringList{
                                  QStringLiteral("Abriendo conexión ... 1"),
                                  QStringLiteral("Indices tabla de registro de ingresos ... 1"),
                                  QStringLiteral("Indices tabla de permisos ... 2"),
                                  QStringLiteral("Indices emp ... 3"),
                                  QStringLiteral("Indices pers  ... 4"),
                                  QStringLiteral("Indices regingresos  ... 5"),
                                  QStringLiteral("Campos varias tablas  ... 6"),
                                  QStringLiteral("Tabla Dias, Campos Varios  ... 10"),
                                  QStringLiteral("DetPla indices, Ledrix config  ... 12"),
                                  QStringLiteral("Pers hora entrada/salida  ... 13"),
                                  QStringLiteral("detpla bi  ... 14"),
                                  QStringLiteral("Integracion Ledrix  ... 15"),
                                  QStringLiteral("Emp codunico  ... 16"),
                                  QStringLiteral("Estado Historico/Edicion  ... 17"),
                                  QStringLiteral("Emp contrasenia cifrada  ... 18"),
                                  QStringLiteral("Bloqueos de trabajo  ... 19"),
                                  QStringLiteral("Planillas historicas protegidas  ... 20"),
                                  QStringLiteral("Planillas historicas sin atajo  ... 21"),
                              }));
        // Upgrade 10 ends by adding emp's primary key, which upgrade 3 added already: that is
        // the one rejected statement; what upgrade 10 did before it stays.
        QCOMPARE(log.errors().size(), 1);
        QCOMPARE(log.errorsOf(10).size(), 1);
        QVERIFY2(log.errorsOf(10).first().contains(QLatin1String("Multiple primary key")), qPrintable(log.errors().first()));
        QVERIFY(log.errorsOf(10).first().startsWith(QLatin1String("Error del servidor de base de datos: ")));
        // dias holds exactly the 31 rows from 1 to 31, and nothing else.
        QCOMPARE(company.scalar(QStringLiteral("SELECT COUNT(*) FROM dias WHERE coddia BETWEEN 1 AND 31")).toInt(), 31);
        QCOMPARE(company.scalar(QStringLiteral("SELECT COUNT(*) FROM dias")).toInt(), 31);
        QCOMPARE(company.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                               "DATABASE() AND TABLE_NAME = 'regingresos' AND COLUMN_NAME IN "
                                               "('tarde', 'minutos_atrasados')"))
                     .toInt(),
                 2);

        QCOMPARE(applied(company), allNumbers());
        // Each recorded row carries today's date and the forced-upgrade description.
        QCOMPARE(company.scalar(QStringLiteral("SELECT COUNT(*) FROM actualizaciones WHERE fecha = CURDATE() AND "
                                               "descripcion = 'ACTUALIZACION FORZADA...'"))
                     .toInt(),
                 allNumbers().size());

        // The whole resulting schema must match the stored description text, so any change to an
        // upgrade also needs that file brought up to date.
        QFile expected(SchemaDescription::expectedPath(QStringLiteral("expected_company_schema.txt")));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(SchemaDescription::describe(company.db()), QString::fromUtf8(expected.readAll()));
    }

    void secondRunSendsNoScript()
    {
        TestCompany company; // already upgraded once
        const qint64 idle = questions(company.db());
        // Any statement the measuring call adds to the counter shows up here as the calibration.
        // For example, if idle is 10 and the next reading is 10, calibration is 0; with before at
        // 10 and a reading of 11 after the run, sent is 11 - 10 - 0 = 1.
        const qint64 calibration = questions(company.db()) - idle;
        const qint64 before = questions(company.db());
        RunLog log;
        log.run(company.db());
        const qint64 sent = questions(company.db()) - before - calibration;

        QCOMPARE(sent, qint64(1)); // only the read of the applied numbers
        QVERIFY(log.errors().isEmpty());
        // Progress is still reported for the opening and for every number, even though no script
        // is sent.
        QCOMPARE(log.waits().size(), allNumbers().size() + 1);
        QCOMPARE(applied(company), allNumbers());
    }

    void everyEntryRunsAgainOnAnEmptyBookkeepingTable()
    {
        // Every index already exists: each index statement of upgrades 1 to 5 is rejected, one
        // error per statement, and every number is marked all the same.
        TestCompany company;
        company.exec(QStringLiteral("DELETE FROM actualizaciones"));
        RunLog log;
        log.run(company.db());

        // Each pair is an upgrade number and how many of its index statements the server is
        // expected to reject.
        const QList<QPair<int, int>> indexStatements{{1, 7}, {2, 5}, {3, 4}, {4, 2}, {5, 9}};
        for (const auto &[number, count] : indexStatements) {
            const QStringList errors = log.errorsOf(number);
            QVERIFY2(errors.size() == count,
                     qPrintable(QStringLiteral("upgrade %1: %2").arg(number).arg(errors.join(QLatin1String(" | ")))));
            for (const QString &e : errors)
                QVERIFY2(e.contains(QLatin1String("Duplicate key name")) || e.contains(QLatin1String("Multiple primary key")),
                         qPrintable(e));
        }
        // The other upgrades ran too: their additions are refused as already there.
        for (int number : {10, 12, 13, 15, 16})
            QVERIFY2(!log.errorsOf(number).isEmpty(), qPrintable(QString::number(number)));
        // Upgrade 17 reports nothing even when its change is already there, as the op19 test below
        // shows.
        QVERIFY(log.errorsOf(17).isEmpty());
        QCOMPARE(applied(company), allNumbers());

        // Once every number is recorded again, a further run reports no errors, because the
        // bookkeeping stops the scripts from being sent.
        RunLog again;
        again.run(company.db());
        QVERIFY(again.errors().isEmpty());
    }

    void historicStateFailsSilentlyWhenColumnExists()
    {
        TestCompany company(TestCompany::Schema::BaselineOnly);
        // Adding op19 beforehand makes upgrade 17's column addition fail. That failure is not
        // reported, and 17 is still recorded.
        company.exec(QStringLiteral("ALTER TABLE emp ADD COLUMN op19 int DEFAULT 0"));
        RunLog log;
        log.run(company.db());
        QVERIFY(log.errorsOf(17).isEmpty());
        QCOMPARE(log.errors().size(), 1); // upgrade 10's key only
        QVERIFY(applied(company).contains(17));
    }

    void statementsRejectedMidScriptDoNotStopIt()
    {
        // A database where upgrade 13's first column is already there still gets the second.
        TestCompany company(TestCompany::Schema::BaselineOnly);
        company.exec(QStringLiteral("ALTER TABLE pers ADD COLUMN hora_entrada time"));
        RunLog log;
        log.run(company.db());
        QCOMPARE(log.errorsOf(13).size(), 1);
        QVERIFY(log.errorsOf(13).first().contains(QLatin1String("hora_entrada")));
        QCOMPARE(company.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                               "DATABASE() AND TABLE_NAME = 'pers' AND COLUMN_NAME = 'hora_salida'"))
                     .toInt(),
                 1);
        QVERIFY(applied(company).contains(13));
    }

    void noPrivateConnectionRunsNothing()
    {
        TestCompany company(TestCompany::Schema::BaselineOnly);
        const QString name = DbConnection::uniqueName(QStringLiteral("upg_c"));
        {
            // The routine opens a private connection from this connection's settings, which now
            // carry the wrong password. With no progress and no error entries, the failed opening
            // is silent.
            QSqlDatabase c = DbConnection::open(company.settings(), name);
            // The open connection keeps working; a copy of its settings cannot connect.
            c.setPassword(QStringLiteral("no es la clave"));
            RunLog log;
            log.run(c);
            QVERIFY(log.entries.isEmpty());
        }
        DbConnection::close(name);
        // Neither table exists afterwards, so nothing ran through the caller's own connection
        // either.
        QVERIFY(!tableExists(company, QStringLiteral("actualizaciones")));
        QVERIFY(!tableExists(company, QStringLiteral("dias")));
    }

    void unreadableBookkeepingPropagates()
    {
        TestCompany company(TestCompany::Schema::BaselineOnly);
        // The table exists but has no codactualizacion column. Reading it throws UserError before
        // any upgrade runs, so no error is logged and dias is never created.
        company.exec(QStringLiteral("CREATE TABLE actualizaciones (otra int)"));
        RunLog log;
        QVERIFY_THROWS_EXCEPTION(UserError, log.run(company.db()));
        QVERIFY(log.errors().isEmpty());
        QVERIFY(!tableExists(company, QStringLiteral("dias")));
    }

    void privateConnectionIsRemoved()
    {
        TestCompany company(TestCompany::Schema::BaselineOnly);
        QString name;
        {
            // Empty callbacks are enough here. The private connection is still registered after
            // the run, while dact is alive, and is gone once dact is destroyed.
            Tdact dact(company.db(), {}, {});
            name = dact.privateConnectionName();
            dact.pActualizar23();
            QVERIFY(QSqlDatabase::contains(name));
        }
        QVERIFY(!QSqlDatabase::contains(name));
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrades)
#include "tst_schema_upgrades.moc"
