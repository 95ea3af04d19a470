#pragma once
#include "app/kit/record_window.h"
#include "personnel/windows/organisation_chooser.h"
#include "personnel/windows/organisation_reorder_dialog.h"
#include "store/dataset.h"

#include <QList>
#include <QPointer>

namespace OrganisationLists {
struct List;
}
class QLabel;
class QPushButton;
class QToolButton;
class tDBGrid7;

// A maintenance window of one hand-ordered list (departments or positions): at the left the
// editable grid of the shared dataset, driven by the record toolbar and its rules (rights,
// defaults, deletion guards), with "Reordenar" on the toolbar; at the right (370 wide) the
// employees of the current entry, former ones first and grey, several rows selectable, with a
// count line ("3 empleados ...") and a button that moves the selected employees (or the current
// one, when fewer than two are selected) to an entry chosen in the list's chooser. Moving staff
// is editing employees: it asks right 15 first.
class OrganisationWindow : public Tamdibarra {
    Q_OBJECT
public:
    // "Reordenar": a pending edit is saved first; after the dialog the dataset is read again.
    void pReordenar();
    // The transfer / change-of-position button.
    void pTrasladar();
    // Reads the employees of the current entry again.
    void pActualizarEmpleados();
    // The codes the transfer would move now.
    QList<int> employeesToMove() const;

    tDBGrid7 *grid() const { return m_grid; }
    tDBGrid7 *employeesGrid() const { return m_employeesGrid; }
    Dataset &employees() { return m_employees; }
    QLabel *countLine() const { return m_count; }
    QPushButton *transferButton() const { return m_transfer; }
    QToolButton *reorderButton() const { return m_reorder; }
    OrganisationChooser *chooser() const { return m_chooser; }
    OrganisationReorderDialog *reorderDialog() const { return m_reorderDialog; }

protected:
    struct Texts {
        QString caption;
        QString entryWord;        // "el departamento", "el puesto": what "Eliminar" names
        QString listTitle;        // above the employees
        QString transferCaption;
        QString employeesSql;     // one parameter, :id
        QList<QPair<QString, QString>> employeeColumns;   // field, title
    };
    OrganisationWindow(const OrganisationLists::List &list, Dataset &dataset, const Texts &texts, QWidget *parent);
    ~OrganisationWindow() override;
    void showEvent(QShowEvent *event) override;
    QString deleteQuestion() const override;
    // The list's chooser and reorder dialog, created on first use with this window as parent.
    virtual OrganisationChooser *createChooser() = 0;
    virtual OrganisationReorderDialog *createReorderDialog() = 0;

private:
    void followCurrentEntry();
    int currentEntry() const;

    const OrganisationLists::List &m_def;
    Dataset &m_dataset;
    QString m_entryWord;
    Dataset m_employees;
    int m_shownEntry = -1;
    tDBGrid7 *m_grid = nullptr;
    tDBGrid7 *m_employeesGrid = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_transfer = nullptr;
    QToolButton *m_reorder = nullptr;
    QPointer<OrganisationChooser> m_chooser;
    QPointer<OrganisationReorderDialog> m_reorderDialog;
};

// "Departamentos": Datos1's Deptos, the employees of the current department.
class Tfdeptos : public OrganisationWindow {
    Q_OBJECT
public:
    explicit Tfdeptos(QWidget *parent = nullptr);

protected:
    OrganisationChooser *createChooser() override;
    OrganisationReorderDialog *createReorderDialog() override;
};

// "Puestos": Datos1's Pts, the employees in the current position.
class Tfpuestos : public OrganisationWindow {
    Q_OBJECT
public:
    explicit Tfpuestos(QWidget *parent = nullptr);

protected:
    OrganisationChooser *createChooser() override;
    OrganisationReorderDialog *createReorderDialog() override;
};
