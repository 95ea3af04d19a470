#pragma once
#include <QString>

// The payroll rules' own texts: refusals the data module and the operations raise, and the
// questions and notices the windows and the command line show around them.

namespace PayrollTexts {

// ---- refusals ----
inline const QString noPayroll = QStringLiteral("No hay ninguna planilla seleccionada ...");
inline const QString historical = QStringLiteral("PLANILLA HISTÓRICA, Imposible modificar, eliminar ...");
inline const QString historicalBulk = QStringLiteral("Planilla HISTÓRICA,  Imposible modificar o eliminar ...");
inline const QString noWriteRight = QStringLiteral("No tiene permiso de escritura  ...");
inline const QString noExecuteRight = QStringLiteral("No tiene permiso para ejecutar ...");
inline const QString noSignRight = QStringLiteral("No tiene permiso para aprobar planilla...");
// %1: the state the payroll is in now ("HISTÓRICA" or "EN EDICIÓN").
inline const QString stateChangedMeanwhile =
    QStringLiteral("Otro usuario ya cambió el estado de esta planilla: ahora está %1. Se volvió a cargar; revísela antes de "
                   "cambiarlo de nuevo ...");
inline const QString addPayrollFirst = QStringLiteral("PRIMERO AGREGUE UNA PLANILLA NUEVA POR FAVOR ...");
inline const QString linesAlreadyEntered =
    QStringLiteral("IMPOSIBLE volver a ingresar ya que los detalles de la planilla.  Ya fueron ingresados una vez");
inline const QString noDepartment = QStringLiteral("Debe seleccionar por lo menos un departamento ");
inline const QString wrongDays = QStringLiteral("Usted ingresó un dato erroneo");
inline const QString noLinesToEdit = QStringLiteral("No hay recibos que modificar...");
inline const QString unknownEmployee = QStringLiteral("El empleado %1 no existe ...");
inline const QString unknownPayroll = QStringLiteral("No existe la planilla número %1 ...");
inline const QString unknownLine = QStringLiteral("El recibo %1 no pertenece a la planilla seleccionada ...");
inline const QString payrollBusy =
    QStringLiteral("Otro usuario está trabajando en esta planilla (%1). Intente de nuevo cuando termine.");
inline const QString notBono14Payroll = QStringLiteral(
    "No puede ingresar recibos para BONO 14 en una la planilla que no este marcada con la categoría de esta manera, verifique ...");
inline const QString notBono14Print = QStringLiteral("La planilla seleccionada no es de BONO 14");
inline const QString noCurrentLine = QStringLiteral("No hay ningún recibo seleccionado ...");
// Why a bonus period is refused.
inline const QString bonusPeriodMissing = QStringLiteral(
    "Falta el período del bono: indique la «Fecha inicial Bono/Aguinaldo» y la «Fecha Final Bono/Aguinaldo» "
    "en la página «Configuración General de la Planilla» ...");
inline const QString bonusPeriodStartMissing = QStringLiteral("Falta la fecha inicial del período del bono ...");
inline const QString bonusPeriodEndMissing = QStringLiteral("Falta la fecha final del período del bono ...");
// %1 start, %2 end (dd/mm/aaaa).
inline const QString bonusPeriodReversed =
    QStringLiteral("La fecha inicial del período del bono (%1) es posterior a la fecha final (%2) ...");
// %1, %2: the period typed. A bonus is the pay of one year at most.
inline const QString bonusPeriodTooLong = QStringLiteral(
    "El período del bono (del %1 al %2) pasa de un año: el Bono 14 se calcula del 1 de julio al 30 de junio y el "
    "aguinaldo del 1 de diciembre al 30 de noviembre ...");
// The regular generators on a bonus payroll: %1 its category, %2 the generator that fills it.
inline const QString regularGenerationOnBonus = QStringLiteral(
    "La planilla es de %1: sus recibos no se generan con los sueldos del mes. Use «%2» ...");
// The bank file: %1 the list of employees without an account, one per line.
inline const QString withoutAccountQuestion = QStringLiteral(
    "Estos empleados no tienen cuenta bancaria y no se incluirán en el archivo de transferencia:\n%1\n"
    "¿Desea generar el archivo sin ellos?");
inline const QString noDebitAccount = QStringLiteral("Indique la cuenta a debitar ...");
inline const QString withoutAccountRefusal =
    QStringLiteral("Estos empleados no tienen cuenta bancaria:\n%1");
inline const QString waitLabel = QStringLiteral("Espere por favor");
// A bulk save cut short: %1 lines stayed stored, %2 is the error.
inline const QString keptBeforeError = QStringLiteral("Se guardaron %1 recibos antes del error: %2");

// ---- questions and notices of the windows ----
inline const QString notWorkingQuestion =
    QStringLiteral("El trabajador no está LABORANDO actualmente, desea agregarlo de todos modos??");
inline const QString deleteHeaderQuestion =
    QStringLiteral("Confirme que desea ELIMINAR el registro seleccionado, no es posible revertir el proceso");
// What each delete takes with it, said under its question.
inline const QString deletesPayroll = QStringLiteral("Se eliminará %1.");       // the payroll's description
inline const QString deletesLine = QStringLiteral("Se eliminará el recibo %1 (%2) de %3.");   // line, name, payroll
inline const QString deletesLines = QStringLiteral("Se eliminarán %1 recibos de %2:\n%3");       // count, payroll, names
inline const QString deletesAllLines = QStringLiteral("Se eliminarán los %1 recibos de %2.");    // count, payroll
inline const QString deleteLineQuestion = QStringLiteral("CONFIRME QUE REALMENTE DESEA ELIMINAR EL RECIBO SELECCIONADO ???");
inline const QString deleteSelectedQuestion = QStringLiteral(
    "Confirme que desea ELIMINAR todos los recibos seleccionados. No podrá Recuperar la información ELIMINADA...");
inline const QString changeDaysQuestion = QStringLiteral("Confirme que desea MOFICIAR todos los recibos seleccionados...");
inline const QString changeDaysTitle = QStringLiteral("Modificar en lote");
inline const QString changeDaysPrompt = QStringLiteral("Ingrese los días de trabajo de todos los seleccionados por favor");
inline const QString deleteAllQuestion =
    QStringLiteral("CONFIRME QUE REALMENTE DESEA ELIMINAR TODOS LOS RECIBOS  DE LA PLANILLA ???");
inline const QString transferQuestion = QStringLiteral(
    "Confirme que desea aplicar este código de transferencia bancaria a TODOS LOS RECIBOS de la planilla?");
inline const QString generatingLabel = QStringLiteral("Ingresando Planilla Normal ....    Un momento por favor!!!");
inline const QString updatingLabel = QStringLiteral("Actualizando ...     Espere un momento por favor");
inline const QString doneNotice = QStringLiteral("Listo !!!");
inline const QString madeNotice = QStringLiteral("Hecho !!!");

// Payroll states as the payroll list shows them.
inline const QString stateEditing = QStringLiteral("EN EDICION");
inline const QString stateHistorical = QStringLiteral("HISTORICA");

}
