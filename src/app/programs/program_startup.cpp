/*
 * Sets up the desktop program's locale and Qt translation, then builds Program, which owns the
 * data module and the main window. The constructor creates Datos1 before the main window and its
 * registered windows. The destructor tears them down in reverse order and clears the payroll year
 * hook in between.
 */
#include "program_startup.h"

#include "app/shell/main_window.h"
#include "app/shell/maintenance_window.h"
#include "app/shell/session.h"
#include "app/shell/shell_windows.h"
#include "app/shell/users_window.h"
#include "attendance/windows/attendance_windows.h"
#include "data_startup.h"
#include "payroll/windows/payroll_windows.h"
#include "personnel/windows/personnel_windows.h"
#include "reports/windows/reports_windows.h"
#include "store/datos1.h"
#include "store/server_accounts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace ProgramStartup {

void setUpApplication(QTranslator &spanish)
{
    QApplication::setApplicationName(QStringLiteral("Pagora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pagora"));
    // Guatemala's conventions on any machine: a clerk's PC may well run an English system.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Guatemala));
    // The Spanish qtbase translation is installed only if it loads from Qt's translations path;
    // otherwise Qt's own texts stay untranslated.
    if (spanish.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&spanish);
}

Program::Program()
{
    setUpApplication(m_spanish);
    // Datos1 exists before any window is created or registered.
    m_datos = DataStartup::createDatos1();
    m_mainWindow = std::make_unique<TFMain>();
    Session::install(m_mainWindow.get());
    registerShellWindows(*m_mainWindow);
    registerUserWindows(*m_mainWindow);
    PersonnelWindows::install(*m_mainWindow);
    PayrollWindows::install(*m_mainWindow);
    AttendanceWindows::install(*m_mainWindow);
    // The hook gives the recompute a progress start with the total and one progress step per call,
    // both on the update window passed in.
    setPayrollYearUpdate([](Tfactualizaciones &window) {
        PayrollWindows::recomputeYear(
            &window, [&window](int total) { window.startProgress(total); }, [&window] { window.stepProgress(); });
    });
    // Said once per start, without stopping anyone: the file still works.
    m_mainWindow->showStartupWarning(ServerAccounts::exposureWarning());
    ReportWindows::install();
}

Program::~Program()
{
    // Child windows may still hold datasets of Datos1: they go first.
    m_mainWindow.reset();
    setPayrollYearUpdate(nullptr);
    m_datos.reset();
    QApplication::removeTranslator(&m_spanish);
}

}
