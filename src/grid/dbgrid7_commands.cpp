// The grid's menu commands: copy, exports, layout dialogs and the saved layout.
#include "grid/dbgrid7.h"

#include "controls/messages.h"
#include "grid/grid_dialogs.h"
#include "grid/grid_layout_files.h"
#include "grid/grid_model.h"
#include "grid/grid_output.h"
#include "grid/xlsx_export.h"
#include "store/dataset.h"
#include "store/safe_write.h"
#include "store/user_error.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Hourglass and suspended dataset notifications for the length of a command; both are
// restored however the command ends.
class BusyDataset {
public:
    // A null dataset is allowed, and then only the cursor changes. The override cursor works as a
    // stack, pushed once here and popped once in the destructor, so guards nested inside one
    // another stay balanced.
    explicit BusyDataset(Dataset *dataset) : m_dataset(dataset)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_dataset)
            m_dataset->disableControls();
    }
    ~BusyDataset()
    {
        if (m_dataset)
            m_dataset->enableControls();
        QApplication::restoreOverrideCursor();
    }
    // Copying is deleted so that no second object can call enableControls and
    // restoreOverrideCursor again, which would pop one cursor too many.
    BusyDataset(const BusyDataset &) = delete;
    BusyDataset &operator=(const BusyDataset &) = delete;

private:
    Dataset *m_dataset;
};

// The suffix is added only when the chosen name has none. "datos" with "csv" becomes "datos.csv",
// while "datos.txt" stays as it is, so an extension the user typed is kept.
QString withSuffix(const QString &path, const QString &suffix)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + suffix : path;
}

// Throws UserError for a null or closed dataset. The exports call it before the save dialog, so no
// file name is asked for when there is nothing to write.
void requireOpen(const Dataset *dataset)
{
    if (!dataset || !dataset->isOpen())
        throw UserError(QStringLiteral("No hay idems seleccionados ..."));
}

} // namespace

// Copies the output columns to the system clipboard as text. Every error is caught inside the
// inner block, so the busy guard has already restored the cursor and re-enabled the controls
// before any message box opens.
void TcustomDBGrid7::pCopiar()
{
    QString failure;
    {
        BusyDataset busy(m_dataset);
        try {
            // A missing or closed dataset gives empty text, and empty text clears the clipboard
            // rather than leaving older contents there to be pasted.
            const QString text = m_dataset && m_dataset->isOpen()
                                     ? GridOutput::clipboardText(*m_dataset, outputColumns()) : QString();
            QClipboard *clipboard = QApplication::clipboard();
            if (text.isEmpty())
                clipboard->clear();
            else
                clipboard->setText(text);
            // The clipboard gives no error of its own: a copy it did not take reads back different.
            if (clipboard->text() != text)
                throw UserError(QStringLiteral("No se pudieron copiar los datos al portapapeles ..."));
            // After a successful copy the grid is left on the first record.
            if (m_dataset && m_dataset->isOpen())
                m_dataset->first();
        } catch (const UserError &e) {
            failure = e.message();
        } catch (const std::exception &e) {
            // Any other standard exception is shown as its what() text, decoded from the local
            // 8-bit encoding.
            failure = QString::fromLocal8Bit(e.what());
        }
    }
    // A copy that failed must not invite the user to paste.
    if (!failure.isEmpty()) {
        Messages::showError(failure, this);
        return;
    }
    Messages::plain(QStringLiteral("Ahora pegue sus datos en la hoja electrónica ..."), this);
}

