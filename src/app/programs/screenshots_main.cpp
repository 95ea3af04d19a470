// Takes pictures of the program's windows for a look over the finished screens: signs in
// to a company, opens every registered command's window and saves one PNG per window.
// Run by scripts/screenshots.sh; the folder is the first argument.
#include "app/shell/about_window.h"
#include "app/shell/main_window.h"
#include "app/shell/pagora_application.h"
#include "app/shell/session.h"
#include "app/shell/sign_in_dialog.h"
#include "app/shell/splash.h"
#include "app/shell/user_chooser.h"
#include "attendance/windows/attendance_report_window.h"
#include "attendance/windows/clock_import_window.h"
#include "attendance/windows/clock_sheet_model.h"
#include "attendance/windows/date_repair_window.h"
#include "attendance/windows/entry_review_window.h"
#include "controls/drawn_button.h"
#include "controls/messages.h"
#include "controls/ribbon.h"
#include "grid/filter_edit.h"
#include "grid/grid_demo_window.h"
#include "payroll/data/payroll_data.h"
#include "payroll/data/payroll_operations.h"
#include "payroll/windows/bank_transfer_dialog.h"
#include "payroll/windows/copy_columns_dialog.h"
#include "payroll/windows/payroll_lines_grid.h"
#include "payroll/windows/payroll_selection_dialog.h"
#include "payroll/windows/payroll_window.h"
#include "personnel/windows/employee_search_dialog.h"
#include "personnel/windows/format_windows.h"
#include "personnel/windows/employee_window.h"
#include "personnel/windows/photo_capture_dialog.h"
#include "personnel/windows/organisation_chooser.h"
#include "personnel/windows/organisation_reorder_dialog.h"
#include "personnel/windows/personnel_edit_window.h"
#include "reports/data/salary_book.h"
#include "program_startup.h"
#include "reports/data/tdr1.h"
#include "reports/windows/report_preview.h"
#include "store/clock_samples.h"
#include "store/datos1.h"

#include <QAction>
#include <QBuffer>
#include <QDateEdit>
#include <QPainter>
#include "controls/date_range_picker.h"
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QSqlQuery>
#include <QTextStream>

#include <functional>
#include <QTest>

namespace {

// The output folder, set once in main from the first argument or a default under /tmp before any
// picture is saved; every save writes into it.
QString folder;
// Pictures saved so far; save increments it before naming, so the first file is numbered 01.
int pictureNumber = 0;

// Lets pending paints, layouts and queued work run before a grab: five waits of 60 ms, about 300
// ms in all, each processing events, so a window just shown or changed is drawn as it will stay.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QTest::qWait(60);
}

// Saves one picture of the widget under a numbered name and prints that name on standard output,
// one per line.
void save(QWidget *widget, const QString &name)
{
    settle();
    // The counter is zero-padded to two digits: the third picture, named "splash", becomes
    // "03-splash.png". Past 99 the number simply grows to three digits.
    QString fileName = QStringLiteral("%1-%2.png").arg(++pictureNumber, 2, 10, QLatin1Char('0')).arg(name);
    // Spaces become underscores, which matters for ribbon page titles: "ribbon-Mi página" gives
    // "NN-ribbon-Mi_página.png".
    fileName.replace(QLatin1Char(' '), QLatin1Char('_'));
    // grab renders the widget itself rather than the screen, so windows lying on top do not
    // appear; a failed save is not reported.
    widget->grab().save(QDir(folder).filePath(fileName));
    QTextStream(stdout) << fileName << '\n';
}

