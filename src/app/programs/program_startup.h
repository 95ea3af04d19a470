#pragma once
#include <QTranslator>

#include <memory>

class TDatos1;
class TFMain;

// The desktop program as it starts, shared by the program, the picture taker and the tests
// of windows: the application's name and title ("Pagora"), Qt's own dialogs in Spanish, the
// shared data module from the data start-up (data_startup.h), and the main window with the
// session's hooks and the commands of the shell and of every subsystem. An accounts file that
// other users can read is warned about once, in the main window's status bar.
//
//   PagoraApplication app(argc, argv);
//   ProgramStartup::Program program;
//   program.mainWindow().show();
//
// Needs the application object. The main window goes before the data module.
namespace ProgramStartup {

// The application's name and title, which the sign-in settings file is named after, the
// Spanish (Guatemala) locale whatever the system's (calendars, month names, number formats),
// and the Spanish translation of Qt's dialogs ("Aceptar", "Cancelar").
void setUpApplication(QTranslator &spanish);

class Program {
public:
    Program();
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    TFMain &mainWindow() { return *m_mainWindow; }
    TDatos1 &datos() { return *m_datos; }

private:
    QTranslator m_spanish;
    std::unique_ptr<TDatos1> m_datos;
    std::unique_ptr<TFMain> m_mainWindow;
};

}
