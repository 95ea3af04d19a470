/*
 * Qt Test suite that drives the departments and positions maintenance windows, their reorder
 * dialogs and their selection choosers against a test company database. initTestCase builds the
 * company once with three users of different rights. init wipes employees, departments and
 * positions, installs a recording message service and starts a fresh, shown program logged in as
 * ADMIN; cleanup tears all of it down again. Each test seeds rows through the company helper,
 * drives the widgets by mouse clicks or direct slot calls, then checks stored values with
 * parameterised scalar queries and checks the recorded message texts. A modal dialog is answered
 * by a zero-delay timer callback queued before the click that opens it.
 */
#include "app/shell/main_window.h"
#include "grid/dbgrid7.h"
#include "grid/filter_edit.h"
#include "grid/grid_model.h"
#include "grid/selection_grid_colors.h"
#include "payroll/data/payroll_data.h"
#include "payroll/windows/department_selection_dialog.h"
#include "personnel/data/personnel_rules.h"
#include "personnel/windows/organisation_chooser.h"
#include "personnel/windows/organisation_reorder_dialog.h"
#include "personnel/windows/organisation_window.h"
#include "store/datos1.h"

#include "program_fixture.h"
#include "recording_messages.h"
#include "test_company.h"

#include <QLabel>
#include <QMessageBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <QtTest>

namespace {
// Text recorded when the logged-in profile lacks a command's right; tests compare recorded texts
// to it exactly, so it must match the program's wording character for character.
const QString rightsText = QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
}

// The departments and positions windows, their reorder dialogs and choosers, on a company
// whose organisation is wiped and rebuilt small for each test.
class TestOrganisationWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Data rows pair each command with the right number it must report and the caption of the
    // subwindow it opens.
    void commandsOpenTheirWindows_data();
    void commandsOpenTheirWindows();

    void reorderLinesCarryTheirCodes();
    void reorderOneLineWritesZero();
    void reorderOpenedTwiceShowsEachRowOnce();
    void reorderEdgesAndNoSelection_data();
    void reorderEdgesAndNoSelection();
    void reorderCancelWritesNothing();
    void reorderButtonRereadsTheList();

    void employeeListFollowsTheCurrentEntry();
    void transferOneSelectedMovesTheCurrentRow();
    void transferSeveralSelectedMovesEach();
    void changeOfPositionMovesTheSelected();
    void transferNeedsTheEmployeeRight();
    void refusalKeepsTheRowInEdit();
    void newRowShowsWhereStoredAndDeleteNamesIt_data();
    void newRowShowsWhereStoredAndDeleteNamesIt();
    void departmentVacationInTheGrid();

    void chooserSortsByNameAndCounts();
    void formerEmployeesGreyAndCounted();
    void chooserAcceptNeedsACurrentRow();

private:
    // Runs `sql` with its single `:id` placeholder bound to `id` and returns the first value, so
    // every query passed in must name exactly that parameter.
    QVariant column(const QString &sql, int id) const;
    // Stores an employee named Ana in the given department and position, with PUESTOJEFE set to
    // the same position; `laborando` 0 stores a former employee, and the new employee code is
    // returned.
    int addEmployee(const QString &surname, int depto, int puesto, int laborando = 1);
    // Returns null when no subwindow titled Departamentos exists or its widget is not a Tfdeptos,
    // so each caller checks the result with QVERIFY before using it.
    Tfdeptos *openDepartments();
    // Chooses `target` in the window's chooser once it is shown modally.
    void chooseWhenShown(OrganisationWindow *window, int target);
    // Clicks the centre of the row's first cell, so Ctrl or Shift in `modifiers` extends the
    // grid's selection the way a user would.
    void clickRow(tDBGrid7 *grid, int row, Qt::KeyboardModifiers modifiers = {});

    // Created once in initTestCase and kept for the whole run, so the users added there outlive
    // every test while table contents are wiped per test.
    std::unique_ptr<TestCompany> m_company;
    // Rebuilt by init for each test; m_data and m_main point into it and are nulled in cleanup
    // before it is destroyed.
    std::unique_ptr<ProgramStartup::Program> m_program;
    TDatos1 *m_data = nullptr;
    TFMain *m_main = nullptr;
    // Records every message text shown and supplies the answers given to confirmations through its
    // `answers` list.
    RecordingMessageService *m_messages = nullptr;
};

void TestOrganisationWindows::initTestCase()
{
    // One company for all tests; only its rows are reset between tests, never its users.
    m_company = std::make_unique<TestCompany>();
    m_company->addUser(QStringLiteral("ADMIN"), QStringLiteral("x"), true);
    // NINGUNO holds rights 14 and 15 but neither 18 (departments) nor 3 (positions), so both
    // organisation commands are refused for this profile.
    m_company->addUser(QStringLiteral("NINGUNO"), QStringLiteral("x"), false, {14, 15});
    // May keep departments and positions, but not move staff.
    m_company->addUser(QStringLiteral("ORGANIZA"), QStringLiteral("x"), false, {3, 18});
}

void TestOrganisationWindows::cleanupTestCase()
{
    m_company.reset();
}

