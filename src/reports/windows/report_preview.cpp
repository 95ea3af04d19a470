/*
 * Shows a report in a modal dialog by rendering it to a PDF inside a private temporary folder and
 * displaying that file through one QPdfDocument shared by the view and the search model. The
 * constructor renders only the first page; a zero-delay timer then calls finishRendering, which
 * renders the whole report to a second file, moves it in under the same path, reloads it and fills
 * the group outline. Find and save call finishRendering first, so they work on the complete
 * report. Page buttons, the spin box and outline clicks all move through goToPage, which clamps
 * the page and keeps the spin box and page label in step.
 */
#include "reports/windows/report_preview.h"

#include "controls/messages.h"
#include "reports/engine/report_engine.h"
#include "reports/engine/report_export.h"
#include "store/user_error.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The zoom choices, in the order of the box.
struct ZoomChoice {
    // Label for the zoom box, stored as UTF-8 bytes and read with fromUtf8 when the box is filled.
    const char *text;
    QPdfView::ZoomMode mode;
    // Used only when mode is Custom; the two fit modes work out their own scale.
    double factor;
};
// setZoomChoice indexes this array with the combo box index, so the order here is the order of the
// box.
const ZoomChoice kZooms[] = {
    {"Ajustar al ancho", QPdfView::ZoomMode::FitToWidth, 1},
    {"Página completa", QPdfView::ZoomMode::FitInView, 1},
    {"50 %", QPdfView::ZoomMode::Custom, 0.5},
    {"75 %", QPdfView::ZoomMode::Custom, 0.75},
    {"100 %", QPdfView::ZoomMode::Custom, 1},
    {"150 %", QPdfView::ZoomMode::Custom, 1.5},
    {"200 %", QPdfView::ZoomMode::Custom, 2},
};

// Takes TEMP, then TMPDIR, using the first whose trimmed value names an existing folder; otherwise
// Qt's own temporary path.
QString tempFolder()
{
    for (const char *name : {"TEMP", "TMPDIR"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty() && QDir(value).exists())
            return value;
    }
    return QDir::tempPath();
}

} // namespace

TFPreview::TFPreview(ReportEngine &report, const QString &title, QWidget *parent)
    : QDialog(parent), m_report(report), m_title(title),
      m_folder(new QTemporaryDir(QDir(tempFolder()).filePath(QStringLiteral("pagora-reporte-XXXXXX")))),
      m_document(new QPdfDocument(this)), m_search(new QPdfSearchModel(this))
{
    setObjectName(QStringLiteral("FPreview"));
    setWindowTitle(QStringLiteral("Vista previa - %1").arg(title));
    setModal(true);
    resize(1100, 780);
    // The search model reads the same document object, so its results follow every reload of the
    // file.
    m_search->setDocument(m_document);
    buildUi();
    if (!m_folder->isValid())
        throw UserError(QStringLiteral("No se pudo crear la carpeta temporal del reporte."));
    m_pdfPath = m_folder->filePath(QStringLiteral("reporte.pdf"));
    // The first page at once; the whole report right after the window shows.
    m_report.renderPdf(m_pdfPath, 1);
    loadPdf(m_pdfPath);
    // The zero-delay timer fires only once the event loop runs, after exec has shown the first
    // page; Messages::guard wraps the call as every toolbar action does, since no caller is on the
    // stack here.
    QTimer::singleShot(0, this, [this] { Messages::guard([this] { finishRendering(); }, this); });
}

TFPreview::~TFPreview()
{
    // The view is detached and the document closed before the folder is deleted, so the PDF is no
    // longer held open when QTemporaryDir removes the folder with its files.
    m_view->setDocument(nullptr);
    m_document->close();
    delete m_folder;
}

