/*
 * Tests the sign-in dialog: how it fills its boxes from a file named Pagora_ingreso.dat in the
 * TEMP directory, what it writes back when accepted, the seven-line request it builds, what
 * execute returns, the show-password button, and its wording. One shown program lives for the
 * whole test case, while each test points TEMP at a new directory, so the file is absent unless
 * the test writes it. The file keeps server, port, database and user on CRLF-terminated lines; the
 * password and the upgrade box are never stored.
 */
#include "app/shell/main_window.h"
#include "app/shell/sign_in_dialog.h"
#include "program_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestSignInDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void firstRun();
    void fillsBoxesFromFile_data();
    void fillsBoxesFromFile();
    void passwordNeverWritten();
    void cancelLeavesFileUntouched();
    void requestHasSevenLines_data();
    void requestHasSevenLines();
    void executeReturnsRequestOnOk();
    void showPasswordToggles();
    void everyWordIsSpanish();
    void screenshot();

private:
    // Reads the dialog's file, giving empty bytes if it does not exist.
    QByteArray fileBytes() const;
    void writeFile(const QByteArray &bytes) const;
    std::unique_ptr<QTemporaryDir> temp;
    std::unique_ptr<ProgramStartup::Program> program;
};

void TestSignInDialog::initTestCase()
{
    // As the program runs: its main window renames the application ("planillas") when it
    // first shows; the settings file keeps the title's name.
    program = startShownProgram();
}

void TestSignInDialog::cleanupTestCase()
{
    program.reset();
}

void TestSignInDialog::init()
{
    temp = std::make_unique<QTemporaryDir>();
    QVERIFY(temp->isValid());
    // Each dialog built afterwards takes this directory for its file, as firstRun checks through
    // sFileTemp.
    qputenv("TEMP", temp->path().toLocal8Bit());
}

void TestSignInDialog::cleanup()
{
    temp.reset();
}

