#pragma once
#include "app/kit/dialog_window.h"

class QTreeWidget;

// "Seleccionar tipo planilla": the categories a new payroll can take, in one list "Tipos de
// Planillas"; the first ("SALARIOS") is selected and the list has the focus. A double click
// on a row chooses it.
//
//   QString category;
//   if (Tfseltipoplanilla::choose(this, &category)) PayrollOps::createPayroll(Payroll(), category);
class Tfseltipoplanilla : public Tadibtns {
    Q_OBJECT
public:
    explicit Tfseltipoplanilla(QWidget *parent = nullptr);

    // The selected row's text ("" when none is selected).
    QString category() const;
    QTreeWidget *list() const { return m_list; }

    // Selects the row of this category; the selection stays when there is none.
    void setCategory(const QString &category);

    // Shows the dialog on *category's row when it is one of the list (the first otherwise);
    // true (and the category) on OK with a row selected.
    static bool choose(QWidget *parent, QString *category);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTreeWidget *m_list = nullptr;
};
