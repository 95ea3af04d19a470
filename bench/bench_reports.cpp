// The payroll sheet and the receipts of a 5,000-line payroll through the report engine, and the
// preview's first page. Beside them, a plain QPainter loop that draws the same strings,
// rules and frames at the same positions with the same fonts onto a QPdfWriter: the ratio
// is the engine's cost over that floor.
//   bench_reports [LINES]
#include "bench_common.h"
#include "bench_company.h"
#include "data_startup.h"
#include "report_floor.h"
#include "reports/data/tdr1.h"
#include "reports/windows/report_preview.h"
#include "store/datos1.h"
#include "test_company.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfView>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

void fillCompany(TestCompany &company, int lines)
{
    addDepartmentsAndPositions(company, 20);
    company.exec(QStringLiteral("INSERT INTO pers (nombres, nombre, apellido, DEPTO, PUESTO, PUESTOJEFE, Laborando, NIT) "
                                "SELECT CONCAT('Apellido', seq, ' Segundo, Nombre', seq), CONCAT('Nombre', seq), "
                                "CONCAT('Apellido', seq), 1 + seq MOD 20, 1 + seq MOD 20, 1, 1, '1234567-8' "
                                "FROM seq_1_to_%1").arg(lines));
    company.exec(QStringLiteral("UPDATE Datos SET RazonSocial = 'Empresa de Prueba, S.A.', nit = '1234567-8'"));
    const int payroll = company.addPayroll({{QStringLiteral("FECHA"), QDate(2024, 3, 31).startOfDay()}, {QStringLiteral("Mes"), 3}});
    company.exec(QStringLiteral(
        "INSERT INTO detpla (PLAID, PERSONAL, iBase, PerBase, PerTrab, oOrdi, oBruto, iBonifi, Devengado, oLab, Deducido, onet, "
        "Igss, Irtra, Intecap) SELECT %1, CODEMP, 4000 + CODEMP MOD 97 * 37.5, 30, 30, 4000 + CODEMP MOD 97 * 37.5, "
        "4000 + CODEMP MOD 97 * 37.5, 250, 4250 + CODEMP MOD 97 * 37.5, 193.2, 193.2, 4056.8 + CODEMP MOD 97 * 37.5, "
        "426.8, 40, 40 FROM pers").arg(payroll));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    TestCompany company(TestCompany::Schema::Current, QStringLiteral("benchrep"));
    fillCompany(company, lines);
    const auto datos = connectedDataModule(company);
    Tdr1 &m = *datos->module<Tdr1>();
    QTemporaryDir dir;
    const int payroll = company.scalar(QStringLiteral("SELECT MAX(IDPLA) FROM pla")).toInt();

    m.setPresenter([](Tdr1 &, const QString &) {});
    m.print_Recibo1(payroll, 0, 1000000);
    const double rssBefore = peakMegabytes();
    QElapsedTimer t;
    t.start();
    const int receiptPages = m.rpt.renderPdf(dir.filePath(QStringLiteral("recibos.pdf")));
    const double receipts = t.elapsed() / 1000.0;
    figure("receipts render", receipts, "s");
    figure("receipts pages", receiptPages, "pages");
    figure("receipts pages per second", receiptPages / receipts, "pages/s");
    figure("receipts pdf size", QFileInfo(dir.filePath(QStringLiteral("recibos.pdf"))).size() / 1048576.0, "MB");
    // Pages go to the file as they are drawn: the peak grows by the writer's own records, not
    // by pictures of pages.
    figure("peak memory before the receipts", rssBefore, "MB");
    figure("peak memory after the receipts", peakMegabytes(), "MB");

    // The sheet loaded (query and template), drawn, then drawn again recorded for the floor.
    m.print_planilla1(payroll);
    QList<ReportEngine::DrawOp> ops;
    const QString sheet = dir.filePath(QStringLiteral("planilla.pdf"));
    t.restart();
    int pages = m.rpt.renderPdf(sheet);
    const double ours = t.elapsed() / 1000.0;
    m.rpt.setRecorder(&ops);
    m.rpt.renderPdf(dir.filePath(QStringLiteral("grabada.pdf")));
    m.rpt.setRecorder(nullptr);
    figure("planillaf1 lines", lines, "lines");
    figure("planillaf1 pages", pages, "pages");
    figure("planillaf1 render", ours, "s");
    figure("planillaf1 pages per second", pages / ours, "pages/s");
    const double floor = plainLoop(m.rpt, ops, dir.filePath(QStringLiteral("plano.pdf")));
    figure("plain QPainter loop, same strings", floor, "s");
    figure("planillaf1 pdf size", QFileInfo(sheet).size() / 1048576.0, "MB");
    ops.clear();
    ops.squeeze();

    // The preview of the sheet: the window with its first page drawn and loaded.
    m.print_planilla1(payroll);
    t.restart();
    {
        TFPreview preview(m.rpt, QStringLiteral("Planilla"));
        preview.show();
        preview.view()->grab();   // paints the first page
        figure("first preview page", t.elapsed() / 1000.0, "s");
    }
    std::printf("ratio: %.2f\n", ours / floor);
    return 0;
}
