/*
 * Drives the window templates inside a program that has been started and shown. It checks that
 * each child window class opens only once with its own tab, and that the Tamdibarra record toolbar
 * follows a Dataset's state. It also checks closing with a pending edit, the grid and edit-box
 * behaviour added by window preparation, and where Tadibtns dialogs are placed. One TestCompany
 * with six departments, and one Dataset over them sorted by name, last for the whole run. init
 * gives each test a fresh program and a recording message service, and cleanup frees the program
 * and closes the dataset.
 */
#include "program_fixture.h"
#include "test_company.h"

#include "app/shell/main_window.h"
#include "app/kit/open_or_focus.h"
#include "app/kit/dialog_window.h"
#include "app/kit/record_window.h"
#include "controls/binders.h"
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "store/dataset.h"
#include "store/user_error.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include "recording_messages.h"

#include <QtTest>

#include <memory>

namespace {

// openOrFocus builds windows with their default constructor, so DeptosWindow reaches the test's
// dataset through this pointer, which is set in initTestCase and cleared in cleanupTestCase.
Dataset *g_deptos = nullptr;

// The smallest possible child window, used by the open-or-focus, tab and layout tests.
class PlainChild : public Tamdi {
    Q_OBJECT
public:
    PlainChild() { setWindowTitle(QStringLiteral("Ventana de prueba")); }
};

class DerivedChild : public PlainChild {
    Q_OBJECT
public:
    DerivedChild() { setWindowTitle(QStringLiteral("Ventana derivada")); }
};

// Throws from its constructor, to check that a failed opening leaves no window, tab, busy cursor
// or frozen updates behind.
class FailingChild : public Tamdi {
    Q_OBJECT
public:
    FailingChild()
    {
        setWindowTitle(QStringLiteral("Ventana que falla"));
        throw UserError(QStringLiteral("no se pudo preparar la ventana"));
    }
};

// A record window on the departments, with an edit box and two grids: one the window
// preparation handles (tag 0), one that keeps its own behaviour (tag 1).
class DeptosWindow : public Tamdibarra {
    Q_OBJECT
public:
    // The edit box is bound to field Departamento, and setDs1 hands the dataset to the record
    // toolbar, whose buttons then follow its state.
    DeptosWindow()
    {
        setWindowTitle(QStringLiteral("Departamentos de prueba"));
        auto *layout = new QVBoxLayout(clientArea());
        name = new QLineEdit(clientArea());
        Binders::bind(name, g_deptos, QStringLiteral("Departamento"));
        layout->addWidget(name);
        grid = new tDBGrid7(clientArea());
        grid->setDataset(g_deptos);
        grid->addColumn(QStringLiteral("Departamento"), QStringLiteral("Departamento"), 220);
        grid->addColumn(QStringLiteral("orden"), QStringLiteral("Orden"), 60);
        layout->addWidget(grid);
        setDs1(g_deptos);
    }
    QLineEdit *name;
    tDBGrid7 *grid;
};

// Returns the texts of record actions whose toolbar button exists and is enabled and whose action
// is visible, in acl1's order. Actions without a visible button, such as Buscar, never appear.
QStringList enabledButtons(Tamdibarra *window)
{
    QStringList on;
    for (QAction *action : window->acl1)
        if (QToolButton *button = window->buttonFor(action); button && button->isEnabled() && action->isVisible())
            on << action->text();
    return on;
}

} // namespace

// Test slots grouped as in the sections below; init and cleanup run around each one.
class TestTemplates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void openOrFocusKeepsOneInstancePerClass();
    void closingTheOnlyChildHidesTheTabBar();
    void failedOpeningShowsErrorAndAddsNothing();
    void childFillsTheMainWindowWithoutCaption();

    void recordActions_data();
    void recordActions();
    void buttonsFollowTheDatasetState();
    void escCancelsPendingChanges();
    void saveFailureShowsMessageAndStaysInEdit();
    void f5ReloadsAndStaysOnTheSameRecord();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteOnEmptyDataset();
    void closingAsksAboutThePendingEdit_data();
    void closingAsksAboutThePendingEdit();
    void closingWithNothingTypedAsksNothing();

    void preparedGridWheelSortAndEnter();
    void gridWithTag1KeepsItsOwnBehaviour();
    void editBoxSelectsAllOnEntry();

    void dialogTemplates();
    void dialogsOpenOverTheirWindow_data();
    void dialogsOpenOverTheirWindow();

