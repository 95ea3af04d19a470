#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Filling personnel documents: word-processor files (rich text or web pages) whose text holds
// placeholder words replaced by one employee's data. No widgets: the commands of
// employee_documents.h read the files, ask the user and open the results.
namespace DocumentFilling {

// The employee's department row as the vacation notice reads it.
struct VacationDepartment {
    QDate inicioVacaciones;   // its own year; only day and month move to the year asked for
    QVariant diasHabiles;
};

// The year typed for a vacation notice: refuses an empty answer with "No ha ingresado un año
// válido" and anything that is not a whole year with "El año que ingresó es inválido...".
int readYear(const QString &typed);

// The department's vacation start in the year typed; refuses a year that is not one, a
// department without a start, and a start with no such day that year (29 February).
QDate vacationStart(const VacationDepartment &department, const QString &typedYear);

// The vacation notice of `employee` (Pers columns by name) for `typedYear` as typed, in the
// order the placeholders are replaced. Refuses with "NO APLICA. ..." when the department's
// stored vacation start is earlier than the hire date, and when the department's start has no
// date in that year (29 February of a common year) or no start at all.
QString fillVacationNotice(const QString &text, const QVariantMap &employee, const VacationDepartment &department,
                           const QString &typedYear);

// A prefabricated format: every placeholder in its order, each replaced ignoring case while it
// still occurs with exactly its case (at most 1001 passes).
QString fillFormat(const QString &text, const QVariantMap &employee);

// The placeholders the formats window offers for copying, in its order.
QStringList formatPlaceholders();

// Amounts in words as the documents write them: "... quetzales exactos" or "... quetzales con 50/100".
QString amountInWords(double amount);
// "Q1,234.50": the currency format of the Guatemalan regional settings.
QString currencyText(double amount);
// dd/MM/yyyy, the short date of the Guatemalan regional settings; empty for no date.
QString shortDate(const QDate &date);

// A document's text and how to write it back: UTF-8 when the file reads as UTF-8 and is not
// plain ASCII or says it is UTF-8 (a web page saved so), otherwise the Windows code page (rich
// text and older pages), byte for byte. The fill functions write their values in the document's
// markup: escaped in rich text and web pages.
struct DocumentText {
    QString text;
    bool utf8 = false;
};
DocumentText readDocument(const QString &path);   // throws UserError with the system's reason
void writeDocument(const QString &path, const DocumentText &document);   // idem

// The companion folder a word processor writes beside a web page ("contrato_archivos" for
// "contrato.htm"), copied into `targetFolder` in place of an older copy. Nothing happens when
// the document has no such folder.
void copyCompanionFolder(const QString &documentPath, const QString &targetFolder);

}
