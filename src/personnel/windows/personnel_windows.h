#pragma once

class WindowHost;

// The personnel subsystem's window part: registers the commands of its windows with their
// rights on the main window. Called by the program's start-up after the data part.
namespace PersonnelWindows {
void install(WindowHost &host);
}