private:
    DeptosWindow *openDeptos();
    void reopenDeptos();
    int deptoId();

    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<Dataset> m_deptos;
    std::unique_ptr<ProgramStartup::Program> m_program;
    // Points into m_program's main window, and is cleared before the program is destroyed.
    TFMain *m_main = nullptr;
    RecordingMessageService *m_messages = nullptr;
};

void TestTemplates::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    // Sorted by name the rows are Administración, Bodega, Contabilidad, Producción, Ventas and
    // Vigilancia, so row 1 is Bodega and row 3 is Producción, as later tests rely on.
    for (const char *name : {"Administración", "Bodega", "Contabilidad", "Producción", "Ventas", "Vigilancia"})
        m_company->addDepartment(QString::fromUtf8(name));
    m_deptos = std::make_unique<Dataset>(m_company->db(),
                                         QStringLiteral("SELECT DEPTOID, Departamento, orden FROM deptos ORDER BY Departamento"));
    g_deptos = m_deptos.get();
}

void TestTemplates::cleanupTestCase()
{
    g_deptos = nullptr;
    m_deptos.reset();
    m_company.reset();
}

void TestTemplates::init()
{
    // The recording service collects every message shown and answers questions from its queue of
    // answers.
    m_messages = installRecordingMessages();
    m_program = startShownProgram();
    m_main = &m_program->mainWindow();
    // Reopened for every test so it starts from the rows currently in the database.
    reopenDeptos();
}

void TestTemplates::cleanup()
{
    m_main = nullptr;
    // The program goes first, so its windows let go of the dataset before it is closed; the posted
    // deferred deletions are then delivered at once.
    m_program.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_deptos->close();
    // A grid test sorts by clicking titles, and clearing the sort brings back the name order for
    // the next reopen.
    m_deptos->setSort(QString());
    Messages::setService(nullptr);
}

void TestTemplates::reopenDeptos()
{
    m_deptos->close();
    m_deptos->open();
}

int TestTemplates::deptoId()
{
    return m_deptos->field(QStringLiteral("DEPTOID")).asInt();
}

DeptosWindow *TestTemplates::openDeptos()
{
    DeptosWindow *window = openOrFocus<DeptosWindow>();
    if (window) {
        // The main window is made active and the edit box focused, so key clicks reach the
        // window's shortcuts.
        QApplication::setActiveWindow(m_main);
        window->name->setFocus();
    }
    return window;
}

// ---------------------------------------------------------------- open-or-focus and tabs

void TestTemplates::openOrFocusKeepsOneInstancePerClass()
{
    PlainChild *first = openOrFocus<PlainChild>();
    QVERIFY(first);
    QVERIFY(first->subWindow());
    QCOMPARE(first->subWindow()->windowTitle(), QStringLiteral("Ventana de prueba"));
    // Asking again for the same class returns the window already open, still with one subwindow
    // and one tab.
    QCOMPARE(openOrFocus<PlainChild>(), first);
    QCOMPARE(m_main->mdiArea->subWindowList().size(), 1);
    QCOMPARE(m_main->ttb1->count(), 1);
    QVERIFY(m_main->ttb1->isVisible());

    // A derived class is another window class: it gets its own window and tab.
    DerivedChild *derived = openOrFocus<DerivedChild>();
    QVERIFY(derived);
    QVERIFY(static_cast<QWidget *>(derived) != first);
    QCOMPARE(m_main->ttb1->count(), 2);
    // The window opened last becomes the active subwindow.
    QCOMPARE(m_main->mdiArea->activeSubWindow(), derived->subWindow());

    // Asking again for the first brings it forward.
    QCOMPARE(openOrFocus<PlainChild>(), first);
    // Bringing the first window forward also makes its tab the current one.
    QCOMPARE(m_main->mdiArea->activeSubWindow(), first->subWindow());
    QCOMPARE(m_main->ttb1->tabText(m_main->ttb1->currentIndex()), QStringLiteral("Ventana de prueba"));
    QVERIFY(m_messages->shown.isEmpty());
}

