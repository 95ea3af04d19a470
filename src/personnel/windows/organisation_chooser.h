#pragma once
#include "app/kit/dialog_window.h"
#include "store/dataset.h"

namespace OrganisationLists {
struct List;
}
class tDBGrid7;

// A single-choice dialog over departments or positions: every entry by name with the number of
// employees (former ones included) that point to it, in the program's grid with its filter
// row. Entries without employees are grey, the current row white on black. The list is read
// again, unfiltered, each time the dialog is shown; "Aceptar" is enabled only while there is a
// current row; a double click on a row accepts.
//
//   if (!m_chooser) m_chooser = new Tfseldepto2(this);
//   if (m_chooser->exec() == QDialog::Accepted) move(codes, m_chooser->chosenId());
class OrganisationChooser : public Tadibtns {
    Q_OBJECT
public:
    // The code of the current row (0 when there is none).
    int chosenId() const;
    // Reads the list again, staying on the same entry when it is still listed. Errors are shown.
    void pCargar();

    tDBGrid7 *grid() const { return m_grid; }
    Dataset &list() { return m_list; }

protected:
    OrganisationChooser(const OrganisationLists::List &list, const QString &nameTitle, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    void updateAccept();

    const OrganisationLists::List &m_def;
    Dataset m_list;
    tDBGrid7 *m_grid = nullptr;
};

// "Seleccionar departamento": DEPTOID of the chosen department.
class Tfseldepto2 : public OrganisationChooser {
    Q_OBJECT
public:
    explicit Tfseldepto2(QWidget *parent = nullptr);
};

// "Seleccionar puesto": PTOID of the chosen position.
class Tfselpuesto2 : public OrganisationChooser {
    Q_OBJECT
public:
    explicit Tfselpuesto2(QWidget *parent = nullptr);
};
