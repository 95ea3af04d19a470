#include "app/app_windows.h"
#include "app/fmain.h"
#include "app/pagora_application.h"
#include "app/session.h"
#include "app/splash.h"
#include "app/tfusuarios.h"
#include "store/datos1.h"

#include <QLabel>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    PagoraApplication app(argc, argv);

    auto *splash = new TFSplash;
    splash->show();
    splash->status->setText(QStringLiteral("Cargando ... Espere un momento por favor"));
    splash->repaint();

    // Every message box shows this as its caption.
    QApplication::setApplicationName(QStringLiteral("Pagora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pagora"));

    // Qt's own dialogs in Spanish ("Aceptar", "Cancelar").
    QTranslator qtSpanish;
    if (qtSpanish.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtSpanish);

    TFMain mainWindow;
    TDatos1 datos1;
    Session::install(&mainWindow);
    registerShellWindows(mainWindow);
    registerUserWindows(mainWindow);
    splash->setMainWindow(&mainWindow);
    // Windows of the subsystems register their commands here as they arrive.
    mainWindow.show();

    return app.exec();
}
