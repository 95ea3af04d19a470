/*
 * Builds two demo time-clock exports from the demo company's employees and writes them into a
 * folder. A fixed-seed Dice drives every random choice, so the same employee list always yields
 * the same bytes. punchesOf draws one clock's punches at a time from that one shared Dice and
 * sorts them by time, and officesFile or warehouseFile renders them in that clock's format. build
 * pairs each rendering with its file name, and write saves both.
 */
#include "store/file_errors.h"
#include "store/clock_samples.h"

#include "store/user_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <random>

namespace ClockSamples {

namespace {

// One punch: when it happened, the worker's clock code, and the event, 1 for entry and 2 for exit.
struct Punch {
    QDateTime at;
    int code;
    int event;
};

// Punches cover every weekday from firstDay to lastDay, both included.
const QDate firstDay(2026, 11, 2);
const QDate lastDay(2026, 11, 20);
// A temporary worker who punches on the offices' clock but is not in the personnel file.
constexpr int unknownCode = 999;

// A deterministic random source; below(n) takes the engine's next output modulo n, giving 0 to n-1
// for a positive n.
class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}
    int below(int n) { return int(m_engine() % unsigned(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937 m_engine;
};

// Picks a whole minute offset between earliestMinutes and latestMinutes inclusive, then adds 0 to
// 59 seconds: with -25 and 0 there are 26 possible minutes, so an 08:00 entry lands between
// 07:35:00 and 08:00:59.
QTime jitter(Dice &dice, QTime scheduled, int earliestMinutes, int latestMinutes)
{
    const int minutes = earliestMinutes + dice.below(latestMinutes - earliestMinutes + 1);
    return scheduled.addSecs(minutes * 60 + dice.below(60));
}

// Each call consumes draws from the shared Dice in a fixed order (absence, lateness, minutes,
// seconds, missed exit), so drawing the warehouse before the offices, or adding a draw, changes
// both files.
QList<Punch> punchesOf(Dice &dice, int clock, const QList<DemoData::Employee> &employees)
{
    QList<Punch> punches;
    for (QDate day = firstDay; day <= lastDay; day = day.addDays(1)) {
        // dayOfWeek 6 and 7 are Saturday and Sunday, which have no punches.
        if (day.dayOfWeek() > 5)
            continue;
        for (const DemoData::Employee &e : employees) {
            // Only employees of this clock with a non-zero code who are still working and already
            // hired on that day punch.
            if (e.clock != clock || e.clockCode == 0 || !e.working || e.hireDate > day)
                continue;
            // About two in a hundred worker-days are absent, six in a hundred entries are 1 to 14
            // minutes late, and one in a hundred entries has no exit.
            if (dice.chance(2))
                continue;   // absent
            // Most arrive a little early; a few are late, up to a quarter of an hour.
            const QTime in = dice.chance(6) ? jitter(dice, e.entryTime, 1, 14)
                                            : jitter(dice, e.entryTime, clock == 1 ? -10 : -25, 0);
            punches.append({QDateTime(day, in), e.clockCode, 1});
            if (dice.chance(1))
                continue;   // forgot to punch out
            const QTime out = jitter(dice, e.exitTime, 0, clock == 1 ? 55 : 59);
            punches.append({QDateTime(day, out), e.clockCode, 2});
        }
        // The unknown worker punches only on the offices' clock, Monday to Wednesday within the
        // first seven days; the seconds vary with the day of the month.
        if (clock == 0 && day.dayOfWeek() <= 3 && day < firstDay.addDays(7)) {
            punches.append({QDateTime(day, QTime(7, 52, 10 + day.day())), unknownCode, 1});
            punches.append({QDateTime(day, QTime(17, 4, 30 + day.day())), unknownCode, 2});
        }
    }
    // Stable, so punches at the same instant keep the order they were drawn in.
    std::stable_sort(punches.begin(), punches.end(),
                     [](const Punch &a, const Punch &b) { return a.at < b.at; });
    return punches;
}

QByteArray officesFile(const QList<Punch> &punches)
{
    QByteArray out = "Reloj,Codigo,Evento,Fecha,Hora\r\n";
    for (const Punch &p : punches) {
        out += QStringLiteral("RELOJ01,%1,%2,%3,%4\r\n")
                   .arg(p.code)
                   .arg(p.event)
                   .arg(p.at.date().toString(QStringLiteral("dd/MM/yyyy")),
                        p.at.time().toString(QStringLiteral("HH:mm:ss")))
                   .toLatin1();
    }
    return out;
}

QByteArray warehouseFile(const QList<Punch> &punches)
{
    QByteArray out = "\"Reloj\";\"Codigo\";\"Evento\";\"Fecha\";\"Hora\"\r\n";
    for (const Punch &p : punches) {
        // The warehouse clock pads the code to six digits: code 42 is written "000042".
        out += QStringLiteral("\"RELOJ02\";\"%1\";\"%2\";\"%3\";\"%4\"\r\n")
                   .arg(p.code, 6, 10, QLatin1Char('0'))
                   .arg(p.event)
                   .arg(p.at.date().toString(QStringLiteral("dd/MM/yyyy")),
                        p.at.time().toString(QStringLiteral("HH:mm:ss")))
                   .toLatin1();
    }
    return out;
}

} // namespace

QList<File> build(const DemoData::Data &data)
{
    // The fixed seed makes every run produce the same two files.
    Dice dice(20261102u);
    const QList<Punch> offices = punchesOf(dice, 0, data.employees);
    const QList<Punch> warehouse = punchesOf(dice, 1, data.employees);
    return {{QStringLiteral("reloj_oficinas_2026-11.csv"), officesFile(offices)},
            {QStringLiteral("reloj_bodega_2026-11.csv"), warehouseFile(warehouse)}};
}

QStringList write(const QString &folder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw UserError(QStringLiteral("No se pudo crear la carpeta %1.").arg(QDir::toNativeSeparators(folder)));
    QStringList written;
    for (const File &file : build(DemoData::build())) {
        const QString path = dir.filePath(file.fileName);
        QFile out(path);
        // A short write counts as a failure too, reported with the path and the device's error
        // text.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file.content) != file.content.size())
            throw UserError(unwritableFileText(path), out.errorString());
        written.append(path);
    }
    return written;
}

}