QByteArray TestSignInDialog::fileBytes() const
{
    QFile file(temp->filePath(QStringLiteral("Pagora_ingreso.dat")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestSignInDialog::writeFile(const QByteArray &bytes) const
{
    QFile file(temp->filePath(QStringLiteral("Pagora_ingreso.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestSignInDialog::firstRun()
{
    tMsgPassword dialog;
    dialog.show();
    QCOMPARE(dialog.sFileTemp, temp->filePath(QStringLiteral("Pagora_ingreso.dat")));
    for (QLineEdit *box : {dialog.Ftxtserver, dialog.Ftxtpuerto, dialog.Ftxtdatabase, dialog.Ftxtuser, dialog.Ftxtpassword})
        QVERIFY(box->text().isEmpty());
    QVERIFY(!dialog.FcheckActualizar->isChecked());
    // Focus starts in the password box even when the other boxes are empty.
    QCOMPARE(dialog.focusWidget(), dialog.Ftxtpassword);

    dialog.Ftxtserver->setText(QStringLiteral("srv.empresa.local"));
    dialog.Ftxtpuerto->setText(QStringLiteral("3306"));
    dialog.Ftxtdatabase->setText(QStringLiteral("planilla_2024"));
    dialog.Ftxtuser->setText(QStringLiteral("ADMIN"));
    QTest::mouseClick(dialog.FBtnAceptar, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Accepting writes the four boxes as four CRLF-terminated lines; the empty password and the
    // unticked upgrade box leave no trace.
    QCOMPARE(fileBytes(), QByteArray("srv.empresa.local\r\n3306\r\nplanilla_2024\r\nADMIN\r\n"));
}

void TestSignInDialog::fillsBoxesFromFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("boxes");   // server, port, database, user

    // Missing lines leave their boxes empty, lines after the fourth are ignored, empty lines keep
    // their place, LF alone also ends a line, the byte-order mark is dropped and the text is read
    // as UTF-8, and a last line without a break still counts.
    QTest::newRow("two lines") << QByteArray("10.0.0.5\r\n3307\r\n") << QStringList{"10.0.0.5", "3307", "", ""};
    QTest::newRow("four lines") << QByteArray("a\r\nb\r\nc\r\nd\r\n") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("lines beyond the fourth ignored")
        << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty lines keep their place") << QByteArray("\r\n3306\r\n\r\nJUAN\r\n")
                                                  << QStringList{"", "3306", "", "JUAN"};
    QTest::newRow("no final line break") << QByteArray("a\r\nb") << QStringList{"a", "b", "", ""};
    QTest::newRow("unix line breaks") << QByteArray("a\nb\nc\n") << QStringList{"a", "b", "c", ""};
    QTest::newRow("utf-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBFservidor\r\n3306\r\nn\xC3\xB3mina\r\nPE\xC3\x91" "A\r\n")
        << QStringList{"servidor", "3306", QStringLiteral("nómina"), QStringLiteral("PEÑA")};
    QTest::newRow("empty file") << QByteArray() << QStringList{"", "", "", ""};
}

void TestSignInDialog::fillsBoxesFromFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, boxes);
    writeFile(file);
    tMsgPassword dialog;
    dialog.show();
    QCOMPARE(QStringList({dialog.Ftxtserver->text(), dialog.Ftxtpuerto->text(), dialog.Ftxtdatabase->text(),
                          dialog.Ftxtuser->text()}),
             boxes);
    // The password box is never filled from the file.
    QVERIFY(dialog.Ftxtpassword->text().isEmpty());
}

void TestSignInDialog::passwordNeverWritten()
{
    writeFile("srv\r\n3306\r\nempresa\r\nANA\r\n");
    {
        tMsgPassword dialog;
        dialog.show();
        QTest::keyClicks(dialog.Ftxtpassword, QStringLiteral("Secreto-9876"));
        QTest::keyClick(dialog.Ftxtpassword, Qt::Key_Return);   // Enter presses "Aceptar"
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(requestValue(dialog.request(), QStringLiteral("PASSWORD")), QStringLiteral("Secreto-9876"));
    }
    QVERIFY(!fileBytes().contains("Secreto"));
    // Only the four lines read in are written back, without the typed password.
    QCOMPARE(fileBytes(), QByteArray("srv\r\n3306\r\nempresa\r\nANA\r\n"));

    tMsgPassword next;
    next.show();
    QCOMPARE(next.Ftxtuser->text(), QStringLiteral("ANA"));
    // The next dialog gets the user name back but not the password.
    QVERIFY(next.Ftxtpassword->text().isEmpty());
}

void TestSignInDialog::cancelLeavesFileUntouched()
{
    const QByteArray original("viejo\r\n3306\r\nempresa\r\nANA\r\nlinea extra\r\n");
    writeFile(original);
    tMsgPassword dialog;
    dialog.show();
    dialog.Ftxtserver->setText(QStringLiteral("nuevo"));
    dialog.Ftxtuser->setText(QStringLiteral("PEDRO"));
    // Escape rejects the dialog; the original has a fifth line that any rewrite of four lines
    // would drop, so byte equality proves nothing was written.
    QTest::keyClick(dialog.Ftxtpassword, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(fileBytes(), original);

    tMsgPassword again;
    again.show();
    QTest::mouseClick(again.FBtnCancelar, Qt::LeftButton);
    QCOMPARE(again.result(), int(QDialog::Rejected));
    QCOMPARE(fileBytes(), original);
}

void TestSignInDialog::requestHasSevenLines_data()
{
    QTest::addColumn<bool>("upgrade");
    QTest::addColumn<QString>("actualizar");
    QTest::newRow("Actualizar ticked") << true << QStringLiteral("SI");
    QTest::newRow("Actualizar clear") << false << QStringLiteral("NO");
}

void TestSignInDialog::requestHasSevenLines()
{
    QFETCH(bool, upgrade);
    QFETCH(QString, actualizar);
    tMsgPassword dialog;
    dialog.show();
    dialog.Ftxtserver->setText(QStringLiteral("127.0.0.1"));
    // The port goes out as typed, even when it is not a number; it is checked later, at sign-in.
    dialog.Ftxtpuerto->setText(QStringLiteral("abc"));
    dialog.Ftxtdatabase->setText(QStringLiteral("CATALOGO_X"));
    dialog.Ftxtuser->setText(QStringLiteral("U1"));
    dialog.Ftxtpassword->setText(QStringLiteral("p=1"));
    dialog.FcheckActualizar->setChecked(upgrade);
    const QStringList expected{
        QStringLiteral("SERVIDOR=127.0.0.1"), QStringLiteral("PUERTO=abc"), QStringLiteral("BASEDATOS=CATALOGO_X"),
        QStringLiteral("CATALOGO=CATALOGO_X"), QStringLiteral("USUARIO=U1"), QStringLiteral("PASSWORD=p=1"),
        QStringLiteral("ACTUALIZAR=") + actualizar,
    };
    // The database box fills both BASEDATOS and CATALOGO, and the box's state gives ACTUALIZAR SI
    // or NO.
    QCOMPARE(dialog.request(), expected);
    // requestValue splits at the first "=", so a password that contains "=" comes back whole.
    QCOMPARE(requestValue(expected, QStringLiteral("PASSWORD")), QStringLiteral("p=1"));
}

void TestSignInDialog::executeReturnsRequestOnOk()
{
    writeFile("srv\r\n3399\r\nbase1\r\nLUIS\r\n");
    // A zero-delay timer runs once execute's modal loop has started, and finds the dialog as the
    // active modal widget.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<tMsgPassword *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QTest::keyClicks(dialog->Ftxtpassword, QStringLiteral("clave"));
        QTest::mouseClick(dialog->FBtnAceptar, Qt::LeftButton);
    });
    QStringList request;
    // execute returns true on Aceptar and fills the list with the seven lines, the boxes coming
    // from the file and the typed password.
    QVERIFY(tMsgPassword::execute(&request));
    QCOMPARE(request.size(), 7);
    QCOMPARE(requestValue(request, QStringLiteral("SERVIDOR")), QStringLiteral("srv"));
    QCOMPARE(requestValue(request, QStringLiteral("CATALOGO")), QStringLiteral("base1"));
    QCOMPARE(requestValue(request, QStringLiteral("PASSWORD")), QStringLiteral("clave"));
    QCOMPARE(requestValue(request, QStringLiteral("ACTUALIZAR")), QStringLiteral("NO"));

    // Closing the dialog without accepting makes execute return false and leaves the list empty.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    request.clear();
    QVERIFY(!tMsgPassword::execute(&request));
    QVERIFY(request.isEmpty());
}

void TestSignInDialog::showPasswordToggles()
{
    tMsgPassword dialog;
    dialog.show();
    QCOMPARE(dialog.Ftxtpassword->echoMode(), QLineEdit::Password);
    QTest::mouseClick(dialog.FBtnPassword, Qt::LeftButton);
    QCOMPARE(dialog.Ftxtpassword->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(dialog.FBtnPassword, Qt::LeftButton);
    QCOMPARE(dialog.Ftxtpassword->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.FBtnPassword->toolTip(), QStringLiteral("Ver la contraseña ..."));
}

void TestSignInDialog::everyWordIsSpanish()
{
    tMsgPassword dialog;
    dialog.show();
    QStringList labels;
    // The labels are sorted, so the order of the widgets does not matter.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    labels.sort();
    QCOMPARE(labels, QStringList({QStringLiteral("Base de Datos"), QStringLiteral("Contraseña"),
                                  QStringLiteral("Inicio de Sesión"), QStringLiteral("Puerto"), QStringLiteral("Servidor"),
                                  QStringLiteral("Usuario")}));
    // The window title, every tooltip and every button text must be free of the word "password" in
    // any case.
    QStringList shown{dialog.windowTitle()};
    for (const QWidget *widget : dialog.findChildren<QWidget *>())
        shown << widget->toolTip();
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        shown << button->text();
    for (const QString &text : shown)
        QVERIFY2(!text.contains(QLatin1String("password"), Qt::CaseInsensitive), qPrintable(text));
}

void TestSignInDialog::screenshot()
{
    writeFile("servidor.empresa.local\r\n3306\r\nplanilla_empresa\r\nADMIN\r\n");
    tMsgPassword dialog;
    dialog.show();
    QTest::keyClicks(dialog.Ftxtpassword, QStringLiteral("secreto"));
    // Waits until the window is exposed, so the grab captures a painted dialog with the masked
    // password.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(QDir::temp().filePath(QStringLiteral("pagora_sign_in.png"))));
}

QTEST_MAIN(TestSignInDialog)
#include "tst_sign_in_dialog.moc"
