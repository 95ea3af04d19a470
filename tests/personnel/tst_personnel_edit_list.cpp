/*
 * Drives the personnel bulk edit window, Tfperedit1, end to end. A test company with three users
 * is built once. Before each test, init empties the payroll lines, payrolls and personnel, adds
 * four employees (three current, one former), installs recording messages and starts a shown
 * program connected to the company; cleanup tears all of that down. Each test opens the window
 * through the ListaEdicionPersona command under a chosen user, then works through its grid, tool
 * buttons and datasets: qpers holds employees and qlineas the current employee's payroll lines. It
 * checks the recorded messages and the rows stored, read by direct SQL.
 */
#include "app/shell/main_window.h"
#include "grid/dbgrid7.h"
#include "grid/selection_grid_colors.h"
#include "personnel/data/personnel_edit_list.h"
#include "personnel/data/personnel_rules.h"
#include "personnel/windows/employee_window.h"
#include "personnel/windows/organisation_chooser.h"
#include "personnel/windows/personnel_edit_window.h"
#include "store/datos1.h"

#include "program_fixture.h"
#include "recording_messages.h"
#include "test_company.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QToolButton>

#include <QtTest>

namespace {
// Compared verbatim with recorded message texts, so it must match the program's wording exactly.
const QString rightsText = QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
}

// The personnel bulk edit list over a small company rebuilt for each test.
class TestPersonnelEditList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void commandOpensTheListOfCurrentEmployees();
    void locateOpensTheEmployeeFile();
    void saveSteps_data();
    void saveSteps();
    void changesNeedTheEmployeeRight_data();
    void changesNeedTheEmployeeRight();
    void addingIsRefused();
    void deletingAnEmployeeWithPayrollLinesIsRefused();
    void nationalityWalkStopsAtARefusal();
    void nationalityOnAnEmptyList();
    void departmentOnAnEmptyListIsRefused();
    void numberingFromTheList();
    void departmentChosenMovesTheEmployee();
    void dropDownsSetTheCodes();
    void datesTypedInFullInTheGrid();
    void amountsTypedInTheGrid_data();
    void amountsTypedInTheGrid();
    void painting_data();
    void painting();

private:
    // Returns nullptr if the user's rights can't be loaded or no window titled for the list
    // appears, so callers' QVERIFY fails there.
    Tfperedit1 *open(const QString &user = QStringLiteral("ADMIN"));
    // Reads the stored value straight from pers, bypassing the window's datasets. field is spliced
    // into the SQL text.
    QVariant column(const QString &field, int codemp) const;
    // Every employee gets folio 7, which the painting test relies on for the folio colour.
    int employee(const QString &surname, const QString &name, int laborando = 1, const QString &genero = QStringLiteral("M"));

    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<ProgramStartup::Program> m_program;
    TDatos1 *m_data = nullptr;
    TFMain *m_main = nullptr;
    RecordingMessageService *m_messages = nullptr;
    // Codes of the four employees init adds, renewed for each test.
    int m_ana = 0, m_beto = 0, m_ceci = 0, m_former = 0;
};

void TestPersonnelEditList::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    // ADMIN is created with the flag set and no right list; LISTA holds only right 14 and FICHA
    // only right 15.
    m_company->addUser(QStringLiteral("ADMIN"), QStringLiteral("x"), true);
    m_company->addUser(QStringLiteral("LISTA"), QStringLiteral("x"), false, {14});
    m_company->addUser(QStringLiteral("FICHA"), QStringLiteral("x"), false, {15});
}

void TestPersonnelEditList::cleanupTestCase()
{
    m_company.reset();
}

int TestPersonnelEditList::employee(const QString &surname, const QString &name, int laborando, const QString &genero)
{
    return m_company->addEmployee({{QStringLiteral("apellido"), surname}, {QStringLiteral("nombre"), name},
                                   {QStringLiteral("Laborando"), laborando}, {QStringLiteral("Genero"), genero},
                                   {QStringLiteral("folio"), 7}});
}

