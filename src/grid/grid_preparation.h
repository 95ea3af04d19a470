#pragma once

class TcustomDBGrid7;

// What a window's control preparation gives a grid whose tag is 0 (the grid paints its own
// cells, so the row colouring of plain grids is not part of it):
// - the mouse wheel moves the dataset three records a notch (two of the preparation, one of
//   the grid's own step);
// - a click on a column title toggles the dataset's client-side sort on that column's field
//   (ASC, then DESC); errors are ignored;
// - Enter posts a pending edit and moves to the next record.
// A grid with another tag is left as it is. Safe to call again: it installs once.
void prepareGridControl(TcustomDBGrid7 *grid);
