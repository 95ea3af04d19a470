/*
 * Provides the program's dialog bases and the placement they share. Tadia fixes the border and the
 * font and calls centreOnOwner each time it is shown. Tadibtns stacks a client area over a bottom
 * panel whose two buttons accept or reject.
 */
#include "app/kit/dialog_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kPanelHeight = 41;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 35;
} // namespace

void centreOnOwner(QWidget *dialog)
{
    // The owner is the top window of the parent, or the active window when there is no parent. If
    // that is the dialog itself or a hidden window, the screen's centre is used instead.
    QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : QApplication::activeWindow();
    if (owner == dialog || (owner && !owner->isVisible()))
        owner = nullptr;
    const QScreen *screen = owner && owner->screen() ? owner->screen() : dialog->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const QPoint middle = owner ? owner->frameGeometry().center() : room.center();
    // Before the first show the frame may not be counted yet, so the larger of the frame size and
    // the widget size is used.
    const QSize size = dialog->frameGeometry().size().expandedTo(dialog->size());
    QPoint topLeft = middle - QPoint(size.width() / 2, size.height() / 2);
    if (room.isValid()) {
        // qMax keeps the upper bound at or above the lower one, so a dialog larger than the screen
        // is pinned to the left or top edge. For example, with screen x 0..1919, width 400 and
        // middle 1900, topLeft 1700 is bounded to 1919 - 400 + 1 = 1520.
        topLeft.setX(qBound(room.left(), topLeft.x(), qMax(room.left(), room.right() - size.width() + 1)));
        topLeft.setY(qBound(room.top(), topLeft.y(), qMax(room.top(), room.bottom() - size.height() + 1)));
    }
    dialog->move(topLeft);
}

Tadia::Tadia(QWidget *parent) : QDialog(parent)
{
    // Fixed size, with only a caption and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    QFont tahoma = font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    setFont(tahoma);
}

void Tadia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnOwner(this);
}

Tadibtns::Tadibtns(QWidget *parent) : Tadia(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    // Stretch 1 gives the client area all the height the button panel leaves.
    layout->addWidget(m_client, 1);

    paneldialogo1 = new QWidget(this);
    paneldialogo1->setObjectName(QStringLiteral("paneldialogo1"));
    // 41 is a 35-pixel button plus the 3-pixel top and bottom margins.
    paneldialogo1->setFixedHeight(kPanelHeight);
    // A plain QWidget paints its style-sheet background only with this attribute set.
    paneldialogo1->setAttribute(Qt::WA_StyledBackground);
    paneldialogo1->setStyleSheet(QStringLiteral(
        "QWidget#paneldialogo1 { background: #e9ebee; border-top: 1px solid #c3c7cd; }"));
    auto *buttons = new QHBoxLayout(paneldialogo1);
    buttons->setContentsMargins(3, 3, 3, 3);
    buttons->setSpacing(4);
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), paneldialogo1);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), paneldialogo1);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *button : {btnAceptar, btnCancelar}) {
        button->setFixedSize(kButtonWidth, kButtonHeight);
        buttons->addWidget(button);
    }
    // The stretch after the buttons keeps them at the left.
    buttons->addStretch(1);
    layout->addWidget(paneldialogo1);

    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}