void TestOrganisationWindows::init()
{
    // Employees, departments and positions are emptied before the program starts, so every window
    // opened in the test reads only the rows the test itself seeds.
    m_company->exec(QStringLiteral("DELETE FROM pers"));
    m_company->exec(QStringLiteral("DELETE FROM deptos"));
    m_company->exec(QStringLiteral("DELETE FROM pts"));
    // Installed before the program starts, so a message raised during startup is recorded too and
    // would make the emptiness checks fail.
    m_messages = installRecordingMessages();
    m_program = startShownProgram();
    m_data = &m_program->datos();
    m_main = &m_program->mainWindow();
    m_data->connect(m_company->settings());
    // Every test begins as ADMIN; tests that need a narrower profile call loadSEG again, and the
    // open windows pick up the new rights at the next click.
    QVERIFY(m_data->loadSEG(QStringLiteral("ADMIN")));
}

void TestOrganisationWindows::cleanup()
{
    // Pointers into the program are cleared first so nothing refers to the destroyed main window
    // or data module.
    m_main = nullptr;
    m_data = nullptr;
    m_program.reset();
    // No event loop runs between tests, so objects scheduled with deleteLater are destroyed here
    // rather than leaking into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Detaching the recorder keeps this test's recorded texts and queued answers away from the
    // next test, which installs a new one.
    Messages::setService(nullptr);
}

QVariant TestOrganisationWindows::column(const QString &sql, int id) const
{
    // For example column("SELECT orden FROM deptos WHERE DEPTOID = :id", 7) yields that
    // department's stored orden.
    return m_company->scalar(sql, {{QStringLiteral("id"), id}});
}

int TestOrganisationWindows::addEmployee(const QString &surname, int depto, int puesto, int laborando)
{
    return m_company->addEmployee({{"apellido", surname}, {"nombre", "Ana"}, {"DEPTO", depto}, {"PUESTO", puesto},
                                   {"PUESTOJEFE", puesto}, {"Laborando", laborando}});
}

Tfdeptos *TestOrganisationWindows::openDepartments()
{
    // Runs the same command the menu uses, so the rights check and the single-instance rule apply
    // here too.
    m_main->runCommand(QStringLiteral("Departamentos"));
    QMdiSubWindow *frame = m_main->findChildWindow(QStringLiteral("Departamentos"));
    return frame ? qobject_cast<Tfdeptos *>(frame->widget()) : nullptr;
}

void TestOrganisationWindows::chooseWhenShown(OrganisationWindow *window, int target)
{
    // The zero-delay timer fires only once an event loop spins, which happens inside the modal
    // chooser opened by the caller's next click; the window as context object drops the callback
    // if the window is destroyed first. A QVERIFY failing in the lambda returns only from the
    // lambda.
    QTimer::singleShot(0, window, [window, target] {
        OrganisationChooser *chooser = window->chooser();
        QVERIFY(chooser && chooser->isVisible());
        // Positions the chooser's list on the row whose first field equals `target`; clicking
        // Aceptar then closes the modal loop and lets the caller's click return.
        QVERIFY(chooser->list().locate(chooser->list().fieldInfo(0).name, target));
        QTest::mouseClick(chooser->btnAceptar, Qt::LeftButton);
    });
}

void TestOrganisationWindows::clickRow(tDBGrid7 *grid, int row, Qt::KeyboardModifiers modifiers)
{
    // The row's visual rect depends on the grid being shown and laid out, which init ensures by
    // starting a shown program.
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, at);
}

// ---- commands -----------------------------------------------------------------------------------

void TestOrganisationWindows::commandsOpenTheirWindows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("caption");
    QTest::newRow("departamentos") << "Departamentos" << 18 << "Departamentos";
    QTest::newRow("puestos") << "Puestos" << 3 << "Puestos";
}

void TestOrganisationWindows::commandsOpenTheirWindows()
{
    QFETCH(QString, command);
    QFETCH(int, right);
    QFETCH(QString, caption);
    m_company->addDepartment(QStringLiteral("Ventas"));
    m_company->addPosition(QStringLiteral("Vendedor"));
    // As ADMIN the command is offered, and the right it checks is the one listed in the data row:
    // 18 for departments, 3 for positions.
    QVERIFY(m_main->action(command)->isVisible());
    QCOMPARE(m_main->commandRight(command), right);

    // Without the right the command records exactly one refusal and opens no subwindow.
    QVERIFY(m_data->loadSEG(QStringLiteral("NINGUNO")));
    m_main->runCommand(command);
    QCOMPARE(m_messages->texts(), QStringList{rightsText});
    QVERIFY(m_main->mdiArea->subWindowList().isEmpty());

    QVERIFY(m_data->loadSEG(QStringLiteral("ORGANIZA")));
    // Running the command twice must still leave a single subwindow for it.
    m_main->runCommand(command);
    m_main->runCommand(command);
    QMdiSubWindow *frame = m_main->findChildWindow(caption);
    QVERIFY(frame);
    QCOMPARE(m_main->mdiArea->subWindowList().size(), 1);
    auto *window = qobject_cast<OrganisationWindow *>(frame->widget());
    QVERIFY(window);
    QVERIFY(window->ds1()->isOpen());
    // The window's list holds exactly the one department or position seeded above.
    QCOMPARE(window->grid()->gridModel()->rowCount(), 1);
    QVERIFY(window->reorderButton()->isVisible());
    // Still only the earlier refusal: nothing is recorded while ORGANIZA opens and reopens the
    // window.
    QCOMPARE(m_messages->texts(), QStringList{rightsText});
}

