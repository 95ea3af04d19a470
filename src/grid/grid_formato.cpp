/*
 * Maps each colour scheme to the five row colours the grid paints with, and gives the chooser's
 * captions in the same order, so a caption's list position is its scheme's number.
 */
#include "grid/grid_formato.h"

void applyFormato(TFormato formato, GridColorSlots &colors)
{
    const QColor dark(51, 51, 51);
    switch (formato) {
    case ftNONE:
        // Returns before assigning, so ftNONE keeps whatever the slots already held, such as the
        // struct's defaults.
        return;
    case ftAZUL:
        colors = {QColor(101, 147, 207), QColor(227, 239, 255), dark, Qt::white, dark};
        return;
    case ftGRIS:
        colors = {QColor(128, 128, 128), QColor(241, 241, 241), QColor(68, 68, 68), Qt::white, QColor(68, 68, 68)};
        return;
    case ftNEGRO:
        colors = {Qt::black, QColor(68, 68, 68), Qt::white, QColor(85, 85, 85), Qt::white};
        return;
    case ftNARANJA:
        colors = {QColor(202, 169, 120), QColor(253, 220, 171), dark, Qt::white, dark};
        return;
    case ftROJOSUAVE:
        colors = {QColor(198, 169, 170), QColor(249, 236, 238), Qt::black, Qt::white, Qt::black};
        return;
    }
}

TFormato formatoFromNumber(int number)
{
    // Range check against the enum's ends: 3 gives ftNEGRO, while -1 or 9 give ftNONE.
    return number >= ftNONE && number <= ftROJOSUAVE ? TFormato(number) : ftNONE;
}

QStringList formatoCaptions()
{
    return {QStringLiteral("Predeterminado"), QStringLiteral("Azul"), QStringLiteral("Gris"),
            QStringLiteral("Negro"), QStringLiteral("Naranja"), QStringLiteral("Rojo suave")};
}
