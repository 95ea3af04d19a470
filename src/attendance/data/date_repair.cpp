#include "attendance/data/date_repair.h"

#include "store/dataset.h"
#include "store/user_error.h"

namespace DateRepair {

int daysToShift(const QString &text)
{
    bool ok = false;
    const int days = text.trimmed().toInt(&ok);
    // A shift of more than a few years is no clock mistake: most likely a typing slip.
    if (!ok || days < -36500 || days > 36500)
        throw UserError(QStringLiteral("\"%1\" no es un número de días válido.").arg(text.trimmed()));
    return days;
}

int shift(const QSqlDatabase &db, const QList<int> &codes, int days)
{
    if (codes.isEmpty() || days == 0)
        return 0;
    constexpr int chunk = 500;
    Transaction transaction(db);
    int changed = 0;
    for (qsizetype start = 0; start < codes.size(); start += chunk) {
        const qsizetype end = std::min<qsizetype>(codes.size(), start + chunk);
        QString marks;
        QVariantMap params{{QStringLiteral("dias"), days}};
        for (qsizetype i = start; i < end; ++i) {
            const QString name = QStringLiteral("c%1").arg(i - start);
            marks += (i == start ? QStringLiteral(":") : QStringLiteral(", :")) + name;
            params.insert(name, codes.at(i));
        }
        // The parts are computed from the old date plus the shift before Fecha itself changes,
        // whatever order the server evaluates the assignments in.
        changed += Dataset::exec(db,
                                 QStringLiteral("UPDATE regingresos SET Anio = YEAR(Fecha + INTERVAL :dias DAY),"
                                                " Mes = MONTH(Fecha + INTERVAL :dias DAY), Dia = DAY(Fecha + INTERVAL :dias DAY),"
                                                " Fecha = Fecha + INTERVAL :dias DAY WHERE CODIGO IN (%1)")
                                     .arg(marks),
                                 params);
    }
    transaction.commit();
    return changed;
}

}
