#pragma once
#include "grid/grid_column.h"
#include "grid/grid_formato.h"

#include <QList>
#include <QString>

// The three small files that keep one grid's layout between runs, in the "planillas" folder
// of the temporary folder, each named from the grid's unique name. No widgets.
namespace GridLayoutFiles {

// TEMP, else TMPDIR, else the system's temporary folder; trimmed, no trailing separator.
QString temporaryFolder();
// temporaryFolder() + "/planillas".
QString layoutFolder();

struct Paths {
    QString columns;   // name + "_columnas.dat"
    QString color;     // name + "_color.dat"
    QString options;   // name + "_otros.dat"
};
Paths paths(const QString &uniqueName);

// The column set, in display order. Our own format (JSON), read back only by us.
void saveColumns(const QString &path, const QList<GridColumn> &columns);
// False when the file cannot be read as a column set.
bool loadColumns(const QString &path, QList<GridColumn> *columns);

// One text line and CR LF. False when the file cannot be written or read.
bool writeLine(const QString &path, const QString &line);
bool readFirstLine(const QString &path, QString *line);

}
