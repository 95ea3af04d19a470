/*
 * Tests the employee documents in two ways. Placeholder filling is called through DocumentFilling
 * directly on in-memory maps, and file writing is checked in the Windows code page and in UTF-8.
 * The commands in EmployeeDocuments and the formats window run against a TestCompany database
 * inside a started program. initTestCase builds the company once, with two departments, a position
 * and four employees, and points TEMP at a temporary folder that receives the outputs. init starts
 * a fresh program, installs recording messages and a RecordingOpener, signs in as ADMIN and
 * empties the config and format tables and the folder. whenShown answers modal choosers.
 */
#include "refusal.h"
#include "program_fixture.h"
#include "recording_messages.h"
#include "test_company.h"

#include "app/kit/utils/document_opener.h"
#include "app/shell/main_window.h"
#include "grid/dbgrid7.h"
#include "personnel/windows/document_filling.h"
#include "personnel/windows/employee_documents.h"
#include "personnel/windows/format_windows.h"
#include "personnel/windows/organisation_chooser.h"
#include "store/datos1.h"
#include "store/user_error.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// What the desktop would have opened.
class RecordingOpener : public DocumentOpener {
public:
    QStringList opened;
    // Records the path instead of launching anything and reports success, so the commands carry on
    // as if the desktop had opened it.
    bool open(const QString &path) override
    {
        opened << path;
        return true;
    }
};

QString readAll(const QString &path)
{
    QFile f(path);
    // An unreadable file gives a marker text naming the path, so a failed comparison shows which
    // file was missing.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<no se pudo leer %1>").arg(path);
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    // Missing parent folders are created first, so nested paths can be written directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY returns from writeAll only; the calling test keeps running after a failure here.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Presses a modal dialog's button as soon as the dialog shows.
template <class Dialog>
void whenShown(const std::function<void(Dialog *)> &act)
{
    // The zero-delay timer fires once an event loop runs, which is the modal loop of the command
    // under test; act must close the dialog so the command can return.
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<Dialog *>(w); d && d->isVisible()) {
                act(d);
                return;
            }
        // Reached only when no visible dialog of that type was found when the timer fired.
        QFAIL("the dialog did not show");
    });
}

// An employee map in the shape the filling functions read; the data rows copy it and change single
// fields.
QVariantMap ana()
{
    return {{QStringLiteral("nombres"), QStringLiteral("Pérez López, Ana María")},
            {QStringLiteral("nombre"), QStringLiteral("Ana María")},
            {QStringLiteral("apellido"), QStringLiteral("Pérez López")},
            {QStringLiteral("Sueldos"), 3000.0},
            {QStringLiteral("Bonificacion"), 250.5},
            {QStringLiteral("otBonificacion"), 0.0},
            {QStringLiteral("CedulaVecindad"), QStringLiteral("a-1 ñandú")},
            {QStringLiteral("ExtensionCedula"), QStringLiteral("guatemala")},
            {QStringLiteral("FechaIngreso"), QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
            {QStringLiteral("Genero"), QStringLiteral("F")},
            {QStringLiteral("bPuesto"), QStringLiteral("Auxiliar")}};
}

} // namespace

// The document formats: filling rules as tables, then the commands on a real company with
// the program's own start-up, files in a temporary folder and a recording desktop opener.
class TestEmployeeDocuments : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void prefabricatedReplacements_data();
    void prefabricatedReplacements();
    void documentInTheWindowsCodePageRefusesWhatItLacks();
    void vacationNotice_data();
    void vacationNotice();

    void vacationNoticeReadsTheEmployeesOwnDepartment_data();
    void vacationNoticeReadsTheEmployeesOwnDepartment();
    void vacationNoticeRefusals_data();
    void vacationNoticeRefusals();
    void vacationNoticesOfADepartment();
    void prefabricatedFormatWithItsPictures();
    void formatsWindowLoadsAndCopies();
    void vacationTemplateSetUpInTheFormatsWindow();

private:
    void setTemplate(const QByteArray &content);

    std::unique_ptr<TestCompany> m_company;
    std::unique_ptr<ProgramStartup::Program> m_program;
    RecordingMessageService *m_messages = nullptr;
    RecordingOpener *m_opener = nullptr;
    // m_temp becomes TEMP, where the commands write and init wipes; m_files holds templates and
    // format documents outside it.
    QTemporaryDir m_temp, m_files;
    // Row ids inserted by initTestCase, fixed for the whole run.
    int m_first = 0, m_second = 0, m_jefe = 0, m_ana = 0, m_luis = 0, m_gone = 0, m_late = 0;
};

