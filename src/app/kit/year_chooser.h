#pragma once
#include "app/kit/dialog_window.h"

#include <QDate>

class QListWidget;

// Tfselanio2, "Seleccionar año": a list of the current year and the five before, newest first, filled
// each time the dialog shows, with the caller's year selected when the list has it (setYear),
// else the first. The caller reads selectedYear().
class Tfselanio2 : public Tadibtns {
    Q_OBJECT
public:
    explicit Tfselanio2(QWidget *parent = nullptr);

    QListWidget *lista;

    // The day the list is built for; an invalid date (the default) means today.
    void setToday(const QDate &today) { m_today = today; }
    // The year to select when the list shows; 0 (the default) selects the newest.
    void setYear(int year) { m_year = year; }
    void fill();
    // The selected year, or 0 when none is selected.
    int selectedYear() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QDate m_today;
    int m_year = 0;
};