// The drawn button in each colour scheme (rows) and each look (columns).
void saveDrawnButtons()
{
    // A top-level widget on the stack; it and the labels and buttons handed to its layout are
    // destroyed when the function returns.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Botones"));
    auto *grid = new QGridLayout(&window);
    const QStringList looks = {QStringLiteral("Normal"), QStringLiteral("Ratón encima"), QStringLiteral("Presionado"),
                               QStringLiteral("Deshabilitado")};
    // Row 0 holds the look names from column 1 on, leaving the top-left cell empty above the
    // scheme names.
    for (int c = 0; c < looks.size(); ++c)
        grid->addWidget(new QLabel(looks[c]), 0, c + 1, Qt::AlignCenter);
    const QStringList schemes = {QStringLiteral("tRosa"), QStringLiteral("tAzul"), QStringLiteral("tLila"),
                                 QStringLiteral("tNaranja"), QStringLiteral("tRojo"), QStringLiteral("tVerde"),
                                 QStringLiteral("tBtnFace"), QStringLiteral("tAqua"), QStringLiteral("tGris")};
    // Row r+1 is scheme r, and r is also passed as TBtnWin::tColor, so the row labels are right
    // only while this list follows that enumeration's order.
    for (int r = 0; r < schemes.size(); ++r) {
        grid->addWidget(new QLabel(schemes[r]), r + 1, 0);
        for (int c = 0; c < looks.size(); ++c) {
            auto *button = new TBtnWin(QStringLiteral("&Guardar cambios"));
            button->setFixedSize(110, 40);
            button->setColorNormal(TBtnWin::tColor(r));
            button->setColorSel(TBtnWin::tColor(r));
            // The fourth column shows the disabled state through setEnabled; columns 0 to 2 pass
            // their index as TBtnWin::Look.
            if (c == 3)
                button->setEnabled(false);
            else
                button->setTipoOperacion(TBtnWin::Look(c));
            grid->addWidget(button, r + 1, c + 1);
        }
    }
    window.show();
    save(&window, QStringLiteral("botones"));
}

// The newest payroll of this category (and month, when given), 0 when there is none.
int newestPayroll(const QString &category, int month = 0)
{
    // Searches this year and the two before it, newest year first, so a payroll from three or more
    // years ago is never found.
    const int year = QDate::currentDate().year();
    for (int y = year; y >= year - 2; --y) {
        // Returns the first match in the order findPayrolls gives for the newest year that has
        // one; month 0 accepts any month.
        for (const PayrollOps::PayrollSummary &s : PayrollOps::findPayrolls(Payroll(), y)) {
            if (s.category == category && (month == 0 || s.fecha.month() == month))
                return s.idpla;
        }
    }
    return 0;
}

// Every page of the payroll window on one payroll.
void savePayrollPages(TFPla *window, int idpla, const QString &name)
{
    // Loads the payroll into the shared Payroll() data before any page is pictured, so every page
    // is taken on that one payroll.
    PayrollOps::loadPayroll(Payroll(), idpla);
    // One picture per tab page, numbered from 1: page index 0 of the November payroll gives
    // "planilla-noviembre-pagina1".
    for (int page = 0; page < window->pages()->count(); ++page) {
        window->pages()->setCurrentIndex(page);
        save(window, QStringLiteral("planilla-%1-pagina%2").arg(name).arg(page + 1));
    }
}

void savePayrollWindow(TFMain &mainWindow)
{
    // The command opens the payroll window as an MDI child, which is then found by its title; if
    // none opens or its widget is not a TFPla, the function reports it and pictures nothing.
    mainWindow.runCommand(QStringLiteral("Planillas"));
    QMdiSubWindow *frame = mainWindow.findChildWindow(QStringLiteral("Planillas"));
    auto *window = frame ? qobject_cast<TFPla *>(frame->widget()) : nullptr;
    if (!window) {
        QTextStream(stderr) << "Planillas: no window opened\n";
        return;
    }
    // The November SALARIOS payroll drives the page pictures, the selected receipt and both
    // dialogs; with no such payroll in the last three years only the BONO 14 pages, if any, are
    // saved.
    if (const int november = newestPayroll(QStringLiteral("SALARIOS"), 11)) {
        savePayrollPages(window, november, QStringLiteral("noviembre"));
        // The line dataset and the grid are both moved to index 2, the third row, so the picture
        // shows a selected receipt.
        Payroll().DPla.moveTo(2);
        window->linesGrid()->selectRow(2);
        save(window, QStringLiteral("planilla-noviembre-recibo-seleccionado"));
        QStringList titles;
        // The copy-columns dialog receives the second member of each column pair, the titles, in
        // payrollLineColumns' order.
        for (const auto &column : payrollLineColumns())
            titles << column.second;
        // Both dialogs live on the stack with the payroll window as parent, are shown without a
        // modal loop only for their picture, and are destroyed when the block ends.
        Tfselcolumnas copy(titles, window);
        copy.show();
        copy.checkNamesNetAndAccount();
        save(&copy, QStringLiteral("planilla-copiar-columnas"));
        Tfconfigtransferencia bank(window);
        bank.show();
        save(&bank, QStringLiteral("planilla-transferencia"));
    }
    if (const int bono14 = newestPayroll(QStringLiteral("BONO 14")))
        savePayrollPages(window, bono14, QStringLiteral("bono14"));
    // Closes the child and settles, so the window opened by the next section becomes the active
    // one.
    frame->close();
    settle();
}

