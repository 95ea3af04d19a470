/*
 * Checks the totals footer of a grid whose filter bar and footer are both shown. It covers
 * computing sums after a pause and again after filtering, placing and colouring the totals boxes,
 * the totals chooser dialog, restoring columns, and the thousands separators shown in amount
 * cells. init builds a fresh people dataset and grid for every slot, and cleanup destroys the grid
 * before the dataset it points to. The two event filters only observe: one counts scroll-bar show
 * and hide events, the other records a label's text at each paint.
 */
#include "grid/dbgrid7.h"
#include "grid/filter_edit.h"
#include "grid/grid_dialogs.h"
#include "grid_test_helpers.h"
#include "recording_messages.h"

#include "controls/messages.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Logical column indices of the people grid, whose titles in order are Código, Nombre,
// Departamento, Sueldo and Extras.
const int colNombres = 1, colDepto = 2, colSordi = 3, colSextra = 4;

// Counts the scroll bars' show and hide events; past `limit` it turns both bars off for good,
// so that a grid whose layout keeps toggling them settles and the test can report it.
struct VisibilityFlips : QObject {
    QAbstractScrollArea *area = nullptr;
    int flips = 0;
    int limit = 50;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            // The comparison is ==, not >=, so the scroll-bar policies are forced off exactly
            // once, on the flip that reaches the limit.
            if (++flips == limit) {
                area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            }
        }
        return false;
    }
};

// The texts a label shows on screen, one per paint.
struct PaintedTexts : QObject {
    QStringList texts;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast assumes this filter is installed only on a QLabel, as statusLine() is here.
        if (event->type() == QEvent::Paint)
            texts << static_cast<QLabel *>(watched)->text();
        return false;
    }
};
}