void TestTemplates::closingTheOnlyChildHidesTheTabBar()
{
    QPointer<PlainChild> child = openOrFocus<PlainChild>();
    QVERIFY(child);
    QVERIFY(m_main->ttb1->isVisible());
    // closeWindow reports success and marks the child as closing, but the child is freed only when
    // the deferred deletions are delivered below.
    QVERIFY(child->closeWindow());
    QVERIFY(child->isClosing());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(child.isNull());   // freed, not hidden
    // With no child left, the tab bar is hidden instead of staying empty on screen.
    QCOMPARE(m_main->ttb1->count(), 0);
    QVERIFY(m_main->ttb1->isHidden());
    QVERIFY(m_main->mdiArea->subWindowList().isEmpty());

    // Opening the class again makes a fresh window.
    QVERIFY(openOrFocus<PlainChild>());
    QCOMPARE(m_main->ttb1->count(), 1);
}

void TestTemplates::failedOpeningShowsErrorAndAddsNothing()
{
    // openOrFocus catches the constructor's UserError, shows its text prefixed with "Error: " and
    // returns null.
    QCOMPARE(openOrFocus<FailingChild>(), nullptr);
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Error: no se pudo preparar la ventana")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_main->mdiArea->subWindowList().isEmpty());
    QCOMPARE(m_main->ttb1->count(), 0);
    // Neither a busy cursor nor disabled updates of the main window outlast the failure.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(m_main->updatesEnabled());
}

void TestTemplates::childFillsTheMainWindowWithoutCaption()
{
    PlainChild *child = openOrFocus<PlainChild>();
    QVERIFY(child);
    QMdiSubWindow *frame = child->subWindow();
    QVERIFY(frame->windowFlags() & Qt::FramelessWindowHint);
    // The frameless subwindow covers exactly the MDI viewport.
    QCOMPARE(frame->geometry(), m_main->mdiArea->viewport()->rect());
    // It keeps filling the client area when the main window changes size.
    m_main->resize(m_main->width() - 120, m_main->height() - 80);
    // QTRY_COMPARE waits, because the child follows the new size only after the resize events are
    // processed.
    QTRY_COMPARE(frame->geometry(), m_main->mdiArea->viewport()->rect());
    QCOMPARE(child->font().family(), QStringLiteral("Tahoma"));
    QVERIFY(!QApplication::overrideCursor());
}

// ---------------------------------------------------------------- record toolbar

void TestTemplates::recordActions_data()
{
    // Columns are the object name, text, tooltip, shortcut, tag property and whether its button is
    // visible; buscar, properties, copiar and imprimir are in acl1 but show no button.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("shown");
    QTest::newRow("buscar") << "buscar" << "Buscar" << "Buscar" << "Ctrl+B" << 0 << false;
    QTest::newRow("new") << "new" << "Adicionar" << "Crear nuevo registro" << "Ctrl+N" << 0 << true;
    QTest::newRow("properties") << "properties" << "properties" << "Modificar" << "Ctrl+M" << 0 << false;
    // Save and Cancel carry tag 1 and are the only buttons enabled while editing; the others carry
    // tag 0.
    QTest::newRow("save") << "save" << "Guardar" << "Guardar cambios" << "Ctrl+G" << 1 << true;
    QTest::newRow("cancel") << "cancel" << "Cancelar" << "Cancelar cambios" << "Esc" << 1 << true;
    QTest::newRow("delete") << "delete" << "Eliminar" << "Eliminar registro seleccionado" << "" << 0 << true;
    QTest::newRow("refresh") << "refresh" << "Refrescar" << "Refrescar datos" << "F5" << 0 << true;
    QTest::newRow("copiar") << "copiar" << "copiar" << "Copiar" << "" << 0 << false;
    QTest::newRow("imprimir") << "imprimir" << "imprimir" << "Imprimir" << "" << 0 << false;
}