void TestEmployeeDocuments::initTestCase()
{
    // Set before the company and program exist, so every output path the commands build falls
    // under m_temp.
    qputenv("TEMP", m_temp.path().toUtf8());
    m_company = std::make_unique<TestCompany>();
    m_company->addUser(QStringLiteral("ADMIN"), QStringLiteral("x"), true);
    // The first department in display order has other dates than the employees' own.
    m_first = m_company->insertRow(QStringLiteral("deptos"), {{QStringLiteral("Departamento"), QStringLiteral("Administración")},
                                                             {QStringLiteral("orden"), 1},
                                                             {QStringLiteral("Inicio_Vacaciones"), QDate(2020, 1, 10).startOfDay()},
                                                             {QStringLiteral("Dias_Habiles"), 10}});
    m_second = m_company->insertRow(QStringLiteral("deptos"), {{QStringLiteral("Departamento"), QStringLiteral("Ventas")},
                                                              {QStringLiteral("orden"), 2},
                                                              {QStringLiteral("Inicio_Vacaciones"), QDate(2024, 12, 16).startOfDay()},
                                                              {QStringLiteral("Dias_Habiles"), 15}});
    m_jefe = m_company->addPosition(QStringLiteral("Jefe"), 1);
    // Every employee is in the second department, with one position as both own and superior, the
    // same identity number and salary; only the name, whether active, and the hire date differ.
    auto employee = [&](const char *surname, const char *name, int laborando, const QDate &hired) {
        return m_company->addEmployee({{QStringLiteral("apellido"), QString::fromUtf8(surname)},
                                       {QStringLiteral("nombre"), QString::fromUtf8(name)},
                                       {QStringLiteral("DEPTO"), m_second}, {QStringLiteral("PUESTO"), m_jefe},
                                       {QStringLiteral("PUESTOJEFE"), m_jefe}, {QStringLiteral("Laborando"), laborando},
                                       {QStringLiteral("FechaIngreso"), hired.startOfDay()},
                                       {QStringLiteral("CedulaVecindad"), QStringLiteral("a-1 ñandú")},
                                       {QStringLiteral("Sueldos"), 3512.40}, {QStringLiteral("Genero"), QStringLiteral("M")}});
    };
    m_ana = employee("Pérez", "Ana", 1, QDate(2019, 5, 2));
    m_luis = employee("Zapata", "Luis", 1, QDate(2024, 3, 15));
    // Laborando 0 marks someone no longer working, who is left out of the department batch.
    m_gone = employee("Antes", "Ida", 0, QDate(2015, 1, 1));
    m_late = employee("Nueva", "Eva", 1, QDate(2025, 1, 6));   // after the department's start: no notice
}

void TestEmployeeDocuments::cleanupTestCase()
{
    m_company.reset();
}

void TestEmployeeDocuments::init()
{
    m_messages = installRecordingMessages();
    auto opener = std::make_unique<RecordingOpener>();
    m_opener = opener.get();
    // The opener's ownership passes to Documents; m_opener stays a plain pointer for reading what
    // was opened.
    Documents::setOpener(std::move(opener));
    // A new program per test, connected to the shared company and signed in as ADMIN.
    m_program = startShownProgram();
    m_program->datos().connect(m_company->settings());
    QVERIFY(m_program->datos().loadSEG(QStringLiteral("ADMIN")));
    // Templates and formats from earlier tests are removed, so each test configures only what it
    // needs.
    m_company->exec(QStringLiteral("DELETE FROM Configuraciones"));
    m_company->exec(QStringLiteral("DELETE FROM FormatosVarios"));
    // The temporary folder is wiped and recreated, so output checks see only this test's files.
    QDir(m_temp.path()).removeRecursively();
    QDir().mkpath(m_temp.path());
}

void TestEmployeeDocuments::cleanup()
{
    m_program.reset();
    // Deferred deletions run right away, so the program's widgets are gone before the opener and
    // message service are unset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Documents::setOpener(nullptr);
    Messages::setService(nullptr);
}

void TestEmployeeDocuments::setTemplate(const QByteArray &content)
{
    // The template file lives in m_files, outside the folder init wipes; the GOCE_VACACIONES row
    // is what the vacation commands look up.
    const QString path = m_files.filePath(QStringLiteral("goce.rtf"));
    writeAll(path, content);
    m_company->insertRow(QStringLiteral("Configuraciones"), {{QStringLiteral("ID"), QStringLiteral("GOCE_VACACIONES")},
                                                            {QStringLiteral("Ubicacion"), path}});
}

