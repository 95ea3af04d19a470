/*
 * Reads a report template from its XML file into a ReportTemplate, and refuses anything it does
 * not know with a UserError that names the file and line. Loader holds the XML reader, the
 * template being built, the report-wide default font and a running object count. load checks the
 * file and its <report> root element, then hands off to readReport. readReport reads the page
 * settings and then each child element: a <group>, whose <header> and <footer> become bands, or a
 * top-level band. readBand reads each object of a band through readObject, and a text object is
 * split into literal and bracketed expression parts. Groups must come before the one required
 * <detail> band, and ReportTemplate::band and usesPageCount only search the bands once they are
 * loaded.
 */
#include "reports/engine/report_template.h"

#include "store/user_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// Far beyond any real template; a hostile one stops here instead of running the printer for minutes.
constexpr qint64 kMaxTemplateBytes = 2 << 20;
// Both limits count across the whole template: m_objects is never reset between bands, so 5000
// objects spread over many bands hit the same ceiling.
constexpr int kMaxGroups = 20;
constexpr int kMaxObjects = 5000;

// What each element may carry besides the common placement and look of objects.
const QStringList &objectAttributes()
{
    // Every object element accepts these; readObject passes the extra names of <field> and
    // <picture> as the second list of onlyAttributes.
    static const QStringList names{QStringLiteral("x"),     QStringLiteral("y"),      QStringLiteral("w"),
                                   QStringLiteral("h"),     QStringLiteral("font"),   QStringLiteral("size"),
                                   QStringLiteral("bold"),  QStringLiteral("italic"), QStringLiteral("align"),
                                   QStringLiteral("valign"), QStringLiteral("wrap"),  QStringLiteral("canGrow"),
                                   QStringLiteral("frame"), QStringLiteral("color"),  QStringLiteral("printWhen"),
                                   QStringLiteral("width"), QStringLiteral("fill")};
    return names;
}

// One Loader reads one file. fail takes the line from m_xml, so an error points at the element
// being read at the moment it is thrown.
class Loader {
public:
    explicit Loader(const QString &path) : m_path(path) {}

    // The file size is checked before any parsing: 2 << 20 is 2,097,152 bytes, which the message
    // shows as 2 MB through >> 20. Reader errors are only looked at after readReport, because a
    // broken stream makes readNextStartElement return false and the loops end early. The error
    // text then goes as the details.
    ReportTemplate load()
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            throw UserError(QStringLiteral("No se pudo abrir la plantilla %1.").arg(QDir::toNativeSeparators(m_path)));
        if (file.size() > kMaxTemplateBytes)
            throw UserError(QStringLiteral("La plantilla %1 pesa más de %2 MB: no es una plantilla de informe.")
                                .arg(QDir::toNativeSeparators(m_path)).arg(kMaxTemplateBytes >> 20));
        m_xml.setDevice(&file);
        m_t.file = m_path;
        if (!m_xml.readNextStartElement())
            fail(QStringLiteral("el archivo no es una plantilla XML"));
        if (m_xml.name() != u"report")
            fail(QStringLiteral("se esperaba <report>, no <%1>").arg(m_xml.name().toString()));
        readReport();
        if (m_xml.hasError())
            fail(QStringLiteral("XML incorrecto (incompleto o mal formado)"), -1, m_xml.errorString());
        if (m_t.detail() < 0)
            fail(QStringLiteral("la plantilla no tiene banda <detail>"));
        // m_t is moved out, so load is meant to be called once per Loader.
        return std::move(m_t);
    }

