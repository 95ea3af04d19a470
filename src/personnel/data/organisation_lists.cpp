/*
 * Describes the department and position lists as fixed table and column descriptors, and runs the
 * operations on them that bypass the shared datasets: reading entries in display order,
 * renumbering that order, and pointing employees at another entry. Each write asks its right
 * before touching the database and runs inside one transaction.
 */
#include "personnel/data/organisation_lists.h"

#include "store/dataset.h"
#include "store/datos1.h"
#include "store/user_error.h"

namespace OrganisationLists {

namespace {
// The personnel right, asked by moveEmployees for either list, because moving staff edits employee
// rows.
constexpr int rightPersonnel = 15;
}

const List &departments()
{
    // Built once on first call and returned by reference; the last value, 18, is the right that
    // guards changes to departments.
    static const List list{QStringLiteral("deptos"), QStringLiteral("DEPTOID"), QStringLiteral("Departamento"),
                           QStringLiteral("orden"), QStringLiteral("DEPTO"), 18};
    return list;
}

const List &positions()
{
    static const List list{QStringLiteral("pts"), QStringLiteral("PTOID"), QStringLiteral("Puesto"),
                           QStringLiteral("Orden"), QStringLiteral("PUESTO"), 3};
    return list;
}

QList<Entry> displayOrder(const QSqlDatabase &db, const List &list)
{
    // Names are fixed identifiers of this file, never user text.
    Dataset rows(db, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4, %2, %1")
                         .arg(list.key, list.name, list.table, list.order));
    rows.setReadOnly(true);
    rows.open();
    QList<Entry> entries;
    for (rows.first(); !rows.eof(); rows.next())
        entries << Entry{rows.value(0).toInt(), rows.value(1).toString()};
    return entries;
}

QString orderLineText(int id, const QString &name)
{
    // Pads to width 3 with '0' in base 10 and never cuts a wider number: 42 gives "042 - name",
    // 1234 gives "1234 - name".
    return QStringLiteral("%1 - %2").arg(id, 3, 10, QLatin1Char('0')).arg(name);
}

void writeOrder(TDatos1 &data, const List &list, const QList<int> &ids)
{
    // The right is asked before the transaction opens, so a refused user writes nothing.
    data.DetPermiso(list.right, true);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = :orden WHERE %3 = :id").arg(list.table, list.order, list.key);
    Transaction transaction(data.c());
    // Position in the list becomes the order value: ids {12, 5, 9} store 0 on 12, 1 on 5 and 2 on
    // 9.
    for (int i = 0; i < ids.size(); ++i)
        Dataset::exec(data.c(), sql, {{QStringLiteral("orden"), i}, {QStringLiteral("id"), ids[i]}});
    transaction.commit();
}

void moveEmployees(TDatos1 &data, const List &list, const QList<int> &codes, int target)
{
    // The right is checked before the empty test, so even an empty move is refused to a user
    // without it.
    data.DetPermiso(rightPersonnel, true);
    if (codes.isEmpty())
        return;
    const QVariant found = Dataset::scalar(
        data.c(), QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :id").arg(list.key, list.table), {{QStringLiteral("id"), target}});
    // A null result means no row has that key; the refusal comes before any employee is touched.
    if (found.isNull())
        throw UserError(unknownEntryRefusal(list));
    const QString sql = QStringLiteral("UPDATE pers SET %1 = :target WHERE CODEMP = :codemp").arg(list.employeeColumn);
    {
        Transaction transaction(data.c());
        for (int code : codes)
            Dataset::exec(data.c(), sql, {{QStringLiteral("target"), target}, {QStringLiteral("codemp"), code}});
        transaction.commit();
    }
    // Runs after the transaction's scope has closed, so listeners are told only once the commit is
    // done.
    data.notifyEmployeesChanged();
}

QString unknownEntryRefusal(const List &list)
{
    // The table name picks the wording; any list other than deptos gets the position message.
    return list.table == QLatin1String("deptos")
               ? QStringLiteral("El departamento seleccionado ya no existe ...")
               : QStringLiteral("El puesto seleccionado ya no existe ...");
}

}
