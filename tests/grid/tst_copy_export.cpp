/*
 * Tests the grid's copy and export commands: clipboard copy as tab-separated text, CSV, HTML and a
 * spreadsheet file, plus the order, column and colour dialogs. init installs a fresh recording
 * message service before each test, so shown messages are kept as texts and save and input prompts
 * are answered from queued lists. With no answer queued, a prompt acts as cancelled. The
 * spreadsheet is read back by unzipping it with the external unzip tool and parsing the sheet and
 * style XML into cells and number formats. Dialogs are driven through onNextDialog, which acts on
 * the modal dialog once it shows.
 */
#include "grid/dbgrid7.h"
#include "grid/filter_edit.h"
#include "grid/grid_dialogs.h"
#include "grid_test_helpers.h"
#include "recording_messages.h"
#include "store/user_error.h"

#include "controls/messages.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Valid only after init() has installed a RecordingMessageService; the static_cast does not check
// the type.
RecordingMessageService *recorder()
{
    return static_cast<RecordingMessageService *>(&Messages::service());
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing file yields an empty array, so the comparison that follows fails instead of the
    // test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray unzip(const QString &archive, const QString &member)
{
    QProcess p;
    // Needs unzip on the PATH; -p writes the member to stdout. If the tool is missing or runs past
    // 30 s, the output is empty and the XML readers below find nothing.
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// One cell of a sheet as its XML holds it.
struct SheetCell {
    QString type;    // the t attribute ("inlineStr", "s", "b", or empty for numbers)
    int style = 0;   // the s attribute
    QString value;   // <v> or the inline string
};

// Maps each cell reference, such as "B2", to its type, style and value. ref keeps the latest <c>
// element so that the <v> or inline <t> that follows is stored under it.
QMap<QString, SheetCell> sheetCells(const QByteArray &xml)
{
    QMap<QString, SheetCell> cells;
    QXmlStreamReader r(xml);
    QString ref;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("c")) {
            ref = r.attributes().value(QLatin1String("r")).toString();
            // cells[ref] creates the entry even for a cell with no value, so a key in the map
            // means the sheet has that <c> element.
            cells[ref].type = r.attributes().value(QLatin1String("t")).toString();
            cells[ref].style = r.attributes().value(QLatin1String("s")).toInt();
        } else if (r.name() == QLatin1String("v") || r.name() == QLatin1String("t")) {
            cells[ref].value = r.readElementText();
        }
    }
    return cells;
}

// The number format code of each cell style of the workbook.
QStringList styleFormats(const QByteArray &xml)
{
    // Format id 0 is preset to General because a workbook need not define it in a numFmt; any
    // other id left undefined maps to an empty string.
    QMap<int, QString> codes{{0, QStringLiteral("General")}};
    QStringList formats;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("numFmt"))
            codes[r.attributes().value(QLatin1String("numFmtId")).toInt()] =
                r.attributes().value(QLatin1String("formatCode")).toString();
        if (r.isStartElement() && r.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        if (r.isEndElement() && r.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        // Only xf elements inside cellXfs are listed, so a cell's s attribute is its index in this
        // list; cellStyleXfs entries are skipped.
        if (inCellXfs && r.isStartElement() && r.name() == QLatin1String("xf"))
            formats << codes.value(r.attributes().value(QLatin1String("numFmtId")).toInt());
    }
    return formats;
}

} // namespace

class TestCopyExport : public QObject {
    Q_OBJECT
private slots:
    // m_dir lives as long as the test object; every file written below goes into it and is removed
    // with it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void init()
    {
        // A fresh recorder per test, so texts(), shown and the answer queues start empty.
        Messages::setService(std::make_unique<RecordingMessageService>());
        // The clipboard starts with known text, so a copy that leaves it untouched is caught.
        QApplication::clipboard()->setText(QStringLiteral("antes"));
    }

