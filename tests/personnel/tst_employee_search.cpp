/*
 * Tests the employee search dialog against a company built once in initTestCase: five employees,
 * of which two are active, two are former and one has a position that does not exist. The data
 * module is connected to that company before any dialog is built. Each test builds its own dialog
 * and reads what it lists through listedNames. Messages are recorded rather than shown, and init
 * empties the record so that each test sees only its own.
 */
#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "grid/filter_edit.h"
#include "grid/grid_model.h"
#include "personnel/windows/employee_search_dialog.h"
#include "grid/selection_grid_colors.h"
#include "store/datos1.h"
#include "program_fixture.h"
#include "test_company.h"

#include <QCheckBox>
#include <QPushButton>
#include "recording_messages.h"

#include <QtTest>

#include <memory>

// The employee search dialog against a small company: who is listed with the box ticked and
// cleared, the grey of former employees, what a chosen row hands back, and the list kept
// between uses until "Refrescar".
class TestEmployeeSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void listsByActivity_data();
    void listsByActivity();
    void filterIgnoresCaseAndAccents_data();
    void filterIgnoresCaseAndAccents();
    void formerEmployeesAreGrey();
    void doubleClickHandsBackThePayValues();
    void enterInTheListAccepts();
    void acceptNeedsARow();
    void listIsKeptUntilRefreshed();

private:
    QStringList listedNames(Tfpersbuscar2 &dialog);

    // Holds the rows every test reads. Released last in cleanupTestCase, after the data module
    // that was connected with its settings.
    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<TDatos1> m_datos;
    // Receives every message the dialog would show. Most tests expect it to stay empty.
    RecordingMessageService *m_messages = nullptr;
    // Code of "Pérez, Ana", the only employee given pay values. The double-click and Enter tests
    // expect this code back.
    int m_ana = 0;
};

void TestEmployeeSearch::initTestCase()
{
    // The recorder is installed first, so a message from connecting or listing lands in shown and
    // not on the screen.
    m_messages = installRecordingMessages();
    m_company = std::make_unique<TestCompany>();
    m_datos = DataStartup::createDatos1();
    // The dialogs built by the tests list this company's employees, as the expected names show.
    m_datos->connect(m_company->settings());

    // Each pay field gets its own value, so a mix-up between two fields in selected() fails a
    // comparison.
    m_ana = m_company->addEmployee({{"apellido", "Pérez"}, {"nombre", "Ana"}, {"Sueldos", 4500.5},
                                    {"PerBase", 30.0}, {"PerTrab", 28.0}, {"Bonificacion", 250.0},
                                    {"DescLey", 75.25}, {"caja_ahorro", 100.0}, {"otBonificacion", 40.0}});
    m_company->addEmployee({{"apellido", "Alvarez"}, {"nombre", "Luis"}});
    // Castro and Bran have Laborando 0, so they appear only once the box is cleared. Bran is added
    // after Castro but is listed first, because the list runs in name order.
    m_company->addEmployee({{"apellido", "Castro"}, {"nombre", "Rita"}, {"Laborando", 0}});
    m_company->addEmployee({{"apellido", "Bran"}, {"nombre", "Elsa"}, {"Laborando", 0}});
    // Without an existing position the inner join leaves him out.
    m_company->addEmployee({{"apellido", "Sin"}, {"nombre", "Puesto"}, {"PUESTO", 9999}});
}

void TestEmployeeSearch::cleanupTestCase()
{
    // Released in the reverse order of creation: the data module was connected with the company's
    // settings.
    m_datos.reset();
    m_company.reset();
}

// Clears the messages of earlier tests, so that isEmpty checks hold for this test alone.
void TestEmployeeSearch::init() { m_messages->shown.clear(); }

QStringList TestEmployeeSearch::listedNames(Tfpersbuscar2 &dialog)
{
    QStringList names;
    Dataset &list = dialog.list();
    // Reads every record in the dataset's current order. The comparisons therefore check order as
    // well as membership, and they see any filter or box change at once.
    for (int r = 0; r < list.recordCount(); ++r)
        names << list.textAt(r, list.fieldIndex("nombres"));
    return names;
}

