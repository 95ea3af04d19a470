/*
 * Drives the payroll category, payroll and department choosers, and the copy-columns dialog, with
 * real clicks against one PayrollFixture shared by the whole suite. initTestCase installs a
 * recording message service and adds four payrolls over two years, one closed and one a Bono 14.
 * It also adds four departments with chosen orden values and keeps their ids by short name and in
 * display order. init empties the recorded messages, so a test can check that nothing was shown.
 * Tests choose rows through doubleClickRow, then read the dialog's result, its chosen value and,
 * for the payroll list, its Dataset and colour delegate.
 */
#include "payroll_data_helpers.h"

#include "controls/messages.h"
#include "grid/dbgrid7.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/windows/department_selection_dialog.h"
#include "payroll/windows/copy_columns_dialog.h"
#include "payroll/windows/payroll_category_dialog.h"
#include "payroll/windows/payroll_lines_grid.h"
#include "payroll/windows/payroll_selection_dialog.h"
#include "grid/selection_grid_colors.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include "recording_messages.h"

#include <QtTest>

#include <memory>

using namespace PayrollOps;

// The dialogs the payroll window asks with: the category of a new payroll, the payroll to
// load, the departments to generate.
class TestPayrollDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void categoryDialogOffersTheCreationCategories();
    void categoryDoubleClickChooses_data();
    void categoryDoubleClickChooses();

    void payrollListFollowsTheYear_data();
    void payrollListFollowsTheYear();
    void payrollStateColours();
    void payrollDoubleClickChooses();
    void emptyYearCannotBeChosen();

    void departmentsAllTickedInDisplayOrder();
    void departmentTicksAndButtons();
    void departmentDialogIsRebuiltOnEveryShow();

    void choosersStartOnTheCurrentValue();
    void copyColumnsShowWholeTitles();

private:
    void doubleClickRow(QAbstractItemView *view, int row);

    std::unique_ptr<PayrollFixture> m_f;
    // Collects what the dialogs show as messages; init empties it before each test.
    RecordingMessageService *m_messages = nullptr;
    QMap<QString, int> m_payrolls;   // by a short name
    QList<int> m_departments;        // in display order
};

void TestPayrollDialogs::initTestCase()
{
    m_messages = installRecordingMessages();
    m_f = std::make_unique<PayrollFixture>();
    TestCompany &c = m_f->company();
    // Operado 1 makes this the only closed payroll, listed as HISTORICA; every other one stays EN
    // EDICION.
    m_payrolls["jan23"] = c.addPayroll({{"FECHA", QDate(2023, 1, 31)}, {"Anio", 2023}, {"Mes", 1},
                                        {"Titulo_Planilla", "Enero"}, {"Operado", 1}});
    // Dated in July, it is the newest of its year and heads that year's list.
    m_payrolls["bono23"] = c.addPayroll({{"FECHA", QDate(2023, 7, 14)}, {"Anio", 2023}, {"Mes", 7},
                                         {"Titulo_Planilla", "Bono 14"}, {"CODCATEGORIA", "BONO 14"}});
    m_payrolls["feb23"] = c.addPayroll({{"FECHA", QDate(2023, 2, 28)}, {"Anio", 2023}, {"Mes", 2},
                                        {"Titulo_Planilla", "Febrero"}});
    m_payrolls["jan24"] = c.addPayroll({{"FECHA", QDate(2024, 1, 31)}, {"Anio", 2024}, {"Mes", 1},
                                        {"Titulo_Planilla", "Enero 2024"}});
    // Display order is orden, then name: Ventas (0), Bodega (5), then the 999s by name.
    const int zeta = c.addDepartment(QStringLiteral("Zeta"));
    const int bodega = c.addDepartment(QStringLiteral("Bodega"), 5);
    const int ventas = c.addDepartment(QStringLiteral("Ventas"), 0);
    const int admin = c.addDepartment(QStringLiteral("Administración"));
    m_departments = {ventas, bodega, admin, zeta};
}

