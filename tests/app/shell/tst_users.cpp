/*
 * Drives the users window (Tfusuarios) and the user chooser (Tfselusuarios) against a company
 * database shared by the whole run. The tests check that a stored password never shows and changes
 * only to the hash of newly typed text, what a new user gets by default, that bad codes are
 * refused with Spanish texts, which op column each rights box writes, and how the chooser lists,
 * filters and reloads. initTestCase seeds six users once. Before each test, init installs the
 * recording message service, starts a shown program and connects Datos1. After each test, cleanup
 * deletes the last opened window, then the program, and finally unhooks the messages.
 */
#include "app/shell/main_window.h"
#include "app/shell/session.h"
#include "app/shell/user_chooser.h"
#include "app/shell/users_window.h"
#include "app/shell/user_rights.h"
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "grid/filter_edit.h"
#include "store/datos1.h"
#include "store/password_hash.h"

#include "program_fixture.h"
#include "test_company.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include "recording_messages.h"

#include <QtTest>

// The users window and the user chooser on a real company database.
class TestUsers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void storedPasswordNeverShown();
    void passwordBox_data();
    void passwordBox();
    void newUserDefaults();
    void badCodeRefusedInSpanish_data();
    void badCodeRefusedInSpanish();
    void rightsBoxesWriteTheirColumns();
    void rightsGroupsInOrder();
    void chooserLists_data();
    void chooserLists();
    void chooserFilterIgnoresCaseAndAccents_data();
    void chooserFilterIgnoresCaseAndAccents();
    void searchChoosesByDoubleClick();
    void commandAndOwnRightsChange();
    void screenshot();

private:
    QString storedPassword(const QString &code) const;
    QStringList chooserNames(Tfselusuarios &chooser) const;
    Tfusuarios *openWindow();

    // Rows written here outlive each test, so tests that add users (CLAVE, NUEVO, ZOE, JORGE,
    // JOSE) delete them first and restore any seeded row they change.
    std::unique_ptr<TestCompany> company;
    std::unique_ptr<ProgramStartup::Program> program;
    std::unique_ptr<QTemporaryDir> temp;
    // Reassigned in init before each test; assertions read its shown list and texts() to prove
    // which messages a save or command produced.
    RecordingMessageService *messages = nullptr;
    // A QPointer, so the delete in cleanup does nothing when no window was opened or the window
    // was already destroyed.
    QPointer<Tfusuarios> window;
};

void TestUsers::initTestCase()
{
    temp = std::make_unique<QTemporaryDir>();
    // TEMP points into a directory that is removed with temp in cleanupTestCase, so files the
    // program places under TEMP do not pile up between runs.
    qputenv("TEMP", temp->path().toLocal8Bit());
    company = std::make_unique<TestCompany>();
    // ANA is the only seeded user given rights, 5 and 7; commandAndOwnRightsChange depends on her
    // holding right 5 to open the users window.
    company->addUser(QStringLiteral("ANA"), QStringLiteral("clave-ana"), false, {5, 7});
    company->addUser(QStringLiteral("LUIS"), QStringLiteral("clave-luis"));
    company->addUser(QStringLiteral("PEDRO"), QStringLiteral("clave-pedro"));
    company->addUser(QStringLiteral("MARTA"), QStringLiteral("clave-marta"));
    // The two users created with true never appear in the chooser in chooserLists, whether active
    // (PROG) or inactive (PROGVIEJO).
    company->addUser(QStringLiteral("PROG"), QStringLiteral("clave-prog"), true);
    company->addUser(QStringLiteral("PROGVIEJO"), QStringLiteral("clave-pv"), true);
    // Every seeded name becomes 'USUARIO ' plus the code, e.g. ANA gives 'USUARIO ANA', the text
    // the window and chooser tests compare against.
    company->exec(QStringLiteral("UPDATE emp SET Nombre = CONCAT('USUARIO ', codemp)"));
    // Leaves ANA, LUIS and PROG active and PEDRO, MARTA and PROGVIEJO inactive, which gives the
    // two expected lists in chooserLists_data.
    company->exec(QStringLiteral("UPDATE emp SET Activo = 0 WHERE codemp IN ('PEDRO', 'MARTA', 'PROGVIEJO')"));
}