void TestEmployeeSearch::listsByActivity_data()
{
    QTest::addColumn<bool>("onlyActive");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("shownState");
    // Ticked lists only the active employees, Alvarez before Pérez; the man with no existing
    // position is missing here too. Row 0 reads "ACTIVO".
    QTest::newRow("ticked") << true << QStringList{"Alvarez, Luis", "Pérez, Ana"} << "ACTIVO";
    // Cleared lists only the former employees, not active and former together. Row 0, "Bran,
    // Elsa", reads "RETIRADO".
    QTest::newRow("cleared") << false << QStringList{"Bran, Elsa", "Castro, Rita"} << "RETIRADO";
}

void TestEmployeeSearch::listsByActivity()
{
    QFETCH(bool, onlyActive);
    QFETCH(QStringList, names);
    QFETCH(QString, shownState);
    Tfpersbuscar2 dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Every new dialog starts with the box ticked.
    QVERIFY(dialog.onlyActiveBox()->isChecked());
    // Clicked rather than set, so the list changes the way a clerk's click changes it.
    if (!onlyActive)
        QTest::mouseClick(dialog.onlyActiveBox(), Qt::LeftButton);
    QCOMPARE(listedNames(dialog), names);
    // The calculated state column has to exist and carry the title "Laborando".
    const int laborando = dialog.grid()->columnOfField("cLaborando");
    QVERIFY(laborando >= 0);
    QCOMPARE(dialog.grid()->column(laborando).title, QStringLiteral("Laborando"));
    QCOMPARE(dialog.grid()->gridModel()->displayText(0, laborando), shownState);
    // The filter row is shown and the footer hidden.
    QVERIFY(dialog.grid()->ShowFilter());
    QVERIFY(!dialog.grid()->ShowFooter());
    QVERIFY(m_messages->shown.isEmpty());
}

void TestEmployeeSearch::filterIgnoresCaseAndAccents_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    // No accent typed still finds "Pérez", and a comma with the start of the given name narrows
    // the match to one person.
    QTest::newRow("no accent typed") << "perez" << QStringList{"Pérez, Ana"};
    QTest::newRow("capitals with an accent") << "PÉREZ, A" << QStringList{"Pérez, Ana"};
    QTest::newRow("lower case") << "alv" << QStringList{"Alvarez, Luis"};
    // Both active names contain an "a". The former employees stay out because the box is still
    // ticked.
    QTest::newRow("contains") << "*a" << QStringList{"Alvarez, Luis", "Pérez, Ana"};
    // A given name is found inside "Apellidos, Nombres".
    QTest::newRow("given name") << "luis" << QStringList{"Alvarez, Luis"};
    QTest::newRow("given name in capitals") << "ANA" << QStringList{"Pérez, Ana"};
}

// Typed into the name column's filter box as a clerk types.
void TestEmployeeSearch::filterIgnoresCaseAndAccents()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    Tfpersbuscar2 dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The filter box of the name column must be visible, so the typed keys reach a widget the
    // clerk could see.
    QWidget *box = dialog.grid()->filterEdit(dialog.grid()->columnOfField(QStringLiteral("nombres")));
    QVERIFY(box && box->isVisible());
    // The keys are typed one at a time, as a clerk types them, and the list is then compared.
    QTest::keyClicks(box, typed);
    QCOMPARE(listedNames(dialog), names);
    QVERIFY(m_messages->shown.isEmpty());
}