void TestEmployeeDocuments::prefabricatedReplacements_data()
{
    QTest::addColumn<QVariantMap>("employee");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QVariantMap a = ana();
    QTest::newRow("no placeholder") << a << "<p>Contrato sin campos.</p>\r\n" << "<p>Contrato sin campos.</p>\r\n";
    // The occurrence test is case-sensitive: lower case alone stays; with a capital one present
    // every spelling is replaced.
    QTest::newRow("lower case only") << a << "rnombreempleado firma" << "rnombreempleado firma";
    QTest::newRow("both cases") << a << "RNOMBREEMPLEADO y rNombreEmpleado" << "Pérez López, Ana María y Pérez López, Ana María";
    // Longer placeholders go first: RNOMBREEMPLEADO is replaced before RNOMBRE, which it begins
    // with.
    QTest::newRow("longer names first") << a << "RNOMBREEMPLEADO / RNOMBRE / RAPELLIDO"
                                        << "Pérez López, Ana María / Ana María / Pérez López";
    // 3000 has no cents, so the words end "exactos" and the figure is Q3,000.00; the double space
    // belongs to the expected text.
    QTest::newRow("salary without cents") << a << "RSALARIOLETRAS (RSALARIONUMEROS)" << "tres mil  quetzales exactos (Q3,000.00)";
    QVariantMap cents = a;
    cents[QStringLiteral("Sueldos")] = 3512.40;
    // 3512.40 keeps its cents as "con 40/100".
    QTest::newRow("salary with cents") << cents << "RSALARIOLETRAS" << "tres mil quinientos doce quetzales con 40/100";
    QTest::newRow("bonus") << a << "RBONIFICACIONLETRAS RBONIFICACIONNUMEROS ROTBONIFICACIONLETRAS ROTBONIFICACION"
                           << "doscientos cincuenta  quetzales con 50/100 Q250.50 cero Q0.00";
    QTest::newRow("upper case keeps accents") << a << "RCEDULA | RMAYCEDULA | REXTENSIONCEDULA | RMAYEXTENSIONCEDULA"
                                              << "a-1 ñandú | A-1 ÑANDÚ | guatemala | GUATEMALA";
    QTest::newRow("hire date") << a << "RFECHAINGRESOCORTA, RFECHAINGRESO." << "15/03/2024, quince de marzo de dos mil veinticuatro .";
    QTest::newRow("position and gender") << a << "RPUESTO RGENERO" << "Auxiliar Femenino";
    QVariantMap man = a;
    man[QStringLiteral("Genero")] = QStringLiteral("M");
    QTest::newRow("male") << man << "RGENERO" << "Masculino";
    QVariantMap unknown = a;
    unknown.remove(QStringLiteral("Genero"));
    // Without Genero, RGENERO becomes empty.
    QTest::newRow("no sex chosen") << unknown << "[RGENERO]" << "[]";
    // Values are written in the document's own markup.
    QVariantMap marked = a;
    marked[QStringLiteral("nombre")] = QStringLiteral("José {Peña} & <Eva>\\");
    // In rich text, braces and backslashes get a backslash before them and letters outside ASCII
    // become \'xx escapes while & and <> stay; in the web page &, < and > become entities while
    // braces and the backslash stay.
    QTest::newRow("rich text") << marked << "{\\rtf1\\ansi RNOMBRE RAPELLIDO}"
                               << "{\\rtf1\\ansi Jos\\'e9 \\{Pe\\'f1a\\} & <Eva>\\\\ P\\'e9rez L\\'f3pez}";
    QTest::newRow("web page") << marked << "<html><body>RNOMBRE</body></html>"
                              << "<html><body>José {Peña} &amp; &lt;Eva&gt;\\</body></html>";
    // An apostrophe could close an attribute; what the Windows code page lacks is a character reference.
    QVariantMap foreign = a;
    foreign[QStringLiteral("nombre")] = QStringLiteral("O'Brien Ω 😀");
    QTest::newRow("rich text beyond the code page") << foreign << "{\\rtf1\\ansi RNOMBRE}"
                                                    << "{\\rtf1\\ansi O'Brien \\u937? \\u-10179?\\u-8704?}";
    QTest::newRow("web page apostrophe and characters beyond the code page")
        << foreign << "<html><body><a title='RNOMBRE'>x</a></body></html>"
        << "<html><body><a title='O&#39;Brien &#937; &#128512;'>x</a></body></html>";
    // A value that holds a later placeholder gets that one replaced too: the order is the rule.
    QVariantMap tricky = a;
    tricky[QStringLiteral("nombre")] = QStringLiteral("RPUESTO");
    QTest::newRow("value holding a later placeholder") << tricky << "RNOMBRE" << "Auxiliar";
    // A value holding its own placeholder cannot loop.
    QVariantMap self = a;
    self[QStringLiteral("apellido")] = QStringLiteral("xRAPELLIDOx");
    QTest::newRow("value holding its own placeholder") << self << "RAPELLIDO" << "xRAPELLIDOx";
}

