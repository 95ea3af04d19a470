/*
 * Lets the user take a portrait from an image file or from the camera window, then crop it. A
 * loaded source is drawn centred into a white 400 × 400 working image at the slider's zoom, with
 * its aspect ratio kept. The draggable CaptureFrame above it chooses the area to cut, and the cut
 * is stretched into the preview image that preview() returns. Data goes from loadPicture to
 * takeSource, which sets the aspect factors, then to drawAtZoom and pCortar. Zoom changes and
 * frame releases run drawAtZoom and pCortar again. bimgcharged blocks zooming and cutting until a
 * source is loaded, and showEvent resets all of this each time the dialog is shown.
 */
#include "personnel/windows/photo_capture_dialog.h"

#include "controls/messages.h"
#include "personnel/windows/camera_window.h"
#include "store/file_errors.h"
#include "store/user_error.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The file dialog's filter: JPEG, bitmap, or all three of those types plus PNG.
const QString kFilter = QStringLiteral("Imágenes JPEG (*.jpg *.jpeg);;Mapas de bits (*.bmp);;Todas las imágenes (*.jpg *.jpeg *.bmp *.png)");

} // namespace

// ---------------------------------------------------------------------------------------------
// The frame

CaptureFrame::CaptureFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Shape1"));
    setCursor(Qt::SizeAllCursor);
    // Keeps the frame receiving mouse events, so it can be dragged even though it lies over the
    // working label.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void CaptureFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QPen pen(Qt::red, 3);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A 3-pixel pen is centred on the path, so insetting by 1.5 and shrinking by 3 keeps the whole
    // stroke inside the widget. For a 200-wide frame the left and right edges fall at 1.5 and
    // 198.5.
    p.drawRect(QRectF(1.5, 1.5, width() - 3, height() - 3));
}

void CaptureFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // The grab point is stored in the frame's own coordinates. While the frame follows the cursor,
    // this point stays under it.
    m_grabbed = event->position().toPoint();
}

void CaptureFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // The move goes through the dialog so its clamping applies. The shift is how far the cursor
    // has moved from the grab point, so adding it to pos() keeps the grab point under the cursor.
    // Outside a Tfcaptura the frame does not move.
    auto *dialog = qobject_cast<Tfcaptura *>(window());
    const QPoint shift = event->position().toPoint() - m_grabbed;
    if (dialog)
        dialog->moveFrameTo(pos() + shift);
}

void CaptureFrame::mouseReleaseEvent(QMouseEvent *event)
{
    // Releases of other buttons, and releases without a left press on the frame, are ignored. Each
    // drag therefore emits released once, and that signal makes the dialog cut.
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    emit released();
}

// ---------------------------------------------------------------------------------------------
// The dialog

