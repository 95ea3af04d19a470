/*
 * Tests the grid's layout files: where they live, how they are named, and when they are written,
 * read back or deleted. Everything starts from initTestCase, which points TEMP at a private
 * temporary folder, so every file a grid writes lands there and disappears with the test object.
 * The folder comes from TEMP, then TMPDIR, then Qt's temp path. The three file names derive from
 * the grid's unique name. A grid saves only when its auto-save switch is on, and only as it is
 * destroyed. loaded() reads the files back, and a restore deletes them.
 */
#include "grid/dbgrid7.h"
#include "grid/grid_layout_files.h"
#include "grid_test_helpers.h"

#include "recording_messages.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that cannot be opened yields an empty array, so a missing file fails the content
// comparisons instead of aborting the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestLayoutFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Messages::setService(std::make_unique<RecordingMessageService>());
        QVERIFY(m_temp.isValid());
        // TEMP is given a trailing slash, yet layoutFolder still yields a single separator before
        // "planillas".
        qputenv("TEMP", (m_temp.path() + "/").toLocal8Bit());
    }

    void temporaryFolderRule()
    {
        QCOMPARE(GridLayoutFiles::layoutFolder(), m_temp.path() + QStringLiteral("/planillas"));
        // TEMP is saved and restored so that later tests keep writing into the temporary folder.
        const QByteArray saved = qgetenv("TEMP");
        qunsetenv("TEMP");
        qputenv("TMPDIR", "/var/tmp");
        QCOMPARE(GridLayoutFiles::temporaryFolder(), QStringLiteral("/var/tmp"));
        qunsetenv("TMPDIR");
        QCOMPARE(GridLayoutFiles::temporaryFolder(), QDir::tempPath());
        qputenv("TEMP", saved);
        const GridLayoutFiles::Paths p = GridLayoutFiles::paths(QStringLiteral("grid_x"));
        QCOMPARE(QFileInfo(p.columns).fileName(), QStringLiteral("grid_x_columnas.dat"));
        QCOMPARE(QFileInfo(p.color).fileName(), QStringLiteral("grid_x_color.dat"));
        QCOMPARE(QFileInfo(p.options).fileName(), QStringLiteral("grid_x_otros.dat"));
    }

    void uniqueNames()
    {
        // The name is "grid_" followed by a lower-case hyphenated UUID, and two calls must give
        // different names.
        const QString name = TcustomDBGrid7::newUniqueName();
        QVERIFY(QRegularExpression(QStringLiteral("^grid_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(name).hasMatch());
        QVERIFY(name != TcustomDBGrid7::newUniqueName());
    }

    void savedAtDestructionAndLoadedAtLoading()
    {
        auto ds = GridTest::people();
        const GridLayoutFiles::Paths p = GridLayoutFiles::paths(QStringLiteral("grid_personal"));
        {
            // The grid lives only inside this block, so its destructor runs at the closing brace,
            // and with auto-save on that is when the files get written.
            tDBGrid7 grid;
            grid.setNombreUnicoArchivo(QStringLiteral("grid_personal"));
            grid.setGuardaColumnasAutomatico(true);
            grid.setDataset(ds.get());
            grid.addColumn(QStringLiteral("id"), QStringLiteral("Código"), 50);
            grid.addColumn(QStringLiteral("nombres"), QStringLiteral("Nombre"), 150);
            grid.addColumn(QStringLiteral("sordi"), QStringLiteral("Sueldo"), 90, Qt::AlignCenter);
            grid.show();
            grid.setColumnWidth(1, 210);
            grid.setColumnVisible(0, false);
            grid.horizontalHeader()->moveSection(2, 0);
            grid.setFormato(ftGRIS);
            grid.setUseFLocate(true);
        }
        // The colour file holds the scheme number (2 for ftGRIS) and the options file holds "SI"
        // for UseFLocate, each ending in CRLF.
        QCOMPARE(readAll(p.color), QByteArray("2\r\n"));
        QCOMPARE(readAll(p.options), QByteArray("SI\r\n"));
        QVERIFY(QFile::exists(p.columns));

        tDBGrid7 grid;
        grid.setNombreUnicoArchivo(QStringLiteral("grid_personal"));
        grid.setGuardaColumnasAutomatico(true);
        grid.setDataset(ds.get());
        // loaded() restores the saved state. Moving section 2 to the front made sordi first, the
        // hidden id column comes second, and nombres keeps its 210 width.
        grid.loaded();
        const QList<GridColumn> cols = grid.columnsInDisplayOrder();
        QCOMPARE(cols.size(), 3);
        QCOMPARE(cols[0].fieldName, QStringLiteral("sordi"));
        QCOMPARE(cols[0].alignment, Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(cols[1].title, QStringLiteral("Código"));
        QVERIFY(!cols[1].visible);
        QCOMPARE(cols[2].width, 210);
        QCOMPARE(grid.Formato(), ftGRIS);
        QVERIFY(grid.UseFLocate());
        QVERIFY(grid.menu()->actions()[10]->isChecked());

        // "Restaurar columnas": files gone, columns from the fields, no scheme.
        grid.pEliminarArchivoConfig();
        QVERIFY(!QFile::exists(p.columns));
        QVERIFY(!QFile::exists(p.color));
        QVERIFY(!QFile::exists(p.options));
        QCOMPARE(grid.columnCount(), ds->fieldCount());
        QCOMPARE(grid.visibleColumnsInDisplayOrder().size(), ds->fieldCount());
        QCOMPARE(grid.Formato(), ftNONE);
        // Auto-save is switched off so that this grid's destructor does not write the files again.
        grid.setGuardaColumnasAutomatico(false);
    }

    void unreadableFilesAreDeleted()
    {
        auto ds = GridTest::people();
        QDir().mkpath(GridLayoutFiles::layoutFolder());
        const GridLayoutFiles::Paths p = GridLayoutFiles::paths(QStringLiteral("grid_roto"));
        // writeLine reports success, so the test stops here if the broken files could not even be
        // created.
        QVERIFY(GridLayoutFiles::writeLine(p.columns, QStringLiteral("esto no es un juego de columnas")));
        QVERIFY(GridLayoutFiles::writeLine(p.color, QStringLiteral("9")));
        tDBGrid7 grid;
        grid.setNombreUnicoArchivo(QStringLiteral("grid_roto"));
        grid.setGuardaColumnasAutomatico(true);
        grid.setDataset(ds.get());
        grid.setFormato(ftAZUL);
        grid.loaded();
        // A columns file that cannot be parsed is deleted and the columns are rebuilt from the
        // fields. The colour text "9" also overrides the ftAZUL set before loading.
        QVERIFY(!QFile::exists(p.columns));
        QCOMPARE(grid.Formato(), ftNONE);   // any other text: no scheme
        QCOMPARE(grid.columnCount(), ds->fieldCount());
        grid.setGuardaColumnasAutomatico(false);
    }

    // Without the auto-save switch, destroying a shown grid writes nothing.
    void gridsWithoutTheSwitchTouchNoFile()
    {
        auto ds = GridTest::people();
        {
            tDBGrid7 grid;
            grid.setNombreUnicoArchivo(QStringLiteral("grid_sin"));
            grid.setDataset(ds.get());
            grid.show();
        }
        QVERIFY(!QFile::exists(GridLayoutFiles::paths(QStringLiteral("grid_sin")).color));
    }

private:
    // The folder lives as long as the test object, so TEMP stays valid for every slot.
    QTemporaryDir m_temp;
};

QTEST_MAIN(TestLayoutFiles)
#include "tst_layout_files.moc"