void TestEmployeeDocuments::prefabricatedReplacements()
{
    QFETCH(QVariantMap, employee);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // fillFormat works on the text and map alone; neither the database nor any file is touched.
    QCOMPARE(DocumentFilling::fillFormat(text, employee), expected);
}

// A character the Windows code page lacks would be written as a substitute byte: refused, naming it,
// and no file is left; the same text in a UTF-8 document is written whole.
void TestEmployeeDocuments::documentInTheWindowsCodePageRefusesWhatItLacks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contrato.txt"));
    try {
        // The second member chooses UTF-8 when true and the Windows code page when false, as the
        // three calls show.
        DocumentFilling::writeDocument(path, {QStringLiteral("Señor Ω"), false});
        QFAIL("written");
    } catch (const UserError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("no tiene el carácter «Ω» (U+03A9)")), qPrintable(e.message()));
    }
    // The refusal leaves no partial file behind.
    QVERIFY(!QFile::exists(path));
    DocumentFilling::writeDocument(path, {QStringLiteral("Señor Ω"), true});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("Señor Ω"));
    // The same path is written again, replacing the UTF-8 file; text the code page holds is
    // written one byte per character.
    DocumentFilling::writeDocument(path, {QStringLiteral("Señor"), false});
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Se\xF1or"));
}

void TestEmployeeDocuments::vacationNotice_data()
{
    QTest::addColumn<QDate>("hired");
    QTest::addColumn<QDate>("departmentStart");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");   // or the refusal
    // Every vacation placeholder with braces escaped as rich text holds them; the expected texts
    // list the values in this order.
    const QString all = QStringLiteral("\\{NOMBREEMPLEADO\\}|\\{ANIO\\}|\\{DIASHABILES\\}|\\{INICIOVACACIONES\\}|\\{INICIOLABORES\\}|"
                                       "\\{CEDULA\\}|\\{EXTENSION\\}");
    QTest::newRow("no placeholder") << QDate(2019, 5, 2) << QDate(2024, 12, 16) << "2025" << "{\\rtf1 Aviso.}\r\n"
                                    << "{\\rtf1 Aviso.}\r\n";
    // Hired before the typed year: work counts from the first day of that year, and the
    // department's day and month are moved into the typed year; the working days come from the
    // department.
    QTest::newRow("hired before the year") << QDate(2019, 5, 2) << QDate(2024, 12, 16) << "2025" << all
                                           << "Pérez López, Ana María|2025|15|16/12/2025|01/01/2025|A-1 ÑANDÚ|GUATEMALA";
    // Hired within the year: the hire date itself is the start of work.
    QTest::newRow("hired within the year") << QDate(2024, 3, 15) << QDate(2024, 12, 16) << "2024" << all
                                           << "Pérez López, Ana María|2024|15|16/12/2024|15/03/2024|A-1 ÑANDÚ|GUATEMALA";
    // The year is written as typed, leading space included.
    QTest::newRow("year as typed") << QDate(2019, 5, 2) << QDate(2024, 12, 16) << " 2025" << "\\{ANIO\\}" << " 2025";
    // The hire date is later than the department's stored start itself, not the start moved into
    // the year, so the NO APLICA text comes back instead.
    QTest::newRow("hired after the stored start") << QDate(2024, 3, 15) << QDate(2023, 12, 15) << "2024" << all
                                                  << "NO APLICA.  Verifique la fecha de ingreso de la persona por favor.";
    // The stored day and month do not exist in the typed year, so the moved date is refused; in a
    // year that has them it is used.
    QTest::newRow("29 February in a common year") << QDate(2019, 5, 2) << QDate(2024, 2, 29) << "2025" << all
                                                  << "La fecha 29/02/2025 no es válida.";
    QTest::newRow("29 February in a leap year") << QDate(2019, 5, 2) << QDate(2024, 2, 29) << "2028" << "\\{INICIOVACACIONES\\}"
                                                << "29/02/2028";
    // A department without a start date is refused, whatever the year.
    QTest::newRow("no start in the department") << QDate(2019, 5, 2) << QDate() << "2025" << all
                                                << "El departamento del empleado no tiene fecha de inicio de vacaciones.";
    // Blank, non-numeric, negative and overlong years are refused before any date is built.
    QTest::newRow("empty year") << QDate(2019, 5, 2) << QDate(2024, 12, 16) << "  " << all << "No ha ingresado un año válido";
    QTest::newRow("not a number") << QDate(2019, 5, 2) << QDate(2024, 12, 16) << "20x5" << all << "El año que ingresó es inválido...";
    QTest::newRow("negative year") << QDate(2019, 5, 2) << QDate(2024, 12, 16) << "-2025" << all << "El año que ingresó es inválido...";
    QTest::newRow("huge year") << QDate(2019, 5, 2) << QDate(2024, 12, 16) << "99999999999" << all
                               << "El año que ingresó es inválido...";
}