// ---- reorder dialogs ----------------------------------------------------------------------------

// Codes of four digits used to be read back from the first three characters of the line:
// 1000 landed on row 100.
void TestOrganisationWindows::reorderLinesCarryTheirCodes()
{
    // Codes of one, three, four and five digits check that each line keeps its whole code, padded
    // to at least three digits.
    m_company->insertRow(QStringLiteral("deptos"), {{"DEPTOID", 7}, {"Departamento", "Contabilidad"}, {"orden", 0}});
    m_company->insertRow(QStringLiteral("deptos"), {{"DEPTOID", 100}, {"Departamento", "Bodega"}, {"orden", 1}});
    m_company->insertRow(QStringLiteral("deptos"), {{"DEPTOID", 1000}, {"Departamento", "Gerencia"}, {"orden", 2}});
    m_company->insertRow(QStringLiteral("deptos"), {{"DEPTOID", 12345}, {"Departamento", "Ventas"}, {"orden", 3}});
    Tfdeptosreordenar dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Reordenar Departamentos"));
    QListWidget *list = dialog.list();
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    // Lines read "<code> - <name>" in orden order; 7 is padded to "007" while 1000 and 12345 are
    // kept in full.
    QCOMPARE(lines, (QStringList{"007 - Contabilidad", "100 - Bodega", "1000 - Gerencia", "12345 - Ventas"}));

    // Trace: [7,100,1000,12345]; row 2 up gives [7,1000,100,12345], up again gives
    // [1000,7,100,12345]; row 3 up then gives [1000,7,12345,100].
    list->setCurrentRow(2);
    dialog.pSubir();
    dialog.pSubir();
    list->setCurrentRow(3);
    dialog.pSubir();
    QCOMPARE(dialog.orderedIds(), (QList<int>{1000, 7, 12345, 100}));
    // Accepting writes each department's list position as its orden, 0 to 3, which the four
    // queries below check.
    QTest::mouseClick(dialog.btnAceptar, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QString orden = QStringLiteral("SELECT orden FROM deptos WHERE DEPTOID = :id");
    QCOMPARE(column(orden, 1000).toInt(), 0);
    QCOMPARE(column(orden, 7).toInt(), 1);
    QCOMPARE(column(orden, 12345).toInt(), 2);
    QCOMPARE(column(orden, 100).toInt(), 3);
    QVERIFY(m_messages->shown.isEmpty());
}

void TestOrganisationWindows::reorderOneLineWritesZero()
{
    // The single position is stored with orden 999; accepting with nothing moved still rewrites it
    // to its list position, 0.
    const int only = m_company->addPosition(QStringLiteral("Contador"), 999);
    Tfpuestosreordenar dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Reordenar puestos"));
    QCOMPARE(dialog.list()->count(), 1);
    QTest::mouseClick(dialog.btnAceptar, Qt::LeftButton);
    QCOMPARE(column(QStringLiteral("SELECT Orden FROM pts WHERE PTOID = :id"), only).toInt(), 0);
}

void TestOrganisationWindows::reorderOpenedTwiceShowsEachRowOnce()
{
    // Both departments get the helper's default orden, so the tie is broken by name.
    m_company->addDepartment(QStringLiteral("Ventas"));
    m_company->addDepartment(QStringLiteral("Bodega"));
    Tfdeptosreordenar dialog;
    dialog.show();
    QCOMPARE(dialog.list()->count(), 2);
    // Rejecting and showing again rereads the list instead of appending to it, so the count stays
    // 2 rather than 4.
    dialog.reject();
    dialog.show();
    QCOMPARE(dialog.list()->count(), 2);
    // Only the text after the padded code is compared, so the check does not depend on the
    // generated department ids.
    QCOMPARE(dialog.list()->item(0)->text().mid(dialog.list()->item(0)->text().indexOf(" - ")),
             QStringLiteral(" - Bodega"));   // same orden: by name
}

void TestOrganisationWindows::reorderEdgesAndNoSelection_data()
{
    QTest::addColumn<bool>("departments");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("departamentos") << true << "No ha seleccionado ningún departamento todavía ...";
    QTest::newRow("puestos") << false << "No ha seleccionado ningún puesto todavía ...";
}

void TestOrganisationWindows::reorderEdgesAndNoSelection()
{
    QFETCH(bool, departments);
    QFETCH(QString, refusal);
    // All three entries share orden 0 and are ordered by name, so the test works from the ids read
    // back rather than assuming an order.
    for (const char *name : {"Uno", "Dos", "Tres"})
        departments ? m_company->addDepartment(QLatin1String(name), 0) : m_company->addPosition(QLatin1String(name), 0);
    std::unique_ptr<OrganisationReorderDialog> dialog;
    if (departments)
        dialog = std::make_unique<Tfdeptosreordenar>();
    else
        dialog = std::make_unique<Tfpuestosreordenar>();
    dialog->show();
    const QList<int> before = dialog->orderedIds();

    // With no current row each arrow records the refusal once and leaves the order unchanged.
    QTest::mouseClick(dialog->upButton(), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{refusal});
    QTest::mouseClick(dialog->downButton(), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), (QStringList{refusal, refusal}));
    QCOMPARE(dialog->orderedIds(), before);

    // Moving the first line up or the last line down does nothing and records no message, as the
    // final count of two messages confirms.
    dialog->list()->setCurrentRow(0);
    QTest::mouseClick(dialog->upButton(), Qt::LeftButton);
    QCOMPARE(dialog->orderedIds(), before);
    QCOMPARE(dialog->list()->currentRow(), 0);
    dialog->list()->setCurrentRow(2);
    QTest::mouseClick(dialog->downButton(), Qt::LeftButton);
    QCOMPARE(dialog->orderedIds(), before);
    QCOMPARE(dialog->list()->currentRow(), 2);

    // A move keeps the moved line selected.
    QTest::mouseClick(dialog->upButton(), Qt::LeftButton);
    // The last line moved up one: [b0,b1,b2] becomes [b0,b2,b1], and the current row follows it to
    // 1.
    QCOMPARE(dialog->orderedIds(), (QList<int>{before[0], before[2], before[1]}));
    QCOMPARE(dialog->list()->currentRow(), 1);
    QVERIFY(dialog->list()->currentItem()->isSelected());
    QCOMPARE(m_messages->shown.size(), 2);
}

