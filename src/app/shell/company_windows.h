#pragma once
#include "app/kit/record_window.h"

class QLineEdit;

// Tfdatos, "Datos Empresa": the company row of Datos (Datos1->Dat), edited, saved, cancelled and
// refreshed; never added nor deleted. Reopens Dat each time it shows.
class Tfdatos : public Tamdibarra {
    Q_OBJECT
public:
    explicit Tfdatos(QWidget *parent = nullptr);

    QLineEdit *edRazonSocial;
    QLineEdit *edDireccion;
    QLineEdit *edTelefonos;
    QLineEdit *edNombrePatrono;
    QLineEdit *edNumeroPatronal;
    QLineEdit *edDireccionPatrono;
    QLineEdit *edApPostal;
    QLineEdit *edNit;

protected:
    void showEvent(QShowEvent *event) override;
};

// "Configuraciones varias": the salary book settings of the company row.
class Tfconfigvarias : public Tamdibarra {
    Q_OBJECT
public:
    explicit Tfconfigvarias(QWidget *parent = nullptr);

    QLineEdit *edAltoLinea;
    QLineEdit *edNumeroLineas;

protected:
    void showEvent(QShowEvent *event) override;
};

// Both windows: the company row cannot be added from them, so with no row they stay empty
// and their boxes stay off.
void followCompanyRow(Tamdibarra *window);