// A portrait drawn for the pictures: the demo has no photographs.
QImage drawnPortrait()
{
    // A 600×800 image with a light blue background, drawn with antialiasing and no outline.
    QImage image(600, 800, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 235));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 80, 120));
    // The body's centre lies below the bottom edge (y 820 in an image 800 high), so only its upper
    // part shows, as shoulders.
    p.drawEllipse(QPointF(300, 820), 260, 300);
    p.setBrush(QColor(225, 185, 150));
    p.drawEllipse(QPointF(300, 330), 130, 160);
    p.setBrush(QColor(70, 50, 40));
    // drawChord takes angles in sixteenths of a degree: 0 to 180*16 is the upper half of the
    // ellipse, drawn over the face as hair.
    p.drawChord(QRectF(165, 160, 270, 200), 0, 180 * 16);
    return image;
}

// Every tab of the employee window on a demo employee with a photograph, permits and clock
// records (added for the pictures and removed after), then the photo dialog with a picture.
void saveEmployeeWindow(TFMain &mainWindow)
{
    QSqlQuery q(Datos1->c());
    // The lowest code among working employees; with none the function returns before anything is
    // inserted.
    q.exec(QStringLiteral("SELECT MIN(CODEMP) FROM pers WHERE Laborando = 1"));
    const int code = q.next() ? q.value(0).toInt() : 0;
    if (!code)
        return;
    const QDate today = QDate::currentDate();
    // Every permit and clock row added here carries this text, as the permit reason and as the
    // clock machine, and the two deletes at the end match on it to remove them.
    const QString marker = QStringLiteral("Captura de pantalla");
    // Each statement runs inside Messages::guard, with its named parameters bound by Dataset::exec
    // on the data module's connection.
    auto exec = [](const QString &sql, const QVariantMap &params) { Messages::guard([&] { Dataset::exec(Datos1->c(), sql, params); }); };
    // Three permits, 12, 5 and 1 days before today: day offset, hours text, type letter and who
    // authorised it.
    const QList<std::tuple<int, QString, QString, QString>> permits{
        {-12, QStringLiteral("2 horas"), QStringLiteral("G"), QStringLiteral("JUAN LÓPEZ")},
        {-5, QStringLiteral("Todo el día"), QStringLiteral("S"), QStringLiteral("MARÍA GÓMEZ")},
        {-1, QStringLiteral("30 minutos"), QStringLiteral("T"), QStringLiteral("JUAN LÓPEZ")}};
    // Date, year, month and day columns all come from the same offset date, so a permit 12 days
    // before the 3rd of a month falls in the previous month.
    for (const auto &[days, hours, kind, by] : permits)
        exec(QStringLiteral("INSERT INTO permisos (CodPersonal, Fecha, Hora, Motivo, AutorizadoPor, Tipo, Anio, Mes, Dia) "
                            "VALUES (:c, :f, :h, :m, :a, :t, :y, :mo, :d)"),
             {{"c", code}, {"f", today.addDays(days).startOfDay()}, {"h", hours}, {"m", marker}, {"a", by}, {"t", kind},
              {"y", today.addDays(days).year()}, {"mo", today.addDays(days).month()}, {"d", today.addDays(days).day()}});
    // One entry and one exit per day from the 1st of the current month up to today or the 10th,
    // whichever is earlier: on the 4th, days 1 to 4.
    for (int day = 1; day <= std::min(today.day(), 10); ++day) {
        const QDate date(today.year(), today.month(), day);
        // Entry at 7:52 plus day mod 5 minutes (event 1) and exit at 17:03 plus day minutes (event
        // 2): day 3 gives 7:55 and 17:06. With at most 10 days the minutes stay below 60, so QTime
        // stays valid.
        for (const auto &[hour, minute, event] : {std::tuple{7, 52 + day % 5, 1}, std::tuple{17, 3 + day, 2}})
            exec(QStringLiteral("INSERT INTO regingresos (CodEmp, Fecha, Hora, Anio, Mes, Dia, H, M, S, Evento, Maquina, FeIngreso) "
                                "VALUES (:c, :f, :h, :y, :m, :d, :hh, :mm, 0, :e, :maq, NOW())"),
                 {{"c", code}, {"f", date.startOfDay()}, {"h", QDateTime(date, QTime(hour, minute))}, {"y", date.year()},
                  {"m", date.month()}, {"d", date.day()}, {"hh", hour}, {"mm", minute}, {"e", event}, {"maq", marker}});
    }
    mainWindow.runCommand(QStringLiteral("Personal"));
    QMdiSubWindow *frame = mainWindow.findChildWindow(QStringLiteral("Personal"));
    auto *window = frame ? qobject_cast<TFPers *>(frame->widget()) : nullptr;
    if (window) {
        Messages::guard([&] {
            // Places the window on the chosen employee before the photo, permits and clock records
            // are set up on it.
            window->pUbicarFicha(code);
            Tfcaptura *photo = window->photoDialog();
            // The portrait goes through a file in the output folder because the dialog loads from
            // a path; the file is removed after the dialog's picture, so it does not stay among
            // the screenshots.
            const QString file = QDir(folder).filePath(QStringLiteral("retrato.png"));
            drawnPortrait().save(file);
            photo->show();
            photo->loadPicture(file);
            photo->setZoom(80);
            save(photo, QStringLiteral("foto-captura"));
            photo->hide();
            QFile::remove(file);
            // Shown, not saved: the demo keeps its card as it was.
            Datos1->Pers.edit();
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            // The dialog's preview is stored as JPG bytes in the Foto field of the record being
            // edited, so the photo appears on the employee's tab; nothing is posted.
            photo->preview().save(&buffer, "JPG");
            Datos1->Pers.setValue(QStringLiteral("Foto"), buffer.data());
            // Permits from 30 days back cover all three inserted ones, at 12, 5 and 1 days.
            window->permitsFrom()->setDate(today.addDays(-30));
            // The clock range and the loaded records run from the 1st of this month to today, the
            // same days that received inserted records.
            window->clockRange()->EstablecerFecha(QDate(today.year(), today.month(), 1), today);
            window->pCargarIngresosPorFecha(QDate(today.year(), today.month(), 1), today);
            window->pBuscarMes();
        });
        // One picture per tab page, numbered from 1: "personal-pestana1" for the first.
        for (int page = 0; page < window->pages()->count(); ++page) {
            window->pages()->setCurrentIndex(page);
            save(window, QStringLiteral("personal-pestana%1").arg(page + 1));
        }
        // Cancelling discards the photo set on the record, and must come before the window closes.
        Messages::guard([] { Datos1->Pers.cancel(); });
        frame->close();
        settle();
    }
    // The deletes run whether or not the window opened, because the inserts happened before the
    // window was sought.
    exec(QStringLiteral("DELETE FROM permisos WHERE Motivo = :m"), {{"m", marker}});
    exec(QStringLiteral("DELETE FROM regingresos WHERE Maquina = :m"), {{"m", marker}});
}