void TestEmployeeDocuments::vacationNotice()
{
    QFETCH(QDate, hired);
    QFETCH(QDate, departmentStart);
    QFETCH(QString, year);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QVariantMap employee = ana();
    employee[QStringLiteral("FechaIngreso")] = hired.startOfDay();
    DocumentFilling::VacationDepartment department;
    department.inicioVacaciones = departmentStart;
    // Fixed at 15 to match the expected texts.
    department.diasHabiles = 15;
    QString result;
    try {
        result = DocumentFilling::fillVacationNotice(text, employee, department, year);
    } catch (const UserError &e) {
        // A UserError's message takes the result's place, so one expected column covers both texts
        // and refusals.
        result = e.message();
    }
    QCOMPARE(result, expected);
}

void TestEmployeeDocuments::vacationNoticeReadsTheEmployeesOwnDepartment_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("expected");
    // Rich text is written back byte for byte around the values, whose accents are written as
    // word processors write them, whether the file is in the Windows code page or plain ASCII.
    QTest::newRow("code page") << QByteArray("{\\rtf1\\ansi Se\xf1or \\{NOMBREEMPLEADO\\}: \\{DIASHABILES\\} d\xed"
                                             "as desde \\{INICIOVACACIONES\\}.}\r\n")
                               << QByteArray("{\\rtf1\\ansi Se\xf1or P\\'e9rez, Ana: 15 d\xed" "as desde 16/12/2025.}\r\n");
    QTest::newRow("ASCII") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 Se\\'f1or \\{NOMBREEMPLEADO\\}.}\r\n")
                           << QByteArray("{\\rtf1\\ansi\\ansicpg1252 Se\\'f1or P\\'e9rez, Ana.}\r\n");
}

void TestEmployeeDocuments::vacationNoticeReadsTheEmployeesOwnDepartment()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, expected);
    setTemplate(document);
    // The year prompt is answered from inputAnswers.
    m_messages->inputAnswers = QStringList{QStringLiteral("2025")};
    // m_ana is in the second department, so its 15 days and start are used, not the first
    // department's, which comes first in display order.
    EmployeeDocuments::vacationNotice(nullptr, m_ana);
    // A single notice goes to a fixed name in TEMP.
    const QString output = m_temp.filePath(QStringLiteral("GoceVacaciones.doc"));
    QCOMPARE(m_opener->opened, QStringList{output});
    QFile f(output);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), expected);
}

void TestEmployeeDocuments::vacationNoticeRefusals_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("refusal");   // empty: the user cancelled, nothing said
    QTest::newRow("not configured") << false << QStringList{QStringLiteral("2025")}
                                    << "No está configurada la ubicación del formato requerido.  Para crear el formato de GOCE DE "
                                       "VACACIONES carguelo en la ventana de CONFIGURAR REPORTES PREFABRICADOS con el ID = GOCE_VACACIONES";
    // An empty answer list means the year prompt was cancelled; nothing is thrown and nothing
    // said.
    QTest::newRow("cancelled year") << true << QStringList{} << QString();
    QTest::newRow("empty year") << true << QStringList{QStringLiteral("")} << "No ha ingresado un año válido";
    QTest::newRow("bad year") << true << QStringList{QStringLiteral("dos mil")} << "El año que ingresó es inválido...";
}

void TestEmployeeDocuments::vacationNoticeRefusals()
{
    QFETCH(bool, configured);
    QFETCH(QStringList, answers);
    QFETCH(QString, refusal);
    // Only the configured rows register a template.
    if (configured)
        setTemplate("\\{NOMBREEMPLEADO\\}");
    m_messages->inputAnswers = answers;
    QString said;
    try {
        EmployeeDocuments::vacationNotice(nullptr, m_ana);
    } catch (const UserError &e) {
        said = e.message();
    }
    // In every row nothing is opened and no notice file is left.
    QCOMPARE(said, refusal);
    QVERIFY(m_opener->opened.isEmpty());
    QVERIFY(!QFile::exists(m_temp.filePath(QStringLiteral("GoceVacaciones.doc"))));
}