void TestTemplates::recordActions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, shortcut);
    QFETCH(int, tag);
    QFETCH(bool, shown);
    DeptosWindow *window = openDeptos();
    QVERIFY(window);
    QAction *action = window->findChild<QAction *>(name);
    QVERIFY(action);
    QVERIFY(window->acl1.contains(action));
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->toolTip(), hint);
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(action->property("tag").toInt(), tag);
    QToolButton *button = window->buttonFor(action);
    QCOMPARE(button && button->isVisible(), shown);
    if (button) {
        QCOMPARE(button->text(), caption);
        // Every toolbar button found is at least 53 by 36 pixels.
        QVERIFY(button->width() >= 53 && button->height() >= 36);
    }
}

void TestTemplates::buttonsFollowTheDatasetState()
{
    DeptosWindow *window = openDeptos();
    QVERIFY(window);
    const QStringList browsing = {QStringLiteral("Adicionar"), QStringLiteral("Eliminar"), QStringLiteral("Refrescar")};
    const QStringList editing = {QStringLiteral("Guardar"), QStringLiteral("Cancelar")};
    QCOMPARE(enabledButtons(window), browsing);

    // Ctrl+N on the edit box triggers Adicionar and puts the dataset into Insert.
    QTest::keyClick(window->name, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(m_deptos->state(), Dataset::Insert);
    QCOMPARE(enabledButtons(window), editing);
    QTest::keyClicks(window->name, QStringLiteral("Recursos Humanos"));
    // Clicking Guardar posts the new row, and the count below checks that it reached the database.
    window->buttonFor(window->acSave)->click();
    QCOMPARE(m_deptos->state(), Dataset::Browse);
    QCOMPARE(enabledButtons(window), browsing);
    QVERIFY(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM deptos WHERE Departamento = 'Recursos Humanos'")).toInt() == 1);

    m_deptos->close();
    // A closed dataset disables every button.
    QVERIFY(enabledButtons(window).isEmpty());
    // The shortcuts stay with the actions: with nothing open they simply do nothing.
    QTest::keyClick(window->name, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(m_deptos->state(), Dataset::Inactive);

    // With no dataset at all the buttons stay disabled. The inserted row is then deleted, so the
    // department list is again as initTestCase left it.
    window->setDs1(nullptr);
    QVERIFY(enabledButtons(window).isEmpty());
    m_company->exec(QStringLiteral("DELETE FROM deptos WHERE Departamento = 'Recursos Humanos'"));
}

void TestTemplates::escCancelsPendingChanges()
{
    DeptosWindow *window = openDeptos();
    QVERIFY(window);
    // Row 1 is Bodega in name order.
    m_deptos->moveTo(1);
    const QString stored = m_deptos->field(QStringLiteral("Departamento")).asString();
    window->name->setFocus();
    window->name->selectAll();
    QTest::keyClicks(window->name, QStringLiteral("Otro nombre"));
    QCOMPARE(m_deptos->state(), Dataset::Edit);
    // Esc on the edit box cancels, so the box shows the stored name again and the database never
    // receives the typed one.
    QTest::keyClick(window->name, Qt::Key_Escape);
    QCOMPARE(m_deptos->state(), Dataset::Browse);
    QCOMPARE(window->name->text(), stored);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Departamento FROM deptos WHERE DEPTOID = :id"),
                               {{QStringLiteral("id"), deptoId()}}).toString(), stored);
}

void TestTemplates::saveFailureShowsMessageAndStaysInEdit()
{
    // A BeforePost handler that throws stands for any rule that refuses the save.
    const int handler = m_deptos->on(Dataset::BeforePost, [](Dataset &) {
        throw UserError(QStringLiteral("EL NOMBRE YA EXISTE ..."));
    });
    DeptosWindow *window = openDeptos();
    QVERIFY(window);
    window->name->selectAll();
    QTest::keyClicks(window->name, QStringLiteral("Repetido"));
    QTest::keyClick(window->name, Qt::Key_G, Qt::ControlModifier);
    // The handler is removed at once so no later step or test meets the refusal; the dataset stays
    // in Edit all the same.
    m_deptos->removeHandler(handler);
    QCOMPARE(m_deptos->state(), Dataset::Edit);
    QCOMPARE(window->name->text(), QStringLiteral("Repetido"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("EL NOMBRE YA EXISTE ...")});
    QCOMPARE(m_messages->shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The refusal comes with only an OK button and no icon.
    QCOMPARE(m_messages->shown.first().icon, QMessageBox::NoIcon);
    QCOMPARE(enabledButtons(window), (QStringList{QStringLiteral("Guardar"), QStringLiteral("Cancelar")}));
    // Cancelling leaves the row as stored for the next test.
    m_deptos->cancel();
}

void TestTemplates::f5ReloadsAndStaysOnTheSameRecord()
{
    DeptosWindow *window = openDeptos();
    QVERIFY(window);
    // Row 3 is Producción; the rename below moves it to the top of the name order.
    m_deptos->moveTo(3);
    const int id = deptoId();
    // Another user renames the department so that it sorts first.
    m_company->exec(QStringLiteral("UPDATE deptos SET Departamento = 'Aaa renombrado' WHERE DEPTOID = %1").arg(id));
    // F5 reloads and finds the same DEPTOID again, so the current record keeps its id while its
    // row changes from 3 to 0.
    QTest::keyClick(window->name, Qt::Key_F5);
    QCOMPARE(deptoId(), id);
    QCOMPARE(m_deptos->field(QStringLiteral("Departamento")).asString(), QStringLiteral("Aaa renombrado"));
    QCOMPARE(window->name->text(), QStringLiteral("Aaa renombrado"));
    QCOMPARE(m_deptos->row(), 0);
    // Puts the name back so the sorted order is what the other tests expect.
    m_company->exec(QStringLiteral("UPDATE deptos SET Departamento = 'Producción' WHERE DEPTOID = %1").arg(id));
}

void TestTemplates::deleteAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("cancelar") << int(QMessageBox::Cancel) << false;
    QTest::newRow("aceptar") << int(QMessageBox::Ok) << true;
}

void TestTemplates::deleteAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    // The test uses a row of its own so deleting it disturbs no other test; the dataset is
    // reopened to include it and then positioned on it.
    const int id = m_company->addDepartment(QStringLiteral("Temporal"));
    reopenDeptos();
    QVERIFY(m_deptos->locate(QStringLiteral("DEPTOID"), id));
    DeptosWindow *window = openDeptos();
    QVERIFY(window);
    // The queued answer replies to the confirmation: Cancel keeps the row, while Ok deletes it
    // from both the database and the dataset.
    m_messages->answers << QMessageBox::StandardButton(answer);
    window->buttonFor(window->acDelete)->click();
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral(
        "Confirme que desea ELIMINAR el registro seleccionado, no es posible revertir el proceso")});
    QCOMPARE(m_messages->shown.first().icon, QMessageBox::Question);
    const int left = m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM deptos WHERE DEPTOID = :id"),
                                       {{QStringLiteral("id"), id}}).toInt();
    QCOMPARE(left, deleted ? 0 : 1);
    QCOMPARE(m_deptos->locate(QStringLiteral("DEPTOID"), id), !deleted);
    // Removes the row in the Cancel case; after Ok there is nothing left to delete.
    m_company->exec(QStringLiteral("DELETE FROM deptos WHERE DEPTOID = %1").arg(id));
}

