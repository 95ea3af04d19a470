#pragma once
#include <QString>

// The clerk's choice of columns for clock files, kept between sessions in the plain text file
// `planilladefs` of the user's configuration folder: one "key=value" a line, s1 ... s5 the
// code, date, time, clock and event columns, su1/su2 "1" or "0" for the two "Usar" boxes.
struct ClockColumns {
    int code = 1;
    int date = 3;
    int time = 4;
    int clock = 0;
    int event = 2;
    bool useClock = true;
    bool useEvent = true;

    bool operator==(const ClockColumns &) const = default;
};

namespace ClockSettings {

// <configuration folder>/pagora/planilladefs.
QString defaultPath();

// The settings of the file; the defaults when it does not exist. A key that is missing or
// not a number reads as 0 (a box as unticked), as the file has always been read.
ClockColumns load(const QString &path);

// Writes the seven keys in their order, replacing the file. Throws UserError when it cannot.
void save(const QString &path, const ClockColumns &columns);

}