// Writes the output columns as CSV: a UTF-8 byte-order mark, then each line from
// GridOutput::csvLines ended with CR LF. A closed dataset throws before the dialog, and a
// cancelled dialog returns without writing anything.
void TcustomDBGrid7::pExportarCSV()
{
    requireOpen(m_dataset);
    QString path = Messages::service().saveFileName(this, QStringLiteral("Exportar datos en formato CSV"), QString(),
                                                    QStringLiteral("Archivos CSV (*.csv)"));
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral("csv"));
    {
        BusyDataset busy(m_dataset);
        const QStringList lines = GridOutput::csvLines(*m_dataset, outputColumns());
        // UTF-8 with its mark, so that spreadsheets read accents and ñ as written.
        QByteArray bytes("\xEF\xBB\xBF");
        for (const QString &line : lines)
            bytes += line.toUtf8() + "\r\n";
        // first() runs before the write, so the grid is back on its first record whatever the
        // write does.
        m_dataset->first();
        // This is still inside the busy scope, so if the write throws, the guard's destructor
        // still restores the cursor and the controls as the exception leaves.
        SafeWrite::bytes(path, bytes);
    }
    Messages::plain(QStringLiteral("Listo !!!"), this);
}

// Follows the same steps as the CSV export, with one more: after the file name, a title is asked
// for. Cancelling that question still exports, with an empty title, instead of dropping the
// export.
void TcustomDBGrid7::pExportarHTML()
{
    requireOpen(m_dataset);
    QString path = Messages::service().saveFileName(this, QStringLiteral("Exportar datos en formato HTML"), QString(),
                                                    QStringLiteral("Archivos HTM (*.htm)"));
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral("htm"));
    QString title;
    if (!Messages::service().inputText(this, QStringLiteral("TITULO DEL REPORTE"),
                                       QStringLiteral("INGRESE UN TITULO POR FAVOR"), &title))
        title.clear();
    {
        BusyDataset busy(m_dataset);
        const QString html = GridOutput::htmlDocument(*m_dataset, outputColumns(), title);
        m_dataset->first();
        // The whole document is written as UTF-8, followed by a single CR LF.
        SafeWrite::bytes(path, html.toUtf8() + "\r\n");
    }
    Messages::plain(QStringLiteral("Listo !!!"), this);
}

// Unlike the other exports, this one also refuses an open dataset that has no rows. Widths are
// gathered for visible columns in display order, and only for columns bound to a field, so a
// column with no field adds no entry.
void TcustomDBGrid7::pExportarEXCEL()
{
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->isEmpty())
        throw UserError(QStringLiteral("No hay ningún registro seleccionado ..."));
    QString path = Messages::service().saveFileName(this, QStringLiteral("Exportar datos en formato EXCEL"), QString(),
                                                    QStringLiteral("Archivos XLSX (*.xlsx)"));
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral("xlsx"));
    QList<int> widths;
    for (int logical : visibleColumnsInDisplayOrder()) {
        if (m_model->fieldIndexOfColumn(logical) >= 0)
            widths << columnWidth(logical);
    }
    // The guard lasts to the end of the function, so the cursor and controls come back whether
    // writeXlsx returns or throws. No completion message follows here, unlike the CSV and HTML
    // exports.
    BusyDataset busy(m_dataset);
    writeXlsx(path, *m_dataset, outputColumns(), widths);
}

// The grid changes only on accept; cancel leaves it untouched.
void TcustomDBGrid7::pPersonalizarGrid()
{
    TFrmPersonalizar dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyToGrid();
}

// On accept, the dialog's text replaces the list of summed fields. A non-blank list turns the
// footer on, while a blank one leaves the footer as it was. The boxes are placed again before the
// totals timer is restarted, so the totals are computed later into boxes that are already in
// position.
void TcustomDBGrid7::pDefinirTotalesGrid()
{
    TFrmPersonalizarTotales dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString fields = dialog.sumFieldsText();
    m_sumFields = fields;
    if (!fields.trimmed().isEmpty())
        setShowFooter(true);
    pColocarFiltros();
    pTimerTotalizar();
}

// Only an accepted choice is applied, converted through formatoFromNumber.
void TcustomDBGrid7::pDefinirColores()
{
    TFrmSeleccionarColores dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        setFormato(formatoFromNumber(dialog.chosen()));
}

