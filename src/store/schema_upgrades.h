#pragma once
#include <QList>
#include <QString>

// One numbered upgrade of a company database: it runs at most once per database, and the
// database records its number in table actualizaciones.
struct SchemaUpgrade {
    int number;
    QString label;   // shown while it runs, followed by " ... " and the number
    QString script;  // statements separated by ';' (trigger bodies may hold their own)
};

namespace SchemaUpgrades {

// The script upgrades of the older releases, in the order they run: 1-6, 10, 12-16.
const QList<SchemaUpgrade> &legacyScripts();

// Upgrade 17: a single statement sent on the upgrade's private connection; its failure is silent.
const SchemaUpgrade &historicState();

// Our own upgrades after 17, in the order they run (numbers 18, 19, ...). New schema changes
// are appended here, never inserted: a number, once shipped, keeps its meaning.
const QList<SchemaUpgrade> &ownScripts();

}
