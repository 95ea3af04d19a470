/*
 * A modal camera dialog. When shown, it starts the first video input and previews its frames at
 * most kPreviewRate times a second. On Aceptar it writes the latest frame as a BMP to a fixed
 * temporary file for the caller to read. Radio buttons switch between the first two inputs.
 * selectDriver is where cameras are stopped and started, and both done and the destructor call it
 * with kReleaseDriver so the camera is released however the dialog ends. Without Qt Multimedia no
 * camera starts, so showing the dialog reports an error and rejects.
 */
#include "personnel/windows/camera_window.h"

#include "app/kit/utils/temp_dir.h"
#include "controls/messages.h"

#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#ifdef PAGORA_HAVE_MULTIMEDIA
#include <QCamera>
#include <QCameraFormat>
#include <QElapsedTimer>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#endif

namespace {

const QString kNoCamera = QStringLiteral("Error de cámara, no es posible conectar...");
const QString kDeviceNotReady = QStringLiteral("El dispositivo no está preparado o no existe...");
// selectDriver takes this value to mean "stop the camera and start none".
constexpr int kReleaseDriver = 255;
constexpr float kPreviewRate = 20;   // frames per second

#ifdef PAGORA_HAVE_MULTIMEDIA
// Among the camera's formats that offer the preview's rate, the largest picture; none (the
// camera's own choice) when no format offers it.
QCameraFormat previewFormat(const QCameraDevice &device)
{
    QCameraFormat best;
    // The area is computed in qint64. For example, at the 20 fps preview rate, 1920×1080 offered
    // at 5–30 fps beats 640×480 at 30 fps, while a format offered only at 15 fps is skipped.
    const auto area = [](const QCameraFormat &f) { return qint64(f.resolution().width()) * f.resolution().height(); };
    for (const QCameraFormat &f : device.videoFormats())
        if (f.minFrameRate() <= kPreviewRate && kPreviewRate <= f.maxFrameRate() && (best.isNull() || area(f) > area(best)))
            best = f;
    return best;
}
#endif

} // namespace

// The camera and its session; nothing without Qt Multimedia (then no device is ever there).
struct Tfvistacamara::Capture {
#ifdef PAGORA_HAVE_MULTIMEDIA
    QMediaCaptureSession session;
    QVideoSink sink;
    std::unique_ptr<QCamera> camera;
    QVideoFrame latest;      // what "Aceptar" keeps
    QElapsedTimer shown;     // since the preview last changed
#endif
};

Tfvistacamara::Tfvistacamara(QWidget *parent) : QDialog(parent), m_capture(new Capture)
{
    setObjectName(QStringLiteral("fvistacamara"));
    setWindowTitle(QStringLiteral("Cámara Web"));
    resize(680, 600);
    auto *layout = new QVBoxLayout(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    m_view = new QLabel(m_scroll);
    m_view->setObjectName(QStringLiteral("JvAVICapture1"));
    m_view->setMinimumSize(320, 240);
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);

    auto *bottom = new QHBoxLayout;
    m_accept = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_accept->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    bottom->addWidget(m_accept);
    bottom->addWidget(m_cancel);
    auto *group = new QGroupBox(QStringLiteral("Camara a seleccionar"), this);
    auto *groupLayout = new QHBoxLayout(group);
    m_devices = new QButtonGroup(this);
    // Button ids 0 and 1 are used directly as indexes into QMediaDevices::videoInputs.
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(QStringLiteral("Dispositivo %1").arg(i + 1), group);
        m_devices->addButton(radio, i);
        groupLayout->addWidget(radio);
    }
    m_devices->button(0)->setChecked(true);
    bottom->addWidget(group);
    bottom->addStretch(1);
    layout->addLayout(bottom);

