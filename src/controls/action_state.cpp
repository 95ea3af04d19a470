/*
 * Applies the tag rule from the header. applyTo is shared by the action and widget overloads: it
 * reads each item's "tag" property and sets enabled from switchedEnabled, and null items are
 * skipped.
 */
#include "controls/action_state.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace {
const char *const kTagProperty = "tag";

template <typename Item>
void applyTo(const QList<Item *> &items, const QString &state, bool on)
{
    for (Item *item : items) {
        if (!item)
            continue;
        // For example, with state " 0 1 " and on = true: tag 1 gives 1 (enabled), tag 5 gives 0
        // (disabled), and tag 999 gives -1 (left as it is). Tag 1 would also match in " 10 ".
        const int enabled = switchedEnabled(itemTag(item), state, on);
        if (enabled >= 0)
            item->setEnabled(enabled == 1);
    }
}
} // namespace

int itemTag(const QObject *item)
{
    // An unset property converts to 0, so an untagged item acts as tag 0.
    return item ? item->property(kTagProperty).toInt() : 0;
}

void setItemTag(QObject *item, int tag)
{
    if (item)
        item->setProperty(kTagProperty, tag);
}

int switchedEnabled(int tag, const QString &state, bool on)
{
    if (tag >= 999)
        return -1;
    const bool listed = state.contains(QString::number(tag));
    return (listed ? on : !on) ? 1 : 0;
}

void applyActionState(const QList<QAction *> &actions, const QString &state, bool on)
{
    applyTo(actions, state, on);
}

void applyActionState(const QList<QWidget *> &widgets, const QString &state, bool on)
{
    applyTo(widgets, state, on);
}
