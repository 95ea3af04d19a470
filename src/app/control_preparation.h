#pragma once
#include <QString>

class QWidget;

// What every child window does to its controls each time it is shown: Tahoma as the font,
// and on its data grids (those whose tag is 0) a three-record wheel step, a sort toggle on
// a title click, and Enter posting then moving to the next record; edit boxes select their
// text on entering. Spin boxes and the insides of grids are left alone.
//
// A window that handles one of these itself on a tag-0 grid sets the matching dynamic
// property on the grid to true: "ownTitleClick", "ownKeyPress", "ownWheel". A grid with any
// other tag keeps all its own behaviour.
//
// Safe to run again on the same window: each control is prepared once.
void prepareControls(QWidget *window);

// The sort text a title click gives: the field descending when the current sort text
// holds "ASC", otherwise ascending ("nombres ASC " / "nombres DESC ").
QString toggledSort(const QString &currentSort, const QString &fieldName);

// Records a wheel turn moves the current record: three per notch, down is forward.
int wheelRecordStep(int angleDeltaY);
