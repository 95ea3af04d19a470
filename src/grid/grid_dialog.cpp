/*
 * Builds the shared frame of the grid's layout dialogs. It is a fixed-size window parented to its
 * grid, with OK wired to accept and Cancel to reject, and it is centred on the primary screen each
 * time it is shown.
 */
#include "grid/grid_dialogs.h"

#include "grid/dbgrid7.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

GridDialog::GridDialog(TcustomDBGrid7 *grid, const QString &caption, int width, int cancelLeft)
    : QDialog(grid), FlFilterBar(grid)
{
    setWindowTitle(caption);
    setFixedSize(width, 434);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FBtnOk = new QPushButton(QStringLiteral("Aceptar"), this);
    // OK sits 85 pixels left of Cancel, which is a 75-wide button plus a 10-pixel gap: with
    // cancelLeft 300, OK spans 215 to 290.
    FBtnOk->setGeometry(cancelLeft - 85, 370, 75, 25);
    FBtnOk->setDefault(true);
    FBtnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    FBtnCancel->setGeometry(cancelLeft, 370, 75, 25);
    connect(FBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void GridDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