    void clipboardOfTwoColumnsAndTwoRecords()
    {
        auto ds = GridTest::openDataset(QStringLiteral("SELECT 'Ana' AS nombre, 1 AS activo UNION ALL SELECT 'Luis', 0"));
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        grid.addColumn(QStringLiteral("nombre"), QStringLiteral("Nombre"));
        grid.addColumn(QStringLiteral("activo"), QStringLiteral("Activo"));
        // Copying starts from the last record, to show that pCopiar walks every record and then
        // puts the dataset back on the first.
        ds->last();
        grid.pCopiar();
        // Titles are upper-cased, every field including the last is followed by a tab, and each
        // row ends in CRLF.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("NOMBRE\tACTIVO\t\r\nAna\t1\t\r\nLuis\t0\t\r\n"));
        QCOMPARE(ds->row(), 0);   // back on the first record
        QCOMPARE(recorder()->texts(), QStringList{"Ahora pegue sus datos en la hoja electrónica ..."});
    }

    void failedCopyIsShownNotPasted()
    {
        // Returning to the first record runs the dataset's after-scroll work, which fails here
        // as it would with the server gone.
        auto ds = GridTest::openDataset(QStringLiteral("SELECT 1 AS id UNION ALL SELECT 2"));
        bool failing = false;
        // The handler throws only once failing is set, so opening the dataset and moving to the
        // last record still succeed.
        ds->on(Dataset::AfterScroll, [&failing](Dataset &) {
            if (failing)
                throw UserError(QStringLiteral("Se perdió la conexión con el servidor"));
        });
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        grid.addColumn(QStringLiteral("id"), QStringLiteral("Código"));
        ds->last();
        failing = true;
        grid.pCopiar();
        // The error is shown with a full stop added and a critical icon, and the wait cursor and
        // the dataset's disabled controls are restored although the copy threw.
        QCOMPARE(recorder()->texts(), QStringList{QStringLiteral("Se perdió la conexión con el servidor.")});
        QCOMPARE(recorder()->shown.first().icon, QMessageBox::Critical);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!ds->controlsDisabled());
    }

    void emptyDatasetEmptiesTheClipboard()
    {
        // No rows and no columns added: the copy still has to replace the clipboard's "antes" with
        // empty text.
        auto ds = GridTest::openDataset(QStringLiteral("SELECT 'Ana' AS nombre FROM DUAL WHERE 1 = 0"));
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        grid.pCopiar();
        QVERIFY(QApplication::clipboard()->text().isEmpty());
    }

    void hiddenColumnsInNoOutput()
    {
        auto ds = GridTest::people();
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        grid.addColumn(QStringLiteral("id"), QStringLiteral("Código"));
        grid.addColumn(QStringLiteral("nombres"), QStringLiteral("Nombre"));
        grid.addColumn(QStringLiteral("sordi"), QStringLiteral("Sueldo"));
        // Nombre hidden and Sueldo moved to the front, so each output must follow display order
        // and leave out hidden columns.
        grid.setColumnVisible(1, false);
        grid.horizontalHeader()->moveSection(2, 0);   // Sueldo first
        ds->setFilter(QStringLiteral("id <= 2"));
        ds->setFiltered(true);

        grid.pCopiar();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("SUELDO\tCÓDIGO\t\r\n1234.5\t1\t\r\n50\t2\t\r\n"));

        recorder()->fileAnswers = {m_dir.filePath(QStringLiteral("hidden"))};   // the extension is added
        grid.pExportarCSV();
        // The CSV starts with the UTF-8 byte order mark, quotes every field, separates rows with
        // CRLF, and writes 1234.50 as 1234.5.
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("hidden.csv"))),
                 QByteArray("\xEF\xBB\xBF\"SUELDO\",\"CÓDIGO\"\r\n\"1234.5\",\"1\"\r\n\"50\",\"2\"\r\n"));

        recorder()->fileAnswers = {m_dir.filePath(QStringLiteral("hidden.htm"))};
        // The HTML export asks for a page title after the file name; "x" answers it.
        recorder()->inputAnswers = {QStringLiteral("x")};
        grid.pExportarHTML();
        const QByteArray html = readAll(m_dir.filePath(QStringLiteral("hidden.htm")));
        QVERIFY(html.contains("<th>SUELDO</th>"));
        QVERIFY(!html.contains("NOMBRE"));
        QVERIFY(!html.contains("Garcia"));
    }

    void csvOfAAndB()
    {
        auto ds = GridTest::openDataset(QStringLiteral(
            "SELECT 'a' AS uno, 'b' AS dos UNION ALL SELECT 'di \"hola\"', 'x,y'"));
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        const QString path = m_dir.filePath(QStringLiteral("ab.csv"));
        recorder()->fileAnswers = {path};
        grid.pExportarCSV();
        // Inner quotes doubled, so every value reads back into its own cell.
        QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF\"UNO\",\"DOS\"\r\n\"a\",\"b\"\r\n\"di \"\"hola\"\"\",\"x,y\"\r\n"));
        // A successful CSV export shows this one message.
        QCOMPARE(recorder()->texts(), QStringList{"Listo !!!"});
    }

    void exportsRefuseAClosedOrEmptyDataset()
    {
        auto ds = GridTest::openDataset(QStringLiteral("SELECT 'a' AS uno FROM DUAL WHERE 1 = 0"));
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        // The indices follow the menu order checked in the filter bar tests; an empty dataset and
        // a closed one give two different messages.
        grid.menu()->actions()[3]->trigger();   // "Exportar a Excel"
        ds->close();
        grid.menu()->actions()[1]->trigger();   // "Exportar a formato CSV"
        QCOMPARE(recorder()->texts(), (QStringList{"No hay ningún registro seleccionado ...", "No hay idems seleccionados ..."}));
    }

    // A text a spreadsheet would run as a formula stays text in every output; amounts stay numbers.
    // A folder named as the file is refused and left as it was.
    void formulasStayTextAndOnlyFilesAreWritten()
    {
        auto ds = GridTest::openDataset(QStringLiteral("SELECT '=HYPERLINK(\"http://x\")' AS nombre, -3.5 AS monto, '+502 5555' AS tel"));
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        grid.pCopiar();
        // Texts starting with = or + get a leading apostrophe, while -3.5 is a number and stays as
        // it is.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("NOMBRE\tMONTO\tTEL\t\r\n'=HYPERLINK(\"http://x\")\t-3.5\t'+502 5555\t\r\n"));
        const QString csv = m_dir.filePath(QStringLiteral("formulas.csv"));
        recorder()->fileAnswers = {csv};
        grid.pExportarCSV();
        QVERIFY2(readAll(csv).endsWith("\"'=HYPERLINK(\"\"http://x\"\")\",\"-3.5\",\"'+502 5555\"\r\n"), readAll(csv).constData());
        const QString html = m_dir.filePath(QStringLiteral("formulas.htm"));
        recorder()->fileAnswers = {html};
        recorder()->inputAnswers = {QStringLiteral("x")};
        grid.pExportarHTML();
        // In HTML the added apostrophe and the quotes are written as entities.
        QVERIFY(readAll(html).contains(">&#39;=HYPERLINK(&quot;http://x&quot;)</td>"));
        QVERIFY(readAll(html).contains(">-3.5</td>"));

        recorder()->shown.clear();
        // A folder stands where the file would go; the export must report it and leave it a
        // folder.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("carpeta.csv")));
        recorder()->fileAnswers = {m_dir.filePath(QStringLiteral("carpeta.csv"))};
        grid.menu()->actions()[1]->trigger();   // "Exportar a formato CSV", through the menu's guard
        QVERIFY2(recorder()->texts().value(0).contains(QStringLiteral("es una carpeta, no un archivo.")),
                 qPrintable(recorder()->texts().join(u'|')));
        QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("carpeta.csv"))).isDir());
    }

    void cancelledSaveWritesNothing()
    {
        auto ds = GridTest::people();
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        grid.pExportarCSV();   // no answer queued: cancelled
        QVERIFY(recorder()->texts().isEmpty());
    }

    void htmlWithEmptyTitleAndEscapedValues()
    {
        // The backticks quote a column name holding <, so both the title and the value need HTML
        // escaping.
        auto ds = GridTest::openDataset(QStringLiteral("SELECT '<b>Ñandú & \"cía\"</b>' AS `a<b`"));
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        const QString path = m_dir.filePath(QStringLiteral("t.htm"));
        recorder()->fileAnswers = {path};
        grid.pExportarHTML();   // the title input is cancelled: empty title
        const QByteArray html = readAll(path);
        QVERIFY(html.contains("<h2></h2>"));
        QVERIFY(html.contains("charset=utf-8"));
        QVERIFY(html.contains("<th>A&lt;B</th>"));
        // <, >, & and the double quote become entities, while accented letters stay as UTF-8 text,
        // matching the declared charset.
        QVERIFY(html.contains("&lt;b&gt;\xC3\x91\x61ndú &amp; &quot;cía&quot;&lt;/b&gt;"));
        QVERIFY(html.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\""));
        QVERIFY(html.endsWith("</table> </body> </html> \r\n"));

        recorder()->fileAnswers = {path};
        recorder()->inputAnswers = {QStringLiteral("Planilla <Enero> & más")};
        grid.pExportarHTML();
        QVERIFY(readAll(path).contains("<h2>Planilla &lt;Enero&gt; &amp; más</h2>"));
    }

    void spreadsheetReadBackCellByCell()
    {
        auto ds = GridTest::people();
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        grid.addColumn(QStringLiteral("id"), QStringLiteral("Código"));
        grid.addColumn(QStringLiteral("nombres"), QStringLiteral("Nombre"));
        grid.addColumn(QStringLiteral("depto"), QStringLiteral("Departamento"));
        grid.addColumn(QStringLiteral("sordi"), QStringLiteral("Sueldo"));
        grid.addColumn(QStringLiteral("sextra"), QStringLiteral("Extras"));
        grid.addColumn(QStringLiteral("fecha"), QStringLiteral("Fecha"));
        // Departamento hidden and rows sorted by id descending, so the sheet has columns A to E
        // and rows 2 to 6 hold ids 5 down to 1.
        grid.setColumnVisible(2, false);
        ds->setSort(QStringLiteral("id DESC"));

        const QString path = m_dir.filePath(QStringLiteral("libro"));
        recorder()->fileAnswers = {path};
        grid.pExportarEXCEL();
        // Unlike CSV, a successful spreadsheet export shows no message.
        QVERIFY(recorder()->texts().isEmpty());
        const QString file = path + QStringLiteral(".xlsx");
        const QMap<QString, SheetCell> cells = sheetCells(unzip(file, QStringLiteral("xl/worksheets/sheet1.xml")));
        const QStringList formats = styleFormats(unzip(file, QStringLiteral("xl/styles.xml")));
        QVERIFY(!formats.isEmpty());

        // Both helpers return a marker when the cell has another type, so a failed comparison
        // shows what the cell held.
        auto text = [&](const QString &ref) {
            const SheetCell c = cells.value(ref);
            return c.type == QLatin1String("inlineStr") ? c.value : QStringLiteral("<not text: %1>").arg(c.type);
        };
        auto number = [&](const QString &ref) {
            const SheetCell c = cells.value(ref);
            return c.type.isEmpty() ? c.value.toDouble() : -99999.0;
        };
        // A cell's s attribute indexes the list built by styleFormats.
        auto format = [&](const QString &ref) { return formats.value(cells.value(ref).style); };

        const QStringList titles{"Código", "Nombre", "Sueldo", "Extras", "Fecha"};
        for (int c = 0; c < titles.size(); ++c)
            QCOMPARE(text(QString(QChar('A' + c)) + "1"), titles[c]);
        QVERIFY(!cells.contains(QStringLiteral("F1")));   // the hidden column is not there

        // Rows in the grid's order: id 5, 4, 3, 2, 1.
        QCOMPARE(number("A2"), 5.0);
        QCOMPARE(text("B2"), QStringLiteral("Lagos, Gabriela"));
        QCOMPARE(number("C2"), 3.0);
        QCOMPARE(number("D2"), 1000.0);
        QCOMPARE(number("E2"), 45366.0);   // 15 Mar 2024 as a spreadsheet day
        QCOMPARE(format("E2"), QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(format("C2"), QStringLiteral("General"));
        QCOMPARE(text("B3"), QStringLiteral("Romero, Pedro"));
        QVERIFY(!cells.contains(QStringLiteral("D3")));   // NULL extras: empty cell
        QVERIFY(!cells.contains(QStringLiteral("E3")));   // NULL date
        QCOMPARE(number("D5"), 0.25);
        QCOMPARE(number("E5"), 45351.0);   // 29 Feb 2024
        QCOMPARE(number("A6"), 1.0);
        QCOMPARE(number("C6"), 1234.5);
        QCOMPARE(number("E6"), 45322.0);   // 31 Jan 2024
        // Five data rows only: nothing after row 6.
        QVERIFY(!cells.contains(QStringLiteral("A7")));
    }

    void orderDialogCancelClearsTheOrder()
    {
        auto ds = GridTest::people();
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        grid.addColumn(QStringLiteral("id"), QStringLiteral("Código"));
        grid.addColumn(QStringLiteral("depto"), QStringLiteral("Departamento"));
        grid.addColumn(QStringLiteral("sordi"), QStringLiteral("Sueldo"));

        // Departamento ascending, then Sueldo descending.
        GridTest::onNextDialog<TFrmDefinirOrden>([](TFrmDefinirOrden *d) {
            // Ticking columns 1 and 2 puts Departamento and Sueldo in orderList; unticking
            // orderList item 1 makes Sueldo descending, as the sort string checked below shows.
            d->columnsList->item(1)->setCheckState(Qt::Checked);
            d->columnsList->item(2)->setCheckState(Qt::Checked);
            d->orderList->item(1)->setCheckState(Qt::Unchecked);
            d->FBtnOk->click();
        });
        // Starting off the first row shows that applying an order puts the dataset back on row 0.
        ds->moveTo(3);
        grid.pDefinirOrdenAscendente();
        // Each field is written with its direction and followed by ";".
        QCOMPARE(ds->sort(), QStringLiteral("depto ASC;sordi DESC;"));
        // Bodega: id 2 (50) before id 5 (3); then Contabilidad, id 4; then Ventas: id 1 (1234.5)
        // before id 3 (150).
        QCOMPARE(GridTest::visibleIds(*ds), (QList<int>{2, 5, 4, 1, 3}));
        QCOMPARE(ds->row(), 0);

        GridTest::onNextDialog<TFrmDefinirOrden>([](TFrmDefinirOrden *d) {
            // Cancel, even after a change, clears the sort instead of keeping the previous one, so
            // rows return to query order.
            d->columnsList->item(0)->setCheckState(Qt::Checked);
            d->FBtnCancel->click();
        });
        grid.pDefinirOrdenAscendente();
        QVERIFY(ds->sort().isEmpty());
        QCOMPARE(GridTest::visibleIds(*ds), (QList<int>{1, 2, 3, 4, 5}));
    }

    void orderDialogLists()
    {
        auto ds = GridTest::people();
        tDBGrid7 grid;
        grid.setDataset(ds.get());
        grid.addColumn(QStringLiteral("id"), QStringLiteral("Código"));
        grid.addColumn(QStringLiteral("depto"), QStringLiteral("Departamento"));
        grid.addColumn(QStringLiteral("sordi"), QStringLiteral("Sueldo"));
        // With Código hidden, the dialog lists only the two visible columns.
        grid.setColumnVisible(0, false);
        QStringList orderAfterMarkAll, orderAfterUntick;
        GridTest::onNextDialog<TFrmDefinirOrden>([&](TFrmDefinirOrden *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Definición de orden Ascendente/Descendente"));
            QCOMPARE(d->size(), QSize(450, 434));
            QCOMPARE(d->columnsList->count(), 2);   // visible columns only
            d->markAll->click();   // cleared: order emptied
            d->markAll->click();   // ticked: every column, ascending
            for (int i = 0; i < d->orderList->count(); ++i)
                orderAfterMarkAll << d->orderList->item(i)->text();
            // Ticking Sueldo again gives Departamento, Sueldo, Sueldo; unticking it drops the
            // first Sueldo, leaving the list as it was.
            d->columnsList->item(1)->setCheckState(Qt::Checked);
            d->columnsList->item(1)->setCheckState(Qt::Unchecked);   // removes its first occurrence
            for (int i = 0; i < d->orderList->count(); ++i)
                orderAfterUntick << d->orderList->item(i)->text();
            d->FBtnOk->click();
        });
        grid.pDefinirOrdenAscendente();
        QCOMPARE(orderAfterMarkAll, (QStringList{"Departamento", "Sueldo"}));
        QCOMPARE(orderAfterUntick, (QStringList{"Departamento", "Sueldo"}));
        QCOMPARE(ds->sort(), QStringLiteral("depto ASC;sordi ASC;"));
    }

    void columnChooser()
    {
        auto ds = GridTest::people();
        tDBGrid7 grid;
        // The filter bar is on, so hiding a column can be checked on its filter box as well.
        grid.setShowFilter(true);
        grid.setDataset(ds.get());
        grid.addColumn(QStringLiteral("id"), QStringLiteral("Código"));
        grid.addColumn(QStringLiteral("nombres"), QStringLiteral("Nombre"));
        grid.addColumn(QStringLiteral("sordi"), QStringLiteral("Sueldo"));
        grid.show();
        GridTest::onNextDialog<TFrmPersonalizar>([](TFrmPersonalizar *d) {
            // Cancel discards the change: the column stays visible.
            d->list->item(1)->setCheckState(Qt::Unchecked);
            d->FBtnCancel->click();
        });
        grid.pPersonalizarGrid();
        QVERIFY(grid.isColumnVisible(1));

        GridTest::onNextDialog<TFrmPersonalizar>([](TFrmPersonalizar *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Campos disponibles"));
            // markAll starts ticked while every column is visible.
            QVERIFY(d->markAll->isChecked());
            d->list->item(1)->setCheckState(Qt::Unchecked);
            d->FBtnOk->click();
        });
        grid.pPersonalizarGrid();
        QVERIFY(!grid.isColumnVisible(1));
        QVERIFY(!grid.filterEdit(1)->isVisible());
        QVERIFY(grid.filterEdit(2)->isVisible());
    }

    void colourChooser()
    {
        // A grid with no dataset is enough for the colour dialog.
        tDBGrid7 grid;
        GridTest::onNextDialog<TFrmSeleccionarColores>([](TFrmSeleccionarColores *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Colores Disponibles"));
            QCOMPARE(d->list->count(), 6);
            QCOMPARE(d->list->item(5)->text(), QStringLiteral("Rojo suave"));
            // The dialog opens on row 0 for a grid still on its first format.
            QCOMPARE(d->list->currentRow(), 0);
            // Row 4 gives format ftNARANJA and the row background colour checked below.
            d->list->setCurrentRow(4);
            d->FBtnOk->click();
        });
        grid.pDefinirColores();
        QCOMPARE(grid.Formato(), ftNARANJA);
        QCOMPARE(grid.colorSlots().FondoFila, QColor(202, 169, 120));
    }

private:
    // One temporary directory for all tests of this object; each test writes files under its own
    // names.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestCopyExport)
#include "tst_copy_export.moc"
