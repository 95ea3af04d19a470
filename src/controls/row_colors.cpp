/*
 * Holds the one program-wide RowColors, created with its defaults on first use.
 */
#include "controls/row_colors.h"

RowColors &gridRowColors()
{
    static RowColors colors;
    return colors;
}
