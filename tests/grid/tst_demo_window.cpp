#include "controls/date_range_picker.h"
#include "grid/filter_edit.h"
#include "grid/grid_demo_window.h"
#include "grid_test_helpers.h"

#include "recording_messages.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The demo window as a user sees it: filter typed, totals shown. Set PAGORA_GRID_SCREENSHOT
// to a file name to keep a picture of it.
class TestDemoWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Messages::setService(std::make_unique<RecordingMessageService>()); }

    void filterAndTotals()
    {
        GridDemoWindow window(GridTest::db());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        tDBGrid7 *grid = window.grid();
        QCOMPARE(grid->selectedColumn(), 1);   // ColumnaPredeterminada
        QSignalSpy done(grid, &TcustomDBGrid7::totalsCalculated);
        GridTest::typeInto(grid->filterEdit(4), ">4000");
        QVERIFY(done.wait(3000));
        QCOMPARE(window.dataset()->recordCount(), 10);
        QCOMPARE(grid->totalsBox(4)->text(), QStringLiteral("49,550.50"));
        QCOMPARE(grid->statusText(), QStringLiteral("  Registro: 1/10"));
        window.dataset()->moveTo(2);
        QTest::qWait(50);
        const QString file = qEnvironmentVariable("PAGORA_GRID_SCREENSHOT");
        if (!file.isEmpty())
            QVERIFY(window.grab().save(file));
    }

    // The picker above the grid: every row at first, then the hire dates typed.
    void hireDatesChooseTheRows()
    {
        GridDemoWindow window(GridTest::db());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TSelFechaIniFin *range = window.hireDates();
        QTRY_VERIFY(range->isLoaded());
        QCOMPARE(window.dataset()->recordCount(), 20);
        range->Ffechaini->setDate(QDate(2020, 1, 1));
        QTRY_COMPARE(window.dataset()->recordCount(), 9);
        QCOMPARE(window.grid()->statusText(), QStringLiteral("  Registro: 1/9"));
    }
};

QTEST_MAIN(TestDemoWindow)
#include "tst_demo_window.moc"
