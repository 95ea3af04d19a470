#pragma once
#include "app/kit/record_window.h"
#include "personnel/windows/employee_search_dialog.h"
#include "personnel/windows/organisation_chooser.h"
#include "personnel/windows/photo_capture_dialog.h"
#include "store/dataset.h"

#include <QHash>
#include <QPointer>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TSelFechaIniFin;
class tDBGrid7;

// "Personal": the personnel card over Datos1's Pers, one employee at a time. The record
// toolbar finds ("Buscar"), creates through the server's f_crear_persona ("Adicionar", right
// 15), saves, cancels, deletes and refreshes; the choosers of position, superior's position
// and department save at once; the photo panel loads a cut-out picture or clears it. Tabs show
// the card's fields, the attributions, the leave permits (QPermi) and the clock records by date
// range and by month. Every rule on saving is the dataset's; the window only shows refusals.
class TFPers : public Tamdibarra {
    Q_OBJECT
public:
    enum Page {
        BasicPage, LabourPage, StudiesPage, ExperiencePage, AttributionsPage, RemarksPage,
        PermitsPage, ClockByDatePage, ClockByMonthPage
    };
    enum Chooser { PositionChooser, BossPositionChooser, DepartmentChooser };

    explicit TFPers(QWidget *parent = nullptr);
    ~TFPers() override;

    // Shows this employee (closes Pers, sets its code, opens it) on the first tab.
    void pUbicarFicha(int codpersona);

    // The toolbar's and buttons' commands, also for tests. Errors propagate to the caller
    // (the buttons show them).
    void pBuscar();
    void pAdicionar();
    void pEliminar();
    // "Cancelar": on the employee "Adicionar" made, still without names, asks to discard it
    // (it goes back to the employee shown before); otherwise drops the pending edit.
    void pCancelar();
    // The employee "Adicionar" made while it has not been saved with names (0 when none).
    int unsavedNewEmployee() const;
    void pElegir(Chooser which);
    void pCargarFoto();
    void pEliminarFoto();
    void pCargarPermisos();
    void pReporteEventos();
    void pReportePermisosRango();
    void pCargarIngresosPorFecha(const QDate &from, const QDate &to);
    void pBuscarMes();
    void pReporteIngresos();

    // ---- parts, for tests ----
    QTabWidget *pages() const { return m_pages; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *photo() const { return m_photo; }
    QWidget *photoPanel() const { return m_photoPanel; }
    QPushButton *loadPhotoButton() const { return m_loadPhoto; }
    QPushButton *clearPhotoButton() const { return m_clearPhoto; }
    QPushButton *chooserButton(Chooser which) const { return m_chooserButtons.value(which); }
    QButtonGroup *genderGroup() const { return m_gender; }
    QToolButton *reportsButton() const { return m_reports; }
    QMenu *reportsMenu() const { return m_reportsMenu; }
    QToolButton *toolButton(const QString &objectName) const;
    // The edit control bound to a column of pers (or the permit being edited), by field name.
    QWidget *editorOf(const QString &field) const { return m_editors.value(field.toLower()); }
    tDBGrid7 *attributionsGrid() const { return m_attributions; }
    tDBGrid7 *permitsGrid() const { return m_permitsGrid; }
    QDateEdit *permitsFrom() const { return m_permitsFrom; }
    QDateEdit *permitsTo() const { return m_permitsTo; }
    QButtonGroup *permitKind() const { return m_permitKind; }
    QPushButton *permitsReportButton() const { return m_permitsReport; }
    TSelFechaIniFin *clockRange() const { return m_clockRange; }
    tDBGrid7 *clockByDateGrid() const { return m_clockByDateGrid; }
    Dataset &clockByDate() { return m_clockByDate; }
    QSpinBox *monthYear() const { return m_year; }
    QComboBox *monthList() const { return m_month; }
    QPushButton *monthSearchButton() const { return m_monthSearch; }
    tDBGrid7 *clockByMonthGrid() const { return m_clockByMonthGrid; }
    Dataset &clockByMonth() { return m_clockByMonth; }
    Tfpersbuscar2 *searchDialog() const { return m_search; }
    // The photo dialog, created on first use.
    Tfcaptura *photoDialog();

protected:
    bool canClose() override;
    QString deleteQuestion() const override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    QWidget *buildBasicPage();
    QWidget *buildLabourPage();
    QWidget *buildStudiesPage();
    QWidget *buildMemoPage(const QString &field, const QString &caption);
    QWidget *buildAttributionsPage();
    QWidget *buildPermitsPage();
    QWidget *buildClockByDatePage();
    QWidget *buildClockByMonthPage();
    QWidget *buildPhotoPanel();
    void openDatasets();
    void followEmployee();
    void runReport(const std::function<void()> &print);
    int shownEmployee() const;
    // The shown employee for a print or a document, which read what is stored: refused while
    // the card holds changes not saved yet.
    int savedEmployee() const;
    void remember(const QString &field, QWidget *editor);
    // Leaving the employee "Adicionar" made while it has no names: asks to discard it and
    // deletes it on "Aceptar". False when the clerk keeps it (the move or close stops).
    bool leaveNewEmployee();
    // The same only while no names are typed on it: moving away, adding or closing.
    bool leaveUnnamedNewEmployee();
    bool pendingHasNames();
    void followNewEmployee();

    Dataset &m_pers;
    bool m_opened = false;
    int m_followed = -1;
    int m_created = 0;          // made by "Adicionar", not saved with names yet
    int m_shownBefore = 0;      // the employee shown when "Adicionar" was pressed
    QLabel *m_name = nullptr;
    QTabWidget *m_pages = nullptr;
    QWidget *m_photoPanel = nullptr;
    QLabel *m_photo = nullptr;
    QPushButton *m_loadPhoto = nullptr;
    QPushButton *m_clearPhoto = nullptr;
    QHash<int, QPushButton *> m_chooserButtons;
    QButtonGroup *m_gender = nullptr;
    QToolButton *m_reports = nullptr;
    QMenu *m_reportsMenu = nullptr;
    QList<QToolButton *> m_extraButtons;
    QHash<QString, QWidget *> m_editors;
    tDBGrid7 *m_attributions = nullptr;
    tDBGrid7 *m_permitsGrid = nullptr;
    QDateEdit *m_permitsFrom = nullptr;
    QDateEdit *m_permitsTo = nullptr;
    QButtonGroup *m_permitKind = nullptr;
    QPushButton *m_permitsReport = nullptr;
    TSelFechaIniFin *m_clockRange = nullptr;
    Dataset m_clockByDate;
    tDBGrid7 *m_clockByDateGrid = nullptr;
    Dataset m_clockByMonth;
    QSpinBox *m_year = nullptr;
    QComboBox *m_month = nullptr;
    QPushButton *m_monthSearch = nullptr;
    tDBGrid7 *m_clockByMonthGrid = nullptr;
    QPointer<Tfpersbuscar2> m_search;
    QPointer<OrganisationChooser> m_positionChooser;
    QPointer<OrganisationChooser> m_departmentChooser;
    QPointer<Tfcaptura> m_photoDialog;
};

// Opens the employee window (or brings it to the front) on this employee.
void openEmployeeFile(int codemp);
