#pragma once
#include "reports/engine/report_expression.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

// A report template as loaded from its XML file (reportes/LEEME.txt describes the format).
// Positions and sizes are in template units: pixels of 96 per inch, as report designers count
// them; paper margins are in millimetres.

// A piece of a text object: literal text, or an expression written between brackets.
struct ReportTextPart {
    QString literal;
    ReportExpression expression;   // empty for a literal piece
    QString mask;                  // "[onet:###,##0.00]"
};

struct ReportObject {
    enum Kind { Text, Field, Line, Box, Picture };
    enum Aggregate { NoAggregate, Sum, Count };
    Kind kind = Text;
    int sourceLine = 0;
    QRectF rect;
    QList<ReportTextPart> parts;   // Text
    ReportExpression expression;   // Field: the value; Picture: the field holding the image
    QString mask;
    Aggregate aggregate = NoAggregate;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    bool canGrow = false;
    bool frame = false;            // a thin box around a text or field
    ReportExpression color;        // text and pen colour; black when empty
    ReportExpression printWhen;    // drawn only when true; empty: always
    QColor fill;                   // Box and framed texts; invalid: none
    double penWidth = 1;           // Line, Box, frames
    QString imageFile;             // Picture from a file beside the template
};

struct ReportBand {
    enum Type { PageHeader, Title, GroupHeader, Detail, Spacer, GroupFooter, Summary, PageFooter };
    Type type = Detail;
    int sourceLine = 0;
    double height = 0;
    ReportExpression heightExpression;   // Spacer bands (and any band that sets it)
    ReportExpression printWhen;
    int group = -1;                      // GroupHeader and GroupFooter: index into groups
    QList<ReportObject> objects;
};

struct ReportGroup {
    int sourceLine = 0;
    ReportExpression key;
    ReportExpression outline;   // text of the group in the preview's outline; default the key
    bool newPage = false;       // each group starts on a new page
    bool repeatHeader = true;   // the header is drawn again at the top of each following page
    int header = -1, footer = -1;
};

struct ReportTemplate {
    QString file;
    QString mainDataset;
    QPageSize pageSize = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};   // millimetres
    QList<ReportBand> bands;
    QList<ReportGroup> groups;           // outermost first

    int band(ReportBand::Type type) const;   // index of the first band of that type, or -1
    int detail() const { return band(ReportBand::Detail); }
    int spacer() const { return band(ReportBand::Spacer); }
    bool usesPageCount() const;
};

// Reads a template file. Throws UserError naming the file and line of what is wrong
// ("Plantilla reportes/x.xml, línea 12: ...").
ReportTemplate loadReportTemplate(const QString &path);
