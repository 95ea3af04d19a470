/*
 * Builds a form in the Tadibtns client area with two time edits and a date edit. The template's
 * btnAceptar and btnCancelar are then replaced by drawn TBtnWin buttons inserted at the front of
 * paneldialogo1's horizontal layout. Because the drawn buttons take no focus, keyPressEvent
 * accepts on Enter itself. Callers read from(), to() and date() once the dialog closes.
 */
#include "attendance/windows/time_range_dialog.h"

#include "controls/drawn_button.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimeEdit>

TimeRangeDialog::TimeRangeDialog(QWidget *parent) : Tadibtns(parent)
{
    setWindowTitle(QStringLiteral("Selección de hora y fecha"));
    auto *form = new QFormLayout(clientArea());
    m_from = new QTimeEdit(QTime(7, 0));
    // Both times start at 07:00, and nothing here requires "to" to be later than "from".
    m_to = new QTimeEdit(QTime(7, 0));
    for (QTimeEdit *box : {m_from, m_to})
        box->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_date = new QDateEdit(QDate::currentDate());
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    form->addRow(QStringLiteral("Hora de:"), m_from);
    form->addRow(QStringLiteral("Hora a:"), m_to);
    form->addRow(QStringLiteral("Fecha:"), m_date);

    // The drawn buttons stand where the template's push buttons were.
    auto *buttons = qobject_cast<QHBoxLayout *>(paneldialogo1->layout());
    // Each drawn button copies the size of btnAceptar, so it fills the same space, and is inserted
    // at the given position in the button row.
    auto drawn = [&](const QString &caption, const char *name, int at) {
        auto *button = new TBtnWin(caption, paneldialogo1);
        button->setObjectName(QLatin1String(name));
        button->setColorNormal(TBtnWin::tGris);
        button->setColorSel(TBtnWin::tAzul);
        button->setFixedSize(btnAceptar->size());
        buttons->insertWidget(at, button);
        return button;
    };
    m_accept = drawn(QStringLiteral("&Aceptar"), "btnwAceptar", 0);
    m_cancel = drawn(QStringLiteral("&Cancelar"), "btnwCancelar", 1);
    // The template buttons are hidden, not deleted; they stay as children of the panel.
    btnAceptar->hide();
    btnCancelar->hide();
    connect(m_accept, &TBtnWin::OnClick, this, &QDialog::accept);
    connect(m_cancel, &TBtnWin::OnClick, this, &QDialog::reject);
    m_date->setFocus();
}

void TimeRangeDialog::keyPressEvent(QKeyEvent *event)
{
    // The hidden push buttons no longer answer Enter for the dialog.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            accept();
            return;
        }
    }
    // Every other key, Esc included, goes to the base dialog's handling.
    Tadibtns::keyPressEvent(event);
}

QTime TimeRangeDialog::from() const { return m_from->time(); }
QTime TimeRangeDialog::to() const { return m_to->time(); }
QDate TimeRangeDialog::date() const { return m_date->date(); }
