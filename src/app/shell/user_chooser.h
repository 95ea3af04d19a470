#pragma once
#include "app/kit/dialog_window.h"
#include "store/dataset.h"

class QCheckBox;
class QPushButton;
class tDBGrid7;

// Tfselusuarios, "Seleccionar usuarios": the program's users (never the Programador ones), active or
// inactive as "VER SOLO ACTIVOS" says, by name. OK (or a double click on a row) chooses the
// current row.
class Tfselusuarios : public Tadibtns {
    Q_OBJECT
public:
    explicit Tfselusuarios(QWidget *parent = nullptr);

    // Programador, CODEMP, Nombre, Activo of emp where Programador = 0 and Activo = :activo,
    // with the calculated sactivo ("ACTIVO" / "INACTIVO").
    Dataset query;
    tDBGrid7 *grid;
    QCheckBox *chkSoloActivos;
    QPushButton *btnRecargar;

    // The chosen user's code (the current row's CODEMP); empty when the list is empty.
    QString chosenCode() const;
    // Reopens the query with its parameter as it stands.
    void reload();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onlyActiveToggled(bool on);
};
