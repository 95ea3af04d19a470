#pragma once
#include <QDialog>

class QPushButton;
class QWidget;

// The button dialog the selection dialogs of personnel and payroll derive from: Tahoma, a fixed
// border, the top left corner of the screen (15, 15) when shown, and the bottom panel
// `paneldialogo1` (41 high) with "Aceptar" (OK) and "Cancelar" (Cancel), 100 x 35 each, at its
// left. Stands in for the application's button dialog template until that one exists.
class ButtonDialogFrame : public QDialog {
    Q_OBJECT
public:
    explicit ButtonDialogFrame(QWidget *parent = nullptr);

    QWidget *paneldialogo1 = nullptr;
    QPushButton *btnAceptar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // Where the dialog puts its own controls (above the button panel).
    QWidget *clientArea() const { return m_client; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_client = nullptr;
};
