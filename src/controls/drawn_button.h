#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

class QShortcut;
class QTimer;

// TBtnWin: a push button drawn by the program in one of nine colour schemes, that never takes
// the keyboard focus. Its looks: resting (a dark blue frame and one ring in the resting colour),
// hover (three rings in the hover colours of ColorSel), pressed (a gradient from the base colour
// down to white inside the pressed rings of ColorSel) and disabled (grey). The resting and base
// colours come from the scheme set last, ColorNormal or ColorSel, as stored settings set them.
// The "&" letter of the caption is an accelerator (Alt+letter): it shows the pressed look,
// clicks, and returns to resting 100 ms later.
//
//   auto *ok = new TBtnWin(QStringLiteral("&Guardar"), this);
//   ok->setColorNormal(TBtnWin::tGris);
//   ok->setColorSel(TBtnWin::tAzul);
//   connect(ok, &TBtnWin::OnClick, this, &Dialog::save);
class TBtnWin : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(tColor ColorNormal READ ColorNormal WRITE setColorNormal)
    Q_PROPERTY(tColor ColorSel READ ColorSel WRITE setColorSel)
public:
    enum tColor { tRosa, tAzul, tLila, tNaranja, tRojo, tVerde, tBtnFace, tAqua, tGris };
    Q_ENUM(tColor)
    // ftipoOperacion
    enum Look { Resting = 0, Hover = 1, Pressed = 2, Disabled = 3 };

    // The colours of a scheme. Colour values are 0x00BBGGRR numbers, as stored settings hold them.
    struct Scheme {
        QColor resting;
        QColor gradientBase;
        QColor hover[3];   // outer to inner
        QColor pressedRing;
    };
    static Scheme scheme(tColor color);
    static QColor colourValue(quint32 value);
    // The off-screen picture of the pressed look: 300 × 100, from `base` at the top to white.
    static QImage gradient(const QColor &base);

    explicit TBtnWin(QWidget *parent = nullptr);
    explicit TBtnWin(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    tColor ColorNormal() const { return m_colorNormal; }
    // Setting either scheme takes its resting colour and gradient base: the one set last wins
    // (stored settings set ColorNormal first).
    void setColorNormal(tColor color);
    tColor ColorSel() const { return m_colorSel; }
    void setColorSel(tColor color);
    QColor gradientBase() const { return m_gradientBase; }
    QColor restingColour() const { return m_resting; }

    int ftipoOperacion() const { return m_look; }
    // Shows a look without the mouse (the picture of every look); disabled buttons stay grey.
    void setTipoOperacion(Look look);

    QSize sizeHint() const override { return QSize(100, 35); }

signals:
    void OnClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setLook(Look look);
    void accelerator();
    void updateShortcut();

    QString m_caption;
    tColor m_colorNormal = tGris;
    tColor m_colorSel = tAzul;
    QColor m_gradientBase;
    QColor m_resting;
    Look m_look = Resting;
    QShortcut *m_shortcut = nullptr;
    QTimer *m_release;
};
