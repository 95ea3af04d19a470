#pragma once
#include "app/kit/dialog_window.h"
#include "store/dataset.h"

class PayrollData;
class QSpinBox;
class tDBGrid7;

// "Seleccionar planilla": the payrolls of one year (the spin box, this year at first), newest
// first, with their state: "EN EDICION" drawn yellow, "HISTORICA" plain; the current row navy.
// Changing the year reads the list again. A double click on a row closes with OK; "Aceptar"
// needs a row.
//
//   if (const int idpla = Tfselplanilla::choose(Payroll(), this)) PayrollOps::loadPayroll(Payroll(), idpla);
class Tfselplanilla : public Tadibtns {
    Q_OBJECT
public:
    explicit Tfselplanilla(PayrollData &payroll, QWidget *parent = nullptr);
    ~Tfselplanilla() override;

    int year() const;
    void setYear(int year);
    // IDPLA of the current row, 0 when the list is empty.
    int selectedPayrollId() const;

    // Shows the dialog; the chosen payroll's number on OK, otherwise 0.
    static int choose(PayrollData &payroll, QWidget *parent = nullptr);

    QSpinBox *yearBox() const { return m_year; }
    tDBGrid7 *grid() const { return m_grid; }
    Dataset &list() { return m_list; }

private:
    void requery();
    void updateAccept();

    PayrollData &m_payroll;
    Dataset m_list;
    QSpinBox *m_year = nullptr;
    tDBGrid7 *m_grid = nullptr;
};
