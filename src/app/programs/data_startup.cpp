#include "data_startup.h"

#include "app/kit/utils/amount_words.h"
#include "payroll/data/payroll_module.h"
#include "personnel/data/personnel_module.h"
#include "reports/data/reports_module.h"
#include "store/datos1.h"

namespace DataStartup {

// Builds the shared data module and installs the personnel, payroll and reports data parts on it
// in that order. The reports part gets the amount-in-words and month-name texts.
std::unique_ptr<TDatos1> createDatos1()
{
    auto datos = std::make_unique<TDatos1>();
    install(*datos);
    return datos;
}

void install(TDatos1 &datos)
{
    PersonnelModule::install(datos);
    PayrollModule::install(datos);
    // The receipts print the net in words as the documents always have, in capitals.
    ReportTexts texts;
    texts.amountInWords = [](long double amount) {
        // The currency word and true go to amountInWords, and the whole result is then
        // upper-cased.
        return amountInWords(amount, QStringLiteral(" quetzales"), true).toUpper();
    };
    texts.monthName = monthName;
    ReportsModule::install(datos, texts);
}

}
