/*
 * Tests the grid's filter bar: a box under each column title whose typed text becomes a condition
 * in the dataset's filter. It also covers quick search by typing on a read-only grid, locate,
 * keyboard moves between grid and boxes, the status line and the menu. init builds a fresh people
 * dataset and a read-only grid with the bar shown before each test, and cleanup destroys the grid
 * before the dataset it points to. Typing goes key by key through typeInto, and results are read
 * back as the ids of the visible rows.
 */
#include "grid/dbgrid7.h"
#include "grid/filter_edit.h"
#include "grid_test_helpers.h"

#include "recording_messages.h"

#include <QHeaderView>
#include <QMenu>
#include <QtTest>

using GridTest::visibleIds;

namespace {
// Model column indices of the people grid, in the order showPeopleGrid adds them.
const int colId = 0, colNombres = 1, colDepto = 2, colSordi = 3, colSextra = 4;
}

class TestGridFilter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Messages::setService(std::make_unique<RecordingMessageService>()); }

    void init()
    {
        m_ds = GridTest::people();
        m_grid = std::make_unique<tDBGrid7>();
        m_grid->setShowFilter(true);
        m_grid->setReadOnly(true);
        GridTest::showPeopleGrid(*m_grid, *m_ds);
    }
    void cleanup()
    {
        // The grid goes first, as it points to the dataset.
        m_grid.reset();
        m_ds.reset();
    }

    void boxesUnderTheTitles()
    {
        // Each box sits 18 px down in the 40 px header and 2 px inside its section on each side: a
        // 60 px Código column gives a 56 px box at section start + 2.
        for (int c : {colId, colNombres, colDepto, colSordi, colSextra}) {
            TMyEdit *box = m_grid->filterEdit(c);
            QVERIFY(box);
            QVERIFY(box->isVisible());
            QCOMPARE(box->tag(), c);
            QCOMPARE(box->y(), 18);
            QCOMPARE(box->width(), m_grid->columnWidth(c) - 4);
            QCOMPARE(box->x(), m_grid->horizontalHeader()->sectionViewportPosition(c) + 2);
        }
        // The box takes its class from the field: DECIMAL gives numeric, text gives text.
        QCOMPARE(m_grid->filterEdit(colSordi)->FFieldClassName, QStringLiteral("numeric"));
        QCOMPARE(m_grid->filterEdit(colNombres)->FFieldClassName, QStringLiteral("text"));
        QCOMPARE(m_grid->horizontalHeader()->height(), 40);

        // Re-placed when a width changes; hidden with the bar.
        m_grid->setColumnWidth(colNombres, 250);
        QCOMPARE(m_grid->filterEdit(colDepto)->x(), m_grid->horizontalHeader()->sectionViewportPosition(colDepto) + 2);
        // 250 - 4 = 246.
        QCOMPARE(m_grid->filterEdit(colNombres)->width(), 246);
        m_grid->setShowFilter(false);
        QVERIFY(!m_grid->filterEdit(colNombres)->isVisible());
        QVERIFY(!m_grid->clearFiltersGlyph()->isVisible());
    }

    void longTextColumnsHaveNoBoxes()
    {
        // COLUMN_DEFAULT is a long text (memo) column of the server's own catalogue.
        auto ds = GridTest::openDataset(QStringLiteral(
            "SELECT 1 AS id, TABLE_NAME AS nombre, COLUMN_DEFAULT AS nota FROM information_schema.COLUMNS LIMIT 3"));
        // Fields marked longText get neither a filter box nor a totals box, so lookups for column
        // 2 return null.
        QVERIFY(ds->fieldInfo(ds->fieldIndex(QStringLiteral("nota"))).longText);
        QVERIFY(!ds->fieldInfo(ds->fieldIndex(QStringLiteral("nombre"))).longText);
        tDBGrid7 grid;
        grid.setShowFilter(true);
        grid.setDataset(ds.get());
        grid.addColumn(QStringLiteral("id"), QStringLiteral("Código"), 60);
        grid.addColumn(QStringLiteral("nombre"), QStringLiteral("Nombre"), 120);
        grid.addColumn(QStringLiteral("nota"), QStringLiteral("Nota"), 200);
        QVERIFY(grid.filterEdit(0) && grid.filterEdit(1));
        QVERIFY(grid.totalsBox(0) && grid.totalsBox(1));
        QVERIFY(!grid.filterEdit(2));
        QVERIFY(!grid.totalsBox(2));
    }

    void typedFilters_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("ids");

        const QList<int> all{1, 2, 3, 4, 5};
        QTest::newRow("text prefix ga") << colNombres << "ga" << QList<int>{1};
        // Text is matched from the start unless it begins with *: "ga" finds Garcia only, "*ga"
        // also finds Lagos, Gabriela.
        QTest::newRow("text contains *ga") << colNombres << "*ga" << QList<int>{1, 5};
        // > on a text column adds no condition, so every row stays.
        QTest::newRow("text >a adds nothing") << colNombres << ">a" << all;
        // ";" separates alternatives, matched without regard to case.
        QTest::newRow("text list") << colDepto << "ventas;contabilidad" << QList<int>{1, 3, 4};
        QTest::newRow("numeric equal") << colSordi << "50" << QList<int>{2};
        // The range includes both ends: 150 and 200 fall within 100-200.
        QTest::newRow("numeric range 100-200") << colSordi << "100-200" << QList<int>{3, 4};
        QTest::newRow("numeric >=50") << colSordi << ">=50" << QList<int>{1, 2, 3, 4};
        // 3 and 50 match ids 5 and 2; 7 matches no row.
        QTest::newRow("numeric list") << colSordi << "3;50;7" << QList<int>{2, 5};
        // A leading minus gives no condition, so every row stays.
        QTest::newRow("numeric -5 filters nothing") << colSordi << "-5" << all;
        QTest::newRow("only < is empty") << colSordi << "<" << all;
        QTest::newRow("decimal value") << colSextra << "0.25" << QList<int>{2};
    }
    void typedFilters()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QList<int>, ids);
        GridTest::typeInto(m_grid->filterEdit(column), typed);
        QCOMPARE(visibleIds(*m_ds), ids);
        // Fewer than five ids means a filter is active, and the clear glyph turns dark red; with
        // none it is grey.
        const bool filtered = ids.size() < 5;
        QCOMPARE(m_ds->isFiltered(), filtered);
        QCOMPARE(m_grid->clearFiltersGlyph()->color(), filtered ? QColor(128, 0, 0) : QColor(128, 128, 128));
        // The model's row count follows the dataset's filtered count.
        QCOMPARE(m_grid->model()->rowCount(), ids.size());
    }

    // Whatever case option the query has, the bar finds "José" from "jose"; a grid that asks
    // for it finds the text inside the value too.
    void filtersIgnoreCaseAndAccents_data()
    {
        QTest::addColumn<bool>("contains");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("start, no accent") << false << "jose" << QList<int>{1};
        QTest::newRow("start, capitals") << false << "MARIA" << QList<int>{2};
        QTest::newRow("inside, not asked") << false << "perez" << QList<int>{};
        QTest::newRow("inside") << true << "perez" << QList<int>{1};
        QTest::newRow("inside and at the start") << true << "jose" << QList<int>{1, 2};
        QTest::newRow("list") << false << "JOSE PEREZ;ana" << QList<int>{1};
    }
    void filtersIgnoreCaseAndAccents()
    {
        QFETCH(bool, contains);
        QFETCH(QString, typed);
        QFETCH(QList<int>, ids);
        // Built directly rather than through openDataset, so case-insensitive filtering is not set
        // on this dataset.
        Dataset ds(GridTest::db(), QStringLiteral("SELECT 1 AS id, 'José Pérez' AS nombres UNION ALL SELECT 2, 'María José'"
                                                  " UNION ALL SELECT 3, 'Ana Lopez'"));
        ds.open();
        tDBGrid7 grid;
        grid.setShowFilter(true);
        // With contains on, text matches anywhere in the value, as if it began with *.
        grid.setTextFilterContains(contains);
        grid.setDataset(&ds);
        grid.addColumn(QStringLiteral("id"), QStringLiteral("Código"), 60);
        grid.addColumn(QStringLiteral("nombres"), QStringLiteral("Nombre"), 180);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTest::keyClicks(grid.filterEdit(1), typed);
        QCOMPARE(visibleIds(ds), ids);
    }

    // The payroll lines grid's way: rows selected with Ctrl are drawn marked, colour scheme or not.
    void selectedRowsShowMarked()
    {
        m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        QCOMPARE(m_grid->Formato(), ftNONE);
        m_ds->moveTo(0);
        m_grid->selectionModel()->select(m_grid->model()->index(2, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        m_grid->selectionModel()->select(m_grid->model()->index(4, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The viewport is grabbed after rows 2 and 4 are selected; the pixel 3 px inside the right
        // edge of the Nombre cell stays clear of the text.
        const QImage shot = m_grid->viewport()->grab().toImage();
        auto colourAt = [&](int row) {
            const QRect cell = m_grid->visualRect(m_grid->model()->index(row, colNombres));
            return QColor(shot.pixel(cell.right() - 3, cell.center().y()));
        };
        QCOMPARE(colourAt(2), m_grid->colorSlots().FondoFila);
        QCOMPARE(colourAt(4), m_grid->colorSlots().FondoFila);
        // Row 3, not selected, stays white under ftNONE.
        QCOMPARE(colourAt(3), QColor(Qt::white));
    }

    void twoBoxesCombineWithAnd()
    {
        GridTest::typeInto(m_grid->filterEdit(colNombres), "*o");
        GridTest::typeInto(m_grid->filterEdit(colSordi), ">100");
        // A leading * gives like '*o*', a bare text gives a trailing *, and conditions are joined
        // with AND.
        QCOMPARE(m_ds->filter(), QStringLiteral("nombres like '*o*' AND   sordi>100"));
        // Names holding o with sordi over 100: 1 (1234.5), 3 (150), 4 (200); Gomez (50) and Lagos
        // (3) drop out.
        QCOMPARE(visibleIds(*m_ds), (QList<int>{1, 3, 4}));
    }

    void halfTypedConditionKeepsThePreviousFilter()
    {
        GridTest::typeInto(m_grid->filterEdit(colSordi), "50");
        QCOMPARE(visibleIds(*m_ds), QList<int>{2});
        // x is no value, so the incomplete condition is dropped and the last valid filter stays.
        GridTest::typeInto(m_grid->filterEdit(colSordi), ";x");   // "50;x": x is no value
        QCOMPARE(visibleIds(*m_ds), QList<int>{2});
    }

    void clearGlyphEmptiesEveryBox()
    {
        GridTest::typeInto(m_grid->filterEdit(colNombres), "r");
        GridTest::typeInto(m_grid->filterEdit(colSordi), ">100");
        // "r" keeps Rodas (150) and Romero (200); >100 keeps both.
        QCOMPARE(visibleIds(*m_ds), (QList<int>{3, 4}));
        QCOMPARE(m_grid->clearFiltersGlyph()->toolTip(), QStringLiteral("Quitar los filtros"));
        QCOMPARE(m_grid->menuGlyph()->toolTip(), QStringLiteral("Mostrar el menú de opciones"));
        QTest::mouseClick(m_grid->clearFiltersGlyph(), Qt::LeftButton);
        QVERIFY(m_grid->filterEdit(colNombres)->text().isEmpty());
        QVERIFY(m_grid->filterEdit(colSordi)->text().isEmpty());
        QVERIFY(!m_ds->isFiltered());
        QCOMPARE(visibleIds(*m_ds), (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(m_grid->clearFiltersGlyph()->color(), QColor(128, 128, 128));
    }

    void movingAColumnClearsEveryFilter()
    {
        GridTest::typeInto(m_grid->filterEdit(colNombres), "ro");
        GridTest::typeInto(m_grid->filterEdit(colSordi), "200");
        QCOMPARE(visibleIds(*m_ds), QList<int>{4});
        // Moving a section clears every box and removes the dataset filter.
        m_grid->horizontalHeader()->moveSection(colSordi, 0);
        QVERIFY(m_grid->filterEdit(colNombres)->text().isEmpty());
        QVERIFY(m_grid->filterEdit(colSordi)->text().isEmpty());
        QVERIFY(!m_ds->isFiltered());
        QCOMPARE(m_ds->recordCount(), 5);
        // The moved column's box follows its title.
        QCOMPARE(m_grid->filterEdit(colSordi)->x(), m_grid->horizontalHeader()->sectionViewportPosition(colSordi) + 2);
    }

    void filterOrderFollowsTheDisplayOrder()
    {
        m_grid->horizontalHeader()->moveSection(colSordi, 0);
        GridTest::typeInto(m_grid->filterEdit(colNombres), "r");
        GridTest::typeInto(m_grid->filterEdit(colSordi), ">100");
        // Sueldo is now shown first, so its condition comes first.
        QCOMPARE(m_ds->filter(), QStringLiteral("sordi>100 AND   nombres like 'r*'"));
    }

    void upFromTheFirstRowEntersTheBoxAndDownReturns()
    {
        m_grid->setFocus();
        m_grid->setSelectedColumn(colDepto);
        m_ds->first();
        // Up on the first row moves focus into the selected column's box; Down there returns to
        // the grid.
        QTest::keyClick(m_grid.get(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), m_grid->filterEdit(colDepto));
        QTest::keyClick(m_grid->filterEdit(colDepto), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), m_grid.get());

        // Not from a later row.
        m_ds->moveTo(2);
        QTest::keyClick(m_grid.get(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), m_grid.get());
        // From row 2, Up only moves the dataset up one row.
        QCOMPARE(m_ds->row(), 1);
    }

    void enteringABoxSelectsItsColumn()
    {
        m_grid->setSelectedColumn(colId);
        m_grid->filterEdit(colSextra)->setFocus();
        QCOMPARE(m_grid->selectedColumn(), colSextra);
    }

    void tabChainsTheBoxesAndReturnsToTheGrid()
    {
        m_grid->horizontalHeader()->moveSection(colSextra, 1);   // id, sextra, nombres, depto, sordi
        m_grid->filterEdit(colId)->setFocus();
        const QList<int> chain{colSextra, colNombres, colDepto, colSordi};
        for (int c : chain) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), m_grid->filterEdit(c));
        }
        // FUltimo marks the box last in display order; Tab from it leaves the bar and returns to
        // the grid.
        QVERIFY(m_grid->filterEdit(colSordi)->FUltimo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_grid.get());
    }

    void quickSearchFilters()
    {
        m_grid->setFocus();
        m_grid->setSelectedColumn(colNombres);
        // Keys typed on the grid go to the selected column's box with a leading *, so "ez" matches
        // inside Garcia Lopez and Gomez.
        QTest::keyClicks(m_grid.get(), "ez");
        QCOMPARE(m_grid->filterEdit(colNombres)->text(), QStringLiteral("*ez"));
        QCOMPARE(visibleIds(*m_ds), (QList<int>{1, 2}));   // López, Gómez
        QTest::keyClick(m_grid.get(), Qt::Key_Backspace);
        QCOMPARE(m_grid->filterEdit(colNombres)->text(), QStringLiteral("*e"));
        // "*e" matches ids 1, 2, 4 and 5; Rodas, Rosa has no e.
        QCOMPARE(visibleIds(*m_ds), (QList<int>{1, 2, 4, 5}));

        // A numeric column gets the text without the star; another column starts afresh.
        m_grid->setSelectedColumn(colSordi);
        QTest::keyClicks(m_grid.get(), "3");
        QCOMPARE(m_grid->filterEdit(colSordi)->text(), QStringLiteral("3"));
        // On the new column the search restarts, so locateText holds only "3".
        QCOMPARE(m_grid->locateText(), QStringLiteral("3"));
    }

    void quickSearchOnlyOnAReadOnlyGrid()
    {
        // Not read-only: typed keys start no quick search and filter nothing.
        m_grid->setReadOnly(false);
        m_grid->setFocus();
        m_grid->setSelectedColumn(colNombres);
        QTest::keyClicks(m_grid.get(), "x");
        QVERIFY(m_grid->locateText().isEmpty());
        QCOMPARE(m_ds->recordCount(), 5);
    }

    void locateJumpsAndResets()
    {
        // With locate on, typing moves to the first match instead of filtering; when the timer
        // fires, the typed text clears and the next key starts a new search.
        m_grid->setUseFLocate(true);
        m_grid->locateTimer()->setInterval(1000);
        m_grid->setFocus();
        m_grid->setSelectedColumn(colNombres);
        QTest::keyClicks(m_grid.get(), "ro");
        QCOMPARE(m_ds->row(), 2);   // Rodas, Rosa: the first beginning with ro
        QCOMPARE(m_grid->currentIndex().row(), 2);
        QCOMPARE(m_ds->recordCount(), 5);   // nothing filtered
        QTest::keyClicks(m_grid.get(), "m");
        QCOMPARE(m_ds->row(), 3);   // Romero
        QVERIFY(m_grid->locateTimer()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(m_grid->locateText().isEmpty(), 3000);
        // A fresh search after the pause.
        QTest::keyClicks(m_grid.get(), "g");
        QCOMPARE(m_ds->row(), 0);   // Garcia
    }

    void statusLine()
    {
        // The status gives the current position, counted from 1, over the visible record count.
        QCOMPARE(m_grid->statusText(), QStringLiteral("  Registro: 1/5"));
        m_ds->moveTo(3);
        QCOMPARE(m_grid->statusText(), QStringLiteral("  Registro: 4/5"));
        GridTest::typeInto(m_grid->filterEdit(colDepto), "ventas");
        QCOMPARE(m_grid->statusText(), QStringLiteral("  Registro: 1/2"));
        m_ds->close();
        // A closed dataset and a grid without one each have their own text.
        QCOMPARE(m_grid->statusText(), QStringLiteral("  Inactivo  ..."));
        tDBGrid7 bare;
        QCOMPARE(bare.statusText(), QStringLiteral("DataSet No Asignado ..."));
    }

    void menuItems()
    {
        QStringList captions;
        for (QAction *a : m_grid->menu()->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, (QStringList{"Copiar datos y pegar en Hoja Electrónica", "Exportar a formato CSV",
                                        "Exportar a formato HTML", "Exportar a Excel", "-", "Definir columnas",
                                        "Definir totales", "Definir color de fondo",
                                        "Definir orden Ascendente/Descendente", "-",
                                        "Utilizar locate para buscar sobre la GRID", "-", "Restaurar columnas", "-",
                                        "Mostrar la barra de filtros"}));
        // Index 6 ("Definir totales") shows only once setShowTotalIdem(true) is set.
        QVERIFY(!m_grid->menu()->actions()[6]->isVisible());
        m_grid->setShowTotalIdem(true);
        QVERIFY(m_grid->menu()->actions()[6]->isVisible());
        // Index 14 mirrors ShowFilter, which init turned on; triggering it turns the bar off.
        QVERIFY(m_grid->menu()->actions()[14]->isChecked());
        // Index 10 toggles UseFLocate.
        m_grid->menu()->actions()[10]->trigger();
        QVERIFY(m_grid->UseFLocate());
        m_grid->menu()->actions()[14]->trigger();
        QVERIFY(!m_grid->ShowFilter());
    }

private:
    std::unique_ptr<Dataset> m_ds;
    std::unique_ptr<tDBGrid7> m_grid;
};

QTEST_MAIN(TestGridFilter)
#include "tst_filter_bar.moc"