// The attendance windows on the demo's November: the import after a transfer of the two sample
// files (both logs filled), the review on both tabs, the repair on a range, the month grid of
// one department.
void saveAttendanceWindows(TFMain &mainWindow)
{
    // Runs a command, settles, and returns the widget of whichever MDI child is then active, or
    // null; each qobject_cast below skips its section when that widget is not the expected window
    // type.
    auto child = [&mainWindow](const QString &command) -> QWidget * {
        mainWindow.runCommand(command);
        settle();
        QMdiSubWindow *frame = mainWindow.mdiArea->activeSubWindow();
        return frame ? frame->widget() : nullptr;
    };
    if (auto *import = qobject_cast<ClockImportWindow *>(child(QStringLiteral("CargaRegistrosRelojes")))) {
        QTemporaryDir samples;
        // ClockSamples::write puts the sample files in a temporary folder that is deleted when
        // samples goes out of scope; each file gets its own picture named after its base name.
        for (const QString &path : ClockSamples::write(samples.path())) {
            Messages::guard([&] {
                // An open sheet is cleared before each file is loaded, so the second file's
                // picture does not also hold the first.
                if (import->sheetModel()->isOpen())
                    import->sheetModel()->clear();
                import->loadFile(path);
                import->pTrasladar();
            });
            settle();
            save(import, QStringLiteral("reloj-carga-") + QFileInfo(path).baseName());
        }
        import->closeWindow();
        settle();
    }
    if (auto *review = qobject_cast<EntryReviewWindow *>(child(QStringLiteral("RevisionRegIngresos")))) {
        // Year 2026, the year of the demo's November data, is set before the first picture of the
        // review.
        review->yearBox()->setValue(2026);
        save(review, QStringLiteral("reloj-revision-fechas"));
        // showDayPunches switches the review to its records, pictured as the second tab.
        Messages::guard([&] { review->showDayPunches(); });
        settle();
        save(review, QStringLiteral("reloj-revision-registros"));
        review->closeWindow();
        settle();
    }
    if (auto *repair = qobject_cast<DateRepairWindow *>(child(QStringLiteral("ReparacionDeFechas")))) {
        // Employee codes 1 to 40 form the range the repair searches.
        repair->firstCode()->setText(QStringLiteral("1"));
        repair->lastCode()->setText(QStringLiteral("40"));
        Messages::guard([&] { repair->pBuscar(); });
        settle();
        save(repair, QStringLiteral("reloj-reparacion"));
        repair->closeWindow();
        settle();
    }
    if (auto *grid = qobject_cast<AttendanceReportWindow *>(child(QStringLiteral("ReportesMarcaje")))) {
        // November 2026 with a day start of 06:00, set before the grid reloads.
        grid->yearBox()->setValue(2026);
        grid->monthBox()->setValue(11);
        grid->startBox()->setText(QStringLiteral("06:00"));
        Messages::guard([&] {
            grid->pRecargar();
            // The third department, or the last when fewer exist; with an empty box this gives -1,
            // which leaves no department selected.
            const int department = std::min(2, grid->departmentBox()->count() - 1);
            grid->departmentBox()->setCurrentIndex(department);
            grid->pAplicarFiltros();
        });
        // A longer wait than settle, for the month grid to finish filling before its picture.
        QTest::qWait(900);
        save(grid, QStringLiteral("reloj-marcaje-noviembre"));
        grid->closeWindow();
        settle();
    }
}

