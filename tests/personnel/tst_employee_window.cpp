#include "app/shell/main_window.h"
#include "app/shell/session.h"
#include "controls/date_range_picker.h"
#include "grid/dbgrid7.h"
#include "grid/grid_model.h"
#include "grid/selection_grid_colors.h"
#include "personnel/data/personnel_rules.h"
#include "personnel/windows/date_question_dialog.h"
#include "personnel/windows/employee_search_dialog.h"
#include "personnel/windows/employee_window.h"
#include "personnel/windows/organisation_chooser.h"
#include "personnel/windows/photo_capture_dialog.h"
#include "reports/data/tdr1.h"
#include "store/datos1.h"
#include "program_fixture.h"
#include "recording_messages.h"
#include "test_company.h"
#include "test_server.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
// The exact refusal a test expects when the signed-in user lacks a right.
const QString rightsText = QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
// The one password given to every user of every company.
const QString password = QStringLiteral("clave-personal");
}

// The employee window in the running program, signed in to a small company, driven with
// clicks as a clerk does: the card's fields, the choosers and their refusals, the photo, the
// search dialog, "Adicionar" and rights, the permits tab and the clock-record tabs.
class TestEmployeeWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void firstOpeningShowsNoEmployee();
    void everyTabAndTheReportsMenu();
    void genderStoresItsLetter_data();
    void genderStoresItsLetter();
    void photoCommandsWithoutAnEmployeeStartANewOne_data();
    void photoCommandsWithoutAnEmployeeStartANewOne();
    void storedPhotoIsAJpegOfTheCutOut();
    void addWithoutRightFifteenCreatesNobody();
    void addCreatesAndShowsTheNewEmployee();
    void choosingADepartmentSavesAtOnce();
    void positionRefusedKeepsTheOldPosition();
    void searchDialogByActivityAndKeptBetweenUses();
    void permitsFollowTheDatesAndTheEmployee();
    void enterMovesThroughPermitsAndSavesAttributions();
    void clockRecordsByDateIncludeTheLastDay();
    void permitsByRangeAsksBothDates_data();
    void permitsByRangeAsksBothDates();
    void punchRangeReportFromTheMenu();
    void februaryOfANonLeapYear();
    void editKeptAndSavedAfterTheServerDroppedTheConnection();
    void aSaveKeepsWhatAnotherWorkstationChanged();
    void documentsRefusedWhileTheCardHoldsChanges();
    void memoTooLongIsNamed();
    void abandonedNewEmployeeGoesAfterAsking_data();
    void abandonedNewEmployeeGoesAfterAsking();
    void newEmployeeSavedWithNamesStaysAndIsFound();
    void anotherCompanyOpensOnNoOne();
    void whatTheClerkReads();
    void deleteQuestionsNameWhatGoes();

private:
    void signIn(const QString &user);
    TFPers *openWindow();
    void onModal(const std::function<void(QWidget *)> &act);
    int employeeCount() const;
    QString picture(const QSize &size);
    static QAction *reportItem(TFPers *w, const QString &text);

    std::unique_ptr<TestCompany> m_company;
    // Each test's program, started in init and destroyed in cleanup.
    std::unique_ptr<ProgramStartup::Program> m_program;
    // Points into m_program. cleanup clears it before destroying the program.
    TFMain *m_main = nullptr;
    RecordingMessageService *m_messages = nullptr;
    // Holds the generated photographs, one file for each size.
    QTemporaryDir m_dir;
    int m_sales = 0, m_office = 0;
    int m_clerk = 0, m_boss = 0;
    int m_ana = 0, m_luis = 0, m_rita = 0;
};

namespace {

// The names the search dialog lists, in its order.
QStringList listedNames(Tfpersbuscar2 *dialog)
{
    // Reads the "nombres" text of each record in the dataset's current order, so the result
    // reflects the box and any refresh.
    QStringList out;
    Dataset &list = dialog->list();
    for (int r = 0; r < list.recordCount(); ++r)
        out << list.textAt(r, list.fieldIndex(QStringLiteral("nombres")));
    return out;
}

} // namespace

void TestEmployeeWindow::initTestCase()
{
    m_company = std::make_unique<TestCompany>();
    m_company->addUser(QStringLiteral("TODO"), password, false, {14, 15, 3, 18});
    m_company->addUser(QStringLiteral("LECTOR"), password, false, {14});
    m_sales = m_company->addDepartment(QStringLiteral("Ventas"), 1);
    m_office = m_company->addDepartment(QStringLiteral("Oficina"), 2);
    m_clerk = m_company->addPosition(QStringLiteral("Vendedor"));
    m_boss = m_company->addPosition(QStringLiteral("Gerente"));
    // Ana is a clerk with "Gerente" as her boss position. Most tests show her card.
    m_ana = m_company->addEmployee({{"apellido", "Pérez"}, {"nombre", "Ana"}, {"DEPTO", m_sales}, {"PUESTO", m_clerk},
                                    {"PUESTOJEFE", m_boss}, {"Genero", "F"}});
    // Luis has boss position 0. Choosing a position for him is refused with the
    // missing-boss-position message, and deleting him is the question the delete test expects.
    m_luis = m_company->addEmployee({{"apellido", "Alvarez"}, {"nombre", "Luis"}, {"DEPTO", m_sales}, {"PUESTO", m_clerk},
                                     {"PUESTOJEFE", 0}});
    // Rita is the only former employee, so she alone is listed once the search box is cleared.
    m_rita = m_company->addEmployee({{"apellido", "Castro"}, {"nombre", "Rita"}, {"DEPTO", m_office}, {"PUESTO", m_boss},
                                     {"PUESTOJEFE", m_boss}, {"Laborando", 0}});
}

void TestEmployeeWindow::cleanupTestCase()
{
    m_company.reset();
}

void TestEmployeeWindow::init()
{
    // The recorder is installed before the program starts, so any message from start-up or sign-in
    // is recorded.
    m_messages = installRecordingMessages();
    m_program = startShownProgram();
    m_main = &m_program->mainWindow();
    signIn(QStringLiteral("TODO"));
}

void TestEmployeeWindow::cleanup()
{
    m_main = nullptr;
    m_program.reset();
    // Deferred deletes are flushed so the program's windows are destroyed before the next test
    // starts its own. Only then is the message service dropped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Messages::setService(nullptr);
}

void TestEmployeeWindow::signIn(const QString &user)
{
    // When a connection is already open, it is closed first. This lets a test sign in as another
    // user halfway through.
    if (Datos1 && Datos1->c().isOpen())
        QVERIFY(m_main->Disconnect());
    const ConnectionSettings server = TestServer::settings();
    // Signs in with the company's settings and the user's password, handing over the test server's
    // credentials as well.
    QCOMPARE(Session::connectWith(signInRequest(m_company->settings(), user, password), {{server.user, server.password}}),
             Session::Outcome::SignedIn);
}

TFPers *TestEmployeeWindow::openWindow()
{
    // The "Personal" command opens the window or brings it forward. The result is null when no
    // such child window exists or its widget is not a TFPers.
    m_main->runCommand(QStringLiteral("Personal"));
    QMdiSubWindow *frame = m_main->findChildWindow(QStringLiteral("Personal"));
    return frame ? qobject_cast<TFPers *>(frame->widget()) : nullptr;
}

