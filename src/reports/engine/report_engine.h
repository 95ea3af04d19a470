#pragma once
#include "reports/engine/report_template.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class Dataset;
class QPagedPaintDevice;

// The banded report engine: a template read by name from its datasets, laid out band by band
// and drawn with QPainter to a PDF file, a printer or any paged device. The same layout code
// draws everywhere. Pages are drawn and handed to the device one at a time; nothing of a
// page is kept after it is drawn. Knows nothing of what the datasets hold.
//
//   ReportEngine rpt;
//   rpt.addDataset("PlanillaF1", &qrpla1);
//   rpt.addDataset("datos", &qdat);
//   rpt.load("reportes/planillaf1.xml");   // refuses unknown datasets and fields
//   rpt.renderPdf("/tmp/planilla.pdf");
class ReportEngine {
public:
    using Function = std::function<QVariant(const QVariantList &args)>;

    // One group header drawn, for the preview's outline.
    struct OutlineEntry {
        QString text;
        int level = 0;
        int page = 0;   // 0-based
    };

    ReportEngine();
    ~ReportEngine();

    // Datasets by the names templates use (case-insensitive). The engine reads them as they
    // are: open them before load(), which checks the fields a template names.
    void addDataset(const QString &name, Dataset *dataset);
    void clearDatasets();
    Dataset *dataset(const QString &name) const;
    // Functions templates may call besides the built-in ones (iif, upper, trim, year, month).
    void addFunction(const QString &name, Function function);

    // Reads a template and checks every dataset, field and function it names. Throws
    // UserError naming the file and line; the datasets are left as they were.
    void load(const QString &path);
    bool isLoaded() const { return m_loaded; }
    const ReportTemplate &reportTemplate() const { return m_template; }
    QString mainDatasetName() const { return m_template.mainDataset; }
    Dataset *mainDataset() const;

    // Draws the report; returns the number of pages. Throws UserError when the file cannot
    // be written. A printer (QPrinter) is a paged device too.
    // `pageLimit` > 0 stops after that many pages (the preview shows the first page at once).
    int renderPdf(const QString &path, int pageLimit = 0);
    int render(QPagedPaintDevice &device, int pageLimit = 0);

    // What a rendering drew, in order, for side-by-side measurements (bench/): set a list to
    // record into, or null (the default) to record nothing.
    struct DrawOp {
        enum Kind { NewPage, Text, Line, Rect } kind = Text;
        QRectF rect;   // device coordinates; a line from its top-left to its bottom-right
        int flags = 0;
        QFont font;
        QColor color, fill;
        double penWidth = 0;
        QString text;
    };
    void setRecorder(QList<DrawOp> *ops) { m_recorder = ops; }
    QList<DrawOp> *recorder() const { return m_recorder; }

    // Group headers of the last rendering.
    QList<OutlineEntry> outline() const { return m_outline; }

private:
    friend class ReportRun;
    void check() const;

    ReportTemplate m_template;
    bool m_loaded = false;
    QHash<QString, Dataset *> m_datasets;   // by lower-case name
    QHash<QString, QString> m_datasetNames; // lower-case name -> name as given
    QHash<QString, Function> m_functions;   // by lower-case name
    QList<OutlineEntry> m_outline;
    QList<DrawOp> *m_recorder = nullptr;
};
