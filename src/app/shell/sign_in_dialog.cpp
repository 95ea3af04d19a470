/*
 * Builds the fixed-layout sign-in dialog, remembers server, port, database and user between runs
 * in a file in the temporary folder, and turns the boxes into KEY=value request lines. On first
 * show the file fills the first four boxes and focus goes to the password; Aceptar rewrites the
 * file before closing. execute() runs the dialog modally and hands back request(), and
 * requestValue() reads one key back out. The password is never read from or written to the file.
 */
#include "app/shell/sign_in_dialog.h"

#include "app/kit/utils/temp_dir.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Used for the dialog's frame and for the title text.
const QColor kNavy(0, 0, 128);

// Each box and its label sit on one of these rows, in the order server, port, database,
// user, password.
constexpr int kRowTops[] = {70, 100, 130, 160, 190};
// Labels span from here to 10 pixels short of the boxes: 200 - 75 - 10 = 115 wide.
constexpr int kLabelLeft = 75;
constexpr int kBoxLeft = 200;
constexpr int kBoxWidth = 325;
// Shared by boxes, labels and the Actualizar checkbox.
constexpr int kRowHeight = 24;

// The file's lines as a text editor would count them: a final line break adds no line.
QStringList fileLines(const QByteArray &bytes)
{
    QString text;
    // Only a recognised encoding signature such as a byte-order mark selects this branch.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        text = decoder(bytes);
        // The decoder can leave the mark as U+FEFF, which would otherwise start the server box.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        // Without a signature the bytes are read in the system encoding, the one GrabarArchivo
        // writes in.
        QStringDecoder decoder(QStringConverter::System);
        text = decoder(bytes);
    }
    // An empty file gives no lines, so every box stays empty.
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\r\nb\r\n" splits into "a\r", "b\r" and ""; the empty last piece is dropped and the loop
    // below chops each "\r", leaving "a" and "b".
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

} // namespace

