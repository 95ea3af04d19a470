#pragma once
#include "store/dataset.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>

class TcustomDBGrid7;

// Datasets over literal SELECT ... UNION ALL queries on the test server: no tables needed.
namespace GridTest {

// One connection to the test server for the whole test program.
QSqlDatabase db();

// An open dataset over the SQL; text filters ignore case, as most of the program's lists do.
std::unique_ptr<Dataset> openDataset(const QString &sql);

// Five employees: id, nombres, depto, sordi (DECIMAL), sextra (DECIMAL, one NULL),
// fecha (DATE, one NULL).
std::unique_ptr<Dataset> people();

// The ids of the visible rows, in order.
QList<int> visibleIds(const Dataset &dataset);

// Types text into a filter box key by key, as the user does (each key release filters).
void typeInto(QWidget *box, const QString &text);

// The grid shown offscreen at a usual size, its columns id, nombres, depto, sordi, sextra.
void showPeopleGrid(TcustomDBGrid7 &grid, Dataset &dataset);

}

#include <QApplication>
#include <QTimer>
#include <functional>

namespace GridTest {

// Runs `action` on the next modal dialog of type T as soon as it shows (then the action
// closes it with accept() or reject()).
template <typename T>
void onNextDialog(std::function<void(T *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

}
