#pragma once
#include "app/kit/child_window.h"
#include "store/dataset.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class tDBGrid7;

// "Reportes de marcaje": the punches of a month as a grid, one line per punch with its hour in
// the column of its day and the minutes since the start time, inside a window of the day,
// filtered by department and by the beginning of the name; printed as the report "marcaje1".
class AttendanceReportWindow : public Tamdi {
    Q_OBJECT
public:
    explicit AttendanceReportWindow(QWidget *parent = nullptr);
    ~AttendanceReportWindow() override;

    // "Recargar".
    void pRecargar();
    // "Reporte".
    void pReporte();
    // "Copiar".
    void pCopiar();
    // The department list changed its item, or the name box its text.
    void pAplicarFiltros();
    // Reads the department list again.
    void loadDepartments();

    QString filterText() const { return m_month.filter(); }
    bool isFiltering() const { return m_month.isFiltered(); }

    QSpinBox *yearBox() const { return m_year; }
    QSpinBox *monthBox() const { return m_monthBox; }
    QLineEdit *startBox() const { return m_start; }
    QLineEdit *endBox() const { return m_end; }
    QLineEdit *referenceBox() const { return m_reference; }
    QComboBox *departmentBox() const { return m_department; }
    QLineEdit *nameBox() const { return m_name; }
    QPushButton *reloadButton() const { return m_reload; }
    QPushButton *reportButton() const { return m_report; }
    QPushButton *copyButton() const { return m_copy; }
    QLabel *filterLabel() const { return m_filterLabel; }
    tDBGrid7 *grid() const { return m_grid; }
    Dataset &month() { return m_month; }
    // The grid column of a day (1 ... 31).
    int dayColumn(int day) const;

    static QColor weekendColor() { return QColor(241, 241, 241); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void shadeWeekends();
    QString departmentFilter() const;

    Dataset m_month;
    bool m_loaded = false;
    bool m_shownOnce = false;
    QSpinBox *m_year = nullptr;
    QSpinBox *m_monthBox = nullptr;
    QLineEdit *m_start = nullptr;
    QLineEdit *m_end = nullptr;
    QLineEdit *m_reference = nullptr;
    QComboBox *m_department = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_reload = nullptr;
    QPushButton *m_report = nullptr;
    QPushButton *m_copy = nullptr;
    QLabel *m_filterLabel = nullptr;
    QTabWidget *m_tabs = nullptr;
    tDBGrid7 *m_grid = nullptr;
    int m_firstDayColumn = -1;
};
