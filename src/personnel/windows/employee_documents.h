#pragma once

class QWidget;

// The employee's documents the employee window offers: the vacation notice of one employee
// or of a department, the formats' configuration, and the prefabricated formats.
namespace EmployeeDocuments {
void vacationNotice(QWidget *parent, int codemp);      // "Goce de Vac."
void vacationNoticeBatch(QWidget *parent);             // "Goce Lote"
void configureFormats(QWidget *parent);                // "Config. Goce"
void prefabricatedFormat(QWidget *parent, int codemp); // "Impresión de Reporte de Formato Prefabricado"
}