void TestOrganisationWindows::reorderCancelWritesNothing()
{
    // Distinct starting orden values 5 and 9 show that cancelling leaves them alone rather than
    // renumbering them 0 and 1.
    const int a = m_company->addDepartment(QStringLiteral("Alfa"), 5);
    const int b = m_company->addDepartment(QStringLiteral("Beta"), 9);
    Tfdeptosreordenar dialog;
    dialog.show();
    dialog.list()->setCurrentRow(1);
    dialog.pSubir();
    QCOMPARE(dialog.orderedIds(), (QList<int>{b, a}));
    QTest::mouseClick(dialog.btnCancelar, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    const QString orden = QStringLiteral("SELECT orden FROM deptos WHERE DEPTOID = :id");
    QCOMPARE(column(orden, a).toInt(), 5);
    QCOMPARE(column(orden, b).toInt(), 9);
}

void TestOrganisationWindows::reorderButtonRereadsTheList()
{
    const int a = m_company->addDepartment(QStringLiteral("Alfa"), 0);
    const int b = m_company->addDepartment(QStringLiteral("Beta"), 1);
    Tfdeptos *window = openDepartments();
    QVERIFY(window);
    // Queued before the click below, because the reorder dialog runs modally and the click does
    // not return until it closes.
    QTimer::singleShot(0, window, [window] {
        OrganisationReorderDialog *dialog = window->reorderDialog();
        QVERIFY(dialog && dialog->isVisible());
        dialog->list()->setCurrentRow(1);
        dialog->pSubir();
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
    });
    // Once the dialog is accepted the window rereads Deptos, so b now comes before a without
    // reopening the window.
    QTest::mouseClick(window->reorderButton(), Qt::LeftButton);
    Dataset &deptos = m_data->Deptos;
    QCOMPARE(deptos.valueAt(0, deptos.fieldIndex("DEPTOID")).toInt(), b);
    QCOMPARE(deptos.valueAt(1, deptos.fieldIndex("DEPTOID")).toInt(), a);
    QVERIFY(m_messages->shown.isEmpty());
}

// ---- employees of the current entry and the transfer ---------------------------------------------

void TestOrganisationWindows::employeeListFollowsTheCurrentEntry()
{
    const int ventas = m_company->addDepartment(QStringLiteral("Ventas"), 0);
    const int bodega = m_company->addDepartment(QStringLiteral("Bodega"), 1);
    const int pto = m_company->addPosition(QStringLiteral("Vendedor"));
    // Ventas gets two current employees, one former employee and one with a missing position;
    // Bodega gets one.
    addEmployee(QStringLiteral("Zapata"), ventas, pto);
    addEmployee(QStringLiteral("Alvarez"), ventas, pto);
    addEmployee(QStringLiteral("Morales"), ventas, pto, 0);
    addEmployee(QStringLiteral("Solo"), bodega, pto);
    // Without an existing position the inner join leaves him out.
    addEmployee(QStringLiteral("Sinpuesto"), ventas, 99999);

    Tfdeptos *window = openDepartments();
    QVERIFY(window);
    // Three, not four: Sinpuesto is left out by the join, and former employee Morales is counted.
    QCOMPARE(window->countLine()->text(), QStringLiteral("3 empleados ..."));
    Dataset &list = window->employees();
    QStringList names;
    for (int r = 0; r < list.recordCount(); ++r)
        names << list.textAt(r, list.fieldIndex("nombres"));
    // Former employees first, then by name.
    QCOMPARE(names, (QStringList{"Morales, Ana", "Alvarez, Ana", "Zapata, Ana"}));
    QCOMPARE(window->employeesGrid()->column(1).title, QStringLiteral("Puesto"));

    // Grid row 1 is Bodega (orden 1), whose single employee drives the count line to 1.
    clickRow(window->grid(), 1);
    QCOMPARE(window->countLine()->text(), QStringLiteral("1 empleados ..."));
    QVERIFY(m_messages->shown.isEmpty());
}

void TestOrganisationWindows::transferOneSelectedMovesTheCurrentRow()
{
    const int ventas = m_company->addDepartment(QStringLiteral("Ventas"), 0);
    const int bodega = m_company->addDepartment(QStringLiteral("Bodega"), 1);
    const int pto = m_company->addPosition(QStringLiteral("Vendedor"));
    const int alvarez = addEmployee(QStringLiteral("Alvarez"), ventas, pto);
    const int zapata = addEmployee(QStringLiteral("Zapata"), ventas, pto);

    Tfdeptos *window = openDepartments();
    QVERIFY(window);
    // Alvarez sorts first, so row 1 is Zapata; with one row selected the current row alone is
    // moved.
    clickRow(window->employeesGrid(), 1);
    QCOMPARE(window->employeesToMove(), QList<int>{zapata});
    chooseWhenShown(window, bodega);
    QTest::mouseClick(window->transferButton(), Qt::LeftButton);

    const QString depto = QStringLiteral("SELECT DEPTO FROM pers WHERE CODEMP = :id");
    QCOMPARE(column(depto, zapata).toInt(), bodega);
    QCOMPARE(column(depto, alvarez).toInt(), ventas);
    // Back on Ventas only Alvarez remains, so the count drops from 2 to 1.
    QCOMPARE(window->countLine()->text(), QStringLiteral("1 empleados ..."));
    // The chooser object stays alive after the transfer and keeps the departments title.
    QCOMPARE(window->chooser()->windowTitle(), QStringLiteral("Seleccionar departamento"));
    QVERIFY(m_messages->shown.isEmpty());
}

void TestOrganisationWindows::transferSeveralSelectedMovesEach()
{
    const int ventas = m_company->addDepartment(QStringLiteral("Ventas"), 0);
    const int bodega = m_company->addDepartment(QStringLiteral("Bodega"), 1);
    const int pto = m_company->addPosition(QStringLiteral("Vendedor"));
    const int a = addEmployee(QStringLiteral("Alvarez"), ventas, pto);
    const int b = addEmployee(QStringLiteral("Bran"), ventas, pto);
    const int c = addEmployee(QStringLiteral("Castro"), ventas, pto);

    Tfdeptos *window = openDepartments();
    QVERIFY(window);
    clickRow(window->employeesGrid(), 0);
    // Ctrl-click adds row 2 to row 0, leaving Bran in row 1 unselected.
    clickRow(window->employeesGrid(), 2, Qt::ControlModifier);
    QCOMPARE(window->employeesToMove(), (QList<int>{a, c}));
    // Selected rows are drawn white on black like the current one.
    auto *colors = qobject_cast<SelectionGridColors *>(window->employeesGrid()->itemDelegate());
    QVERIFY(colors);
    // Selected rows 0 and 2 are white on black; unselected row 1 keeps a white background.
    QCOMPARE(colors->colorsOf(0, 0).background, QColor(Qt::black));
    QCOMPARE(colors->colorsOf(2, 0).text, QColor(Qt::white));
    QCOMPARE(colors->colorsOf(1, 0).background, QColor(Qt::white));

    chooseWhenShown(window, bodega);
    QTest::mouseClick(window->transferButton(), Qt::LeftButton);
    const QString depto = QStringLiteral("SELECT DEPTO FROM pers WHERE CODEMP = :id");
    QCOMPARE(column(depto, a).toInt(), bodega);
    QCOMPARE(column(depto, b).toInt(), ventas);
    QCOMPARE(column(depto, c).toInt(), bodega);
    // Only Bran stays in Ventas, so the count reads 1.
    QCOMPARE(window->countLine()->text(), QStringLiteral("1 empleados ..."));
}

void TestOrganisationWindows::changeOfPositionMovesTheSelected()
{
    const int depto = m_company->addDepartment(QStringLiteral("Ventas"));
    const int vendedor = m_company->addPosition(QStringLiteral("Vendedor"), 0);
    const int gerente = m_company->addPosition(QStringLiteral("Gerente"), 1);
    const int a = addEmployee(QStringLiteral("Alvarez"), depto, vendedor);
    const int b = addEmployee(QStringLiteral("Bran"), depto, vendedor);

    m_main->runCommand(QStringLiteral("Puestos"));
    // Opened through the command rather than openDepartments, since this is the positions window.
    auto *window = qobject_cast<Tfpuestos *>(m_main->findChildWindow(QStringLiteral("Puestos"))->widget());
    QVERIFY(window);
    QCOMPARE(window->transferButton()->text(), QStringLiteral("Cambiar de Puesto a Todos los Seleccionados"));
    QCOMPARE(window->countLine()->text(), QStringLiteral("2 empleados ..."));
    clickRow(window->employeesGrid(), 0);
    // Shift-click selects the range from row 0 through row 1, both employees.
    clickRow(window->employeesGrid(), 1, Qt::ShiftModifier);
    chooseWhenShown(window, gerente);
    QTest::mouseClick(window->transferButton(), Qt::LeftButton);
    const QString puesto = QStringLiteral("SELECT PUESTO FROM pers WHERE CODEMP = :id");
    QCOMPARE(column(puesto, a).toInt(), gerente);
    QCOMPARE(column(puesto, b).toInt(), gerente);
    // The current position is still Vendedor, now without employees after both moved to Gerente.
    QCOMPARE(window->countLine()->text(), QStringLiteral("0 empleados ..."));
    QVERIFY(m_messages->shown.isEmpty());
}

// Moving staff writes employees: right 15, whatever right opened the window.
void TestOrganisationWindows::transferNeedsTheEmployeeRight()
{
    const int ventas = m_company->addDepartment(QStringLiteral("Ventas"), 0);
    m_company->addDepartment(QStringLiteral("Bodega"), 1);
    const int a = addEmployee(QStringLiteral("Alvarez"), ventas, m_company->addPosition(QStringLiteral("Vendedor")));
    // ORGANIZA holds 3 and 18 but not 15, so it can open the window yet not move anyone.
    QVERIFY(m_data->loadSEG(QStringLiteral("ORGANIZA")));
    Tfdeptos *window = openDepartments();
    QVERIFY(window);
    QTest::mouseClick(window->transferButton(), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{rightsText});
    // The refusal comes before the chooser is created, so none exists and the stored department is
    // unchanged.
    QVERIFY(!window->chooser());
    QCOMPARE(column(QStringLiteral("SELECT DEPTO FROM pers WHERE CODEMP = :id"), a).toInt(), ventas);

    // With the right, a department without employees has no one to move.
    QVERIFY(m_data->loadSEG(QStringLiteral("ADMIN")));
    // Row 1 is Bodega, which has no employees.
    clickRow(window->grid(), 1);
    QCOMPARE(window->countLine()->text(), QStringLiteral("0 empleados ..."));
    QTest::mouseClick(window->transferButton(), Qt::LeftButton);
    // With the right, an empty department records its own message and still creates no chooser.
    QCOMPARE(m_messages->texts(), (QStringList{rightsText, QStringLiteral("No hay ningún empleado seleccionado ...")}));
    QVERIFY(!window->chooser());
}

// A refusal of the rules shows in the template's message box and the new row stays in edit.
void TestOrganisationWindows::refusalKeepsTheRowInEdit()
{
    m_company->addDepartment(QStringLiteral("Ventas"));
    Tfdeptos *window = openDepartments();
    QVERIFY(window);
    // A new department starts in insert state with orden 999, so it sorts after every reordered
    // entry.
    QTest::mouseClick(window->buttonFor(window->acNew), Qt::LeftButton);
    QCOMPARE(m_data->Deptos.state(), Dataset::Insert);
    QCOMPARE(m_data->Deptos.value("orden").toInt(), 999);
    // Saving a blank name records the rules' refusal and leaves the row in insert for correction
    // instead of cancelling it.
    QTest::mouseClick(window->buttonFor(window->acSave), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{PersonnelRules::blankDepartmentRefusal()});
    QCOMPARE(m_data->Deptos.state(), Dataset::Insert);
    // The count line reads 0 while the unsaved row is current.
    QCOMPARE(window->countLine()->text(), QStringLiteral("0 empleados ..."));

    m_data->Deptos.setValue("Departamento", QStringLiteral("Bodega"));
    QTest::mouseClick(window->buttonFor(window->acSave), Qt::LeftButton);
    // Once named, the save succeeds and the table holds Ventas and Bodega.
    QCOMPARE(m_data->Deptos.state(), Dataset::Browse);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM deptos")).toInt(), 2);
}

// Added with the cursor on the first row, a new entry is stored last: once saved it shows
// there, and "Eliminar" says which entry goes.
void TestOrganisationWindows::newRowShowsWhereStoredAndDeleteNamesIt_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<QString>("word");
    QTest::newRow("department") << "Departamentos" << "Departamento" << "el departamento";
    QTest::newRow("position") << "Puestos" << "Puesto" << "el puesto";
}

