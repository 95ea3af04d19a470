/*
 * Provides a dialog shell with a client area that stretches above a fixed 41-pixel panel holding
 * Aceptar and Cancelar, which are wired to accept and reject. Derived dialogs put their controls
 * in clientArea(). Each time the dialog is shown, its controls are prepared and it moves to 15, 15
 * from the top left of its screen's available area.
 */
#include "personnel/button_dialog_frame.h"

#include "app/control_preparation.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

ButtonDialogFrame::ButtonDialogFrame(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_client = new QWidget(this);
    layout->addWidget(m_client, 1);

    paneldialogo1 = new QWidget(this);
    paneldialogo1->setObjectName(QStringLiteral("paneldialogo1"));
    paneldialogo1->setFixedHeight(41);
    auto *buttons = new QHBoxLayout(paneldialogo1);
    buttons->setContentsMargins(3, 3, 3, 3);
    buttons->setSpacing(3);
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), paneldialogo1);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), paneldialogo1);
    for (QPushButton *button : {btnAceptar, btnCancelar}) {
        button->setFixedSize(100, 35);
        // Neither button becomes the default when it takes focus, so Enter does not press it by
        // itself.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // The stretch after the buttons keeps them at the panel's left.
    buttons->addStretch();
    layout->addWidget(paneldialogo1);
    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void ButtonDialogFrame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    prepareControls(this);
    // Falls back to the primary screen while the dialog has none yet. With no screen at all, the
    // position stays as it is.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().topLeft() + QPoint(15, 15));
}
