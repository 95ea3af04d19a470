#pragma once
#include <QColor>
#include <QFrame>

// The fourteen preset colour pairs ("from" and "to") shared by the line panel and the gradient
// caption box: orange, yellow, green, sky blue, light sky blue, red, grey, light green, light
// grey, white, light blue, two button tones and teal.
enum class PresetPair {
    Naranja, Amarillo, Verde, Celeste, CelesteClaro, Rojo, Gris, VerdeClaro, GrisClaro, Blanco, AzulClaro,
    Boton1, Boton2, Turquesa
};
void presetColors(PresetPair preset, QColor *from, QColor *to);

// TLinPanel: a panel whose background is parallel lines `Grueso` pixels thick, `Distancia`
// pixels apart, alternating between a "from" colour (ColRojoDe, ColVerdeDe, ColAzulDe) and a
// "to" colour (ColRojoA, ColVerdeA, ColAzulA), swapped by Invertir. TipoLineado chooses
// vertical, horizontal, left or right diagonal, crossed or crossed diagonal lines. The about
// window's backdrop: horizontal lines 1 pixel apart, RGB(225,225,225) and white.
class TLinPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int ColRojoDe READ ColRojoDe WRITE setColRojoDe)
    Q_PROPERTY(int ColVerdeDe READ ColVerdeDe WRITE setColVerdeDe)
    Q_PROPERTY(int ColAzulDe READ ColAzulDe WRITE setColAzulDe)
    Q_PROPERTY(int ColRojoA READ ColRojoA WRITE setColRojoA)
    Q_PROPERTY(int ColVerdeA READ ColVerdeA WRITE setColVerdeA)
    Q_PROPERTY(int ColAzulA READ ColAzulA WRITE setColAzulA)
public:
    enum TipoLineado { tlVertical, tlHorizontal, tlDiagonalIzquierda, tlDiagonalDerecha, tlCruzado, tlCruzadoDiagonal };
    // Preset colour pairs (dlColor), in the order of PresetPair.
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
    // Sets both colours of a preset pair, and the panel's own colour (what shows behind
    // children that do not paint their background) to its "to" colour.
    void setDlColor(DlColor preset);
    void setColors(const QColor &from, const QColor &to);
    QColor colorFrom() const { return m_from; }
    QColor colorTo() const { return m_to; }

    int ColRojoDe() const { return m_from.red(); }
    int ColVerdeDe() const { return m_from.green(); }
    int ColAzulDe() const { return m_from.blue(); }
    int ColRojoA() const { return m_to.red(); }
    int ColVerdeA() const { return m_to.green(); }
    int ColAzulA() const { return m_to.blue(); }
    void setColRojoDe(int v);
    void setColVerdeDe(int v);
    void setColAzulDe(int v);
    void setColRojoA(int v);
    void setColVerdeA(int v);
    void setColAzulA(int v);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TipoLineado m_tipo = tlHorizontal;
    QColor m_from{225, 225, 225};
    QColor m_to{Qt::white};
};