void TestPersonnelEditList::init()
{
    // Lines first, since each names a payroll (PLAID) and an employee (PERSONAL).
    m_company->exec(QStringLiteral("DELETE FROM detpla"));
    m_company->exec(QStringLiteral("DELETE FROM pla"));
    m_company->exec(QStringLiteral("DELETE FROM pers"));
    // Surnames run alphabetically, so the surname-ordered list reads Alvarez, Bran, Cruz, with
    // Diaz left out as former (Laborando 0).
    m_ana = employee(QStringLiteral("Alvarez"), QStringLiteral("Ana"), 1, QStringLiteral("F"));
    m_beto = employee(QStringLiteral("Bran"), QStringLiteral("Beto"));
    m_ceci = employee(QStringLiteral("Cruz"), QStringLiteral("Ceci"), 1, QStringLiteral("F"));
    m_former = employee(QStringLiteral("Diaz"), QStringLiteral("Dora"), 0);
    // Installed before the program starts, so every message it shows is recorded.
    m_messages = installRecordingMessages();
    m_program = startShownProgram();
    m_data = &m_program->datos();
    m_main = &m_program->mainWindow();
    m_data->connect(m_company->settings());
}

void TestPersonnelEditList::cleanup()
{
    m_main = nullptr;
    m_data = nullptr;
    m_program.reset();
    // Flushes windows already scheduled for deletion so none survives into the next test's
    // program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Drops the recording service so no later code reaches the one just used.
    Messages::setService(nullptr);
}

Tfperedit1 *TestPersonnelEditList::open(const QString &user)
{
    if (!m_data->loadSEG(user))
        return nullptr;
    m_main->runCommand(QStringLiteral("ListaEdicionPersona"));
    QMdiSubWindow *frame = m_main->findChildWindow(QStringLiteral("Lista de edición de personal"));
    return frame ? qobject_cast<Tfperedit1 *>(frame->widget()) : nullptr;
}

QVariant TestPersonnelEditList::column(const QString &field, int codemp) const
{
    return m_company->scalar(QStringLiteral("SELECT %1 FROM pers WHERE CODEMP = :id").arg(field), {{QStringLiteral("id"), codemp}});
}

void TestPersonnelEditList::commandOpensTheListOfCurrentEmployees()
{
    // The command asks for right 14, which FICHA lacks: the refusal is shown and no window opens.
    QCOMPARE(m_main->commandRight(QStringLiteral("ListaEdicionPersona")), 14);
    QVERIFY(m_data->loadSEG(QStringLiteral("FICHA")));
    m_main->runCommand(QStringLiteral("ListaEdicionPersona"));
    QCOMPARE(m_messages->texts(), QStringList{rightsText});
    m_messages->shown.clear();

    Tfperedit1 *w = open(QStringLiteral("LISTA"));
    QVERIFY(w);
    // Three current employees out of four.
    QCOMPARE(w->qpers.recordCount(), 3);   // by surname, current employees only
    QCOMPARE(w->qpers.value(QStringLiteral("apellido")).toString(), QStringLiteral("Alvarez"));
    // The position label reads current row / row count.
    QCOMPARE(w->positionLabel()->text(), QStringLiteral("1/3"));
    QCOMPARE(w->nameLabel()->text(), QStringLiteral("Alvarez, Ana"));
    QCOMPARE(w->yearSpin()->value(), QDate::currentDate().year());
    QVERIFY(!w->buttonFor(w->acNew)->isVisible());
    QCOMPARE(w->buttonFor(w->acProperties)->text(), QStringLiteral("Ubicar ficha"));
    for (const char *text : {"Varios", "Encabezado", "Libro", "Actualizar", "Depto.", "Puesto", "Libro Full", "Línea", "Sel Meses."})
        QVERIFY2(w->toolButton(QString::fromUtf8(text)), text);
    // Enter moves to the next employee, whose lines follow.
    QTest::keyClick(w->grid(), Qt::Key_Return);
    QCOMPARE(w->positionLabel()->text(), QStringLiteral("2/3"));
    QCOMPARE(w->nameLabel()->text(), QStringLiteral("Bran, Beto"));
    QCOMPARE(w->qlineas.param(QStringLiteral("codemp")).toInt(), m_beto);
    w->qpers.last();
    QCOMPARE(w->positionLabel()->text(), QStringLiteral("3/3"));

    // Unchecking the box lists only former employees, here just one.
    w->activeOnlyBox()->setChecked(false);
    QCOMPARE(w->qpers.recordCount(), 1);
    QCOMPARE(w->qpers.value(QStringLiteral("CODEMP")).toInt(), m_former);
    QVERIFY(m_messages->texts().isEmpty());
}

