/*
 * Keeps named datasets and extra template functions, reads a template, checks every name it uses,
 * then draws it. Names are stored in lower case, so lookups ignore case. Calls go in order:
 * addDataset and addFunction, then load, which runs check and sets m_loaded only when every
 * reference resolves. render then lays the report out through ReportRun, first with a counting
 * pass when the template prints a page total. renderPdf wraps render in a PDF writer over a
 * temporary file.
 */
#include "reports/engine/report_engine.h"

#include "reports/engine/report_run.h"
#include "store/dataset.h"
#include "store/file_errors.h"
#include "store/safe_write.h"
#include "store/user_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

namespace {

// These names resolve without a dataset even when the main dataset has no such field. check
// matches them ignoring case and only for unqualified references.
const QStringList &builtInNames()
{
    static const QStringList names{QStringLiteral("Page"), QStringLiteral("Pages"), QStringLiteral("Date"),
                                   QStringLiteral("Time"), QStringLiteral("Line")};
    return names;
}

// The expression evaluator computes these itself. The parser lower-cases every call name, so the
// case-sensitive contains in check still matches.
const QStringList &builtInFunctions()
{
    static const QStringList names{QStringLiteral("iif"), QStringLiteral("upper"), QStringLiteral("trim"),
                                   QStringLiteral("year"), QStringLiteral("month")};
    return names;
}

} // namespace

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

// The lower-cased key is used for lookup, and the second map keeps the spelling as given. Adding
// the same name in another case replaces the earlier dataset.
void ReportEngine::addDataset(const QString &name, Dataset *dataset)
{
    m_datasets.insert(name.toLower(), dataset);
    m_datasetNames.insert(name.toLower(), name);
}

void ReportEngine::clearDatasets()
{
    m_datasets.clear();
    m_datasetNames.clear();
}

Dataset *ReportEngine::dataset(const QString &name) const
{
    return m_datasets.value(name.toLower());
}

void ReportEngine::addFunction(const QString &name, Function function)
{
    m_functions.insert(name.toLower(), std::move(function));
}

// Stays null until a template has loaded, even when datasets are registered.
Dataset *ReportEngine::mainDataset() const
{
    return m_loaded ? dataset(m_template.mainDataset) : nullptr;
}

void ReportEngine::load(const QString &path)
{
    // The flag is cleared first. If loadReportTemplate or check throws, isLoaded stays false and
    // render refuses to draw the half-loaded template.
    m_loaded = false;
    m_outline.clear();
    m_template = loadReportTemplate(path);
    check();
    m_loaded = true;
}

// Every dataset, field and function the template names must exist before anything is drawn.
void ReportEngine::check() const
{
    const QString file = QDir::toNativeSeparators(m_template.file);
    auto refuse = [&](int line, const QString &why) {
        throw UserError(QStringLiteral("Plantilla %1, línea %2: %3.").arg(file).arg(line).arg(why));
    };
    Dataset *main = dataset(m_template.mainDataset);
    if (!main)
        refuse(1, QStringLiteral("el conjunto de datos \"%1\" no existe").arg(m_template.mainDataset));

    auto checkExpression = [&](const ReportExpression &e, int line) {
        for (const auto &ref : e.references()) {
            // An unqualified name reads the main dataset. For example, "Nombres" is looked up in
            // the main dataset and "datos.Empresa" in the dataset registered as datos.
            Dataset *ds = ref.dataset.isEmpty() ? main : dataset(ref.dataset);
            if (!ds)
                refuse(line, QStringLiteral("el conjunto de datos \"%1\" no existe").arg(ref.dataset));
            if (ds->hasField(ref.field))
                continue;
            // A real field always wins. The built-in names are accepted only without a dataset
            // prefix, so "datos.Page" is refused unless datos has a Page field.
            if (ref.dataset.isEmpty() && builtInNames().contains(ref.field, Qt::CaseInsensitive))
                continue;
            refuse(line, QStringLiteral("el campo \"%1\" no existe en el conjunto de datos \"%2\"")
                             .arg(ref.field, ref.dataset.isEmpty() ? m_template.mainDataset : ref.dataset));
        }
        for (const QString &f : e.functions())
            if (!builtInFunctions().contains(f) && !m_functions.contains(f))
                refuse(line, QStringLiteral("la función \"%1\" no existe").arg(f));
    };
    // Every expression slot is checked, including empty ones; an empty expression has no
    // references or calls, so it always passes.
    for (const ReportGroup &g : m_template.groups) {
        checkExpression(g.key, g.sourceLine);
        checkExpression(g.outline, g.sourceLine);
    }
    for (const ReportBand &b : m_template.bands) {
        checkExpression(b.heightExpression, b.sourceLine);
        checkExpression(b.printWhen, b.sourceLine);
        for (const ReportObject &o : b.objects) {
            checkExpression(o.expression, o.sourceLine);
            checkExpression(o.color, o.sourceLine);
            checkExpression(o.printWhen, o.sourceLine);
            for (const ReportTextPart &p : o.parts)
                checkExpression(p.expression, o.sourceLine);
        }
    }
}

int ReportEngine::render(QPagedPaintDevice &device, int pageLimit)
{
    if (!m_loaded)
        throw UserError(QStringLiteral("No hay ninguna plantilla cargada."));
    // The device gets the template's page size, orientation and millimetre margins before anything
    // is measured or drawn.
    device.setPageLayout(QPageLayout(m_template.pageSize, m_template.orientation, m_template.margins,
                                     QPageLayout::Millimeter));
    // Page numbers "of N" need the number of pages first: a layout pass that draws nothing.
    int pages = 0;
    // The counting run has no painter and a total of 0, and takes no page limit. So the total it
    // returns is the whole report's, even when a preview stops after page 1; for example, 12
    // counted pages give "of 12".
    if (m_template.usesPageCount()) {
        ReportRun count(*this, device, nullptr, 0);
        pages = count.run();
    }
    QPainter painter;
    if (!painter.begin(&device))
        throw UserError(QStringLiteral("No se pudo empezar a dibujar el reporte."));
    ReportRun run(*this, device, &painter, pages);
    run.setPageLimit(pageLimit);
    // The drawing run returns the number of pages it drew, which can be fewer than the counted
    // total when pageLimit is set.
    const int drawn = run.run();
    painter.end();
    // The outline of the previous rendering is replaced by this run's group headers.
    m_outline = run.outline();
    return drawn;
}

int ReportEngine::renderPdf(const QString &path, int pageLimit)
{
    int pages = 0;
    // The PDF is written into a temporary path handed in by SafeWrite::throughTemporary. The
    // lambda fills pages by reference for the return value.
    SafeWrite::throughTemporary(path, [&](const QString &temporary) {
        QFile out(temporary);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw UserError(unwritableFileText(path), out.errorString());
        {
            QPdfWriter writer(&out);
            // Resolution 600 sets the device units that ReportRun lays the pages out in.
            writer.setResolution(600);
            writer.setCreator(QStringLiteral("Pagora"));
            writer.setTitle(QFileInfo(m_template.file).baseName());
            pages = render(writer, pageLimit);
        }   // the writer ends its document here
        // A write the disk refused leaves its mark on the file, not on the PDF writer.
        if (!out.flush() || out.error() != QFileDevice::NoError)
            SafeWrite::refuseFailedWrite(path, out.errorString());
        // The file is closed only after the flush and error check passed.
        out.close();
    });
    return pages;
}
