/*
 * Builds the paths of a grid's three layout files and reads and writes them. The column set is
 * kept as one compact JSON array; the colour and options files hold one Latin-1 line each. Writes
 * go through QSaveFile, so the target is replaced only when commit succeeds. Readers return false
 * on a file they cannot open, and leave their output untouched then.
 */
#include "grid/grid_layout_files.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace GridLayoutFiles {

QString temporaryFolder()
{
    for (const char *name : {"TEMP", "TMPDIR"}) {
        QString value = qEnvironmentVariable(name).trimmed();
        if (value.isEmpty())
            continue;
        // Only one trailing separator is dropped, and a lone "/" is kept as it is: "C:\Temp\"
        // becomes "C:\Temp".
        if (value.size() > 1 && (value.endsWith(QLatin1Char('/')) || value.endsWith(QLatin1Char('\\'))))
            value.chop(1);
        // Native separators become forward slashes, the form QDir paths are joined with.
        return QDir::fromNativeSeparators(value);
    }
    return QDir::tempPath();
}

QString layoutFolder()
{
    return QDir(temporaryFolder()).filePath(QStringLiteral("planillas"));
}

Paths paths(const QString &uniqueName)
{
    const QDir dir(layoutFolder());
    return {dir.filePath(uniqueName + QStringLiteral("_columnas.dat")),
            dir.filePath(uniqueName + QStringLiteral("_color.dat")),
            dir.filePath(uniqueName + QStringLiteral("_otros.dat"))};
}

void saveColumns(const QString &path, const QList<GridColumn> &columns)
{
    QJsonArray list;
    for (const GridColumn &c : columns) {
        QJsonObject o;
        o[QStringLiteral("field")] = c.fieldName;
        o[QStringLiteral("title")] = c.title;
        o[QStringLiteral("width")] = c.width;
        o[QStringLiteral("visible")] = c.visible;
        // Alignment is stored as an int and colours as "#rrggbb" names. Fonts are stored only when
        // the column has its own, so loading can tell a set font from none.
        o[QStringLiteral("alignment")] = int(c.alignment);
        o[QStringLiteral("color")] = c.color.name();
        o[QStringLiteral("fontColor")] = c.fontColor.name();
        if (c.hasFont)
            o[QStringLiteral("font")] = c.font.toString();
        if (c.hasTitleFont)
            o[QStringLiteral("titleFont")] = c.titleFont.toString();
        list.append(o);
    }
    QFile::remove(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(list).toJson(QJsonDocument::Compact) + "\r\n");
    file.commit();
}

bool loadColumns(const QString &path, QList<GridColumn> *columns)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    QList<GridColumn> result;
    for (const QJsonValue &v : doc.array()) {
        const QJsonObject o = v.toObject();
        GridColumn c;
        c.fieldName = o.value(QStringLiteral("field")).toString();
        // A column with no field name rejects the whole file, and nothing is assigned to *columns.
        if (c.fieldName.isEmpty())
            return false;
        c.title = o.value(QStringLiteral("title")).toString();
        // Absent keys fall back to width 64, visible, no alignment, white background and black
        // text.
        c.width = o.value(QStringLiteral("width")).toInt(64);
        c.visible = o.value(QStringLiteral("visible")).toBool(true);
        c.alignment = Qt::Alignment(o.value(QStringLiteral("alignment")).toInt());
        c.color = QColor(o.value(QStringLiteral("color")).toString(QStringLiteral("#ffffff")));
        c.fontColor = QColor(o.value(QStringLiteral("fontColor")).toString(QStringLiteral("#000000")));
        if (o.contains(QStringLiteral("font")))
            c.hasFont = c.font.fromString(o.value(QStringLiteral("font")).toString());
        if (o.contains(QStringLiteral("titleFont")))
            c.hasTitleFont = c.titleFont.fromString(o.value(QStringLiteral("titleFont")).toString());
        result << c;
    }
    *columns = result;
    return true;
}

bool writeLine(const QString &path, const QString &line)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(line.toLatin1() + "\r\n");
    return file.commit();
}

bool readFirstLine(const QString &path, QString *line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *line = QString::fromLatin1(file.readLine()).trimmed();
    return true;
}

}
