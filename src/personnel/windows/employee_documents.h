#pragma once

class QWidget;

// The employee window's document commands: vacation notices, the formats window and the
// prefabricated formats. Filled documents are written to the program's temporary folder and
// opened with the desktop's program for them; refusals are UserError.
namespace EmployeeDocuments {
void vacationNotice(QWidget *parent, int codemp);      // "Goce de Vac."
void vacationNoticeBatch(QWidget *parent);             // "Goce Lote"
void configureFormats(QWidget *parent);                // "Config. Goce" (the formats window TFForVarC)
void prefabricatedFormat(QWidget *parent, int codemp); // "Impresión de Reporte de Formato Prefabricado" (TFSelFor)
}