void TestTemplates::deleteOnEmptyDataset()
{
    m_deptos->close();
    // A filter matching nothing gives a dataset that is open but empty.
    m_deptos->setFilter(QStringLiteral("Departamento = 'No existe'"));
    m_deptos->setFiltered(true);
    m_deptos->open();
    QVERIFY(m_deptos->isEmpty());
    DeptosWindow *window = openDeptos();
    QVERIFY(window);
    // On an empty dataset, Eliminar asks nothing and shows a Critical error instead.
    window->acDelete->trigger();
    // Filtering is switched off before the checks, so a failing check does not leave it on for
    // later tests.
    m_deptos->setFiltered(false);
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("No hay ningún registro seleccionado ...")});
    QCOMPARE(m_messages->shown.first().icon, QMessageBox::Critical);
}

void TestTemplates::closingAsksAboutThePendingEdit_data()
{
    QTest::addColumn<int>("exit");      // 0 the window's tab, 1 "Cerrar Base de Datos", 2 leaving the program
    QTest::addColumn<int>("answer");    // QMessageBox::Save, Discard or Cancel
    // Three ways out times three answers make nine rows, named like "tab, guardar".
    const QList<std::pair<const char *, int>> exits{{"tab", 0}, {"disconnect", 1}, {"quit", 2}};
    const QList<std::pair<const char *, int>> answers{
        {"guardar", QMessageBox::Save}, {"no guardar", QMessageBox::Discard}, {"cancelar", QMessageBox::Cancel}};
    for (const auto &[exitName, exit] : exits)
        for (const auto &[answerName, answer] : answers)
            QTest::addRow("%s, %s", exitName, answerName) << exit << answer;
}

