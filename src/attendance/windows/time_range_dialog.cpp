#include "attendance/windows/time_range_dialog.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>
#include <QTimeEdit>

TimeRangeDialog::TimeRangeDialog(QWidget *parent) : Tadibtns(parent)
{
    setWindowTitle(QStringLiteral("Selección de hora y fecha"));
    auto *form = new QFormLayout(clientArea());
    m_from = new QTimeEdit(QTime(7, 0));
    m_to = new QTimeEdit(QTime(7, 0));
    for (QTimeEdit *box : {m_from, m_to})
        box->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_date = new QDateEdit(QDate::currentDate());
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    form->addRow(QStringLiteral("Hora de:"), m_from);
    form->addRow(QStringLiteral("Hora a:"), m_to);
    form->addRow(QStringLiteral("Fecha:"), m_date);
    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    m_date->setFocus();
}

QTime TimeRangeDialog::from() const { return m_from->time(); }
QTime TimeRangeDialog::to() const { return m_to->time(); }
QDate TimeRangeDialog::date() const { return m_date->date(); }
