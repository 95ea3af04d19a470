/*
 * Starts the whole program as a user meets it, and builds the lines a sign-in hands over, so tests
 * go through the program's own startup and login input.
 */
#include "program_fixture.h"

#include "app/shell/main_window.h"

#include <QApplication>
#include <QTest>

std::unique_ptr<ProgramStartup::Program> startShownProgram()
{
    auto program = std::make_unique<ProgramStartup::Program>();
    TFMain &main = program->mainWindow();
    main.show();
    // A window that never gets exposed only raises a warning; the program is still returned.
    if (!QTest::qWaitForWindowExposed(&main))
        qWarning("The main window did not show.");
    QApplication::setActiveWindow(&main);
    return program;
}

QStringList signInRequest(const ConnectionSettings &company, const QString &user, const QString &password,
                          bool upgrade)
{
    // Each entry is KEY=value; the database name fills both BASEDATOS and CATALOGO, and upgrade
    // becomes SI or NO.
    return {QStringLiteral("SERVIDOR=") + company.host,
            QStringLiteral("PUERTO=") + QString::number(company.port),
            QStringLiteral("BASEDATOS=") + company.database,
            QStringLiteral("CATALOGO=") + company.database,
            QStringLiteral("USUARIO=") + user,
            QStringLiteral("PASSWORD=") + password,
            QStringLiteral("ACTUALIZAR=") + (upgrade ? QStringLiteral("SI") : QStringLiteral("NO"))};
}