void TestTemplates::closingAsksAboutThePendingEdit()
{
    QFETCH(int, exit);
    QFETCH(int, answer);
    DeptosWindow *window = openDeptos();
    QVERIFY(window);
    // The QPointer becomes null if the window is deleted, so the Cancel case can check that the
    // window survived.
    QPointer<DeptosWindow> alive(window);
    m_deptos->moveTo(0);
    const int id = deptoId();
    const QString stored = m_deptos->field(QStringLiteral("Departamento")).asString();
    window->name->selectAll();
    QTest::keyClicks(window->name, QStringLiteral("Administracion General"));
    QCOMPARE(m_deptos->state(), Dataset::Edit);

    // Exactly one answer is queued, and the check below expects exactly one question whichever way
    // out is taken.
    m_messages->answers = {QMessageBox::StandardButton(answer)};
    bool closed = false;
    // 0 closes the window's tab, 1 disconnects the database and 2 closes the main window; each
    // returns whether it closed.
    if (exit == 0)
        closed = window->closeWindow();
    else if (exit == 1)
        closed = m_main->Disconnect();
    else
        closed = m_main->close();
    // Deferred deletions are delivered so a closed window is really gone before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("¿Desea guardar los cambios de Departamentos de prueba?")});
    QCOMPARE(m_messages->shown.first().buttons,
             QMessageBox::StandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel));
    const QString now = m_company->scalar(QStringLiteral("SELECT Departamento FROM deptos WHERE DEPTOID = :id"),
                                          {{QStringLiteral("id"), id}}).toString();
    if (answer == QMessageBox::Cancel) {
        // Nothing closes and nothing is lost: the typing is still there, unsaved.
        QVERIFY(!closed);
        QVERIFY(alive);
        QVERIFY(m_main->isVisible());
        QCOMPARE(m_deptos->state(), Dataset::Edit);
        QCOMPARE(window->name->text(), QStringLiteral("Administracion General"));
        QCOMPARE(now, stored);
        m_deptos->cancel();
        return;
    }
    QVERIFY(closed);
    QCOMPARE(m_deptos->state(), Dataset::Browse);
    // Save writes the typed name and Discard keeps the stored one; either way the dataset is back
    // in Browse.
    QCOMPARE(now, answer == QMessageBox::Save ? QStringLiteral("Administracion General") : stored);
    // The stored name is written back so later tests see the rows initTestCase created.
    m_company->exec(QStringLiteral("UPDATE deptos SET Departamento = '%1' WHERE DEPTOID = %2").arg(stored).arg(id));
}