void TestUsers::cleanupTestCase()
{
    // Undoes initTestCase in reverse order.
    company.reset();
    temp.reset();
}

void TestUsers::init()
{
    // The recorder goes in first so it is already in place for everything the program does from
    // start-up on.
    messages = installRecordingMessages();
    program = startShownProgram();
    // Each test gets a fresh program connected to the same seeded company settings.
    program->datos().connect(company->settings());
}

void TestUsers::cleanup()
{
    // The window is destroyed while the program it runs in still exists; the message service is
    // unhooked last.
    delete window.data();
    program.reset();
    Messages::setService(nullptr);
}

QString TestUsers::storedPassword(const QString &code) const
{
    // Reads the raw Contrasenia column, binding the code as :c; a missing row gives a null value,
    // which toString turns into an empty string.
    return company->scalar(QStringLiteral("SELECT Contrasenia FROM emp WHERE codemp = :c"), {{QStringLiteral("c"), code}})
        .toString();
}

QStringList TestUsers::chooserNames(Tfselusuarios &chooser) const
{
    // Flattens the chooser's dataset into 'Nombre|sactivo' strings in row order, e.g. 'USUARIO
    // ANA|ACTIVO', so a whole listing can be compared in one QCOMPARE.
    QStringList names;
    Dataset &q = chooser.query;
    const int nombre = q.fieldIndex(QStringLiteral("Nombre"));
    const int sactivo = q.fieldIndex(QStringLiteral("sactivo"));
    for (int row = 0; row < q.recordCount(); ++row)
        names << q.textAt(row, nombre) + QLatin1Char('|') + q.textAt(row, sactivo);
    return names;
}

Tfusuarios *TestUsers::openWindow()
{
    // Each call replaces the tracked window, and cleanup deletes only the one tracked last.
    window = new Tfusuarios;
    window->resize(900, 700);
    window->show();
    return window;
}

void TestUsers::storedPasswordNeverShown()
{
    Tfusuarios *w = openWindow();
    QVERIFY(Datos1->emp.isOpen());
    w->showUser(QStringLiteral("ANA"));
    QCOMPARE(w->edNombre->text(), QStringLiteral("USUARIO ANA"));
    QVERIFY(w->edContrasenia->text().isEmpty());
    QVERIFY(w->edContrasenia->isEnabled());
    QCOMPARE(w->edContrasenia->echoMode(), QLineEdit::Password);
    // Nowhere in the window does the stored value show.
    const QString stored = storedPassword(QStringLiteral("ANA"));
    // Matching on the first 20 characters of the stored value means even a partial copy of it in
    // any line edit fails the test.
    for (QLineEdit *edit : w->findChildren<QLineEdit *>())
        QVERIFY(!edit->text().contains(stored.left(20)));

    // A password typed and then cancelled leaves the box empty again.
    QTest::keyClicks(w->edContrasenia, QStringLiteral("otra"));
    // Keystrokes alone move the emp dataset into Edit, so acCancel has a pending edit to throw
    // away.
    QCOMPARE(Datos1->emp.state(), Dataset::Edit);
    w->acCancel->trigger();
    QVERIFY(w->edContrasenia->text().isEmpty());
    // An exact match proves the cancel wrote nothing to the column.
    QCOMPARE(storedPassword(QStringLiteral("ANA")), stored);
}

void TestUsers::passwordBox_data()
{
    // typed is the text entered in the password box (empty for none), emptiedAgain clears the box
    // again by keystroke, and changes says whether the stored hash must differ after saving.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("emptiedAgain");
    QTest::addColumn<bool>("changes");
    QTest::newRow("empty box keeps the stored hash") << QString() << false << false;
    QTest::newRow("typed password stored as its hash") << QStringLiteral("Nueva-Clave 9") << false << true;
    QTest::newRow("typed, then emptied: stored hash kept") << QStringLiteral("temporal") << true << false;
    // Text shaped like a stored hash is still hashed, so the column never takes typed text as it
    // stands.
    QTest::newRow("looks like a hash: hashed all the same")
        << QStringLiteral("pbkdf2-sha256$1$AAAA$AAAA") << false << true;
}

