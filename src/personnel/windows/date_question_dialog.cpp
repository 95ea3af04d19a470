/*
 * Builds a modal date prompt on the Tadibtns button frame. A label and a calendar-popup date field
 * in dd/MM/yyyy go into its client area, and ask() runs it and returns the date only when the
 * dialog was accepted.
 */
#include "personnel/windows/date_question_dialog.h"

#include <QDateEdit>
#include <QLabel>
#include <QVBoxLayout>

DateQuestionDialog::DateQuestionDialog(const QString &prompt, const QDate &start, QWidget *parent) : Tadibtns(parent)
{
    setObjectName(QStringLiteral("fselfecha"));
    setWindowTitle(QStringLiteral("Seleccion de fecha"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(new QLabel(prompt, clientArea()));
    m_date = new QDateEdit(start, clientArea());
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    layout->addWidget(m_date);
}

QDate DateQuestionDialog::date() const
{
    return m_date->date();
}

std::optional<QDate> DateQuestionDialog::ask(QWidget *parent, const QString &prompt, const QDate &start)
{
    DateQuestionDialog dialog(prompt, start, parent);
    // Any result other than Accepted counts as cancelled, closing the window included.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.date();
}