void TestEmployeeDocuments::vacationNoticesOfADepartment()
{
    setTemplate("\\{NOMBREEMPLEADO\\} \\{INICIOLABORES\\}");
    m_messages->inputAnswers = QStringList{QStringLiteral("2024")};
    // The department chooser is answered by locating the second department in its list and
    // pressing Aceptar.
    whenShown<Tfseldepto2>([this](Tfseldepto2 *chooser) {
        QVERIFY(chooser->list().locate(QStringLiteral("DEPTOID"), m_second));
        QTest::mouseClick(chooser->btnAceptar, Qt::LeftButton);
    });
    EmployeeDocuments::vacationNoticeBatch(nullptr);
    // Notices go into a folder named after the department id, and the folder itself is what gets
    // opened.
    const QString folder = m_temp.filePath(QStringLiteral("GoceVacaciones_%1").arg(m_second));
    QCOMPARE(m_opener->opened, QStringList{folder});
    // Active employees only; the one hired after the department's start gets none and is named.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("GoceVacaciones_%1.doc").arg(m_ana), QStringLiteral("GoceVacaciones_%1.doc").arg(m_luis)}));
    // The second employee, hired within the year, starts work on the hire date.
    QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("GoceVacaciones_%1.doc").arg(m_luis))), QStringLiteral("Zapata, Luis 15/03/2024"));
    // A plain ASCII template is written in the Windows code page, as word processors read it.
    QFile notice(QDir(folder).filePath(QStringLiteral("GoceVacaciones_%1.doc").arg(m_ana)));
    QVERIFY(notice.open(QIODevice::ReadOnly));
    QCOMPARE(notice.readAll(), QByteArray("P\xe9rez, Ana 01/01/2024"));
    notice.close();
    // One message gathers the employees left without a notice, naming the late hire with NO
    // APLICA.
    QCOMPARE(m_messages->shown.size(), 1);
    QVERIFY2(m_messages->shown.first().text.contains(QStringLiteral("Nueva, Eva: NO APLICA.")), qPrintable(m_messages->shown.first().text));

    // A department without a vacation start is refused once, and the earlier notices stay.
    m_company->exec(QStringLiteral("UPDATE deptos SET Inicio_Vacaciones = NULL WHERE DEPTOID = %1").arg(m_second));
    m_opener->opened.clear();
    m_messages->inputAnswers = QStringList{QStringLiteral("2024")};
    whenShown<Tfseldepto2>([this](Tfseldepto2 *chooser) {
        QVERIFY(chooser->list().locate(QStringLiteral("DEPTOID"), m_second));
        QTest::mouseClick(chooser->btnAceptar, Qt::LeftButton);
    });
    QCOMPARE(refusalOf([] { EmployeeDocuments::vacationNoticeBatch(nullptr); }),
             QStringLiteral("El departamento del empleado no tiene fecha de inicio de vacaciones."));
    // The two notices from the first run are still in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    QVERIFY(m_opener->opened.isEmpty());
}

