#pragma once
#include <functional>
#include "payroll/calc/annual_bonus.h"
#include "payroll/calc/line_calc.h"
#include "store/dataset.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>

class TDatos1;

// The payroll datasets of the shared data module and their rules. One instance, attached to
// Datos1 (attached by PayrollModule::install, found by Payroll()); its datasets follow Datos1's connection.
//
//   Pla          one header, by the parameter idpla
//   DPla         the lines of the header in Pla (detail IDPLA -> PLAID), joined to the employee
//                and, inner, to the position; by employee name; the calculated values of a line
//   sumdatospcor quota totals of the header in Pla, with the correction values calculated; sbase
//                is the sum of the lines' quota bases, on which the quotas of the total are taken
//   qpromsal     Bono 14 sum of one employee (personal, pfe, ufe)
//   qagui2       aguinaldo sums of one employee (personal, pfe, ufe)
//   qincbono14   lines of one employee (personal) in the bonus period (pfe, ufe), with their mark
//   Pers2, pers4 employees with their position and years of service DIF to FACT; pers4 of one
//                department (depto)
//   qsellinea    lines of one employee (codemp) in one year (anio) in salary-book order
//   qupdlinea    the statement that writes linea of one detplaid
//
// Every handler refuses by throwing UserError; the dataset then keeps its state.
class PayrollData : public QObject {
    Q_OBJECT
public:
    explicit PayrollData(TDatos1 &datos, QObject *parent = nullptr);
    ~PayrollData() override;

    Dataset Pla;
    Dataset DPla;
    Dataset sumdatospcor;
    Dataset qpromsal;
    Dataset qagui2;
    Dataset qincbono14;
    Dataset Pers2;
    Dataset pers4;
    Dataset qsellinea;
    Dataset qupdlinea;

    // True only while a signature is written: lets a user without right 8 save that change.
    bool b_mpla = false;
    // True during the yearly recomputation: lines of historical payrolls may be saved again.
    bool Actualizando = false;

    // ---- handlers (installed on the datasets by the constructor) ----
    void PlaBeforeInsert(Dataset &ds);
    void PlaAfterInsert(Dataset &ds);
    void PlaBeforeEdit(Dataset &ds);
    void PlaBeforePost(Dataset &ds);
    void PlaBeforeDelete(Dataset &ds);
    void PlaAfterScroll(Dataset &ds);
    void PlaCalcFields(Dataset &ds);
    void DPlaAfterInsert(Dataset &ds);
    void DPlaBeforeEdit(Dataset &ds);
    void DPlaBeforePost(Dataset &ds);
    void saveLineHoldingTheRow(Dataset &ds, const std::function<void()> &save);
    void takeOtherUsersChanges(Dataset &ds);
    void DPlaBeforeDelete(Dataset &ds);
    void DPlaCalcFields(Dataset &ds);
    void DPlaAfterScroll(Dataset &ds);

    // ---- the header in Pla ----
    bool isPayrollLoaded() const;          // Pla open with a current row
    void requirePayroll() const;           // throws "No hay ninguna planilla seleccionada ..."
    int payrollId() const;                 // IDPLA of Pla, 0 when none
    QString category() const;              // CODCATEGORIA of Pla
    bool isHistorical() const;             // Operado = 1
    QDate bonusPeriodStart() const;
    QDate bonusPeriodEnd() const;
    // The header values the line arithmetic reads, from Pla as it stands (pending edit included).
    PayrollCalc::PayrollHeaderSettings headerSettings() const;
    // Lines of the payroll in the database, listed or not.
    int storedLineCount(int idpla) const;

    // Reopens Pla on this payroll number (0: empty); DPla and sumdatospcor follow.
    void openPayroll(int idpla);
    // Re-reads the lines and the totals of the header in Pla.
    void reopenLines();

    // ---- lines ----
    // The inputs of the current row of a line dataset (NULL as 0).
    static PayrollCalc::PayrollLineInputs lineInputs(const Dataset &line);
    // What a save of a line of the payroll in Pla computes from these inputs (the employee's
    // Bono 14 sum read in a "BONO 14" payroll); throws the refusal of inputs that cannot be saved.
    PayrollCalc::PayrollLineSave lineSave(int employee, const PayrollCalc::PayrollLineInputs &inputs);
    // The columns a line save writes and their values: the stored results and the inputs the
    // save itself changes (the incentive bonus in cents; in a "BONO 14" payroll, `bono14`, the
    // recomputed bonus and the inputs it clears).
    static QList<std::pair<QString, double>> savedColumns(const PayrollCalc::PayrollLineSave &save, bool bono14);

    // ---- annual bonuses ----
    // Σ oOrdi of the employee's "SALARIOS" lines marked "SI" dated in [from, to] (qpromsal).
    double bono14OrdinarySum(int employee, const QDate &from, const QDate &to);
    // The five aguinaldo sums of the employee's "SALARIOS" lines dated in [from, to] (qagui2).
    PayrollCalc::AguinaldoSums aguinaldoSums(int employee, const QDate &from, const QDate &to);
    // The Bono 14 sums of every employee of one department (0 for one without lines), in one
    // query: what a generator reads once per department instead of once per employee.
    QHash<int, double> bono14OrdinarySums(int department, const QDate &from, const QDate &to);
    // Reopens qincbono14 on the employee of the current line and the header's bonus period.
    void reopenBonusInclusion();

    // ---- employees ----
    // Opens Pers2 on every employee, years of service to `fact`.
    void openEmployees(const QDate &fact);
    // Opens pers4 on the employees of one department, years of service to `fact`.
    void openDepartmentEmployees(int department, const QDate &fact);

    // ---- salary book ----
    // Numbers the employee's lines of the year 1, 2, ... starting again at 1 after
    // linesPerPage (qsellinea, one qupdlinea per line). Returns the number of lines.
    int numberSalaryBookLines(int employee, int year, int linesPerPage);

    // What the clerk should confirm before the line being edited in DPla is saved (days
    // worked beyond the base days, a negative net): questions ending in "...". Throws the
    // refusal of a line that cannot be saved at all.
    QStringList lineDoubts();

    // ---- session ----
    TDatos1 &datos() const { return m_datos; }
    QSqlDatabase db() const;
    QString userCode() const;                      // SEG's CODEMP
    bool hasRight(int right, bool showMessage) const;   // Datos1's DetPermiso

private:
    friend class KnownBono14Sums;
    void setupHeader();
    void setupLines();
    void setupQueries();
    void deleteHeaderWithLines(int idpla);
    int lineHeaderOperado(const Dataset &line) const;
    PayrollCalc::PayrollLineSave lineSave(Dataset &line);

    TDatos1 &m_datos;
    const QHash<int, double> *m_knownSums = nullptr;
    QDate m_knownFrom, m_knownTo;
};

// While alive (a Bono 14 generator's department), bono14OrdinarySum takes the sums of these
// employees for this period from `sums` instead of asking the server, and the inclusion
// panel is not refreshed line by line; the lines are reopened afterwards.
class KnownBono14Sums {
public:
    KnownBono14Sums(PayrollData &p, const QHash<int, double> &sums, const QDate &from, const QDate &to);
    ~KnownBono14Sums();
    KnownBono14Sums(const KnownBono14Sums &) = delete;
    KnownBono14Sums &operator=(const KnownBono14Sums &) = delete;

private:
    PayrollData &m_p;
};

// The payroll module of Datos1, attached by the program's start-up (PayrollModule::install).
PayrollData &Payroll();
