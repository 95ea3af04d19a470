#pragma once
#include <QDialog>
#include <QHash>
#include <QString>

class Dataset;
class PayrollData;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// "Recibos de Planilla": the modal editor of the current line of DPla. Every input of the line
// is an edit box bound to DPla; the computed values (ordinary and overtime pay, totals, the
// labour quota, the net) are DPla's calculated fields and follow each keystroke.
//
//   if (Tfrecibo::editCurrentLine(Payroll(), this)) ...   // saved (or nothing pending)
//
// Enter anywhere (or "Guardar") closes with OK and saves a pending edit; a failed save shows
// "ERROR: " and the message and keeps the window open, still editing. Escape, "Cancelar" or
// the window's close box cancel a pending edit. "<=== Quitar" clears the line's movement
// (Altas, FechaAltas) and saves at once.
class Tfrecibo : public QDialog {
    Q_OBJECT
public:
    explicit Tfrecibo(PayrollData &payroll, QWidget *parent = nullptr);
    ~Tfrecibo() override;

    // Shows the window on the current line of DPla, modal, and discards it afterwards.
    // True when it closed with OK.
    static bool editCurrentLine(PayrollData &payroll, QWidget *parent = nullptr);
    // The same on one line of the loaded payroll: moves DPla to it (refusing a line that is not
    // listed), shows the window, then re-reads the lines and the quota totals and comes back
    // to the same line, as "Agregar recibo individual" and the lines grid need.
    static bool editLine(PayrollData &payroll, int detplaid, QWidget *parent = nullptr);

    // The status line under the fields, for tests and the blink.
    QLabel *statusLabel() const { return m_status; }
    // The box of an input field or the display of a computed value, by field name.
    QLineEdit *box(const QString &fieldName) const { return m_boxes.value(fieldName.toLower()); }
    QPushButton *quitarButton() const { return m_quitar; }
    QPushButton *guardarButton() const { return m_guardar; }
    QPushButton *cancelarButton() const { return m_cancelar; }
    // True while the status line shows its highlight (the blink's "on" half).
    bool isBlinkOn() const { return m_blinkOn; }

    // "<=== Quitar": edits the line, empties Altas and FechaAltas and saves (errors shown).
    void pQuitarAlta();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildIdentity();
    QWidget *buildPay();
    QWidget *buildEarnings();
    QWidget *buildDeductions();
    QWidget *buildPercentages();
    QWidget *buildMovement();
    QWidget *buildBottom();
    QLineEdit *inputBox(const QString &field);
    QLineEdit *computedBox(const QString &field, bool total = false);
    QLineEdit *displayBox(const QString &field);
    void watchKeys(QWidget *root);
    void updateStatus();
    void updateComputed();
    void blink();

    PayrollData &m_payroll;
    Dataset &m_line;
    QHash<QString, QLineEdit *> m_boxes;      // by lower-case field name
    QStringList m_computed;                   // computed fields shown, as named in DPla
    QStringList m_shownOnly;                  // read-only values of the line (code, names)
    QLabel *m_status = nullptr;
    QLineEdit *m_net = nullptr;
    QPushButton *m_quitar = nullptr;
    QPushButton *m_guardar = nullptr;
    QPushButton *m_cancelar = nullptr;
    QTimer *m_blinkTimer = nullptr;
    bool m_blinkOn = false;
};
