/*
 * A modal form that asks for the account to debit and the payment date of the bank-transfer file.
 * Accept checks the account before closing, and each time the form is shown the date goes back to
 * today and takes the focus.
 */
#include "payroll/windows/bank_transfer_dialog.h"

#include "controls/messages.h"
#include "payroll/data/payroll_texts.h"
#include "store/user_error.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

Tfconfigtransferencia::Tfconfigtransferencia(QWidget *parent) : Tadibtns(parent)
{
    setWindowTitle(QStringLiteral("Configuracion"));
    setObjectName(QStringLiteral("fconfigtransferencia"));
    auto *form = new QFormLayout(clientArea());
    m_account = new QLineEdit;
    m_account->setObjectName(QStringLiteral("edCuentaDebitar"));
    m_account->setMinimumWidth(200);
    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("deFechaPago"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    form->addRow(QStringLiteral("Cuenta a Debitar"), m_account);
    form->addRow(QStringLiteral("Fecha de Pago"), m_date);
}

QString Tfconfigtransferencia::debitAccount() const
{
    return m_account->text();
}

QDate Tfconfigtransferencia::payDate() const
{
    return m_date->date();
}

// The check runs through Messages::guard. When it refuses, the dialog stays open and the focus
// returns to the account box instead of the dialog closing.
void Tfconfigtransferencia::accept()
{
    const bool given = Messages::guard(
        [this] {
            if (m_account->text().trimmed().isEmpty())
                throw UserError(PayrollTexts::noDebitAccount);
        },
        this);
    if (!given) {
        m_account->setFocus();
        return;
    }
    Tadibtns::accept();
}

void Tfconfigtransferencia::showEvent(QShowEvent *event)
{
    Tadibtns::showEvent(event);
    // The date is set on every show, so a dialog that is shown again forgets a date picked
    // earlier.
    m_date->setDate(QDate::currentDate());
    m_date->setFocus();
}
