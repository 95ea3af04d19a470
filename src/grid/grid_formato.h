#pragma once
#include <QColor>
#include <QStringList>

// Row colour schemes of the grid, stored in the colour layout file by their number.
enum TFormato { ftNONE = 0, ftAZUL = 1, ftGRIS = 2, ftNEGRO = 3, ftNARANJA = 4, ftROJOSUAVE = 5 };

// The colour slots a scheme fills.
struct GridColorSlots {
    QColor FondoFila{Qt::black};               // current row background
    QColor AlternateRowColor{241, 241, 241};   // even rows
    QColor AlternateFontColor{Qt::black};
    QColor NoAlternateRowColor{Qt::white};     // odd rows
    QColor NoAlternateFontColor{Qt::black};
};

// Sets the slots of a scheme; ftNONE leaves them as they are.
void applyFormato(TFormato formato, GridColorSlots &colors);

// A stored number back to a scheme; anything else is ftNONE.
TFormato formatoFromNumber(int number);

// The colour chooser's captions, in TFormato order.
QStringList formatoCaptions();

// The background of the current row when no scheme is in force.
inline QColor plainCurrentRowBackground() { return QColor(187, 187, 187); }
