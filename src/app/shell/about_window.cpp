/*
 * Builds the about dialog: a line-patterned backdrop filling the window, with the program's name,
 * a gradient title box, a subtitle, the version and an "Aceptar" button laid out on it. Showing
 * the dialog starts a sound when multimedia support is compiled in and INTRO1.Wav exists in the
 * current directory; ending it through done stops that sound. Without that support both sound
 * methods do nothing.
 */
#include "app/shell/about_window.h"

#include "app/kit/utils/version.h"
#include "controls/gradient_caption.h"
#include "controls/lin_panel.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifdef PAGORA_HAVE_MULTIMEDIA
#include <QSoundEffect>
#include <QUrl>
#endif

namespace {
// Makes a centred Tahoma label of the given pixel size and colour, with a transparent background
// so the backdrop's lines show through.
QLabel *text(const QString &value, int pixels, bool bold, const QString &colour, QWidget *parent)
{
    auto *label = new QLabel(value, parent);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    return label;
}
} // namespace

AboutWindow::AboutWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Acerca de..."));
    setFixedSize(460, 300);
    auto *outer = new QVBoxLayout(this);
    // Zero outer margins, so the backdrop fills the whole dialog.
    outer->setContentsMargins(0, 0, 0, 0);
    backdrop = new TLinPanel(this);
    backdrop->setObjectName(QStringLiteral("backdrop"));
    backdrop->setTipoLineado(TLinPanel::tlHorizontal);
    backdrop->Distancia = 1;
    backdrop->Grueso = 1;
    backdrop->setColors(QColor(225, 225, 225), Qt::white);
    outer->addWidget(backdrop);

    auto *layout = new QVBoxLayout(backdrop);
    layout->setContentsMargins(24, 26, 24, 18);
    layout->setSpacing(6);
    layout->addWidget(text(QStringLiteral("Pagora"), 40, true, QStringLiteral("#2f5d8f"), backdrop));
    titleBox = new TRBoton(QStringLiteral("Sistema de Recursos Humanos"), backdrop);
    titleBox->setObjectName(QStringLiteral("titleBox"));
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    titleBox->setFont(titleFont);
    titleBox->setDrColor(PresetPair::AzulClaro);
    titleBox->setSelFontColor(QColor(0x2f, 0x5d, 0x8f));
    titleBox->setMinimumHeight(40);
    layout->addWidget(titleBox);
    layout->addWidget(text(QStringLiteral("Planillas, personal y control de asistencia"), 13, false,
                           QStringLiteral("#404850"), backdrop));
    layout->addStretch(1);
    layout->addWidget(text(QStringLiteral("Versión: ") + programVersion(), 13, true, QStringLiteral("#505860"), backdrop));
    auto *ok = new QPushButton(QStringLiteral("Aceptar"), backdrop);
    ok->setObjectName(QStringLiteral("btnAceptar"));
    ok->setFixedSize(100, 32);
    ok->setDefault(true);
    // accept reaches done, which stops the sound before the dialog closes.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void AboutWindow::showEvent(QShowEvent *event)
{
    // The base class runs first, then the sound starts.
    QDialog::showEvent(event);
    startSound();
}

void AboutWindow::done(int result)
{
    // accept and reject both end in done, so each of those ways of closing the dialog stops the
    // sound.
    stopSound();
    QDialog::done(result);
}

void AboutWindow::startSound()
{
#ifdef PAGORA_HAVE_MULTIMEDIA
    // The file is looked up in the process's current directory on each show; when it is missing,
    // no sound plays.
    const QString path = QDir::current().filePath(QStringLiteral("INTRO1.Wav"));
    if (!QFileInfo::exists(path))
        return;
    // The effect is created once, owned by the dialog, with its source set only then; later shows
    // reuse it.
    if (!m_sound) {
        m_sound = new QSoundEffect(this);
        m_sound->setSource(QUrl::fromLocalFile(path));
    }
    // A show while the sound is still playing does not restart it.
    if (!m_sound->isPlaying())
        m_sound->play();
#endif
}

void AboutWindow::stopSound()
{
#ifdef PAGORA_HAVE_MULTIMEDIA
    // m_sound stays null until a first show found the file.
    if (m_sound)
        m_sound->stop();
#endif
}