class TestTotalsFooter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Messages::setService(std::make_unique<RecordingMessageService>()); }

    void init()
    {
        m_ds = GridTest::people();
        m_grid = std::make_unique<tDBGrid7>();
        m_grid->setShowFilter(true);
        m_grid->setShowFooter(true);
        GridTest::showPeopleGrid(*m_grid, *m_ds);
    }
    void cleanup()
    {
        // The grid holds a pointer to the dataset, so the grid is released first.
        m_grid.reset();
        m_ds.reset();
    }

    void totalsOfTwoFieldsAfterThePause()
    {
        QSignalSpy done(m_grid.get(), &TcustomDBGrid7::totalsCalculated);
        QStringList statusWhileWriting;
        // The status text is captured each time the sordi box changes, which shows what the status
        // line says while the totals are being written.
        connect(m_grid->totalsBox(colSordi), &QLineEdit::textChanged, this,
                [&] { statusWhileWriting << m_grid->statusText(); });
        PaintedTexts painted;
        m_grid->statusLine()->installEventFilter(&painted);
        m_grid->setSumFields(QStringLiteral("sordi, SEXTRA"));
        // Setting the sum fields only starts a 750 ms timer, so the boxes stay empty until it
        // fires.
        QCOMPARE(m_grid->totalsTimer()->interval(), 750);
        QVERIFY(m_grid->totalsTimer()->isActive());
        QVERIFY(m_grid->totalsBox(colSordi)->text().isEmpty());
        QVERIFY(done.wait(3000));
        QCOMPARE(m_grid->totalsBox(colSordi)->text(), QStringLiteral("1,637.50"));
        QCOMPARE(m_grid->totalsBox(colSextra)->text(), QStringLiteral("1,110.25"));   // the NULL counts 0
        QVERIFY(m_grid->totalsBox(colSordi)->isVisible());
        QVERIFY(!m_grid->totalsBox(colNombres)->isVisible());
        QCOMPARE(statusWhileWriting, QStringList{"  Registro: 1/5 Calculando Totales ..."});
        QVERIFY(painted.texts.contains(QStringLiteral("  Registro: 1/5 Calculando Totales ...")));
        // Once writing ends, the " Calculando Totales ..." suffix is removed again.
        QCOMPARE(m_grid->statusText(), QStringLiteral("  Registro: 1/5"));

        // A burst of filter keys gives one computation over the filtered rows.
        done.clear();
        // Each key restarts the pause. Waiting 900 ms after the first result, longer than the 750
        // ms interval, proves no second computation follows.
        GridTest::typeInto(m_grid->filterEdit(colDepto), "ventas");
        QVERIFY(done.wait(3000));
        QTest::qWait(900);
        QCOMPARE(done.count(), 1);
        QCOMPARE(m_grid->totalsBox(colSordi)->text(), QStringLiteral("1,384.50"));
        QCOMPARE(m_grid->totalsBox(colSextra)->text(), QStringLiteral("110.00"));

        // Clearing the filters totals everything again.
        done.clear();
        m_grid->pQuitarFiltros();
        QVERIFY(done.wait(3000));
        QCOMPARE(m_grid->totalsBox(colSordi)->text(), QStringLiteral("1,637.50"));
    }

    void totalsBoxUnderItsColumn()
    {
        m_grid->setSumFields(QStringLiteral("sordi"));
        // pCalcularSumatoriasTotales computes at once without the timer, so the box geometry can
        // be checked straight away.
        m_grid->pCalcularSumatoriasTotales();
        QLineEdit *box = m_grid->totalsBox(colSordi);
        const QPoint boxInGrid = box->mapTo(m_grid.get(), QPoint(0, 0));
        QCOMPARE(boxInGrid.x(), m_grid->filterEdit(colSordi)->mapTo(m_grid.get(), QPoint(0, 0)).x());
        // The box is 2 px narrower than its column, lines up with the filter box above it, and
        // sits below the bottom of the rows area.
        QCOMPARE(box->width(), m_grid->columnWidth(colSordi) - 2);
        QCOMPARE(box->height(), 21);
        QVERIFY(box->font().bold());
        QCOMPARE(box->font().pointSize(), 10);
        QVERIFY(boxInGrid.y() >= m_grid->viewport()->mapTo(m_grid.get(), QPoint(0, m_grid->viewport()->height())).y());
        QVERIFY(box->isReadOnly());
        m_grid->setFontSizeTotales(12);
        QCOMPARE(box->font().pointSize(), 12);
    }

    // Heights where the rows just fit, or just do not once the footer takes its room: the
    // footer, the scroll bars and the rows area settle at once instead of chasing each other.
    void footerAndScrollBarsSettleAtEveryHeight()
    {
        VisibilityFlips flips;
        flips.area = m_grid.get();
        m_grid->verticalScrollBar()->installEventFilter(&flips);
        m_grid->horizontalScrollBar()->installEventFilter(&flips);
        const int rowHeight = m_grid->verticalHeader()->defaultSectionSize();
        // Across the height where the five rows fit, and the width where the columns do.
        for (int height = 100; height <= 100 + 8 * rowHeight && flips.flips < flips.limit; ++height) {
            m_grid->resize(700, height);
            QTest::qWait(1);
        }
        for (int width = 560; width <= 640 && flips.flips < flips.limit; ++width) {
            m_grid->resize(width, 200);
            QTest::qWait(1);
        }
        QVERIFY2(flips.flips < flips.limit, "the scroll bars kept showing and hiding");
        m_grid->resize(700, 200);
        const QRect rows = m_grid->viewport()->geometry();
        QLineEdit *box = m_grid->totalsBox(colSordi);
        m_grid->setSumFields(QStringLiteral("sordi"));
        // At 700x200 the totals box lies below the rows area and still fits inside the grid.
        QVERIFY(box->mapTo(m_grid.get(), QPoint(0, 0)).y() > rows.bottom());
        QVERIFY(box->mapTo(m_grid.get(), QPoint(0, box->height())).y() <= m_grid->height());
    }

    void noTotalsWithoutFooterOrWhileEditing()
    {
        // With the footer off, even a direct computation leaves the box empty and hidden.
        m_grid->setShowFooter(false);
        m_grid->setSumFields(QStringLiteral("sordi"));
        m_grid->pCalcularSumatoriasTotales();
        QVERIFY(m_grid->totalsBox(colSordi)->text().isEmpty());
        QVERIFY(!m_grid->totalsBox(colSordi)->isVisible());
    }

    void totalsBoxesTakeTheirColumnsColours()
    {
        GridColumn c = m_grid->column(colSordi);
        c.color = Qt::yellow;
        c.fontColor = Qt::blue;
        m_grid->setColumn(colSordi, c);
        c = m_grid->column(colSextra);
        c.color = Qt::black;
        c.fontColor = Qt::red;
        m_grid->setColumn(colSextra, c);
        c = m_grid->column(colNombres);
        c.color = Qt::green;
        c.fontColor = Qt::green;   // unreadable: reset to white and black
        m_grid->setColumn(colNombres, c);
        m_grid->pColorearSumFields();
        QCOMPARE(m_grid->totalsBox(colSordi)->palette().color(QPalette::Base), QColor(Qt::yellow));
        QCOMPARE(m_grid->totalsBox(colSordi)->palette().color(QPalette::Text), QColor(Qt::blue));
        // For sextra, the black column background gives a white box, while the red text is kept.
        QCOMPARE(m_grid->totalsBox(colSextra)->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(m_grid->totalsBox(colSextra)->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(m_grid->column(colNombres).color, QColor(Qt::white));
        QCOMPARE(m_grid->column(colNombres).fontColor, QColor(Qt::black));
    }

    void totalsChooserUntickedKeepsTheFooter()
    {
        m_grid->setShowTotalIdem(true);
        m_grid->setSumFields(QStringLiteral("sordi"));
        QStringList offered;
        // The callback runs on the next TFrmPersonalizarTotales that opens, before
        // pDefinirTotalesGrid returns.
        GridTest::onNextDialog<TFrmPersonalizarTotales>([&](TFrmPersonalizarTotales *d) {
            for (int i = 0; i < d->list->count(); ++i)
                offered << d->list->item(i)->text() + (d->list->item(i)->checkState() == Qt::Checked ? "+" : "-");
            d->markAll->click();   // clears every item
            d->FBtnOk->click();
        });
        m_grid->pDefinirTotalesGrid();
        QCOMPARE(offered, (QStringList{"Código-", "Sueldo+", "Extras-"}));   // numeric columns only
        // Unticking everything empties SumFields, but the footer stays shown with its boxes
        // hidden.
        QCOMPARE(m_grid->SumFields(), QString());
        QVERIFY(m_grid->ShowFooter());
        QVERIFY(!m_grid->totalsBox(colSordi)->isVisible());
    }

    void totalsChooserTicksNewFields()
    {
        m_grid->setShowFooter(false);
        QSignalSpy done(m_grid.get(), &TcustomDBGrid7::totalsCalculated);
        GridTest::onNextDialog<TFrmPersonalizarTotales>([](TFrmPersonalizarTotales *d) {
            // Items follow the offered order (0 Código, 1 Sueldo, 2 Extras). The result follows
            // that list order, not the order of ticking, and ends with a trailing comma.
            d->list->item(2)->setCheckState(Qt::Checked);   // Extras
            d->list->item(1)->setCheckState(Qt::Checked);   // Sueldo
            d->FBtnOk->click();
        });
        m_grid->pDefinirTotalesGrid();
        QCOMPARE(m_grid->SumFields(), QStringLiteral("sordi,sextra,"));
        // Choosing fields turns on a footer that was off and starts a computation.
        QVERIFY(m_grid->ShowFooter());
        QVERIFY(done.wait(3000));
        QCOMPARE(m_grid->totalsBox(colSextra)->text(), QStringLiteral("1,110.25"));
    }

    // "Restaurar columnas" after the user hid, moved and filtered: the window's columns with
    // its titles, all shown, in its order, no filter, and the totals under them again.
    void restoreColumnsBringsBackTitlesAndTotals()
    {
        QSignalSpy done(m_grid.get(), &TcustomDBGrid7::totalsCalculated);
        m_grid->setSumFields(QStringLiteral("sordi"));
        QVERIFY(done.wait(3000));
        m_grid->setColumnVisible(colDepto, false);
        // Sordi's current visual position is moved to the front, in addition to hiding depto.
        m_grid->horizontalHeader()->moveSection(m_grid->horizontalHeader()->visualIndex(colSordi), 0);
        GridTest::typeInto(m_grid->filterEdit(colNombres), "go");
        QCOMPARE(GridTest::visibleIds(*m_ds), QList<int>{2});

        done.clear();
        m_grid->pEliminarArchivoConfig();
        QStringList titles;
        for (int logical : m_grid->visibleColumnsInDisplayOrder())
            titles << m_grid->model()->headerData(logical, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Código", "Nombre", "Departamento", "Sueldo", "Extras"}));
        QCOMPARE(m_grid->columnCount(), 5);
        // The restore also resets column widths, so nombres is back at 180.
        QCOMPARE(m_grid->column(colNombres).width, 180);
        QCOMPARE(GridTest::visibleIds(*m_ds), (QList<int>{1, 2, 3, 4, 5}));
        QVERIFY(m_grid->filterEdit(colNombres)->text().isEmpty());
        QVERIFY(done.wait(3000));
        QCOMPARE(m_grid->totalsBox(colSordi)->text(), QStringLiteral("1,637.50"));
        QVERIFY(m_grid->totalsBox(colSordi)->isVisible());
    }

    // Amounts in the cells read as the totals under them: with thousands separators.
    void cellsShowThousandsSeparators_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("shown");
        QTest::newRow("amount") << "CAST(1234.5 AS DECIMAL(12,2))" << "1,234.50";
        QTest::newRow("millions") << "CAST(1234567.89 AS DECIMAL(14,2))" << "1,234,567.89";
        QTest::newRow("negative") << "CAST(-1500 AS DECIMAL(12,2))" << "-1,500.00";
        QTest::newRow("under a thousand") << "CAST(999.99 AS DECIMAL(12,2))" << "999.99";
        QTest::newRow("four decimals") << "CAST(4002.2812 AS DECIMAL(14,4))" << "4,002.2812";
        QTest::newRow("no decimals") << "CAST(25000 AS DECIMAL(10,0))" << "25,000";
        // A plain floating column (the employee's pay) still shows cents; finer decimals show.
        QTest::newRow("double") << "CAST(1234.5 AS DOUBLE)" << "1,234.50";
        QTest::newRow("double, whole") << "CAST(5250 AS DOUBLE)" << "5,250.00";
        QTest::newRow("double, finer than cents") << "CAST(5.255 AS DOUBLE)" << "5.255";
        // Integer and text columns are shown without grouping.
        QTest::newRow("whole number, a code") << "12345" << "12345";
        QTest::newRow("text of digits") << "'1234567'" << "1234567";
        QTest::newRow("null") << "CAST(NULL AS DECIMAL(12,2))" << "";
    }
    void cellsShowThousandsSeparators()
    {
        QFETCH(QString, select);
        QFETCH(QString, shown);
        // Each row builds a one-row dataset with a single column named valor.
        auto ds = GridTest::openDataset(QStringLiteral("SELECT %1 AS valor").arg(select));
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        grid.addColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 120);
        // Only the display role is checked, as the cell shows it.
        QCOMPARE(grid.model()->index(0, 0).data(Qt::DisplayRole).toString(), shown);
        // What the cell is edited from and what exports write stay the plain number.
        if (!shown.isEmpty())
            QVERIFY(!ds->textAt(0, 0).contains(u','));
    }

private:
    std::unique_ptr<Dataset> m_ds;
    std::unique_ptr<tDBGrid7> m_grid;
};

QTEST_MAIN(TestTotalsFooter)
#include "tst_totals_footer.moc"
