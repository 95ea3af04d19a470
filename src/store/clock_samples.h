#pragma once
#include "store/demo_data.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Time-clock export files for the demo company: three weeks of punches of the people who have a
// clock code, as the two clocks of the company export them. The offices' clock writes plain
// comma-separated fields; the warehouse clock writes quoted fields separated by ";" and pads
// the worker code with zeros. Both begin with a header line; the columns are clock, worker
// code, event (1 entry, 2 exit), date (dd/MM/yyyy) and time (HH:mm:ss).
namespace ClockSamples {

struct File {
    QString fileName;
    QByteArray content;
};

QList<File> build(const DemoData::Data &data);

// Writes the files into the folder (created if missing); throws UserError when it cannot.
QStringList write(const QString &folder);

}
