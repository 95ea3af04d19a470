#pragma once

class QTranslator;
class TFMain;

// The start-up the program and the picture taker share, so that the pictures show the
// program as it runs.
namespace ProgramStartup {

// The name every message box shows as its caption, and Qt's own dialogs in Spanish
// ("Aceptar", "Cancelar") through `spanish`, which must live as long as the application.
void setUpApplication(QTranslator &spanish);

// The session's hooks and every window command of the main window.
void setUpMainWindow(TFMain &mainWindow);

}
