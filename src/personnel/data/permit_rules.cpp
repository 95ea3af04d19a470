/*
 * Holds the rules attached to the shared permits dataset QPermi and the helpers they use. install
 * hooks handlers onto QPermi once: a right check before insert, edit and delete, defaults for a
 * new record, a calculated pay label, and the derivation of date parts, pay switch and authoriser
 * casing before each post. loadPermits reopens QPermi for one employee and a day range expressed
 * through dayNumber.
 */
#include "personnel/data/permit_rules.h"

#include "store/datos1.h"

namespace {

constexpr int rightPersonnel = 15;
// Dynamic property set on QPermi when install first runs, so a later call returns early instead of
// adding every handler again.
const char *const installedMark = "pagoraPermitRules";

} // namespace

namespace PermitRules {

int dayNumber(const QDate &date)
{
    // Digits fall as year, month, day, so integer comparison follows calendar order; an invalid
    // date gives 0, below every valid day.
    return date.isValid() ? date.year() * 10000 + date.month() * 100 + date.day() : 0;
}

QVariant withPay(const QString &kind)
{
    // Trimmed and upper-cased, so " g " counts as "G".
    const QString k = kind.trimmed().toUpper();
    if (k.isEmpty())
        return QVariant();
    // Any other non-empty kind gives 0.
    return k == QLatin1String("G") ? 1 : 0;
}

void loadPermits(TDatos1 &data, int codemp, const QDate &from, const QDate &to)
{
    Dataset &permits = data.QPermi;
    // A permit being typed is saved first (or the reload stops with the refusal).
    if (permits.isOpen())
        permits.checkBrowseMode();
    permits.close();
    // Parameters are set between close and open, so the reopened query uses the new employee and
    // range.
    permits.setParams({{QStringLiteral("codpersonal"), codemp},
                       {QStringLiteral("fe1"), dayNumber(from)},
                       {QStringLiteral("fe2"), dayNumber(to)}});
    permits.open();
}

void install(TDatos1 &data)
{
    Dataset &permits = data.QPermi;
    if (permits.property(installedMark).toBool())
        return;
    permits.setProperty(installedMark, true);

    // Each change event gets its own handler asking right 15, so a refusal stops the insert, edit
    // or delete before it starts.
    for (Dataset::Event e : {Dataset::BeforeInsert, Dataset::BeforeEdit, Dataset::BeforeDelete})
        permits.on(e, [&data](Dataset &) { data.DetPermiso(rightPersonnel, true); });

    permits.on(Dataset::NewRecord, [&data](Dataset &ds) {
        const QDate today = QDate::currentDate();
        // The date is stored as the start of today, while year, month and day are also filled from
        // today.
        ds.setValue(QStringLiteral("Fecha"), today.startOfDay());
        ds.setValue(QStringLiteral("GoceDeSalario"), 1);
        ds.setValue(QStringLiteral("Anio"), today.year());
        ds.setValue(QStringLiteral("Mes"), today.month());
        ds.setValue(QStringLiteral("Dia"), today.day());
        Dataset &pers = data.Pers;
        // CodPersonal is copied only when Pers is open and has a current row; otherwise it is left
        // unset.
        if (pers.isOpen() && !pers.isEmpty())
            ds.setValue(QStringLiteral("CodPersonal"), pers.value(QStringLiteral("CODEMP")));
        ds.setValue(QStringLiteral("Categoria"), 0);
        ds.setValue(QStringLiteral("Tipo"), QStringLiteral("G"));
    });

    // As the save will store it: the kind being chosen decides, before the row is saved.
    permits.on(Dataset::CalcFields, [](Dataset &ds) {
        // A recognised kind decides; with no kind, the stored switch is shown; a null switch
        // leaves cGoce empty.
        QVariant pay = withPay(ds.field(QStringLiteral("Tipo")).asString());
        if (!pay.isValid())
            pay = ds.field(QStringLiteral("GoceDeSalario")).value();
        ds.setValue(QStringLiteral("cGoce"), pay.isNull() ? QVariant() : QVariant(pay.toInt() == 1 ? QStringLiteral("Sí") : QStringLiteral("No")));
    });

    permits.on(Dataset::BeforePost, [](Dataset &ds) {
        // An empty or invalid date yields an invalid QDate, which the loop below turns into empty
        // parts.
        const QDate day = ds.field(QStringLiteral("Fecha")).asDate();
        // A permit without a date keeps its year, month and day empty.
        for (const auto &[field, part] : {std::pair{"Anio", day.year()}, {"Mes", day.month()}, {"Dia", day.day()}})
            ds.setValue(QLatin1String(field), day.isValid() ? QVariant(part) : QVariant());
        // The kind says whether the day is paid: the clerk picks the kind, not the switch.
        if (const QVariant pay = withPay(ds.field(QStringLiteral("Tipo")).asString()); pay.isValid())
            ds.setValue(QStringLiteral("GoceDeSalario"), pay);
        const Field authoriser = ds.field(QStringLiteral("AutorizadoPor"));
        // A null authoriser stays null instead of becoming an empty string.
        if (!authoriser.isNull())
            ds.setValue(QStringLiteral("AutorizadoPor"), authoriser.asString().toUpper());
    });
}

}
