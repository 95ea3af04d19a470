/*
 * Checks that server errors reach the user as Spanish sentences that name the field by its caption
 * and quote the value, while the server's own English text is kept as details. Each row of
 * eachServerError runs a real statement that fails on a scratch latin1 database. The row may first
 * take a row lock or kill the connection from a second connection. It then passes the error text
 * to DbConnection::serverError with a naming built by naming(). The other tests cover SIGNAL
 * messages with accents, sign-in refusals, the Dataset's own writes through post(), and number
 * ranges checked inside setValue.
 */
#include "scratch_db_helpers.h"

#include "store/dataset.h"
#include "store/db_connection.h"
#include "store/sql_params.h"
#include "test_server.h"
#include "store/user_error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

// The server's errors as the user reads them: each one is caused by a real statement on the
// real server, and must come out in Spanish with the field's caption and the value, the
// server's own English text kept as details.
class TestServerErrors : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchDatabase> m_db;
    // Counter that freshConnection increments so each cloned connection gets a distinct name; it
    // is never decremented, so names are not reused within a run.
    int m_connections = 0;

    // A connection of its own (a row may kill it or leave it waiting on a lock).
    QSqlDatabase freshConnection()
    {
        // Prefix increment: the first connection is server_errors_1, the second server_errors_2,
        // and so on.
        const QString name = QStringLiteral("server_errors_%1").arg(++m_connections);
        // Cloned from the scratch database so it reaches the same server and schema under its own
        // name; opening is left to the next line.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_db->db(), name);
        if (!db.open())
            qFatal("cannot connect: %s", qPrintable(db.lastError().text()));
        // utf8mb4 lets characters such as 张 reach the server intact, so the server itself refuses
        // them for the latin1 column instead of the client changing them.
        QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
        // A one-second lock wait keeps the "lock wait time-out" row short: its UPDATE gives up
        // after about one second.
        QSqlQuery(db).exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        return db;
    }

    // Builds the naming that serverError uses to turn column and key names into captions, values
    // and sizes. It stands in for the knowledge a form would have. The captions are fixed, and the
    // values are the row's bound parameters.
    static DbConnection::ColumnNaming naming(const QVariantMap &values)
    {
        // Keys are lower case because caption() lowers the column name before looking it up; a
        // column not listed gives an empty caption.
        static const QHash<QString, QString> captions{{QStringLiteral("codemp"), QStringLiteral("Código")},
                                                     {QStringLiteral("telefonos"), QStringLiteral("Teléfonos")},
                                                     {QStringLiteral("ibase"), QStringLiteral("Salario base")},
                                                     {QStringLiteral("depto"), QStringLiteral("Departamento")},
                                                     {QStringLiteral("nit"), QStringLiteral("NIT")}};
        DbConnection::ColumnNaming n;
        n.caption = [](const QString &column) { return captions.value(column.toLower()); };
        // Captures the row's values by copy, so the lambda stays valid after naming() returns.
        // Keys match columns case-insensitively, so the bound "CODEMP" answers for the server's
        // 'CODEMP'; an unknown column gives an empty string.
        n.value = [values](const QString &column) {
            for (auto it = values.begin(); it != values.end(); ++it)
                if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                    return it.value().toString();
            return QString();
        };
        // Maps a key name from a duplicate-entry message to its columns: PRIMARY to CODEMP and
        // u_nit to Nit, as declared in initTestCase. Other keys give no columns.
        n.keyColumns = [](const QString &key) {
            if (key.compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0)
                return QStringList{QStringLiteral("CODEMP")};
            if (key.compare(QLatin1String("u_nit"), Qt::CaseInsensitive) == 0)
                return QStringList{QStringLiteral("Nit")};
            return QStringList();
        };
        // Only Telefonos reports a size, 25, matching VARCHAR(25); 0 for every other column. This
        // gives the "admite hasta 25 caracteres" part of the too-long sentence.
        n.size = [](const QString &column) { return column.compare(QLatin1String("Telefonos"), Qt::CaseInsensitive) == 0 ? 25 : 0; };
        return n;
    }

    // Runs f and returns the UserError it throws. If f throws nothing, it returns a UserError
    // built from an empty string, so callers can compare the message with an empty string to mean
    // "accepted". Other exception types are not caught here.
    template <typename F>
    static UserError refusal(F &&f)
    {
        try {
            f();
        } catch (const UserError &e) {
            return e;
        }
        return UserError(QString());
    }

