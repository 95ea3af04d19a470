/*
 * Starts the desktop program: shows a splash, builds the Program with its data module and windows,
 * shows the main window and runs the event loop.
 */
#include "app/shell/main_window.h"
#include "app/shell/pagora_application.h"
#include "app/shell/splash.h"
#include "program_startup.h"

#include <QLabel>

int main(int argc, char *argv[])
{
    PagoraApplication app(argc, argv);

    auto *splash = new TFSplash;
    splash->show();
    splash->status->setText(QStringLiteral("Cargando ... Espere un momento por favor"));
    splash->repaint();

    ProgramStartup::Program program;
    splash->setMainWindow(&program.mainWindow());
    program.mainWindow().show();

    return app.exec();
}