void TestUsers::passwordBox()
{
    QFETCH(QString, typed);
    QFETCH(bool, emptiedAgain);
    QFETCH(bool, changes);
    // CLAVE is dropped and re-added for each row, so every row starts from the hash of 'original'.
    company->exec(QStringLiteral("DELETE FROM emp WHERE codemp = 'CLAVE'"));
    company->addUser(QStringLiteral("CLAVE"), QStringLiteral("original"));
    const QString before = storedPassword(QStringLiteral("CLAVE"));

    Tfusuarios *w = openWindow();
    w->showUser(QStringLiteral("CLAVE"));
    // The name is edited too, so the save has a change to write even in the rows where the
    // password stays as it was.
    QTest::keyClicks(w->edNombre, QStringLiteral(" X"));
    if (!typed.isEmpty())
        QTest::keyClicks(w->edContrasenia, typed);
    if (emptiedAgain) {
        // Another field's save runs the update step before the box is emptied.
        Datos1->emp.setValue(QStringLiteral("op9"), 1);
        // Select-all and Backspace empty the box by keystrokes, as a user would, rather than
        // through setText.
        w->edContrasenia->selectAll();
        QTest::keyClick(w->edContrasenia, Qt::Key_Backspace);
    }
    w->acSave->trigger();
    // On failure this prints every recorded message text, one per line.
    QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(QLatin1Char('\n'))));
    QCOMPARE(Datos1->emp.state(), Dataset::Browse);
    QVERIFY(w->edContrasenia->text().isEmpty());
    QCOMPARE(company->scalar(QStringLiteral("SELECT Nombre FROM emp WHERE codemp = 'CLAVE'")).toString(),
             QStringLiteral("CLAVE X"));

    const QString after = storedPassword(QStringLiteral("CLAVE"));
    // Whatever the row, the column ends up holding a hash.
    QVERIFY(PasswordHash::isHashed(after));
    if (changes) {
        QVERIFY(after != before);
        // The hash must not contain the typed text itself; only rows with a non-empty typed value
        // reach this branch.
        QVERIFY(!after.contains(typed));
        QVERIFY(PasswordHash::verify(typed, after));
        // Signing in with the new password shows that the hash Datos1 checks at sign-in is the one
        // just written.
        QVERIFY(Datos1->signIn(QStringLiteral("CLAVE"), typed));
    } else {
        QCOMPARE(after, before);
        // The untouched hash still lets 'original' sign in.
        QVERIFY(Datos1->signIn(QStringLiteral("CLAVE"), QStringLiteral("original")));
    }
}

void TestUsers::newUserDefaults()
{
    company->exec(QStringLiteral("DELETE FROM emp WHERE codemp = 'NUEVO'"));
    Tfusuarios *w = openWindow();
    w->acNew->trigger();
    QCOMPARE(Datos1->emp.state(), Dataset::Insert);
    QVERIFY(w->chkActivo->isChecked());
    // rightBoxes is keyed by right number, and none may start ticked on a new user.
    for (QCheckBox *box : std::as_const(w->rightBoxes))
        QVERIFY(!box->isChecked());
    QTest::keyClicks(w->edCodigo, QStringLiteral("NUEVO"));
    QTest::keyClicks(w->edNombre, QStringLiteral("USUARIO NUEVO"));
    QTest::keyClicks(w->edContrasenia, QStringLiteral("primera"));
    w->acSave->trigger();
    QVERIFY2(messages->shown.isEmpty(), qPrintable(messages->texts().join(QLatin1Char('\n'))));

    QCOMPARE(company->scalar(QStringLiteral("SELECT Activo FROM emp WHERE codemp = 'NUEVO'")).toInt(), 1);
    QCOMPARE(company->scalar(QStringLiteral("SELECT Programador FROM emp WHERE codemp = 'NUEVO'")).toInt(), 0);
    // Builds 'op1 + op2 + ... + op19', so one query checks all nineteen op columns: a single
    // ticked right would make the sum at least 1.
    QString sum = QStringLiteral("op1");
    for (int n = 2; n <= 19; ++n)
        sum += QStringLiteral(" + op%1").arg(n);
    QCOMPARE(company->scalar(QStringLiteral("SELECT %1 FROM emp WHERE codemp = 'NUEVO'").arg(sum)).toInt(), 0);
    // The first password is stored only as a hash that verifies against it.
    QVERIFY(PasswordHash::verify(QStringLiteral("primera"), storedPassword(QStringLiteral("NUEVO"))));
    // The new user stays the shown one after a refresh.
    w->acRefresh->trigger();
    QCOMPARE(w->edCodigo->text(), QStringLiteral("NUEVO"));
}

