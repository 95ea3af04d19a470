#pragma once
#include <QColor>
#include <QFrame>

// A panel whose background is parallel lines alternating between two colours ("from" and
// "to"), used as the about window's backdrop.
class TLinPanel : public QFrame {
    Q_OBJECT
public:
    enum TipoLineado { tlVertical, tlHorizontal, tlDiagonalIzquierda, tlDiagonalDerecha, tlCruzado, tlCruzadoDiagonal };
    // Preset colour pairs.
    enum DlColor {
        dlNaranja, dlAmarillo, dlVerde, dlCeleste, dlCelesteClaro, dlRojo, dlGris, dlVerdeClaro,
        dlGrisClaro, dlBlanco, dlAzulClaro, dlBoton1, dlBoton2, dlTurquesa
    };

    explicit TLinPanel(QWidget *parent = nullptr);

    int Distancia = 1;   // pixels from one line to the next
    int Grueso = 1;      // line thickness
    bool Invertir = false;
    TipoLineado tipoLineado() const { return m_tipo; }
    void setTipoLineado(TipoLineado tipo);
    // Sets both colours of a preset pair.
    void setDlColor(DlColor preset);
    void setColors(const QColor &from, const QColor &to);
    QColor colorFrom() const { return m_from; }
    QColor colorTo() const { return m_to; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TipoLineado m_tipo = tlHorizontal;
    QColor m_from{225, 225, 225};
    QColor m_to{Qt::white};
};
