#pragma once
#include "payroll/data/payroll_operations.h"
#include "app/kit/dialog_window.h"

class PayrollData;
class QListWidget;
class QPushButton;

// "Seleccionar departamentos": every department in display order (orden, then name) with a
// check box, all ticked each time the dialog is shown; the names cannot be edited.
// "Seleccionar todos" and "Deseleccionar todos" tick or clear every row.
//
//   QList<PayrollOps::DepartmentRow> rows;
//   if (Tfseldepto::choose(Payroll(), this, &rows))
//       PayrollOps::generateLines(Payroll(), PayrollOps::GenerationMode::Month, rows, progress);
class Tfseldepto : public Tadibtns {
    Q_OBJECT
public:
    explicit Tfseldepto(PayrollData &payroll, QWidget *parent = nullptr);

    // Every row as the dialog holds it, with its tick (what the generators take).
    QList<PayrollOps::DepartmentRow> rows() const;
    // The DEPTOIDs of the ticked rows, in list order.
    QList<int> checkedIds() const;
    void setAllChecked(bool checked);
    // Reads the departments again, all ticked (done on every show).
    void pCargar();

    // Shows the dialog; true and the rows on OK.
    static bool choose(PayrollData &payroll, QWidget *parent, QList<PayrollOps::DepartmentRow> *rows);

    QListWidget *list() const { return m_list; }
    QPushButton *selectAllButton() const { return m_selectAll; }
    QPushButton *selectNoneButton() const { return m_selectNone; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    PayrollData &m_payroll;
    QListWidget *m_list = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_selectNone = nullptr;
};