#ifdef PAGORA_HAVE_MULTIMEDIA
    m_capture->session.setVideoSink(&m_capture->sink);
    // The preview changes at most 20 times a second, whatever the camera sends.
    connect(&m_capture->sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        // Every frame is kept, even the ones not drawn, so Aceptar saves the newest frame. For
        // example, at 30 fps a frame arriving within 50 ms of the last drawn one is stored but not
        // shown.
        m_capture->latest = frame;
        if (m_capture->shown.isValid() && m_capture->shown.elapsed() < qint64(1000 / kPreviewRate))
            return;
        m_capture->shown.start();
        const QImage image = frame.toImage();
        if (!image.isNull())
            m_view->setPixmap(QPixmap::fromImage(image));
    });
#endif

    connect(m_accept, &QPushButton::clicked, this, [this] {
        if (saveFrame())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_devices, &QButtonGroup::idClicked, this, [this](int id) {
        if (!selectDriver(id))
            Messages::error(kDeviceNotReady, this);
    });
}

Tfvistacamara::~Tfvistacamara()
{
    // Stops the camera before m_capture, which owns it, is deleted.
    selectDriver(kReleaseDriver);
    delete m_capture;
}

QString Tfvistacamara::handOverFile()
{
    // A fixed name in the temporary folder, which the caller reads after the dialog is accepted.
    return temporaryFilePath(QStringLiteral("MiImagen1.bmp"));
}

bool Tfvistacamara::selectDriver(int index)
{
    // The last picture is cleared first, so after a failed switch there is nothing to save.
    m_lastFrame = QImage();
    m_view->clear();
#ifdef PAGORA_HAVE_MULTIMEDIA
    m_capture->latest = QVideoFrame();
    m_capture->shown.invalidate();
    if (m_capture->camera) {
        m_capture->camera->stop();
        m_capture->session.setCamera(nullptr);
        m_capture->camera.reset();
    }
    if (index == kReleaseDriver)
        return true;
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    // An id with no matching input fails, for example the second button when only one camera
    // exists.
    if (index < 0 || index >= inputs.size())
        return false;
    m_capture->camera = std::make_unique<QCamera>(inputs.at(index));
    // When no format offers the preview rate, the camera keeps its own choice.
    if (const QCameraFormat format = previewFormat(inputs.at(index)); !format.isNull())
        m_capture->camera->setCameraFormat(format);
    m_capture->session.setCamera(m_capture->camera.get());
    m_capture->camera->start();
    // If the camera reports an error right after starting, it is detached and dropped, and false
    // is returned.
    if (m_capture->camera->error() != QCamera::NoError) {
        m_capture->session.setCamera(nullptr);
        m_capture->camera.reset();
        return false;
    }
    return true;
#else
    // Without Qt Multimedia, only a release succeeds.
    return index == kReleaseDriver;
#endif
}

void Tfvistacamara::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Back to the first button each time the dialog opens, to match selectDriver(0) below.
    m_devices->button(0)->setChecked(true);
    // After the window is up, as the message box needs a shown parent.
    QTimer::singleShot(0, this, [this] {
        // The dialog may already have been closed by the time the queued call runs.
        if (!isVisible())
            return;
        if (!selectDriver(0)) {
            Messages::error(kNoCamera, this);
            reject();
        }
    });
}

bool Tfvistacamara::saveFrame()
{
    const QString file = handOverFile();
    // The old file is removed first, so a failed save leaves no earlier picture for the caller to
    // pick up.
    if (QFile::exists(file))
        QFile::remove(file);
#ifdef PAGORA_HAVE_MULTIMEDIA
    if (m_capture->latest.isValid())
        m_lastFrame = m_capture->latest.toImage();
#endif
    // With no frame received yet, or a failed BMP write, the error is shown and the dialog stays
    // open.
    if (m_lastFrame.isNull() || !m_lastFrame.save(file, "BMP")) {
        Messages::error(kDeviceNotReady, this);
        return false;
    }
    return true;
}

void Tfvistacamara::done(int result)
{
    // Every way of closing, whether accept, reject or Escape, passes through done, so the camera
    // stops before the dialog hides.
    selectDriver(kReleaseDriver);
    QDialog::done(result);
}
