#pragma once

class QWidget;

// What every child window does to its controls each time it is shown: Tahoma as the font;
// on its data grids whose tag is 0, the grid preparation (grid_preparation.h: a three-record
// wheel step, a sort toggle on a title click, Enter posting then moving on); edit boxes
// select their text on entering and take the focus on a click. Spin boxes and the insides of
// grids are left alone, and a grid with any other tag keeps all its own behaviour.
//
// Safe to run again on the same window: nothing is installed twice.
void prepareControls(QWidget *window);
