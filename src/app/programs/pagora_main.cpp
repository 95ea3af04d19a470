#include "app/fmain.h"
#include "app/pagora_application.h"
#include "app/splash.h"
#include "program_startup.h"
#include "store/datos1.h"

#include <QLabel>
#include <QTranslator>

int main(int argc, char *argv[])
{
    PagoraApplication app(argc, argv);

    auto *splash = new TFSplash;
    splash->show();
    splash->status->setText(QStringLiteral("Cargando ... Espere un momento por favor"));
    splash->repaint();

    QTranslator qtSpanish;
    ProgramStartup::setUpApplication(qtSpanish);

    TFMain mainWindow;
    TDatos1 datos1;
    ProgramStartup::setUpMainWindow(mainWindow);
    splash->setMainWindow(&mainWindow);
    mainWindow.show();

    return app.exec();
}
