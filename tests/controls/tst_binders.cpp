/*
 * Exercises Binders, which ties edit widgets to columns of a Dataset, against a real server
 * database built once per run and reset before every test. Each test opens a fresh dataset over
 * emp joined to dep and binds widgets to it. It then drives them with simulated keys, clicks or
 * setters, and checks the widget, the dataset's state and field values, and what post wrote, read
 * back straight from the table through stored. Refusals reach the user through the recording
 * message service installed at start, so tests compare its captured texts; errors thrown from post
 * are caught as UserError instead.
 */
#include "controls/binders.h"
#include "controls/date_typing.h"
#include "controls/messages.h"
#include "store/dataset.h"
#include "store/db_connection.h"
#include "store/user_error.h"
#include "test_server.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include "recording_messages.h"
#include "typed_dates.h"

#include <QtTest>

// Edit widgets bound to a small employees table, driven with real key presses and clicks.
class TestBinders : public QObject {
    Q_OBJECT

    QString m_name;
    // Connection name that db(), the fixtures and every dataset use; initTestCase opens it and
    // cleanupTestCase closes it.
    QString m_connection;
    // Captures the messages shown during a test; init clears it, and tests that loop over several
    // cases clear it themselves.
    RecordingMessageService *m_messages = nullptr;

    // Passing false asks QSqlDatabase not to open the connection again; it was opened once in
    // initTestCase.
    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }

    // Each call builds a fresh dataset ordered by code, so the first record is employee 1 and
    // next() reaches employee 2. setUpdateTable names emp as the table written to, which is why
    // the joined Departamento column binds read-only in the tests below.
    std::unique_ptr<Dataset> employees()
    {
        auto ds = std::make_unique<Dataset>(db(), QStringLiteral("SELECT e.*, d.Departamento FROM emp e "
                                                                  "LEFT JOIN dep d ON d.DEPTOID = e.DEPTO ORDER BY e.CODEMP"));
        ds->setUpdateTable(QStringLiteral("emp"));
        ds->open();
        return ds;
    }
    // Reads one value straight from the table, bypassing any dataset, so a check sees what post
    // actually wrote. column is pasted into the SQL, which lets callers pass an expression such as
    // TIME_FORMAT(entrada, '%H:%i').
    QVariant stored(const QString &column, int code = 1) const
    {
        return Dataset::scalar(db(), QStringLiteral("SELECT %1 FROM emp WHERE CODEMP = :c").arg(column), {{"c", code}});
    }

