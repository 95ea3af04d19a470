/*
 * Tests the main window on its own: its disconnected first state, commands registered by name, the
 * rights check run before a command, and the tab bar that mirrors the MDI children. Each test
 * builds and shows a new TFMain behind a recording message service, and cleanup drops both. Child
 * windows are plain QWidgets added through addChildWindow, so only the shell's handling of them is
 * checked. Other tests cover the manual command with and without the PDF, hint translation, and
 * pictures of the main and about windows.
 */
#include "app/shell/about_window.h"
#include "app/shell/main_window.h"
#include "app/shell/hint_translation.h"
#include "app/kit/utils/document_opener.h"
#include "app/kit/utils/version.h"
#include "controls/messages.h"
#include "controls/ribbon.h"
#include "controls/row_colors.h"
#include "store/user_error.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include "recording_messages.h"

#include <QtTest>

class TestFMain : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstShowIsDisconnected();
    void commandsShowOnceRegistered();
    void signedInSwitchesCommands();
    void rightsCheckedBeforeOpening_data();
    void rightsCheckedBeforeOpening();
    void tabBarFollowsChildren();
    void twoChildrenWithOneCaption();
    void disconnectClosesEveryChild();
    void manualMissing();
    void hintTranslation_data();
    void hintTranslation();
    void screenshot();

private:
    // Wraps an empty QWidget titled caption as an MDI child through the main window, then shows
    // and activates it as a command's window would be.
    QMdiSubWindow *openChild(const QString &caption);
    std::unique_ptr<TFMain> window;
    // Installed before each window exists and removed after it is destroyed.
    RecordingMessageService *messages = nullptr;
};

