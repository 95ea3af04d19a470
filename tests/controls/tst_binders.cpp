#include "controls/binders.h"
#include "controls/messages.h"
#include "store/dataset.h"
#include "store/db_connection.h"
#include "store/user_error.h"
#include "test_server.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include "recording_messages.h"

#include <QtTest>

// Edit widgets bound to a small employees table, driven with real key presses and clicks.
class TestBinders : public QObject {
    Q_OBJECT

    QString m_name;
    QString m_connection;
    RecordingMessageService *m_messages = nullptr;

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }

    std::unique_ptr<Dataset> employees()
    {
        auto ds = std::make_unique<Dataset>(db(), QStringLiteral("SELECT e.*, d.Departamento FROM emp e "
                                                                  "LEFT JOIN dep d ON d.DEPTOID = e.DEPTO ORDER BY e.CODEMP"));
        ds->setUpdateTable(QStringLiteral("emp"));
        ds->open();
        return ds;
    }
    QVariant stored(const QString &column, int code = 1) const
    {
        return Dataset::scalar(db(), QStringLiteral("SELECT %1 FROM emp WHERE CODEMP = :c").arg(column), {{"c", code}});
    }

private slots:
    void initTestCase()
    {
        m_name = TestServer::uniqueDatabaseName(QStringLiteral("bind"));
        m_connection = DbConnection::uniqueName(QStringLiteral("binders"));
        {
            QSqlDatabase server = DbConnection::open(TestServer::settings(), m_connection);
            DbConnection::exec(server, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin1").arg(m_name));
        }
        DbConnection::open(TestServer::settings(m_name), m_connection);
        for (const char *sql : {
                 "CREATE TABLE dep (DEPTOID INT PRIMARY KEY, Departamento VARCHAR(40))",
                 "CREATE TABLE emp (CODEMP INT AUTO_INCREMENT PRIMARY KEY, nombre VARCHAR(30) NOT NULL, "
                 "Laborando INT NOT NULL DEFAULT 1, igss VARCHAR(2) DEFAULT 'NO', Genero CHAR(1), "
                 "ingreso DATE NULL, DEPTO INT NULL, Nota TEXT)"})
            DbConnection::exec(db(), QString::fromUtf8(sql));
        m_messages = installRecordingMessages();
    }
    void cleanupTestCase()
    {
        DbConnection::exec(db(), QStringLiteral("DROP DATABASE `%1`").arg(m_name));
        DbConnection::close(m_connection);
        Messages::setService(nullptr);
    }
    void init()
    {
        for (const char *sql : {"DELETE FROM emp", "DELETE FROM dep",
                                "INSERT INTO dep VALUES (1, 'Ventas'), (2, 'Bodega')",
                                "INSERT INTO emp (CODEMP, nombre, Laborando, igss, Genero, ingreso, DEPTO, Nota) VALUES "
                                "(1, 'Pérez, Ana', 1, 'SI', 'F', '2020-01-15', 1, 'primera'), "
                                "(2, 'López, Juan', 0, 'NO', 'M', NULL, 2, NULL)"})
            DbConnection::exec(db(), QString::fromUtf8(sql));
        m_messages->shown.clear();
    }

    void firstKeystrokeEntersEditAndEnterAssigns()
    {
        auto ds = employees();
        QLineEdit edit;
        Binders::bind(&edit, ds.get(), QStringLiteral("NOMBRE"));
        QCOMPARE(edit.text(), QStringLiteral("Pérez, Ana"));
        QVERIFY(!edit.isReadOnly());
        edit.setCursorPosition(edit.text().size());
        QTest::keyClick(&edit, Qt::Key_X);
        QCOMPARE(ds->state(), Dataset::Edit);
        QCOMPARE(edit.text(), QStringLiteral("Pérez, Anax"));
        QCOMPARE(ds->field("nombre").asString(), QStringLiteral("Pérez, Ana"));   // not yet assigned
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(ds->field("nombre").asString(), QStringLiteral("Pérez, Anax"));
        ds->post();
        QCOMPARE(stored(QStringLiteral("nombre")).toString(), QStringLiteral("Pérez, Anax"));
    }

    void pendingTextIsAssignedBeforePost()
    {
        auto ds = employees();
        QLineEdit edit;
        Binders::bind(&edit, ds.get(), QStringLiteral("nombre"));
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("Otro"));
        ds->post();   // no Enter, no focus change
        QCOMPARE(stored(QStringLiteral("nombre")).toString(), QStringLiteral("Otro"));
        QCOMPARE(edit.text(), QStringLiteral("Otro"));
    }

    void refusedEditRevertsAndShowsTheError()
    {
        auto ds = employees();
        const QString refusal = QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
        ds->on(Dataset::BeforeEdit, [&](Dataset &) { throw UserError(refusal); });
        QLineEdit edit;
        QCheckBox box;
        Binders::bind(&edit, ds.get(), QStringLiteral("nombre"));
        Binders::bind(&box, ds.get(), QStringLiteral("Laborando"));
        QTest::keyClick(&edit, Qt::Key_Z);
        QCOMPARE(ds->state(), Dataset::Browse);
        QCOMPARE(edit.text(), QStringLiteral("Pérez, Ana"));
        QCOMPARE(m_messages->texts(), QStringList{refusal});
        QCOMPARE(m_messages->shown.first().icon, QMessageBox::Critical);
        box.click();
        QVERIFY(box.isChecked());
        QCOMPARE(ds->state(), Dataset::Browse);
    }

    void widgetsFollowScrollingAndRefresh()
    {
        auto ds = employees();
        QLineEdit edit;
        QPlainTextEdit memo;
        QDateEdit date;
        Binders::bind(&edit, ds.get(), QStringLiteral("nombre"));
        Binders::bind(&memo, ds.get(), QStringLiteral("Nota"));
        Binders::bind(&date, ds.get(), QStringLiteral("ingreso"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("primera"));
        QCOMPARE(date.date(), QDate(2020, 1, 15));
        ds->next();
        QCOMPARE(edit.text(), QStringLiteral("López, Juan"));
        QCOMPARE(memo.toPlainText(), QString());
        QCOMPARE(date.date(), date.minimumDate());   // NULL shows blank
        Dataset::exec(db(), QStringLiteral("UPDATE emp SET nombre = 'Cambiado' WHERE CODEMP = 2"));
        ds->refresh();
        QCOMPARE(edit.text(), QStringLiteral("Cambiado"));
        QVERIFY(memo.toPlainText().isEmpty());
        QCOMPARE(ds->state(), Dataset::Browse);   // showing values is not editing
    }

    void checkBoxesOverNumbersAndTexts()
    {
        auto ds = employees();
        QCheckBox working, insured;
        Binders::bind(&working, ds.get(), QStringLiteral("Laborando"));
        Binders::bind(&insured, ds.get(), QStringLiteral("igss"), QStringLiteral("SI"), QStringLiteral("NO"));
        QVERIFY(working.isChecked());
        QVERIFY(insured.isChecked());
        working.click();
        QCOMPARE(ds->state(), Dataset::Edit);
        insured.click();
        ds->post();
        QCOMPARE(stored(QStringLiteral("Laborando")).toInt(), 0);
        QCOMPARE(stored(QStringLiteral("igss")).toString(), QStringLiteral("NO"));
        ds->next();
        QVERIFY(!working.isChecked());
        QVERIFY(!insured.isChecked());
    }

    void dateEditAssignsAndClears()
    {
        auto ds = employees();
        QDateEdit date;
        date.setMinimumDate(QDate(1900, 1, 1));
        Binders::bind(&date, ds.get(), QStringLiteral("ingreso"));
        date.setDate(QDate(2022, 5, 6));   // as the user's spin would
        QCOMPARE(ds->state(), Dataset::Edit);
        QCOMPARE(ds->field("ingreso").asDate(), QDate(2022, 5, 6));
        date.setDate(date.minimumDate());
        QVERIFY(ds->field("ingreso").isNull());
        ds->post();
        QVERIFY(stored(QStringLiteral("ingreso")).isNull());
    }

    void lookupComboAndRadioGroup()
    {
        auto ds = employees();
        Dataset deps(db(), QStringLiteral("SELECT * FROM dep ORDER BY DEPTOID"));
        deps.open();
        QComboBox combo;
        Binders::bindLookup(&combo, ds.get(), QStringLiteral("DEPTO"), &deps, QStringLiteral("DEPTOID"),
                            QStringLiteral("Departamento"));
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.currentText(), QStringLiteral("Ventas"));

        QWidget panel;
        QRadioButton male(&panel), female(&panel);
        QButtonGroup group;
        group.addButton(&male);
        group.addButton(&female);
        Binders::bind(&group, {QStringLiteral("M"), QStringLiteral("F")}, ds.get(), QStringLiteral("Genero"));
        QVERIFY(female.isChecked());

        emit combo.activated(1);   // what choosing the second item sends
        male.click();
        ds->post();
        QCOMPARE(stored(QStringLiteral("DEPTO")).toInt(), 2);
        QCOMPARE(stored(QStringLiteral("Genero")).toString(), QStringLiteral("M"));
        QCOMPARE(ds->field("Departamento").asString(), QStringLiteral("Bodega"));
    }

    void readOnlyWhereTheDatasetCannotWrite()
    {
        auto ds = employees();
        QLineEdit joined, own;
        Binders::bind(&joined, ds.get(), QStringLiteral("Departamento"));
        Binders::bind(&own, ds.get(), QStringLiteral("nombre"));
        QVERIFY(joined.isReadOnly());
        QVERIFY(!own.isReadOnly());
        ds->close();
        QVERIFY(own.isReadOnly());
        QVERIFY(own.text().isEmpty());
    }
};

QTEST_MAIN(TestBinders)
#include "tst_binders.moc"