void TestPersonnelEditList::locateOpensTheEmployeeFile()
{
    Tfperedit1 *w = open();
    QVERIFY(w);
    QVERIFY(w->qpers.locate(QStringLiteral("CODEMP"), m_ceci));
    // The "Ubicar ficha" button opens the Personal window on the same employee, positioning the
    // global Pers dataset there.
    w->buttonFor(w->acProperties)->click();
    QVERIFY(m_messages->texts().isEmpty());
    QMdiSubWindow *frame = m_main->findChildWindow(QStringLiteral("Personal"));
    QVERIFY(frame);
    QVERIFY(qobject_cast<TFPers *>(frame->widget()));
    QCOMPARE(Datos1->Pers.value(QStringLiteral("CODEMP")).toInt(), m_ceci);
}

void TestPersonnelEditList::saveSteps_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("apellido");
    QTest::addColumn<QString>("genero");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("nombres");
    QTest::addColumn<QString>("storedGenero");
    // Names are trimmed before saving, and nombres is built as "surname, given name".
    QTest::newRow("trimmed names") << "  Ana María " << " Alvarez  " << "F" << "" << "Alvarez, Ana María" << "F";
    // Gender is stored uppercased.
    QTest::newRow("lower-case f") << "Ana" << "Alvarez" << "f" << "" << "Alvarez, Ana" << "F";
    // Any gender other than M or F is refused with a message naming the value and the employee.
    QTest::newRow("unknown gender X") << "Ana" << "Alvarez" << "X"
                                      << "El sexo «X» de «Alvarez, Ana» no es válido: escriba M (masculino) o F (femenino)."
                                      << "" << "";
    // An empty gender is accepted and stored empty.
    QTest::newRow("empty gender") << "Ana" << "Alvarez" << "" << "" << "Alvarez, Ana" << "";
    QTest::newRow("blank given name") << "   " << "Alvarez" << "F" << "No puede dejar en blanco el nombre del empleado ..." << "" << "";
    QTest::newRow("blank surname") << "Ana" << "" << "F" << "No puede dejar en blanco el apellido del empleado ..." << "" << "";
    // With both blank, the given name is checked first.
    QTest::newRow("both blank: the given name first") << "" << " " << "F" << "No puede dejar en blanco el nombre del empleado ..." << "" << "";
}