void TestOrganisationWindows::newRowShowsWhereStoredAndDeleteNamesIt()
{
    QFETCH(QString, command);
    QFETCH(QString, nameField);
    QFETCH(QString, word);
    const bool departments = command == u"Departamentos";
    for (const char *name : {"Ventas", "Oficina"})
        departments ? m_company->addDepartment(QLatin1String(name), 1) : m_company->addPosition(QLatin1String(name), 1);
    m_main->runCommand(command);
    auto *window = qobject_cast<OrganisationWindow *>(m_main->findChildWindow(command)->widget());
    QVERIFY(window);
    Dataset &list = *window->ds1();
    list.first();
    QTest::mouseClick(window->buttonFor(window->acNew), Qt::LeftButton);
    // The cursor stood on the first row when New was clicked, and the record number reads 1 during
    // the insert.
    QCOMPARE(list.recNo(), 1);
    list.setValue(nameField, QStringLiteral("Bodega"));
    QTest::mouseClick(window->buttonFor(window->acSave), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    // After saving, the record number reads 3 and the grid shows Bodega in its last row (index 2),
    // where the entry is stored; Oficina stays in row 0.
    QCOMPARE(list.recNo(), 3);
    QCOMPARE(window->grid()->gridModel()->index(2, 0).data().toString(), QStringLiteral("Bodega"));
    QCOMPARE(window->grid()->gridModel()->index(0, 0).data().toString(), QStringLiteral("Oficina"));

    // The recorder answers the confirmation with Cancel, so nothing is deleted and three rows
    // remain.
    m_messages->answers = {QMessageBox::Cancel};
    QTest::mouseClick(window->buttonFor(window->acDelete), Qt::LeftButton);
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("Confirme que desea ELIMINAR %1 «Bodega», no es posible revertir el proceso").arg(word)});
    QCOMPARE(list.recordCount(), 3);
    m_messages->answers = {QMessageBox::Ok};
    // Answered Ok, only Bodega is deleted from the table and the two seeded entries stay.
    QTest::mouseClick(window->buttonFor(window->acDelete), Qt::LeftButton);
    const QString table = departments ? QStringLiteral("deptos") : QStringLiteral("pts");
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'Bodega'").arg(table, nameField)).toInt(), 0);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 2);
}

