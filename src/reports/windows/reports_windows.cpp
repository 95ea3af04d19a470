#include "reports/windows/reports_windows.h"

#include "reports/data/tdr1.h"
#include "reports/windows/report_preview.h"

#include <QApplication>

namespace ReportWindows {

void install()
{
    Tdr1::setDefaultPresenter([](Tdr1 &module, const QString &title) {
        TFPreview preview(module.rpt, title, QApplication::activeWindow());
        preview.exec();
    });
}

}