void TestPersonnelEditList::saveSteps()
{
    QFETCH(QString, nombre);
    QFETCH(QString, apellido);
    QFETCH(QString, genero);
    QFETCH(QString, refusal);
    QFETCH(QString, nombres);
    QFETCH(QString, storedGenero);
    Tfperedit1 *w = open();
    QVERIFY(w);
    Dataset &list = w->qpers;
    QVERIFY(list.locate(QStringLiteral("CODEMP"), m_ana));
    list.edit();
    list.setValue(QStringLiteral("nombre"), nombre);
    list.setValue(QStringLiteral("apellido"), apellido);
    list.setValue(QStringLiteral("Genero"), genero);
    // On refusal the message is recorded and the row stays in edit with what was typed.
    w->saveRecord();
    if (refusal.isEmpty()) {
        QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
        QCOMPARE(column(QStringLiteral("nombres"), m_ana).toString(), nombres);
        QCOMPARE(column(QStringLiteral("Genero"), m_ana).toString(), storedGenero);
        QCOMPARE(column(QStringLiteral("nombre"), m_ana).toString(), nombre.trimmed());
    } else {
        QCOMPARE(m_messages->texts(), QStringList{refusal});
        QVERIFY(list.isEditing());   // nothing typed is lost
        QCOMPARE(column(QStringLiteral("nombres"), m_ana).toString(), QStringLiteral("Alvarez, Ana"));
        // Leaves edit so the refused row is not carried into cleanup.
        w->cancelRecord();
    }
}

void TestPersonnelEditList::changesNeedTheEmployeeRight_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("save") << 0;
    QTest::newRow("delete") << 1;
    QTest::newRow("nationality") << 2;
    QTest::newRow("department") << 3;
    QTest::newRow("position") << 4;
}

void TestPersonnelEditList::changesNeedTheEmployeeRight()
{
    QFETCH(int, which);
    Tfperedit1 *w = open(QStringLiteral("LISTA"));
    QVERIFY(w);
    // The answer is ready in case the nationality prompt is reached.
    m_messages->inputAnswers = QStringList{QStringLiteral("Salvadoreña")};
    switch (which) {
    case 0:
        w->qpers.edit();
        w->qpers.setValue(QStringLiteral("Profesion"), QStringLiteral("Contador"));
        w->saveRecord();
        break;
    case 1: w->deleteRecord(); break;
    case 2: w->nationalityAction()->trigger(); break;
    case 3: w->toolButton(QStringLiteral("Depto."))->click(); break;
    default: w->toolButton(QStringLiteral("Puesto"))->click(); break;
    }
    // The last recorded message must be the refusal, whatever was asked before it.
    QCOMPARE(m_messages->texts().value(m_messages->texts().size() - 1), rightsText);
    // Nothing deleted and nothing changed by any of the five paths.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM pers")).toInt(), 4);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM pers WHERE Profesion = 'Contador' OR Nacionalidad = 'Salvadoreña'")).toInt(), 0);
}

void TestPersonnelEditList::addingIsRefused()
{
    Tfperedit1 *w = open();
    QVERIFY(w);
    // No "Adicionar" button; a new row from the grid (Insert, or Down on the last row) is refused.
    QVERIFY(!w->buttonFor(w->acNew)->isVisible());
    w->qpers.last();
    // Guarded so that the refusal the append raises becomes a recorded message rather than
    // escaping the test.
    Messages::guard([w] { w->qpers.append(); }, w);
    QCOMPARE(m_messages->texts(), QStringList{PersonnelEditList::addRefusal()});
    QVERIFY(!w->qpers.isEditing());
    // Still three rows: no blank row was added to the list.
    QCOMPARE(w->qpers.recordCount(), 3);
}

