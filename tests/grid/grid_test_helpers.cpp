/*
 * Builds the shared fixtures of the grid tests: one database connection opened once per process,
 * datasets over literal queries whose text filters ignore case, a five-row people set, and a grid
 * with its columns, shown at a fixed size. visibleIds reads the ids back in the dataset's current
 * order, and typeInto sends keys one at a time so each key event reaches the box.
 */
#include "grid_test_helpers.h"

#include "grid/dbgrid7.h"
#include "store/db_connection.h"
#include "test_server.h"

#include <QtTest>

namespace GridTest {

QSqlDatabase db()
{
    // The function-local static runs the lambda on the first call only; later calls just look the
    // connection up by that unique name.
    static const QString name = [] {
        const QString n = DbConnection::uniqueName(QStringLiteral("gridtest"));
        DbConnection::open(TestServer::settings(), n);
        return n;
    }();
    return QSqlDatabase::database(name);
}

std::unique_ptr<Dataset> openDataset(const QString &sql)
{
    auto ds = std::make_unique<Dataset>(db(), sql);
    // Set before open(), so the first rows read already filter without regard to case.
    ds->setFilterCaseInsensitive(true);
    ds->open();
    return ds;
}

std::unique_ptr<Dataset> people()
{
    // The first SELECT fixes the column names and the DECIMAL and DATE types, so later rows follow
    // them; id 4 carries the NULL extras and NULL date.
    return openDataset(QStringLiteral(
        "SELECT 1 AS id, 'Garcia Lopez, Ana' AS nombres, 'Ventas' AS depto, CAST(1234.50 AS DECIMAL(12,2)) AS sordi,"
        "  CAST(100 AS DECIMAL(12,2)) AS sextra, DATE '2024-01-31' AS fecha"
        " UNION ALL SELECT 2, 'Gomez, Luis', 'Bodega', 50, 0.25, DATE '2024-02-29'"
        " UNION ALL SELECT 3, 'Rodas, Rosa', 'Ventas', 150, 10, DATE '2023-12-01'"
        " UNION ALL SELECT 4, 'Romero, Pedro', 'Contabilidad', 200, NULL, NULL"
        " UNION ALL SELECT 5, 'Lagos, Gabriela', 'Bodega', 3, 1000, DATE '2024-03-15'"));
}

QList<int> visibleIds(const Dataset &dataset)
{
    QList<int> ids;
    // recordCount and valueAt follow any filter or sort set on the dataset, so the list is the
    // visible rows in their visible order.
    const int id = dataset.fieldIndex(QStringLiteral("id"));
    for (int r = 0; r < dataset.recordCount(); ++r)
        ids << dataset.valueAt(r, id).toInt();
    return ids;
}

void typeInto(QWidget *box, const QString &text)
{
    // toLatin1 gives 0 for characters outside Latin-1, so only Latin-1 text is typed as written.
    for (const QChar c : text)
        QTest::keyClick(box, c.toLatin1());
}

void showPeopleGrid(TcustomDBGrid7 &grid, Dataset &dataset)
{
    grid.setDataset(&dataset);
    grid.addColumn(QStringLiteral("id"), QStringLiteral("Código"), 60);
    grid.addColumn(QStringLiteral("nombres"), QStringLiteral("Nombre"), 180);
    grid.addColumn(QStringLiteral("depto"), QStringLiteral("Departamento"), 120);
    grid.addColumn(QStringLiteral("sordi"), QStringLiteral("Sueldo"), 100);
    grid.addColumn(QStringLiteral("sextra"), QStringLiteral("Extras"), 100);
    // A fixed size keeps column positions and filter-box geometry the same from run to run.
    grid.resize(700, 320);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
}

}
