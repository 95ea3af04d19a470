// The data grid over a 100,000-row dataset, offscreen: a keystroke in a filter box to the
// filtered view ready (text prefix, numeric range), three totals, copy of every row, the
// .xlsx, peak memory. The last line compares the dataset's filter evaluation of a numeric
// range with a plain loop testing the same condition on the same values.
#include "bench_common.h"
#include "recording_messages.h"
#include "grid/dbgrid7.h"
#include "grid/filter_edit.h"
#include "store/dataset.h"
#include "store/db_connection.h"
#include "test_server.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// The SELECT below draws this many rows from seq_1_to_100000.
constexpr int rows = 100000;

// Employee-like rows computed by the server from its number sequence.
QString selectRows()
{
    // Every eighth row's name starts with Garcia (seq MOD 8 = 6); seq 6 gives "Garcia Ana 6".
    // sordi for seq 1000 is 7370 MOD 9000 + 250 = 7620.00. The casts give the amounts a DECIMAL
    // type.
    return QStringLiteral(
               "SELECT seq AS codigo,"
               " CONCAT(ELT(1 + seq MOD 8, 'Alvarez', 'Barrios', 'Castillo', 'Duarte', 'Estrada', 'Fuentes',"
               "   'Garcia', 'Herrera'), ' ', ELT(1 + (seq DIV 8) MOD 5, 'Ana', 'Luis', 'Rosa', 'Pedro', 'Julia'),"
               "   ' ', seq) AS nombres,"
               " ELT(1 + seq MOD 4, 'Ventas', 'Bodega', 'Contabilidad', 'Produccion') AS depto,"
               " CAST(ROUND((seq * 7.37) MOD 9000 + 250, 2) AS DECIMAL(12,2)) AS sordi,"
               " CAST(ROUND((seq * 3.11) MOD 1500, 2) AS DECIMAL(12,2)) AS sextra,"
               " CAST(ROUND((seq * 1.93) MOD 250, 2) AS DECIMAL(12,2)) AS sbono,"
               " DATE_ADD('2000-01-01', INTERVAL seq MOD 9000 DAY) AS fingreso"
               " FROM seq_1_to_%1")
        .arg(rows);
}