void TcustomDBGrid7::pDefinirOrdenAscendente()
{
    TFrmDefinirOrden dialog(this);
    // Cancel sets the empty order too: it removes any order chosen before.
    const QString sort = dialog.exec() == QDialog::Accepted ? dialog.sortText() : QString();
    // With no dataset the dialog still opens, but its result is thrown away.
    if (!m_dataset)
        return;
    m_dataset->setSort(sort);
    // After the new sort, the current record moves to the first row of the new order.
    m_dataset->first();
}

// The three saved layout files are deleted only once their names are known, which pCargarColumnas
// or pGuardarGrid must have set. Otherwise only the on-screen layout is reset.
void TcustomDBGrid7::pEliminarArchivoConfig()
{
    if (m_layoutNamesKnown) {
        const GridLayoutFiles::Paths p = GridLayoutFiles::paths(m_nombreUnico);
        for (const QString &file : {p.columns, p.color, p.options})
            QFile::remove(file);
    }
    // The columns the window made, with its titles and widths, all shown; one per field only
    // for a grid whose window made none.
    if (m_designColumns.isEmpty()) {
        buildDefaultColumns();
    } else {
        QList<GridColumn> list = m_designColumns;
        for (GridColumn &c : list)
            c.visible = true;
        applyColumns(list);
    }
    // The colour scheme goes back to none.
    setFormato(ftNONE);
    // The boxes were made afresh and empty: the rows and the totals follow them.
    pQuitarFiltros();
}

// Loads the columns, options and colour files kept under this grid's unique name. A file that
// exists but cannot be read is deleted, so the next load does not try it again. In the options
// file, only "SI" or "NO" changes the locate mode; anything else leaves the mode as it was.
void TcustomDBGrid7::pCargarColumnas()
{
    const GridLayoutFiles::Paths p = GridLayoutFiles::paths(m_nombreUnico);
    // This is set before any file is read, so pEliminarArchivoConfig can remove these files even
    // when nothing below loads.
    m_layoutNamesKnown = true;
    if (QFile::exists(p.columns)) {
        QList<GridColumn> saved;
        if (GridLayoutFiles::loadColumns(p.columns, &saved))
            applyColumns(saved);
        else
            QFile::remove(p.columns);
    }
    if (QFile::exists(p.options)) {
        QString line;
        if (GridLayoutFiles::readFirstLine(p.options, &line)) {
            if (line == QLatin1String("SI"))
                setUseFLocate(true);
            else if (line == QLatin1String("NO"))
                setUseFLocate(false);
        } else {
            QFile::remove(p.options);
        }
    }
    // A colour scheme is always set: a missing file or a failed read gives ftNONE.
    TFormato formato = ftNONE;
    if (QFile::exists(p.color)) {
        QString line;
        if (GridLayoutFiles::readFirstLine(p.color, &line)) {
            static const QStringList numbers{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                             QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
            // Only the exact texts "0" to "5" map to their position in the list. Any other line
            // gives index -1, which is passed to formatoFromNumber unchanged.
            formato = formatoFromNumber(int(numbers.indexOf(line)));
        } else {
            QFile::remove(p.color);
        }
    }
    setFormato(formato);
}

// Creates the layout folder, then writes three files: the columns in display order, the colour
// scheme as its number, and the locate mode as "SI" or "NO". Each file is written only when its
// trimmed path is longer than the length tested for it.
void TcustomDBGrid7::pGuardarGrid()
{
    QDir().mkpath(GridLayoutFiles::layoutFolder());
    const GridLayoutFiles::Paths p = GridLayoutFiles::paths(m_nombreUnico);
    m_layoutNamesKnown = true;
    if (p.columns.trimmed().size() > 13)
        GridLayoutFiles::saveColumns(p.columns, columnsInDisplayOrder());
    if (p.color.trimmed().size() > 10)
        GridLayoutFiles::writeLine(p.color, QString::number(int(m_formato)));
    if (p.options.trimmed().size() > 10)
        GridLayoutFiles::writeLine(p.options, m_useFLocate ? QStringLiteral("SI") : QStringLiteral("NO"));
}
