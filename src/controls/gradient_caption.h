#pragma once
#include "controls/lin_panel.h"

#include <QColor>
#include <QWidget>

class QTimer;

// TRBoton: a caption box filled with a vertical gradient from a "from" colour (ColRojoDe,
// ColVerdeDe, ColAzulDe) to a "to" colour (ColRojoA, ColVerdeA, ColAzulA), swapped by
// Invertido, or a preset pair (drColor, the presets of TLinPanel). Its text turns SelFontColor
// while the mouse is over it, blinks every Intermitencia milliseconds (0: steady) and a click
// on it emits clicked(). The about window's title box.
class TRBoton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(int Intermitencia READ Intermitencia WRITE setIntermitencia)
    Q_PROPERTY(bool Invertido READ Invertido WRITE setInvertido)
    Q_PROPERTY(QColor SelFontColor READ SelFontColor WRITE setSelFontColor)
    Q_PROPERTY(int ColRojoDe READ ColRojoDe WRITE setColRojoDe)
    Q_PROPERTY(int ColVerdeDe READ ColVerdeDe WRITE setColVerdeDe)
    Q_PROPERTY(int ColAzulDe READ ColAzulDe WRITE setColAzulDe)
    Q_PROPERTY(int ColRojoA READ ColRojoA WRITE setColRojoA)
    Q_PROPERTY(int ColVerdeA READ ColVerdeA WRITE setColVerdeA)
    Q_PROPERTY(int ColAzulA READ ColAzulA WRITE setColAzulA)
public:
    explicit TRBoton(const QString &caption = QString(), QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int Intermitencia() const { return m_interval; }
    void setIntermitencia(int milliseconds);
    bool Invertido() const { return m_invertido; }
    void setInvertido(bool on);
    QColor SelFontColor() const { return m_selFont; }
    void setSelFontColor(const QColor &color);
    void setDrColor(PresetPair preset);
    void setColors(const QColor &from, const QColor &to);
    QColor colorFrom() const { return m_from; }
    QColor colorTo() const { return m_to; }

    int ColRojoDe() const { return m_from.red(); }
    int ColVerdeDe() const { return m_from.green(); }
    int ColAzulDe() const { return m_from.blue(); }
    int ColRojoA() const { return m_to.red(); }
    int ColVerdeA() const { return m_to.green(); }
    int ColAzulA() const { return m_to.blue(); }
    void setColRojoDe(int v) { setColors(QColor(qBound(0, v, 255), m_from.green(), m_from.blue()), m_to); }
    void setColVerdeDe(int v) { setColors(QColor(m_from.red(), qBound(0, v, 255), m_from.blue()), m_to); }
    void setColAzulDe(int v) { setColors(QColor(m_from.red(), m_from.green(), qBound(0, v, 255)), m_to); }
    void setColRojoA(int v) { setColors(m_from, QColor(qBound(0, v, 255), m_to.green(), m_to.blue())); }
    void setColVerdeA(int v) { setColors(m_from, QColor(m_to.red(), qBound(0, v, 255), m_to.blue())); }
    void setColAzulA(int v) { setColors(m_from, QColor(m_to.red(), m_to.green(), qBound(0, v, 255))); }

    // What the box draws now.
    bool isHovered() const { return m_hovered; }
    bool isTextShown() const { return m_textShown; }
    QColor textColor() const;

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    int m_interval = 0;
    bool m_invertido = false;
    QColor m_selFont{Qt::red};
    QColor m_from{225, 225, 225};
    QColor m_to{Qt::white};
    bool m_hovered = false;
    bool m_textShown = true;
    QTimer *m_blink;
};
