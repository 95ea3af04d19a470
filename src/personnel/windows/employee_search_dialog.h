#pragma once
#include "app/kit/dialog_window.h"
#include "store/dataset.h"
#include "store/employee_pay.h"

class QCheckBox;
class QPushButton;
class tDBGrid7;

// The employee search dialog: employees with their position and department, by name, only
// the active ones while "VER SOLO ACTIVOS" is ticked (only former ones while it is clear).
// Former employees are drawn grey, the current row navy. "Aceptar" needs a current row; a
// double click on a row closes with OK. The list is read when the dialog is created and again
// by "Refrescar", a change of the check box, or on showing after this program saved or deleted
// employees, so a caller keeps one dialog between uses:
//
//   if (!m_search) m_search = new Tfpersbuscar2(this);
//   if (m_search->exec() == QDialog::Accepted) addReceipt(m_search->selected().codemp);
//
// Reads through Datos1's connection.
class Tfpersbuscar2 : public Tadibtns {
    Q_OBJECT
public:
    explicit Tfpersbuscar2(QWidget *parent = nullptr);
    ~Tfpersbuscar2() override;

    // The pay values of the current row's employee (code 0 when the list is empty).
    EmployeePay selected() const;

    // Reads the list again ("Refrescar"); the current row stays on the same employee when it
    // is still listed. Errors are shown.
    void pRefrescar();

    QCheckBox *onlyActiveBox() const { return m_onlyActive; }
    QPushButton *refreshButton() const { return m_refresh; }
    tDBGrid7 *grid() const { return m_grid; }
    Dataset &list() { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateAccept();

    Dataset m_list;
    tDBGrid7 *m_grid = nullptr;
    QCheckBox *m_onlyActive = nullptr;
    QPushButton *m_refresh = nullptr;
    bool m_stale = false;
};
