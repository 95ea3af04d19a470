#pragma once
#include "app/kit/child_window.h"
#include "store/dataset.h"

class QPushButton;
class QSpinBox;
class QTabWidget;
class tDBGrid7;

// "Revisión de ingresos de registros": the days of a year on which punches were loaded, with
// their counts ("fechas"), and the punches of the day chosen ("registros").
class EntryReviewWindow : public Tamdi {
    Q_OBJECT
public:
    explicit EntryReviewWindow(QWidget *parent = nullptr);
    ~EntryReviewWindow() override;

    // Reads the day list of the year in the selector.
    void reloadDays();
    // Loads the punches of the current day of the list and shows them.
    void showDayPunches();
    // "<=== Volver".
    void backToDays();

    QSpinBox *yearBox() const { return m_year; }
    QTabWidget *tabs() const { return m_tabs; }
    tDBGrid7 *daysGrid() const { return m_daysGrid; }
    tDBGrid7 *punchesGrid() const { return m_punchesGrid; }
    QPushButton *backButton() const { return m_back; }
    Dataset &days() { return m_days; }
    Dataset &punches() { return m_punches; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Dataset m_days;
    Dataset m_punches;
    QSpinBox *m_year = nullptr;
    QTabWidget *m_tabs = nullptr;
    tDBGrid7 *m_daysGrid = nullptr;
    tDBGrid7 *m_punchesGrid = nullptr;
    QPushButton *m_back = nullptr;
};