void TestFMain::init()
{
    // Installed before the window is built, so every message it raises is recorded.
    messages = installRecordingMessages();
    window = std::make_unique<TFMain>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestFMain::cleanup()
{
    // The window and its children are destroyed before the message service is removed.
    window.reset();
    Messages::setService(nullptr);
}

QMdiSubWindow *TestFMain::openChild(const QString &caption)
{
    auto *content = new QWidget;
    content->setWindowTitle(caption);
    QMdiSubWindow *child = window->addChildWindow(content);
    child->show();
    window->mdiArea->setActiveSubWindow(child);
    return child;
}

void TestFMain::firstShowIsDisconnected()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Sistema de Recursos Humanos"));
    QCOMPARE(window->Label3->text(), QStringLiteral("Versión: ") + programVersion());
    // Pins the version text itself, so changing programVersion also means changing this line.
    QCOMPARE(window->Label3->text(), QStringLiteral("Versión: 3.1.1.60"));
    QVERIFY(window->LBLUBI->text().isEmpty());
    QVERIFY(window->LBLEMP->text().isEmpty());
    QVERIFY(window->ttb1->isHidden());
    QCOMPARE(window->ttb1->count(), 0);
    QCOMPARE(window->ApDir, QDir::currentPath());

    // Before sign-in only connect, exit, about and manual respond.
    for (const char *name : {"Abrir", "Salir", "Acerca", "Manual"})
        QVERIFY2(window->action(QLatin1String(name))->isEnabled(), name);
    // Session commands stay disabled until sign-in.
    for (const char *name : {"CerrarBase", "Planillas", "Usuarios", "ReportesMarcaje"})
        QVERIFY2(!window->action(QLatin1String(name))->isEnabled(), name);

    QAction *connect = window->action(QStringLiteral("Abrir"));
    QCOMPARE(connect->text(), QStringLiteral("Conectar con Base de Datos"));
    QCOMPARE(connect->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    QCOMPARE(window->action(QStringLiteral("Salir"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    // Grid rows alternate light grey and white, and the current row is white on black.
    const RowColors &rows = gridRowColors();
    QCOMPARE(rows.evenBackground, QColor(241, 241, 241));
    QCOMPARE(rows.oddBackground, QColor(Qt::white));
    QCOMPARE(rows.currentBackground, QColor(Qt::black));
    QCOMPARE(rows.currentText, QColor(Qt::white));
}

void TestFMain::commandsShowOnceRegistered()
{
    QAction *payroll = window->action(QStringLiteral("Planillas"));
    // Planillas stays hidden, ribbon button included, until a command is registered for it.
    QVERIFY(!payroll->isVisible());
    QVERIFY(window->Ribbon1->buttonFor(payroll)->isHidden());
    // archivo is 1 when the ribbon has more than one page and -1 otherwise. Either index must give
    // the Archivo page.
    const int archivo = window->Ribbon1->pageCount() > 1 ? 1 : -1;
    QCOMPARE(window->Ribbon1->page(archivo)->title(), QStringLiteral("Archivo"));
    // The page stays, so that signing in can switch to it whatever it holds.
    QVERIFY(window->Ribbon1->isPageTabVisible(archivo));
    QVERIFY(window->Ribbon1->setCurrentPage(QStringLiteral("Archivo")));
    // A registration for a session command or an unknown name changes nothing.
    window->registerCommand(QStringLiteral("Salir"), 0, [] {});
    window->registerCommand(QStringLiteral("NoExiste"), 0, [] {});
    // Neither ignored registration makes Salir a registered command.
    QVERIFY(!window->hasCommand(QStringLiteral("Salir")));

    // Registering with right 7 shows the action and its button and keeps the page tab visible.
    window->registerCommand(QStringLiteral("Planillas"), 7, [] {});
    QVERIFY(payroll->isVisible());
    QVERIFY(!window->Ribbon1->buttonFor(payroll)->isHidden());
    QVERIFY(window->Ribbon1->isPageTabVisible(archivo));
}

void TestFMain::signedInSwitchesCommands()
{
    // Signing in enables registered commands and CerrarBase, disables connect, fills both status
    // labels and switches to the Archivo page.
    window->registerCommand(QStringLiteral("Planillas"), 7, [] {});
    window->showSignedIn(QStringLiteral("empresa1"), QStringLiteral("ADMINISTRADOR"));
    QVERIFY(window->action(QStringLiteral("Planillas"))->isEnabled());
    QVERIFY(window->action(QStringLiteral("CerrarBase"))->isEnabled());
    QVERIFY(!window->action(QStringLiteral("Abrir"))->isEnabled());
    QVERIFY(window->action(QStringLiteral("Salir"))->isEnabled());
    QCOMPARE(window->LBLUBI->text(),
             QStringLiteral("BASE DE DATOS SELECCIONADA: empresa1.   CONECCION ESTABLECIDA."));
    QCOMPARE(window->LBLEMP->text(), QStringLiteral("USUARIO ACTIVO: ADMINISTRADOR"));
    QCOMPARE(window->Ribbon1->currentPageTitle(), QStringLiteral("Archivo"));
    QVERIFY(window->Ribbon1->buttonFor(window->action(QStringLiteral("Planillas")))->isEnabled());
}

void TestFMain::rightsCheckedBeforeOpening_data()
{
    QTest::addColumn<int>("checker");   // 0 none installed, 1 refuses, 2 grants
    QTest::addColumn<bool>("opened");
    // With no checker installed, a command is refused just as a refusing checker would refuse it.
    QTest::newRow("no rights check: refused") << 0 << false;
    QTest::newRow("refused") << 1 << false;
    QTest::newRow("granted") << 2 << true;
}

void TestFMain::rightsCheckedBeforeOpening()
{
    QFETCH(int, checker);
    QFETCH(bool, opened);
    const QString refusal = QStringLiteral("Su perfil no cuenta con el permiso para efectuar esta operación ...");
    QList<int> asked;
    // The checker records the right it is asked about. In case 1 it refuses by throwing UserError,
    // which the window must turn into the refusal message.
    if (checker > 0)
        window->rightsCheck = [&, checker](int right) {
            asked << right;
            if (checker == 1)
                throw UserError(refusal);
        };
    int opens = 0;
    // Personal is registered with right 14, so an installed checker is asked about 14 exactly
    // once.
    window->registerCommand(QStringLiteral("Personal"), 14, [&] { ++opens; });
    window->showSignedIn(QStringLiteral("e"), QStringLiteral("u"));
    window->action(QStringLiteral("Personal"))->trigger();
    QCOMPARE(opens, opened ? 1 : 0);
    QCOMPARE(asked, checker > 0 ? QList<int>{14} : QList<int>{});
    QCOMPARE(messages->texts(), opened ? QStringList{} : QStringList{refusal});
    // Whether the command ran or was refused, no override cursor may be left behind.
    QVERIFY(!QApplication::overrideCursor());
}

void TestFMain::tabBarFollowsChildren()
{
    QMdiSubWindow *payroll = openChild(QStringLiteral("Planillas"));
    QVERIFY(window->ttb1->isVisible());
    QCOMPARE(window->ttb1->count(), 1);
    QMdiSubWindow *staff = openChild(QStringLiteral("Personal"));
    QCOMPARE(window->ttb1->count(), 2);
    // The newest child is active, so its tab is current.
    QCOMPARE(window->ttb1->tabText(window->ttb1->currentIndex()), QStringLiteral("Personal"));

    // Choosing a tab brings its window to the front.
    window->ttb1->setCurrentIndex(0);
    QCOMPARE(window->mdiArea->activeSubWindow(), payroll);

    // Renaming a window renames its tab.
    staff->widget()->setWindowTitle(QStringLiteral("Personal - Edición"));
    QCOMPARE(window->ttb1->tabText(1), QStringLiteral("Personal - Edición"));

    // Closing a tab closes its window (posted), and the window's going removes the tab.
    emit window->ttb1->tabCloseRequested(1);
    // The close is posted, so the count is awaited rather than read at once.
    QTRY_COMPARE(window->ttb1->count(), 1);
    QCOMPARE(window->mdiArea->subWindowList().size(), 1);
    QCOMPARE(window->ttb1->tabText(0), QStringLiteral("Planillas"));

    // Closing the last window hides the bar.
    payroll->close();
    QTRY_COMPARE(window->ttb1->count(), 0);
    QVERIFY(window->ttb1->isHidden());
}

void TestFMain::twoChildrenWithOneCaption()
{
    // Two children with one caption share a single tab, and the second, opened last, is active.
    QMdiSubWindow *first = openChild(QStringLiteral("Reporte"));
    QMdiSubWindow *second = openChild(QStringLiteral("Reporte"));
    QCOMPARE(window->ttb1->count(), 1);
    QCOMPARE(window->mdiArea->activeSubWindow(), second);
    // Moves the index off the tab and back to 0. findChildWindow then returns the first of the two
    // children with that caption.
    window->ttb1->setCurrentIndex(-1);
    window->ttb1->setCurrentIndex(0);
    QCOMPARE(window->findChildWindow(QStringLiteral("Reporte")), first);

    emit window->ttb1->tabCloseRequested(0);   // acts on the first of them
    QTRY_COMPARE(window->mdiArea->subWindowList().size(), 1);
    QCOMPARE(window->mdiArea->subWindowList().first(), second);
}

void TestFMain::disconnectClosesEveryChild()
{
    int disconnects = 0;
    // disconnectHook must run exactly once when CerrarBase is triggered.
    window->disconnectHook = [&] { ++disconnects; };
    window->showSignedIn(QStringLiteral("e"), QStringLiteral("u"));
    openChild(QStringLiteral("Uno"));
    openChild(QStringLiteral("Dos"));
    window->action(QStringLiteral("CerrarBase"))->trigger();
    // The children close through posted events, so the count is awaited. After that, the labels
    // are cleared, connect is enabled, CerrarBase is disabled and the tab bar is hidden.
    QTRY_COMPARE(window->mdiArea->subWindowList().size(), 0);
    QCOMPARE(disconnects, 1);
    QVERIFY(window->LBLUBI->text().isEmpty());
    QVERIFY(window->LBLEMP->text().isEmpty());
    QVERIFY(window->action(QStringLiteral("Abrir"))->isEnabled());
    QVERIFY(!window->action(QStringLiteral("CerrarBase"))->isEnabled());
    QVERIFY(window->ttb1->isHidden());
}

void TestFMain::manualMissing()
{
    QTemporaryDir empty;
    // An empty temporary directory set as the program directory leaves the manual missing.
    window->setProgramDirectory(empty.path());
    // manualPath is the fixed PDF name inside the program directory.
    QCOMPARE(window->manualPath(), QDir(empty.path()).filePath(QStringLiteral("MANUAL PLANILLAS.pdf")));
    window->action(QStringLiteral("Manual"))->trigger();
    QCOMPARE(messages->texts(),
             QStringList{QStringLiteral("El manual no se encuentra, quizá la reinstalación del sistema pueda "
                                        "solucionar el problema, o contacte al administrador del sistema por favor ...")});
    QCOMPARE(messages->shown.first().icon, QMessageBox::Critical);

    // Present, it goes to the desktop's program for it, with no message.
    struct Recorder : DocumentOpener {
        // Recorder notes each path it is asked to open and reports success, so no desktop program
        // starts.
        QStringList *opened;
        explicit Recorder(QStringList *o) : opened(o) {}
        bool open(const QString &path) override
        {
            *opened << path;
            return true;
        }
    };
    QStringList opened;
    // opened is local to this test, so the opener is reset to none right after the trigger and
    // nothing keeps a pointer to it.
    Documents::setOpener(std::make_unique<Recorder>(&opened));
    QFile manual(window->manualPath());
    // Creates an empty file under the manual's name.
    QVERIFY(manual.open(QIODevice::WriteOnly));
    manual.close();
    // Clears the earlier missing-manual message, so the next check sees only new messages.
    messages->shown.clear();
    window->action(QStringLiteral("Manual"))->trigger();
    Documents::setOpener(nullptr);
    QCOMPARE(opened, QStringList{window->manualPath()});
    QVERIFY(messages->shown.isEmpty());
}

void TestFMain::hintTranslation_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shown");
    // translateHint maps known English hints to Spanish by exact, case-sensitive text. Anything
    // else, the empty string included, comes back unchanged.
    QTest::newRow("print") << "Print" << "Imprimir";
    QTest::newRow("printer setup") << "Printer setup" << "Configuración de Impresión";
    QTest::newRow("last page") << "Last page" << "Última página";
    QTest::newRow("zoom to fit") << "Zoom to fit" << "Zoom al alto";
    QTest::newRow("save report") << "Save Report" << "Guardar Reporte";
    QTest::newRow("case matters") << "print" << "print";
    QTest::newRow("other text unchanged") << "Guardar cambios" << "Guardar cambios";
    QTest::newRow("empty") << "" << "";
}

void TestFMain::hintTranslation()
{
    QFETCH(QString, hint);
    QFETCH(QString, shown);
    QCOMPARE(translateHint(hint), shown);
}

void TestFMain::screenshot()
{
    // Registers a few commands with right 0 so their buttons show, then opens two offset children
    // and signs in. It saves pictures of two ribbon pages and of the about window to the temporary
    // directory.
    for (const char *name : {"Planillas", "Personal", "ListaEdicionPersona", "CargaRegistrosRelojes"})
        window->registerCommand(QLatin1String(name), 0, [] {});
    // Clears any maximized state so the resize sets the size of the picture.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1280, 760);
    for (const char *caption : {"Planillas", "Personal"}) {
        QMdiSubWindow *child = openChild(QLatin1String(caption));
        child->resize(640, 360);
        child->move(child->pos() + QPoint(30, 20));
    }
    window->showSignedIn(QStringLiteral("demo_empresa"), QStringLiteral("ADMINISTRADOR"));
    // Lets pending layout and paint events run before the grab.
    QCoreApplication::processEvents();
    const QString path = QDir::temp().filePath(QStringLiteral("pagora_fmain.png"));
    QVERIFY(window->grab().save(path));
    window->Ribbon1->setCurrentPage(QStringLiteral("Inicio"));
    QVERIFY(window->grab().save(QDir::temp().filePath(QStringLiteral("pagora_fmain_inicio.png"))));
    AboutWindow about(window.get());
    QCOMPARE(about.windowTitle(), QStringLiteral("Acerca de..."));
    QVERIFY(about.grab().save(QDir::temp().filePath(QStringLiteral("pagora_about.png"))));
}

QTEST_MAIN(TestFMain)
#include "tst_main_window.moc"