// Guardar with a bad code: a Spanish text naming the box's caption, the server's own text only
// in the details, the new user still in edit and nothing written.
void TestUsers::badCodeRefusedInSpanish_data()
{
    // code is typed into edCodigo, message is the one expected text, and details is a piece that
    // must appear, case-insensitively, in that message's details.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("details");
    QTest::newRow("empty") << QString() << QStringLiteral("El dato «Código» es obligatorio") << QStringLiteral("emp.CODEMP");
    // Spaces alone count as no code and give the same text as an empty box.
    QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("El dato «Código» es obligatorio")
                           << QStringLiteral("emp.CODEMP");
    // ANA already exists, so the server's duplicate-key text goes to the details while the message
    // names the box and the value.
    QTest::newRow("duplicate") << QStringLiteral("ANA") << QStringLiteral("Ya existe un registro con «Código» igual a «ANA»")
                               << QStringLiteral("Duplicate entry 'ANA'");
}

void TestUsers::badCodeRefusedInSpanish()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, details);
    // Counted before, to prove afterwards that no row was inserted.
    const int usersBefore = company->scalar(QStringLiteral("SELECT COUNT(*) FROM emp")).toInt();
    Tfusuarios *w = openWindow();
    w->acNew->trigger();
    QTest::keyClicks(w->edCodigo, code);
    QTest::keyClicks(w->edNombre, QStringLiteral("USUARIO SIN CODIGO"));
    w->acSave->trigger();
    // Exactly one message: the refusal, with no second one after it.
    QCOMPARE(messages->shown.size(), 1);
    QCOMPARE(messages->shown.first().text, message);
    QVERIFY2(messages->shown.first().details.contains(details, Qt::CaseInsensitive),
             qPrintable(messages->shown.first().details));
    // The dataset stays in Insert with the typed name kept, so the user can correct the code and
    // save again.
    QCOMPARE(Datos1->emp.state(), Dataset::Insert);
    QCOMPARE(w->edNombre->text(), QStringLiteral("USUARIO SIN CODIGO"));
    QCOMPARE(company->scalar(QStringLiteral("SELECT COUNT(*) FROM emp")).toInt(), usersBefore);
    // The pending insert is cancelled before cleanup deletes the window.
    Datos1->emp.cancel();
}

void TestUsers::rightsBoxesWriteTheirColumns()
{
    Tfusuarios *w = openWindow();
    w->showUser(QStringLiteral("LUIS"));
    // LUIS was seeded without a rights list, so right 8 starts cleared.
    QVERIFY(!w->rightBoxes.value(8)->isChecked());
    // Clicked with the mouse, 8 pixels from the left at half height, as a user would, rather than
    // through setChecked.
    QTest::mouseClick(w->rightBoxes.value(8), Qt::LeftButton, {}, QPoint(8, w->rightBoxes.value(8)->height() / 2));
    QTest::mouseClick(w->rightBoxes.value(19), Qt::LeftButton, {}, QPoint(8, w->rightBoxes.value(19)->height() / 2));
    // Activo is cleared in the same edit, so one save must carry both the rights and the active
    // flag.
    QTest::mouseClick(w->chkActivo, Qt::LeftButton, {}, QPoint(8, w->chkActivo->height() / 2));
    w->acSave->trigger();
    QVERIFY(messages->shown.isEmpty());
    // CONCAT joins the columns in order: op8 and op19 now 1, op7 untouched at 0 and Activo now 0,
    // giving '1100'.
    QCOMPARE(company->scalar(QStringLiteral("SELECT CONCAT(op8, op19, op7, Activo) FROM emp WHERE codemp = 'LUIS'")).toString(),
             QStringLiteral("1100"));
    // Puts LUIS back in the database, because his row is shared with the later tests of this run.
    company->exec(QStringLiteral("UPDATE emp SET op8 = 0, op19 = 0, Activo = 1 WHERE codemp = 'LUIS'"));
}