void TestEmployeeDocuments::prefabricatedFormatWithItsPictures()
{
    const QString document = m_files.filePath(QStringLiteral("formatos/contrato.htm"));
    // A web page format in UTF-8 whose picture sits in a "_archivos" folder next to it, referenced
    // by a relative path.
    writeAll(document, "<html><body>Yo, RNOMBREEMPLEADO, RGENERO, con c\xc3\xa9" "dula RMAYCEDULA, devengo RSALARIOLETRAS."
                       "<img src=\"contrato_archivos/image001.png\"></body></html>");
    writeAll(m_files.filePath(QStringLiteral("formatos/contrato_archivos/image001.png")), "PNG");
    // An older copy in the temporary folder goes away with its stale files.
    writeAll(m_temp.filePath(QStringLiteral("contrato_archivos/viejo.png")), "old");
    // Both formats have Filtro 1; the second points at a document that does not exist.
    m_company->insertRow(QStringLiteral("FormatosVarios"), {{QStringLiteral("ID"), QStringLiteral("Contrato")},
                                                           {QStringLiteral("Descripcion"), document},
                                                           {QStringLiteral("Filtro"), 1}});
    m_company->insertRow(QStringLiteral("FormatosVarios"), {{QStringLiteral("ID"), QStringLiteral("Otro")},
                                                           {QStringLiteral("Descripcion"), QStringLiteral("/no/existe.htm")},
                                                           {QStringLiteral("Filtro"), 1}});
    // The chooser opens on the first format, shows its path, and Aceptar takes it.
    whenShown<TFSelFor>([document](TFSelFor *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Seleccionar formato"));
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("edtUbicacion"))->text(), document);
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
    });
    EmployeeDocuments::prefabricatedFormat(nullptr, m_ana);
    const QString output = m_temp.filePath(QStringLiteral("contratoind.doc"));
    QCOMPARE(m_opener->opened, QStringList{output});
    // Filled from the stored employee: gender M, salary 3512.40 in words, identity in capitals;
    // the picture's relative src is kept.
    QCOMPARE(readAll(output), QStringLiteral("<html><body>Yo, Pérez, Ana, Masculino, con cédula A-1 ÑANDÚ, devengo tres mil quinientos "
                                             "doce quetzales con 40/100.<img src=\"contrato_archivos/image001.png\"></body></html>"));
    // The picture folder now holds only the copied picture; the stale one is gone.
    QCOMPARE(QDir(m_temp.filePath(QStringLiteral("contrato_archivos"))).entryList(QDir::Files), QStringList{QStringLiteral("image001.png")});

    // A format whose document is gone: the system's reason, nothing written.
    QFile::remove(output);
    m_opener->opened.clear();
    whenShown<TFSelFor>([](TFSelFor *dialog) {
        QVERIFY(Datos1->ForVar.locate(QStringLiteral("ID"), QStringLiteral("Otro")));
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
    });
    // Choosing the format whose document is missing throws UserError.
    QVERIFY_THROWS_EXCEPTION(UserError, EmployeeDocuments::prefabricatedFormat(nullptr, m_ana));
    QVERIFY(!QFile::exists(output));
    QVERIFY(m_opener->opened.isEmpty());
    // Cancelling the choice does nothing.
    whenShown<TFSelFor>([](TFSelFor *dialog) { QTest::mouseClick(dialog->btnCancelar, Qt::LeftButton); });
    EmployeeDocuments::prefabricatedFormat(nullptr, m_ana);
    QVERIFY(m_opener->opened.isEmpty());

    // A format kept in the temporary folder itself keeps its pictures.
    const QString kept = m_temp.filePath(QStringLiteral("carta.htm"));
    writeAll(kept, "<html><body>RNOMBRE<img src=\"carta_archivos/firma.png\"></body></html>");
    writeAll(m_temp.filePath(QStringLiteral("carta_archivos/firma.png")), "PNG");
    m_company->insertRow(QStringLiteral("FormatosVarios"), {{QStringLiteral("ID"), QStringLiteral("Carta")},
                                                           {QStringLiteral("Descripcion"), kept},
                                                           {QStringLiteral("Filtro"), 1}});
    whenShown<TFSelFor>([](TFSelFor *dialog) {
        // Refreshed so the chooser's list includes the row inserted after the program had read it.
        Datos1->ForVar.refresh();
        QVERIFY(Datos1->ForVar.locate(QStringLiteral("ID"), QStringLiteral("Carta")));
        QTest::mouseClick(dialog->btnAceptar, Qt::LeftButton);
    });
    EmployeeDocuments::prefabricatedFormat(nullptr, m_ana);
    QCOMPARE(m_opener->opened, QStringList{output});
    // Source and output folders coincide here, so clearing the stale copy does not delete the
    // picture.
    QVERIFY(QFile::exists(m_temp.filePath(QStringLiteral("carta_archivos/firma.png"))));
}

void TestEmployeeDocuments::formatsWindowLoadsAndCopies()
{
    TFForVarC window;
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Configuración de los formatos a imprimir"));
    // No formats, since init emptied the table; the placeholder list holds 22 entries.
    QCOMPARE(window.formatList()->count(), 0);
    QCOMPARE(window.placeholderList()->count(), 22);
    // With no format yet, loading a document makes one named after it.
    const QString path = m_files.filePath(QStringLiteral("Constancia laboral.html"));
    // The file dialog is answered from fileAnswers.
    m_messages->fileAnswers = QStringList{path};
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnCargarUbicacion")), Qt::LeftButton);
    // The new format's ID is the file name without extension, its Descripcion the path and its
    // Filtro 1.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Descripcion FROM FormatosVarios WHERE ID = 'Constancia laboral'")).toString(), path);
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT Filtro FROM FormatosVarios WHERE ID = 'Constancia laboral'")).toInt(), 1);
    QCOMPARE(window.formatList()->count(), 1);
    QCOMPARE(window.formatList()->currentRow(), 0);   // the format marked is the one shown
    QCOMPARE(window.locationEdit()->toPlainText(), path);
    // Loading again replaces the current format's path and keeps its name.
    m_messages->fileAnswers = QStringList{m_files.filePath(QStringLiteral("otra.htm"))};
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnCargarUbicacion")), Qt::LeftButton);
    // Still one row: the second load updated the current format instead of adding one.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT COUNT(*) FROM FormatosVarios")).toInt(), 1);
    QCOMPARE(window.idEdit()->text(), QStringLiteral("Constancia laboral"));
    // Cancelling the file dialog changes nothing.
    m_messages->fileAnswers.clear();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnCargarUbicacion")), Qt::LeftButton);
    QCOMPARE(window.locationEdit()->toPlainText(), m_files.filePath(QStringLiteral("otra.htm")));

    // Ctrl+C copies the selected placeholder.
    QGuiApplication::clipboard()->clear();
    window.placeholderList()->setCurrentRow(2);
    window.placeholderList()->setFocus();
    QTest::keyClick(window.placeholderList(), Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C copies the current placeholder's text.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("REDAD"));
    window.placeholderList()->setCurrentRow(17);
    const QList<QAction *> actions = window.placeholderList()->actions();
    // The list carries exactly one action, Copiar, which copies the current row as the shortcut
    // does.
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.first()->text(), QStringLiteral("Copiar"));
    actions.first()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("RGENERO"));

    // Esc with a name typed and not saved asks; "Cancelar" keeps the window, "Guardar" saves.
    window.idEdit()->setFocus();
    window.idEdit()->selectAll();
    QTest::keyClicks(window.idEdit(), QStringLiteral("Constancia"));
    // Typing in the ID box puts ForVar into edit, which is what makes Escape ask.
    QVERIFY(Datos1->ForVar.isEditing());
    m_messages->shown.clear();
    m_messages->answers = {QMessageBox::Cancel};
    QTest::keyClick(&window, Qt::Key_Escape);
    // The question names the window by its title.
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("¿Desea guardar los cambios de %1?").arg(window.windowTitle())});
    QVERIFY(window.isVisible());
    m_messages->answers = {QMessageBox::Save};
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    // Save stored the typed name as the format's ID.
    QCOMPARE(m_company->scalar(QStringLiteral("SELECT ID FROM FormatosVarios")).toString(), QStringLiteral("Constancia"));
}

