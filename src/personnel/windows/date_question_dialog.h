#pragma once
#include "app/kit/dialog_window.h"

#include <QDate>
#include <optional>

class QDateEdit;
class QLabel;

// "Seleccion de fecha": one date, asked with a prompt; "Aceptar" gives it, "Cancelar" none.
class DateQuestionDialog : public Tadibtns {
    Q_OBJECT
public:
    DateQuestionDialog(const QString &prompt, const QDate &start, QWidget *parent = nullptr);

    QDateEdit *dateEdit() const { return m_date; }
    QDate date() const;

    // Shows the dialog; the chosen date, or nothing when cancelled.
    static std::optional<QDate> ask(QWidget *parent, const QString &prompt, const QDate &start);

private:
    QDateEdit *m_date;
};
