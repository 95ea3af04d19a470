#pragma once
#include "personnel/windows/camera_window.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QLabel;
class QPushButton;
class QSlider;

// The red portrait frame over the working picture: dragged with the left button, kept inside
// the working panel; the dialog cuts when the button is released.
class CaptureFrame : public QWidget {
    Q_OBJECT
public:
    explicit CaptureFrame(QWidget *parent);

signals:
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_dragging = false;
    QPoint m_grabbed;   // where the frame was grabbed, in its own coordinates
};

// "Carga de imagenes desde archivo": a picture from a file or the web camera, drawn into the
// 400 × 400 working picture at the zoom of the track bar (10 to 100 %, centred, aspect kept)
// and cut through the 200 × 300 frame into the 204 × 304 preview, which is the result.
// Zoom, drag and cut do nothing until a picture is loaded.
class Tfcaptura : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWorkingSize = 400;
    static constexpr int kWorkingPanel = 411;
    static constexpr QSize kFrameSize{200, 300};
    static constexpr QPoint kFrameStart{94, 49};
    static constexpr QSize kPreviewPanel{204, 304};

    explicit Tfcaptura(QWidget *parent = nullptr);
    ~Tfcaptura() override;

    // "Abrir imagen desde archivo": asks for a file; cancelled, nothing happens.
    void pAbrirArchivo();
    // "Capturar desde Cámara": the camera window; on OK the still it left behind.
    void pCapturarCamara();
    // Loads a picture as the source, at zoom 100, and cuts. A file that cannot be read throws
    // UserError and leaves both pictures cleared.
    void loadPicture(const QString &path);
    // The track bar's value; draws and cuts.
    void setZoom(int zoom);
    // Moves the frame as a drag would, within the panel's limits.
    void moveFrameTo(const QPoint &topLeft);
    void pCortar();

    // The cut-out (null until a picture was loaded and cut).
    QImage preview() const { return m_preview; }
    QImage workingPicture() const { return m_working; }
    // Where the source picture was last drawn on the working picture.
    QRect drawnRect() const { return m_drawn; }
    bool isPictureLoaded() const { return bimgcharged; }
    double kw() const { return m_kw; }
    double kh() const { return m_kh; }

    QSlider *zoomBar() const { return m_zoom; }
    QWidget *workingPanel() const { return m_panel; }
    CaptureFrame *cutFrame() const { return m_frame; }
    QLabel *previewLabel() const { return m_previewLabel; }
    QPushButton *openButton() const { return m_open; }
    QPushButton *cameraButton() const { return m_camera; }
    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *cancelButton() const { return m_cancel; }
    Tfvistacamara *cameraWindow() const { return m_cameraWindow; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void clearPictures();
    void drawAtZoom(int zoom);
    void takeSource(const QImage &image);

    QImage ImagenOriginal;
    double m_kw = 1, m_kh = 1;
    bool bimgcharged = false;
    QImage m_working;
    QImage m_preview;
    QRect m_drawn;
    QSlider *m_zoom = nullptr;
    QWidget *m_panel = nullptr;
    QLabel *m_workingLabel = nullptr;
    CaptureFrame *m_frame = nullptr;
    QLabel *m_previewLabel = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_camera = nullptr;
    QPushButton *m_accept = nullptr;
    QPushButton *m_cancel = nullptr;
    QPointer<Tfvistacamara> m_cameraWindow;
};