void TestPayrollDialogs::cleanupTestCase() { m_f.reset(); }

void TestPayrollDialogs::init() { m_messages->shown.clear(); }

void TestPayrollDialogs::doubleClickRow(QAbstractItemView *view, int row)
{
    // The centre of the first cell's visual rect keeps both clicks inside the row, whatever the
    // column widths.
    const QModelIndex index = view->model()->index(row, 0);
    const QPoint at = view->visualRect(index).center();
    // The first click of a double click makes the row current, as a real one does.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// ---- "Seleccionar tipo planilla" ----

void TestPayrollDialogs::categoryDialogOffersTheCreationCategories()
{
    Tfseltipoplanilla dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Seleccionar tipo planilla"));
    QCOMPARE(dialog.list()->headerItem()->text(0), QStringLiteral("Tipos de Planillas"));
    QStringList rows;
    for (int i = 0; i < dialog.list()->topLevelItemCount(); ++i)
        rows << dialog.list()->topLevelItem(i)->text(0);
    QCOMPARE(rows, (QStringList{"SALARIOS", "BONO 14", "AGUINALDO 50%"}));
    QCOMPARE(dialog.category(), QStringLiteral("SALARIOS"));
    QVERIFY(dialog.list()->hasFocus());

    // Accepting without moving the selection keeps the first row's category.
    QTest::mouseClick(dialog.btnAceptar, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.category(), QStringLiteral("SALARIOS"));
}

void TestPayrollDialogs::categoryDoubleClickChooses_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("category");
    // Rows 1 and 2 only: row 0 is already the default, so a double click there would not show that
    // the choice moved.
    QTest::newRow("bono 14") << 1 << "BONO 14";
    QTest::newRow("aguinaldo") << 2 << "AGUINALDO 50%";
}

void TestPayrollDialogs::categoryDoubleClickChooses()
{
    QFETCH(int, row);
    QFETCH(QString, category);
    Tfseltipoplanilla dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    doubleClickRow(dialog.list(), row);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The double click alone accepts and closes the dialog, with no OK click.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.category(), category);
}

// ---- "Seleccionar planilla" ----

void TestPayrollDialogs::payrollListFollowsTheYear_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("payrolls");
    QTest::addColumn<QStringList>("states");
    // Newest first by FECHA puts the July Bono 14 before February and January; only the closed
    // January shows HISTORICA.
    QTest::newRow("2023, newest first") << 2023 << QStringList{"bono23", "feb23", "jan23"}
                                        << QStringList{"EN EDICION", "EN EDICION", "HISTORICA"};
    QTest::newRow("2024") << 2024 << QStringList{"jan24"} << QStringList{"EN EDICION"};
    // An empty year yields no records, and the column titles are still checked.
    QTest::newRow("a year without payrolls") << 2019 << QStringList{} << QStringList{};
}

void TestPayrollDialogs::payrollListFollowsTheYear()
{
    QFETCH(int, year);
    QFETCH(QStringList, payrolls);
    QFETCH(QStringList, states);
    Tfselplanilla dialog(m_f->payroll());
    // Slots run in declaration order and no earlier test has loaded a payroll, so the box shows
    // today's year. choosersStartOnTheCurrentValue shows that a loaded payroll moves it to that
    // payroll's year instead.
    QCOMPARE(dialog.yearBox()->value(), QDate::currentDate().year());
    dialog.yearBox()->setValue(year);   // as the spin box's arrows do

    Dataset &list = dialog.list();
    QCOMPARE(list.recordCount(), int(payrolls.size()));
    for (int i = 0; i < payrolls.size(); ++i) {
        // Fields are found by name, so the checks do not depend on the query's column order.
        QCOMPARE(list.valueAt(i, list.fieldIndex("IDPLA")).toInt(), m_payrolls.value(payrolls[i]));
        QCOMPARE(list.textAt(i, list.fieldIndex("ESTADO")), states[i]);
    }
    QStringList titles;
    for (const GridColumn &column : dialog.grid()->columns())
        titles << column.title;
    QCOMPARE(titles, (QStringList{"Código", "Fecha", "Categoría", "Título", "ESTADO"}));
}