tMsgPassword::tMsgPassword(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Sesión"));
    QFont dialogFont = font();
    dialogFont.setPointSize(10);
    setFont(dialogFont);
    // With the 15-pixel inset below, the panel is 670 by 360.
    setFixedSize(700, 390);

    // The dialog's own navy shows as a frame of 15 around the panel.
    setAutoFillBackground(true);
    QPalette framePalette = palette();
    framePalette.setColor(QPalette::Window, kNavy);
    setPalette(framePalette);

    FPanel = new QFrame(this);
    FPanel->setObjectName(QStringLiteral("FPanel"));
    // Inset by 15 on every side so the navy dialog background shows as the frame.
    FPanel->setGeometry(15, 15, width() - 30, height() - 30);
    FPanel->setFrameShape(QFrame::Panel);
    FPanel->setFrameShadow(QFrame::Raised);
    FPanel->setAutoFillBackground(true);
    // The standard button face, set explicitly: an unset role would take the dialog's navy.
    QPalette panelPalette = FPanel->palette();
    // Takes the application palette's button colour, not the dialog's, which was just set to navy.
    panelPalette.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
    FPanel->setPalette(panelPalette);

    auto addBox = [&](int row, const QString &name) {
        auto *box = new QLineEdit(FPanel);
        box->setObjectName(name);
        // Every box starts at x 200 on its row's top from kRowTops.
        box->setGeometry(kBoxLeft, kRowTops[row], kBoxWidth, kRowHeight);
        return box;
    };
    auto addLabel = [&](int row, const QString &name, const QString &text) {
        auto *label = new QLabel(text, FPanel);
        label->setObjectName(name);
        label->setGeometry(kLabelLeft, kRowTops[row], kBoxLeft - kLabelLeft - 10, kRowHeight);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };

    Ftxtserver = addBox(0, QStringLiteral("Ftxtserver"));
    Ftxtpuerto = addBox(1, QStringLiteral("Ftxtpuerto"));
    Ftxtdatabase = addBox(2, QStringLiteral("Ftxtdatabase"));
    Ftxtuser = addBox(3, QStringLiteral("Ftxtuser"));
    Ftxtpassword = addBox(4, QStringLiteral("Ftxtpassword"));
    // Narrowed by 34 to make room for the "..." button (33 wide plus a 1-pixel gap) placed after
    // it.
    Ftxtpassword->resize(kBoxWidth - 34, kRowHeight);
    Ftxtpassword->setEchoMode(QLineEdit::Password);
    // Masked with "*" rather than the style's bullet.
    Ftxtpassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    Flabelserver = addLabel(0, QStringLiteral("Flabelserver"), QStringLiteral("Servidor"));
    Flabelpuerto = addLabel(1, QStringLiteral("Flabelpuerto"), QStringLiteral("Puerto"));
    Flabeldatabase = addLabel(2, QStringLiteral("Flabeldatabase"), QStringLiteral("Base de Datos"));
    Flabeluser = addLabel(3, QStringLiteral("Flabeluser"), QStringLiteral("Usuario"));
    Flabelpassword = addLabel(4, QStringLiteral("Flabelpassword"), QStringLiteral("Contraseña"));

    FcheckActualizar = new QCheckBox(QStringLiteral("Actualizar"), FPanel);
    FcheckActualizar->setObjectName(QStringLiteral("FcheckActualizar"));
    // Spans from x 425 to the boxes' right edge at 525, so 100 wide, on the row below the
    // password.
    FcheckActualizar->setGeometry(425, 220, kBoxLeft + kBoxWidth - 425, kRowHeight);
    FcheckActualizar->setChecked(false);

    FLabelTitulo = new QLabel(QStringLiteral("Inicio de Sesión"), FPanel);
    FLabelTitulo->setObjectName(QStringLiteral("FLabelTitulo"));
    QFont titleFont = dialogFont;
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    FLabelTitulo->setFont(titleFont);
    QPalette titlePalette = FLabelTitulo->palette();
    titlePalette.setColor(QPalette::WindowText, kNavy);
    FLabelTitulo->setPalette(titlePalette);
    // Lined up with the labels; adjustSize then fits the label to its large bold text.
    FLabelTitulo->move(kLabelLeft, 25);
    FLabelTitulo->adjustSize();

    FBtnAceptar = new QPushButton(QStringLiteral("Aceptar"), FPanel);
    FBtnAceptar->setObjectName(QStringLiteral("FBtnAceptar"));
    FBtnAceptar->setGeometry(75, 260, 125, 40);
    // Default button, so Enter in any box accepts the dialog.
    FBtnAceptar->setDefault(true);
    FBtnAceptar->setAutoDefault(true);
    connect(FBtnAceptar, &QPushButton::clicked, this, &tMsgPassword::accept);

    FBtnCancelar = new QPushButton(QStringLiteral("Cancelar"), FPanel);
    FBtnCancelar->setObjectName(QStringLiteral("FBtnCancelar"));
    FBtnCancelar->setGeometry(400, 260, 125, 40);
    // Not auto-default, so focusing Cancelar does not make Enter cancel.
    FBtnCancelar->setAutoDefault(false);
    connect(FBtnCancelar, &QPushButton::clicked, this, &tMsgPassword::reject);   // Esc too (QDialog)

    FBtnPassword = new QPushButton(QStringLiteral("..."), FPanel);
    FBtnPassword->setObjectName(QStringLiteral("FBtnPassword"));
    const QRect passwordBox = Ftxtpassword->geometry();
    FBtnPassword->setGeometry(passwordBox.x() + passwordBox.width() + 1, passwordBox.y(), 33, passwordBox.height());
    QFont bold = dialogFont;
    bold.setBold(true);
    FBtnPassword->setFont(bold);
    FBtnPassword->setToolTip(QStringLiteral("Ver la contraseña ..."));
    FBtnPassword->setAutoDefault(false);
    // Never takes focus, so it stays out of the tab order and clicking it leaves focus in the
    // password box.
    FBtnPassword->setFocusPolicy(Qt::NoFocus);
    connect(FBtnPassword, &QPushButton::clicked, this, &tMsgPassword::togglePassword);

    // Tab runs down the boxes in row order, then the checkbox, Aceptar and Cancelar.
    setTabOrder(Ftxtserver, Ftxtpuerto);
    setTabOrder(Ftxtpuerto, Ftxtdatabase);
    setTabOrder(Ftxtdatabase, Ftxtuser);
    setTabOrder(Ftxtuser, Ftxtpassword);
    setTabOrder(Ftxtpassword, FcheckActualizar);
    setTabOrder(FcheckActualizar, FBtnAceptar);
    setTabOrder(FBtnAceptar, FBtnCancelar);

    // Centres the dialog on the primary screen's available area; with no primary screen the
    // position is left as Qt chooses.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString tMsgPassword::settingsFilePath()
{
    // Named after the application's title ("Pagora"), not its internal name, which the main
    // window changes to "planillas" for the grid layouts when it first shows.
    return temporaryFilePath(QGuiApplication::applicationDisplayName() + QStringLiteral("_ingreso.dat"));
}

void tMsgPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show; the flag loads the file only the first time, so a re-shown
    // dialog keeps what was typed.
    if (m_loaded)
        return;
    m_loaded = true;
    loadSettings();
    Ftxtpassword->setFocus();
    Ftxtpassword->selectAll();
}