// Reads an environment variable, using the fallback when it is unset or empty.
QString envOr(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

}

// The payroll reports of the demo's November payroll as PDF files (the script turns their
// first pages into pictures), then the preview window over the payroll sheet.
void saveReports()
{
    QSqlQuery q(Datos1->c());
    // MAX picks the highest id among the November 2026 SALARIOS payrolls; with none the query
    // yields NULL, read as 0.
    q.exec(QStringLiteral("SELECT MAX(IDPLA) FROM pla WHERE Anio = 2026 AND Mes = 11 AND CODCATEGORIA = 'SALARIOS'"));
    const int payroll = q.next() ? q.value(0).toInt() : 0;
    // The report module may be missing; either that or no payroll stops the section with a
    // message.
    Tdr1 *reports = Datos1->module<Tdr1>();
    if (!payroll || !reports) {
        QTextStream(stderr) << "no November payroll to print\n";
        return;
    }
    QString file;
    // The presenter renders to the path held in file, captured by reference, so each print writes
    // to the name the loop set just before it.
    reports->setPresenter([&file](Tdr1 &m, const QString &) { m.rpt.renderPdf(file); });
    const std::pair<const char *, std::function<void()>> prints[] = {
        {"planillaf1", [&] { reports->print_planilla1(payroll); }},
        {"planillaf2", [&] { reports->print_planilla2(payroll); }},
        {"planillaf3", [&] { reports->print_planilla3(payroll); }},
        {"planillafdep", [&] { reports->print_planillaDep(payroll); }},
        {"planillafpts", [&] { reports->print_planillaPts(payroll); }},
        {"recibo1", [&] { reports->print_Recibo1(payroll, 0, Tdr1::allLines); }},
        {"rptPlanillaBono14", [&] { reports->print_planilla_bono14(payroll); }},
        {"rptBaseCalculoBono14", [&] { reports->print_base_caculo_bono14(payroll, 2026, QDate(2025, 7, 1), QDate(2026, 6, 30)); }},
    };
    for (const auto &[name, print] : prints) {
        // "planillaf1" gives "reporte-planillaf1.pdf" in the output folder; these PDFs are not
        // numbered by save.
        file = QDir(folder).filePath(QStringLiteral("reporte-%1.pdf").arg(QLatin1String(name)));
        Messages::guard(print);
    }
    // The personnel reports, on the demo's first employee with payroll lines.
    q.exec(QStringLiteral("SELECT MIN(PERSONAL) FROM detpla WHERE PLAID = %1").arg(payroll));
    const int employee = q.next() ? q.value(0).toInt() : 0;
    const std::pair<const char *, std::function<void()>> personnel[] = {
        {"rptFichaPersonal", [&] { reports->print_ficha_personal(employee); }},
        {"rptHistoriaSalarial", [&] { reports->print_historia_salarial(employee); }},
        {"rptPersonalActivo", [&] { reports->print_personal_activo(); }},
        {"rptPersonalActivoxDepto", [&] { reports->print_personal_activoxdepto(); }},
        {"rptPersonalActivoxDeptoSSalarios", [&] { reports->print_personal_activoxdeptosSalarios(); }},
        {"rptPersonalActivoxPuesto", [&] { reports->print_personal_activoxpuesto(); }},
        {"rptListaCumpleaneros", [&] { reports->print_lista_cumpleaneros(); }},
        {"rptPersonalInactivo", [&] { reports->print_personal_inactivo(); }},
        {"rptCajaAhorro", [&] { reports->print_caja_ahorro(payroll); }},
    };
    for (const auto &[name, print] : personnel) {
        file = QDir(folder).filePath(QStringLiteral("reporte-%1.pdf").arg(QLatin1String(name)));
        Messages::guard(print);
    }
    // Replaces the PDF presenter with one that shows the preview window, pictures it and destroys
    // it when the presenter returns; the one print below goes through it.
    reports->setPresenter([](Tdr1 &m, const QString &title) {
        TFPreview preview(m.rpt, title);
        preview.resize(1300, 800);
        preview.show();
        // Rendering is finished before settling, so the pages are drawn in the picture.
        preview.finishRendering();
        settle();
        save(&preview, QStringLiteral("vista-previa"));
    });
    Messages::guard([&] { reports->print_planilla1(payroll); });
}