void TestUsers::rightsGroupsInOrder()
{
    Tfusuarios *w = openWindow();
    // Headings and boxes as the panel shows them, top to bottom.
    QStringList shown;
    // Walks the panel's layout in order: a QLabel adds its heading, a QCheckBox adds its object
    // name minus the first five characters, which is its right number, and any other item is
    // skipped.
    QWidget *panel = w->rightsArea->widget();
    for (int i = 0; i < panel->layout()->count(); ++i) {
        QWidget *item = panel->layout()->itemAt(i)->widget();
        if (auto *label = qobject_cast<QLabel *>(item))
            shown << label->text();
        else if (auto *box = qobject_cast<QCheckBox *>(item))
            shown << box->objectName().mid(5);
    }
    // Four headings, each followed by its right numbers in panel order; right 1 appears nowhere,
    // which is checked again below.
    const QStringList expected{"BASICOS", "5", "4", "3", "18", "6", "2",
                               "PLANILLAS", "7", "8", "19", "11", "12", "13",
                               "PERSONAL", "14", "15",
                               "REPORTES DE MARCAJES EN RELOJES", "9", "16", "17", "10"};
    QCOMPARE(shown, expected);
    // A spot check of one caption, beside the order check above.
    QCOMPARE(w->rightBoxes.value(13)->text(), QStringLiteral("Revision de auditoría"));
    QVERIFY(!w->rightBoxes.contains(1));
}

void TestUsers::chooserLists_data()
{
    // onlyActive is the state given to VER SOLO ACTIVOS, and names are the seeded users expected,
    // in list order.
    QTest::addColumn<bool>("onlyActive");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("VER SOLO ACTIVOS ticked") << true
                                             << QStringList{"USUARIO ANA|ACTIVO", "USUARIO LUIS|ACTIVO"};
    // Clearing the box lists only inactive users, not all of them, and PROGVIEJO is left out even
    // though it is inactive.
    QTest::newRow("VER SOLO ACTIVOS cleared: only inactive, no Programador")
        << false << QStringList{"USUARIO MARTA|INACTIVO", "USUARIO PEDRO|INACTIVO"};
}

void TestUsers::chooserLists()
{
    QFETCH(bool, onlyActive);
    QFETCH(QStringList, names);
    Tfselusuarios chooser;
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Seleccionar usuarios"));
    // The box starts ticked and the query is already open once the chooser is built.
    QVERIFY(chooser.chkSoloActivos->isChecked());
    QVERIFY(chooser.query.isOpen());
    // Changing the box is enough to relist; no button is pressed before reading.
    chooser.chkSoloActivos->setChecked(onlyActive);
    QStringList listed = chooserNames(chooser);
    // Drops rows for users that other tests added, keeping only the seeded names; 'USUARIO PROG'
    // names are kept so that a listed PROG or PROGVIEJO would make the compare fail.
    listed.removeIf([](const QString &n) { return !n.startsWith(QLatin1String("USUARIO ANA"))
                                                  && !n.startsWith(QLatin1String("USUARIO LUIS"))
                                                  && !n.startsWith(QLatin1String("USUARIO MARTA"))
                                                  && !n.startsWith(QLatin1String("USUARIO PEDRO"))
                                                  && !n.startsWith(QLatin1String("USUARIO PROG")); });
    QCOMPARE(listed, names);

    // "Recargar" shows a user added meanwhile.
    company->exec(QStringLiteral("DELETE FROM emp WHERE codemp = 'ZOE'"));
    company->addUser(QStringLiteral("ZOE"), QStringLiteral("z"));
    // ZOE gets the Activo value that matches this row's filter, so it belongs in the list once it
    // is reloaded.
    company->exec(QStringLiteral("UPDATE emp SET Nombre = 'ZZ ZOE', Activo = %1 WHERE codemp = 'ZOE'").arg(onlyActive ? 1 : 0));
    // Not listed yet: the open query does not pick up the new row by itself.
    QVERIFY(!chooserNames(chooser).join(QLatin1Char(',')).contains(QLatin1String("ZZ ZOE")));
    QTest::mouseClick(chooser.btnRecargar, Qt::LeftButton);
    // 'ZZ ZOE' is named to sort after every seeded name, and the check expects it as the final row
    // after Recargar.
    QVERIFY(chooserNames(chooser).last().startsWith(QLatin1String("ZZ ZOE|")));
    // Removed so that later rows and tests start without ZOE.
    company->exec(QStringLiteral("DELETE FROM emp WHERE codemp = 'ZOE'"));
}

