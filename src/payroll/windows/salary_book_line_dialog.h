#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// "Impresión de libro de salarios": asked for each line of a payroll while its salary-book
// lines are printed, naming the worker: print this line, skip it, or stop.
class Tfimplibro : public QDialog {
    Q_OBJECT
public:
    enum Answer { Print, Skip, Stop };

    explicit Tfimplibro(QWidget *parent = nullptr);
    void setEmployee(const QString &name);
    Answer answer() const { return m_answer; }

    QLabel *employeeLabel() const { return m_name; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *skipButton() const { return m_skip; }
    QPushButton *stopButton() const { return m_stop; }

    void reject() override;   // Esc and the close box stop, as "Cancelar" does

private:
    void finish(Answer answer);

    QLabel *m_name;
    QPushButton *m_print, *m_skip, *m_stop;
    Answer m_answer = Stop;
};