// The bulk edit list on an employee with payroll lines, and that employee's salary book:
// header page, content page and the months 3 and 4 at their rows, as PDF files.
void saveSalaryBook(TFMain &mainWindow)
{
    QSqlQuery q(Datos1->c());
    // The lowest employee code with lines on any 2026 payroll; 0 when there is none.
    q.exec(QStringLiteral("SELECT MIN(d.PERSONAL) FROM detpla d JOIN pla ON pla.IDPLA = d.PLAID WHERE pla.Anio = 2026"));
    const int employee = q.next() ? q.value(0).toInt() : 0;
    Tdr1 *reports = Datos1->module<Tdr1>();
    if (!employee || !reports) {
        QTextStream(stderr) << "no employee with a salary book in 2026\n";
        return;
    }
    mainWindow.runCommand(QStringLiteral("ListaEdicionPersona"));
    // The child is found by its Spanish title rather than the command name, and the picture is of
    // the whole main window.
    if (QMdiSubWindow *child = mainWindow.findChildWindow(QStringLiteral("Lista de edición de personal"))) {
        auto *list = qobject_cast<Tfperedit1 *>(child->widget());
        if (list) {
            list->yearSpin()->setValue(2026);
            list->qpers.locate(QStringLiteral("CODEMP"), employee);
            save(&mainWindow, QStringLiteral("lista-edicion-personal-planillas"));
        }
    }
    // Runs before the prints below, under Messages::guard, on the same employee and year.
    Messages::guard([&] { SalaryBook::numberLines(Datos1->c(), employee, 2026); });
    QString file;
    // One function serves as both presenter and printer, so a report shown and a report sent to
    // print both land in the current file.
    const auto toFile = [&file](Tdr1 &m, const QString &) { m.rpt.renderPdf(file); };
    reports->setPresenter(toFile);
    reports->setPrinter(toFile);
    const std::pair<const char *, std::function<void()>> prints[] = {
        {"libro-encabezado", [&] { reports->print_LibroSalariosEncabezado(employee); }},
        {"libro-contenido", [&] { reports->print_LibroSalariosContenido(employee, 2026, Tdr1::allLines, 0); }},
        {"libro-meses-3-4", [&] { reports->print_LibroSalariosMeses(employee, 2026, QStringLiteral("3, 4,")); }},
    };
    for (const auto &[name, print] : prints) {
        file = QDir(folder).filePath(QStringLiteral("reporte-%1.pdf").arg(QLatin1String(name)));
        Messages::guard(print);
    }
}

