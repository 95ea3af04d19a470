/*
 * Runs the employee window's document commands against the shared Datos1 connection. Each one
 * checks the connection and reads the employee with the position name joined in. It then asks the
 * user for what it needs (a year, a department or a format), fills the template through
 * DocumentFilling and writes the result into the temporary folder. Finally it opens the result or
 * tells the user where it went. Refusals reach the caller as UserError, except in the department
 * batch, which collects each employee's refusal and reports them at the end.
 */
#include "personnel/windows/employee_documents.h"

#include "app/kit/utils/document_opener.h"
#include "app/kit/utils/file_operations.h"
#include "app/kit/utils/temp_dir.h"
#include "controls/messages.h"
#include "personnel/data/personnel_rules.h"
#include "personnel/windows/document_filling.h"
#include "personnel/windows/format_windows.h"
#include "personnel/windows/organisation_chooser.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QDir>
#include <QFileInfo>

namespace EmployeeDocuments {

namespace {

TDatos1 &data()
{
    // Every command starts here, so none runs without an open company connection; it returns the
    // shared Datos1 object itself.
    if (!Datos1 || !Datos1->isConnected())
        throw UserError(QStringLiteral("No hay conexión con la base de datos de la empresa."));
    return *Datos1;
}

// Employees with the columns the documents use, as the employee record shows them.
QString employeeSql(const QString &where)
{
    // The left join keeps employees with no matching position; their bPuesto is null and fills
    // RPUESTO with nothing. The caller's condition, with any ORDER BY, is appended after WHERE as
    // given.
    return QStringLiteral("SELECT pers.*, pto.Puesto AS bPuesto FROM pers LEFT JOIN pts pto ON pto.PTOID = pers.PUESTO WHERE ")
           + where;
}

QVariantMap rowOf(const Dataset &ds, int row)
{
    QVariantMap values;
    // Columns are keyed by their names as spelled in the result, so pers.* and the bPuesto alias
    // become the names the fill functions look up.
    for (int c = 0; c < ds.fieldCount(); ++c)
        values.insert(ds.fieldInfo(c).name, ds.valueAt(row, c));
    return values;
}

QVariantMap employee(TDatos1 &datos, int codemp)
{
    Dataset ds;
    ds.setDatabase(datos.c());
    ds.setReadOnly(true);
    ds.setSql(employeeSql(QStringLiteral("pers.CODEMP = :codemp")));
    ds.setParam(QStringLiteral("codemp"), codemp);
    ds.open();
    // A code that matches no employee row is refused.
    if (ds.isEmpty())
        throw UserError(QStringLiteral("Seleccione primero un empleado."));
    return rowOf(ds, 0);
}

// The vacation template's path from the settings, read again.
QString vacationTemplate(TDatos1 &datos)
{
    // The path is read from the settings on each call. An empty one is refused with directions to
    // load the GOCE_VACACIONES format.
    const QString path = PersonnelRules::vacationTemplate(datos);
    if (path.isEmpty())
        throw UserError(QStringLiteral("No está configurada la ubicación del formato requerido.  Para crear el formato de GOCE DE "
                                       "VACACIONES carguelo en la ventana de CONFIGURAR REPORTES PREFABRICADOS con el ID = "
                                       "GOCE_VACACIONES"));
    return path;
}

// The year for the notices; false when the user cancels.
bool askYear(QWidget *parent, QString *typed)
{
    typed->clear();
    // Cancel gives false and the caller stops quietly. An accepted answer is checked at once by
    // readYear, whose UserError ends the command instead of asking again.
    if (!Messages::service().inputText(parent, QStringLiteral("Ingreso del año"),
                                       QStringLiteral("Ingrese al año por el cual se va a generar el reporte por favor."), typed))
        return false;
    DocumentFilling::readYear(*typed);
    return true;
}

DocumentFilling::VacationDepartment department(TDatos1 &datos, int deptoid)
{
    Dataset ds;
    ds.setDatabase(datos.c());
    ds.setReadOnly(true);
    ds.setSql(QStringLiteral("SELECT Inicio_Vacaciones, Dias_Habiles FROM deptos WHERE DEPTOID = :id"));
    ds.setParam(QStringLiteral("id"), deptoid);
    ds.open();
    if (ds.isEmpty())
        throw UserError(QStringLiteral("El empleado no tiene un departamento válido."));
    DocumentFilling::VacationDepartment d;
    // The start comes from the field's own date conversion. The working days stay a raw QVariant
    // and reach the notice through toString.
    d.inicioVacaciones = ds.field(QStringLiteral("Inicio_Vacaciones")).asDate();
    d.diasHabiles = ds.value(QStringLiteral("Dias_Habiles"));
    return d;
}

void openOrSay(QWidget *parent, const QString &path)
{
    // When the system cannot open the file or folder, the user is shown its path instead.
    if (!Documents::open(path))
        Messages::info(QStringLiteral("El documento quedó en %1").arg(QDir::toNativeSeparators(path)), parent);
}

} // namespace

void vacationNotice(QWidget *parent, int codemp)
{
    // The steps run in this order: connection, employee, template path, year. The template file is
    // only read after the department, so a cancelled year prompt reads no file.
    TDatos1 &datos = data();
    const QVariantMap person = employee(datos, codemp);
    const QString templatePath = vacationTemplate(datos);
    QString year;
    if (!askYear(parent, &year))
        return;
    const DocumentFilling::VacationDepartment depto = department(datos, person.value(QStringLiteral("DEPTO")).toInt());
    DocumentFilling::DocumentText document = DocumentFilling::readDocument(templatePath);
    document.text = DocumentFilling::fillVacationNotice(document.text, person, depto, year);
    // Every single notice is written under this same temporary name.
    const QString output = temporaryFilePath(QStringLiteral("GoceVacaciones.doc"));
    DocumentFilling::writeDocument(output, document);
    openOrSay(parent, output);
}

void vacationNoticeBatch(QWidget *parent)
{
    TDatos1 &datos = data();
    const QString templatePath = vacationTemplate(datos);
    QString year;
    if (!askYear(parent, &year))
        return;
    Tfseldepto2 chooser(parent);
    // Cancelling, or a choice without a positive id, ends the batch with nothing written.
    if (chooser.exec() != QDialog::Accepted || chooser.chosenId() <= 0)
        return;
    const int deptoid = chooser.chosenId();
    const DocumentFilling::VacationDepartment depto = department(datos, deptoid);
    // What the whole department lacks is said once, before an earlier run's notices go.
    DocumentFilling::vacationStart(depto, year);
    // The template is read once and copied for each employee, and each copy keeps the source's
    // encoding flag.
    const DocumentFilling::DocumentText source = DocumentFilling::readDocument(templatePath);

    Dataset staff;
    staff.setDatabase(datos.c());
    staff.setReadOnly(true);
    // Only employees with Laborando = 1 are taken, ordered by name and then code, so the skipped
    // list follows that order.
    staff.setSql(employeeSql(QStringLiteral("pers.DEPTO = :depto AND pers.Laborando = 1 ORDER BY pers.nombres, pers.CODEMP")));
    staff.setParam(QStringLiteral("depto"), deptoid);
    staff.open();
    if (staff.isEmpty())
        throw UserError(QStringLiteral("El departamento no tiene empleados activos."));

    // One folder per department, emptied of an earlier run.
    const QString folder = temporaryFilePath(QStringLiteral("GoceVacaciones_%1").arg(deptoid));
    if (!FileOperations::remove(folder) || !QDir().mkpath(folder))
        throw UserError(QStringLiteral("No se puede preparar la carpeta \"%1\".").arg(QDir::toNativeSeparators(folder)));
    QStringList skipped;
    int written = 0;
    for (int r = 0; r < staff.recordCount(); ++r) {
        const QVariantMap person = rowOf(staff, r);
        const QString name = person.value(QStringLiteral("nombres")).toString();
        DocumentFilling::DocumentText document = source;
        try {
            // Only a UserError from filling is caught here. One from writeDocument, such as a
            // character the code page lacks, leaves the loop and ends the batch with the notices
            // written so far left in the folder.
            document.text = DocumentFilling::fillVacationNotice(source.text, person, depto, year);
        } catch (const UserError &e) {
            // One employee hired after the vacation start does not stop the others.
            skipped << QStringLiteral("%1: %2").arg(name, e.message());
            continue;
        }
        const int code = person.value(QStringLiteral("CODEMP")).toInt();
        // Files are named by employee code, so two employees with the same name do not overwrite
        // each other.
        DocumentFilling::writeDocument(QDir(folder).filePath(QStringLiteral("GoceVacaciones_%1.doc").arg(code)), document);
        ++written;
    }
    // The folder is opened only when something was written; if every employee was skipped, only
    // the list below appears.
    if (written > 0)
        openOrSay(parent, folder);
    if (!skipped.isEmpty()) {
        // A box taller than the screen would hide its button.
        constexpr int shownAtMost = 20;
        // For example, with 25 skipped the box shows the first 20 lines and then "... y 5 más."
        QStringList lines = skipped.mid(0, shownAtMost);
        if (skipped.size() > shownAtMost)
            lines << QStringLiteral("... y %1 más.").arg(skipped.size() - shownAtMost);
        Messages::info(QStringLiteral("Avisos escritos: %1. Sin aviso:\n%2").arg(written).arg(lines.join(QLatin1Char('\n'))), parent);
    }
}

void configureFormats(QWidget *parent)
{
    TDatos1 &datos = data();
    // formatFilter is set on the shared data module before the window is built.
    datos.formatFilter = 1;
    TFForVarC window(parent);
    window.exec();
}

void prefabricatedFormat(QWidget *parent, int codemp)
{
    TDatos1 &datos = data();
    // The employee is read before the format dialog, so an unknown employee is refused before the
    // user picks anything.
    const QVariantMap person = employee(datos, codemp);
    datos.formatFilter = 1;
    TFSelFor dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.chosenPath();
    // A blank document path in the chosen format is refused before any file is read.
    if (path.trimmed().isEmpty())
        throw UserError(QStringLiteral("El formato elegido no tiene la ubicación de su documento."));
    DocumentFilling::DocumentText document = DocumentFilling::readDocument(path);
    document.text = DocumentFilling::fillFormat(document.text, person);
    // The companion folder goes into the temporary directory, the same folder where the filled
    // copy is written as contratoind.doc.
    DocumentFilling::copyCompanionFolder(path, temporaryDirectory());
    const QString output = temporaryFilePath(QStringLiteral("contratoind.doc"));
    DocumentFilling::writeDocument(output, document);
    openOrSay(parent, output);
}

}
