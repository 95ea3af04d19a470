#pragma once
#include "app/kit/dialog_window.h"

#include <QDate>

class QDateEdit;
class QLineEdit;

// "Configuracion": the account the bank debits and the payment date of the bank-transfer
// file ("Exportar a excel"). The date starts at today and has the focus when shown.
class Tfconfigtransferencia : public Tadibtns {
    Q_OBJECT
public:
    explicit Tfconfigtransferencia(QWidget *parent = nullptr);

    QString debitAccount() const;
    QDate payDate() const;
    QLineEdit *accountBox() const { return m_account; }
    QDateEdit *dateBox() const { return m_date; }

    // Refuses an empty "Cuenta a Debitar" and stays open on it.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_account = nullptr;
    QDateEdit *m_date = nullptr;
};
