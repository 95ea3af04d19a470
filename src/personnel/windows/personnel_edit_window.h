#pragma once
#include "app/kit/record_window.h"
#include "store/dataset.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class QToolButton;
class tDBGrid7;
class Tfseldepto2;
class Tfselpuesto2;

// "Lista de edición de personal": every current (or former) employee in one editable grid,
// with the payroll lines of the current one in a year, the salary-book commands, and the
// changes of department, position and nationality. The list's own rules (save steps, add
// refusal, right 15, deletion guard) live in PersonnelEditList.
class Tfperedit1 : public Tamdibarra {
    Q_OBJECT
public:
    explicit Tfperedit1(QWidget *parent = nullptr);
    ~Tfperedit1() override;

    Dataset qpers;     // the employee list
    Dataset qlineas;   // payroll lines of the current employee in the spinner's year

    tDBGrid7 *grid() const { return m_grid; }
    tDBGrid7 *linesGrid() const { return m_linesGrid; }
    QSpinBox *yearSpin() const { return m_year; }
    QCheckBox *activeOnlyBox() const { return m_activeOnly; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *positionLabel() const { return m_position; }
    QToolButton *toolButton(const QString &text) const;
    QAction *nationalityAction() const { return m_nationality; }

    // ---- commands (refusals throw UserError) ----
    void pUbicarFicha();
    void pNacionalidadLote();
    void pEncabezado();
    void pActualizar();                // numbering of the current employee's year
    void pLibro(bool withHeader);      // "Libro" / "Libro Full"
    void pLinea();                     // the current payroll line at its row
    void pSelMeses();                  // the chosen months at their rows
    void pDepto();
    void pPuesto();
    void pCargarLineas();

protected:
    void showEvent(QShowEvent *event) override;
    QString deleteQuestion() const override;

private:
    QToolButton *addCommand(const QString &text, const QString &hint, const std::function<void()> &handler);
    void run(const std::function<void()> &handler);
    void requireEmployee() const;
    void followEmployee();
    int currentEmployee() const;

    tDBGrid7 *m_grid = nullptr;
    tDBGrid7 *m_linesGrid = nullptr;
    QSpinBox *m_year = nullptr;
    QCheckBox *m_activeOnly = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_position = nullptr;
    QAction *m_nationality = nullptr;
    QList<QToolButton *> m_commands;
    Tfseldepto2 *m_deptChooser = nullptr;
    Tfselpuesto2 *m_positionChooser = nullptr;
    bool m_opened = false;
};