void TestEmployeeSearch::formerEmployeesAreGrey()
{
    // The dialog is never shown here: the colours are read straight from the grid's delegate.
    Tfpersbuscar2 dialog;
    auto *colors = qobject_cast<SelectionGridColors *>(dialog.grid()->itemDelegate());
    QVERIFY(colors);
    // Row 0 is made current, and the current row is painted navy. Row 1, an active employee, keeps
    // black text.
    dialog.list().moveTo(0);
    QCOMPARE(colors->colorsOf(0, 0).background, QColor(0, 0, 128));
    QCOMPARE(colors->colorsOf(1, 0).text, QColor(Qt::black));
    // Clearing the box lists only former employees. Row 0 is made current again on the new list,
    // so row 1, "Castro, Rita", is not the current row and shows its grey text.
    dialog.onlyActiveBox()->setChecked(false);
    dialog.list().moveTo(0);
    QCOMPARE(colors->colorsOf(1, 3).text, QColor(Qt::gray));
}

void TestEmployeeSearch::doubleClickHandsBackThePayValues()
{
    Tfpersbuscar2 dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    tDBGrid7 *grid = dialog.grid();
    // In the ticked list row 0 is Alvarez and row 1 is Pérez. The first click makes her row
    // current, and the double click then accepts the dialog with it.
    const QPoint at = grid->visualRect(grid->model()->index(1, 3)).center();   // Pérez, Ana
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // selected() hands back the stored pay values of the chosen row, each compared with what
    // initTestCase wrote.
    const EmployeePay e = dialog.selected();
    QCOMPARE(e.codemp, m_ana);
    QCOMPARE(e.Laborando, 1);
    QCOMPARE(e.Sueldos, 4500.5);
    QCOMPARE(e.PerBase, 30.0);
    QCOMPARE(e.PerTrab, 28.0);
    QCOMPARE(e.Bonificacion, 250.0);
    QCOMPARE(e.DescLey, 75.25);
    QCOMPARE(e.caja_ahorro, 100.0);
    QCOMPARE(e.otBonificacion, 40.0);
}

void TestEmployeeSearch::enterInTheListAccepts()
{
    Tfpersbuscar2 dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    tDBGrid7 *grid = dialog.grid();
    grid->setFocus();
    // Down moves from row 0, Alvarez, to row 1, Pérez, and Return accepts with that row.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selected().codemp, m_ana);
}

void TestEmployeeSearch::acceptNeedsARow()
{
    Tfpersbuscar2 dialog;
    QVERIFY(dialog.btnAceptar->isEnabled());
    // A filter that no name matches empties the list. Accept is then disabled and selected()
    // reports code 0.
    dialog.list().setFilter(QStringLiteral("nombres like 'Nadie*'"));
    dialog.list().setFiltered(true);
    QVERIFY(!dialog.btnAceptar->isEnabled());
    QCOMPARE(dialog.selected().codemp, 0);
    // Dropping the filter brings the rows back and enables Accept again.
    dialog.list().setFiltered(false);
    QVERIFY(dialog.btnAceptar->isEnabled());
}

void TestEmployeeSearch::listIsKeptUntilRefreshed()
{
    Tfpersbuscar2 dialog;
    // Counted at construction, before the new employee exists.
    const int before = dialog.list().recordCount();
    m_company->addEmployee({{"apellido", "Nuevo"}, {"nombre", "Ingreso"}});
    // Neither the first show nor a later one reloads the list, so the newcomer stays out.
    dialog.show();
    QCOMPARE(dialog.list().recordCount(), before);
    dialog.hide();
    dialog.show();
    QCOMPARE(dialog.list().recordCount(), before);

    // Pérez is made current before the refresh, so the test can see that the current row survives
    // the reload.
    dialog.list().locate("CODEMP", m_ana);
    QTest::mouseClick(dialog.refreshButton(), Qt::LeftButton);
    QCOMPARE(dialog.list().recordCount(), before + 1);
    QVERIFY(listedNames(dialog).contains(QStringLiteral("Nuevo, Ingreso")));
    QCOMPARE(dialog.selected().codemp, m_ana);   // the current row stays on the same employee
}

QTEST_MAIN(TestEmployeeSearch)
#include "tst_employee_search.moc"
