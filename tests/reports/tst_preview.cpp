/*
 * Tests the modal report preview by running a real print routine of dr1 against a company seeded
 * with 120 extra payroll lines. initTestCase starts the shown program and signs in as ADMIN before
 * dr1 is checked. whilePreviewing queues a check that runs inside the preview's own event loop and
 * then closes it. The single test runs through rendering, paging, search, the outline, zoom, and
 * saving to PDF, CSV and XLSX, all while one preview is open.
 */
#include "program_fixture.h"
#include "recording_messages.h"
#include "report_fixture_helpers.h"
#include "report_test_helpers.h"

#include "app/shell/session.h"
#include "reports/data/tdr1.h"
#include "reports/windows/report_preview.h"
#include "store/datos1.h"

#include <QPdfDocument>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

// The preview window as the program shows it: a print routine of dr1 opens it, modal.
class TestPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void printRoutineShowsThePreview();

private:
    // Runs the print routine; `look` runs on the preview while it is shown, then it closes.
    void whilePreviewing(const std::function<void()> &print, const std::function<void(TFPreview &)> &look);

    std::unique_ptr<ReportCompany> m_c;
    std::unique_ptr<ProgramStartup::Program> m_program;
    QTemporaryDir m_dir;
};

void TestPreview::initTestCase()
{
    m_c = std::make_unique<ReportCompany>();
    m_c->company.addUser(QStringLiteral("ADMIN"), QStringLiteral("clave"), true);
    // Enough lines for several pages, in the three departments.
    for (int i = 0; i < 120; ++i)
        m_c->company.addPayrollLine({{QStringLiteral("PLAID"), m_c->march},
                                     {QStringLiteral("PERSONAL"), i % 2 ? m_c->bran : m_c->cruz},
                                     {QStringLiteral("oOrdi"), 100.0}, {QStringLiteral("onet"), 90.0}});
    m_program = startShownProgram();
    // A failed comparison in initTestCase stops the whole suite, so no test runs without a
    // session.
    QCOMPARE(Session::connectWith(signInRequest(m_c->company.settings(), QStringLiteral("ADMIN"), QStringLiteral("clave"))),
             Session::Outcome::SignedIn);
    QVERIFY(dr1);
    // The trailing slash lets paths be appended straight onto the value of PAGORA_SOURCE_DIR.
    Datos1->DirectorioArranque = qEnvironmentVariable("PAGORA_SOURCE_DIR") + QLatin1Char('/');
}

void TestPreview::cleanupTestCase()
{
    // Released in reverse order of creation, so the program goes before the company it connected
    // to.
    m_program.reset();
    m_c.reset();
}

void TestPreview::whilePreviewing(const std::function<void()> &print, const std::function<void(TFPreview &)> &look)
{
    bool looked = false;
    // The timer must be queued before print(), because print() blocks in the modal dialog's loop.
    // The zero-delay shot fires from inside that loop, while the preview is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<TFPreview *>(QApplication::activeModalWidget());
        // A failing QVERIFY here returns only from the lambda, so looked stays false.
        QVERIFY(preview);
        look(*preview);
        looked = true;
        // Accepting closes the modal dialog, which is what lets print() return.
        preview->accept();
    });
    print();
    QVERIFY(looked);
}

void TestPreview::printRoutineShowsThePreview()
{
    whilePreviewing([&] { dr1->print_planilla1(m_c->march); }, [&](TFPreview &preview) {
        QVERIFY(preview.isModal());
        QCOMPARE(preview.windowTitle(), QStringLiteral("Vista previa - Planilla"));
        // The first page shows before the rest is drawn.
        QCOMPARE(preview.pageCount(), 1);
        // Draws the remaining pages, so pageCount now gives the full total used by every check
        // below.
        preview.finishRendering();
        const int pages = preview.pageCount();
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

        preview.goToPage(pages - 1);
        QCOMPARE(preview.currentPage(), pages - 1);
        // A page past the end leaves the view on the last page. For example, with 5 pages,
        // goToPage(10) gives page 4.
        preview.goToPage(pages + 5);   // clamped
        QCOMPARE(preview.currentPage(), pages - 1);
        preview.goToPage(0);
        QCOMPARE(preview.currentPage(), 0);

        // Find goes to the page that holds the text: the grand total is on the last page.
        QVERIFY(preview.findNext(QStringLiteral("TOTAL GENERAL")));
        QCOMPARE(preview.currentPage(), pages - 1);
        QVERIFY(!preview.findNext(QStringLiteral("no aparece en el reporte")));

        // One outline entry per department, in the report's order.
        QTreeWidget *outline = preview.outline();
        QVERIFY(!outline->isHidden());
        QCOMPARE(outline->topLevelItemCount(), 3);
        QCOMPARE(outline->topLevelItem(0)->text(0), QStringLiteral("Bodega"));
        QCOMPARE(outline->topLevelItem(2)->text(0), QStringLiteral("Contabilidad"));

        // Steps through choices 0 to 6; only that none of them fails is checked.
        for (int zoom = 0; zoom < 7; ++zoom)
            preview.setZoomChoice(zoom);

        const QString pdf = m_dir.filePath(QStringLiteral("guardado.pdf"));
        preview.savePdf(pdf);
        // The saved PDF must have as many pages as the preview showed after finishing.
        QCOMPARE(pdfPageCount(pdf), pages);
        QVERIFY(pdfPageText(pdf, 0).contains(QStringLiteral("Empresa de Prueba, S.A.")));

        const QString csv = m_dir.filePath(QStringLiteral("datos.csv"));
        preview.exportCsv(csv);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each row ends in CRLF. The count is one title row plus one row per payroll line: 4 lines
        // plus the 120 added in initTestCase.
        QCOMPARE(QString::fromLatin1(file.readAll()).count(QStringLiteral("\r\n")), 1 + 4 + 120);
        const QString xlsx = m_dir.filePath(QStringLiteral("datos.xlsx"));
        preview.exportXlsx(xlsx);
        QVERIFY(QFileInfo(xlsx).size() > 0);
    });
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