private:
    // A negative line means the reader's current line. The details go as the second argument of
    // UserError, apart from the sentence shown to the user.
    [[noreturn]] void fail(const QString &why, qint64 line = -1, const QString &details = QString()) const
    {
        throw UserError(QStringLiteral("Plantilla %1, línea %2: %3.")
                            .arg(QDir::toNativeSeparators(m_path))
                            .arg(line < 0 ? m_xml.lineNumber() : line)
                            .arg(why),
                        details);
    }

    // An attribute the loader does not know is a typing error that would otherwise be ignored.
    void onlyAttributes(const QStringList &allowed, const QStringList &more = {}) const
    {
        // The qualified name is compared, so a prefixed attribute such as "a:x" is refused unless
        // it is listed with its prefix.
        for (const QXmlStreamAttribute &a : m_xml.attributes()) {
            const QString name = a.qualifiedName().toString();
            if (!allowed.contains(name) && !more.contains(name))
                fail(QStringLiteral("el atributo %1 no existe en <%2>").arg(name, m_xml.name().toString()));
        }
    }

    // A present but empty attribute returns the empty text and not the fallback; number and flag
    // then treat empty the same as absent.
    QString attr(const char *name, const QString &fallback = QString()) const
    {
        const auto a = m_xml.attributes();
        const QString key = QString::fromLatin1(name);
        return a.hasAttribute(key) ? a.value(key).toString() : fallback;
    }

    double number(const char *name, double fallback = 0) const
    {
        const QString text = attr(name);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("el atributo %1=\"%2\" no es un número").arg(QString::fromLatin1(name), text));
        return d;
    }

    // Trimmed and lower-cased first, so " SÍ " is true. "yes" or "2" fail. fail never returns, so
    // no value is needed after it.
    bool flag(const char *name, bool fallback = false) const
    {
        const QString text = attr(name).trimmed().toLower();
        if (text.isEmpty())
            return fallback;
        if (text == u"true" || text == u"si" || text == u"sí" || text == u"1")
            return true;
        if (text == u"false" || text == u"no" || text == u"0")
            return false;
        fail(QStringLiteral("el atributo %1=\"%2\" debe ser true o false").arg(QString::fromLatin1(name), text));
    }

    // Parse errors of the expression are caught and thrown again through fail, so they carry the
    // template's file name and line.
    ReportExpression expression(const QString &text) const
    {
        try {
            return ReportExpression::parse(text);
        } catch (const UserError &e) {
            fail(e.message());
        }
    }

    // dataset is required and the paper defaults to letter. "carta" and "oficio" are accepted as
    // other names for letter and legal.
    void readReport()
    {
        onlyAttributes({QStringLiteral("dataset"), QStringLiteral("paper"), QStringLiteral("orientation"),
                        QStringLiteral("margins"), QStringLiteral("font"), QStringLiteral("size")});
        m_t.mainDataset = attr("dataset");
        if (m_t.mainDataset.isEmpty())
            fail(QStringLiteral("<report> necesita el atributo dataset"));
        const QString paper = attr("paper", QStringLiteral("letter")).toLower();
        if (paper == u"letter" || paper == u"carta")
            m_t.pageSize = QPageSize(QPageSize::Letter);
        else if (paper == u"legal" || paper == u"oficio")
            m_t.pageSize = QPageSize(QPageSize::Legal);
        else if (paper == u"a4")
            m_t.pageSize = QPageSize(QPageSize::A4);
        else
            fail(QStringLiteral("papel \"%1\" desconocido (letter, legal o a4)").arg(paper));
        const QString orientation = attr("orientation", QStringLiteral("portrait")).toLower();
        if (orientation != u"portrait" && orientation != u"landscape")
            fail(QStringLiteral("orientación \"%1\" desconocida (portrait o landscape)").arg(orientation));
        m_t.orientation = orientation == u"landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
        // One number sets all four margins: "10" gives 10 mm on each side. Four numbers go left,
        // top, right, bottom: "15 10 15 20". Two or three numbers, or margins="", fail.
        const QStringList margins = attr("margins", QStringLiteral("10")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QList<double> m;
        for (const QString &s : margins) {
            bool ok = false;
            m << s.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("márgenes \"%1\" incorrectos").arg(attr("margins")));
        }
        if (m.size() == 1)
            m_t.margins = QMarginsF(m[0], m[0], m[0], m[0]);
        else if (m.size() == 4)
            m_t.margins = QMarginsF(m[0], m[1], m[2], m[3]);   // left top right bottom
        else
            fail(QStringLiteral("márgenes: uno o cuatro números en milímetros (izquierdo superior derecho inferior)"));
        // m_font must be set before the children are read, because readObject copies it as the
        // starting font of each object.
        m_font.setFamily(attr("font", QStringLiteral("DejaVu Sans")));
        m_font.setPointSizeF(number("size", 8));

        // Any element other than <group> goes through bandType, which fails on unknown names, so
        // no element is silently skipped.
        while (m_xml.readNextStartElement()) {
            const QString name = m_xml.name().toString();
            if (name == u"group")
                readGroup();
            else
                readBand(bandType(name), -1);
        }
    }

    ReportBand::Type bandType(const QString &name) const
    {
        // Group headers and footers are not in this map: <header> and <footer> are accepted only
        // inside <group>.
        static const QHash<QString, ReportBand::Type> types{
            {QStringLiteral("pageHeader"), ReportBand::PageHeader}, {QStringLiteral("title"), ReportBand::Title},
            {QStringLiteral("detail"), ReportBand::Detail},         {QStringLiteral("spacer"), ReportBand::Spacer},
            {QStringLiteral("summary"), ReportBand::Summary},       {QStringLiteral("pageFooter"), ReportBand::PageFooter}};
        if (!types.contains(name))
            fail(QStringLiteral("banda <%1> desconocida").arg(name));
        return types.value(name);
    }

    // A detail index of 0 or more means <detail> was already read, so a group after it is refused.
    // The group is appended before its bands are read, so readBand can record its index. The group
    // is then reached through m_t.groups[index], since g has been moved.
    void readGroup()
    {
        if (m_t.detail() >= 0)
            fail(QStringLiteral("los grupos van antes de la banda <detail>"));
        if (m_t.groups.size() >= kMaxGroups)
            fail(QStringLiteral("la plantilla tiene más de %1 grupos").arg(kMaxGroups));
        onlyAttributes({QStringLiteral("key"), QStringLiteral("outline"), QStringLiteral("newPage"), QStringLiteral("repeatHeader")});
        ReportGroup g;
        g.sourceLine = int(m_xml.lineNumber());
        g.key = expression(attr("key"));
        if (g.key.isEmpty())
            fail(QStringLiteral("<group> necesita el atributo key"));
        g.outline = expression(attr("outline"));
        g.newPage = flag("newPage");
        g.repeatHeader = flag("repeatHeader", true);
        const int index = int(m_t.groups.size());
        m_t.groups.append(std::move(g));
        while (m_xml.readNextStartElement()) {
            const QString name = m_xml.name().toString();
            if (name == u"header")
                m_t.groups[index].header = readBand(ReportBand::GroupHeader, index);
            else if (name == u"footer")
                m_t.groups[index].footer = readBand(ReportBand::GroupFooter, index);
            else
                fail(QStringLiteral("dentro de <group> van <header> y <footer>, no <%1>").arg(name));
        }
    }

    // Only band types outside groups must be unique; a group header or footer is one of many. A
    // height that parses as a plain number sets height; "20" gives 20 with no expression. Any
    // other text is parsed as a height expression. The result is the band's index in m_t.bands,
    // which groups store.
    int readBand(ReportBand::Type type, int group)
    {
        if (type != ReportBand::GroupHeader && type != ReportBand::GroupFooter && m_t.band(type) >= 0)
            fail(QStringLiteral("la banda <%1> está repetida").arg(m_xml.name().toString()));
        onlyAttributes({QStringLiteral("height"), QStringLiteral("printWhen")});
        ReportBand b;
        b.type = type;
        b.group = group;
        b.sourceLine = int(m_xml.lineNumber());
        const QString height = attr("height");
        bool plain = false;
        b.height = height.toDouble(&plain);
        if (!plain)
            b.heightExpression = expression(height);
        if (height.isEmpty())
            fail(QStringLiteral("la banda necesita el atributo height"));
        b.printWhen = expression(attr("printWhen"));
        // Every child element of a band is an object. readObject leaves the reader at that
        // object's end tag.
        while (m_xml.readNextStartElement())
            b.objects.append(readObject());
        m_t.bands.append(std::move(b));
        return int(m_t.bands.size() - 1);
    }

    // The count is incremented first, so the 5001st object of the template fails. The common
    // attributes are read for every kind, so even a <line> gets its rect, pen and colour. Bold and
    // italic default to false and are not taken from the report font.
    ReportObject readObject()
    {
        if (++m_objects > kMaxObjects)
            fail(QStringLiteral("la plantilla tiene más de %1 objetos").arg(kMaxObjects));
        ReportObject o;
        o.sourceLine = int(m_xml.lineNumber());
        const QString name = m_xml.name().toString();
        // Missing coordinates or sizes are 0.
        o.rect = QRectF(number("x"), number("y"), number("w"), number("h"));
        o.font = m_font;
        if (!attr("font").isEmpty())
            o.font.setFamily(attr("font"));
        // Without size, the object keeps the report's size, which defaults to 8 points.
        o.font.setPointSizeF(number("size", m_font.pointSizeF()));
        o.font.setBold(flag("bold"));
        o.font.setItalic(flag("italic"));
        o.alignment = alignment();
        o.wordWrap = flag("wrap");
        o.canGrow = flag("canGrow");
        o.frame = flag("frame");
        o.color = expression(attr("color"));
        o.printWhen = expression(attr("printWhen"));
        o.penWidth = number("width", 1);
        if (!attr("fill").isEmpty()) {
            // Any colour QColor accepts, such as "#ffcc00" or "red". An unknown name fails, and no
            // fill leaves the colour invalid, which means none.
            o.fill = QColor(attr("fill"));
            if (!o.fill.isValid())
                fail(QStringLiteral("color de relleno \"%1\" desconocido").arg(attr("fill")));
        }
        if (name == u"field")
            onlyAttributes(objectAttributes(), {QStringLiteral("expr"), QStringLiteral("mask"), QStringLiteral("aggregate")});
        else if (name == u"picture")
            onlyAttributes(objectAttributes(), {QStringLiteral("field"), QStringLiteral("file")});
        else
            onlyAttributes(objectAttributes());
        // readElementText consumes the end tag, so <text> returns here and must not reach
        // skipCurrentElement.
        if (name == u"text") {
            o.kind = ReportObject::Text;
            o.parts = textParts(m_xml.readElementText());
            return o;
        }
        if (name == u"field") {
            o.kind = ReportObject::Field;
            o.expression = expression(attr("expr"));
            if (o.expression.isEmpty())
                fail(QStringLiteral("<field> necesita el atributo expr"));
            o.mask = attr("mask");
            // Case-insensitive: "SUM" is Sum. No attribute leaves NoAggregate.
            const QString aggregate = attr("aggregate").toLower();
            if (aggregate == u"sum")
                o.aggregate = ReportObject::Sum;
            else if (aggregate == u"count")
                o.aggregate = ReportObject::Count;
            else if (!aggregate.isEmpty())
                fail(QStringLiteral("agregado \"%1\" desconocido (sum o count)").arg(aggregate));
        } else if (name == u"line") {
            o.kind = ReportObject::Line;
        } else if (name == u"box") {
            o.kind = ReportObject::Box;
        } else if (name == u"picture") {
            o.kind = ReportObject::Picture;
            o.expression = expression(attr("field"));
            // The file is resolved against the template's folder: template "reportes/x.xml" with
            // file="logo.png" gives "reportes/logo.png".
            if (!attr("file").isEmpty())
                o.imageFile = QFileInfo(m_path).dir().filePath(attr("file"));
            if (o.expression.isEmpty() && o.imageFile.isEmpty())
                fail(QStringLiteral("<picture> necesita el atributo field o file"));
        } else {
            fail(QStringLiteral("objeto <%1> desconocido (text, field, line, box, picture)").arg(name));
        }
        // Any content inside a non-text object is skipped, and the reader is left at its end tag.
        m_xml.skipCurrentElement();
        return o;
    }

    // Default left and middle. align="right" valign="top" gives AlignRight | AlignTop. fail never
    // returns, so every path yields a value.
    Qt::Alignment alignment() const
    {
        Qt::Alignment a;
        const QString h = attr("align", QStringLiteral("left")).toLower();
        if (h == u"left")
            a = Qt::AlignLeft;
        else if (h == u"center")
            a = Qt::AlignHCenter;
        else if (h == u"right")
            a = Qt::AlignRight;
        else if (h == u"justify")
            a = Qt::AlignJustify;
        else
            fail(QStringLiteral("alineación \"%1\" desconocida (left, center, right, justify)").arg(h));
        const QString v = attr("valign", QStringLiteral("middle")).toLower();
        if (v == u"top")
            return a | Qt::AlignTop;
        if (v == u"bottom")
            return a | Qt::AlignBottom;
        if (v == u"middle")
            return a | Qt::AlignVCenter;
        fail(QStringLiteral("alineación vertical \"%1\" desconocida (top, middle, bottom)").arg(v));
    }

    // "Página [Page] de [Pages]": brackets hold an expression, optionally ":mask".
    QList<ReportTextPart> textParts(const QString &text) const
    {
        // "Página [Page] de [Pages]" gives four parts: "Página ", the expression Page, " de " and
        // the expression Pages. "[Total:#,##0.00]" gives the expression Total with mask
        // "#,##0.00"; only the first colon splits. A lone "]" stays literal, an unclosed "["
        // fails, and an empty text gives no parts.
        QList<ReportTextPart> parts;
        qsizetype pos = 0;
        while (pos < text.size()) {
            const qsizetype open = text.indexOf(QLatin1Char('['), pos);
            if (open < 0) {
                parts.append({text.mid(pos), {}, {}});
                break;
            }
            if (open > pos)
                parts.append({text.mid(pos, open - pos), {}, {}});
            const qsizetype close = text.indexOf(QLatin1Char(']'), open);
            if (close < 0)
                fail(QStringLiteral("falta \"]\" en el texto \"%1\"").arg(text));
            const QString inside = text.mid(open + 1, close - open - 1);
            const qsizetype colon = inside.indexOf(QLatin1Char(':'));
            ReportTextPart part;
            part.expression = expression(colon < 0 ? inside : inside.left(colon));
            if (colon >= 0)
                part.mask = inside.mid(colon + 1);
            parts.append(std::move(part));
            pos = close + 1;
        }
        return parts;
    }

    QString m_path;
    QXmlStreamReader m_xml;
    ReportTemplate m_t;
    QFont m_font;
    int m_objects = 0;
};

} // namespace

// Linear search that returns the first band of the type.
int ReportTemplate::band(ReportBand::Type type) const
{
    for (int i = 0; i < bands.size(); ++i)
        if (bands[i].type == type)
            return i;
    return -1;
}

// True when any object's value, colour, printWhen or text part refers to "Pages" (any letter case)
// with no dataset; "pages" counts, while a field Pages of a named dataset does not. Band-level
// expressions are not searched.
bool ReportTemplate::usesPageCount() const
{
    auto names = [](const ReportExpression &e) {
        for (const auto &r : e.references())
            if (r.dataset.isEmpty() && r.field.compare(QLatin1String("Pages"), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (const ReportBand &b : bands)
        for (const ReportObject &o : b.objects) {
            if (names(o.expression) || names(o.color) || names(o.printWhen))
                return true;
            for (const ReportTextPart &p : o.parts)
                if (names(p.expression))
                    return true;
        }
    return false;
}

// A fresh Loader for each call, so no state passes between templates.
ReportTemplate loadReportTemplate(const QString &path)
{
    return Loader(path).load();
}
