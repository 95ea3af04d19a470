#pragma once
#include "app/kit/child_window.h"
#include "store/dataset.h"

class QLineEdit;
class QPushButton;
class tDBGrid7;

// "Reparación de fechas": selects a range of punches by their CODIGO and moves their dates by
// a number of days, all of them or none.
class DateRepairWindow : public Tamdi {
    Q_OBJECT
public:
    explicit DateRepairWindow(QWidget *parent = nullptr);
    ~DateRepairWindow() override;

    // "&Buscar".
    void pBuscar();
    // "Adelantar".
    void pAdelantar();

    QLineEdit *firstCode() const { return m_first; }
    QLineEdit *lastCode() const { return m_last; }
    QLineEdit *daysBox() const { return m_days; }
    QPushButton *searchButton() const { return m_search; }
    QPushButton *shiftButton() const { return m_shift; }
    tDBGrid7 *grid() const { return m_grid; }
    Dataset &punches() { return m_punches; }

private:
    Dataset m_punches;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_last = nullptr;
    QLineEdit *m_days = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_shift = nullptr;
    tDBGrid7 *m_grid = nullptr;
};
