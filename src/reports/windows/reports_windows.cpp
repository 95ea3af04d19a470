#include "reports/windows/reports_windows.h"

#include "reports/data/tdr1.h"
#include "reports/windows/report_preview.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace ReportWindows {

void install()
{
    Tdr1::setDefaultPresenter([](Tdr1 &module, const QString &title) {
        TFPreview preview(module.rpt, title, QApplication::activeWindow());
        preview.exec();
    });
    // Salary-book lines at their rows: straight to the printer, after the system print dialog
    // (where the clerk may also choose a PDF file to check the sheet first).
    Tdr1::setDefaultPrinter([](Tdr1 &module, const QString &title) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);   // the rows are measured from the sheet's edge
        printer.setDocName(title);
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setWindowTitle(title);
        if (dialog.exec() != QDialog::Accepted)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            module.rpt.render(printer);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    });
}

}
