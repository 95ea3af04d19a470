/*
 * Turns a word-processor template and one employee's row into a filled document. readDocument
 * decodes the file as UTF-8 or as the Windows code page and remembers which one it used. The fill
 * functions replace placeholder words with values formatted as dates, amounts or words, escaped
 * for the markup the text itself shows: rich text, web page or plain. writeDocument encodes the
 * text back the same way and refuses characters the code page lacks. Vacation notices also move
 * the department's start day into a typed year, and copyCompanionFolder carries a web page's
 * picture folder to the output folder.
 */
#include "personnel/windows/document_filling.h"

#include "app/kit/utils/amount_words.h"
#include "app/kit/utils/file_operations.h"
#include "app/kit/utils/text_rules.h"
#include "personnel/data/personnel_rules.h"
#include "store/file_errors.h"
#include "store/safe_write.h"
#include "store/temporal.h"
#include "store/user_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace DocumentFilling {

namespace {

// An absent column gives an invalid QVariant and so an empty string, and its placeholder is then
// replaced by nothing.
QString text(const QVariantMap &employee, const char *field)
{
    return employee.value(QLatin1String(field)).toString();
}

// A missing or non-numeric column reads as 0, which the amount placeholders then write as zero.
double number(const QVariantMap &employee, const char *field)
{
    return employee.value(QLatin1String(field)).toDouble();
}

QDate date(const QVariantMap &employee, const char *field)
{
    const QVariant v = employee.value(QLatin1String(field));
    // A timestamp column keeps only its date. Anything else goes through toDate, so a missing
    // column gives an invalid date, which shortDate and dateWords turn into empty text.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

// The employee record's age.
QString ageText(const QDate &birth)
{
    // The text is empty when PersonnelRules::ageInYears reports false. Otherwise it holds the
    // years it computed up to today.
    int years = 0;
    return PersonnelRules::ageInYears(birth, QDate::currentDate(), &years) ? QString::number(years) : QString();
}

QString dateWords(const QDate &d)
{
    return d.isValid() ? ::dateInWords(d) : QString();
}

// A value goes into the document as its own markup writes text: in rich text a brace or a
// backslash would change the document, and an accent is written as its Windows code (as word
// processors write it, whatever the file's encoding); in a web page "&" and "<" would.
enum class Markup { Plain, RichText, WebPage };

// The character's byte in the Windows code page, if it has one. Its encoder does not always
// report what it replaces (it may write a substitute byte), so the character must come back
// from its byte.
std::optional<uchar> windowsCodePageByte(char32_t c)
{
    // ASCII is its own byte in the code page and skips the encoder. For example, 'é' (U+00E9)
    // encodes to the single byte 0xE9 and decodes back to 'é', so 0xE9 is returned. A character
    // the code page lacks fails the round trip and gives nothing.
    if (c < 0x80)
        return uchar(c);
    const QString one = QString::fromUcs4(&c, 1);
    // A fresh encoder is made for each character, so an error left by an earlier character cannot
    // show up in hasError.
    QStringEncoder ansi("windows-1252");
    const QByteArray bytes = ansi.encode(one);
    if (ansi.hasError() || bytes.size() != 1 || QString(QStringDecoder("windows-1252").decode(bytes)) != one)
        return std::nullopt;
    return uchar(bytes[0]);
}

bool inWindowsCodePage(char32_t c)
{
    return windowsCodePageByte(c).has_value();
}

Markup markupOf(const QString &document)
{
    // Rich text is recognised only by its opening group at the very start, with leading whitespace
    // allowed. A web page is recognised by an html tag or doctype anywhere, in any case.
    // Everything else is inserted unescaped.
    if (document.trimmed().startsWith(QLatin1String("{\\rtf")))
        return Markup::RichText;
    if (document.contains(QLatin1String("<html"), Qt::CaseInsensitive)
        || document.contains(QLatin1String("<!doctype html"), Qt::CaseInsensitive))
        return Markup::WebPage;
    return Markup::Plain;
}

QString richText(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        // Braces and backslash are RTF's control characters, so each one gets a backslash in front
        // of it.
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x80) {
            out += c;
        } else if (const auto code = c.isSurrogate() ? std::nullopt : windowsCodePageByte(c.unicode())) {
            // A character the code page holds becomes a hex escape of its byte, so 'é' is written
            // as \'e9.
            out += QStringLiteral("\\'%1").arg(*code, 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        }
    }
    return out;
}

// A web page's markup characters, the apostrophe included (a value may land inside an attribute
// quoted with it), and what the Windows code page cannot hold as a character reference, which
// reads the same whatever the page's encoding.
QString webText(const QString &value)
{
    QString out;
    // Works on code points, not UTF-16 units, so a character beyond U+FFFF becomes a single
    // reference. For example, U+1F600 becomes &#128512; rather than two halves.
    for (const char32_t c : value.toUcs4()) {
        switch (c) {
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '&': out += QStringLiteral("&amp;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default:
            if (inWindowsCodePage(c))
                out += QString::fromUcs4(&c, 1);
            else
                out += QStringLiteral("&#%1;").arg(quint32(c));
        }
    }
    return out;
}

QString asWritten(Markup markup, const QString &value)
{
    switch (markup) {
    case Markup::RichText: return richText(value);
    case Markup::WebPage: return webText(value);
    case Markup::Plain: break;
    }
    // Plain text takes the value unchanged.
    return value;
}

} // namespace

int readYear(const QString &typed)
{
    // Surrounding spaces are ignored, so " 2024 " reads as 2024. The empty answer gets its own
    // message before the number is checked.
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        throw UserError(QStringLiteral("No ha ingresado un año válido"));
    bool ok = false;
    const int year = trimmed.toInt(&ok);
    // toInt refuses anything but a whole number, such as "2024a" or "20.5". The year must also lie
    // within Temporal's firstYear and lastYear, both ends included.
    if (!ok || year < Temporal::firstYear || year > Temporal::lastYear)
        throw UserError(QStringLiteral("El año que ingresó es inválido..."));
    return year;
}

QDate vacationStart(const VacationDepartment &department, const QString &typedYear)
{
    const int year = readYear(typedYear);
    const QDate stored = department.inicioVacaciones;
    if (!stored.isValid())
        throw UserError(QStringLiteral("El departamento del empleado no tiene fecha de inicio de vacaciones."));
    // Only the day and month of the stored start move to the typed year. For example, a stored
    // 29/02/2020 with year 2023 builds no valid date and is refused with "La fecha 29/02/2023 no
    // es válida."
    const QDate start(year, stored.month(), stored.day());
    if (!start.isValid())
        throw UserError(QStringLiteral("La fecha %1/%2/%3 no es válida.")
                            .arg(stored.day(), 2, 10, QLatin1Char('0'))
                            .arg(stored.month(), 2, 10, QLatin1Char('0'))
                            .arg(year));
    return start;
}

QString fillVacationNotice(const QString &source, const QVariantMap &employee, const VacationDepartment &department,
                           const QString &typedYear)
{
    // vacationStart also checks the typed year, so every refusal about the year or the department
    // comes before any replacement.
    const QDate start = vacationStart(department, typedYear);
    const int year = start.year();
    const QDate stored = department.inicioVacaciones;
    const QDate hired = date(employee, "FechaIngreso");
    const QDate yearStart(year, 1, 1);
    // Work is counted from 1 January of the notice year unless the hire date falls on or after it.
    // A hire on 15/03/2023 gives 01/01/2024 for a 2024 notice and 15/03/2023 for a 2023 one. A
    // missing hire date also gives 1 January.
    const QDate workFrom = hired.isValid() && hired >= yearStart ? hired : yearStart;

    const Markup markup = markupOf(source);
    QString out = source;
    // The placeholders are written the way rich text stores a literal brace, as \{NAME\}. Each is
    // replaced exactly, case included, wherever it occurs, and the value is escaped for the
    // document's markup first.
    auto put = [&out, markup](const QString &placeholder, const QString &value) { out.replace(placeholder, asWritten(markup, value)); };
    put(QStringLiteral("\\{NOMBREEMPLEADO\\}"), text(employee, "nombres"));
    // The year goes in as typed, surrounding spaces included, not as the parsed number.
    put(QStringLiteral("\\{ANIO\\}"), typedYear);
    put(QStringLiteral("\\{DIASHABILES\\}"), department.diasHabiles.toString());
    put(QStringLiteral("\\{INICIOVACACIONES\\}"), shortDate(start));
    put(QStringLiteral("\\{INICIOLABORES\\}"), shortDate(workFrom));
    // This compares against the stored start in its own year, not the start moved to the typed
    // year. So a stored 01/12/2020 against a hire on 10/01/2022 is refused for any year. The
    // earlier replacements only touched the local copy, so a refusal returns nothing.
    if (hired.isValid() && stored < hired)
        throw UserError(QStringLiteral("NO APLICA.  Verifique la fecha de ingreso de la persona por favor."));
    put(QStringLiteral("\\{CEDULA\\}"), upperWithAccents(text(employee, "CedulaVecindad")));
    put(QStringLiteral("\\{EXTENSION\\}"), upperWithAccents(text(employee, "ExtensionCedula")));
    return out;
}

QString fillFormat(const QString &source, const QVariantMap &employee)
{
    // No sex chosen yet (a new employee) is no word at all.
    const QString sex = text(employee, "Genero");
    // Any other code, lower case included, also gives empty text.
    const QString genero = sex == u"M" ? QStringLiteral("Masculino") : sex == u"F" ? QStringLiteral("Femenino") : QString();
    // Longer placeholders go before the ones they start with ("RNOMBREEMPLEADO" before "RNOMBRE").
    const std::pair<const char *, QString> replacements[] = {
        {"RNOMBREEMPLEADO", text(employee, "nombres")},
        {"RNOMBRE", text(employee, "nombre")},
        {"RAPELLIDO", text(employee, "apellido")},
        {"RPROFESION", text(employee, "Profesion")},
        {"REDAD", ageText(date(employee, "fechaNacimiento"))},
        {"RESTADOCIVIL", text(employee, "EstadoCivil")},
        {"RPUESTO", text(employee, "bPuesto")},
        {"RNACIONALIDAD", text(employee, "Nacionalidad")},
        {"RCEDULA", text(employee, "CedulaVecindad")},
        {"RMAYCEDULA", upperWithAccents(text(employee, "CedulaVecindad"))},
        {"RFUNCIONES", text(employee, "Funciones")},
        {"RJORNADA", text(employee, "JornadaLaboral")},
        {"RDIRECCION", text(employee, "direccion")},
        {"RSALARIOLETRAS", amountInWords(number(employee, "Sueldos"))},
        {"RFECHAINGRESOCORTA", shortDate(date(employee, "FechaIngreso"))},
        {"RFECHAINGRESO", dateWords(date(employee, "FechaIngreso"))},
        {"RSALARIONUMEROS", currencyText(number(employee, "Sueldos"))},
        {"RFECHACONTRATO", dateWords(date(employee, "FechaContrato"))},
        {"RBONIFICACIONNUMEROS", currencyText(number(employee, "Bonificacion"))},
        {"RHORARIO", text(employee, "Horario")},
        {"RMAYEXTENSIONCEDULA", upperWithAccents(text(employee, "ExtensionCedula"))},
        {"REXTENSIONCEDULA", text(employee, "ExtensionCedula")},
        {"RBONIFICACIONLETRAS", amountInWords(number(employee, "Bonificacion"))},
        {"ROTBONIFICACIONLETRAS", amountInWords(number(employee, "otBonificacion"))},
        {"ROTBONIFICACION", currencyText(number(employee, "otBonificacion"))},
        {"RGENERO", genero},
    };
    const Markup markup = markupOf(source);
    QString out = source;
    // Each placeholder goes to replaceRepeatedly in the array's order, so a later, shorter
    // placeholder only sees what the longer ones before it left.
    for (const auto &[placeholder, value] : replacements)
        out = replaceRepeatedly(out, QLatin1String(placeholder), asWritten(markup, value));
    return out;
}

QStringList formatPlaceholders()
{
    // fillFormat does not use this list, so its order has no bearing on the order of replacement.
    return {QStringLiteral("RNOMBREEMPLEADO"), QStringLiteral("RPROFESION"), QStringLiteral("REDAD"),
            QStringLiteral("RESTADOCIVIL"), QStringLiteral("RPUESTO"), QStringLiteral("RNACIONALIDAD"),
            QStringLiteral("RCEDULA"), QStringLiteral("REXTENSIONCEDULA"), QStringLiteral("RDIRECCION"),
            QStringLiteral("RSALARIOLETRAS"), QStringLiteral("RSALARIONUMEROS"), QStringLiteral("RFECHAINGRESO"),
            QStringLiteral("RFECHAINGRESOCORTA"), QStringLiteral("RFECHACONTRATO"), QStringLiteral("RBONIFICACIONLETRAS"),
            QStringLiteral("RBONIFICACIONNUMEROS"), QStringLiteral("RHORARIO"), QStringLiteral("RGENERO"),
            QStringLiteral("RJORNADA"), QStringLiteral("RFUNCIONES"), QStringLiteral("RNOMBRE"), QStringLiteral("RAPELLIDO")};
}

QString amountInWords(double amount)
{
    // Passes the amount to the global ::amountInWords, widened to long double, with " quetzales"
    // as the unit word.
    return ::amountInWords((long double)amount, QStringLiteral(" quetzales"), true);
}

QString currencyText(double amount)
{
    // The US English locale gives comma thousands and a point for decimals whatever the system
    // locale. The sign goes before the Q, so -1234.5 gives "-Q1,234.50" and 0 gives "Q0.00".
    const QLocale grouping(QLocale::English, QLocale::UnitedStates);
    const QString digits = grouping.toString(std::fabs(amount), 'f', 2);
    return (amount < 0 ? QStringLiteral("-Q") : QStringLiteral("Q")) + digits;
}

QString shortDate(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

DocumentText readDocument(const QString &path)
{
    QFile file(path);
    // If the file cannot be opened, a UserError is thrown with the path's message and the system's
    // reason, and nothing is decoded.
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(unreadableFileText(path), file.errorString());
    const QByteArray bytes = file.readAll();
    DocumentText document;
    // The whole file is decoded in one stateless pass, so hasError below reports any byte sequence
    // that is not valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    document.text = utf8.decode(bytes);
    // Plain ASCII reads as UTF-8 too, but word processors write their rich text and pages so in
    // the Windows code page: only a page that says so is written back in UTF-8.
    static const QRegularExpression declaresUtf8(QStringLiteral("charset\\s*=\\s*[\"']?\\s*utf-?8"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    // There are three cases. Invalid UTF-8 goes to the code page. Valid UTF-8 with any byte at
    // 0x80 or above stays UTF-8. Pure ASCII stays UTF-8 only when it declares charset=utf-8, with
    // spaces, quotes and "utf8" allowed. So a plain-ASCII rich-text template is written back in
    // the code page, which gives the same bytes.
    document.utf8 = !utf8.hasError() && (!ascii || declaresUtf8.match(document.text).hasMatch());
    if (!document.utf8) {
        QStringDecoder ansi("windows-1252");
        // Where no Windows code page decoder is available, Latin-1 decodes the bytes one to one
        // instead.
        document.text = ansi.isValid() ? ansi.decode(bytes) : QString::fromLatin1(bytes);
    }
    return document;
}

void writeDocument(const QString &path, const DocumentText &document)
{
    QByteArray bytes;
    if (document.utf8) {
        bytes = document.text.toUtf8();
    } else {
        // A character the Windows code page cannot hold would be written as a substitute byte:
        // refused, naming it, rather than changed silently.
        for (const char32_t c : document.text.toUcs4())
            if (!inWindowsCodePage(c))
                throw UserError(QStringLiteral("El documento %1 se guarda en el código de Windows, que no tiene el carácter «%2» "
                                               "(U+%3). Corrija el dato que lo lleva o guarde la plantilla en UTF-8.")
                                    .arg(QDir::toNativeSeparators(path), QString::fromUcs4(&c, 1),
                                         QString::number(quint32(c), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
        // Every character has passed the check above, so each one encodes to a single byte.
        bytes = QStringEncoder("windows-1252").encode(document.text);
    }
    // Writing starts only after the whole text has been checked, so a refused character never
    // reaches SafeWrite::bytes.
    SafeWrite::bytes(path, bytes);
}

void copyCompanionFolder(const QString &documentPath, const QString &targetFolder)
{
    const QFileInfo document(documentPath);
    // The folder name follows the complete base name, so "contrato.v2.htm" looks for
    // "contrato.v2_archivos" in the document's own directory.
    const QString folderName = document.completeBaseName() + QStringLiteral("_archivos");
    const QString source = QDir(document.absolutePath()).filePath(folderName);
    if (!QFileInfo(source).isDir())
        return;
    const QString target = QDir(targetFolder).filePath(folderName);
    // A document kept in the target folder already has its pictures beside it.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return;
    // The older copy is removed before the copy is made. Either step that fails stops with a
    // message naming the folder.
    if (!FileOperations::remove(target))
        throw UserError(QStringLiteral("No se puede reemplazar la carpeta \"%1\".").arg(QDir::toNativeSeparators(target)));
    if (!FileOperations::copy(source, target))
        throw UserError(QStringLiteral("No se pudo copiar la carpeta \"%1\".").arg(QDir::toNativeSeparators(source)));
}

}