void TestTemplates::closingWithNothingTypedAsksNothing()
{
    DeptosWindow *window = openDeptos();
    QVERIFY(window);
    // edit() without typing anything lets the window close without asking, and the dataset leaves
    // Edit.
    m_deptos->edit();
    QVERIFY(window->closeWindow());
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(m_deptos->state(), Dataset::Browse);
}

// ---------------------------------------------------------------- control preparation

static void sendWheel(QWidget *viewport, int delta)
{
    const QPointF pos(viewport->width() / 2.0, viewport->height() / 2.0);
    // A vertical wheel step of delta eighths of a degree (120 is one notch) at the viewport's
    // middle, sent straight to the viewport so it is handled before the call returns.
    QWheelEvent wheel(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

static void clickTitle(tDBGrid7 *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    // The click lands ten pixels into the column's title, halfway down the header.
    const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void TestTemplates::preparedGridWheelSortAndEnter()
{
    DeptosWindow *window = openDeptos();
    QVERIFY(window);
    tDBGrid7 *grid = window->grid;
    m_deptos->moveTo(0);

    sendWheel(grid->viewport(), -120);   // one notch down: three records on
    QCOMPARE(m_deptos->row(), 3);
    sendWheel(grid->viewport(), 120);
    QCOMPARE(m_deptos->row(), 0);

    // The first click on a title sorts ascending by that field, and the second sorts descending.
    clickTitle(grid, 0);
    QCOMPARE(m_deptos->sort(), QStringLiteral("Departamento ASC"));
    clickTitle(grid, 0);
    QCOMPARE(m_deptos->sort(), QStringLiteral("Departamento DESC"));
    m_deptos->moveTo(0);
    // In descending order Vigilancia comes first.
    QCOMPARE(m_deptos->field(QStringLiteral("Departamento")).asString(), QStringLiteral("Vigilancia"));

    // Enter saves the row being edited, then moves to the next record.
    const int id = deptoId();
    m_deptos->edit();
    m_deptos->setValue(QStringLiteral("orden"), 5);
    grid->setFocus();
    // Return on the grid posts orden 5 and moves one row on, from 0 to 1.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(m_deptos->state(), Dataset::Browse);
    QCOMPARE(m_deptos->row(), 1);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT orden FROM deptos WHERE DEPTOID = :id"),
                               {{QStringLiteral("id"), id}}).toInt(), 5);
    // Every department's orden is set to 999 afterwards.
    m_company->exec(QStringLiteral("UPDATE deptos SET orden = 999"));
}

void TestTemplates::gridWithTag1KeepsItsOwnBehaviour()
{
    // The window is built by hand and given tag 1 before openOrFocus, which returns this same
    // window, so the tag is already set when the window is prepared.
    auto *window = new DeptosWindow;
    window->grid->setTag(1);
    QVERIFY(openOrFocus<DeptosWindow>() == window);
    tDBGrid7 *grid = window->grid;
    m_deptos->moveTo(0);

    sendWheel(grid->viewport(), -120);
    // With tag 1 the wheel does not move the record, a title click does not sort and Return does
    // not move on.
    QCOMPARE(m_deptos->row(), 0);
    clickTitle(grid, 0);
    QCOMPARE(m_deptos->sort(), QString());
    m_deptos->moveTo(2);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(m_deptos->row(), 2);
}

void TestTemplates::editBoxSelectsAllOnEntry()
{
    DeptosWindow *window = openDeptos();
    QVERIFY(window);
    window->grid->setFocus();
    QVERIFY(!window->name->text().isEmpty());
    // Entering with Tab selects the whole text at once.
    window->name->setFocus(Qt::TabFocusReason);
    QCOMPARE(window->name->selectedText(), window->name->text());
    // A click gives the focus and the text is selected once the click has placed the cursor.
    window->grid->setFocus();
    QTest::mouseClick(window->name, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(window->name->hasFocus());
    QTRY_COMPARE(window->name->selectedText(), window->name->text());
    // Typing then replaces the whole text.
    QTest::keyClicks(window->name, QStringLiteral("Nuevo"));
    QCOMPARE(window->name->text(), QStringLiteral("Nuevo"));
    // Typing put the dataset into Edit, and cancel drops the change.
    m_deptos->cancel();
}

// ---------------------------------------------------------------- dialogs

void TestTemplates::dialogTemplates()
{
    Tadibtns dialog;
    dialog.resize(300, 200);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.font().family(), QStringLiteral("Tahoma"));
    // With no window behind it, the middle of the screen.
    QVERIFY((dialog.geometry().center() - dialog.screen()->availableGeometry().center()).manhattanLength() <= 40);
    // The button panel is 41 pixels high along the bottom edge, with Aceptar then Cancelar, each
    // 100 by 35.
    QCOMPARE(dialog.paneldialogo1->height(), 41);
    QCOMPARE(dialog.paneldialogo1->y() + 41, dialog.height());
    QCOMPARE(dialog.btnAceptar->text(), QStringLiteral("Aceptar"));
    QCOMPARE(dialog.btnCancelar->text(), QStringLiteral("Cancelar"));
    QCOMPARE(dialog.btnAceptar->size(), QSize(100, 35));
    QCOMPARE(dialog.btnCancelar->size(), QSize(100, 35));
    QVERIFY(dialog.btnAceptar->x() < dialog.btnCancelar->x());
    // Cancelar must end left of width/2 + 60, which is 210 for this width of 300, so the pair sits
    // near the middle rather than at the right edge.
    QVERIFY(dialog.btnCancelar->geometry().right() < dialog.width() / 2 + 60);
    dialog.btnAceptar->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Shown again so the same dialog can also be ended by Cancelar.
    dialog.show();
    dialog.btnCancelar->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestTemplates::dialogsOpenOverTheirWindow_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QPoint>("middle");   // where the dialog's middle lands
    // An owner at 100,80 sized 600×440 has its middle at 400,300, and the dialog's middle lands
    // there.
    QTest::newRow("window in the middle") << QRect(100, 80, 600, 440) << QPoint(400, 300);
    // The owner's middle is 600,210; a 300×200 dialog centred there spans 450..750 by 110..310 and
    // still fits the screen.
    QTest::newRow("window off to the right") << QRect(420, 60, 360, 300) << QPoint(600, 210);
    // Kept whole on the screen (offscreen: 800 × 600).
    QTest::newRow("window at the bottom edge") << QRect(500, 450, 300, 150) << QPoint(650, 500);
}

void TestTemplates::dialogsOpenOverTheirWindow()
{
    QFETCH(QRect, owner);
    QFETCH(QPoint, middle);
    QWidget window;
    window.setGeometry(owner);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // From a widget inside the window, as a child window's button opens one.
    auto *inside = new QWidget(&window);
    // With a widget inside the window as parent, the dialog still centres on that widget's
    // top-level window.
    Tadibtns dialog(inside);
    dialog.resize(300, 200);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // In the bottom-edge row the owner's middle is 650,525. A 300×200 dialog centred there would
    // reach y 625, so it moves up to end at 600, putting its middle at 500.
    const QPoint at = dialog.geometry().center();
    QVERIFY2((at - middle).manhattanLength() <= 40, qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    // Wherever the owner is, the dialog stays wholly inside the screen's available area.
    QVERIFY(dialog.screen()->availableGeometry().contains(dialog.geometry()));
    dialog.reject();
}

QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