void TestEmployeeWindow::onModal(const std::function<void(QWidget *)> &act)
{
    // A zero timer fires only once an event loop runs, here inside the modal dialog opened by the
    // following click. onModal must therefore be called before that click, and the callback then
    // finds the dialog as the active modal widget.
    QTimer::singleShot(0, this, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(modal);
    });
}

int TestEmployeeWindow::employeeCount() const
{
    // Counted on the server, independent of what the window's datasets hold.
    return m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM pers")).toInt();
}

QString TestEmployeeWindow::picture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // Noise, so that the file is as large as a camera's photograph.
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits of the seed become the colour, and the alpha byte is forced opaque.
            line[x] = 0xff000000u | (seed >> 8);
        }
    }
    // The size is part of the name, for example foto-640x480.jpg, so pictures of two sizes never
    // overwrite each other.
    const QString path = m_dir.filePath(QStringLiteral("foto-%1x%2.jpg").arg(size.width()).arg(size.height()));
    // High quality keeps the noise, so the file stays large.
    image.save(path, "JPG", 95);
    return path;
}

QAction *TestEmployeeWindow::reportItem(TFPers *w, const QString &text)
{
    // Matches the whole text. Returns nullptr when no item carries it.
    for (QAction *a : w->reportsMenu()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

void TestEmployeeWindow::firstOpeningShowsNoEmployee()
{
    TFPers *w = openWindow();
    QVERIFY(w);
    // A first opening shows the basic page with an open but empty employee dataset and no name.
    QCOMPARE(w->pages()->currentIndex(), int(TFPers::BasicPage));
    QVERIFY(Datos1->Pers.isOpen());
    QVERIFY(Datos1->Pers.isEmpty());
    QVERIFY(w->nameLabel()->text().isEmpty());
    // The choosers do nothing: no dialog comes up, nothing changes.
    for (TFPers::Chooser which : {TFPers::PositionChooser, TFPers::BossPositionChooser, TFPers::DepartmentChooser})
        QTest::mouseClick(w->chooserButton(which), Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Datos1->Pers.state(), Dataset::Browse);
    QVERIFY(m_messages->shown.isEmpty());
    // The window reopens on the employee shown last.
    w->pUbicarFicha(m_ana);
    QVERIFY(w->closeWindow());
    // The closed window is destroyed before the command opens a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = openWindow();
    QCOMPARE(w->nameLabel()->text(), QStringLiteral("Pérez, Ana"));
}

void TestEmployeeWindow::everyTabAndTheReportsMenu()
{
    TFPers *w = openWindow();
    QVERIFY(w);
    QStringList tabs;
    for (int i = 0; i < w->pages()->count(); ++i)
        tabs << w->pages()->tabText(i);
    // Nine tabs, in this order.
    QCOMPARE(tabs, (QStringList{"Datos Básicos", "Información laboral", "Estudios", "Experiencia laboral", "Atribuciones",
                                "Observaciones", "Permisos, faltas y otros eventos", "Ingresos por fecha", "Ingresos por mes"}));
    QCOMPARE(w->photoPanel()->width(), 258);
    QCOMPARE(w->nameLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(w->nameLabel()->font().bold());
    QStringList items;
    for (QAction *a : w->reportsMenu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Compares the first eleven entries of the menu, with each separator written as "-".
    QCOMPARE(items.mid(0, 11),
             (QStringList{"Encabezado Libro de Salarios", "Ficha del Empleado Seleccionado", "-",
                          "Listado de Cumpleañeros (Solo personal activo)", "Listado de Empleados Activos",
                          "Listado de Empleados Inactivos",
                          "Listado de Personal Activo Ordenado por Puesto",
                          "Listado de Personal Activo Ordenado por Departamentos con Salarios",
                          "Listado de Personal Activo Ordenado por Departamentos sin Salarios", "-",
                          "Reporte de Historia Salarial Empleado Seleccionado"}));
    // Only its presence is checked, not its place in the menu.
    QVERIFY(items.contains(QStringLiteral("Impresión de Reporte de Formato Prefabricado")));
    const QList<QPair<QString, QString>> buttons{
        {"btnGoceVac", "Imprimir formato de goce de vacaciones"},
        {"btnGoceLote", "Imprimir Goce de Vacaciones en Lote"},
        {"btnConfigGoce", "Configurar formatos de Goce de Vacaciones"}};
    // Looks each button up by object name and checks its tooltip.
    for (const auto &[name, hint] : buttons) {
        QToolButton *button = w->toolButton(name);
        QVERIFY2(button, qPrintable(name));
        QCOMPARE(button->toolTip(), hint);
    }
    // Fields are bound to their columns and read the shown employee.
    w->pUbicarFicha(m_ana);
    QCOMPARE(qobject_cast<QLineEdit *>(w->editorOf(QStringLiteral("apellido")))->text(), QStringLiteral("Pérez"));
    // The b-prefixed fields show names looked up from Ana's codes: position Vendedor, department
    // Ventas, boss position Gerente.
    QCOMPARE(qobject_cast<QLineEdit *>(w->editorOf(QStringLiteral("bPuesto")))->text(), QStringLiteral("Vendedor"));
    QCOMPARE(qobject_cast<QLineEdit *>(w->editorOf(QStringLiteral("bDepto")))->text(), QStringLiteral("Ventas"));
    QCOMPARE(qobject_cast<QLineEdit *>(w->editorOf(QStringLiteral("bPtsJefe")))->text(), QStringLiteral("Gerente"));
}

void TestEmployeeWindow::genderStoresItsLetter_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Button id 1 stores "M" and button id 0 stores "F". Each row checks both the stored letter
    // and the caption.
    QTest::newRow("Masculino") << 1 << "M" << "Masculino";
    QTest::newRow("Femenino") << 0 << "F" << "Femenino";
}

void TestEmployeeWindow::genderStoresItsLetter()
{
    QFETCH(int, button);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // Gender is cleared first, so the click is a change in both rows.
    m_company->exec(QStringLiteral("UPDATE pers SET Genero = NULL WHERE CODEMP = %1").arg(m_ana));
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    // A null gender reads as "Femenino".
    QCOMPARE(Datos1->Pers.field(QStringLiteral("Sexo_empleado")).asString(), QStringLiteral("Femenino"));
    auto *radio = qobject_cast<QRadioButton *>(w->genderGroup()->button(button));
    QCOMPARE(radio->text(), shown);
    // Clicked near the left edge at mid-height rather than at the widget's centre.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, radio->height() / 2));
    // The click alone puts the employee into edit.
    QCOMPARE(Datos1->Pers.state(), Dataset::Edit);
    QTest::mouseClick(w->buttonFor(w->acSave), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Genero FROM pers WHERE CODEMP = %1").arg(m_ana)).toString(), stored);
    QCOMPARE(Datos1->Pers.field(QStringLiteral("Sexo_empleado")).asString(), shown);
}

void TestEmployeeWindow::photoCommandsWithoutAnEmployeeStartANewOne_data()
{
    QTest::addColumn<bool>("load");
    QTest::newRow("Cargar fotografía") << true;
    QTest::newRow("Eliminar fotografía") << false;
}

void TestEmployeeWindow::photoCommandsWithoutAnEmployeeStartANewOne()
{
    QFETCH(bool, load);
    TFPers *w = openWindow();
    // Each command runs with no employee shown at all.
    QVERIFY(Datos1->Pers.isEmpty());
    const int before = employeeCount();
    if (load) {
        const QString file = picture(QSize(640, 480));
        // Queued before the load button is clicked; it loads the file into the capture dialog and
        // accepts.
        onModal([file](QWidget *modal) {
            auto *dialog = qobject_cast<Tfcaptura *>(modal);
            QVERIFY(dialog);
            dialog->loadPicture(file);
            QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        });
        QTest::mouseClick(w->loadPhotoButton(), Qt::LeftButton);
    } else {
        QTest::mouseClick(w->clearPhotoButton(), Qt::LeftButton);
    }
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    Dataset &pers = Datos1->Pers;
    // Either command starts an unsaved new row rather than creating one. The defaults shown are
    // bonus 250, Laborando 1 and boss position 0, and Foto is filled only when a picture was
    // loaded.
    QCOMPARE(pers.state(), Dataset::Insert);
    QCOMPARE(pers.field(QStringLiteral("Bonificacion")).asDouble(), 250.0);
    QCOMPARE(pers.field(QStringLiteral("Laborando")).asInt(), 1);
    QCOMPARE(pers.field(QStringLiteral("PUESTOJEFE")).asInt(), 0);
    QCOMPARE(pers.field(QStringLiteral("Foto")).isNull(), !load);
    QCOMPARE(employeeCount(), before);
    // Saved only under the save rules: no names yet.
    QTest::mouseClick(w->buttonFor(w->acSave), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{PersonnelRules::blankNamesRefusal()});
    QCOMPARE(employeeCount(), before);
    QCOMPARE(pers.state(), Dataset::Insert);
    QTest::mouseClick(w->buttonFor(w->acCancel), Qt::LeftButton);
    QCOMPARE(pers.state(), Dataset::Browse);
}

void TestEmployeeWindow::storedPhotoIsAJpegOfTheCutOut()
{
    // A camera's photograph of 5 MB and more.
    const QString file = picture(QSize(2600, 1900));
    // Noise at quality 95 over 2600 by 1900 pixels gives a file above 5 MB, and the size is shown
    // if the check fails.
    QVERIFY2(QFileInfo(file).size() > 5 * 1024 * 1024, qPrintable(QString::number(QFileInfo(file).size())));
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    QImage cut;
    onModal([file, &cut](QWidget *modal) {
        auto *dialog = qobject_cast<Tfcaptura *>(modal);
        QVERIFY(dialog);
        dialog->loadPicture(file);
        // The preview taken at zoom 70 is the cut-out that the accepted dialog hands to the
        // window.
        dialog->setZoom(70);
        cut = dialog->preview();
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    });
    QTest::mouseClick(w->loadPhotoButton(), Qt::LeftButton);
    QCOMPARE(Datos1->Pers.state(), Dataset::Edit);
    QTest::mouseClick(w->buttonFor(w->acSave), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    const QByteArray stored =
        m_company->scalar(QStringLiteral("SELECT Foto FROM pers WHERE CODEMP = %1").arg(m_ana)).toByteArray();
    // Starts with the JPEG start bytes, so a compressed JPEG was stored and not the raw picture.
    QVERIFY(stored.startsWith("\xff\xd8\xff"));
    QVERIFY2(stored.size() < 200 * 1024, qPrintable(QString::number(stored.size())));
    QImage read;
    QVERIFY(read.loadFromData(stored, "JPG"));
    // Stored at 204 by 304, the same size as the preview taken in the dialog.
    QCOMPARE(read.size(), QSize(204, 304));
    QCOMPARE(cut.size(), read.size());
    // The same picture, give or take the JPEG's loss.
    const QColor a = cut.pixel(100, 150), b = read.pixel(100, 150);
    // The sum of the three channel differences at one pixel must stay under 150, which leaves room
    // for the JPEG's loss.
    QVERIFY(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 150);
    QVERIFY(!w->photo()->pixmap().isNull());
    // "Eliminar fotografía" clears it once saved.
    QTest::mouseClick(w->clearPhotoButton(), Qt::LeftButton);
    QTest::mouseClick(w->buttonFor(w->acSave), Qt::LeftButton);
    QVERIFY(m_company->scalar(QStringLiteral("SELECT Foto FROM pers WHERE CODEMP = %1").arg(m_ana)).isNull());
}

void TestEmployeeWindow::addWithoutRightFifteenCreatesNobody()
{
    // LECTOR lacks right 15.
    signIn(QStringLiteral("LECTOR"));
    TFPers *w = openWindow();
    QVERIFY(w);
    const int before = employeeCount();
    // The table's next auto-increment value. A refused insert that was rolled back would still
    // have advanced it.
    const int next = m_company->scalar(QStringLiteral("SELECT AUTO_INCREMENT FROM information_schema.TABLES "
                                                      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'pers'"))
                         .toInt();
    QTest::mouseClick(w->buttonFor(w->acNew), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{rightsText});
    QCOMPARE(employeeCount(), before);
    // Not even a row made and rolled back: the server function never ran.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT AUTO_INCREMENT FROM information_schema.TABLES "
                                              "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'pers'"))
                 .toInt(),
             next);
    // The photo commands ask the same right.
    m_messages->shown.clear();
    // Clearing the photo is refused with the same message.
    QTest::mouseClick(w->clearPhotoButton(), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{rightsText});
}

void TestEmployeeWindow::addCreatesAndShowsTheNewEmployee()
{
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    // Starts from the studies page to show that "Adicionar" returns to the basic page.
    w->pages()->setCurrentIndex(TFPers::StudiesPage);
    const int before = employeeCount();
    QTest::mouseClick(w->buttonFor(w->acNew), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    // Unlike the photo commands, "Adicionar" writes the row at once and leaves the card in browse
    // on the new code.
    QCOMPARE(employeeCount(), before + 1);
    // The newest code is taken as the employee just made. It is deleted at the end so later counts
    // are unaffected.
    const int created = m_company->scalar(QStringLiteral("SELECT MAX(CODEMP) FROM pers")).toInt();
    QCOMPARE(Datos1->Pers.field(QStringLiteral("CODEMP")).asInt(), created);
    QCOMPARE(w->pages()->currentIndex(), int(TFPers::BasicPage));
    QCOMPARE(Datos1->Pers.state(), Dataset::Browse);
    m_company->exec(QStringLiteral("DELETE FROM pers WHERE CODEMP = %1").arg(created));
}

void TestEmployeeWindow::choosingADepartmentSavesAtOnce()
{
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    // Picks "Oficina" in the chooser and accepts.
    onModal([this](QWidget *modal) {
        auto *chooser = qobject_cast<OrganisationChooser *>(modal);
        QVERIFY(chooser);
        QVERIFY(chooser->list().locate(QStringLiteral("DEPTOID"), m_office));
        QTest::mouseClick(chooser->btnAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(w->chooserButton(TFPers::DepartmentChooser), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    // The department is written at once, with no save click, and the card is back in browse with
    // the new name shown.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT DEPTO FROM pers WHERE CODEMP = %1").arg(m_ana)).toInt(), m_office);
    QCOMPARE(Datos1->Pers.state(), Dataset::Browse);
    QCOMPARE(qobject_cast<QLineEdit *>(w->editorOf(QStringLiteral("bDepto")))->text(), QStringLiteral("Oficina"));
    // Ana's department is restored for the tests that follow.
    m_company->exec(QStringLiteral("UPDATE pers SET DEPTO = %1 WHERE CODEMP = %2").arg(m_sales).arg(m_ana));
}

void TestEmployeeWindow::positionRefusedKeepsTheOldPosition()
{
    TFPers *w = openWindow();
    w->pUbicarFicha(m_luis);
    // Luis has no boss position, so choosing "Gerente" for him is refused.
    onModal([this](QWidget *modal) {
        auto *chooser = qobject_cast<OrganisationChooser *>(modal);
        QVERIFY(chooser);
        QVERIFY(chooser->list().locate(QStringLiteral("PTOID"), m_boss));
        QTest::mouseClick(chooser->btnAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(w->chooserButton(TFPers::PositionChooser), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{PersonnelRules::missingBossPositionRefusal()});
    // The server still holds his old position, the clerk's.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT PUESTO FROM pers WHERE CODEMP = %1").arg(m_luis)).toInt(), m_clerk);
    // The row stays in edit with the choice, for the clerk to complete or cancel.
    QCOMPARE(Datos1->Pers.state(), Dataset::Edit);
    QTest::mouseClick(w->buttonFor(w->acCancel), Qt::LeftButton);
    // Cancel brings back the old position in the dataset too.
    QCOMPARE(Datos1->Pers.field(QStringLiteral("PUESTO")).asInt(), m_clerk);
}

void TestEmployeeWindow::searchDialogByActivityAndKeptBetweenUses()
{
    TFPers *w = openWindow();
    // A copy of the helper, usable inside the lambdas.
    const auto names = listedNames;
    // Former employees only once the box is cleared; the chosen one is shown.
    onModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<Tfpersbuscar2 *>(modal);
        QVERIFY(dialog);
        QVERIFY(dialog->onlyActiveBox()->isChecked());
        QVERIFY(names(dialog).contains(QStringLiteral("Pérez, Ana")));
        QVERIFY(!names(dialog).contains(QStringLiteral("Castro, Rita")));
        dialog->onlyActiveBox()->setChecked(false);
        QCOMPARE(names(dialog), QStringList{QStringLiteral("Castro, Rita")});
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(w->buttonFor(w->acBuscar), Qt::LeftButton);
    QCOMPARE(Datos1->Pers.field(QStringLiteral("CODEMP")).asInt(), m_rita);
    QCOMPARE(w->nameLabel()->text(), QStringLiteral("Castro, Rita"));

    // An employee made after the first use is listed only after "Refrescar".
    const int newcomer = m_company->addEmployee({{"apellido", "Nuevo"}, {"nombre", "Former"}, {"Laborando", 0}});
    onModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<Tfpersbuscar2 *>(modal);
        QVERIFY(dialog);
        // The same dialog comes back with its box still cleared. Its list lacks the newcomer until
        // "Refrescar" is clicked, and Cancel leaves Rita shown.
        QVERIFY(!dialog->onlyActiveBox()->isChecked());
        QVERIFY(!names(dialog).contains(QStringLiteral("Nuevo, Former")));
        QTest::mouseClick(dialog->refreshButton(), Qt::LeftButton);
        QVERIFY(names(dialog).contains(QStringLiteral("Nuevo, Former")));
        QTest::mouseClick(dialog->btnCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(w->buttonFor(w->acBuscar), Qt::LeftButton);
    QCOMPARE(Datos1->Pers.field(QStringLiteral("CODEMP")).asInt(), m_rita);
    QVERIFY(m_messages->shown.isEmpty());
    m_company->exec(QStringLiteral("DELETE FROM pers WHERE CODEMP = %1").arg(newcomer));
}

void TestEmployeeWindow::permitsFollowTheDatesAndTheEmployee()
{
    // Writes a permit straight into the table, bypassing the window.
    auto permit = [this](int employee, const QDateTime &when, const QString &by) {
        m_company->insertRow(QStringLiteral("permisos"), {{"CodPersonal", employee}, {"Fecha", when}, {"AutorizadoPor", by}});
    };
    // Ana gets permits at 15:00 on 5 March and at the start of 1 March; Luis gets one on 2 March.
    permit(m_ana, QDateTime(QDate(2024, 3, 5), QTime(15, 0)), QStringLiteral("JEFE"));
    permit(m_ana, QDate(2024, 3, 1).startOfDay(), QStringLiteral("RRHH"));
    permit(m_luis, QDate(2024, 3, 2).startOfDay(), QStringLiteral("OTRO"));
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    Dataset &permits = Datos1->QPermi;
    // Both dates start on today.
    QCOMPARE(w->permitsFrom()->date(), QDate::currentDate());
    QCOMPARE(w->permitsTo()->date(), QDate::currentDate());
    w->permitsFrom()->setDate(QDate(2024, 3, 1));
    w->permitsTo()->setDate(QDate(2024, 3, 5));
    // The range 1 to 5 March lists only Ana's two permits. The one at 15:00 on the 5th counts, so
    // the last day is included whole.
    QCOMPARE(permits.recordCount(), 2);
    // A new permit through the navigator carries the employee and today's date.
    w->permitsTo()->setDate(QDate::currentDate());
    const int before = permits.recordCount();
    // The navigator's add button starts an insert on the permits dataset.
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnPermisoAdicionar")), Qt::LeftButton);
    QCOMPARE(permits.state(), Dataset::Insert);
    auto *by = qobject_cast<QLineEdit *>(w->editorOf(QStringLiteral("permiso.AutorizadoPor")));
    QVERIFY(by);
    by->setFocus();
    QTest::keyClicks(by, QStringLiteral("jos"));
    // The accented letter is sent as a key press that carries only its text.
    QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("é"));
    QApplication::sendEvent(by, &accented);
    QCOMPARE(by->text(), QStringLiteral("josé"));
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnPermisoGuardar")), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    QCOMPARE(permits.recordCount(), before + 1);
    // The newest permit of Ana is read back, and it is stored in capitals, accent included:
    // "JOSÉ".
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT AutorizadoPor FROM permisos WHERE CodPersonal = %1 "
                                              "ORDER BY ID DESC LIMIT 1").arg(m_ana)).toString(),
             QStringLiteral("JOSÉ"));
    // Another employee: the list follows.
    w->pUbicarFicha(m_luis);
    // After switching to Luis and moving the start date back, the current permit is his, given by
    // "OTRO".
    w->permitsFrom()->setDate(QDate(2024, 3, 1));
    QCOMPARE(permits.field(QStringLiteral("AutorizadoPor")).asString(), QStringLiteral("OTRO"));
    m_company->exec(QStringLiteral("DELETE FROM permisos"));
}

void TestEmployeeWindow::enterMovesThroughPermitsAndSavesAttributions()
{
    // Three permits for Ana, on 1, 2 and 3 April.
    for (int day = 1; day <= 3; ++day)
        m_company->insertRow(QStringLiteral("permisos"), {{"CodPersonal", m_ana}, {"Fecha", QDate(2024, 4, day).startOfDay()}});
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    w->permitsFrom()->setDate(QDate(2024, 4, 1));
    w->permitsTo()->setDate(QDate(2024, 4, 30));
    Dataset &permits = Datos1->QPermi;
    QCOMPARE(permits.recordCount(), 3);
    permits.first();
    w->pages()->setCurrentIndex(TFPers::PermitsPage);
    w->permitsGrid()->setFocus();
    // In the permits grid, Return moves to the next row instead of editing, and keypad Enter does
    // the same.
    QTest::keyClick(w->permitsGrid(), Qt::Key_Return);
    QCOMPARE(permits.row(), 1);
    QTest::keyClick(w->permitsGrid(), Qt::Key_Enter);
    QCOMPARE(permits.row(), 2);

    Dataset &atri = Datos1->Atri;
    QVERIFY(atri.isOpen());
    w->pages()->setCurrentIndex(TFPers::AttributionsPage);
    // Down in the empty grid starts a row; Enter saves it.
    w->attributionsGrid()->setFocus();
    // Down in the empty attributions grid starts a row. Return then posts it, stored in capitals.
    QTest::keyClick(w->attributionsGrid(), Qt::Key_Down);
    QCOMPARE(atri.state(), Dataset::Insert);
    atri.setValue(QStringLiteral("Atribucion"), QStringLiteral("atender clientes"));
    QTest::keyClick(w->attributionsGrid(), Qt::Key_Return);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    QCOMPARE(atri.state(), Dataset::Browse);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Atribucion FROM Atri WHERE CODEMP = %1").arg(m_ana)).toString(),
             QStringLiteral("ATENDER CLIENTES"));
    // Insert starts another; left empty, it is dropped.
    QTest::keyClick(w->attributionsGrid(), Qt::Key_Insert);
    QCOMPARE(atri.state(), Dataset::Insert);
    atri.cancel();
    QCOMPARE(atri.recordCount(), 1);
    m_company->exec(QStringLiteral("DELETE FROM permisos"));
    m_company->exec(QStringLiteral("DELETE FROM Atri"));
}

void TestEmployeeWindow::clockRecordsByDateIncludeTheLastDay()
{
    // Writes one clock record, with the same timestamp in both Fecha and Hora and its parts split
    // out, from machine "RELOJ1".
    auto punch = [this](int employee, const QDateTime &when, int event) {
        m_company->exec(QStringLiteral("INSERT INTO regingresos (CodEmp, Fecha, Hora, Anio, Mes, Dia, H, M, Evento, Maquina) "
                                       "VALUES (%1, '%2', '%2', %3, %4, %5, %6, %7, %8, 'RELOJ1')")
                            .arg(employee)
                            .arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                            .arg(when.date().year())
                            .arg(when.date().month())
                            .arg(when.date().day())
                            .arg(when.time().hour())
                            .arg(when.time().minute())
                            .arg(event));
    };
    // Ana punches in at 08:00 on 4 March, out at 17:30 on 5 March and in again on 6 March; Luis
    // punches on 5 March. Event 1 reads "Entrada" and event 2 reads "Salida".
    punch(m_ana, QDateTime(QDate(2024, 3, 4), QTime(8, 0)), 1);
    punch(m_ana, QDateTime(QDate(2024, 3, 5), QTime(17, 30)), 2);
    punch(m_ana, QDateTime(QDate(2024, 3, 6), QTime(8, 0)), 1);
    punch(m_luis, QDateTime(QDate(2024, 3, 5), QTime(8, 0)), 1);
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    // Sets the picker's range, then emits its signal as a selection in the picker would.
    w->clockRange()->EstablecerFecha(QDate(2024, 3, 4), QDate(2024, 3, 5));
    emit w->clockRange()->OnSelFecha(QDate(2024, 3, 4), QDate(2024, 3, 5));
    Dataset &records = w->clockByDate();
    // The range 4 to 5 March gives Ana's two records. The 17:30 punch on the last day is included,
    // while the 6th and Luis are left out.
    QCOMPARE(records.recordCount(), 2);
    QCOMPARE(records.field(QStringLiteral("cevento")).asString(), QStringLiteral("Entrada"));
    // 4 March 2024 is a Monday, shown as "Lun" with weekday number 2.
    QCOMPARE(records.field(QStringLiteral("sdia")).asString(), QStringLiteral("Lun"));
    QCOMPARE(records.field(QStringLiteral("wdia")).asInt(), 2);
    records.next();
    QCOMPARE(records.field(QStringLiteral("cevento")).asString(), QStringLiteral("Salida"));
    QCOMPARE(records.field(QStringLiteral("Hora")).asDateTime().time(), QTime(17, 30));
    QStringList titles;
    for (const GridColumn &c : w->clockByDateGrid()->columns())
        titles << c.title;
    QCOMPARE(titles, (QStringList{"Fecha", "Día", "Hora", "Máquina", "Evento", "Fecha Carga"}));
    // Changing a record needs right 15.
    signIn(QStringLiteral("LECTOR"));
    w = openWindow();
    w->pUbicarFicha(m_ana);
    // Loads the records directly, with no picker.
    w->pCargarIngresosPorFecha(QDate(2024, 3, 4), QDate(2024, 3, 5));
    try {
        // Without right 15, putting a record into edit throws a UserError carrying the rights
        // message.
        w->clockByDate().edit();
        QFAIL("edited without right 15");
    } catch (const UserError &e) {
        QCOMPARE(e.message(), rightsText);
    }
    m_company->exec(QStringLiteral("DELETE FROM regingresos"));
}

void TestEmployeeWindow::februaryOfANonLeapYear()
{
    // Loaded on the 20th: the server's triggers make Anio/Mes/Dia that day; the view goes by the punch.
    m_company->exec(QStringLiteral("INSERT INTO regingresos (CodEmp, Fecha, Hora, Anio, Mes, Dia, H, M, Evento, FeIngreso) "
                                   "VALUES (%1, '2023-02-04', '2023-02-04 07:55:00', 2023, 2, 4, 7, 55, 1, '2023-02-20')")
                        .arg(m_ana));
    // Year 2023 with list index 1 selects February.
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    w->monthYear()->setValue(2023);
    w->monthList()->setCurrentIndex(1);
    QCOMPARE(w->monthList()->currentText(), QStringLiteral("FEBRERO"));
    QTest::mouseClick(w->monthSearchButton(), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    Dataset &month = w->clockByMonth();
    // The month view always has 31 rows. Row 27 is the 28th, a Tuesday shown as "Mar", and rows 28
    // to 30 stay blank in a year that is not a leap year.
    QCOMPARE(month.recordCount(), 31);
    const int date = month.fieldIndex(QStringLiteral("sfecha1"));
    const int day = month.fieldIndex(QStringLiteral("sdia"));
    QCOMPARE(month.textAt(27, date), QStringLiteral("2023-02-28"));
    QCOMPARE(month.textAt(27, day), QStringLiteral("Mar"));
    for (int row : {28, 29, 30}) {
        QVERIFY(month.textAt(row, date).isEmpty());
        QVERIFY(month.textAt(row, day).isEmpty());
    }
    // Only the column of the record's day holds its time.
    QCOMPARE(month.textAt(3, month.fieldIndex(QStringLiteral("d04"))), QStringLiteral("07:55"));
    QVERIFY(month.textAt(3, month.fieldIndex(QStringLiteral("d05"))).isEmpty());
    QVERIFY(month.textAt(4, month.fieldIndex(QStringLiteral("d04"))).isEmpty());
    QVERIFY(month.textAt(19, month.fieldIndex(QStringLiteral("d20"))).isEmpty());
    // Saturday the 4th is red but for its day name; Monday the 6th is not.
    auto *colors = qobject_cast<SelectionGridColors *>(w->clockByMonthGrid()->itemDelegate());
    QVERIFY(colors);
    // Row 10 is made current so that its colour can be told apart from the weekend red.
    month.moveTo(10);
    const int dayColumn = w->clockByMonthGrid()->columnOfField(QStringLiteral("sdia"));
    // Saturday the 4th is red except in the day-name column, Monday the 6th is not red, and the
    // current row takes the current-row background.
    QCOMPARE(colors->colorsOf(3, 0).background, QColor(Qt::red));
    QVERIFY(colors->colorsOf(3, dayColumn).background != QColor(Qt::red));
    QVERIFY(colors->colorsOf(5, 0).background != QColor(Qt::red));
    QCOMPARE(colors->colorsOf(10, 0).background, SelectionGridColors::currentBackground());
    m_company->exec(QStringLiteral("DELETE FROM regingresos"));
}

void TestEmployeeWindow::permitsByRangeAsksBothDates_data()
{
    QTest::addColumn<bool>("acceptFirst");
    QTest::addColumn<bool>("acceptSecond");
    // acceptSecond does not matter when the first question is cancelled, because the second is
    // never asked.
    QTest::newRow("both dates") << true << true;
    QTest::newRow("first cancelled") << false << false;
    QTest::newRow("second cancelled") << true << false;
}

void TestEmployeeWindow::permitsByRangeAsksBothDates()
{
    QFETCH(bool, acceptFirst);
    QFETCH(bool, acceptSecond);
    // The one permit the report could list.
    m_company->insertRow(QStringLiteral("permisos"), {{"CodPersonal", m_ana}, {"Fecha", QDate(2024, 3, 5).startOfDay()},
                                                      {"Motivo", "Cita"}});
    TFPers *w = openWindow();
    QStringList titles;
    QTemporaryDir dir;
    // The report module must exist, and its start directory is pointed at the source tree named by
    // the environment.
    QVERIFY(dr1);
    Datos1->DirectorioArranque = qEnvironmentVariable("PAGORA_SOURCE_DIR") + QLatin1Char('/');
    // The presenter is replaced, so each report is rendered to a PDF in the temporary folder
    // instead of being shown, and its title is recorded.
    dr1->setPresenter([&](Tdr1 &module, const QString &title) {
        titles << title;
        module.rpt.renderPdf(dir.filePath(QStringLiteral("permisos.pdf")));
    });
    QList<QDate> asked;
    // Each question: its date set and accepted, or cancelled.
    std::function<void(QWidget *)> answer;
    int questions = 0;
    answer = [&](QWidget *modal) {
        auto *dialog = qobject_cast<DateQuestionDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Seleccion de fecha"));
        // The count tells the first question from the second and picks which answer each one gets.
        const bool accept = ++questions == 1 ? acceptFirst : acceptSecond;
        // Typed whole, with the cursor left on the year: the date typed is the date taken.
        QDateEdit *box = dialog->dateEdit();
        // The cursor is put on the year section, then the whole date is typed in day/month/year
        // order; the date the dialog reports must be the one typed.
        box->setCurrentSectionIndex(2);
        QTest::keyClicks(box, questions == 1 ? QStringLiteral("01/03/2024") : QStringLiteral("31/03/2024"));
        asked << dialog->date();
        // The answer to the second question is queued before this one is accepted, because
        // accepting opens it.
        if (accept && questions == 1)
            onModal(answer);
        QTest::mouseClick(accept ? dialog->btnAceptar : dialog->btnCancelar, Qt::LeftButton);
    };
    onModal(answer);
    QAction *item = reportItem(w, QStringLiteral("Reporte de Permisos por Rango de Fechas"));
    QVERIFY(item);
    item->trigger();
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    // One question if the first is cancelled, two otherwise. The dates asked are the matching
    // prefix of 1 and 31 March.
    QCOMPARE(questions, acceptFirst ? 2 : 1);
    QCOMPARE(asked, (QList<QDate>{QDate(2024, 3, 1), QDate(2024, 3, 31)}.mid(0, questions)));
    // A report is produced only when both dates are accepted.
    QCOMPARE(titles, acceptFirst && acceptSecond ? QStringList{QStringLiteral("Reporte de permisos de empleados")} : QStringList{});
    m_company->exec(QStringLiteral("DELETE FROM permisos"));
}

// The attendance module hands its time-range report to this menu at start-up.
void TestEmployeeWindow::punchRangeReportFromTheMenu()
{
    TFPers *w = openWindow();
    QVERIFY(w);
    QString asked;
    onModal([&asked](QWidget *modal) {
        asked = modal->windowTitle();
        // Records the title of the question and rejects it, so no report runs.
        qobject_cast<QDialog *>(modal)->reject();
    });
    QAction *item = reportItem(w, QStringLiteral("Reporte de Ingresos por Fecha por Rango de Horas"));
    QVERIFY(item);
    item->trigger();
    QCOMPARE(asked, QStringLiteral("Selección de hora y fecha"));
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
}

// "Adicionar" makes the row at once; left without names, it is asked about and deleted, so
// that no nameless active employee stays behind.
void TestEmployeeWindow::abandonedNewEmployeeGoesAfterAsking_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("discard");
    // Each way of leaving the new employee is tried with both answers: Ok discards it, Cancel
    // keeps it.
    QTest::newRow("Cancelar, discarded") << "cancel" << true;
    QTest::newRow("Cancelar, kept") << "cancel" << false;
    QTest::newRow("another employee, discarded") << "move" << true;
    QTest::newRow("another employee, kept") << "move" << false;
    QTest::newRow("closing, discarded") << "close" << true;
    QTest::newRow("closing, kept") << "close" << false;
}

void TestEmployeeWindow::abandonedNewEmployeeGoesAfterAsking()
{
    QFETCH(QString, how);
    QFETCH(bool, discard);
    TFPers *w = openWindow();
    w->pUbicarFicha(m_luis);
    const int before = employeeCount();
    // The row exists on the server as soon as "Adicionar" is clicked.
    QTest::mouseClick(w->buttonFor(w->acNew), Qt::LeftButton);
    QCOMPARE(employeeCount(), before + 1);
    const int created = Datos1->Pers.field(QStringLiteral("CODEMP")).asInt();
    QVERIFY(created != m_luis);
    QVERIFY(w->buttonFor(w->acCancel)->isEnabled());
    // Something typed on it, but no names.
    auto *phone = qobject_cast<QLineEdit *>(w->editorOf(QStringLiteral("telefonos")));
    phone->setFocus();
    // Something is typed on the card, but no names.
    QTest::keyClicks(phone, QStringLiteral("5555"));
    // An attribution typed on it goes with it.
    Datos1->Atri.append();
    Datos1->Atri.setValue(QStringLiteral("Atribucion"), QStringLiteral("archivo"));
    Datos1->Atri.post();

    // The scripted answer to the single question that leaving will ask.
    m_messages->answers << (discard ? QMessageBox::Ok : QMessageBox::Cancel);
    bool closed = false;
    if (how == u"cancel")
        QTest::mouseClick(w->buttonFor(w->acCancel), Qt::LeftButton);
    else if (how == u"move")
        w->pUbicarFicha(m_ana);
    else
        closed = w->closeWindow();
    // The question names the new code.
    const QString question = QStringLiteral("El empleado nuevo (código %1) no tiene nombres y no se ha guardado. "
                                            "¿Desea descartarlo? Se eliminará su ficha con lo escrito en ella.")
                                 .arg(created);
    QCOMPARE(m_messages->texts(), QStringList{question});
    const QString attributions = QStringLiteral("SELECT COUNT(*) FROM Atri WHERE CODEMP = %1").arg(created);
    if (discard) {
        // Discarding deletes the row and its attributions.
        QCOMPARE(employeeCount(), before);
        QCOMPARE(m_company->scalar(attributions).toInt(), 0);
        if (how == u"close") {
            QVERIFY(closed);
            // After closing, a fresh window opens on no employee, not on the discarded one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            w = openWindow();
            QVERIFY(Datos1->Pers.isEmpty());
        } else {
            // Back on the employee shown before, or on the one chosen.
            QCOMPARE(Datos1->Pers.field(QStringLiteral("CODEMP")).asInt(), how == u"cancel" ? m_luis : m_ana);
        }
        return;
    }
    // Kept: the card stays on it with what was typed.
    QVERIFY(!closed);
    QCOMPARE(employeeCount(), before + 1);
    QCOMPARE(Datos1->Pers.field(QStringLiteral("CODEMP")).asInt(), created);
    QCOMPARE(Datos1->Pers.state(), Dataset::Edit);
    QCOMPARE(phone->text(), QStringLiteral("5555"));
    QCOMPARE(m_company->scalar(attributions).toInt(), 1);
    m_messages->shown.clear();
    m_messages->answers << QMessageBox::Ok;
    // A second Cancel asks the same question again, and Ok then removes the row.
    QTest::mouseClick(w->buttonFor(w->acCancel), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{question});
    QCOMPARE(employeeCount(), before);
}

// Saved with its names, the new employee is an employee like any other: no question, and the
// search dialog kept from before lists it.
void TestEmployeeWindow::newEmployeeSavedWithNamesStaysAndIsFound()
{
    TFPers *w = openWindow();
    const auto names = listedNames;
    // The search dialog is opened once and rejected, so a kept dialog exists before the new
    // employee is saved.
    onModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    QTest::mouseClick(w->buttonFor(w->acBuscar), Qt::LeftButton);
    const int before = employeeCount();
    QTest::mouseClick(w->buttonFor(w->acNew), Qt::LeftButton);
    const int created = Datos1->Pers.field(QStringLiteral("CODEMP")).asInt();
    for (const auto &[field, text] : {std::pair{"nombre", "Nora"}, {"apellido", "Nueva"}}) {
        auto *box = qobject_cast<QLineEdit *>(w->editorOf(QLatin1String(field)));
        box->setFocus();
        QTest::keyClicks(box, QLatin1String(text));
    }
    // A position and a boss position are set directly, so the position rule seen with Luis does
    // not refuse the save.
    Datos1->Pers.setValue(QStringLiteral("PUESTO"), m_clerk);
    Datos1->Pers.setValue(QStringLiteral("PUESTOJEFE"), m_boss);
    QTest::mouseClick(w->buttonFor(w->acSave), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    // Once saved, the row is an ordinary employee and Cancel is disabled.
    QVERIFY(!w->buttonFor(w->acCancel)->isEnabled());
    bool listed = false;
    onModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<Tfpersbuscar2 *>(modal);
        QVERIFY(dialog);
        // The kept dialog lists the saved employee without "Refrescar".
        listed = names(dialog).contains(QStringLiteral("Nueva, Nora"));
        QVERIFY(dialog->list().locate(QStringLiteral("CODEMP"), m_ana));
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(w->buttonFor(w->acBuscar), Qt::LeftButton);
    QVERIFY(listed);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    QCOMPARE(Datos1->Pers.field(QStringLiteral("CODEMP")).asInt(), m_ana);
    QCOMPARE(employeeCount(), before + 1);
    m_company->exec(QStringLiteral("DELETE FROM pers WHERE CODEMP = %1").arg(created));
}

// The code shown belongs to the company it was shown in.
void TestEmployeeWindow::anotherCompanyOpensOnNoOne()
{
    TestCompany other(TestCompany::Schema::Current, QStringLiteral("otra"));
    other.addUser(QStringLiteral("TODO"), password, false, {14, 15});
    int code = 0;
    // Employees are added until one gets Ana's code, so the same code exists in both companies.
    while (code < m_ana)
        code = other.addEmployee({{"apellido", "Otra"}, {"nombre", QStringLiteral("Persona %1").arg(code)}});
    QCOMPARE(code, m_ana);
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    QCOMPARE(w->nameLabel()->text(), QStringLiteral("Pérez, Ana"));
    QVERIFY(m_main->Disconnect());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const ConnectionSettings server = TestServer::settings();
    QCOMPARE(Session::connectWith(signInRequest(other.settings(), QStringLiteral("TODO"), password),
                                  {{server.user, server.password}}),
             Session::Outcome::SignedIn);
    // Signed in to the other company, the window opens on no employee even though that code exists
    // there.
    w = openWindow();
    QVERIFY(w);
    QVERIFY(Datos1->Pers.isEmpty());
    QVERIFY(w->nameLabel()->text().isEmpty());
    QVERIFY(m_main->Disconnect());
}

// Amounts with their cents, captions in words, the photo dialog's file types in Spanish.
void TestEmployeeWindow::whatTheClerkReads()
{
    // Sets known amounts, independent of earlier tests.
    m_company->exec(QStringLiteral("UPDATE pers SET Sueldos = 4500.5, Bonificacion = 250 WHERE CODEMP = %1").arg(m_ana));
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    auto *salary = qobject_cast<QLineEdit *>(w->editorOf(QStringLiteral("Sueldos")));
    // Amounts are shown with thousands separators and two decimals: 4500.5 reads "4,500.50".
    QCOMPARE(salary->text(), QStringLiteral("4,500.50"));
    QCOMPARE(qobject_cast<QLineEdit *>(w->editorOf(QStringLiteral("Bonificacion")))->text(), QStringLiteral("250.00"));
    salary->setFocus();
    salary->selectAll();
    // Typed in the same shape, "4,600.25" is stored as 4600.25 and shown the same way after
    // saving.
    QTest::keyClicks(salary, QStringLiteral("4,600.25"));
    QTest::keyClick(salary, Qt::Key_Return);
    QTest::mouseClick(w->buttonFor(w->acSave), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Sueldos FROM pers WHERE CODEMP = %1").arg(m_ana)).toDouble(), 4600.25);
    QCOMPARE(salary->text(), QStringLiteral("4,600.25"));

    auto titles = [](tDBGrid7 *grid) {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c)
            out << grid->column(c).title;
        return out;
    };
    QCOMPARE(titles(w->permitsGrid()), (QStringList{"Fecha", "Hora", "Goce de salario", "Autorizado por"}));
    // The permit-kind buttons sit in a group box, and its title is checked.
    auto *kind = qobject_cast<QGroupBox *>(w->permitKind()->button(0)->parentWidget());
    QCOMPARE(kind->title(), QStringLiteral("TIPO DEL PERMISO O FALTA"));
    QVERIFY(reportItem(w, QStringLiteral("Reporte de Ingresos por Fecha por Rango de Horas")));

    // The recorder collects the filter of each file dialog requested through the message service.
    m_messages->fileFilters.clear();
    onModal([](QWidget *modal) {
        auto *dialog = qobject_cast<Tfcaptura *>(modal);
        QVERIFY(dialog);
        // Opens the file dialog from within the capture dialog, then rejects the capture dialog.
        dialog->pAbrirArchivo();
        dialog->reject();
    });
    QTest::mouseClick(w->loadPhotoButton(), Qt::LeftButton);
    const QStringList filters = m_messages->fileFilters;
    QCOMPARE(filters.size(), 1);
    // One filter, with none of these English words and with *.jpg offered.
    for (const char *english : {"Image", "File", "Bitmap"})
        QVERIFY2(!filters.first().contains(QLatin1String(english)), qPrintable(filters.first()));
    QVERIFY(filters.first().contains(QStringLiteral("*.jpg")));
}

// The clerk sees which employee or permit "Eliminar" would take, and can say no.
void TestEmployeeWindow::deleteQuestionsNameWhatGoes()
{
    m_company->insertRow(QStringLiteral("permisos"),
                         {{"CodPersonal", m_luis}, {"Fecha", QDate(2024, 3, 5).startOfDay()}, {"Tipo", "F"}});
    TFPers *w = openWindow();
    w->pUbicarFicha(m_luis);
    // Each delete question is answered with Cancel.
    m_messages->answers = {QMessageBox::Cancel};
    QTest::mouseClick(w->buttonFor(w->acDelete), Qt::LeftButton);
    // The start date is moved back so Luis's permit of 5 March is listed and current.
    w->permitsFrom()->setDate(QDate(2024, 3, 1));
    m_messages->answers = {QMessageBox::Cancel};
    QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btnPermisoEliminar")), Qt::LeftButton);
    // The employee question names him and his code. The permit question gives its date as
    // day/month/year and shows type "F" as "Falta".
    QCOMPARE(m_messages->texts(),
             (QStringList{QStringLiteral("Confirme que desea ELIMINAR al empleado «Alvarez, Luis» (código %1), no es posible "
                                         "revertir el proceso")
                              .arg(m_luis),
                          QStringLiteral("Confirme que desea ELIMINAR el permiso del 05/03/2024 («Falta»), no es posible "
                                         "revertir el proceso")}));
    // Both refusals leave the rows in place.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM pers WHERE CODEMP = %1").arg(m_luis)).toInt(), 1);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM permisos")).toInt(), 1);
    m_company->exec(QStringLiteral("DELETE FROM permisos"));
}

QTEST_MAIN(TestEmployeeWindow)
#include "tst_employee_window.moc"

void TestEmployeeWindow::editKeptAndSavedAfterTheServerDroppedTheConnection()
{
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    auto *phones = qobject_cast<QLineEdit *>(w->editorOf(QStringLiteral("telefonos")));
    QVERIFY(phones);
    phones->setFocus();
    phones->selectAll();
    QTest::keyClicks(phones, QStringLiteral("5555-0101"));
    // The server drops the program's session (a restart, a time-out) while the clerk types.
    const qlonglong session = Dataset::scalar(Datos1->c(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    m_company->exec(QStringLiteral("KILL %1").arg(session));

    QTest::mouseClick(w->buttonFor(w->acSave), Qt::LeftButton);
    // The failed save reports the lost connection. The card stays in edit and keeps what was
    // typed.
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral(
        "Se perdió la conexión con el servidor de base de datos y no se sabe si la operación se completó. "
        "Intente de nuevo: el programa vuelve a conectarse. Si estaba agregando un registro, revise después que no haya "
        "quedado dos veces.")});
    QCOMPARE(Datos1->Pers.state(), Dataset::Edit);
    QCOMPARE(phones->text(), QStringLiteral("5555-0101"));

    // Saving again connects again, with the session's settings, and stores what was typed.
    m_messages->shown.clear();
    QTest::mouseClick(w->buttonFor(w->acSave), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT telefonos FROM pers WHERE CODEMP = %1").arg(m_ana)).toString(),
             QStringLiteral("5555-0101"));
    // The retried save runs on a new connection, which again uses the utf8mb4 client character
    // set.
    QVERIFY(Dataset::scalar(Datos1->c(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong() != session);
    QCOMPARE(Dataset::scalar(Datos1->c(), QStringLiteral("SELECT @@SESSION.character_set_client")).toString(),
             QStringLiteral("utf8mb4"));
}

void TestEmployeeWindow::aSaveKeepsWhatAnotherWorkstationChanged()
{
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    // Another workstation raises the salary while this card is open.
    m_company->exec(QStringLiteral("UPDATE pers SET Sueldos = 6000 WHERE CODEMP = %1").arg(m_ana));
    auto *boss = qobject_cast<QLineEdit *>(w->editorOf(QStringLiteral("NombreJefe")));
    QVERIFY(boss);
    boss->setFocus();
    boss->selectAll();
    QTest::keyClicks(boss, QStringLiteral("Marta Solis"));
    QTest::mouseClick(w->buttonFor(w->acSave), Qt::LeftButton);
    QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
    // Saving the boss's name leaves the other workstation's salary in place, and the dataset reads
    // it back.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Sueldos FROM pers WHERE CODEMP = %1").arg(m_ana)).toDouble(), 6000.0);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT NombreJefe FROM pers WHERE CODEMP = %1").arg(m_ana)).toString(),
             QStringLiteral("Marta Solis"));
    QCOMPARE(Datos1->Pers.field(QStringLiteral("Sueldos")).asDouble(), 6000.0);
}

// Prints and documents read what is stored: with changes not saved they would show old data.
void TestEmployeeWindow::documentsRefusedWhileTheCardHoldsChanges()
{
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    auto *phones = qobject_cast<QLineEdit *>(w->editorOf(QStringLiteral("telefonos")));
    phones->setFocus();
    // One typed character puts the card into edit.
    QTest::keyClicks(phones, QStringLiteral("9"));
    QCOMPARE(Datos1->Pers.state(), Dataset::Edit);
    const QString refusal = QStringLiteral("Guarde primero los cambios del empleado: el documento se hace con los datos guardados.");
    QAction *card = reportItem(w, QStringLiteral("Ficha del Empleado Seleccionado"));
    QVERIFY(card);
    card->trigger();
    // The employee card report is refused, and so is the holiday format button, with the same
    // message; the edit is kept.
    QCOMPARE(m_messages->texts(), QStringList{refusal});
    m_messages->shown.clear();
    QTest::mouseClick(w->toolButton(QStringLiteral("btnGoceVac")), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{refusal});
    QCOMPARE(Datos1->Pers.state(), Dataset::Edit);
}

// The memo pages have no label beside them: the tab's title names the field.
void TestEmployeeWindow::memoTooLongIsNamed()
{
    TFPers *w = openWindow();
    w->pUbicarFicha(m_ana);
    auto *memo = qobject_cast<QPlainTextEdit *>(w->editorOf(QStringLiteral("ExperienciaLaboral")));
    QVERIFY(memo);
    // Text long enough to be refused on save.
    memo->setPlainText(QString(70000, QLatin1Char('x')));
    QTest::mouseClick(w->buttonFor(w->acSave), Qt::LeftButton);
    QCOMPARE(m_messages->texts().size(), 1);
    // One message, naming the field by its tab title.
    QVERIFY2(m_messages->texts().first().contains(QStringLiteral("de «Experiencia laboral» es demasiado largo")),
             qPrintable(m_messages->texts().first().left(200)));
    QCOMPARE(Datos1->Pers.state(), Dataset::Edit);
    // The edit is cancelled, so the refused text is dropped.
    Datos1->Pers.cancel();
}
