#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

// One column of the grid: the field it shows and how it shows it.
struct GridColumn {
    QString fieldName;
    QString title;                       // the field's label when empty
    int width = 64;
    bool visible = true;
    Qt::Alignment alignment;             // 0: numbers right, everything else left
    QColor color{Qt::white};             // cell background when no colour scheme is in force
    QColor fontColor{Qt::black};
    QFont font;                          // used only when hasFont
    bool hasFont = false;
    QFont titleFont;                     // used only when hasTitleFont
    bool hasTitleFont = false;
    // The values the cell's editor offers in a drop-down; the cell still takes a typed value,
    // so the dataset's rules decide what is stored.
    QStringList pickList;
};
