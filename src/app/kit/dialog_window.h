#pragma once
#include <QDialog>

class QPushButton;
class QWidget;

// Places a dialog over the middle of the window that opened it (its parent's window), or of the
// screen when it has none shown; always whole on that screen.
void centreOnOwner(QWidget *dialog);

// Tadia: base of the program's dialogs: fixed border, Tahoma, centred on the window that opens
// it each time it shows.
class Tadia : public QDialog {
    Q_OBJECT
public:
    explicit Tadia(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};

// A dialog with "Aceptar" (accepts) and "Cancelar" (rejects) at the left of the bottom
// panel `paneldialogo1`. Derived dialogs put their controls into clientArea().
class Tadibtns : public Tadia {
    Q_OBJECT
public:
    explicit Tadibtns(QWidget *parent = nullptr);

    QWidget *paneldialogo1;
    QPushButton *btnAceptar;
    QPushButton *btnCancelar;

    QWidget *clientArea() const { return m_client; }

private:
    QWidget *m_client;
};