// Best of a few runs of one step, in milliseconds.
template <typename Setup, typename Step>
double bestOf(int runs, Setup setup, Step step)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        // Setup runs outside the timer, so only the step is measured. The smallest of the runs is
        // kept.
        setup();
        QElapsedTimer t;
        t.start();
        step();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The recorder is installed before any window exists, and a raw pointer to it is kept so its
    // file answers can still be set after ownership moves into Messages.
    auto recorder = std::make_unique<RecordingMessageService>();
    RecordingMessageService *messages = recorder.get();
    Messages::setService(std::move(recorder));

    const QString dbName = TestServer::uniqueDatabaseName(QStringLiteral("benchgrid"));
    TestServer::createGrantedDatabase(dbName);
    int status = 0;
    {
        QSqlDatabase db = DbConnection::open(TestServer::settings(dbName), QStringLiteral("bench"));
        Dataset ds(db, selectRows());
        ds.setFilterCaseInsensitive(true);
        QElapsedTimer o;
        o.start();
        ds.open();
        figure("open", o.elapsed(), "ms");
        figure("rows", ds.recordCount(), "rows");

        // A second copy without a view, for the filter evaluation alone.
        Dataset bare(db, selectRows());
        bare.open();
        // From here on nothing may read the database: the connection is closed.
        db.close();

        // Column positions follow the order of addColumn: filterEdit(1) is the name box, and
        // filterEdit(3) and totalsBox(3) belong to sordi.
        tDBGrid7 grid;
        grid.setDataset(&ds);
        grid.addColumn(QStringLiteral("codigo"), QStringLiteral("Código"), 60);
        grid.addColumn(QStringLiteral("nombres"), QStringLiteral("Nombre"), 220);
        grid.addColumn(QStringLiteral("depto"), QStringLiteral("Departamento"), 110);
        grid.addColumn(QStringLiteral("sordi"), QStringLiteral("Sueldo"), 90);
        grid.addColumn(QStringLiteral("sextra"), QStringLiteral("Extras"), 90);
        grid.addColumn(QStringLiteral("sbono"), QStringLiteral("Bono"), 90);
        grid.addColumn(QStringLiteral("fingreso"), QStringLiteral("Ingreso"), 90);
        grid.setReadOnly(true);
        grid.setShowFilter(true);
        grid.setShowFooter(true);
        grid.resize(900, 600);
        grid.show();
        // Processing events here lets the first layout and paint finish before anything is timed.
        QApplication::processEvents();

        // A keystroke: key press and release in the box, then the repaint of the rows.
        auto keystroke = [&](QWidget *box, char key) {
            QTest::keyClick(box, key);
            // repaint() draws synchronously, so the measured step includes drawing the rows.
            grid.viewport()->repaint();
        };
        TMyEdit *names = grid.filterEdit(1);
        TMyEdit *salary = grid.filterEdit(3);
        // Each run clears the filters and types "Garci" untimed; the timed keystroke completes the
        // box to "Garcia".
        const double textStep = bestOf(
            5, [&] { grid.pQuitarFiltros(); names->setText(QStringLiteral("Garci")); }, [&] { keystroke(names, 'a'); });
        figure("filter step text prefix", textStep, "ms");
        figure("rows after text prefix", ds.recordCount(), "rows");
        // The untimed text "1000-500" becomes "1000-5000" with the timed '0', which is the range
        // 1000 to 5000.
        const double rangeStep = bestOf(
            5, [&] { grid.pQuitarFiltros(); salary->setText(QStringLiteral("1000-500")); },
            [&] { keystroke(salary, '0'); });
        figure("filter step numeric range", rangeStep, "ms");
        figure("rows after numeric range", ds.recordCount(), "rows");
        // Each run applies the range with pFiltrar untimed, then times removing every filter and
        // repainting.
        const double clearStep = bestOf(
            5, [&] { salary->setText(QStringLiteral("1000-5000")); grid.pFiltrar(); },
            [&] { grid.pQuitarFiltros(); grid.viewport()->repaint(); });
        figure("clear filters", clearStep, "ms");

        grid.setSumFields(QStringLiteral("sordi, sextra, sbono"));
        const double totals = bestOf(5, [] {}, [&] { grid.pCalcularSumatoriasTotales(); });
        figure("three totals", totals, "ms");
        // An empty sordi total box makes the program exit with status 1.
        if (grid.totalsBox(3)->text().isEmpty())
            status = 1;

        // Scrolling through every page reads memory only (the connection is closed).
        const double scroll = bestOf(1, [] {}, [&] {
            QScrollBar *bar = grid.verticalScrollBar();
            // The scroll bar is moved 50 page steps at a time, with a repaint at each position, in
            // a single timed run.
            for (int v = 0; v <= bar->maximum(); v += bar->pageStep() * 50) {
                bar->setValue(v);
                grid.viewport()->repaint();
            }
        });
        figure("scroll 40 pages", scroll, "ms");

        const double copy = bestOf(3, [] {}, [&] { grid.pCopiar(); });
        figure("copy all rows", copy, "ms");
        // The clipboard size is reported in units of 1,048,576 characters.
        figure("clipboard", QApplication::clipboard()->text().size() / 1048576.0, "M chars");

        QTemporaryDir dir;
        const QString book = dir.filePath(QStringLiteral("grid.xlsx"));
        // Before each run the recorder's file answer is set to book, the path whose size is
        // reported next, so all three runs write the same file.
        const double xlsx = bestOf(3, [&] { messages->fileAnswers = {book}; }, [&] { grid.pExportarEXCEL(); });
        figure("xlsx", xlsx, "ms");
        figure("xlsx size", QFileInfo(book).size() / 1048576.0, "MB");
        figure("peak memory", peakMegabytes(), "MB");

        // Our filter over the 100,000 rows against a plain loop over the same values.
        const QString range = QStringLiteral("sordi BETWEEN 1000 AND 5000");
        // Each run switches the filter off untimed, then times setting the range and switching it
        // on over bare, which has no grid attached.
        const double ours = bestOf(
            9, [&] { bare.setFiltered(false); },
            [&] {
                bare.setFilter(range);
                bare.setFiltered(true);
            });
        const int field = bare.fieldIndex(QStringLiteral("sordi"));
        bare.setFiltered(false);
        // The sordi values are copied while bare is unfiltered, so all 100,000 rows are read,
        // outside any timing.
        std::vector<double> values(size_t(bare.recordCount()));
        for (int r = 0; r < bare.recordCount(); ++r)
            values[size_t(r)] = bare.doubleAt(r, field);
        std::vector<int> kept;
        // The vector is cleared and its capacity reserved in setup, so the timed loop only tests
        // and appends. Both bounds are inclusive, as with BETWEEN.
        const double plain = bestOf(
            9, [&] { kept.clear(); kept.reserve(values.size()); },
            [&] {
                for (size_t i = 0; i < values.size(); ++i) {
                    if (values[i] >= 1000 && values[i] <= 5000)
                        kept.push_back(int(i));
                }
            });
        // bare is left filtered so its row count can be checked against the plain loop's. A
        // mismatch sets exit status 1.
        bare.setFilter(range);
        bare.setFiltered(true);
        if (int(kept.size()) != bare.recordCount())
            status = 1;
        figure("range filter evaluation", ours, "ms");
        figure("plain loop", plain, "ms");
        std::printf("ratio: %.2f\n", ours / plain);

        // The bench connection was closed above, so the database is dropped through a separate
        // administrator connection. Both connections are closed after the block ends.
        QSqlDatabase drop = DbConnection::open(TestServer::adminSettings(), QStringLiteral("bench_admin"));
        DbConnection::exec(drop, QStringLiteral("DROP DATABASE `%1`").arg(dbName));
    }
    DbConnection::close(QStringLiteral("bench_admin"));
    DbConnection::close(QStringLiteral("bench"));
    return status;
}