void TFPreview::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    layout->addWidget(bar);

    // goToPage clamps, so "<" on the first page or ">" on the last simply stays put.
    bar->addAction(QStringLiteral("|<"), this, [this] { goToPage(0); })->setToolTip(QStringLiteral("Primera página"));
    bar->addAction(QStringLiteral("<"), this, [this] { goToPage(currentPage() - 1); })->setToolTip(QStringLiteral("Página anterior"));
    // The spin box counts from 1 while pages count from 0; its maximum is set by
    // updatePageControls.
    m_page = new QSpinBox(bar);
    m_page->setMinimum(1);
    m_page->setObjectName(QStringLiteral("pagina"));
    bar->addWidget(m_page);
    m_pages = new QLabel(bar);
    bar->addWidget(m_pages);
    bar->addAction(QStringLiteral(">"), this, [this] { goToPage(currentPage() + 1); })->setToolTip(QStringLiteral("Página siguiente"));
    bar->addAction(QStringLiteral(">|"), this, [this] { goToPage(pageCount() - 1); })->setToolTip(QStringLiteral("Última página"));
    // editingFinished fires on Enter or loss of focus; subtracting 1 turns the shown number into a
    // page index.
    connect(m_page, &QSpinBox::editingFinished, this, [this] { goToPage(m_page->value() - 1); });
    bar->addSeparator();

    m_zoom = new QComboBox(bar);
    for (const ZoomChoice &z : kZooms)
        m_zoom->addItem(QString::fromUtf8(z.text));
    bar->addWidget(m_zoom);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &TFPreview::setZoomChoice);
    bar->addSeparator();

    m_find = new QLineEdit(bar);
    m_find->setPlaceholderText(QStringLiteral("Buscar texto"));
    m_find->setMaximumWidth(180);
    bar->addWidget(m_find);
    // Enter in the field and the Buscar button share this lambda, so both search from the current
    // page onward.
    auto find = [this] { findNext(m_find->text()); };
    connect(m_find, &QLineEdit::returnPressed, this, find);
    bar->addAction(QStringLiteral("Buscar"), this, find);
    m_found = new QLabel(bar);
    bar->addWidget(m_found);
    bar->addSeparator();

    bar->addAction(QStringLiteral("Imprimir..."), this, [this] { Messages::guard([this] { printReport(); }, this); });
    bar->addAction(QStringLiteral("Guardar PDF..."), this, [this] {
        Messages::guard([this] {
            const QString path = askFile(QStringLiteral("Guardar como PDF"), QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"));
            if (!path.isEmpty())
                savePdf(path);
        }, this);
    });
    bar->addAction(QStringLiteral("Exportar a Excel..."), this, [this] {
        Messages::guard([this] {
            const QString path = askFile(QStringLiteral("Exportar a Excel"), QStringLiteral("xlsx"), QStringLiteral("Excel (*.xlsx)"));
            if (!path.isEmpty())
                exportXlsx(path);
        }, this);
    });
    bar->addAction(QStringLiteral("Exportar a CSV..."), this, [this] {
        Messages::guard([this] {
            const QString path = askFile(QStringLiteral("Exportar a CSV"), QStringLiteral("csv"), QStringLiteral("CSV (*.csv)"));
            if (!path.isEmpty())
                exportCsv(path);
        }, this);
    });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Cerrar"), this, &QDialog::accept);

    auto *split = new QSplitter(this);
    layout->addWidget(split, 1);
    m_outline = new QTreeWidget(split);
    m_outline->setHeaderLabel(QStringLiteral("Grupos"));
    m_outline->setMaximumWidth(260);
    // Hidden until fillOutline finds at least one entry.
    m_outline->hide();
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // The page stored in UserRole by fillOutline, 0-based.
        goToPage(item->data(0, Qt::UserRole).toInt());
    });
    m_view = new QPdfView(split);
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // Index 1 is the view, so extra width goes to the pages rather than the outline.
    split->setStretchFactor(1, 1);
    // Scrolling in multi-page mode changes the navigator's current page, which keeps the spin box
    // in step.
    connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this] { updatePageControls(); });
}

void TFPreview::loadPdf(const QString &path)
{
    // The page is kept only while a document is still open; otherwise the view starts at page 0.
    const int page = m_document->status() == QPdfDocument::Status::Ready ? currentPage() : 0;
    m_document->close();
    if (m_document->load(path) != QPdfDocument::Error::None)
        throw UserError(QStringLiteral("No se pudo mostrar el reporte."));
    // Clamped to the new page count, e.g. page 7 of a file that now has 5 pages becomes page 4;
    // passing the current zoom factor keeps the zoom.
    m_view->pageNavigator()->jump(qBound(0, page, pageCount() - 1), {}, m_view->zoomFactor());
    updatePageControls();
}