void TestUsers::chooserFilterIgnoresCaseAndAccents_data()
{
    // typed is the keystrokes sent to the Nombre column's filter box, and names is every row
    // expected to remain.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("jor finds Jorge") << "jor" << QStringList{"Jorge Ramírez|ACTIVO"};
    QTest::newRow("jose finds José") << "jose" << QStringList{"José Nuñez|ACTIVO"};
    QTest::newRow("capitals with an accent") << "JOSÉ N" << QStringList{"José Nuñez|ACTIVO"};
    // A leading '*' finds text inside the name, here the surname, typed without its accent.
    QTest::newRow("contains, without the accent") << "*ramirez" << QStringList{"Jorge Ramírez|ACTIVO"};
    QTest::newRow("n finds ñ") << "*nunez" << QStringList{"José Nuñez|ACTIVO"};
    QTest::newRow("both") << "j" << QStringList{"Jorge Ramírez|ACTIVO", "José Nuñez|ACTIVO"};
    // No name matches 'joa', so the list comes back empty.
    QTest::newRow("another letter") << "joa" << QStringList{};
}

// Typed into the name column's filter box as a clerk types, lower case and without accents.
void TestUsers::chooserFilterIgnoresCaseAndAccents()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    // JORGE and JOSE are re-created for every row and given accented, mixed-case names to filter
    // on.
    company->exec(QStringLiteral("DELETE FROM emp WHERE codemp IN ('JORGE', 'JOSE')"));
    company->addUser(QStringLiteral("JORGE"), QStringLiteral("j"));
    company->addUser(QStringLiteral("JOSE"), QStringLiteral("j"));
    company->exec(QStringLiteral("UPDATE emp SET Nombre = 'Jorge Ramírez' WHERE codemp = 'JORGE'"));
    company->exec(QStringLiteral("UPDATE emp SET Nombre = 'José Nuñez' WHERE codemp = 'JOSE'"));
    {
        Tfselusuarios chooser;
        chooser.show();
        // Waits until the window is exposed, so the filter box is laid out and visible before keys
        // are sent to it.
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        QWidget *box = chooser.grid->filterEdit(chooser.grid->columnOfField(QStringLiteral("Nombre")));
        QVERIFY(box && box->isVisible());
        QTest::keyClicks(box, typed);
        // The compare covers every remaining row, so each seeded 'USUARIO ...' name must be
        // filtered out too.
        QCOMPARE(chooserNames(chooser), names);
        QVERIFY(messages->shown.isEmpty());
    }
    company->exec(QStringLiteral("DELETE FROM emp WHERE codemp IN ('JORGE', 'JOSE')"));
}