void tMsgPassword::loadSettings()
{
    // Kept so GrabarArchivo writes back to the same path.
    sFileTemp = settingsFilePath();
    QFile file(sFileTemp);
    // No file yet: the boxes stay empty.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = fileLines(file.readAll());
    QLineEdit *const boxes[] = {Ftxtserver, Ftxtpuerto, Ftxtdatabase, Ftxtuser};
    // Fills at most the first four boxes in file order; extra lines are ignored and a short file
    // leaves the later boxes empty.
    for (int i = 0; i < 4 && i < lines.size(); ++i)
        boxes[i]->setText(lines[i]);
}

void tMsgPassword::GrabarArchivo()
{
    // Empty when the dialog was never shown, so loadSettings did not run.
    if (sFileTemp.isEmpty())
        sFileTemp = settingsFilePath();
    // Removed first, so the old values are gone even when the new file cannot be opened.
    QFile::remove(sFileTemp);
    QString text;
    for (const QLineEdit *box : {Ftxtserver, Ftxtpuerto, Ftxtdatabase, Ftxtuser})
        text += box->text() + QStringLiteral("\r\n");
    QFile file(sFileTemp);
    // Remembering the boxes is a convenience: a folder we cannot write to costs nothing more.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // Written in the system encoding with no signature, which fileLines decodes through its
    // fallback branch.
    QStringEncoder encoder(QStringConverter::System);
    file.write(encoder(text));
}

QStringList tMsgPassword::request() const
{
    // The database box is sent twice, as BASEDATOS and CATALOGO; Session reads CATALOGO, and
    // compares ACTUALIZAR with "SI".
    return {
        QStringLiteral("SERVIDOR=") + Ftxtserver->text(),
        QStringLiteral("PUERTO=") + Ftxtpuerto->text(),
        QStringLiteral("BASEDATOS=") + Ftxtdatabase->text(),
        QStringLiteral("CATALOGO=") + Ftxtdatabase->text(),
        QStringLiteral("USUARIO=") + Ftxtuser->text(),
        QStringLiteral("PASSWORD=") + Ftxtpassword->text(),
        QStringLiteral("ACTUALIZAR=") + (FcheckActualizar->isChecked() ? QStringLiteral("SI") : QStringLiteral("NO")),
    };
}

void tMsgPassword::accept()
{
    // The boxes are saved on accept, before any connection is tried, so they are remembered even
    // if connecting later fails.
    GrabarArchivo();
    QDialog::accept();
}

void tMsgPassword::togglePassword()
{
    // Flips between masked and plain text; the typed text itself is not touched.
    Ftxtpassword->setEchoMode(Ftxtpassword->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                             : QLineEdit::Password);
}

bool tMsgPassword::execute(QStringList *request, QWidget *parent)
{
    // Lives on the stack and is destroyed on return, so the request is copied out before it goes.
    tMsgPassword dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A null request only reports whether the dialog was accepted.
    if (request)
        *request = dialog.request();
    return true;
}

QString requestValue(const QStringList &request, const QString &key)
{
    // The prefix includes '=', so key PUERTO does not match a line such as PUERTOX=1; matching
    // ignores case and the first match wins.
    const QString prefix = key + QLatin1Char('=');
    for (const QString &line : request)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return {};
}