void TestPersonnelEditList::deletingAnEmployeeWithPayrollLinesIsRefused()
{
    const int payroll = m_company->addPayroll({{QStringLiteral("Anio"), 2025}, {QStringLiteral("Mes"), 1}});
    // A payroll line for m_beto, which blocks deleting him.
    m_company->addPayrollLine({{QStringLiteral("PLAID"), payroll}, {QStringLiteral("PERSONAL"), m_beto}});
    Tfperedit1 *w = open();
    QVERIFY(w);
    QVERIFY(w->qpers.locate(QStringLiteral("CODEMP"), m_beto));
    w->deleteRecord();
    // The question names whom, as the employee card's does; then the refusal.
    QCOMPARE(m_messages->texts().value(0),
             PersonnelRules::employeeDeleteQuestion(column(QStringLiteral("nombres"), m_beto).toString(), QString::number(m_beto)));
    QVERIFY(m_messages->texts().value(0).contains(QStringLiteral("(código %1)").arg(m_beto)));
    QVERIFY(m_messages->texts().contains(PersonnelRules::employeeInUseRefusal()));
    // The row with payroll lines is still stored after the refusal.
    QVERIFY(!column(QStringLiteral("CODEMP"), m_beto).isNull());
    // Without lines the row goes.
    m_messages->shown.clear();
    QVERIFY(w->qpers.locate(QStringLiteral("CODEMP"), m_ceci));
    w->deleteRecord();
    // m_ceci has no lines, so after the same question her row is deleted.
    QVERIFY(column(QStringLiteral("CODEMP"), m_ceci).isNull());
}

void TestPersonnelEditList::nationalityWalkStopsAtARefusal()
{
    // A row stored without a given name cannot be saved: the walk stops there.
    m_company->exec(QStringLiteral("UPDATE pers SET nombre = '' WHERE CODEMP = %1").arg(m_beto));
    Tfperedit1 *w = open();
    QVERIFY(w);
    m_messages->inputAnswers = QStringList{QStringLiteral("Guatemalteca")};
    w->nationalityAction()->trigger();
    QCOMPARE(m_messages->texts(), QStringList{PersonnelEditList::blankGivenNameRefusal()});
    QCOMPARE(column(QStringLiteral("Nacionalidad"), m_ana).toString(), QStringLiteral("Guatemalteca"));
    QVERIFY(column(QStringLiteral("Nacionalidad"), m_ceci).toString() != QStringLiteral("Guatemalteca"));
    QVERIFY(column(QStringLiteral("Nacionalidad"), m_former).toString() != QStringLiteral("Guatemalteca"));
    // The walk stays on the refused row in edit, with the nationality entered, for the clerk to
    // correct.
    QVERIFY(w->qpers.isEditing());
    QCOMPARE(w->qpers.value(QStringLiteral("CODEMP")).toInt(), m_beto);
    w->cancelRecord();

    // An empty answer changes nothing; cancelling asks nothing more.
    m_messages->shown.clear();
    // An empty answer is refused with its own message.
    m_messages->inputAnswers = QStringList{QString()};
    w->nationalityAction()->trigger();
    QCOMPARE(m_messages->texts(), QStringList{PersonnelEditList::blankNationalityRefusal()});
    m_messages->shown.clear();
    // With no answer queued the prompt counts as cancelled: nothing is shown or saved.
    m_messages->inputAnswers.clear();
    w->nationalityAction()->trigger();
    QVERIFY(m_messages->texts().isEmpty());
}

void TestPersonnelEditList::nationalityOnAnEmptyList()
{
    // With the former employee removed, the "former only" list becomes empty.
    m_company->exec(QStringLiteral("DELETE FROM pers WHERE Laborando = 0"));
    Tfperedit1 *w = open();
    QVERIFY(w);
    w->activeOnlyBox()->setChecked(false);
    QCOMPARE(w->qpers.recordCount(), 0);
    m_messages->inputAnswers = QStringList{QStringLiteral("Hondureña")};
    w->nationalityAction()->trigger();
    // On an empty list the nationality action does nothing and says nothing.
    QVERIFY(m_messages->texts().isEmpty());
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM pers WHERE Nacionalidad = 'Hondureña'")).toInt(), 0);
    QCOMPARE(w->positionLabel()->text(), QStringLiteral("0/0"));
}

void TestPersonnelEditList::departmentOnAnEmptyListIsRefused()
{
    m_company->exec(QStringLiteral("DELETE FROM pers WHERE Laborando = 0"));
    Tfperedit1 *w = open();
    QVERIFY(w);
    w->activeOnlyBox()->setChecked(false);
    // Unlike nationality, both of these buttons refuse on an empty list, using the adding refusal.
    for (const char *button : {"Depto.", "Puesto"}) {
        m_messages->shown.clear();
        w->toolButton(QLatin1String(button))->click();
        QCOMPARE(m_messages->texts(), QStringList{PersonnelEditList::addRefusal()});
    }
}

