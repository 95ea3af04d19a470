#pragma once
#include <QString>

// The English tool tips of report preview toolbars, shown in Spanish ("Print" becomes
// "Imprimir"); exact, case-sensitive match; any other text comes back unchanged.
QString translateHint(const QString &hint);

// Application-wide hint settings of the main window's first show: Arial 10 tool tips that
// appear at once, every tool tip passed through translateHint(). Safe to call more than once.
void installHintSettings();
