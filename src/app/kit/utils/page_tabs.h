#pragma once

class QTabWidget;

// For wizard-like windows: hides the page tabs and shows the first page; the window moves
// between pages by code.
void hidePageTabs(QTabWidget *pages);
