#pragma once
#include "app/kit/record_window.h"
#include "payroll/data/payroll_operations.h"

#include <QList>

class PayrollData;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class tDBGrid7;

// "Planillas": where payrolls are created, filled, corrected, signed, closed, printed and
// exported. The record toolbar works on the shared header Pla; four pages show the header's
// settings, its signatures, the quota correction and the lines (DPla) with their operations.
// Every operation refuses through UserError (the buttons show it); bulk operations show the
// progress window and stop at the first refusal, keeping the lines saved before it.
//
//   openOrFocus<TFPla>();   // reopens on the payroll Pla held last
class TFPla : public Tamdibarra {
    Q_OBJECT
public:
    explicit TFPla(QWidget *parent = nullptr);
    ~TFPla() override;

    enum Page { ConfigPage, SignaturePage, CorrectionPage, LinesPage };
    enum PrintAction {
        PrintFormat1, PrintFormat2, PrintFormat3, PrintByDepartment, PrintByPosition, PrintAllReceipts,
        PrintSelectedReceipt, PrintBono14Base, PrintBono14, PrintSavingsFund, PrintSalaryBook, PrintSalaryBookHeader
    };

    QTabWidget *pages() const { return m_pages; }
    tDBGrid7 *linesGrid() const { return m_grid; }
    QToolButton *historicalButton() const { return m_historical; }
    QToolButton *printButton() const { return m_print; }
    QList<QAction *> printActions() const { return m_printActions; }
    QCheckBox *historicalBox() const { return m_historicalBox; }
    QPushButton *signButton(PayrollOps::Signature which) const;
    QLineEdit *signatureBox(const QString &field) const;
    // The receipts page's operations, by their hints.
    QAction *lineAction(const QString &hint) const;
    QWidget *inclusionPanel() const { return m_inclusionPanel; }
    QWidget *pageWidget(Page page) const;

    // ---- operations (refusals throw UserError) ----
    void pAdicionar();
    void pBuscar();
    void pEliminar();
    void pRefrescar();
    void pHistorica();
    void pFirmar(PayrollOps::Signature which);
    void pImprimir(PrintAction action);
    // Each line of the payroll at its row of its worker's salary book, asking line by line.
    void pImprimirLibro();
    void pGenerar(PayrollOps::GenerationMode mode);
    void pAgregarRecibo();
    void pModificarRecibo();
    void pEliminarRecibo();          // Delete key on the grid
    void pEliminarSeleccionados();
    void pCambiarDiasTrabajados();
    void pEliminarTodos();
    void pCopiarPortapapeles();
    void pActualizarTodos();
    void pAplicarTransferencia();
    void pExportarTransferencia();   // "Exportar a excel"
    void pGenerarBono14();
    void pGenerarAguinaldo();
    void pRecalcularBono14();
    void pRecalcularBono14Seleccionado();
    void pDetalleAguinaldo();
    void pAjustar(PayrollOps::Quota quota);
    void pEliminarAjustes();

    QPushButton *adjustButton(PayrollOps::Quota quota) const { return m_adjustButtons.value(int(quota)); }
    QPushButton *removeAdjustmentsButton() const { return m_removeAdjustments; }
    // The reference the next bank-transfer line takes is this plus one.
    int transferReference() const { return m_transferReference; }

    // The DETPLAIDs the selection operations work on: the marked rows, or the current line
    // when fewer than two are marked.
    QList<int> selectedLines() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildConfigPage();
    QWidget *buildSignaturePage();
    QWidget *buildCorrectionPage();
    QWidget *buildLinesPage();
    QWidget *buildInclusionPanel();
    void buildToolbarButtons();
    QAction *addLineAction(QToolBar *bar, const QString &caption, const QString &hint,
                           const std::function<void()> &handler);
    void run(const std::function<void()> &handler);
    void savePendingHeader();
    void followHeader();
    void openDatasets();

    PayrollData &m_payroll;
    QTabWidget *m_pages = nullptr;
    int m_shownPage = 0;
    tDBGrid7 *m_grid = nullptr;
    QToolButton *m_historical = nullptr;
    QToolButton *m_print = nullptr;
    QMenu *m_printMenu = nullptr;
    QList<QAction *> m_printActions;
    QList<QAction *> m_lineActions;
    QToolBar *m_linesBar = nullptr;
    QCheckBox *m_historicalBox = nullptr;
    QHash<int, QPushButton *> m_signButtons;
    QHash<QString, QLineEdit *> m_signatureBoxes;
    QWidget *m_inclusionPanel = nullptr;
    tDBGrid7 *m_inclusionGrid = nullptr;
    QList<QPushButton *> m_adjustButtons;   // labour, employer, IRTRA, INTECAP
    QPushButton *m_removeAdjustments = nullptr;
    QAction *m_recalcBono14 = nullptr;
    bool m_opened = false;
    int m_transferReference = 0;
};
