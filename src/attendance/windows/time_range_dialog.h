#pragma once
#include "app/kit/dialog_window.h"

#include <QDate>
#include <QTime>

class QDateEdit;
class QTimeEdit;
class TBtnWin;

// "Selección de hora y fecha": a date and a time-of-day range, both times preset to 07:00:00,
// the date to today and focused. Its two buttons are drawn ones ("&Aceptar", "&Cancelar"),
// which take no focus: Enter accepts from any box, Esc cancels.
class TimeRangeDialog : public Tadibtns {
    Q_OBJECT
public:
    explicit TimeRangeDialog(QWidget *parent = nullptr);

    QTime from() const;
    QTime to() const;
    QDate date() const;

    QTimeEdit *fromBox() const { return m_from; }
    QTimeEdit *toBox() const { return m_to; }
    QDateEdit *dateBox() const { return m_date; }
    TBtnWin *acceptButton() const { return m_accept; }
    TBtnWin *cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTimeEdit *m_from = nullptr;
    QTimeEdit *m_to = nullptr;
    QDateEdit *m_date = nullptr;
    TBtnWin *m_accept = nullptr;
    TBtnWin *m_cancel = nullptr;
};
