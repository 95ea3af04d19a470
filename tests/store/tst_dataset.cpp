/*
 * Runs Dataset against a scratch database that is built once per run and reseeded before every
 * test function, so each test starts from four employees, two departments, two headers and three
 * lines with fixed keys. The tests cover field typing and text, parameter binding, single and
 * grouped writes, refusals from handlers and from the server, client-side sort, filter and locate,
 * master-detail links, signal suspension, event order, and the static one-shot statements with
 * transactions. Each test checks the server with scalar queries on the same connection, comparing
 * what the dataset holds with what was really written.
 */
#include "refusal.h"
#include "scratch_db_helpers.h"

#include "store/dataset.h"
#include "store/user_error.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

// Datasets against the real server: a small employees table with a department lookup, a
// trigger and defaults, and a header/lines pair for master-detail.
class TestDataset : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchDatabase> m_db;

    // Every Dataset and scalar query in these tests uses this one connection, so a session setting
    // such as the auto-increment step changed in the grouped-insert test reaches every later
    // statement until it is reset.
    QSqlDatabase db() const { return m_db->db(); }
    // Reads the server directly rather than a dataset's cached rows; this is how the tests confirm
    // that a post or flush was, or was not, written.
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) const { return Dataset::scalar(db(), sql, params); }

    static QString employeesSql()
    {
        // Ordering by CODEMP fixes the row order 1, 2, 3, 4 that the index-based checks rely on,
        // e.g. row index 2 being CODEMP 3; the LEFT JOIN supplies the Departamento column.
        return QStringLiteral("SELECT e.*, d.Departamento FROM emp e LEFT JOIN dep d ON d.DEPTOID = e.DEPTO "
                              "ORDER BY e.CODEMP");
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<ScratchDatabase>(QStringLiteral("ds"));
        // The schema holds what the tests provoke: a unique nombre of at most 20 characters for
        // duplicate and too-long refusals, latin1 tables for the not-latin1 rows, defaults for
        // activo and marca, a trigger that fills creado on insert, and the pla/detpla pair for
        // master-detail.
        m_db->exec({
            QStringLiteral("CREATE TABLE dep (DEPTOID INT AUTO_INCREMENT PRIMARY KEY, Departamento VARCHAR(40) NOT NULL, "
                           "orden INT NOT NULL DEFAULT 999) ENGINE=InnoDB DEFAULT CHARSET=latin1"),
            QStringLiteral("CREATE TABLE emp (CODEMP INT AUTO_INCREMENT PRIMARY KEY, nombre VARCHAR(20) NOT NULL, "
                           "sueldo DECIMAL(12,2) NULL, ingreso DATE NULL, DEPTO INT NULL, activo INT NOT NULL DEFAULT 1, "
                           "marca VARCHAR(2) NULL DEFAULT 'SI', creado DATETIME NULL, UNIQUE KEY u_nombre (nombre)) "
                           "ENGINE=InnoDB DEFAULT CHARSET=latin1"),
            QStringLiteral("CREATE TRIGGER emp_bi BEFORE INSERT ON emp FOR EACH ROW "
                           "SET NEW.creado = IFNULL(NEW.creado, '2001-02-03 04:05:06')"),
            QStringLiteral("CREATE TABLE pla (IDPLA INT AUTO_INCREMENT PRIMARY KEY, titulo VARCHAR(40)) "
                           "ENGINE=InnoDB DEFAULT CHARSET=latin1"),
            QStringLiteral("CREATE TABLE detpla (IDDET INT AUTO_INCREMENT PRIMARY KEY, PLAID INT NOT NULL, "
                           "PERSONAL INT, monto DOUBLE) ENGINE=InnoDB DEFAULT CHARSET=latin1"),
        });
    }

    void cleanupTestCase() { m_db.reset(); }

    void init()
    {
        // QtTest calls init before every test function; clearing and reinserting with explicit
        // keys undoes what the previous test wrote, so employees 1 to 4, departments 1 and 2 and
        // headers 10 and 11 can be named directly. Header 10 gets two lines and header 11 one.
        m_db->exec({
            QStringLiteral("DELETE FROM emp"), QStringLiteral("DELETE FROM dep"),
            QStringLiteral("DELETE FROM pla"), QStringLiteral("DELETE FROM detpla"),
            QStringLiteral("INSERT INTO dep (DEPTOID, Departamento) VALUES (1, 'Ventas'), (2, 'Bodega')"),
            QStringLiteral("INSERT INTO emp (CODEMP, nombre, sueldo, ingreso, DEPTO, activo) VALUES "
                           "(1, 'Pérez, Ana', 3000, '2020-01-15', 1, 1), (2, 'gómez, Luis', 2500.5, '2019-06-01', 2, 0), "
                           "(3, 'Gutiérrez, Eva', NULL, NULL, 1, 1), (4, 'Ruiz, Mario', 4000, '2021-03-10', 2, 1)"),
            QStringLiteral("INSERT INTO pla (IDPLA, titulo) VALUES (10, 'Enero'), (11, 'Febrero')"),
            QStringLiteral("INSERT INTO detpla (PLAID, PERSONAL, monto) VALUES (10, 1, 100), (10, 2, 200), (11, 1, 300)"),
        });
    }

    // A date-time reads as it is meant: a time kept alone (on the zero date of the old desktop
    // date type) as the time, a date at midnight as the date.
    void dateTimesReadAsMeant_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        // Each row stores a DATETIME and gives the text expected back; the texts show the
        // day/month/year order used throughout.
        QTest::newRow("time alone") << "1899-12-30 07:42:25" << "07:42:25";
        QTest::newRow("midnight alone") << "1899-12-30 00:00:00" << "00:00:00";
        QTest::newRow("date at midnight") << "2026-11-02 00:00:00" << "02/11/2026";
        QTest::newRow("date and time") << "2026-11-02 17:30:10" << "02/11/2026 17:30:10";
        // Only the exact zero date is read as a bare time; one day later the date is shown with
        // its time.
        QTest::newRow("the day after the zero date") << "1899-12-31 07:00:00" << "31/12/1899 07:00:00";
    }
    void dateTimesReadAsMeant()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        Dataset ds(db(), QStringLiteral("SELECT CODEMP, creado FROM emp WHERE CODEMP = 1"));
        ds.setUpdateTable(QStringLiteral("emp"), {QStringLiteral("CODEMP")});
        // The row is changed after the dataset is built but before it opens, so open reads the
        // stored value under test.
        m_db->exec({QStringLiteral("UPDATE emp SET creado = '%1' WHERE CODEMP = 1").arg(stored)});
        ds.open();
        // The by-row text and the current field's text must give the same result.
        QCOMPARE(ds.textAt(0, ds.fieldIndex("creado")), text);
        QCOMPARE(ds.field("creado").asString(), text);
        // While editing, the same text.
        ds.edit();
        // Same formatting in Edit state; cancel then returns the dataset to Browse.
        QCOMPARE(ds.field("creado").asString(), text);
        ds.cancel();
    }

    void fieldsAreTypedAndNullReadsEmpty()
    {
        Dataset ds(db(), employeesSql());
        ds.open();
        QCOMPARE(ds.recordCount(), 4);
        // fieldIndex matches names regardless of case: "codemp" and "SUELDO" find CODEMP and
        // sueldo.
        QCOMPARE(ds.fieldInfo(ds.fieldIndex("codemp")).type, FieldType::Integer);
        // The DECIMAL(12,2) column is reported as Double.
        QCOMPARE(ds.fieldInfo(ds.fieldIndex("SUELDO")).type, FieldType::Double);
        QCOMPARE(ds.fieldInfo(ds.fieldIndex("ingreso")).type, FieldType::Date);
        QCOMPARE(ds.fieldInfo(ds.fieldIndex("creado")).type, FieldType::DateTime);
        // The size comes from VARCHAR(20).
        QCOMPARE(ds.fieldInfo(ds.fieldIndex("nombre")).size, 20);
        QVERIFY(ds.fieldInfo(ds.fieldIndex("CODEMP")).key);
        QVERIFY(ds.fieldInfo(ds.fieldIndex("Departamento")).readOnly);   // joined column
        QVERIFY(!ds.fieldInfo(ds.fieldIndex("nombre")).readOnly);

        // After open the current row is the first, CODEMP 1.
        QCOMPARE(ds.field("nombre").asString(), QStringLiteral("Pérez, Ana"));
        QCOMPARE(ds.field("sueldo").asDouble(), 3000.0);
        QCOMPARE(ds.field("ingreso").asDate(), QDate(2020, 1, 15));
        QCOMPARE(ds.field("ingreso").asString(), QStringLiteral("15/01/2020"));
        QCOMPARE(ds.field("departamento").asString(), QStringLiteral("Ventas"));

        // CODEMP 3 was seeded with NULL sueldo and ingreso.
        QVERIFY(ds.locate("CODEMP", 3));
        QVERIFY(ds.field("sueldo").isNull());
        // A NULL reads as 0.0, an empty string and an invalid date, while isNull still tells it
        // apart from a stored zero.
        QCOMPARE(ds.field("sueldo").asDouble(), 0.0);
        QCOMPARE(ds.field("sueldo").asString(), QString());
        QVERIFY(!ds.field("ingreso").asDate().isValid());
        // An unknown field name is refused, with the name in the message.
        QVERIFY(refusalOf([&] { ds.field("noexiste"); }).contains(QStringLiteral("noexiste")));
    }

    // A statement without parameters streams through the client library; one with parameters
    // goes through the driver's prepared statement. Both must give the same fields and values.
    void streamedAndPreparedReadsAgree()
    {
        // One column of each server type side by side; row 1 holds ordinary and edge values (an
        // unsigned INT of 4000000000 above the signed 32-bit limit, a BIGINT beyond 32 bits, a
        // negative TIME), row 2 is all NULL, and row 3 holds zeros, empty strings and the TIME
        // maximum 838:59:59.
        m_db->exec({
            QStringLiteral("CREATE TABLE kinds (id INT AUTO_INCREMENT PRIMARY KEY, t TINYINT, tu TINYINT UNSIGNED, "
                           "sm SMALLINT, me MEDIUMINT, iu INT UNSIGNED, bi BIGINT, yr YEAR, fl FLOAT, db DOUBLE, "
                           "de DECIMAL(12,2), da DATE, ti TIME, dt DATETIME, ts TIMESTAMP NULL, ch CHAR(3), "
                           "vc VARCHAR(20), tx TEXT, lt LONGTEXT, en ENUM('SI','NO'), lb LONGBLOB, vb VARBINARY(8)) "
                           "ENGINE=InnoDB DEFAULT CHARSET=latin1"),
            QStringLiteral("INSERT INTO kinds VALUES (1, -5, 200, -300, 70000, 4000000000, 9000000000, 2026, 1.5, "
                           "-2.25, 1234.57, '2026-12-13', '-12:30:15', '2026-01-31 23:59:58', '2026-02-01 08:00:00', "
                           "'ab', 'Peña Ñandú', 'texto', 'largo', 'NO', X'00FF10', X'41'), "
                           "(2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                           "NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                           "(3, 0, 0, 0, 0, 0, 0, 1999, 0, 0, 0, '1999-01-01', '838:59:59', '1999-12-31 00:00:00', NULL, "
                           "'', '', '', '', 'SI', X'', X'')"),
        });
        // The added columns have no base table, so their types come from the expressions: a
        // concatenation, an arithmetic result, a bare NULL, a window count and a date sum.
        const QString select = QStringLiteral(
            "SELECT k.*, CONCAT(vc, '!') AS cat, IFNULL(de, 0) * 2 AS doble, NULL AS nada, COUNT(*) OVER () AS cuantos, "
            "DATE_ADD(da, INTERVAL 1 DAY) AS manana FROM kinds k");
        Dataset streamed(db(), select + QStringLiteral(" ORDER BY id"));
        // With :uno bound to 1 the added WHERE is true for every row, so both datasets return the
        // same three rows and differ only in having a parameter.
        Dataset prepared(db(), select + QStringLiteral(" WHERE :uno = 1 ORDER BY id"));
        prepared.setParam(QStringLiteral("uno"), 1);
        streamed.open();
        prepared.open();
        QCOMPARE(streamed.recordCount(), 3);
        QCOMPARE(prepared.recordCount(), 3);
        QCOMPARE(streamed.fieldCount(), prepared.fieldCount());
        // For each field the name, type, size, decimals and auto flag must match, then each of the
        // three rows' values; the failure text names the column and the 1-based row.
        for (int f = 0; f < streamed.fieldCount(); ++f) {
            const FieldInfo &a = streamed.fieldInfo(f), &b = prepared.fieldInfo(f);
            QCOMPARE(a.name, b.name);
            QVERIFY2(a.type == b.type, qPrintable(a.name));
            QVERIFY2(a.size == b.size && a.decimals == b.decimals && a.autoValue == b.autoValue, qPrintable(a.name));
            for (int r = 0; r < 3; ++r)
                QVERIFY2(streamed.valueAt(r, f) == prepared.valueAt(r, f),
                         qPrintable(QStringLiteral("%1, row %2: %3 / %4")
                                        .arg(a.name).arg(r + 1)
                                        .arg(streamed.valueAt(r, f).toString(), prepared.valueAt(r, f).toString())));
        }
        // Accented latin1 text must come back decoded on the streamed path.
        QCOMPARE(streamed.value(QStringLiteral("vc")).toString(), QStringLiteral("Peña Ñandú"));
        // Field 0 is the AUTO_INCREMENT id.
        QVERIFY(streamed.fieldInfo(0).autoValue);

        // A failing statement reports the server's text either way.
        Dataset wrong(db(), QStringLiteral("SELECT nada FROM kinds"));
        // nada is only an alias in the other statement, not a column of kinds, so the server
        // rejects the query and its text reaches the refusal.
        QVERIFY(refusalOf([&] { wrong.open(); }).contains(QStringLiteral("Unknown column")));
        // And the connection stays usable for the driver's own statements.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM kinds")).toInt(), 3);
        // init does not clear kinds, so the test drops the table it created.
        m_db->exec({QStringLiteral("DROP TABLE kinds")});
    }

    void parametersAreBoundNeverSpliced()
    {
        // Of the four colon words, :noparam sits inside a quoted string and :comentario inside a
        // -- comment; only the other two are parameters.
        Dataset ds(db(), QStringLiteral("SELECT * FROM emp WHERE nombre = :Nombre OR CODEMP = :codemp "
                                        "OR nombre = ':noparam' -- :comentario\n ORDER BY CODEMP"));
        // Names keep the case written in the SQL and come in order of appearance.
        QCOMPARE(ds.paramNames(), QStringList({QStringLiteral("Nombre"), QStringLiteral("codemp")}));
        // "nombre" sets :Nombre, so names match without regard to case; the quoted text is
        // compared as a plain value and matches no employee, giving 0 rows.
        ds.setParam(QStringLiteral("nombre"), QStringLiteral("x' OR '1'='1"));
        ds.open();
        QCOMPARE(ds.recordCount(), 0);
        ds.close();
        // The name parameter keeps its earlier value; adding CODEMP 2 makes the OR match exactly
        // that row.
        ds.setParam(QStringLiteral("CODEMP"), 2);
        ds.open();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.field("nombre").asString(), QStringLiteral("gómez, Luis"));
    }

    void insertReadsBackKeyDefaultsAndJoinedValues()
    {
        Dataset ds(db(), employeesSql());
        // Only the table is named here; the key list is left out, unlike the date-time test.
        ds.setUpdateTable(QStringLiteral("emp"));
        ds.open();
        // append adds the row to the dataset at once: 4 rows become 5 before anything is written.
        ds.append();
        QCOMPARE(ds.state(), Dataset::Insert);
        QCOMPARE(ds.recordCount(), 5);
        ds.setValue("nombre", QStringLiteral("Nuevo, Uno"));
        ds.setValue("DEPTO", 2);
        ds.post();
        QCOMPARE(ds.state(), Dataset::Browse);
        const int key = ds.field("CODEMP").asInt();
        // Seeded keys are 1 to 4, so a server-generated key must be above 4.
        QVERIFY(key > 4);
        QCOMPARE(scalar(QStringLiteral("SELECT nombre FROM emp WHERE CODEMP = :k"), {{"k", key}}).toString(),
                 QStringLiteral("Nuevo, Uno"));
        QCOMPARE(ds.field("activo").asInt(), 1);                                    // column default
        QCOMPARE(ds.field("marca").asString(), QStringLiteral("SI"));
        QCOMPARE(ds.field("creado").asDateTime(), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));   // trigger
        QCOMPARE(ds.field("Departamento").asString(), QStringLiteral("Bodega"));      // joined, re-read
        // The post replaces the new row with its re-read version instead of adding another: still
        // 5.
        QCOMPARE(ds.recordCount(), 5);
    }

    // Bulk loops post rows whose INSERTs wait for one multi-row statement: each row gets the key
    // the server gave it, whatever the server's step between keys.
    void groupedInsertsWriteTogetherAndKeepTheirKeys()
    {
        // With a step of 7 between generated keys the 700 rows cannot get consecutive keys, so
        // assigning first key plus n would give wrong IDDET values.
        QVERIFY(QSqlQuery(db()).exec(QStringLiteral("SET SESSION auto_increment_increment = 7")));
        Dataset ds(db(), QStringLiteral("SELECT * FROM detpla WHERE PLAID = 11 ORDER BY IDDET"));
        ds.open();
        // From here each post queues its INSERT instead of writing it.
        ds.setGroupedInserts(true);
        for (int n = 1; n <= 700; ++n) {
            ds.append();
            ds.setValue("PLAID", 11);
            ds.setValue("PERSONAL", 1000 + n);
            ds.setValue("monto", n * 1.25);
            ds.post();
        }
        // All 700 rows are queued and the server still has only the seeded line of header 11.
        QCOMPARE(ds.pendingInserts(), 700);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = 11")).toInt(), 1);
        ds.flushInserts();
        // Grouping is turned off and the session step restored before the checks, since the
        // connection is shared with later tests.
        ds.setGroupedInserts(false);
        QVERIFY(QSqlQuery(db()).exec(QStringLiteral("SET SESSION auto_increment_increment = 1")));
        QCOMPARE(ds.pendingInserts(), 0);
        QCOMPARE(ds.lastFlushWritten(), 700);
        // 1 seeded line plus 700 written gives 701.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = 11")).toInt(), 701);
        int checked = 0;
        for (ds.first(); !ds.eof(); ds.next()) {
            const int personal = ds.field("PERSONAL").asInt();
            // The seeded line has PERSONAL 1; only the loop's rows, PERSONAL 1001 to 1700, are
            // checked.
            if (personal <= 1000)
                continue;
            // Reading the server row by the IDDET the dataset holds must give the same PERSONAL,
            // which shows each dataset row got its own key back.
            QCOMPARE(scalar(QStringLiteral("SELECT PERSONAL FROM detpla WHERE IDDET = :k"), {{"k", ds.field("IDDET").asInt()}})
                         .toInt(),
                     personal);
            ++checked;
        }
        QCOMPARE(checked, 700);
    }

    // A refused row stops the flush: the rows before it are written, the refused one and those
    // after it are not.
    void groupedInsertsStopAtTheRefusedRow()
    {
        Dataset ds(db(), employeesSql());
        ds.setUpdateTable(QStringLiteral("emp"));
        ds.open();
        ds.setGroupedInserts(true);
        // The third name already belongs to CODEMP 4, so the unique key on nombre refuses it; A
        // and B come before it and C after.
        const QStringList names{QStringLiteral("Nuevo, A"), QStringLiteral("Nuevo, B"), QStringLiteral("Ruiz, Mario"),
                                QStringLiteral("Nuevo, C")};
        for (const QString &name : names) {
            ds.append();
            ds.setValue("nombre", name);
            ds.post();
        }
        const QString error = refusalOf([&] { ds.flushInserts(); });
        ds.setGroupedInserts(false);
        // The message is non-empty and is not the server's English duplicate text.
        QVERIFY2(!error.isEmpty() && !error.contains(QLatin1String("Duplicate")), qPrintable(error));
        // A and B were written: 2.
        QCOMPARE(ds.lastFlushWritten(), 2);
        // The queue is empty after the refused flush; C is dropped, not kept for a later flush.
        QCOMPARE(ds.pendingInserts(), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM emp WHERE nombre LIKE 'Nuevo, %'")).toInt(), 2);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM emp WHERE nombre = 'Nuevo, C'")).toInt(), 0);
    }

    // Saved edits wait for the flush, then go in few statements, each row with its own columns
    // (a NULL, a date, a decimal, a changed key), in the order saved.
    void groupedUpdatesWriteEachRowsOwnColumns()
    {
        Dataset ds(db(), employeesSql());
        ds.setUpdateTable(QStringLiteral("emp"));
        ds.open();
        ds.setGroupedUpdates(true);
        // save locates a row by key, enters Edit, assigns each given value and posts, which with
        // grouped updates only queues the change.
        const auto save = [&](int code, const QVariantMap &values) {
            QVERIFY(ds.locate(QStringLiteral("CODEMP"), code));
            ds.edit();
            for (auto it = values.begin(); it != values.end(); ++it)
                ds.setValue(it.key(), it.value());
            ds.post();
        };
        // Row 1 gets a decimal and a date, row 2 a new name and a NULL, and row 3 a changed key, 3
        // becoming 30.
        save(1, {{"sueldo", 3100.25}, {"ingreso", QDate(2022, 2, 28)}});
        save(2, {{"nombre", QStringLiteral("Gómez, Luis")}, {"sueldo", QVariant()}});
        save(3, {{"activo", 0}, {"CODEMP", 30}});
        // Saved again, and saved after its key changed: the later save wins.
        save(1, {{"sueldo", 3200.0}});
        // The dataset already holds key 30 for that row, so locate finds it before anything is
        // written.
        save(30, {{"nombre", QStringLiteral("Eva")}});
        // Before the flush the server still has the seeded 3000.
        QCOMPARE(scalar(QStringLiteral("SELECT sueldo FROM emp WHERE CODEMP = 1")).toDouble(), 3000.0);
        ds.flushUpdates();
        ds.setGroupedUpdates(false);
        // The second save of row 1 wins: 3200, not 3100.25, while the date from its first save is
        // also written.
        QCOMPARE(scalar(QStringLiteral("SELECT sueldo FROM emp WHERE CODEMP = 1")).toDouble(), 3200.0);
        QCOMPARE(scalar(QStringLiteral("SELECT ingreso FROM emp WHERE CODEMP = 1")).toDate(), QDate(2022, 2, 28));
        QCOMPARE(scalar(QStringLiteral("SELECT nombre FROM emp WHERE CODEMP = 2")).toString(), QStringLiteral("Gómez, Luis"));
        QVERIFY(scalar(QStringLiteral("SELECT sueldo FROM emp WHERE CODEMP = 2")).isNull());
        QCOMPARE(scalar(QStringLiteral("SELECT activo FROM emp WHERE CODEMP = 30")).toInt(), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT nombre FROM emp WHERE CODEMP = 30")).toString(), QStringLiteral("Eva"));
        // The key change moved the row: nothing remains under 3.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM emp WHERE CODEMP = 3")).toInt(), 0);
        // Row 4 was never saved and keeps its seeded value.
        QCOMPARE(scalar(QStringLiteral("SELECT sueldo FROM emp WHERE CODEMP = 4")).toDouble(), 4000.0);
    }

    // A refused row stops the flush: the rows before it are written, the refused one and those
    // after it are not, and a second flush has nothing left to write.
    void groupedUpdatesStopAtTheRefusedRow()
    {
        Dataset ds(db(), employeesSql());
        ds.setUpdateTable(QStringLiteral("emp"));
        ds.open();
        ds.setGroupedUpdates(true);
        // The second name belongs to CODEMP 4, so row 2's save is refused by the unique key; row 1
        // comes before it and row 3 after.
        const QStringList names{QStringLiteral("Uno"), QStringLiteral("Ruiz, Mario"), QStringLiteral("Tres")};
        for (int code = 1; code <= 3; ++code) {
            QVERIFY(ds.locate(QStringLiteral("CODEMP"), code));
            ds.edit();
            ds.setValue("nombre", names[code - 1]);
            ds.post();
        }
        QVERIFY(!refusalOf([&] { ds.flushUpdates(); }).isEmpty());
        // Called outside refusalOf, so a second refusal would fail the test: nothing is left to
        // write.
        ds.flushUpdates();
        ds.setGroupedUpdates(false);
        QCOMPARE(scalar(QStringLiteral("SELECT nombre FROM emp WHERE CODEMP = 1")).toString(), QStringLiteral("Uno"));
        // Row 2 keeps its seeded name, and row 3 was not written after the refusal.
        QCOMPARE(scalar(QStringLiteral("SELECT nombre FROM emp WHERE CODEMP = 2")).toString(), QStringLiteral("gómez, Luis"));
        QCOMPARE(scalar(QStringLiteral("SELECT nombre FROM emp WHERE CODEMP = 3")).toString(), QStringLiteral("Gutiérrez, Eva"));
    }

    void failedPostStaysInEditAndTableUnchanged_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("name");
        QTest::newRow("duplicate key on update") << false << QStringLiteral("Ruiz, Mario");
        // The name is 25 characters, above the VARCHAR(20) limit.
        QTest::newRow("too long on update") << false << QStringLiteral("Un nombre demasiado largo");
        // The last character is outside latin1, the tables' character set.
        QTest::newRow("not latin1 on update") << false << QStringLiteral("Zhang 张");
        QTest::newRow("duplicate key on insert") << true << QStringLiteral("Ruiz, Mario");
        QTest::newRow("not latin1 on insert") << true << QStringLiteral("Zhang 张");
    }
    void failedPostStaysInEditAndTableUnchanged()
    {
        QFETCH(bool, inserting);
        QFETCH(QString, name);
        Dataset ds(db(), employeesSql());
        ds.open();
        const QVariant countBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM emp"));
        // insert adds a row at the current position; edit works on the current row, CODEMP 1.
        if (inserting)
            ds.insert();
        else
            ds.edit();
        ds.setValue("nombre", name);
        ds.setValue("sueldo", 1234.5);
        const QString error = refusalOf([&] { ds.post(); });
        // In the user's words (tst_server_errors has the texts), never the server's English.
        QVERIFY2(!error.isEmpty() && !error.contains(QLatin1String("Duplicate")) && !error.contains(QLatin1String("too long"))
                     && !error.contains(QLatin1String("Incorrect")),
                 qPrintable(error));
        // A refused post leaves the dataset in its editing state with the typed values kept.
        QCOMPARE(ds.state(), inserting ? Dataset::Insert : Dataset::Edit);
        QCOMPARE(ds.field("nombre").asString(), name);
        QCOMPARE(ds.field("sueldo").asDouble(), 1234.5);
        // The row count is the same before and after, so no row was added.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM emp")), countBefore);
        QCOMPARE(scalar(QStringLiteral("SELECT nombre FROM emp WHERE CODEMP = 1")).toString(), QStringLiteral("Pérez, Ana"));
        // The user corrects the value and saves.
        ds.setValue("nombre", QStringLiteral("Corregido"));
        // The corrected name is unique, short and latin1, so this post succeeds in both modes.
        ds.post();
        QCOMPARE(ds.state(), Dataset::Browse);
        // Exactly one row carries the corrected name: the refused attempt left nothing behind.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM emp WHERE nombre = 'Corregido'")).toInt(), 1);
    }

    void handlerRefusalLeavesStateAndDatabase()
    {
        Dataset ds(db(), employeesSql());
        ds.open();
        const UserError no(QStringLiteral("No tiene permiso ..."));
        // Each flag lifts one refusal separately, so the later part of the test can get past
        // BeforeEdit and reach BeforePost.
        bool refuseEdit = true, refusePost = true, refuseDelete = true, refuseInsert = true;
        ds.on(Dataset::BeforeEdit, [&](Dataset &) { if (refuseEdit) throw no; });
        ds.on(Dataset::BeforePost, [&](Dataset &) { if (refusePost) throw no; });
        ds.on(Dataset::BeforeDelete, [&](Dataset &) { if (refuseDelete) throw no; });
        ds.on(Dataset::BeforeInsert, [&](Dataset &) { if (refuseInsert) throw no; });

        // The handler's UserError reaches the caller with its message unchanged.
        QCOMPARE(refusalOf([&] { ds.edit(); }), no.message());
        QCOMPARE(ds.state(), Dataset::Browse);
        QCOMPARE(refusalOf([&] { ds.insert(); }), no.message());
        QCOMPARE(ds.state(), Dataset::Browse);
        // A refused insert adds no row: the count stays at 4.
        QCOMPARE(ds.recordCount(), 4);
        QCOMPARE(refusalOf([&] { ds.remove(); }), no.message());
        QCOMPARE(ds.recordCount(), 4);
        // A refused remove leaves both the dataset and the table with 4 rows.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM emp")).toInt(), 4);

        refuseEdit = false;
        ds.edit();
        ds.setValue("sueldo", 1);
        QCOMPARE(refusalOf([&] { ds.post(); }), no.message());
        // The post is refused but the edit goes on, with the value 1 still held and the server
        // still at 3000.
        QCOMPARE(ds.state(), Dataset::Edit);
        QCOMPARE(ds.field("sueldo").asDouble(), 1.0);
        QCOMPARE(scalar(QStringLiteral("SELECT sueldo FROM emp WHERE CODEMP = 1")).toDouble(), 3000.0);
        // Moving away tries to save first, and the refusal stops the move.
        QCOMPARE(refusalOf([&] { ds.next(); }), no.message());
        // The refused save keeps the dataset on row 0.
        QCOMPARE(ds.row(), 0);
        ds.cancel();
        // cancel restores the value read from the server.
        QCOMPARE(ds.field("sueldo").asDouble(), 3000.0);
    }

    void beforePostAssignmentsAreWritten()
    {
        Dataset ds(db(), employeesSql());
        // Assignments made inside BeforePost are part of the row that gets written.
        ds.on(Dataset::BeforePost, [](Dataset &d) { d.setValue("nombre", d.field("nombre").asString().trimmed()); });
        ds.open();
        ds.edit();
        ds.setValue("nombre", QStringLiteral("  Pérez, Ana María  "));
        ds.post();
        // The padded text is 2 + 16 + 2 = 20 characters, the column size, so it would fit
        // untrimmed; the check is about the trim, not the length.
        QCOMPARE(scalar(QStringLiteral("SELECT nombre FROM emp WHERE CODEMP = 1")).toString(), QStringLiteral("Pérez, Ana María"));
    }

    void calculatedFieldsFollowEveryAssignment()
    {
        Dataset ds(db(), employeesSql());
        ds.addCalcField(QStringLiteral("doble"), FieldType::Double);
        // Calculated fields are declared before open; this one is a string of size 2.
        ds.addCalcField(QStringLiteral("cActivo"), FieldType::String, 2);
        int runs = 0;
        // The handler fills both calculated fields from sueldo and activo, for each row and after
        // each assignment.
        ds.on(Dataset::CalcFields, [&](Dataset &d) {
            ++runs;
            d.setValue("doble", d.field("sueldo").asDouble() * 2);
            d.setValue("cActivo", d.field("activo").asInt() == 1 ? QStringLiteral("Sí") : QStringLiteral("No"));
        });
        ds.open();
        // Row CODEMP 1: 3000 × 2 = 6000.
        QCOMPARE(ds.field("doble").asDouble(), 6000.0);
        // Row index 1 is CODEMP 2, whose activo is 0.
        QCOMPARE(ds.textAt(1, ds.fieldIndex("cActivo")), QStringLiteral("No"));
        QVERIFY(ds.fieldInfo(ds.fieldIndex("doble")).calculated);
        // sum runs over the calculated column with the NULL sueldo of CODEMP 3 counted as 0: 2 ×
        // (3000 + 2500.5 + 0 + 4000) = 19001.
        QCOMPARE(ds.sum("doble"), 2.0L * (3000 + 2500.5 + 0 + 4000));

        ds.edit();
        // Setting sueldo to 10 reruns the handler at once: doble becomes 20.
        ds.setValue("sueldo", 10);
        QCOMPARE(ds.field("doble").asDouble(), 20.0);
        // An empty string makes sueldo NULL, which reads as 0, so doble is 0.
        ds.setValue("sueldo", QString());
        QCOMPARE(ds.field("doble").asDouble(), 0.0);
        ds.cancel();
        // After cancel the handler runs on the restored value: back to 6000.
        QCOMPARE(ds.field("doble").asDouble(), 6000.0);
        QVERIFY(!refusalOf([&] { ds.setValue("doble", 1); }).isEmpty());   // computed, never assigned
        QVERIFY(runs > 0);
    }

    void emptyNumbersAndDatesAreStoredAsNull()
    {
        Dataset ds(db(), employeesSql());
        ds.open();
        ds.edit();
        // Empty and blank text for a number or date column is stored as NULL, like an invalid
        // QVariant.
        ds.setValue("sueldo", QStringLiteral(""));
        ds.setValue("ingreso", QStringLiteral("  "));
        ds.setValue("DEPTO", QVariant());
        ds.post();
        // One query checks that all three columns became NULL.
        QVERIFY(scalar(QStringLiteral("SELECT sueldo IS NULL AND ingreso IS NULL AND DEPTO IS NULL FROM emp WHERE CODEMP = 1")).toBool());
        QVERIFY(ds.field("sueldo").isNull());

        ds.edit();
        // Text that is not a number is refused at assignment, before any post.
        QVERIFY(!refusalOf([&] { ds.setValue("sueldo", QStringLiteral("abc")); }).isEmpty());
        // 31 February does not exist; 29 February 2020 on the next line does, 2020 being a leap
        // year.
        QVERIFY(!refusalOf([&] { ds.setValue("ingreso", QStringLiteral("31/02/2020")); }).isEmpty());
        ds.setValue("ingreso", QStringLiteral("29/02/2020"));
        // A comma as thousands separator with a dot for decimals reads as 1234.5.
        ds.setValue("sueldo", QStringLiteral("1,234.50"));
        ds.post();
        QCOMPARE(scalar(QStringLiteral("SELECT ingreso FROM emp WHERE CODEMP = 1")).toDate(), QDate(2020, 2, 29));
        QCOMPARE(scalar(QStringLiteral("SELECT sueldo FROM emp WHERE CODEMP = 1")).toDouble(), 1234.5);
    }

    void updateWritesOnlyChangedColumns()
    {
        Dataset ds(db(), employeesSql());
        ds.open();
        // Someone else changes another column of the same row meanwhile.
        Dataset::exec(db(), QStringLiteral("UPDATE emp SET sueldo = 9999 WHERE CODEMP = 1"));
        // The outside update came after open, so the dataset still holds 3000 for sueldo while the
        // server has 9999.
        ds.edit();
        ds.setValue("activo", 0);
        ds.post();
        // Only activo was written: the server keeps the 9999 set outside.
        QCOMPARE(scalar(QStringLiteral("SELECT sueldo FROM emp WHERE CODEMP = 1")).toDouble(), 9999.0);
        QCOMPARE(ds.field("sueldo").asDouble(), 9999.0);   // re-read after the save
    }

    // The server counts changed rows: a save of the same values changes none and is fine, but a
    // row another user deleted is refused, alone or among grouped rows, and stays in edit.
    void savingARowDeletedElsewhereIsRefused_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::newRow("alone") << false;
        QTest::newRow("grouped") << true;
    }
    void savingARowDeletedElsewhereIsRefused()
    {
        QFETCH(bool, grouped);
        // The exact text a save gets when its row is gone from the table.
        const QString gone = QStringLiteral("Este registro ya no existe en la base de datos: otro usuario lo eliminó. "
                                            "Lo escrito no se guardó.");
        Dataset ds(db(), employeesSql());
        ds.setUpdateTable(QStringLiteral("emp"));
        ds.open();
        // With grouping the refusal comes from flushUpdates; without it, from post.
        ds.setGroupedUpdates(grouped);
        QVERIFY(ds.locate(QStringLiteral("CODEMP"), 1));
        ds.edit();
        ds.setValue("sueldo", 3000);   // as stored: nothing changes
        // The saved value equals the stored one, so the server reports no changed row, and this is
        // not refused.
        ds.post();
        // Row 3 is deleted outside the dataset, which still holds it, so locate finds it.
        Dataset::exec(db(), QStringLiteral("DELETE FROM emp WHERE CODEMP = 3"));
        QVERIFY(ds.locate(QStringLiteral("CODEMP"), 3));
        ds.edit();
        ds.setValue("nombre", QStringLiteral("Nuevo 3"));
        if (grouped) {
            ds.post();
        } else {
            QCOMPARE(refusalOf([&] { ds.post(); }), gone);
            QCOMPARE(ds.state(), Dataset::Edit);
            // cancel drops the refused change so row 4 can be edited next.
            ds.cancel();
        }
        QVERIFY(ds.locate(QStringLiteral("CODEMP"), 4));
        ds.edit();
        ds.setValue("nombre", QStringLiteral("Nuevo 4"));
        ds.post();
        // In grouped mode the deleted row's save is reported here, at the flush.
        if (grouped)
            QCOMPARE(refusalOf([&] { ds.flushUpdates(); }), gone);
        // Both modes end the same way: row 1 unchanged, row 3 still absent rather than recreated
        // by the save, and row 4 saved.
        QCOMPARE(scalar(QStringLiteral("SELECT sueldo FROM emp WHERE CODEMP = 1")).toDouble(), 3000.0);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM emp WHERE CODEMP = 3")).toInt(), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT nombre FROM emp WHERE CODEMP = 4")).toString(), QStringLiteral("Nuevo 4"));
    }

    void refreshKeepsTheSameKey()
    {
        Dataset ds(db(), employeesSql());
        ds.open();
        QVERIFY(ds.locate("CODEMP", 3));
        // CODEMP 3 is at row index 2.
        QCOMPARE(ds.row(), 2);
        Dataset::exec(db(), QStringLiteral("DELETE FROM emp WHERE CODEMP = 1"));
        QSignalSpy layout(&ds, &Dataset::layoutChanged);
        // refresh re-reads the rows, emits layoutChanged once, and puts the current row back on
        // its key: CODEMP 3, now at index 1 since CODEMP 1 is gone.
        ds.refresh();
        QCOMPARE(layout.count(), 1);
        QCOMPARE(ds.recordCount(), 3);
        QCOMPARE(ds.field("CODEMP").asInt(), 3);
        QCOMPARE(ds.row(), 1);
    }

    void removeDeletesByKey()
    {
        Dataset ds(db(), employeesSql());
        ds.open();
        QVERIFY(ds.locate("CODEMP", 2));
        QSignalSpy removed(&ds, &Dataset::rowRemoved);
        // remove deletes the current row on the server by its key, emits rowRemoved once and
        // leaves the current row on the following one, CODEMP 3.
        ds.remove();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(ds.recordCount(), 3);
        QCOMPARE(ds.field("CODEMP").asInt(), 3);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM emp WHERE CODEMP = 2")).toInt(), 0);
    }

    void navigationAndEmptyInsertCancelled()
    {
        Dataset ds(db(), employeesSql());
        ds.open();
        // After open the dataset is at its first row, so bof is true.
        QVERIFY(ds.bof());
        QStringList seen;
        for (ds.first(); !ds.eof(); ds.next())
            seen << ds.field("CODEMP").asString();
        QCOMPARE(seen.join(u','), QStringLiteral("1,2,3,4"));
        ds.last();
        // recNo counts from 1, unlike row and moveTo, which count from 0: the last of 4 rows is
        // recNo 4.
        QCOMPARE(ds.recNo(), 4);
        ds.moveTo(1);
        ds.insert();   // at row 1, nothing typed
        QCOMPARE(ds.recordCount(), 5);
        ds.moveTo(3);  // the empty new row is dropped; row 3 of the old rows is CODEMP 3
        QCOMPARE(ds.state(), Dataset::Browse);
        QCOMPARE(ds.recordCount(), 4);
        // Index 3 in the five rows [1, new, 2, 3, 4] holds CODEMP 3, and the dataset ends on that
        // row once the empty one is dropped.
        QCOMPARE(ds.field("CODEMP").asInt(), 3);
    }

    void locateOptions_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("code");   // 0: not found
        QTest::newRow("exact") << "Ruiz, Mario" << 0 << 4;
        // With no options the match is exact and case-sensitive, so a lowercase name is not found.
        QTest::newRow("exact, other case") << "ruiz, mario" << 0 << 0;
        QTest::newRow("any case") << "ruiz, mario" << int(Dataset::CaseInsensitive) << 4;
        QTest::newRow("prefix") << "Gu" << int(Dataset::PartialKey) << 3;
        QTest::newRow("prefix, any case") << "gu" << int(Dataset::PartialKey | Dataset::CaseInsensitive) << 3;
        // Case folding covers the accented letter: "PÉR" matches the start of CODEMP 1's name.
        QTest::newRow("prefix with accent, any case") << "PÉR" << int(Dataset::PartialKey | Dataset::CaseInsensitive) << 1;
    }
    void locateOptions()
    {
        QFETCH(QString, value);
        QFETCH(int, options);
        QFETCH(int, code);
        Dataset ds(db(), employeesSql());
        ds.open();
        // Starting on row index 1, CODEMP 2, makes a failed locate visible as the current row left
        // where it was.
        ds.moveTo(1);
        const bool found = ds.locate(QStringLiteral("nombre"), value, Dataset::LocateOptions(options));
        QCOMPARE(found, code != 0);
        QCOMPARE(ds.field("CODEMP").asInt(), code ? code : 2);
    }

    void sortIsStableAndTyped()
    {
        Dataset ds(db(), employeesSql());
        ds.open();
        // setSort orders the rows in the dataset; activo is 1 for CODEMP 1, 3 and 4 and 0 for
        // CODEMP 2.
        ds.setSort(QStringLiteral("activo DESC"));
        QStringList order;
        for (int r = 0; r < ds.recordCount(); ++r)
            order << ds.textAt(r, ds.fieldIndex("CODEMP"));
        QCOMPARE(order.join(u','), QStringLiteral("1,3,4,2"));   // ties keep the server's order
        // Keys are split on ';' and ASC/DESC are read regardless of case.
        ds.setSort(QStringLiteral("DEPTO Asc; nombre desc"));
        order.clear();
        for (int r = 0; r < ds.recordCount(); ++r)
            order << ds.textAt(r, ds.fieldIndex("CODEMP"));
        QCOMPARE(order.join(u','), QStringLiteral("1,3,4,2"));   // "Pérez" > "Gutiérrez"; "Ruiz" > "gómez" ignoring case
        // With no direction given the sort is ascending.
        ds.setSort(QStringLiteral("sueldo"));
        QCOMPARE(ds.textAt(0, ds.fieldIndex("CODEMP")), QStringLiteral("3"));   // NULL first
        QVERIFY(!refusalOf([&] { ds.setSort(QStringLiteral("noexiste ASC")); }).isEmpty());
        // The refused sort leaves the previous one in place.
        QCOMPARE(ds.sort(), QStringLiteral("sueldo"));
    }

    void filterKeepsPreviousWhenInvalid()
    {
        Dataset ds(db(), employeesSql());
        // Case-insensitive filtering is set before open.
        ds.setFilterCaseInsensitive(true);
        ds.open();
        // '*' acts as a wildcard: with case ignored, 'g*' keeps the names beginning with G or g,
        // CODEMP 2 and 3.
        ds.setFilter(QStringLiteral("nombre like 'g*'"));
        ds.setFiltered(true);
        QCOMPARE(ds.recordCount(), 2);
        // sum covers only the filtered rows: 2500.5 + NULL (counted as 0) = 2500.5.
        QCOMPARE(double(ds.sum("sueldo")), 2500.5);
        QVERIFY(refusalOf([&] { ds.setFilter(QStringLiteral("sueldo <")); }).startsWith(QStringLiteral("Expresión de filtro no válida")));
        QCOMPARE(ds.filter(), QStringLiteral("nombre like 'g*'"));
        QCOMPARE(ds.recordCount(), 2);
        // The new filter replaces the old one while filtering stays on: sueldo between 2000 and
        // 3500 keeps CODEMP 1 (3000) and 2 (2500.5); CODEMP 3 with NULL and 4 with 4000 fall out.
        ds.setFilter(QStringLiteral("sueldo BETWEEN 2000 AND 3500 AND (DEPTO = 1  OR DEPTO = 2)"));
        QCOMPARE(ds.recordCount(), 2);
        ds.setFiltered(false);
        QCOMPARE(ds.recordCount(), 4);
    }

    void detailFollowsMaster()
    {
        Dataset pla(db(), QStringLiteral("SELECT * FROM pla ORDER BY IDPLA"));
        Dataset dpla(db(), QStringLiteral("SELECT * FROM detpla WHERE PLAID = :PLAID ORDER BY IDDET"));
        // The header's IDPLA feeds the lines' :PLAID, so each move of pla reads dpla again for the
        // new header.
        dpla.setMaster(&pla, QStringLiteral("IDPLA"), QStringLiteral("PLAID"));
        pla.open();
        dpla.open();
        QCOMPARE(dpla.recordCount(), 2);
        pla.next();
        // Header 11 has one line, amount 300.
        QCOMPARE(dpla.recordCount(), 1);
        QCOMPARE(dpla.field("monto").asDouble(), 300.0);

        // A new line takes the header's key.
        dpla.append();
        // PLAID is not assigned: the new line takes 11 from the header.
        dpla.setValue("monto", 50);
        dpla.post();
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE PLAID = 11")).toInt(), 2);

        // Refreshing the header re-reads the lines.
        Dataset::exec(db(), QStringLiteral("INSERT INTO detpla (PLAID, monto) VALUES (11, 1)"));
        // Refreshing the header re-reads the lines, now including the one inserted outside: 3.
        pla.refresh();
        QCOMPARE(dpla.recordCount(), 3);

        // While the header's controls are off, the lines wait for the end.
        pla.disableControls();
        // With the header's controls off, moving to header 10 leaves the lines of 11 in place.
        pla.first();
        QCOMPARE(dpla.recordCount(), 3);
        pla.enableControls();
        // enableControls applies the last header position: header 10's two lines.
        QCOMPARE(dpla.recordCount(), 2);

        pla.close();
        // Closing the header leaves the lines dataset open but empty.
        QVERIFY(dpla.isOpen());
        QCOMPARE(dpla.recordCount(), 0);
    }

    void pendingDetailEditIsSavedBeforeTheMasterMoves()
    {
        Dataset pla(db(), QStringLiteral("SELECT * FROM pla ORDER BY IDPLA"));
        Dataset dpla(db(), QStringLiteral("SELECT * FROM detpla WHERE PLAID = :PLAID ORDER BY IDDET"));
        dpla.setMaster(&pla, QStringLiteral("IDPLA"), QStringLiteral("PLAID"));
        pla.open();
        dpla.open();
        // The edit is left unposted; the header's move must save it before the lines are read for
        // header 11.
        dpla.edit();
        dpla.setValue("monto", 111);
        pla.next();
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM detpla WHERE monto = 111")).toInt(), 1);
    }

    void signalsAreSuspendedAndNested()
    {
        Dataset ds(db(), employeesSql());
        ds.open();
        QSignalSpy layout(&ds, &Dataset::layoutChanged);
        QSignalSpy current(&ds, &Dataset::currentRowChanged);
        ds.disableControls();
        // Two disables need two enables.
        ds.disableControls();
        for (ds.first(); !ds.eof(); ds.next()) {
        }
        ds.enableControls();
        // One enable still leaves one disable in force: no signal yet.
        QCOMPARE(current.count(), 0);
        ds.enableControls();
        QCOMPARE(layout.count(), 1);
        // The last enable emits one layoutChanged and one currentRowChanged for all the moves
        // together.
        QCOMPARE(current.count(), 1);
        QVERIFY(!ds.controlsDisabled());
    }

    void eventsRunInOrder()
    {
        Dataset ds(db(), employeesSql());
        QStringList log;
        // Each listed event gets a handler that logs its name; QMetaEnum::fromType needs
        // Dataset::Event registered with Q_ENUM.
        for (auto e : {Dataset::BeforeInsert, Dataset::NewRecord, Dataset::AfterInsert, Dataset::BeforePost,
                       Dataset::AfterPost, Dataset::BeforeEdit, Dataset::AfterEdit, Dataset::BeforeCancel,
                       Dataset::AfterCancel, Dataset::BeforeDelete, Dataset::AfterDelete})
            ds.on(e, [&log, e](Dataset &) { log << QString::fromLatin1(QMetaEnum::fromType<Dataset::Event>().valueToKey(e)); });
        // A second handler on NewRecord runs alongside the logging one and fills in a default
        // name.
        ds.on(Dataset::NewRecord, [](Dataset &d) { d.setValue("nombre", QStringLiteral("Por defecto")); });
        ds.open();
        ds.insert();
        QVERIFY(!ds.isModified());   // defaults of a new row are not the user's changes
        // The posted row carries the default name; the edit, cancel and remove that follow act on
        // that row.
        ds.post();
        ds.edit();
        ds.cancel();
        ds.remove();
        // Each event fires once, in this order.
        QCOMPARE(log.join(u' '), QStringLiteral("BeforeInsert NewRecord AfterInsert BeforePost AfterPost BeforeEdit "
                                                "AfterEdit BeforeCancel AfterCancel BeforeDelete AfterDelete"));
        // The remove deleted the row the insert created, so no row keeps the default name.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM emp WHERE nombre = 'Por defecto'")).toInt(), 0);
    }

    void oneShotStatementsAndTransactions()
    {
        // :D is bound by "d", so names match without regard to case; the result is the
        // affected-row count: DEPTO 1 holds CODEMP 1 and 3, both with activo 1, so 2.
        QCOMPARE(Dataset::exec(db(), QStringLiteral("UPDATE emp SET activo = :a WHERE DEPTO = :D"), {{"a", 0}, {"d", 1}}), 2);
        const QVariant id = Dataset::execInsert(db(), QStringLiteral("INSERT INTO dep (Departamento) VALUES (:n)"),
                                                {{"n", QStringLiteral("Nuevo")}});
        // execInsert returns the generated key; seeded departments use 1 and 2, so the new one is
        // above 2.
        QVERIFY(id.toInt() > 2);
        // A scalar query that finds no row gives a null QVariant.
        QVERIFY(scalar(QStringLiteral("SELECT Departamento FROM dep WHERE DEPTOID = -1")).isNull());
        {
            Transaction t(db());
            Dataset::exec(db(), QStringLiteral("DELETE FROM emp"));
        }   // left without commit: rolled back
        // The rollback kept all 4 rows.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM emp")).toInt(), 4);
        {
            Transaction t(db());
            Dataset::exec(db(), QStringLiteral("DELETE FROM emp WHERE CODEMP = 4"));
            t.commit();
        }
        // After the commit CODEMP 4 is gone: 3 rows.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM emp")).toInt(), 3);
        // A server error is reported with the dataset's own fixed prefix, not just the server's
        // text.
        QVERIFY(refusalOf([&] { Dataset::exec(db(), QStringLiteral("SELECT * FROM no_existe")); })
                    .startsWith(QStringLiteral("Error del servidor de base de datos")));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication without a GUI; the moc include that
// follows is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
