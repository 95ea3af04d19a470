// The personnel benchmark: ./bench.sh personnel [ROWS]. The import step runs last: its
// ratio line is the benchmark's last line.
#include "personnel/import_step.h"

#include "store/user_error.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    try {
        benchEmployeeImport(rows);
    } catch (const UserError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
