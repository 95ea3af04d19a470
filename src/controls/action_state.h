#pragma once
#include <QList>
#include <QString>

class QAction;
class QObject;
class QWidget;

// Actions and buttons are switched on and off in groups by a numeric tag and an action
// state string of blank-separated tags: " 1 " for the disconnected main window, " 0 " once
// signed in, " 0 1 " / " 1 " / " 0 " for a record toolbar.
//
// Rule: an item whose tag's decimal text occurs in the state string (a plain substring
// search) becomes enabled = on; otherwise, if its tag is below 999, enabled = !on. Items
// tagged 999 or more are never touched.

// The tag kept on an action or widget (the dynamic property "tag", 0 when unset).
int itemTag(const QObject *item);
void setItemTag(QObject *item, int tag);

// The new enabled value for a tag, or -1 when the item is left as it is.
int switchedEnabled(int tag, const QString &state, bool on);

void applyActionState(const QList<QAction *> &actions, const QString &state, bool on);
void applyActionState(const QList<QWidget *> &widgets, const QString &state, bool on);
