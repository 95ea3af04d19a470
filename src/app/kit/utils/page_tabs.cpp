/*
 * Hides the tab bar and shows page 0; does nothing for null and leaves empty widgets alone.
 */
#include "app/kit/utils/page_tabs.h"

#include <QTabBar>
#include <QTabWidget>

void hidePageTabs(QTabWidget *pages)
{
    if (!pages)
        return;
    pages->tabBar()->hide();
    if (pages->count() > 0)
        pages->setCurrentIndex(0);
}
