#include "program_startup.h"

#include "app/app_windows.h"
#include "app/fmain.h"
#include "app/session.h"
#include "app/tfusuarios.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ProgramStartup {

void setUpApplication(QTranslator &spanish)
{
    QApplication::setApplicationName(QStringLiteral("Pagora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pagora"));
    if (spanish.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&spanish);
}

void setUpMainWindow(TFMain &mainWindow)
{
    Session::install(&mainWindow);
    registerShellWindows(mainWindow);
    registerUserWindows(mainWindow);
    // Windows of the subsystems register their commands here as they arrive.
}

}
