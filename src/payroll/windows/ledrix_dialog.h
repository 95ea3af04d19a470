#pragma once
#include "app/kit/dialog_window.h"

#include <QHash>

class QLineEdit;
class QPushButton;
class Tdsis;

// "Configuración de Ledrix": the accounting link's settings (sis_config), one box per column,
// the account and password masked. "Probar Conexión" tries them as typed; "Grabar datos" and
// "Cancelar" save or drop the pending edit and leave the dialog open. Showing it opens the
// settings; a database without them refuses with the server's error.
class Tfconfigledrix : public Tadia {
    Q_OBJECT
public:
    explicit Tfconfigledrix(Tdsis &link, QWidget *parent = nullptr);

    QLineEdit *box(const QString &column) const { return m_boxes.value(column); }
    QPushButton *testButton() const { return m_test; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    void pProbarConexion();
    void pGrabar();
    void pCancelar();

    // Opens the settings and shows the dialog modally (errors shown).
    static void open(Tdsis &link, QWidget *parent);

private:
    Tdsis &m_link;
    QHash<QString, QLineEdit *> m_boxes;
    QPushButton *m_test = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};