void TestPersonnelEditList::numberingFromTheList()
{
    // Two lines per page of the salary book.
    m_company->exec(QStringLiteral("UPDATE Datos SET NumeroLineasLibroSalarios = 2"));
    const int year = QDate::currentDate().year();
    QList<int> lines;
    // Payrolls are created out of month order: lines[0] is March, lines[1] January, lines[2]
    // February.
    for (int month : {3, 1, 2}) {
        const int payroll = m_company->addPayroll({{QStringLiteral("Anio"), year}, {QStringLiteral("Mes"), month}});
        lines << m_company->addPayrollLine({{QStringLiteral("PLAID"), payroll}, {QStringLiteral("PERSONAL"), m_ana}});
    }
    Tfperedit1 *w = open();
    QVERIFY(w);
    // The list shows all three lines, and last() lands on March, so they are ordered by month.
    QCOMPARE(w->qlineas.recordCount(), 3);
    w->qlineas.last();
    w->toolButton(QStringLiteral("Actualizar"))->click();
    QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    // March's line is the third of the year: row 1 of the second page.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Linea FROM detpla WHERE DETPLAID = %1").arg(lines[0])).toInt(), 1);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Linea FROM detpla WHERE DETPLAID = %1").arg(lines[2])).toInt(), 2);
    QCOMPARE(w->qlineas.value(QStringLiteral("Mes")).toInt(), 3);   // back on the line that was current

    // Another employee, no lines in the year: refused, as "Libro" and "Libro Full" are.
    QVERIFY(w->qpers.locate(QStringLiteral("CODEMP"), m_beto));
    for (const char *button : {"Actualizar", "Libro", "Libro Full"}) {
        m_messages->shown.clear();
        w->toolButton(QLatin1String(button))->click();
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("No hay ningun registro seleccionado ...")});
    }
}

void TestPersonnelEditList::departmentChosenMovesTheEmployee()
{
    const int bodega = m_company->addDepartment(QStringLiteral("Bodega"));
    Tfperedit1 *w = open();
    QVERIFY(w);
    QVERIFY(w->qpers.locate(QStringLiteral("CODEMP"), m_ceci));
    // Queued before the click so that it runs once the chooser is up, picking Bodega and accepting
    // while the click is still in progress.
    QTimer::singleShot(0, w, [w, bodega] {
        auto *chooser = w->findChild<Tfseldepto2 *>();
        QVERIFY(chooser && chooser->isVisible());
        QVERIFY(chooser->list().locate(QStringLiteral("DEPTOID"), bodega));
        QTest::mouseClick(chooser->btnAceptar, Qt::LeftButton);
    });
    w->toolButton(QStringLiteral("Depto."))->click();
    QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(column(QStringLiteral("DEPTO"), m_ceci).toInt(), bodega);
    // The lookup name is refreshed as well, and the row is already saved, not left in edit.
    QCOMPARE(w->qpers.value(QStringLiteral("bdepto")).toString(), QStringLiteral("Bodega"));
    QVERIFY(!w->qpers.isEditing());
}