private slots:
    // Creates a separate database, opens the shared connection on it and builds both tables. emp's
    // nullable columns give tests a NULL date, time, salary and phone to start from.
    void initTestCase()
    {
        m_name = TestServer::uniqueDatabaseName(QStringLiteral("bind"));
        m_connection = DbConnection::uniqueName(QStringLiteral("binders"));
        TestServer::createGrantedDatabase(m_name);
        DbConnection::open(TestServer::settings(m_name), m_connection);
        for (const char *sql : {
                 "CREATE TABLE dep (DEPTOID INT PRIMARY KEY, Departamento VARCHAR(40))",
                 "CREATE TABLE emp (CODEMP INT AUTO_INCREMENT PRIMARY KEY, nombre VARCHAR(30) NOT NULL, "
                 "Laborando INT NOT NULL DEFAULT 1, igss VARCHAR(2) DEFAULT 'NO', Genero CHAR(1), "
                 "ingreso DATE NULL, DEPTO INT NULL, Nota TEXT, Telefonos VARCHAR(25) NULL, sueldo DECIMAL(14,2) NULL, "
                 "entrada TIME NULL)"})
            DbConnection::exec(db(), QString::fromUtf8(sql));
        // From here on, messages go to the recorder; cleanupTestCase sets the service back to
        // null.
        m_messages = installRecordingMessages();
    }
    void cleanupTestCase()
    {
        DbConnection::exec(db(), QStringLiteral("DROP DATABASE `%1`").arg(m_name));
        DbConnection::close(m_connection);
        Messages::setService(nullptr);
    }
    // Runs before every test and every data row. It resets both tables to two departments and two
    // employees: the first has every listed field set, and the second has no hire date and no
    // note. This way no test sees another's writes.
    void init()
    {
        for (const char *sql : {"DELETE FROM emp", "DELETE FROM dep",
                                "INSERT INTO dep VALUES (1, 'Ventas'), (2, 'Bodega')",
                                "INSERT INTO emp (CODEMP, nombre, Laborando, igss, Genero, ingreso, DEPTO, Nota) VALUES "
                                "(1, 'Pérez, Ana', 1, 'SI', 'F', '2020-01-15', 1, 'primera'), "
                                "(2, 'López, Juan', 0, 'NO', 'M', NULL, 2, NULL)"})
            DbConnection::exec(db(), QString::fromUtf8(sql));
        // Leftover messages from an earlier test would break checks that expect an empty list.
        m_messages->shown.clear();
    }

    // Binding by NOMBRE still finds the column nombre. The first key puts the dataset in Edit, yet
    // the field keeps its old value until Return assigns the text, and only then does post write
    // it.
    void firstKeystrokeEntersEditAndEnterAssigns()
    {
        auto ds = employees();
        QLineEdit edit;
        Binders::bind(&edit, ds.get(), QStringLiteral("NOMBRE"));
        QCOMPARE(edit.text(), QStringLiteral("Pérez, Ana"));
        QVERIFY(!edit.isReadOnly());
        // The cursor goes to the end so the typed x is appended to the name.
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

    // Text typed without Enter or leaving the box must still reach the field when post runs, and
    // the box keeps showing it afterwards.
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

    // A BeforeEdit handler that throws refuses every edit. The keystroke that tried to start
    // editing is undone, the dataset stays in Browse, and the refusal is shown once as a critical
    // message. A click on the bound check box is undone the same way, leaving it checked as the
    // stored 1 says.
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

    // Widgets follow the current record on next() and re-read after refresh() picks up a change
    // made outside the dataset. Filling them in never counts as an edit.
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
        // Employee 2 has a NULL hire date, which the date box shows as its minimum date.
        QCOMPARE(date.date(), date.minimumDate());   // NULL shows blank
        // This changes the row on the server only, and refresh must bring it into the bound box.
        Dataset::exec(db(), QStringLiteral("UPDATE emp SET nombre = 'Cambiado' WHERE CODEMP = 2"));
        ds->refresh();
        QCOMPARE(edit.text(), QStringLiteral("Cambiado"));
        QVERIFY(memo.toPlainText().isEmpty());
        QCOMPARE(ds->state(), Dataset::Browse);   // showing values is not editing
    }

    // Laborando is an int read as checked when 1; igss is text, so the bind names SI as the
    // checked value and NO as the unchecked one. Clicking both writes 0 and NO, and moving to
    // employee 2, who holds 0 and NO, clears both boxes.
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

    // The date box's minimum stands for no date. Setting a real date enters Edit and assigns it,
    // setting the minimum assigns NULL, and post stores NULL.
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

    // A TIME column reads as text: the time box shows it, and a time typed there is stored.
    void timeBoxShowsAndStoresATimeColumn()
    {
        // The time is set before the dataset opens so the row is read with it.
        DbConnection::exec(db(), QStringLiteral("UPDATE emp SET entrada = '08:00:00' WHERE CODEMP = 1"));
        auto ds = employees();
        QTimeEdit edit;
        edit.setDisplayFormat(QStringLiteral("HH:mm"));
        Binders::bind(&edit, ds.get(), QStringLiteral("entrada"));
        QCOMPARE(edit.time(), QTime(8, 0));
        QCOMPARE(ds->state(), Dataset::Browse);   // showing is no change
        // The box is shown and focused so the key events reach it as a user's would.
        edit.show();
        edit.setFocus();
        // With the hour section selected, the four digits replace the whole time: 07:45.
        edit.setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(&edit, QStringLiteral("0745"));
        QCOMPARE(ds->state(), Dataset::Edit);
        ds->post();
        // TIME_FORMAT keeps only hours and minutes, so the check does not depend on how the server
        // prints seconds.
        QCOMPARE(stored(QStringLiteral("TIME_FORMAT(entrada, '%H:%i')")).toString(), QStringLiteral("07:45"));
        // Going back to the first record re-reads the stored value into the box.
        ds->first();
        QCOMPARE(edit.time(), QTime(7, 45));
    }

    // A time box takes the time as typed, from the hours on, wherever the cursor stood and
    // whether or not its field held a time; a time that does not exist is refused and the box
    // keeps what its field holds.
    void typedTimes_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("thenTab");
        QTest::addColumn<QTime>("expected");   // invalid: refused
        QTest::newRow("empty box, 08:00") << true << "08:00" << false << QTime(8, 0);
        QTest::newRow("empty box, one-digit hour") << true << "8:30" << false << QTime(8, 30);
        QTest::newRow("empty box, digits only") << true << "0800" << false << QTime(8, 0);
        // In 17.45 a point is taken as the separator in place of a colon.
        QTest::newRow("cursor on the minutes, with a point") << false << "17.45" << false << QTime(17, 45);
        // After Tab, a lone 8 becomes 08:00 and three digits read as a one-digit hour plus
        // minutes: 830 is 08:30.
        QTest::newRow("an hour alone, then Tab") << true << "8" << true << QTime(8, 0);
        QTest::newRow("three digits, then Tab") << true << "830" << true << QTime(8, 30);
        // Saved from the toolbar, which takes no focus: what shows is already the time.
        QTest::newRow("three digits, saved in the box") << true << "830" << false << QTime(8, 30);
        // 25:00 is refused in a box holding 10:15, and 0875 in an empty one because 75 is no
        // minute.
        QTest::newRow("hour 25") << false << "25:00" << false << QTime();
        QTest::newRow("minutes 75 in an empty box") << true << "0875" << false << QTime();
    }
    void typedTimes()
    {
        QFETCH(bool, empty);
        QFETCH(QString, typed);
        QFETCH(bool, thenTab);
        QFETCH(QTime, expected);
        m_messages->shown.clear();
        // Makes the field empty or 10:15, as the row asks, before the dataset opens.
        DbConnection::exec(db(), empty ? QStringLiteral("UPDATE emp SET entrada = NULL WHERE CODEMP = 1")
                                       : QStringLiteral("UPDATE emp SET entrada = '10:15:00' WHERE CODEMP = 1"));
        auto ds = employees();
        // A real active window with a second box after the time box gives Tab somewhere to go and
        // lets focus be checked.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *time = new QTimeEdit(&window);
        time->setDisplayFormat(QStringLiteral("HH:mm"));
        auto *after = new QLineEdit(&window);
        layout->addWidget(time);
        layout->addWidget(after);
        Binders::bind(time, ds.get(), QStringLiteral("entrada"));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        time->setFocus();
        QTRY_VERIFY(time->hasFocus());
        // Only the filled box gets a section selected; the empty one keeps whatever section focus
        // gave it.
        if (!empty)
            time->setSelectedSection(QDateTimeEdit::MinuteSection);
        QTest::keyClicks(time, typed);
        if (thenTab) {
            QTest::keyClick(time, Qt::Key_Tab);
            QTRY_VERIFY(after->hasFocus());
        }
        // A refused time produces exactly one message quoting the typed text, and nothing reaches
        // the field. The field stays NULL, or the box shows 10:15 again.
        if (!expected.isValid()) {
            QCOMPARE(m_messages->texts(),
                     QStringList{QStringLiteral("La hora «%1» no es válida: escríbala como horas:minutos, de 00:00 a 23:59 "
                                                "(por ejemplo 08:00 o 0800).")
                                     .arg(typed)});
            if (empty)
                QVERIFY(ds->field("entrada").isNull());
            else
                QCOMPARE(time->time(), QTime(10, 15));
            return;
        }
        // On success no message may appear; the failure text lists any that did.
        QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
        QCOMPARE(time->time(), expected);
        ds->post();
        // Compares the hours and minutes that post wrote with the expected time.
        QCOMPARE(stored(QStringLiteral("TIME_FORMAT(entrada, '%H:%i')")).toString(), expected.toString(QStringLiteral("HH:mm")));
    }

    // On a Latin American keyboard "/" is Shift+7 and ":" is Shift+".": the Shift pressed on
    // its own does not end the typing.
    void separatorsTypedWithShift_data()
    {
        QTest::addColumn<bool>("date");
        QTest::addColumn<QString>("typed");
        QTest::newRow("date") << true << "15/03/2026";
        QTest::newRow("time") << false << "08:30";
    }
    void separatorsTypedWithShift()
    {
        QFETCH(bool, date);
        QFETCH(QString, typed);
        m_messages->shown.clear();
        DbConnection::exec(db(), QStringLiteral("UPDATE emp SET entrada = NULL, ingreso = NULL WHERE CODEMP = 1"));
        auto ds = employees();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Each row gets one window and one box: either a date box bound to ingreso, or a time box
        // shown as HH:mm and bound to entrada. Both fields start NULL.
        QDateTimeEdit *box = date ? static_cast<QDateTimeEdit *>(new QDateEdit(&window)) : new QTimeEdit(&window);
        if (!date)
            box->setDisplayFormat(QStringLiteral("HH:mm"));
        layout->addWidget(box);
        if (date)
            Binders::bind(static_cast<QDateEdit *>(box), ds.get(), QStringLiteral("ingreso"));
        else
            Binders::bind(static_cast<QTimeEdit *>(box), ds.get(), QStringLiteral("entrada"));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // Digits are plain key clicks. Each separator is a Shift press, then the character with
        // Shift, then the Shift release, which is the sequence the box must survive.
        for (const QChar c : typed) {
            if (c.isDigit()) {
                QTest::keyClicks(box, QString(c));
                continue;
            }
            QTest::keyPress(box, Qt::Key_Shift, Qt::ShiftModifier);
            QTest::keyClick(box, c.toLatin1(), Qt::ShiftModifier);
            QTest::keyRelease(box, Qt::Key_Shift);
        }
        // Neither a message nor a lost character is allowed: the date comes out as 15 March 2026
        // and the time text starts with 08:30.
        QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
        if (date)
            QCOMPARE(ds->field("ingreso").asDate(), QDate(2026, 3, 15));
        else
            QCOMPARE(ds->field("entrada").asString().left(5), QStringLiteral("08:30"));
    }

    // An edit box takes no more characters than its column holds; boxes over joined (read-only)
    // fields keep Qt's limit.
    void textBoxesTakeTheColumnsLength_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::newRow("varchar(25)") << "Telefonos" << 25;
        QTest::newRow("varchar(30)") << "nombre" << 30;
        QTest::newRow("char(1)") << "Genero" << 1;
        QTest::newRow("joined field") << "Departamento" << QLineEdit().maxLength();
    }
    // The box's maxLength must equal the column's declared length; a read-only joined box returns
    // before typing.
    void textBoxesTakeTheColumnsLength()
    {
        QFETCH(QString, field);
        QFETCH(int, limit);
        auto ds = employees();
        QLineEdit edit;
        Binders::bind(&edit, ds.get(), field);
        QCOMPARE(edit.maxLength(), limit);
        if (edit.isReadOnly())
            return;
        // 26 characters typed into a 25-character box: the 26th never gets in, the save works.
        edit.selectAll();
        // For limit 25 this types 26 sevens. Return assigns the 25 the box kept, and post writes
        // them without a refusal.
        QTest::keyClicks(&edit, QString(limit + 1, QLatin1Char('7')));
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(edit.text(), QString(limit, QLatin1Char('7')));
        ds->post();
        QVERIFY(m_messages->shown.isEmpty());
        QCOMPARE(stored(field).toString(), QString(limit, QLatin1Char('7')));
    }

    // A refusal names the field by the label the user sees beside the box, wherever the
    // window puts it; a number box refuses what its decimal(14,2) column cannot hold.
    void refusalsNameTheCaption_data()
    {
        QTest::addColumn<QString>("placement");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");   // empty: accepted
        const QString refused = QStringLiteral("El valor %1 de «Salario mensual» está fuera del rango permitido: "
                                               "de -999,999,999,999.99 a 999,999,999,999.99.");
        // Each placement gets the largest value decimal(14,2) holds, which is accepted, and 10^12,
        // one cent past it, which is refused. The message prints the value with thousands commas
        // and two decimals.
        for (const char *placement : {"buddy", "form", "accessible"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1: largest").arg(placement)))
                << placement << "999999999999.99" << QString();
            QTest::newRow(qPrintable(QStringLiteral("%1: 1e12").arg(placement)))
                << placement << "1000000000000" << refused.arg(QStringLiteral("1,000,000,000,000.00"));
        }
        QTest::newRow("buddy: 1e15") << "buddy" << "1000000000000000"
                                     << refused.arg(QStringLiteral("1,000,000,000,000,000.00"));
        QTest::newRow("form: -1e15") << "form" << "-1000000000000000"
                                     << refused.arg(QStringLiteral("-1,000,000,000,000,000.00"));
        // Text that is no number gets its own message, quoting what was typed.
        QTest::newRow("form: not a number") << "form" << "12abc"
                                            << QStringLiteral("Salario mensual: \"12abc\" no es una cantidad válida (escriba por ejemplo 1,234.50).");
    }
    void refusalsNameTheCaption()
    {
        QFETCH(QString, placement);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        auto ds = employees();
        QWidget window;
        auto *edit = new QLineEdit(&window);
        // There are three placements. buddy is a QLabel pointing at the box, whose & and colon are
        // gone from the caption in the expected message. form is a QFormLayout row label.
        // Otherwise the box has only an accessible name.
        if (placement == u"buddy") {
            auto *layout = new QVBoxLayout(&window);
            auto *label = new QLabel(QStringLiteral("Salario &mensual:"), &window);
            label->setBuddy(edit);
            layout->addWidget(label);
            layout->addWidget(edit);
        } else if (placement == u"form") {
            auto *form = new QFormLayout(&window);
            form->addRow(QStringLiteral("Salario mensual"), edit);
        } else {
            edit->setAccessibleName(QStringLiteral("Salario mensual"));
        }
        Binders::bind(edit, ds.get(), QStringLiteral("sueldo"));
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        if (message.isEmpty()) {
            QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join(u'|')));
            ds->post();
            // The stored decimal reads back as the same text that was typed, 999999999999.99.
            QCOMPARE(stored(QStringLiteral("sueldo")).toString(), typed);
            return;
        }
        QCOMPARE(m_messages->texts(), QStringList{message});
        // After a refusal the box is emptied as well, matching the field's NULL.
        QVERIFY(ds->field("sueldo").isNull());   // the refused value never got in
        QCOMPARE(edit->text(), QString());
    }

    // A date typed into a box: stored as read, or refused with nothing stored.
    void typedDatesInABox()
    {
        // Each case from typedDates() gets its own dataset and window. The message list is cleared
        // per case because init runs only once for the whole loop.
        for (const TypedDate &c : typedDates()) {
            m_messages->shown.clear();
            // This is read before the dataset opens, to prove a refused date leaves the table
            // unchanged.
            const QDate before = stored(QStringLiteral("ingreso")).toDate();
            auto ds = employees();
            QWidget window;
            auto *form = new QFormLayout(&window);
            auto *edit = new QLineEdit(&window);
            form->addRow(QStringLiteral("Fecha de ingreso"), edit);
            Binders::bind(edit, ds.get(), QStringLiteral("ingreso"));
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
            QTest::keyClick(edit, Qt::Key_Return);
            if (c.stored.isValid()) {
                QVERIFY2(m_messages->shown.isEmpty(), qPrintable(c.typed + u' ' + m_messages->texts().join(u'|')));
                ds->post();
                QCOMPARE(stored(QStringLiteral("ingreso")).toDate(), c.stored);
                continue;
            }
            QCOMPARE(m_messages->texts().size(), 1);
            const QString text = m_messages->texts().first();
            QVERIFY2(text.startsWith(QStringLiteral("«%1» no es una fecha válida para «Fecha de ingreso»").arg(c.typed)),
                     qPrintable(text));
            // Only cases marked yearRefused may carry the text from yearRangeText(); the others
            // must not.
            QVERIFY2(text.contains(yearRangeText()) == c.yearRefused, qPrintable(text));
            // Cancel drops the pending edit before the table is checked.
            ds->cancel();
            QCOMPARE(stored(QStringLiteral("ingreso")).toDate(), before);
        }
    }

    // A calendar box cannot reach a year a typed date may not have.
    void dateBoxKeepsToTheYears()
    {
        auto ds = employees();
        QDateEdit edit;
        Binders::bind(&edit, ds.get(), QStringLiteral("ingreso"));
        // Binding alone sets the calendar range: 31 Dec 1899 to 31 Dec 2100.
        QCOMPARE(edit.minimumDate(), QDate(1899, 12, 31));
        QCOMPARE(edit.maximumDate(), QDate(2100, 12, 31));
    }

    // The users window's case: the code left empty is refused before the server sees it, and
    // the server's text of a duplicate goes to the details, the caption to the text.
    void requiredAndDuplicateNameTheCaption()
    {
        // IF NOT EXISTS plus DELETE lets the table be reused, since init resets only emp and dep.
        DbConnection::exec(db(), QStringLiteral("CREATE TABLE IF NOT EXISTS usr (codemp VARCHAR(25) NOT NULL PRIMARY KEY, "
                                                "nombre VARCHAR(50) NULL)"));
        DbConnection::exec(db(), QStringLiteral("DELETE FROM usr"));
        DbConnection::exec(db(), QStringLiteral("INSERT INTO usr VALUES ('ADMIN', 'Administrador')"));
        Dataset users(db(), QStringLiteral("SELECT * FROM usr"));
        users.open();
        QWidget window;
        auto *form = new QFormLayout(&window);
        auto *code = new QLineEdit(&window);
        auto *name = new QLineEdit(&window);
        form->addRow(QStringLiteral("Código"), code);
        form->addRow(QStringLiteral("Nombres del Usuario del Sistema"), name);
        Binders::bind(code, &users, QStringLiteral("codemp"));
        Binders::bind(name, &users, QStringLiteral("nombre"));
        // On a new record with only the name typed, post must throw, naming the code by its form
        // label.
        users.insert();
        QTest::keyClicks(name, QStringLiteral("Nuevo"));
        try {
            users.post();
            QFAIL("an empty code must be refused");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), QStringLiteral("El dato «Código» es obligatorio"));
        }
        // Typing ADMIN, the existing key, makes the server refuse the insert. The message names
        // the caption and value, while the server's own text goes to the details.
        QTest::keyClicks(code, QStringLiteral("ADMIN"));
        try {
            users.post();
            QFAIL("a duplicate code must be refused");
        } catch (const UserError &e) {
            QCOMPARE(e.message(), QStringLiteral("Ya existe un registro con «Código» igual a «ADMIN»"));
            QVERIFY2(e.details().startsWith(QLatin1String("Duplicate entry 'ADMIN'")), qPrintable(e.details()));
        }
        // Neither failed post added a row.
        QCOMPARE(Dataset::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM usr")).toInt(), 1);
    }

    // An empty date shows blank and its calendar opens on today, not on the minimum date.
    void emptyDateOpensItsCalendarOnToday()
    {
        auto ds = employees();
        ds->next();   // López has no date
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLineEdit(&window);
        auto *date = new QDateEdit(&window);
        date->setCalendarPopup(true);
        layout->addWidget(other);
        layout->addWidget(date);
        Binders::bind(date, ds.get(), QStringLiteral("ingreso"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(date->text().trimmed(), QString());
        // The click lands six pixels inside the right edge, where the popup's arrow sits, to open
        // the calendar.
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
        QCalendarWidget *calendar = date->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        // The popup shows the current month and year, not the minimum date that stands for the
        // empty value.
        QCOMPARE(calendar->yearShown(), QDate::currentDate().year());
        QCOMPARE(calendar->monthShown(), QDate::currentDate().month());
        QTest::keyClick(calendar, Qt::Key_Escape);
        QTRY_VERIFY(!calendar->isVisible());
        // Nothing was chosen: the field stays empty and the dataset untouched.
        QVERIFY(ds->field("ingreso").isNull());
        QCOMPARE(ds->state(), Dataset::Browse);
        // Leaving the box must not turn its blank text into a date.
        other->setFocus();
        QTRY_COMPARE(date->text().trimmed(), QString());
    }

    // A date typed as dd/MM/yyyy into an empty box is the date, however the typing began, and
    // Tab leaves the box.
    void typedDateThenTab_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");   // invalid: the field stays empty
        QTest::newRow("dd/MM/yyyy") << "tab" << "15/03/2026" << QDate(2026, 3, 15);
        QTest::newRow("single digits") << "tab" << "5/3/2026" << QDate(2026, 3, 5);
        QTest::newRow("end of month") << "tab" << "31/1/2024" << QDate(2024, 1, 31);
        QTest::newRow("last century") << "tab" << "01/12/1999" << QDate(1999, 12, 1);
        QTest::newRow("digits only") << "tab" << "15032026" << QDate(2026, 3, 15);
        QTest::newRow("nothing typed") << "tab" << "" << QDate();
        QTest::newRow("back-tab lands on the year") << "backtab" << "20/04/2026" << QDate(2026, 4, 20);
        QTest::newRow("click on the year") << "click" << "15/03/2019" << QDate(2019, 3, 15);
        QTest::newRow("everything selected") << "select all" << "15/03/2019" << QDate(2019, 3, 15);
    }
    void typedDateThenTab()
    {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        auto ds = employees();
        ds->next();   // López has no date
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        auto *date = new QDateEdit(&window);
        auto *after = new QLineEdit(&window);
        date->setCalendarPopup(true);
        layout->addWidget(before);
        layout->addWidget(date);
        layout->addWidget(after);
        Binders::bind(date, ds.get(), QStringLiteral("ingreso"));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus arrives by Tab from the box before, or by Backtab from the box after; the data row
        // names the Backtab case as landing on the year.
        if (start == QLatin1String("backtab")) {
            after->setFocus();
            QTest::keyClick(after, Qt::Key_Backtab);
        } else {
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
        }
        QTRY_VERIFY(date->hasFocus());
        if (start == QLatin1String("click")) {
            auto *line = date->findChild<QLineEdit *>();
            // The click goes at the width of 00/00/20 from the left, which falls inside the year,
            // and the year section must then be current.
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->fontMetrics().horizontalAdvance(QStringLiteral("00/00/20")), line->height() / 2));
            QCOMPARE(date->currentSection(), QDateTimeEdit::YearSection);
        } else if (start == QLatin1String("select all")) {
            // Ctrl+A selects the whole text before typing.
            QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        }
        QTest::keyClicks(date, typed);
        QTest::keyClick(date, Qt::Key_Tab);
        QTRY_VERIFY(after->hasFocus());
        QVERIFY(m_messages->shown.isEmpty());
        // Tabbing through with nothing typed leaves the field NULL, the dataset in Browse and the
        // box blank.
        if (!expected.isValid()) {
            QVERIFY(ds->field("ingreso").isNull());
            QCOMPARE(ds->state(), Dataset::Browse);
            QCOMPARE(date->text().trimmed(), QString());
            return;
        }
        QCOMPARE(date->text(), expected.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(ds->field("ingreso").asDate(), expected);
        ds->post();
        // The edited record is employee 2, so stored reads code 2.
        QCOMPARE(stored(QStringLiteral("ingreso"), 2).toDate(), expected);
    }

    // Digits typed into one part change that part only; a whole date that does not exist is
    // refused and the box keeps what its field holds: the date, or no date at all.
    void onePartOrANonexistentDate_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");   // invalid: the field stays empty
        QTest::addColumn<bool>("refused");
        // Typing 2019 over the year of 15/01/2020 gives 15/01/2019. 31/02/2025 and 00/05/2025 are
        // refused and the box falls back to 15/01/2020. 31022025 in the empty box is refused and
        // the field stays NULL.
        QTest::newRow("the year alone") << false << "2019" << QDate(2019, 1, 15) << false;
        QTest::newRow("31 February") << false << "31/02/2025" << QDate(2020, 1, 15) << true;
        QTest::newRow("day zero") << false << "00/05/2025" << QDate(2020, 1, 15) << true;
        QTest::newRow("31 February in an empty box") << true << "31022025" << QDate() << true;
    }
    void onePartOrANonexistentDate()
    {
        QFETCH(bool, empty);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        QFETCH(bool, refused);
        m_messages->shown.clear();
        auto ds = employees();   // Pérez was hired on 15/01/2020; López has no date
        if (empty)
            ds->next();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *date = new QDateEdit(&window);
        layout->addWidget(new QLineEdit(&window));
        layout->addWidget(date);
        Binders::bind(date, ds.get(), QStringLiteral("ingreso"));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        date->setFocus();
        QTRY_VERIFY(date->hasFocus());
        // Only the filled box has the year section selected, so a year alone replaces just the
        // year.
        if (!empty)
            date->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(date, typed);
        if (expected.isValid()) {
            QCOMPARE(date->date(), expected);
            QCOMPARE(ds->field("ingreso").asDate(), expected);
        } else {
            QVERIFY(ds->field("ingreso").isNull());
        }
        // A refused date gives one message quoting the text as typed.
        if (refused)
            QCOMPARE(m_messages->texts(),
                     QStringList{QStringLiteral("La fecha «%1» no es válida: escríbala como día/mes/año, por ejemplo 15/03/2019.").arg(typed)});
        else
            QVERIFY(m_messages->shown.isEmpty());
    }

    // In a date and time box the whole date is taken, and digits typed in the time go to the time.
    void dateAndTimeBox()
    {
        m_messages->shown.clear();
        // There is no bind here: the typing rules are installed for every box, so a plain
        // QDateTimeEdit gets them too.
        DateTyping::installEverywhere();   // as the main window does for every box
        QDateTimeEdit box(QDateTime(QDate(2020, 1, 1), QTime(10, 0)));
        box.setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        box.show();
        box.setFocus();
        box.setSelectedSection(QDateTimeEdit::YearSection);
        // Eight digits typed with the year selected set the whole date and keep 10:00. Four digits
        // on the hour set the time and keep the date.
        QTest::keyClicks(&box, QStringLiteral("15032026"));
        QCOMPARE(box.dateTime(), QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        box.setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(&box, QStringLiteral("0830"));
        QCOMPARE(box.dateTime(), QDateTime(QDate(2026, 3, 15), QTime(8, 30)));
        QVERIFY(m_messages->shown.isEmpty());
    }

    void lookupComboAndRadioGroup()
    {
        auto ds = employees();
        Dataset deps(db(), QStringLiteral("SELECT * FROM dep ORDER BY DEPTOID"));
        deps.open();
        QComboBox combo;
        Binders::bindLookup(&combo, ds.get(), QStringLiteral("DEPTO"), &deps, QStringLiteral("DEPTOID"),
                            QStringLiteral("Departamento"));
        // The combo lists both departments and shows the one matching employee 1's DEPTO.
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.currentText(), QStringLiteral("Ventas"));

        QWidget panel;
        QRadioButton male(&panel), female(&panel);
        QButtonGroup group;
        group.addButton(&male);
        group.addButton(&female);
        // Values pair with buttons in the order added, so male is M and female is F, and the
        // stored F checks female.
        Binders::bind(&group, {QStringLiteral("M"), QStringLiteral("F")}, ds.get(), QStringLiteral("Genero"));
        QVERIFY(female.isChecked());

        // activated(1) picks the second department, DEPTOID 2.
        emit combo.activated(1);   // what choosing the second item sends
        male.click();
        ds->post();
        QCOMPARE(stored(QStringLiteral("DEPTO")).toInt(), 2);
        QCOMPARE(stored(QStringLiteral("Genero")).toString(), QStringLiteral("M"));
        // After post the joined Departamento reads Bodega, matching the new DEPTO.
        QCOMPARE(ds->field("Departamento").asString(), QStringLiteral("Bodega"));
    }

    void readOnlyWhereTheDatasetCannotWrite()
    {
        auto ds = employees();
        QLineEdit joined, own;
        Binders::bind(&joined, ds.get(), QStringLiteral("Departamento"));
        Binders::bind(&own, ds.get(), QStringLiteral("nombre"));
        // The joined field is read-only because only emp is written. Closing the dataset makes the
        // other bound box read-only and blank too.
        QVERIFY(joined.isReadOnly());
        QVERIFY(!own.isReadOnly());
        ds->close();
        QVERIFY(own.isReadOnly());
        QVERIFY(own.text().isEmpty());
    }
};

QTEST_MAIN(TestBinders)
#include "tst_binders.moc"
