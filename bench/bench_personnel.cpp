// The employee window on a company of 10,000 employees, as a clerk uses it: opening the
// window, opening the search dialog, filtering its list by a name prefix typed key by key,
// and moving through 100 employees one after another; then the import of as many rows from CSV.
//   bench_personnel [EMPLOYEES]
#include "bench_common.h"
#include "bench_company.h"
#include "personnel/import_step.h"

#include "grid/dbgrid7.h"
#include "grid/filter_edit.h"
#include "personnel/windows/employee_search_dialog.h"
#include "personnel/windows/employee_window.h"
#include "store/datos1.h"
#include "store/user_error.h"
#include "program_fixture.h"
#include "test_company.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int departments = 20;

// Lets the window paint and its posted work run, as the event loop does between two clicks.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void fillCompany(TestCompany &company, int employees)
{
    addDepartmentsAndPositions(company, departments);
    company.exec(QStringLiteral(
        "INSERT INTO pers (nombres, nombre, apellido, DEPTO, PUESTO, PUESTOJEFE, Laborando, Sueldos, PerBase, PerTrab, "
        "Bonificacion, telefonos, NIT, CedulaVecindad, Genero, FechaIngreso, fechaNacimiento) "
        "SELECT CONCAT('Apellido', seq, ', Nombre', seq), CONCAT('Nombre', seq), CONCAT('Apellido', seq), "
        "1 + seq MOD %2, 1 + seq MOD %2, 1, IF(seq MOD 10 = 0, 0, 1), 4002.28 + (seq MOD 97) * 37.5, 30, 30, 250, "
        "CONCAT('5555-', LPAD(seq, 4, '0')), CONCAT(seq, '-K'), LPAD(seq, 13, '0'), IF(seq MOD 2 = 0, 'M', 'F'), "
        "DATE_ADD('2015-01-01', INTERVAL seq DAY), DATE_ADD('1970-01-01', INTERVAL seq DAY) FROM seq_1_to_%1")
                     .arg(employees)
                     .arg(departments));
    // Permits and clock records of the employees the window shows.
    company.exec(QStringLiteral("INSERT INTO permisos (CodPersonal, Fecha, Hora, Motivo, AutorizadoPor, Tipo) "
                                "SELECT 1 + seq MOD %1, DATE_SUB(CURDATE(), INTERVAL seq MOD 30 DAY), '2 horas', "
                                "'Cita', 'JEFE', 'G' FROM seq_1_to_20000")
                     .arg(employees));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(200, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    try {
        TestCompany company(TestCompany::Schema::Current, QStringLiteral("bench_pers"));
        company.addUser(QStringLiteral("ADMIN"), QStringLiteral("x"), true);
        fillCompany(company, employees);
        figure("employees", employees, "rows");

        const auto datos1 = DataStartup::createDatos1();
        TDatos1 &datos = *datos1;
        datos.connect(company.settings());
        datos.loadSEG(QStringLiteral("ADMIN"));
        datos.Pers.setParam(QStringLiteral("codemp"), 1);

        // Opening: the window made, shown and filled on employee 1. Best of three.
        double open = 1e18, build = 1e18;
        for (int run = 0; run < 3; ++run) {
            datos.Pers.close();
            QElapsedTimer t;
            t.start();
            auto *window = new TFPers;
            build = std::min(build, milliseconds(t));
            window->show();
            settle();
            open = std::min(open, milliseconds(t));
            window->close();
            delete window;
            settle();
        }
        figure("open employee window", open, "ms");
        figure("  of which building its controls", build, "ms");

        TFPers window;
        window.show();
        settle();

        // The search dialog's first showing reads the whole list. Best of three fresh dialogs.
        double search = 1e18;
        Tfpersbuscar2 *dialog = nullptr;
        for (int run = 0; run < 3; ++run) {
            delete dialog;
            QElapsedTimer t;
            t.start();
            dialog = new Tfpersbuscar2(&window);
            dialog->show();
            settle();
            search = std::min(search, milliseconds(t));
        }
        figure("open search dialog", search, "ms");
        figure("search list", dialog->list().recordCount(), "rows");

        // A name prefix typed key by key into the name column's filter box.
        const QString prefix = QStringLiteral("apellido77");
        QWidget *box = dialog->grid()->filterEdit(dialog->grid()->columnOfField(QStringLiteral("nombres")));
        if (!box)
            throw UserError(QStringLiteral("no filter box on the name column"));
        box->setFocus();
        double slowestKey = 0, typing = 0;
        for (const QChar c : prefix) {
            QElapsedTimer t;
            t.start();
            QTest::keyClick(box, c.toLatin1());
            settle();
            const double ms = milliseconds(t);
            slowestKey = std::max(slowestKey, ms);
            typing += ms;
        }
        figure("filter by name prefix (slowest key)", slowestKey, "ms");
        figure("filter by name prefix (whole prefix)", typing, "ms");
        figure("filtered rows", dialog->list().recordCount(), "rows");
        dialog->hide();

        // 100 employees one after another, each loaded with its permits.
        double slowest = 0, total = 0;
        for (int code = 2; code <= 101; ++code) {
            QElapsedTimer t;
            t.start();
            window.pUbicarFicha(code);
            settle();
            const double ms = milliseconds(t);
            slowest = std::max(slowest, ms);
            total += ms;
        }
        figure("move to an employee (mean of 100)", total / 100.0, "ms");
        figure("move to an employee (slowest of 100)", slowest, "ms");
        delete dialog;
        // Last: its ratio line ends the output.
        benchEmployeeImport(employees);
    } catch (const UserError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