void TestPayrollDialogs::payrollStateColours()
{
    Tfselplanilla dialog(m_f->payroll());
    dialog.setYear(2023);
    // The grid's delegate must be SelectionGridColors; QVERIFY ends the test before a null pointer
    // is used.
    auto *colors = qobject_cast<SelectionGridColors *>(dialog.grid()->itemDelegate());
    QVERIFY(colors);
    const int state = dialog.grid()->columnOfField("ESTADO");
    const int title = dialog.grid()->columnOfField("Titulo_Planilla");
    // colorsOf(0, …) below depends on row 0 being the current row.
    dialog.list().moveTo(0);   // bono23, in edition, current

    // The current row is navy with white text, whatever its state.
    QCOMPARE(colors->colorsOf(0, state).background, QColor(0, 0, 128));
    QCOMPARE(colors->colorsOf(0, state).text, QColor(Qt::white));
    // A payroll in edition: its ESTADO cell yellow on black, the others plain.
    QCOMPARE(colors->colorsOf(1, state).background, QColor(Qt::yellow));
    QCOMPARE(colors->colorsOf(1, state).text, QColor(Qt::black));
    // Only the ESTADO cell is coloured; the title cell of the same row stays white.
    QCOMPARE(colors->colorsOf(1, title).background, QColor(Qt::white));
    // A historical payroll is plain.
    QCOMPARE(colors->colorsOf(2, state).background, QColor(Qt::white));
}

void TestPayrollDialogs::payrollDoubleClickChooses()
{
    Tfselplanilla dialog(m_f->payroll());
    dialog.setYear(2023);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Row 1 is February, the list being newest first.
    doubleClickRow(dialog.grid(), 1);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedPayrollId(), m_payrolls.value("feb23"));
    // What the payroll window then does with it.
    loadPayroll(m_f->payroll(), dialog.selectedPayrollId());
    QCOMPARE(m_f->payroll().payrollId(), m_payrolls.value("feb23"));
}

void TestPayrollDialogs::emptyYearCannotBeChosen()
{
    Tfselplanilla dialog(m_f->payroll());
    dialog.setYear(2024);
    QVERIFY(dialog.btnAceptar->isEnabled());
    // Moving from a year with payrolls to an empty one shows that the year change itself disables
    // OK.
    dialog.setYear(2019);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.btnAceptar->isEnabled());
    // A double click anywhere in the empty grid must neither accept nor raise a message, and the
    // chosen id stays 0.
    QTest::mouseDClick(dialog.grid()->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.selectedPayrollId(), 0);
    QVERIFY(m_messages->shown.isEmpty());
}

// ---- "Seleccionar departamentos" ----

void TestPayrollDialogs::departmentsAllTickedInDisplayOrder()
{
    Tfseldepto dialog(m_f->payroll());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Seleccionar departamentos"));
    // rows() returns every department listed, ticked or not, each with its id and tick.
    const QList<DepartmentRow> rows = dialog.rows();
    // The company's default department (created with the first employee) may come first or last
    // by its orden; the four of this suite keep their order among themselves.
    QList<int> ours;
    for (const DepartmentRow &row : rows) {
        QVERIFY(row.checked);
        if (m_departments.contains(row.id))
            ours << row.id;
    }
    QCOMPARE(ours, m_departments);
    QCOMPARE(dialog.checkedIds().size(), rows.size());
    // Items are not editable, and each carries its department id under Qt::UserRole in the order
    // of rows().
    QVERIFY(!(dialog.list()->item(0)->flags() & Qt::ItemIsEditable));
    QCOMPARE(dialog.list()->item(0)->data(Qt::UserRole).toInt(), rows.first().id);
}

