#pragma once
#include <QColor>

// The six colours every grid paints its rows with when its window does not paint them itself.
// The main window sets them once at creation; grids read them at paint time.
struct RowColors {
    QColor evenBackground{241, 241, 241};
    QColor evenText{Qt::black};
    QColor oddBackground{Qt::white};
    QColor oddText{Qt::black};
    QColor currentBackground{Qt::black};
    QColor currentText{Qt::white};
};

// The program's one set; a record number that is even (or not positive) uses the even
// colours, an odd one the odd colours.
RowColors &gridRowColors();
