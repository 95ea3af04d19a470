#pragma once
#include "reports/engine/report_engine.h"
#include "store/dataset.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <limits>

class TDatos1;
class Tdr1;

// The report data module of the session: set when it is created (at the first company
// connection), null again once it is destroyed.
extern Tdr1 *dr1;
// The session's report module, for the windows' print commands; refuses while no company is
// connected (the module lives with the connection).
Tdr1 &reportModule();

// What the reports take from the program's utility routines: the amount in words of the
// receipts and the Spanish month names ("Enero" ... "Diciembre").
struct ReportTexts {
    std::function<QString(long double amount)> amountInWords;
    std::function<QString(int month)> monthName;
};

// The contract between the program and its report templates: one query per report on the
// shared connection, each read by templates under its dataset name ("PlanillaF1", "datos"...),
// and the print routines that fill a query, load its template from the "reportes" folder and
// hand the report to the presenter (the preview window in the desktop program, a file in the
// command line). Refusals are UserError; a template that cannot be loaded leaves the data loaded.
class Tdr1 : public QObject {
    Q_OBJECT
public:
    Tdr1(TDatos1 &datos, ReportTexts texts, QObject *parent = nullptr);
    ~Tdr1() override;

    // Shows a loaded report; `title` is the report's title for the preview's caption.
    using Presenter = std::function<void(Tdr1 &module, const QString &title)>;
    // The presenter every new module starts with (the desktop program installs its preview).
    static void setDefaultPresenter(Presenter presenter);
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }
    // Sends a loaded positioned report (salary-book lines at their rows) to the printer: the
    // desktop program asks with the system print dialog, the command line writes a PDF.
    using Printer = std::function<void(Tdr1 &module, const QString &title)>;
    static void setDefaultPrinter(Printer printer);
    void setPrinter(Printer printer) { m_printer = std::move(printer); }

    ReportEngine rpt;

    // ---- payroll sheets and receipts ----
    Dataset qrpla1;      // "PlanillaF1": lines of a payroll by department
    Dataset qrpla2;      // "PlanillaF2": by department and position
    Dataset qrpladep;    // "PlanillaFDep": totals per department
    Dataset qrplapts;    // "PlanillaFPts": totals per position
    Dataset qrecibo;     // "Recibo1": receipts between two line ids
    Dataset qplabono14;  // "PlanillaBA": Bono 14 payroll lines
    Dataset qbasebono;   // "qBaseCalculo": Bono 14 base per employee
    // ---- salary book, personnel and attendance ----
    Dataset qlsenc;      // "LibroSalariosEncabezado"
    Dataset qlslibro;    // "LibroSalarios1"
    Dataset qpers;       // "FichaPersonal"
    Dataset qhsalarial;  // "PlanillaFH"
    Dataset qlperactivo; // "PersonalActivo"
    Dataset qperxdepto;  // "PersonalActivoxDepto"
    Dataset qperxpuesto; // "PersonalActivoxPuesto"
    Dataset qlcump;      // "ListaCumpleaneros"
    Dataset qlperinactivo; // "PersonalInactivo": former employees
    Dataset qcajaahorro;   // "CajaAhorro": savings-fund deductions of one payroll
    Dataset qcajapla;      // "CajaAhorroPlanilla": that payroll's header, also when it has no deductions
    Dataset qing;        // "RegistroDeIngresos1"
    Dataset repmarcaje;  // "marcaje1"
    Dataset qingrango;   // "IngresosRangoHoras": punches of one date between two times of the day
    // ---- company data ----
    Dataset qdat;        // "datos": table Datos plus FechaInicial and FechaFinal

    // The range the company data shows in FechaInicial/FechaFinal; set by the punch report
    // and kept for the reports after it.
    QDateTime FechaInicial, FechaFinal;

    // Reloads the company data.
    void pCargarDatos();

    // Print routines: fill the query, load the template, show the report.
    void print_planilla1(int idpla);
    void print_planilla2(int idpla);
    void print_planilla3(int idpla);
    void print_planillaDep(int idpla);
    void print_planillaPts(int idpla);
    void print_planilla_bono14(int idpla);
    void print_base_caculo_bono14(int idpla, int anio, const QDate &inicio, const QDate &fin);
    // The line numbers (DETPLAID) `primero` to `ultimo`; allLines as `ultimo` reaches every line.
    static constexpr int allLines = std::numeric_limits<int>::max();
    void print_Recibo1(int idpla, int primero, int ultimo);
    void print_LibroSalariosEncabezado(int codemp);
    void print_LibroSalariosContenido(int codemp, int anio, int ultimo, int primero);
    void print_LibroSalariosCompleto(int codemp, int anio, int ultimo, int primero);
    // Salary-book lines at their rows on sheets that may hold earlier lines, to the printer:
    // one line of the bulk list, one line of a payroll, or every line of the year with only
    // the months of `meses` (the month prompt's answer, "3, 4,") visible.
    void print_LibroSalariosLinea(int codemp, int anio, int detplaid);
    void print_LibroSalariosLineaPlanilla(int codemp, int anio, int detplaid);
    void print_LibroSalariosMeses(int codemp, int anio, const QString &meses);
    void print_ficha_personal(int codemp);
    void print_historia_salarial(int codemp);
    void print_personal_activo();
    void print_personal_activoxdepto();
    void print_personal_activoxdeptosSalarios();
    void print_personal_activoxpuesto();
    void print_lista_cumpleaneros();
    void print_personal_inactivo();
    void print_caja_ahorro(int idpla);
    void print_registro_ingresos(int codemp, const QDateTime &hasta, const QDateTime &desde);
    void print_marcaje1(int anio, int mes, const QString &filtro, bool filtrar, int minutoInicial, int minutoFinal);
    // "Reporte de ingresos por rango de hora y fecha": every employee's punches of that date
    // whose time lies between the two times, inclusive.
    void print_ingresos_rango_horas(const QDate &fecha, const QTime &desde, const QTime &hasta);

    // Hands what rpt holds now to the presenter (reports that fill their own queries).
    void present(const QString &title);

    // The file of a template: the folder "reportes" in the program's folder.
    QString templatePath(const QString &file) const;
    // The query each template reads as its main dataset, by dataset name (case-insensitive).
    Dataset *datasetNamed(const QString &name);

    // The Spanish month name ("Marzo") of the utility routine.
    QString monthName(int month) const;

private:
    void setupQueries();
    void setupCalcFields();
    void setupPersonnelQueries();
    void setupSalaryBook();
    void printPositioned(int codemp, int anio, int primero, int ultimo, const QString &templateFile, const QString &title,
                         const QSet<int> &months = {});
    void requireBookLines(int codemp, int anio, int detplaid = 0) const;
    // Reload of "datos", then the query with its parameters, then the template, then the presenter.
    void show(Dataset &query, const QVariantMap &params, const QString &templateFile, const QString &title);

    TDatos1 &m_datos;
    ReportTexts m_texts;
    Presenter m_presenter;
    Printer m_printer;
    // The months the selected-months print shows; empty: every line is drawn.
    QSet<int> m_bookMonths;
};
