#include "app/kit/dialog_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kPanelHeight = 41;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 35;
} // namespace

Tadia::Tadia(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    QFont tahoma = font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    setFont(tahoma);
}

void Tadia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect();
    move(screen.topLeft() + QPoint(15, 15));
}

Tadibtns::Tadibtns(QWidget *parent) : Tadia(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    layout->addWidget(m_client, 1);

    paneldialogo1 = new QWidget(this);
    paneldialogo1->setObjectName(QStringLiteral("paneldialogo1"));
    paneldialogo1->setFixedHeight(kPanelHeight);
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
    buttons->addStretch(1);
    layout->addWidget(paneldialogo1);

    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}
