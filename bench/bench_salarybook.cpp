// The salary book of a company of 5,000 employees with twelve monthly payrolls each: the
// numbering of every employee's year, one employee's full book to PDF, and every employee's
// book for the year in one PDF. Beside the last, a plain QPainter loop that draws the same
// strings and rules at the same positions: the ratio is the engine's cost over that floor.
//   bench_salarybook [EMPLOYEES]
#include "bench_common.h"
#include "bench_company.h"
#include "data_startup.h"
#include "report_floor.h"
#include "reports/data/salary_book.h"
#include "reports/data/tdr1.h"
#include "store/datos1.h"
#include "test_company.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void fillCompany(TestCompany &company, int employees)
{
    company.exec(QStringLiteral("INSERT INTO deptos (DEPTOID, Departamento, orden) VALUES (1, 'Ventas', 1)"));
    company.exec(QStringLiteral("INSERT INTO pts (PTOID, Puesto, Orden) VALUES (1, 'Vendedor', 1)"));
    company.exec(QStringLiteral("INSERT INTO pers (CODEMP, nombres, nombre, apellido, DEPTO, PUESTO, PUESTOJEFE, Laborando,"
                                " CedulaVecindad, fechaNacimiento) SELECT seq, CONCAT('Apellido', seq, ', Nombre', seq),"
                                " CONCAT('Nombre', seq), CONCAT('Apellido', seq), 1, 1, 1, 1, CONCAT('A-1 (', 1000000000000 + seq, ')'),"
                                " '1990-05-01' FROM seq_1_to_%1").arg(employees));
    company.exec(QStringLiteral("UPDATE Datos SET RazonSocial = 'Empresa de Prueba, S.A.', NumeroLineasLibroSalarios = 25"));
    for (int month = 1; month <= 12; ++month) {
        const int payroll = company.addPayroll({{QStringLiteral("FECHA"), QDate(2025, month, 28).startOfDay()},
                                                {QStringLiteral("Anio"), 2025}, {QStringLiteral("Mes"), month}});
        company.exec(QStringLiteral(
            "INSERT INTO detpla (PLAID, PERSONAL, iBase, PerBase, PerTrab, HorasExtras, iBonifi, oLab, onet, Igss, Irtra,"
            " Intecap, Transferencia) SELECT %1, CODEMP, 4000 + CODEMP MOD 97 * 37.5, 30, 30, CODEMP MOD 5, 250, 193.2,"
            " 4056.8, 426.8, 40, 40, CONCAT('T', CODEMP) FROM pers").arg(payroll));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int employees = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    TestCompany company(TestCompany::Schema::Current, QStringLiteral("benchlibro"));
    fillCompany(company, employees);
    const auto datos = connectedDataModule(company);
    Tdr1 &m = *datos->module<Tdr1>();
    QTemporaryDir dir;

    // One statement per employee, as the list's "Actualizar" runs it.
    QElapsedTimer t;
    t.start();
    for (int e = 1; e <= employees; ++e)
        SalaryBook::numberLines(datos->c(), e, 2025);
    figure("numbering per employee, whole company", t.elapsed() / 1000.0, "s");
    t.restart();
    SalaryBook::numberAllLines(datos->c(), 2025);
    figure("numbering in one statement, whole company", t.elapsed() / 1000.0, "s");

    const QString one = dir.filePath(QStringLiteral("uno.pdf"));
    m.setPresenter([&one](Tdr1 &module, const QString &) { module.rpt.renderPdf(one); });
    t.restart();
    m.print_LibroSalariosCompleto(employees / 2, 2025, 1000000, 0);
    figure("full book of one employee to PDF", t.elapsed() / 1000.0, "s");

    // Every employee's book in one report: the content query over all workers (from code 1).
    m.qlslibro.setSql(QString(m.qlslibro.sql())
                          .replace(QStringLiteral("d.PERSONAL = :codemp"), QStringLiteral("d.PERSONAL >= :codemp"))
                          .replace(QStringLiteral("ORDER BY pla.Anio"), QStringLiteral("ORDER BY d.PERSONAL, pla.Anio")));
    m.setPresenter([](Tdr1 &, const QString &) {});
    t.restart();
    m.print_LibroSalariosContenido(1, 2025, 1000000000, 0);
    figure("query of every employee's lines", t.elapsed() / 1000.0, "s");
    figure("lines", m.qlslibro.recordCount(), "lines");
    const QString all = dir.filePath(QStringLiteral("todos.pdf"));
    t.restart();
    const int pages = m.rpt.renderPdf(all);
    const double ours = t.elapsed() / 1000.0;
    figure("every employee's book to one PDF", ours, "s");
    figure("pages", pages, "pages");
    QList<ReportEngine::DrawOp> ops;
    m.rpt.setRecorder(&ops);
    m.rpt.renderPdf(dir.filePath(QStringLiteral("grabado.pdf")));
    m.rpt.setRecorder(nullptr);
    const double floor = plainLoop(m.rpt, ops, dir.filePath(QStringLiteral("plano.pdf")));
    figure("plain QPainter loop, same strings", floor, "s");
    std::printf("ratio: %.2f\n", ours / floor);
    return 0;
}
