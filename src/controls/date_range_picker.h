#pragma once
#include <QDate>
#include <QFrame>

class QDateEdit;
class QLabel;
class QPushButton;
class QTimer;

// TSelFechaIniFin: a first and a last date side by side (or one above the other) that reports
// the range to its window through OnSelFecha: once when the control has finished loading, then
// 350 ms after the last change of either date (several changes typed in a row report once), or,
// with UtilizaBoton, only when "Buscar" is pressed. Both dates start as today.
//
//   auto *range = new TSelFechaIniFin(this);
//   connect(range, &TSelFechaIniFin::OnSelFecha, this, [this](QDate pfe, QDate ufe) { reload(pfe, ufe); });
//
// The control lays out its parts itself at fixed places; unless it is aligned (placed in a
// layout, setAligned(true)) it also takes its fixed size: 400 × 35 horizontal (450 with the
// button), 185 × 60 vertical (260 with the button).
class TSelFechaIniFin : public QFrame {
    Q_OBJECT
    Q_PROPERTY(bool UtilizaBoton READ UtilizaBoton WRITE setUtilizaBoton)
    Q_PROPERTY(tOrientacion Orientacion READ Orientacion WRITE setOrientacion)
public:
    enum tOrientacion { toHorizontal, toVertical };
    Q_ENUM(tOrientacion)

    explicit TSelFechaIniFin(QWidget *parent = nullptr);

    bool UtilizaBoton() const { return m_utilizaBoton; }
    // On: creates "Buscar" and reports only on it; off: destroys it.
    void setUtilizaBoton(bool on);
    tOrientacion Orientacion() const { return m_orientacion; }
    void setOrientacion(tOrientacion orientacion);
    bool isAligned() const { return m_aligned; }
    void setAligned(bool aligned);

    // Sets both dates; a date set here is not reported (the caller knows it).
    void EstablecerFecha(const QDate &pfe, const QDate &ufe);
    QDate fechaInicial() const;
    QDate fechaFinal() const;

    // The end of loading: reports the dates once. Runs by itself at the first turn of the event
    // loop after creation, once the window has connected OnSelFecha; later calls do nothing.
    void loaded();
    bool isLoaded() const { return FBCargado; }

    QLabel *FLabel1;
    QDateEdit *Ffechaini;
    QLabel *FLabel2;
    QDateEdit *Ffechafin;
    QPushButton *FButton = nullptr;   // only with UtilizaBoton
    QTimer *Ftimer1;

    QSize sizeHint() const override { return minimumSize(); }

signals:
    void OnSelFecha(const QDate &pfe, const QDate &ufe);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void dateChanged();
    void report();
    void placeParts();

    bool m_utilizaBoton = false;
    tOrientacion m_orientacion = toHorizontal;
    bool m_aligned = false;
    bool FBCargado = false;
    bool m_placing = false;
};
