/*
 * Checks what prepareGridControl wires onto a grid. Clicking a column title toggles the dataset's
 * sort between ascending and descending. A wheel notch or Enter moves the current record, and an
 * Enter that posts a refused edit shows the refusal through the message service. A grid tagged 1
 * is left unwired. initTestCase installs a recording message service so that no real message box
 * blocks the run.
 */
#include "grid/dbgrid7.h"
#include "grid/grid_preparation.h"
#include "grid_test_helpers.h"

#include "controls/messages.h"
#include "recording_messages.h"
#include "test_company.h"
#include "store/user_error.h"

#include <QHeaderView>
#include <QtTest>

class TestPreparation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Messages::setService(std::make_unique<RecordingMessageService>()); }

    void titleClickTogglesTheSort()
    {
        auto ds = GridTest::people();
        tDBGrid7 grid;
        GridTest::showPeopleGrid(grid, *ds);
        prepareGridControl(&grid);
        // If the second call added a second handler, one click would sort twice, so the first
        // click still giving ASC shows the handler is wired once.
        prepareGridControl(&grid);   // once only
        QHeaderView *header = grid.horizontalHeader();
        // Logical column 3 is sordi. A point 10 px into its title and 8 px down lands on the
        // header text.
        const QPoint sueldo(header->sectionViewportPosition(3) + 10, 8);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sueldo);
        QCOMPARE(ds->sort(), QStringLiteral("sordi ASC"));
        // The expected ids are the people ordered by salary, and the second click reverses them.
        QCOMPARE(GridTest::visibleIds(*ds), (QList<int>{5, 2, 3, 4, 1}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sueldo);
        QCOMPARE(ds->sort(), QStringLiteral("sordi DESC"));
        QCOMPARE(GridTest::visibleIds(*ds), (QList<int>{1, 4, 3, 2, 5}));
    }

    void wheelAndEnterMoveTheRecord()
    {
        auto ds = GridTest::people();
        tDBGrid7 grid;
        GridTest::showPeopleGrid(grid, *ds);
        prepareGridControl(&grid);
        // An angle delta of -120 is one wheel notch down, which here moves the record from row 0
        // to row 3. One notch up returns it to row 0.
        QWheelEvent down(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &down);
        QCOMPARE(ds->row(), 3);
        QWheelEvent up(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &up);
        QCOMPARE(ds->row(), 0);
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Return);
        // Enter moves the dataset to the next record, and the view's current index follows it.
        QCOMPARE(ds->row(), 1);
        QCOMPARE(grid.currentIndex().row(), 1);
    }

    void enterShowsARefusedSave()
    {
        auto recorder = installRecordingMessages();
        TestCompany company;
        company.addDepartment(QStringLiteral("Ventas"));
        company.addDepartment(QStringLiteral("Bodega"));
        Dataset ds(company.db(), QStringLiteral("SELECT * FROM deptos ORDER BY DEPTOID"));
        ds.setUpdateTable(QStringLiteral("deptos"));
        // Every post is refused with a UserError. Enter on the open edit tries to post, and the
        // refusal is recorded with a full stop added, while the dataset stays in edit on row 0.
        ds.on(Dataset::BeforePost, [](Dataset &) { throw UserError(QStringLiteral("El orden es obligatorio")); });
        ds.open();
        tDBGrid7 grid;
        grid.setDataset(&ds);
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        prepareGridControl(&grid);
        ds.edit();
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(recorder->texts(), QStringList{QStringLiteral("El orden es obligatorio.")});
        QVERIFY(ds.isEditing());
        QCOMPARE(ds.row(), 0);
    }

    void gridWithAnotherTagIsLeftAlone()
    {
        auto ds = GridTest::people();
        tDBGrid7 grid;
        // With tag 1 the title click leaves the sort empty and Enter does not move the record.
        grid.setTag(1);
        GridTest::showPeopleGrid(grid, *ds);
        prepareGridControl(&grid);
        QHeaderView *header = grid.horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(3) + 10, 8));
        QVERIFY(ds->sort().isEmpty());
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(ds->row(), 0);
    }
};

QTEST_MAIN(TestPreparation)
#include "tst_preparation.moc"