void TestPersonnelEditList::dropDownsSetTheCodes()
{
    const int bodeguero = m_company->addPosition(QStringLiteral("Bodeguero"));
    Tfperedit1 *w = open();
    QVERIFY(w);
    QVERIFY(w->qpers.locate(QStringLiteral("CODEMP"), m_beto));
    QAbstractItemDelegate *cells = w->grid()->itemDelegate();
    QAbstractItemModel *model = w->grid()->model();

    // The position column shows the lookup name (bpuesto); its editor is a combo with up to 15
    // visible items.
    const QModelIndex position = model->index(w->qpers.row(), w->grid()->columnOfField(QStringLiteral("bpuesto")));
    std::unique_ptr<QWidget> editor(cells->createEditor(w->grid()->viewport(), QStyleOptionViewItem(), position));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(combo);
    QCOMPARE(combo->maxVisibleItems(), 15);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Bodeguero")));
    cells->setModelData(combo, model, position);
    // Choosing a name in the combo sets the stored code PUESTO.
    QCOMPARE(w->qpers.value(QStringLiteral("PUESTO")).toInt(), bodeguero);

    const QModelIndex gender = model->index(w->qpers.row(), w->grid()->columnOfField(QStringLiteral("Genero")));
    editor.reset(cells->createEditor(w->grid()->viewport(), QStyleOptionViewItem(), gender));
    combo = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(combo);
    // The gender combo offers only two entries.
    QCOMPARE(combo->count(), 2);
    combo->setCurrentIndex(combo->findText(QStringLiteral("F")));
    cells->setModelData(combo, model, gender);
    // One save stores both the position and the gender changes.
    w->saveRecord();
    QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(column(QStringLiteral("PUESTO"), m_beto).toInt(), bodeguero);
    QCOMPARE(column(QStringLiteral("Genero"), m_beto).toString(), QStringLiteral("F"));
    QCOMPARE(w->qpers.value(QStringLiteral("bpuesto")).toString(), QStringLiteral("Bodeguero"));
}

// The grid's date cells read day, month and a four-digit year, and take a whole date typed
// wherever the cursor stands.
void TestPersonnelEditList::datesTypedInFullInTheGrid()
{
    Tfperedit1 *w = open();
    QVERIFY(w);
    QVERIFY(w->qpers.locate(QStringLiteral("CODEMP"), m_beto));
    QAbstractItemDelegate *cells = w->grid()->itemDelegate();
    QAbstractItemModel *model = w->grid()->model();
    const QModelIndex birth = model->index(w->qpers.row(), w->grid()->columnOfField(QStringLiteral("fechaNacimiento")));
    std::unique_ptr<QWidget> editor(cells->createEditor(w->grid()->viewport(), QStyleOptionViewItem(), birth));
    auto *box = qobject_cast<QDateTimeEdit *>(editor.get());
    QVERIFY(box);
    cells->setEditorData(box, birth);
    // Day, month and a four-digit year.
    QCOMPARE(box->displayFormat(), QStringLiteral("dd/MM/yyyy"));
    box->show();
    box->setFocus();
    // The cursor is put on the year section, yet a whole typed date still fills day, month and
    // year: 5 November 1998.
    box->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(box, QStringLiteral("05/11/1998"));
    cells->setModelData(box, model, birth);
    w->saveRecord();
    QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
    QCOMPARE(column(QStringLiteral("fechaNacimiento"), m_beto).toDate(), QDate(1998, 11, 5));
}

void TestPersonnelEditList::amountsTypedInTheGrid_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");   // empty: taken and saved
    QTest::addColumn<double>("stored");
    // Both separator styles read as 4500.5.
    QTest::newRow("thousands and cents") << "4,500.50" << "" << 4500.5;
    QTest::newRow("decimal comma, thousands points") << "4.500,50" << "" << 4500.5;
    QTest::newRow("letter O for a zero") << "5,8OO"
                                         << "Sueldo: \"5,8OO\" no es una cantidad válida (escriba por ejemplo 1,234.50)."
                                         << 5250.0;
    QTest::newRow("fraction of a centavo") << "5.255" << "«Sueldo» admite hasta 2 decimales (se escribió 5.255)." << 5250.0;
}