void TestUsers::searchChoosesByDoubleClick()
{
    Tfusuarios *w = openWindow();
    QVERIFY(w->acBuscar->isVisible());
    QString seen;
    // acBuscar opens the chooser as a modal dialog whose event loop runs this zero-delay timer.
    // The lambda drives the chooser from inside that loop, and seen records how far it got,
    // because a failed check there would not stop the outer test.
    QTimer::singleShot(0, this, [&] {
        auto *chooser = qobject_cast<Tfselusuarios *>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        seen = QStringLiteral("chooser");
        // locate makes LUIS the current row, whose first cell is then double-clicked at its
        // centre.
        if (chooser->query.locate(QStringLiteral("CODEMP"), QStringLiteral("LUIS"))) {
            const QRect cell = chooser->grid->visualRect(chooser->grid->model()->index(chooser->query.row(), 0));
            seen += QStringLiteral(" row %1 at %2,%3").arg(chooser->query.row()).arg(cell.center().x()).arg(cell.center().y());
            // A real double click starts with a press; QTest's double click event alone does not.
            QTest::mouseClick(chooser->grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(chooser->grid->viewport(), Qt::LeftButton, {}, cell.center());
        }
        // A double click that chose LUIS has closed the chooser; otherwise it is rejected, so
        // acBuscar returns and the checks below report what happened.
        if (chooser->isVisible()) {
            seen += QStringLiteral(" still open");
            chooser->reject();
        }
    });
    w->acBuscar->trigger();
    QVERIFY2(seen.startsWith(QLatin1String("chooser row ")), qPrintable(seen));
    QVERIFY2(!seen.endsWith(QLatin1String("still open")), qPrintable(seen));
    QVERIFY(messages->shown.isEmpty());
    QCOMPARE(w->edCodigo->text(), QStringLiteral("LUIS"));
    QCOMPARE(w->edNombre->text(), QStringLiteral("USUARIO LUIS"));

    // The chooser is kept; Cancel changes nothing.
    QPointer<Tfselusuarios> first = w->chooser();
    // Cancel is pressed from inside the modal loop, again through a zero-delay timer.
    QTimer::singleShot(0, this, [] { QTest::mouseClick(qobject_cast<Tfselusuarios *>(QApplication::activeModalWidget())->btnCancelar, Qt::LeftButton); });
    w->acBuscar->trigger();
    // The same chooser object is reused for the second search.
    QCOMPARE(w->chooser(), first.data());
    QCOMPARE(w->edCodigo->text(), QStringLiteral("LUIS"));
}

void TestUsers::commandAndOwnRightsChange()
{
    TFMain &mainWindow = program->mainWindow();
    const ConnectionSettings s = company->settings();
    // ANA signs in, holding rights 5 and 7; the second argument supplies the server account from
    // the company settings.
    const QStringList request = signInRequest(s, QStringLiteral("ANA"), QStringLiteral("clave-ana"));
    QCOMPARE(Session::connectWith(request, {{s.user, s.password}}), Session::Outcome::SignedIn);

    // While she holds right 5 the command opens the users window inside the main window's MDI
    // area.
    mainWindow.runCommand(QStringLiteral("Usuarios"));
    QVERIFY(messages->shown.isEmpty());
    auto *users = mainWindow.mdiArea->findChild<Tfusuarios *>();
    QVERIFY(users);
    QCOMPARE(users->windowTitle(), QStringLiteral("Usuarios del sistema"));

    // ANA takes away her own right 5: it holds until she signs in again.
    users->showUser(QStringLiteral("ANA"));
    QTest::mouseClick(users->rightBoxes.value(5), Qt::LeftButton, {}, QPoint(8, users->rightBoxes.value(5)->height() / 2));
    users->acSave->trigger();
    QCOMPARE(company->scalar(QStringLiteral("SELECT op5 FROM emp WHERE codemp = 'ANA'")).toInt(), 0);
    // Her own right is still held in memory: DetPermiso(5, false) is true although op5 is now 0 in
    // the table.
    QVERIFY(Datos1->DetPermiso(5, false));

    QVERIFY(mainWindow.Disconnect());
    // Disconnecting closes the MDI window; QTRY_VERIFY waits until it is gone.
    QTRY_VERIFY(!mainWindow.mdiArea->findChild<Tfusuarios *>());
    QCOMPARE(Session::connectWith(request, {{s.user, s.password}}), Session::Outcome::SignedIn);
    mainWindow.runCommand(QStringLiteral("Usuarios"));
    // The new sign-in reads op5 = 0, so the command is refused with the rights text and no window
    // opens.
    QCOMPARE(messages->texts(), QStringList{QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...")});
    QVERIFY(!mainWindow.mdiArea->findChild<Tfusuarios *>());
    // Restores ANA's right 5 in the shared company.
    company->exec(QStringLiteral("UPDATE emp SET op5 = 1 WHERE codemp = 'ANA'"));
    QVERIFY(mainWindow.Disconnect());
}

void TestUsers::screenshot()
{
    Tfusuarios *w = openWindow();
    w->showUser(QStringLiteral("ANA"));
    // Saved under QDir::temp() with a fixed name, so each run overwrites the last picture.
    QVERIFY(w->grab().save(QDir::temp().filePath(QStringLiteral("pagora_users.png"))));
    Tfselusuarios chooser;
    chooser.show();
    QVERIFY(chooser.grab().save(QDir::temp().filePath(QStringLiteral("pagora_users_chooser.png"))));
}

QTEST_MAIN(TestUsers)
#include "tst_users.moc"
