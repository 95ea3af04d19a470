/*
 * Loads demo clock punches into one company. It opens its own connection, gives one former
 * employee the clock code of a working one, and then runs each generated sample clock file through
 * ClockImport with the fixed load date. The result is the number of rows inserted.
 */
#include "attendance/data/attendance_demo.h"

#include "attendance/data/clock_import.h"
#include "store/clock_samples.h"
#include "store/demo_data.h"
#include "store/scoped_connection.h"

#include <QSqlQuery>

namespace AttendanceDemo {

int fillCompany(const ConnectionSettings &company, const Progress &progress)
{
    ScopedConnection c(company, QStringLiteral("attendance_demo"));
    // The first former employee takes the code of the first working one with a code.
    QSqlQuery shared(c.db());
    // MySQL does not allow the updated table in a direct subquery, so the extra derived table w is
    // needed. If no working employee has a non-zero code, the subquery yields NULL.
    shared.exec(QStringLiteral("UPDATE pers SET codmarcaje = (SELECT codmarcaje FROM (SELECT codmarcaje FROM pers"
                               " WHERE Laborando = 1 AND codmarcaje <> 0 ORDER BY CODEMP LIMIT 1) w)"
                               " WHERE Laborando = 0 ORDER BY CODEMP LIMIT 1"));
    int stored = 0;
    for (const ClockSamples::File &file : ClockSamples::build(DemoData::build())) {
        reportProgress(progress, QStringLiteral("Cargando las marcas del reloj %1 ...").arg(file.fileName));
        ClockImport import(c.db(), ClockColumns{});
        import.setLoadDate(loadDate);
        import.run(ClockFile::parse(ClockFile::normalise(QString::fromLatin1(file.content))));
        // Only inserted punches are counted; rows the import skips or rejects are not.
        stored += import.counts().inserted;
    }
    return stored;
}

}
