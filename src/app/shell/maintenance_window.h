#pragma once
// Tfactualizaciones: the maintenance window "Actualizaciones varias", and the hook of its button 7.
#include "app/kit/child_window.h"

#include <QList>
#include <functional>

class QProgressBar;
class QPushButton;
class Tfactualizaciones;

// What button 7 ("Actualizar todas las planillas de un año, al nuevo formato 2.1") does;
// the payroll module sets it when it registers its windows. Until then the button is off.
using PayrollYearUpdate = std::function<void(Tfactualizaciones &window)>;
void setPayrollYearUpdate(PayrollYearUpdate update);
const PayrollYearUpdate &payrollYearUpdate();

// "Actualizaciones varias": nine one-off repairs of the company database, with a progress
// bar at the bottom that shows only while one runs.
class Tfactualizaciones : public Tamdi {
    Q_OBJECT
public:
    explicit Tfactualizaciones(QWidget *parent = nullptr);

    QList<QPushButton *> buttons;   // Button1 ... Button9, in order
    QProgressBar *ProgressBar1;

    // For the long repairs: shows the bar at 0 of `maximum`, moves it on (repainting), hides it.
    void startProgress(int maximum);
    void stepProgress();
    void endProgress();

    // The buttons' handlers (errors shown, never thrown).
    void changeColumn(int button);   // buttons 1 to 6
    void updatePayrollYear();        // button 7
    void numberFolios();             // button 8
    void updateTo2019();             // button 9

private:
    QPushButton *addButton(int number, const QString &caption);
};