Tfcaptura::Tfcaptura(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fcaptura"));
    setWindowTitle(QStringLiteral("Carga de imagenes desde archivo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QGridLayout(this);
    // The dialog takes the layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new QLabel(QStringLiteral("Zoom:"), this));
    zoomRow->addWidget(new QLabel(QStringLiteral("-"), this));
    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setObjectName(QStringLiteral("TrackBar1"));
    // Zoom runs from 10 to 100 percent in steps of 5. Arrow keys, page keys and ticks all move by
    // 5.
    m_zoom->setRange(10, 100);
    m_zoom->setTickInterval(5);
    m_zoom->setSingleStep(5);
    m_zoom->setPageStep(5);
    m_zoom->setTickPosition(QSlider::TicksBothSides);
    m_zoom->setValue(100);
    m_zoom->setToolTip(QStringLiteral("Zoom"));
    zoomRow->addWidget(m_zoom, 1);
    zoomRow->addWidget(new QLabel(QStringLiteral("+"), this));
    layout->addLayout(zoomRow, 0, 0);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    // The panel is 411 square, a little larger than the 400 × 400 working label. moveFrameTo
    // clamps the frame against the panel's size, not the label's.
    m_panel->setFixedSize(kWorkingPanel, kWorkingPanel);
    m_panel->setAutoFillBackground(true);
    m_workingLabel = new QLabel(m_panel);
    m_workingLabel->setObjectName(QStringLiteral("Image1"));
    m_workingLabel->setGeometry(0, 0, kWorkingSize, kWorkingSize);
    m_frame = new CaptureFrame(m_panel);
    m_frame->setGeometry(QRect(kFrameStart, kFrameSize));
    // The frame is added after the label as a sibling. Raising it makes it paint and take clicks
    // above the label.
    m_frame->raise();
    layout->addWidget(m_panel, 1, 0);

    auto *right = new QVBoxLayout;
    auto *title = new QLabel(QStringLiteral("VISTA PRELIMINAR"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    right->addWidget(title);
    auto *previewPanel = new QFrame(this);
    previewPanel->setObjectName(QStringLiteral("Panel2"));
    previewPanel->setFixedSize(kPreviewPanel);
    previewPanel->setFrameShape(QFrame::Box);
    m_previewLabel = new QLabel(previewPanel);
    m_previewLabel->setObjectName(QStringLiteral("Image2"));
    // The label is inset 2 pixels in the boxed panel and is the size of the cut frame. With scaled
    // contents, the 204 × 304 preview image is shown shrunk into 200 × 300.
    m_previewLabel->setGeometry(2, 2, kFrameSize.width(), kFrameSize.height());
    m_previewLabel->setScaledContents(true);
    right->addWidget(previewPanel);
    right->addStretch(1);
    m_open = new QPushButton(QStringLiteral("Abrir imagen desde archivo"), this);
    m_camera = new QPushButton(QStringLiteral("Capturar desde Cámara"), this);
    m_accept = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    for (QPushButton *b : {m_open, m_camera, m_accept, m_cancel}) {
        // No button becomes the default just because it has focus, so Enter does not press
        // whichever button was last focused.
        b->setAutoDefault(false);
        right->addWidget(b);
    }
    layout->addLayout(right, 0, 1, 2, 1);

    // The slider passes its own value, so setZoom's first check matches and it goes straight on to
    // drawing.
    connect(m_zoom, &QSlider::valueChanged, this, [this](int z) { setZoom(z); });
    connect(m_frame, &CaptureFrame::released, this, &Tfcaptura::pCortar);
    // Opening a file and capturing from the camera can throw, for example UserError for an
    // unreadable image. Those calls therefore run inside Messages::guard, with this dialog as
    // parent.
    connect(m_open, &QPushButton::clicked, this, [this] { Messages::guard([this] { pAbrirArchivo(); }, this); });
    connect(m_camera, &QPushButton::clicked, this, [this] { Messages::guard([this] { pCapturarCamara(); }, this); });
    connect(m_accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    clearPictures();
}

Tfcaptura::~Tfcaptura() = default;

void Tfcaptura::showEvent(QShowEvent *event)
{
    // Every showing starts afresh: nothing loaded, zoom 100, the frame where it starts.
    bimgcharged = false;
    ImagenOriginal = QImage();
    {
        // The blocker stops valueChanged from reaching setZoom while the slider is reset. It is
        // released at the end of this inner scope.
        const QSignalBlocker quiet(m_zoom);
        m_zoom->setValue(100);
    }
    m_frame->move(kFrameStart);
    clearPictures();
    QDialog::showEvent(event);
    // Centres the dialog on its screen's available area once the base class has shown it.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tfcaptura::clearPictures()
{
    m_working = QImage();
    m_preview = QImage();
    m_drawn = QRect();
    m_workingLabel->clear();
    m_previewLabel->clear();
}

void Tfcaptura::pAbrirArchivo()
{
    const QString path = Messages::service().openFileName(this, QStringLiteral("Abrir imagen"), QString(), kFilter);
    if (path.isEmpty())
        return;
    // The wait cursor is restored on both paths: before an exception is rethrown to the guard, and
    // after a normal load.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        loadPicture(path);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void Tfcaptura::pCapturarCamara()
{
    // The camera window is created on first use and then reused. The QPointer makes a new one if
    // the old window was destroyed.
    if (!m_cameraWindow)
        m_cameraWindow = new Tfvistacamara(this);
    if (m_cameraWindow->exec() != QDialog::Accepted)
        return;
    // The camera window hands its still over as a file, which is loaded like any other.
    loadPicture(Tfvistacamara::handOverFile());
}

void Tfcaptura::loadPicture(const QString &path)
{
    {
        // Resets the zoom without its signal, so the previous source is not redrawn before the new
        // one is read.
        const QSignalBlocker quiet(m_zoom);
        m_zoom->setValue(100);
    }
    // Clearing comes before reading, so a read failure leaves both pictures empty and nothing
    // marked as loaded.
    clearPictures();
    bimgcharged = false;
    QImageReader reader(path);
    // Applies the orientation stored in the file, so photos taken with the camera turned come out
    // upright.
    reader.setAutoTransform(true);
    // A phone's full-size photograph is larger than an image may be in memory; the stored
    // picture is a small cut-out, so it is read at a size that fits.
    constexpr double largestPixels = 24e6;
    // For example, 6000 × 5000 is 30e6 pixels, above 24e6. The scale is sqrt(0.8) ≈ 0.8944, giving
    // a read size of 5366 × 4472, about 23.99e6 pixels. std::max keeps each side at least 1. If
    // the reader cannot tell the size, the image is read at full size.
    if (const QSize size = reader.size(); size.isValid() && double(size.width()) * size.height() > largestPixels) {
        const double scale = std::sqrt(largestPixels / (double(size.width()) * size.height()));
        reader.setScaledSize(QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale))));
    }
    const QImage image = reader.read();
    // If the file exists and can be read, the message says the format cannot be read. Otherwise it
    // gives unreadableReason(path). The reader's own error text goes to UserError as a second
    // argument.
    if (image.isNull())
        throw UserError(QStringLiteral("No es posible leer la imagen «%1»: %2")
                            .arg(QFileInfo(path).fileName(),
                                 QFileInfo(path).isFile() && QFileInfo(path).isReadable()
                                     ? QStringLiteral("no es una imagen que el programa pueda leer.")
                                     : unreadableReason(path)),
                        reader.errorString());
    takeSource(image);
}

void Tfcaptura::takeSource(const QImage &image)
{
    ImagenOriginal = image;
    const double width = image.width();
    const double height = image.height();
    // The longer side gets factor 1 and the shorter side gets the ratio. An 800 × 600 image gives
    // kw 1 and kh 0.75. A square, or a taller image, takes the else branch with kh 1.
    if (height < width) {
        m_kw = 1;
        m_kh = height / width;
    } else {
        m_kh = 1;
        m_kw = width / height;
    }
    bimgcharged = true;
    // Draws at 100 to match the slider, which loadPicture has just reset, then cuts through the
    // frame's current position.
    drawAtZoom(100);
    pCortar();
}

void Tfcaptura::setZoom(int zoom)
{
    // Called with a value other than the slider's, setZoom only moves the slider. The slider's
    // signal calls back with an equal value, so the drawing happens once.
    if (m_zoom->value() != zoom) {
        m_zoom->setValue(zoom);   // comes back here through the track bar's signal
        return;
    }
    if (!bimgcharged)
        return;
    drawAtZoom(zoom);
    pCortar();
}

void Tfcaptura::drawAtZoom(int zoom)
{
    if (!bimgcharged)
        return;
    // At zoom 50, an 800 × 600 source gives w = int(400 × 0.5 × 1) = 200 and h = int(400 × 0.5 ×
    // 0.75) = 150. It is placed at left 100, top 125, so it is centred.
    const int w = int(kWorkingSize * zoom / 100.0 * m_kw);
    const int h = int(kWorkingSize * zoom / 100.0 * m_kh);
    const int left = (kWorkingSize - w) / 2;
    const int top = (kWorkingSize - h) / 2;
    // A new white canvas on every draw, so the area around a zoomed-out picture is white.
    m_working = QImage(kWorkingSize, kWorkingSize, QImage::Format_RGB32);
    m_working.fill(Qt::white);
    QPainter p(&m_working);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    m_drawn = QRect(left, top, w, h);
    p.drawImage(m_drawn, ImagenOriginal);
    p.end();
    m_workingLabel->setPixmap(QPixmap::fromImage(m_working));
}

void Tfcaptura::moveFrameTo(const QPoint &topLeft)
{
    // The frame is kept within the panel. For the 200 × 300 frame in the 411 panel, left ranges
    // from 0 to 211 and top from 0 to 111.
    const int left = std::clamp(topLeft.x(), 0, m_panel->width() - m_frame->width());
    const int top = std::clamp(topLeft.y(), 0, m_panel->height() - m_frame->height());
    m_frame->move(left, top);
}

void Tfcaptura::pCortar()
{
    if (!bimgcharged)
        return;
    // The working label sits at 0,0 in the panel, so the frame's geometry is also its position in
    // working-image pixels.
    const QRect cut = m_frame->geometry();
    QImage result(kPreviewPanel, QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter p(&result);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The 200 × 300 cut is stretched onto a white 204 × 304 image with smooth scaling.
    p.drawImage(QRect(QPoint(0, 0), kPreviewPanel), m_working, cut);
    p.end();
    // This image is the dialog's result, read through preview() after the dialog is accepted.
    m_preview = result;
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview));
}
