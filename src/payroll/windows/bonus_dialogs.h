#pragma once
#include "app/kit/dialog_window.h"
#include "store/dataset.h"

class PayrollData;
class QDateEdit;
class tDBGrid7;

// "Seleccionar fechas para bono 14": the bonus period of the header. "Aceptar" saves it on
// the header; a refused save is shown and the dialog stays open.
class Tffechasbono14 : public Tadibtns {
    Q_OBJECT
public:
    explicit Tffechasbono14(PayrollData &payroll, QWidget *parent = nullptr);

    QDateEdit *fromBox() const { return m_from; }
    QDateEdit *toBox() const { return m_to; }
    void accept() override;

    // Shows the dialog; true once the period is saved.
    static bool choose(PayrollData &payroll, QWidget *parent);

private:
    PayrollData &m_payroll;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
};

// "Detalle de aguinaldo": the regular lines the aguinaldo of the current line's employee is
// taken from, with the totals of the five amounts in the footer. Read-only.
class Tfdetalleaguinaldo : public Tadia {
    Q_OBJECT
public:
    explicit Tfdetalleaguinaldo(PayrollData &payroll, QWidget *parent = nullptr);
    ~Tfdetalleaguinaldo() override;

    tDBGrid7 *grid() const { return m_grid; }
    Dataset &detail() { return m_detail; }

    static constexpr const char *layoutName = "grid_0D04919C-4915-4DFF-8E43-67F0DBF3EAEF";

private:
    Dataset m_detail;
    tDBGrid7 *m_grid = nullptr;
};
