#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;

// tFrmMsgListaMeses: picks months of the year. The result text lists the ticked months' numbers, each followed
// by ", ", trimmed: "1, 3," for January and March, "12," for December alone, empty for none.
// Readers split it at the commas.
class tFrmMsgListaMeses : public QDialog {
    Q_OBJECT
public:
    explicit tFrmMsgListaMeses(QWidget *parent = nullptr);
    QListWidget *fLista;
    QPushButton *btnok;
    QPushButton *btncancel;
    QString fmeses;

    // Ticks the months a result text lists ("1, 3,"); numbers outside 1..12 are passed over.
    void setMonths(const QString &months);

    // Runs the dialog with the months *months lists already ticked; true on "Aceptar", with the
    // result text in *months.
    static bool pick(QString *months, QWidget *parent = nullptr);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
};