// The vacation notice's start and days are kept in the departments window.
void TestOrganisationWindows::departmentVacationInTheGrid()
{
    const int id = m_company->addDepartment(QStringLiteral("Ventas"));
    Tfdeptos *window = openDepartments();
    QVERIFY(window);
    GridModel *model = window->grid()->gridModel();
    int start = -1, days = -1;
    // Columns are found by field name so the test does not depend on their position in the grid.
    for (int c = 0; c < window->grid()->columnCount(); ++c) {
        if (window->grid()->column(c).fieldName == QLatin1String("Inicio_Vacaciones"))
            start = c;
        if (window->grid()->column(c).fieldName == QLatin1String("Dias_Habiles"))
            days = c;
    }
    QVERIFY(start >= 0 && days >= 0);
    QCOMPARE(window->grid()->column(start).title, QStringLiteral("Inicio de vacaciones"));
    QCOMPARE(window->grid()->column(days).title, QStringLiteral("Días hábiles"));
    // The days column must be editable through the model, the same path a grid editor uses.
    QVERIFY(model->flags(model->index(0, days)) & Qt::ItemIsEditable);
    QVERIFY(model->setData(model->index(0, start), QDate(2025, 12, 20), Qt::EditRole));
    QVERIFY(model->setData(model->index(0, days), 15, Qt::EditRole));
    QTest::mouseClick(window->buttonFor(window->acSave), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    QCOMPARE(column(QStringLiteral("SELECT Dias_Habiles FROM deptos WHERE DEPTOID = :id"), id).toInt(), 15);
    // DATE() drops any time part before comparing with the date set in the grid.
    QCOMPARE(column(QStringLiteral("SELECT DATE(Inicio_Vacaciones) FROM deptos WHERE DEPTOID = :id"), id).toDate(),
             QDate(2025, 12, 20));
}

// ---- choosers -----------------------------------------------------------------------------------

void TestOrganisationWindows::chooserSortsByNameAndCounts()
{
    const int ventas = m_company->addDepartment(QStringLiteral("Ventas"), 0);
    m_company->addDepartment(QStringLiteral("Contabilidad"), 1);
    const int pto = m_company->addPosition(QStringLiteral("Vendedor"));
    addEmployee(QStringLiteral("Alvarez"), ventas, pto);
    addEmployee(QStringLiteral("Bran"), ventas, pto);

    Tfseldepto2 chooser;
    chooser.show();
    auto rows = [&chooser] {
        QStringList out;
        Dataset &list = chooser.list();
        for (int r = 0; r < list.recordCount(); ++r)
            out << list.textAt(r, 1) + QLatin1Char('|') + list.textAt(r, list.fieldIndex("Empleados"));
        return out;
    };
    // The chooser lists by name whatever the orden, so Contabilidad (orden 1) precedes Ventas
    // (orden 0); the count is taken per department.
    QCOMPARE(rows(), (QStringList{"Contabilidad|0", "Ventas|2"}));
    chooser.hide();

    // A new department is listed last in the maintenance list and in the payroll's multiple
    // choice until the list is reordered; here it takes its place by name.
    Tfdeptos *window = openDepartments();
    QVERIFY(window);
    // A new department takes orden 999, so after a refresh the maintenance list shows it last, at
    // row 2.
    QTest::mouseClick(window->buttonFor(window->acNew), Qt::LeftButton);
    m_data->Deptos.setValue("Departamento", QStringLiteral("Auditoría"));
    QTest::mouseClick(window->buttonFor(window->acSave), Qt::LeftButton);
    m_data->Deptos.refresh();
    QCOMPARE(m_data->Deptos.textAt(2, m_data->Deptos.fieldIndex("Departamento")), QStringLiteral("Auditoría"));
    // The payroll's multiple-choice dialog also lists the new department last, as the third row.
    Tfseldepto several(Payroll());
    several.show();
    QCOMPARE(several.rows().size(), 3);
    QCOMPARE(several.rows().last().name, QStringLiteral("Auditoría"));
    // Shown again, the chooser rereads and puts Auditoría first by name, with no employees.
    chooser.show();
    QCOMPARE(rows(), (QStringList{"Auditoría|0", "Contabilidad|0", "Ventas|2"}));
    QCOMPARE(chooser.grid()->column(1).title, QStringLiteral("Empleados"));
    // The chooser's grid shows its filter row.
    QVERIFY(chooser.grid()->ShowFilter());

    Tfselpuesto2 positions;
    positions.show();
    QCOMPARE(positions.windowTitle(), QStringLiteral("Seleccionar puesto"));
    QCOMPARE(positions.list().textAt(0, positions.list().fieldIndex("Empleados")), QStringLiteral("2"));
    // With one position, the chosen id is that position's id and its count reads 2.
    QCOMPARE(positions.chosenId(), pto);
    QVERIFY(m_messages->shown.isEmpty());
}

void TestOrganisationWindows::formerEmployeesGreyAndCounted()
{
    const int antiguo = m_company->addDepartment(QStringLiteral("Antiguo"), 0);
    m_company->addDepartment(QStringLiteral("Vacío"), 1);
    const int pto = m_company->addPosition(QStringLiteral("Vendedor"));
    // Both of Antiguo's employees are former employees; Vacío has none.
    addEmployee(QStringLiteral("Bran"), antiguo, pto, 0);
    addEmployee(QStringLiteral("Castro"), antiguo, pto, 0);

    Tfdeptos *window = openDepartments();
    QVERIFY(window);
    // Former employees are counted, so the line reads 2.
    QCOMPARE(window->countLine()->text(), QStringLiteral("2 empleados ..."));
    auto *colors = qobject_cast<SelectionGridColors *>(window->employeesGrid()->itemDelegate());
    QVERIFY(colors);
    window->employees().moveTo(0);
    // A former employee's row not current is drawn with grey text; the current row is white on
    // black.
    QCOMPARE(colors->colorsOf(1, 0).text, QColor(Qt::gray));
    window->employees().moveTo(1);
    QCOMPARE(colors->colorsOf(0, 0).text, QColor(Qt::gray));
    QCOMPARE(colors->colorsOf(1, 0).background, QColor(Qt::black));

    Tfseldepto2 chooser;
    chooser.show();
    Dataset &list = chooser.list();
    auto *chooserColors = qobject_cast<SelectionGridColors *>(chooser.grid()->itemDelegate());
    QVERIFY(chooserColors);
    list.moveTo(1);
    // Antiguo comes first by name and counts both former employees; its text is black even though
    // none of them still works.
    QCOMPARE(list.textAt(0, 1), QStringLiteral("Antiguo"));
    QCOMPARE(list.textAt(0, list.fieldIndex("Empleados")), QStringLiteral("2"));
    QCOMPARE(chooserColors->colorsOf(0, 0).text, QColor(Qt::black));
    // The department without anyone is the grey one; the current row is white on black.
    list.moveTo(0);
    // Vacío, with zero employees, is the grey row; row 0 is current again and drawn white on
    // black.
    QCOMPARE(chooserColors->colorsOf(1, 0).text, QColor(Qt::gray));
    QCOMPARE(chooserColors->colorsOf(0, 0).background, QColor(Qt::black));
    QCOMPARE(chooserColors->colorsOf(0, 0).text, QColor(Qt::white));
}

void TestOrganisationWindows::chooserAcceptNeedsACurrentRow()
{
    Tfselpuesto2 empty;
    empty.show();
    // An empty list disables Aceptar, and chosenId falls back to 0.
    QVERIFY(!empty.btnAceptar->isEnabled());
    QCOMPARE(empty.chosenId(), 0);

    const int pto = m_company->addPosition(QStringLiteral("Vendedor"));
    Tfselpuesto2 chooser;
    chooser.show();
    QVERIFY(chooser.btnAceptar->isEnabled());
    // A filter matching nothing leaves no current row, so Aceptar is disabled until the filter is
    // removed.
    chooser.list().setFilter(QStringLiteral("Puesto like 'Nadie*'"));
    chooser.list().setFiltered(true);
    QVERIFY(!chooser.btnAceptar->isEnabled());
    chooser.list().setFiltered(false);
    QVERIFY(chooser.btnAceptar->isEnabled());
    QCOMPARE(chooser.chosenId(), pto);
    // Shown again, the list is read again, without the filter typed last time.
    QTest::keyClicks(chooser.grid()->filterEdit(0), QStringLiteral("nadie"));
    QVERIFY(!chooser.btnAceptar->isEnabled());
    chooser.hide();
    m_company->addPosition(QStringLiteral("Bodeguero"));
    // Hiding and showing rereads the list without the typed filter: two positions, with Vendedor's
    // id still the chosen one.
    chooser.show();
    QCOMPARE(chooser.list().recordCount(), 2);
    QCOMPARE(chooser.chosenId(), pto);
}

// QTEST_MAIN creates the application and runs every private slot in declaration order; the moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestOrganisationWindows)
#include "tst_organisation_windows.moc"