int main(int argc, char *argv[])
{
    PagoraApplication app(argc, argv);
    // Without an argument the pictures go to /tmp/pagora-screenshots; mkpath creates the whole
    // path and succeeds when it already exists.
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/pagora-screenshots");
    QDir().mkpath(folder);

    // Program needs the application object, so it is built after app.
    ProgramStartup::Program program;
    TFMain &mainWindow = program.mainWindow();
    // A fixed size, so every picture of the main window has the same dimensions.
    mainWindow.resize(1400, 820);
    mainWindow.show();

    {
        // The splash, the sign-in dialog and the about window are pictured before any session;
        // each is destroyed at the end of its block.
        TFSplash splash;
        splash.show();
        save(&splash, QStringLiteral("splash"));
    }
    save(&mainWindow, QStringLiteral("main-disconnected"));
    {
        tMsgPassword dialog(&mainWindow);
        dialog.show();
        save(&dialog, QStringLiteral("sign-in"));
    }
    {
        AboutWindow about(&mainWindow);
        about.show();
        save(&about, QStringLiteral("about"));
    }

    // The sign-in request as KEY=VALUE lines; host, port, database and password can each come from
    // the environment, and the database name fills both BASEDATOS and CATALOGO.
    const QStringList request = {
        QStringLiteral("SERVIDOR=") + envOr("PAGORA_DB_HOST", QStringLiteral("127.0.0.1")),
        QStringLiteral("PUERTO=") + envOr("PAGORA_DB_PORT", QStringLiteral("3399")),
        QStringLiteral("BASEDATOS=") + envOr("PAGORA_DB_NAME", QStringLiteral("pagora_demo")),
        QStringLiteral("CATALOGO=") + envOr("PAGORA_DB_NAME", QStringLiteral("pagora_demo")),
        QStringLiteral("USUARIO=ADMIN"),
        QStringLiteral("PASSWORD=") + envOr("PAGORA_DEMO_PASSWORD", QStringLiteral("demo2026")),
        QStringLiteral("ACTUALIZAR=NO"),
    };
    // Nothing after this can be pictured without a session, so the program exits with 1.
    if (Session::connectWith(request) != Session::Outcome::SignedIn) {
        QTextStream(stderr) << "sign-in failed\n";
        return 1;
    }

    // Each ribbon page that setCurrentPage accepts is pictured, named after its title.
    for (int page = 0; page < mainWindow.Ribbon1->pageCount(); ++page) {
        if (mainWindow.Ribbon1->setCurrentPage(page))
            save(&mainWindow, QStringLiteral("ribbon-") + mainWindow.Ribbon1->page(page)->title());
    }

    for (QAction *action : std::as_const(mainWindow.acl1)) {
        const QString name = action->objectName();
        // Actions without a registered command are skipped.
        if (!mainWindow.hasCommand(name))
            continue;
        // This command opens a modal dialog, so runCommand does not return until the dialog
        // closes; a 500 ms timer, firing from inside that dialog's loop, pictures and closes
        // whatever modal widget is active.
        if (name == QLatin1String("acConfigLedrix")) {
            // A modal dialog (or its refusal): pictured and closed from inside its own loop.
            QTimer closer;
            closer.setInterval(500);
            QObject::connect(&closer, &QTimer::timeout, [&closer, name] {
                if (QWidget *dialog = QApplication::activeModalWidget()) {
                    // The timer stops while saving, because save's waits process events and could
                    // fire it again over the same dialog; it restarts after the close in case
                    // another modal follows.
                    closer.stop();
                    save(dialog, name);
                    dialog->close();
                    closer.start();
                }
            });
            closer.start();
            mainWindow.runCommand(name);
            // Once runCommand returns, the timer stops so it cannot close dialogs of later
            // commands.
            closer.stop();
            settle();
            continue;
        }
        mainWindow.runCommand(name);
        settle();
        // The active child after the command is taken as its window; both the whole main window
        // and the child alone are pictured, then the child is closed.
        QMdiSubWindow *child = mainWindow.mdiArea->activeSubWindow();
        if (!child) {
            QTextStream(stderr) << name << ": no window opened\n";
            continue;
        }
        save(&mainWindow, name + QStringLiteral("-main"));
        save(child->widget(), name);
        child->close();
        settle();
    }

    // The list dialogs, and the grid on its own: as opened, then filtered, each after its
    // totals have come.
    {
        // All list dialogs live on the stack until the end of the block, each pictured as soon as
        // it is shown.
        Tfselusuarios chooser;
        chooser.show();
        save(&chooser, QStringLiteral("selector-usuarios"));
        Tfpersbuscar2 employees;
        employees.show();
        save(&employees, QStringLiteral("buscar-empleado"));
        Tfselplanilla payrolls(Payroll());
        payrolls.show();
        save(&payrolls, QStringLiteral("selector-planilla"));
        Tfseldepto2 departments;
        departments.show();
        save(&departments, QStringLiteral("selector-departamento"));
        Tfselpuesto2 positions;
        positions.show();
        save(&positions, QStringLiteral("selector-puesto"));
        Tfdeptosreordenar reorderDepartments;
        reorderDepartments.show();
        // A row is selected in each reorder list, so the picture shows a selection.
        reorderDepartments.list()->setCurrentRow(1);
        save(&reorderDepartments, QStringLiteral("reordenar-departamentos"));
        Tfpuestosreordenar reorderPositions;
        reorderPositions.show();
        reorderPositions.list()->setCurrentRow(0);
        save(&reorderPositions, QStringLiteral("reordenar-puestos"));
        TFForVarC formats;
        formats.show();
        settle();
        save(&formats, QStringLiteral("formatos"));
        TFSelFor formatChoice;
        formatChoice.show();
        settle();
        save(&formatChoice, QStringLiteral("seleccionar-formato"));
        // The grid demo on the data module's connection; 900 ms waits let its totals arrive before
        // each picture.
        GridDemoWindow demo(Datos1->c());
        demo.show();
        QTest::qWait(900);
        save(&demo, QStringLiteral("grid"));
        // The filter "ven" goes in the edit of column 2 and is applied before the second picture.
        demo.grid()->filterEdit(2)->setText(QStringLiteral("ven"));
        demo.grid()->pFiltrar();
        QTest::qWait(900);
        save(&demo, QStringLiteral("grid-filtrado"));
    }
    // These sections run after the command loop, each opening and closing its own windows;
    // saveReports comes last and ends with the preview picture.
    savePayrollWindow(mainWindow);
    saveEmployeeWindow(mainWindow);
    saveAttendanceWindows(mainWindow);
    saveDrawnButtons();
    saveSalaryBook(mainWindow);
    saveReports();
    return 0;
}
