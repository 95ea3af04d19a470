#pragma once
#include <QDialog>
#include <QImage>

class QButtonGroup;
class QLabel;
class QPushButton;
class QScrollArea;

// "Cámara Web": the preview of a web camera; "Aceptar" leaves the current frame as the
// hand-over file "MiImagen1.bmp" in the temporary folder and closes with OK. "Dispositivo 1"
// and "Dispositivo 2" are the first and second video inputs. Without a camera the window says
// "Error de cámara, no es posible conectar..." and closes.
class Tfvistacamara : public QDialog {
    Q_OBJECT
public:
    explicit Tfvistacamara(QWidget *parent = nullptr);
    ~Tfvistacamara() override;

    // The file the photo dialog reads the still from.
    static QString handOverFile();

    // Selects input 0 or 1 and starts the preview; 255 releases the camera. False when the
    // device is not there or cannot be opened.
    bool selectDriver(int index);
    // "Aceptar": writes the current frame; false (with the message shown) when there is none.
    bool saveFrame();

    QButtonGroup *devices() const { return m_devices; }
    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    struct Capture;
    Capture *m_capture = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_view = nullptr;
    QButtonGroup *m_devices = nullptr;
    QPushButton *m_accept = nullptr;
    QPushButton *m_cancel = nullptr;
    QImage m_lastFrame;
    bool m_started = false;
};
