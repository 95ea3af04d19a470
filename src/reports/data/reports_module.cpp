/*
 * Installs the report module at most once per TDatos1, flagged by a property; the server-ready
 * hook creates Tdr1 only if none is attached.
 */
#include "reports/data/reports_module.h"

#include "store/datos1.h"

namespace ReportsModule {

void install(TDatos1 &datos, const ReportTexts &texts)
{
    static const char *const kInstalled = "pagoraReportsInstalled";
    if (datos.property(kInstalled).toBool())
        return;
    datos.setProperty(kInstalled, true);
    datos.addServerReadyHook([&datos, texts] {
        if (!datos.module<Tdr1>())
            datos.attachModule(new Tdr1(datos, texts));
    });
}

}