void TFPreview::finishRendering()
{
    // m_complete is set only after a successful swap, so a failed render leaves the first-page PDF
    // shown and the next call tries again.
    if (m_complete)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Rendered to a separate file so the shown PDF stays readable while the whole report is drawn.
    const QString full = m_folder->filePath(QStringLiteral("completo.pdf"));
    try {
        m_report.renderPdf(full);
    } catch (...) {
        // The override cursor is restored before rethrowing, or the wait cursor would stay after
        // the error.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // The file is released by the view and document before it is removed and replaced.
    m_view->setDocument(nullptr);
    m_document->close();
    // QFile::rename does not overwrite an existing file, hence the remove first.
    QFile::remove(m_pdfPath);
    QFile::rename(full, m_pdfPath);
    m_view->setDocument(m_document);
    loadPdf(m_pdfPath);
    m_complete = true;
    // Filled only here, since outline page numbers refer to the whole report.
    fillOutline();
}

int TFPreview::pageCount() const
{
    return m_document->pageCount();
}

int TFPreview::currentPage() const
{
    return m_view->pageNavigator()->currentPage();
}

void TFPreview::goToPage(int page)
{
    // A document with no pages has nothing to jump to.
    if (pageCount() == 0)
        return;
    m_view->pageNavigator()->jump(qBound(0, page, pageCount() - 1), {}, m_view->zoomFactor());
    updatePageControls();
}

void TFPreview::updatePageControls()
{
    // At least 1, matching the spin box minimum even when the document has no pages.
    m_page->setMaximum(qMax(1, pageCount()));
    // Setting the value from code does not emit editingFinished, so this cannot loop back into
    // goToPage.
    m_page->setValue(currentPage() + 1);
    m_pages->setText(QStringLiteral(" de %1 ").arg(pageCount()));
}

void TFPreview::setZoomChoice(int index)
{
    if (index < 0 || index >= int(std::size(kZooms)))
        return;
    // When called directly, moving the box emits currentIndexChanged and re-enters this method
    // with the same index; that inner call skips this step and applies the zoom, and the outer
    // call applies it again.
    if (m_zoom->currentIndex() != index)
        m_zoom->setCurrentIndex(index);
    m_view->setZoomMode(kZooms[index].mode);
    if (kZooms[index].mode == QPdfView::ZoomMode::Custom)
        m_view->setZoomFactor(kZooms[index].factor);
}

bool TFPreview::findNext(const QString &text)
{
    // Ensures the search covers every page, not only the first one.
    finishRendering();
    m_search->setSearchString(text);
    if (text.trimmed().isEmpty()) {
        m_found->clear();
        return false;
    }
    // The model searches page by page; the pages after the current one, then from the start.
    const int pages = pageCount();
    // Step runs up to pages, so the last check is the current page itself; e.g. with 5 pages on
    // page 3 (0-based) it checks 4, 0, 1, 2, 3.
    for (int step = 1; step <= pages; ++step) {
        const int page = (currentPage() + step) % pages;
        if (!m_search->resultsOnPage(page).isEmpty()) {
            goToPage(page);
            m_found->setText(QStringLiteral(" página %1 ").arg(page + 1));
            return true;
        }
    }
    if (!m_search->resultsOnPage(currentPage()).isEmpty()) {
        m_found->setText(QStringLiteral(" página %1 ").arg(currentPage() + 1));
        return true;
    }
    m_found->setText(QStringLiteral(" No se encontró \"%1\" ").arg(text));
    return false;
}

void TFPreview::fillOutline()
{
    m_outline->clear();
    const auto entries = m_report.outline();
    QList<QTreeWidgetItem *> parents;
    for (const ReportEngine::OutlineEntry &e : entries) {
        // Truncating to the entry's level leaves only its ancestors; levels 0, 1, 1, 0 give a top
        // item with two children, then a second top item.
        parents.resize(e.level);
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_outline) : new QTreeWidgetItem(parents.last());
        item->setText(0, e.text);
        item->setData(0, Qt::UserRole, e.page);
        parents.append(item);
    }
    m_outline->setVisible(!entries.isEmpty());
}

QString TFPreview::askFile(const QString &title, const QString &extension, const QString &filter)
{
    // Default file name is the title with spaces as underscores, in the home folder.
    QString name = m_title;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    QString path = Messages::service().saveFileName(this, title, QDir(QDir::homePath()).filePath(name + QLatin1Char('.') + extension), filter);
    // An extension is added only when the user typed none, e.g. "planilla" becomes "planilla.pdf";
    // an empty path means the dialog was cancelled.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + extension;
    return path;
}

void TFPreview::savePdf(const QString &path)
{
    finishRendering();
    // QFile::copy does not overwrite an existing file, so the old one is removed first.
    QFile::remove(path);
    if (!QFile::copy(m_pdfPath, path))
        throw UserError(QStringLiteral("No se pudo escribir el archivo %1.").arg(QDir::toNativeSeparators(path)));
}

void TFPreview::exportXlsx(const QString &path)
{
    // Exports the report's main dataset, not the drawn pages, so the full render is not needed.
    exportDatasetXlsx(path, *m_report.mainDataset());
}

void TFPreview::exportCsv(const QString &path)
{
    exportDatasetCsv(path, *m_report.mainDataset());
}

void TFPreview::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Drawn straight to the printer rather than printing the preview's PDF.
        m_report.render(printer);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}