private slots:
    void initTestCase()
    {
        // The scratch database lives until cleanupTestCase resets it.
        m_db = std::make_unique<ScratchDatabase>(QStringLiteral("srverr"));
        // Both tables use latin1 so a character outside that set is refused by the server. emp's
        // foreign key to dep and its unique key u_nit give the rows their duplicate and reference
        // errors. The ADMIN row, with department 1 and Nit 123, is the existing data every row
        // collides with.
        m_db->exec({
            QStringLiteral("CREATE TABLE dep (DEPTOID INT PRIMARY KEY, Departamento VARCHAR(40) NOT NULL) "
                           "ENGINE=InnoDB DEFAULT CHARSET=latin1"),
            QStringLiteral("CREATE TABLE emp (CODEMP VARCHAR(25) NOT NULL PRIMARY KEY, Telefonos VARCHAR(25) NULL, "
                           "iBase DECIMAL(14,2) NULL, DEPTO INT NULL, Nit VARCHAR(15) NULL, UNIQUE KEY u_nit (Nit), "
                           "CONSTRAINT fk_emp_dep FOREIGN KEY (DEPTO) REFERENCES dep (DEPTOID)) "
                           "ENGINE=InnoDB DEFAULT CHARSET=latin1"),
            QStringLiteral("INSERT INTO dep VALUES (1, 'Ventas')"),
            QStringLiteral("INSERT INTO emp (CODEMP, Telefonos, iBase, DEPTO, Nit) VALUES ('ADMIN', '2222-0000', 100, 1, '123')"),
        });
    }

    // Dropping the helper before the application exits.
    void cleanupTestCase() { m_db.reset(); }

    void eachServerError_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantMap>("values");
        // Empty for most rows: the statement fails on its own data without any help from the
        // second connection.
        QTest::addColumn<QString>("hold");        // "lock": another connection holds the row; "kill": ours is killed
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("serverSays");  // part of the server's own text, kept as details

        // 26 characters, one more than Telefonos VARCHAR(25) holds.
        const QString tooLong = QStringLiteral("12345678901234567890123456");
        QTest::newRow("duplicate primary key")
            << QStringLiteral("INSERT INTO emp (CODEMP) VALUES (:CODEMP)") << QVariantMap{{"CODEMP", "ADMIN"}} << QString()
            << QStringLiteral("Ya existe un registro con «Código» igual a «ADMIN»") << QStringLiteral("Duplicate entry 'ADMIN'");
        // NUEVO is a free code, so only Nit 123 collides, through u_nit, which keyColumns maps to
        // Nit and so to the caption NIT.
        QTest::newRow("duplicate unique key")
            << QStringLiteral("INSERT INTO emp (CODEMP, Nit) VALUES (:CODEMP, :Nit)")
            << QVariantMap{{"CODEMP", "NUEVO"}, {"Nit", "123"}} << QString()
            << QStringLiteral("Ya existe un registro con «NIT» igual a «123»") << QStringLiteral("Duplicate entry '123'");
        QTest::newRow("too long")
            << QStringLiteral("UPDATE emp SET Telefonos = :Telefonos WHERE CODEMP = 'ADMIN'")
            << QVariantMap{{"Telefonos", tooLong}} << QString()
            << QStringLiteral("El texto «%1» de «Teléfonos» es demasiado largo: admite hasta 25 caracteres").arg(tooLong)
            << QStringLiteral("Data too long for column 'Telefonos'");
        // CODEMP is left out of the column list; it is NOT NULL with no default, so the server
        // names it, and the sentence reports it as required.
        QTest::newRow("no default value")
            << QStringLiteral("INSERT INTO emp (Telefonos) VALUES (:Telefonos)") << QVariantMap{{"Telefonos", "1"}} << QString()
            << QStringLiteral("El dato «Código» es obligatorio") << QStringLiteral("Field 'CODEMP' doesn't have a default value");
        // A null QVariant typed as QString binds SQL NULL, which NOT NULL CODEMP refuses.
        QTest::newRow("cannot be null")
            << QStringLiteral("UPDATE emp SET CODEMP = :CODEMP WHERE CODEMP = 'ADMIN'")
            << QVariantMap{{"CODEMP", QVariant(QMetaType::fromType<QString>())}} << QString()
            << QStringLiteral("El dato «Código» es obligatorio") << QStringLiteral("cannot be null");
        // DECIMAL(14,2) tops out at 999999999999.99, so 1e15 is out of range. The expected
        // sentence shows the value as QVariant's string of the double, 1e+15.
        QTest::newRow("out of range")
            << QStringLiteral("UPDATE emp SET iBase = :iBase WHERE CODEMP = 'ADMIN'") << QVariantMap{{"iBase", 1e15}} << QString()
            << QStringLiteral("El valor 1e+15 de «Salario base» está fuera del rango permitido")
            << QStringLiteral("Out of range value for column 'iBase'");
        // 张 cannot be stored in the latin1 column; the connection sends it as utf8mb4, and the
        // server refuses it.
        QTest::newRow("character the table cannot hold")
            << QStringLiteral("UPDATE emp SET Telefonos = :Telefonos WHERE CODEMP = 'ADMIN'")
            << QVariantMap{{"Telefonos", QStringLiteral("张")}} << QString()
            << QStringLiteral("«张» no es un valor válido para «Teléfonos»") << QStringLiteral("Incorrect string value");
        // No dep row has DEPTOID 99, so the child-side foreign key check fails. The sentence names
        // the referencing column DEPTO through its caption.
        QTest::newRow("foreign key: no such row")
            << QStringLiteral("UPDATE emp SET DEPTO = :DEPTO WHERE CODEMP = 'ADMIN'") << QVariantMap{{"DEPTO", 99}} << QString()
            << QStringLiteral("El valor «99» de «Departamento» no corresponde a ningún registro existente")
            << QStringLiteral("a foreign key constraint fails");
        // dep row 1 is still referenced by ADMIN, so the parent-side check refuses the delete. The
        // expected sentence names no field.
        QTest::newRow("foreign key: row in use")
            << QStringLiteral("DELETE FROM dep WHERE DEPTOID = :DEPTOID") << QVariantMap{{"DEPTOID", 1}} << QString()
            << QStringLiteral("No es posible eliminar ni cambiar este registro: otros datos dependen de él")
            << QStringLiteral("Cannot delete or update a parent row");
        // "lock": the other connection holds ADMIN's row with FOR UPDATE, so this UPDATE waits the
        // one-second lock timeout and fails.
        QTest::newRow("lock wait time-out")
            << QStringLiteral("UPDATE emp SET Telefonos = :Telefonos WHERE CODEMP = 'ADMIN'") << QVariantMap{{"Telefonos", "1"}}
            << QStringLiteral("lock")
            << QStringLiteral("La información está bloqueada por otro usuario o el servidor no responde. Intente de nuevo.")
            << QStringLiteral("Lock wait timeout exceeded");
        // "kill": our connection is killed before the statement runs. Only "server" is required in
        // the details, since the exact client text for a lost connection is not fixed here.
        QTest::newRow("lost connection")
            << QStringLiteral("UPDATE emp SET Telefonos = :Telefonos WHERE CODEMP = 'ADMIN'") << QVariantMap{{"Telefonos", "1"}}
            << QStringLiteral("kill")
            << QStringLiteral("Se perdió la conexión con el servidor de base de datos y no se sabe si la operación se completó. Intente de nuevo: el programa vuelve a conectarse. Si estaba agregando un registro, revise después que no haya quedado dos veces.")
            << QStringLiteral("server");
    }
    void eachServerError()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantMap, values);
        QFETCH(QString, hold);
        QFETCH(QString, message);
        QFETCH(QString, serverSays);

        // Both connections are opened for every row, even when only ours is used, and both are
        // closed at the end.
        QSqlDatabase ours = freshConnection();
        QSqlDatabase other = freshConnection();
        // An open transaction with SELECT ... FOR UPDATE keeps the row lock until the ROLLBACK
        // near the end of this function.
        if (hold == u"lock") {
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("START TRANSACTION")));
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("SELECT * FROM emp WHERE CODEMP = 'ADMIN' FOR UPDATE")));
        } else if (hold == u"kill") {
            // Ours asks for its own id, and the other connection kills it. Our next statement then
            // meets a dead connection.
            QSqlQuery id(ours);
            QVERIFY(id.exec(QStringLiteral("SELECT CONNECTION_ID()")) && id.next());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("KILL %1").arg(id.value(0).toLongLong())));
        }

        QSqlQuery q(ours);
        // A killed connection may already fail at the prepare.
        if (q.prepare(sql)) {
            // Named placeholders are ":" plus the map key, so each row's keys must match the
            // placeholders in its sql.
            for (auto it = values.begin(); it != values.end(); ++it)
                q.bindValue(u':' + it.key(), it.value());
            QVERIFY2(!q.exec(), "the statement must fail");
        }
        // databaseText is the server's own message. It can be empty when the client itself failed,
        // as with a killed connection, so the driver's full text is used then.
        const QString serverText = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
        const UserError error = DbConnection::serverError(serverText, naming(values));
        QCOMPARE(error.message(), message);
        // Matching is case-insensitive, so "server" also matches the client's "Server".
        QVERIFY2(error.details().contains(serverSays, Qt::CaseInsensitive), qPrintable(error.details()));

        // Without captions the sentence names no field: never the column's internal name.
        const QString bare = DbConnection::describeError(serverText);
        for (const QString &internal : {QStringLiteral("CODEMP"), QStringLiteral("Telefonos"), QStringLiteral("iBase"),
                                        QStringLiteral("DEPTO"), QStringLiteral("Nit"), QStringLiteral("Duplicate")})
            QVERIFY2(!bare.contains(internal, Qt::CaseInsensitive), qPrintable(bare));

        // Releases the row lock so later rows can update ADMIN.
        if (hold == u"lock")
            QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        ours.close();
        other.close();
    }

    // The server's words reach the user with their accents: the connection speaks UTF-8.
    void serverWordsKeepTheirAccents_data()
    {
        // Sent as MESSAGE_TEXT of a SIGNAL, so the server returns exactly this text as its error.
        QTest::addColumn<QString>("said");      // the server's message
        QTest::addColumn<QString>("message");
        // A text that starts with this guard gets a fixed sentence that goes on with "eliminar
        // ...". Any other text is shown after the generic prefix, as the second row expects.
        QTest::newRow("closed payroll guard") << QStringLiteral("PLANILLA HISTÓRICA, Imposible modificar")
                                              << QStringLiteral("PLANILLA HISTÓRICA, Imposible modificar, eliminar ...");
        QTest::newRow("any other") << QStringLiteral("Año cerrado: no se admiten cambios ni €")
                                   << QStringLiteral("Error del servidor de base de datos: Año cerrado: no se admiten cambios ni €");
    }
    void serverWordsKeepTheirAccents()
    {
        QFETCH(QString, said);
        QFETCH(QString, message);
        // SQLSTATE 45000 raises an error with the given text. The row text holds no quote, so it
        // is pasted into the literal as is.
        const QString sql = QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '%1'").arg(said);
        QSqlDatabase db = freshConnection();
        // A plain statement, and a query whose text the program reads back.
        const UserError plain = refusal([&] { DbConnection::exec(db, sql); });
        QCOMPARE(plain.message(), message);
        QVERIFY2(plain.details().contains(said), qPrintable(plain.details()));
        // The second path runs the statement with QSqlQuery directly, then reads the server's text
        // through SqlParams::serverText. It must end up the same as with exec.
        QSqlQuery q(db);
        QVERIFY(!q.exec(sql));
        const UserError read = DbConnection::serverError(SqlParams::serverText(q));
        QCOMPARE(read.message(), message);
        // Here the details must equal the server's text exactly, accents and € included, not
        // merely contain it.
        QCOMPARE(read.details(), said);
        db.close();
    }

    // What a sign-in can meet reads in Spanish; the client library's English stays in the details.
    void signInRefusalsInSpanish_data()
    {
        // 1 replaces the port; 0 keeps the one TestServer::settings gives.
        QTest::addColumn<int>("port");          // 0: the test server's
        // Replaces the account's password when not empty.
        QTest::addColumn<QString>("password");  // empty: the account's own
        // Empty keeps TestServer's default database. "mysql" names a database the test account is
        // expected not to reach.
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("serverSays");
        QTest::newRow("nothing listens") << 1 << QString() << QString()
                                         << QStringLiteral("El servidor de base de datos «127.0.0.1» no responde: revise el "
                                                           "nombre del servidor y el puerto, y que el servidor esté en marcha")
                                         << QStringLiteral("Can't connect");
        QTest::newRow("wrong password") << 0 << QStringLiteral("no-es-la-clave") << QString()
                                        << QStringLiteral("El servidor no aceptó la cuenta «%1» o su contraseña")
                                        << QStringLiteral("Access denied");
        QTest::newRow("database out of reach") << 0 << QString() << QStringLiteral("mysql")
                                               << QStringLiteral("La cuenta «%1» no tiene acceso a la base de datos «mysql»")
                                               << QStringLiteral("Access denied");
    }
    void signInRefusalsInSpanish()
    {
        QFETCH(int, port);
        QFETCH(QString, password);
        QFETCH(QString, database);
        QFETCH(QString, message);
        QFETCH(QString, serverSays);
        ConnectionSettings s = TestServer::settings(database);
        s.socket.clear();
        s.host = QStringLiteral("127.0.0.1");
        if (port)
            s.port = port;
        if (!password.isEmpty())
            s.password = password;
        // DbConnection::open is expected to throw a UserError for each refusal; all rows use the
        // same connection name.
        const UserError e = refusal([&] { DbConnection::open(s, QStringLiteral("server_errors_sign_in")); });
        // The wrong-password and database rows carry %1 for the account name, filled from the
        // settings' user.
        const QString expected = message.contains(QLatin1String("%1")) ? message.arg(s.user) : message;
        // endsWith allows text before the expected sentence.
        QVERIFY2(e.message().endsWith(expected), qPrintable(e.message()));
        // None of the client library's English words, or the driver name, may reach the message;
        // they belong in the details.
        for (const QString &english : {QStringLiteral("Can't"), QStringLiteral("denied"), QStringLiteral("QMYSQL")})
            QVERIFY2(!e.message().contains(english), qPrintable(e.message()));
        QVERIFY2(e.details().contains(serverSays), qPrintable(e.details()));
    }

    // The dataset's own writes name the field by the caption its edit box gave, check the
    // required fields before the server sees them, and keep the server's text as details.
    void datasetWrites_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("details");
        // The existing ADMIN code collides with the primary key. This comes from the server, which
        // names the key, as the expected details show.
        QTest::newRow("duplicate key") << "insert" << "CODEMP" << QVariant("ADMIN")
                                       << "Ya existe un registro con «Código» igual a «ADMIN»"
                                       << "Duplicate entry 'ADMIN' for key 'PRIMARY'";
        // The insert sets only Telefonos, so the required CODEMP stays empty. post refuses before
        // the server runs anything, and the details name the table and column.
        QTest::newRow("empty code") << "insert" << "Telefonos" << QVariant("5555")
                                    << "El dato «Código» es obligatorio" << "emp.CODEMP";
        // A code of blanks counts as empty for the required check.
        QTest::newRow("blank code") << "insert" << "CODEMP" << QVariant("   ")
                                    << "El dato «Código» es obligatorio" << "emp.CODEMP";
        // On edit the current row is ADMIN, the first by CODEMP, and the server refuses 26
        // characters.
        QTest::newRow("too long") << "edit" << "Telefonos" << QVariant("12345678901234567890123456")
                                  << "El texto «12345678901234567890123456» de «Teléfonos» es demasiado largo: "
                                     "admite hasta 25 caracteres"
                                  << "Data too long for column 'Telefonos' at row 1";
        QTest::newRow("foreign key") << "edit" << "DEPTO" << QVariant(99)
                                     << "El valor «99» de «Departamento» no corresponde a ningún registro existente"
                                     << "a foreign key constraint fails";
    }
    void datasetWrites()
    {
        QFETCH(QString, operation);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        QFETCH(QString, details);

        // ORDER BY CODEMP puts ADMIN first, so edit() changes the ADMIN row.
        Dataset ds(m_db->db(), QStringLiteral("SELECT * FROM emp ORDER BY CODEMP"));
        // These captions are what the messages must quote, in place of CODEMP, Telefonos and
        // DEPTO.
        ds.setFieldCaption(QStringLiteral("CODEMP"), QStringLiteral("Código"));
        ds.setFieldCaption(QStringLiteral("Telefonos"), QStringLiteral("Teléfonos"));
        ds.setFieldCaption(QStringLiteral("DEPTO"), QStringLiteral("Departamento"));
        ds.open();
        // CODEMP is NOT NULL and Telefonos is NULL in the table; the Dataset is expected to read
        // that as the required flag that the empty and blank code rows depend on.
        QCOMPARE(ds.fieldInfo(ds.fieldIndex(QStringLiteral("CODEMP"))).required, true);
        QCOMPARE(ds.fieldInfo(ds.fieldIndex(QStringLiteral("Telefonos"))).required, false);
        // Counted before the write, so a refused insert can be shown to add no row.
        const int rowsBefore = Dataset::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM emp")).toInt();
        if (operation == u"insert")
            ds.insert();
        else
            ds.edit();
        // setValue must accept the value here, since the refusal is expected from post. For the
        // too-long and foreign key rows it is the server that refuses.
        ds.setValue(field, value);
        const UserError error = refusal([&] { ds.post(); });
        QCOMPARE(error.message(), message);
        QVERIFY2(error.details().contains(details), qPrintable(error.details()));
        // Nothing is lost: the row stays in edit with the user's value, the table unchanged.
        QVERIFY(ds.isEditing());
        // An int set on the field is read back as qlonglong, so the expected value is widened
        // before comparing. Other values must come back unchanged.
        QCOMPARE(ds.value(field), value.typeId() == QMetaType::Int ? QVariant(qlonglong(value.toInt())) : value);
        QCOMPARE(Dataset::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM emp")).toInt(), rowsBefore);
        // ADMIN's phone is still the value from initTestCase, so the refused edit of Telefonos did
        // not reach the table.
        QCOMPARE(Dataset::scalar(m_db->db(), QStringLiteral("SELECT Telefonos FROM emp WHERE CODEMP = 'ADMIN'")).toString(),
                 QStringLiteral("2222-0000"));
        // Leaves edit mode, dropping the pending value.
        ds.cancel();
    }

    // A number outside its column's range is refused when assigned, in the user's terms.
    void numberRange_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        // An empty string means setValue must accept the value; refusal then returns an empty
        // message.
        QTest::addColumn<QString>("refusal");   // empty: accepted
        // DECIMAL(14,2) allows 12 digits before the point and 2 after, so the range is
        // ±999,999,999,999.99. Values are shown with thousands separators and two decimals.
        const QString base = QStringLiteral("El valor %1 de «Salario base» está fuera del rango permitido: "
                                            "de -999,999,999,999.99 a 999,999,999,999.99");
        QTest::newRow("largest decimal(14,2)") << "iBase" << QVariant(999999999999.99) << QString();
        // The same limit given as text, as a user would type it, is also accepted.
        QTest::newRow("largest as typed") << "iBase" << QVariant("999999999999.99") << QString();
        QTest::newRow("smallest decimal(14,2)") << "iBase" << QVariant(-999999999999.99) << QString();
        // 1e12 is 999,999,999,999.99 plus one cent, the smallest value over the top, shown as
        // 1,000,000,000,000.00.
        QTest::newRow("one cent above") << "iBase" << QVariant(1e12) << base.arg(QStringLiteral("1,000,000,000,000.00"));
        QTest::newRow("1e15") << "iBase" << QVariant(1e15) << base.arg(QStringLiteral("1,000,000,000,000,000.00"));
        QTest::newRow("-1e15") << "iBase" << QVariant(-1e15) << base.arg(QStringLiteral("-1,000,000,000,000,000.00"));
        // 1 << 31 is 2,147,483,648, one above INT's largest value, 2,147,483,647. A whole-number
        // column is shown with no decimals.
        QTest::newRow("int column above 2^31") << "DEPTO" << QVariant(qlonglong(1) << 31)
                                               << QStringLiteral("El valor 2,147,483,648 de «Departamento» está fuera del "
                                                                 "rango permitido: de -2,147,483,648 a 2,147,483,647");
    }
    void numberRange()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        // A single-row Dataset on ADMIN; only setValue is tried, nothing is posted.
        Dataset ds(m_db->db(), QStringLiteral("SELECT * FROM emp WHERE CODEMP = 'ADMIN'"));
        ds.setFieldCaption(QStringLiteral("iBase"), QStringLiteral("Salario base"));
        ds.setFieldCaption(QStringLiteral("DEPTO"), QStringLiteral("Departamento"));
        ds.open();
        ds.edit();
        // Qualified because the QString refusal fetched above hides the static function of the
        // same name.
        const UserError error = TestServerErrors::refusal([&] { ds.setValue(field, value); });
        QCOMPARE(error.message(), refusal);
        // Drops whatever value setValue accepted, so the table is never written.
        ds.cancel();
    }
};

QTEST_GUILESS_MAIN(TestServerErrors)
#include "tst_server_errors.moc"