// Typed into the "Sueldo" cell as a clerk types, Enter, then saved: what the reader refuses is
// named and stays typed; nothing is saved.
void TestPersonnelEditList::amountsTypedInTheGrid()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(double, stored);
    // A known starting salary, shown with thousands separators and edited without them.
    m_company->exec(QStringLiteral("UPDATE pers SET Sueldos = 5250 WHERE CODEMP = %1").arg(m_beto));
    Tfperedit1 *w = open();
    QVERIFY(w);
    tDBGrid7 *grid = w->grid();
    QVERIFY(w->qpers.locate(QStringLiteral("CODEMP"), m_beto));
    const QModelIndex cell = grid->model()->index(w->qpers.row(), grid->columnOfField(QStringLiteral("Sueldos")));
    QCOMPARE(cell.data().toString(), QStringLiteral("5,250.00"));
    // Flushes deleted editors first so a closed one still among the viewport's children isn't
    // mistaken for the open one. Returns the first visible line edit, or nullptr.
    auto openEditor = [grid]() -> QLineEdit * {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QLineEdit *editor = openEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("5250.00"));
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the delegate's queued commit, and any reopening of the editor, run.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // A reopened editor means the text was refused in the cell, with the typed text kept for
    // correction; otherwise the value was accepted into the row and the save decides.
    if (QLineEdit *again = openEditor()) {
        // Refused as typed: the cell is open again with the text to correct.
        QCOMPARE(again->text(), typed);
        QTest::keyClick(again, Qt::Key_Escape);
    } else {
        w->saveRecord();
        // A refusal at save keeps the row in edit, holding the typed text as the amount.
        if (!refusal.isEmpty()) {   // refused at the save: the row stays in edit with the amount
            QVERIFY(w->qpers.isEditing());
            QCOMPARE(w->qpers.value(QStringLiteral("Sueldos")).toString(), typed);
        }
    }
    // Either no messages, or exactly the one refusal expected.
    QCOMPARE(m_messages->texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    QCOMPARE(column(QStringLiteral("Sueldos"), m_beto).toDouble(), stored);
}

void TestPersonnelEditList::painting_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("who");   // 0 Ana (F), 1 Beto (M)
    QTest::addColumn<QColor>("background");
    // Female and male genders get distinct backgrounds in the gender column, and the folio column
    // is yellow.
    QTest::newRow("female") << "Genero" << 0 << QColor(255, 0, 255);
    QTest::newRow("male") << "Genero" << 1 << QColor(0, 255, 255);
    QTest::newRow("folio") << "folio" << 1 << QColor(Qt::yellow);
}

void TestPersonnelEditList::painting()
{
    QFETCH(QString, field);
    QFETCH(int, who);
    QFETCH(QColor, background);
    Tfperedit1 *w = open();
    QVERIFY(w);
    auto *cells = qobject_cast<SelectionGridColors *>(w->grid()->itemDelegate());
    QVERIFY(cells);
    // Moves the current row to the last employee so that rows checked for m_ana and m_beto are not
    // the current one.
    w->qpers.last();   // the current row has its own colours
    const int row = w->qpers.find({QStringLiteral("CODEMP")}, {who == 0 ? m_ana : m_beto});
    QCOMPARE(cells->colorsOf(row, w->grid()->columnOfField(field)).background, background);
    // The current row uses the selection background instead of its data colours.
    QCOMPARE(cells->colorsOf(w->qpers.row(), 0).background, SelectionGridColors::currentBackground());

    // Former employees in grey text (the second one: the first is the current row).
    employee(QStringLiteral("Esquivel"), QStringLiteral("Eva"), 0);
    w->activeOnlyBox()->setChecked(false);
    w->qpers.first();
    // Row 1 is checked because row 0, the current row after first(), shows the selection colours.
    QCOMPARE(cells->colorsOf(1, w->grid()->columnOfField(QStringLiteral("apellido"))).text, QColor(Qt::gray));
}

QTEST_MAIN(TestPersonnelEditList)
#include "tst_personnel_edit_list.moc"
