/*
 * Loads and saves ClockColumns as a short key=value text file in the user's configuration folder.
 * load falls back to the struct's defaults when the file is absent, and save rewrites all seven
 * keys at once.
 */
#include "attendance/data/clock_settings.h"

#include "store/file_errors.h"
#include "store/user_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

namespace ClockSettings {

QString defaultPath()
{
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(configHome).filePath(QStringLiteral("pagora/planilladefs"));
}

ClockColumns load(const QString &path)
{
    ClockColumns columns;
    QFile file(path);
    // Only a missing or unopenable file keeps the defaults. Once the file opens, every field is
    // taken from it.
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return columns;
    QHash<QString, QString> values;
    // Keys are trimmed and lowercased, so "S1 = 4" reads as s1. Lines without "=", or starting
    // with it, are ignored, and a repeated key keeps its last value.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            values.insert(line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed());
    }
    auto number = [&](const char *key) { return values.value(QString::fromLatin1(key)).toInt(); };
    columns.code = number("s1");
    columns.date = number("s2");
    columns.time = number("s3");
    columns.clock = number("s4");
    columns.event = number("s5");
    // A box counts as ticked only for the exact text "1"; "true" or "2" reads as unticked.
    columns.useClock = values.value(QStringLiteral("su1")) == QLatin1String("1");
    columns.useEvent = values.value(QStringLiteral("su2")) == QLatin1String("1");
    return columns;
}

void save(const QString &path, const ClockColumns &columns)
{
    // Creates the folder first, since the configuration folder may lack it on a first save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString text = QStringLiteral("s1=%1\ns2=%2\ns3=%3\ns4=%4\ns5=%5\nsu1=%6\nsu2=%7\n")
                             .arg(columns.code)
                             .arg(columns.date)
                             .arg(columns.time)
                             .arg(columns.clock)
                             .arg(columns.event)
                             .arg(columns.useClock ? 1 : 0)
                             .arg(columns.useEvent ? 1 : 0);
    // QSaveFile replaces the file only on commit, so a failed save leaves the previous settings
    // readable.
    QSaveFile out(path);
    const QByteArray bytes = text.toUtf8();
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text) || out.write(bytes) != bytes.size() || !out.commit())
        throw UserError(QStringLiteral("No se pudieron guardar las columnas del reloj en %1: %2")
                            .arg(QDir::toNativeSeparators(path), unwritableReason(path)),
                        out.errorString());
}

}