void TestPayrollDialogs::departmentTicksAndButtons()
{
    Tfseldepto dialog(m_f->payroll());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QListWidget *list = dialog.list();
    // Index 1 is Bodega, given the display order set in initTestCase.
    const int bodega = m_departments[1];
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == bodega)
            list->item(i)->setCheckState(Qt::Unchecked);
    QVERIFY(!dialog.checkedIds().contains(bodega));
    QCOMPARE(dialog.checkedIds().size(), list->count() - 1);

    QTest::mouseClick(dialog.selectNoneButton(), Qt::LeftButton);
    QVERIFY(dialog.checkedIds().isEmpty());
    QCOMPARE(dialog.rows().size(), list->count());   // unticked rows are still handed over

    QTest::mouseClick(dialog.selectAllButton(), Qt::LeftButton);
    QCOMPARE(dialog.checkedIds().size(), list->count());
    QTest::mouseClick(dialog.btnAceptar, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestPayrollDialogs::departmentDialogIsRebuiltOnEveryShow()
{
    Tfseldepto dialog(m_f->payroll());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const int before = dialog.list()->count();
    // Everything is unticked before hiding, so the counts after the next show prove that the ticks
    // were reset rather than kept.
    dialog.setAllChecked(false);
    dialog.hide();

    // Added while the dialog is hidden; the next show must list it, ticked like the rest.
    const int added = m_f->company().addDepartment(QStringLiteral("Recién creado"));
    dialog.show();
    QCOMPARE(dialog.list()->count(), before + 1);
    QCOMPARE(dialog.checkedIds().size(), before + 1);
    QVERIFY(dialog.checkedIds().contains(added));
}

// The payroll list opens on the payroll shown, its year included; the category list on the
// category shown.
void TestPayrollDialogs::choosersStartOnTheCurrentValue()
{
    PayrollData &p = m_f->payroll();
    loadPayroll(p, m_payrolls.value("feb23"));
    Tfselplanilla list(p);
    QCOMPARE(list.year(), 2023);
    QCOMPARE(list.selectedPayrollId(), m_payrolls.value("feb23"));

    QString category = QStringLiteral("BONO 14");
    // choose runs a modal loop, so the OK click comes from a zero-delay timer that fires inside
    // that loop. A failing QVERIFY there only leaves the lambda, though the failure is still
    // recorded.
    QTimer::singleShot(0, this, [] {
        auto *dialog = qobject_cast<Tfseltipoplanilla *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
    });
    // choose returns true on accept and writes the chosen category back; starting on BONO 14 and
    // pressing OK keeps it.
    QVERIFY(Tfseltipoplanilla::choose(nullptr, &category));
    QCOMPARE(category, QStringLiteral("BONO 14"));
    // A category the list does not offer leaves the first row.
    Tfseltipoplanilla other;
    // A category the list does not offer falls back to the first row, SALARIOS.
    other.setCategory(QStringLiteral("LIQUIDACION"));
    QCOMPARE(other.category(), QStringLiteral("SALARIOS"));
}

void TestPayrollDialogs::copyColumnsShowWholeTitles()
{
    QStringList titles;
    // The second element of each pair is the column title the dialog lists.
    for (const auto &column : payrollLineColumns())
        titles << column.second;
    Tfselcolumnas dialog(titles);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QListWidget *list = dialog.list();
    // For each item, the viewport must be at least as wide as the widest item's size hint, and the
    // item's rect wider than its text alone.
    for (int i = 0; i < list->count(); ++i) {
        const QRect row = list->visualItemRect(list->item(i));
        const int text = list->fontMetrics().horizontalAdvance(list->item(i)->text());
        // The check box and the text, whole, inside what the list shows.
        QVERIFY2(list->viewport()->width() >= list->sizeHintForColumn(0) && row.width() > text,
                 qPrintable(QStringLiteral("%1: %2 px shown").arg(list->item(i)->text()).arg(list->viewport()->width())));
    }
}

QTEST_MAIN(TestPayrollDialogs)
#include "tst_payroll_dialogs.moc"
