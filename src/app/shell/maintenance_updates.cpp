/*
 * Carries out two maintenance repairs on the company database: retyping one of six fixed columns
 * to DOUBLE with default 0, and numbering the folio of working employees. The column change looks
 * the table and column up by button number, builds one ALTER TABLE statement, runs it through
 * Dataset and then drops Dataset's schema cache. Folio numbering edits and posts each row of an
 * open dataset over pers, reporting progress through optional callbacks.
 */
#include "app/shell/maintenance_updates.h"

#include "store/dataset.h"
#include "store/user_error.h"

namespace MaintenanceUpdates {

const QList<ColumnChange> &columnChanges()
{
    // Built once on first call; button n maps to index n-1.
    static const QList<ColumnChange> changes = {
        {QStringLiteral("pla"), QStringLiteral("diasbase")},
        {QStringLiteral("pla"), QStringLiteral("horasbase")},
        {QStringLiteral("pers"), QStringLiteral("pertrab")},
        {QStringLiteral("pers"), QStringLiteral("perbase")},
        {QStringLiteral("detpla"), QStringLiteral("pertrab")},
        {QStringLiteral("detpla"), QStringLiteral("perbase")},
    };
    return changes;
}

QString columnChangeStatement(const ColumnChange &change)
{
    // Names come from the fixed list above, never from input.
    return QStringLiteral("ALTER TABLE %1 MODIFY COLUMN %2 DOUBLE DEFAULT 0").arg(change.table, change.column);
}

void changeColumnToDouble(const QSqlDatabase &db, int button)
{
    // Button numbers are 1-based, so 0, negatives and anything above 6 are rejected before at() is
    // reached; button 3 gives index 2, pers.pertrab.
    if (button < 1 || button > columnChanges().size())
        throw UserError(QStringLiteral("Actualización desconocida ..."));
    Dataset::exec(db, columnChangeStatement(columnChanges().at(button - 1)));
    // Datasets must learn the new column type.
    Dataset::clearSchemaCache();
}

int numberFolios(const QSqlDatabase &db, const std::function<void(int)> &started,
                 const std::function<void()> &advanced)
{
    // Ordering by CODEMP after nombres gives employees with the same name a fixed order.
    Dataset active(db, QStringLiteral("SELECT CODEMP, nombres, folio FROM pers WHERE Laborando = 1 "
                                      "ORDER BY nombres, CODEMP"));
    active.setUpdateTable(QStringLiteral("pers"), {QStringLiteral("CODEMP")});
    active.setRefreshAfterPost(false);
    active.open();
    if (started)
        started(active.recordCount());
    // With no active employees the loop never runs, advanced is never called and 0 is returned.
    int folio = 0;
    for (active.first(); !active.eof(); active.next()) {
        active.edit();
        // Pre-increment, so the first row gets folio 1.
        active.setValue(QStringLiteral("folio"), ++folio);
        active.post();
        if (advanced)
            advanced();
    }
    return folio;
}

}