// A clerk sets the notice's template up where the refusal sends them: a format named
// GOCE_VACACIONES in the formats window.
void TestEmployeeDocuments::vacationTemplateSetUpInTheFormatsWindow()
{
    const QString path = m_files.filePath(QStringLiteral("goce de vacaciones.rtf"));
    writeAll(path, "{\\rtf1\\ansi Aviso para \\{NOMBREEMPLEADO\\}.}\r\n");
    {
        TFForVarC window;
        window.show();
        // Before any GOCE_VACACIONES format exists, the vacation line says it is unconfigured.
        QVERIFY(window.vacationLine()->text().contains(QStringLiteral("sin configurar")));
        // A new, empty format row is inserted through the navigator.
        QTest::mouseClick(window.navigatorButton(QStringLiteral("btnInsertar")), Qt::LeftButton);
        // Saved without its name: the refusal names the box.
        QTest::mouseClick(window.navigatorButton(QStringLiteral("btnGuardar")), Qt::LeftButton);
        QCOMPARE(m_messages->shown.size(), 1);
        QVERIFY2(m_messages->shown.first().text.contains(QStringLiteral("«ID»")), qPrintable(m_messages->shown.first().text));
        m_messages->shown.clear();
        window.idEdit()->setFocus();
        QTest::keyClicks(window.idEdit(), QStringLiteral("GOCE_VACACIONES"));
        m_messages->fileAnswers = QStringList{path};
        // Loading the file with the ID typed saves the format without any message.
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnCargarUbicacion")), Qt::LeftButton);
        QVERIFY2(m_messages->shown.isEmpty(), qPrintable(m_messages->texts().join('|')));
        // The vacation line now shows the template's path in native separators.
        QVERIFY2(window.vacationLine()->text().contains(QDir::toNativeSeparators(path)), qPrintable(window.vacationLine()->text()));
    }
    // Restores the second department's start and days, which vacationNoticesOfADepartment set to
    // NULL on the shared company.
    m_company->exec(QStringLiteral("UPDATE deptos SET Inicio_Vacaciones = '2024-12-16', Dias_Habiles = 15 WHERE DEPTOID = %1")
                        .arg(m_second));
    m_messages->inputAnswers = QStringList{QStringLiteral("2025")};
    // An empty text means vacationNotice threw no refusal.
    QCOMPARE(refusalOf([this] { EmployeeDocuments::vacationNotice(nullptr, m_ana); }), QString());
    const QString output = m_temp.filePath(QStringLiteral("GoceVacaciones.doc"));
    QCOMPARE(m_opener->opened, QStringList{output});
    QFile f(output);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The template's text is kept byte for byte, and the filled name's accent is written as a rich
    // text escape.
    QCOMPARE(f.readAll(), QByteArray("{\\rtf1\\ansi Aviso para P\\'e9rez, Ana.}\r\n"));
}

QTEST_MAIN(TestEmployeeDocuments)
#include "tst_employee_documents.moc"
