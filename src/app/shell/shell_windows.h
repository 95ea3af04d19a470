#pragma once

class TFMain;

// Registers the commands of the shell's own windows: "Datos Generales de mi Empresa" (right 4),
// "Configuraciones Varias" (right 6) and "Actualizaciones de Base de Datos" (right 2).
void registerShellWindows(TFMain &main);
