/*
 * Checks the line panel and the gradient caption box by rendering them with grab() and reading
 * single pixels back. They also cover the colour properties, which are set through the Qt property
 * system, and the named colour presets. The caption box's hover text colour is driven by enter and
 * leave events sent directly, alongside its click signal and its blink timer.
 */
#include "controls/gradient_caption.h"
#include "controls/lin_panel.h"

#include <QApplication>
#include <QEnterEvent>

#include <QtTest>

// The about window's line panel and gradient caption box, read back from their pictures.
class TestDecorativeControls : public QObject {
    Q_OBJECT
private slots:
    void linesAlternateAndInvert();
    void colourPropertiesAndPresets();
    void captionBoxGradientHoverAndClick();
    void captionBoxBlinks();
};

void TestDecorativeControls::linesAlternateAndInvert()
{
    TLinPanel panel;
    panel.resize(40, 20);
    panel.setTipoLineado(TLinPanel::tlHorizontal);
    // The first colour draws the lines and the second fills the gaps, as rows 0 and 1 show.
    panel.setColors(QColor(225, 225, 225), Qt::white);
    QImage look = panel.grab().toImage();
    // Lines 1 pixel thick, 1 pixel apart: the rows alternate.
    QCOMPARE(look.pixelColor(10, 0), QColor(225, 225, 225));
    QCOMPARE(look.pixelColor(10, 1), QColor(Qt::white));
    QCOMPARE(look.pixelColor(10, 2), QColor(225, 225, 225));
    // Invertir is a plain field with no repaint call. grab() renders afresh, and the two colours
    // swap roles.
    panel.Invertir = true;
    look = panel.grab().toImage();
    QCOMPARE(look.pixelColor(10, 0), QColor(Qt::white));
    QCOMPARE(look.pixelColor(10, 1), QColor(225, 225, 225));

    panel.Invertir = false;
    panel.setTipoLineado(TLinPanel::tlVertical);
    // A thickness of 2 and a distance of 3 give a period of 5 columns: lines at 0 and 1, gaps at 2
    // to 4, and a line again at 5.
    panel.Grueso = 2;
    panel.Distancia = 3;
    look = panel.grab().toImage();
    QCOMPARE(look.pixelColor(0, 10), QColor(225, 225, 225));
    QCOMPARE(look.pixelColor(1, 10), QColor(225, 225, 225));
    QCOMPARE(look.pixelColor(2, 10), QColor(Qt::white));
    QCOMPARE(look.pixelColor(4, 10), QColor(Qt::white));
    QCOMPARE(look.pixelColor(5, 10), QColor(225, 225, 225));
}

void TestDecorativeControls::colourPropertiesAndPresets()
{
    TLinPanel panel;
    panel.setProperty("ColRojoDe", 10);
    panel.setProperty("ColVerdeDe", 20);
    panel.setProperty("ColAzulDe", 300);   // kept within 0..255
    panel.setProperty("ColRojoA", 200);
    QCOMPARE(panel.colorFrom(), QColor(10, 20, 255));
    // Only the red channel of the end colour was set, and its other channels remain at 255.
    QCOMPARE(panel.colorTo(), QColor(200, 255, 255));

    // The preset replaces both colours, also sets the palette's Window colour to the end colour,
    // and the per-channel properties follow the new values.
    panel.setDlColor(TLinPanel::dlGris);
    QColor from, to;
    presetColors(PresetPair::Gris, &from, &to);
    QCOMPARE(panel.colorFrom(), from);
    QCOMPARE(panel.colorTo(), to);
    QCOMPARE(panel.palette().color(QPalette::Window), to);
    QCOMPARE(panel.ColRojoDe(), from.red());
}

void TestDecorativeControls::captionBoxGradientHoverAndClick()
{
    TRBoton box(QStringLiteral("Pagora"));
    box.resize(120, 40);
    box.setColors(QColor(0, 0, 200), Qt::white);
    QImage look = box.grab().toImage();
    // The box fills top to bottom from the first colour to the second. Thresholds rather than
    // exact values leave room for the interpolation one pixel from each edge.
    QVERIFY(look.pixelColor(2, 1).blue() > 190 && look.pixelColor(2, 1).red() < 20);
    QVERIFY(look.pixelColor(2, 38).red() > 230);
    box.setProperty("Invertido", true);
    look = box.grab().toImage();
    QVERIFY(look.pixelColor(2, 1).red() > 230);
    QVERIFY(look.pixelColor(2, 38).red() < 20);

    // The selected font colour applies only while the mouse is over the box. Outside, the text
    // uses the palette's WindowText.
    box.setSelFontColor(Qt::red);
    QCOMPARE(box.textColor(), box.palette().color(QPalette::WindowText));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&box, &enter);
    QCOMPARE(box.textColor(), QColor(Qt::red));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&box, &leave);
    QCOMPARE(box.textColor(), box.palette().color(QPalette::WindowText));

    QSignalSpy clicks(&box, &TRBoton::clicked);
    box.show();
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
}

void TestDecorativeControls::captionBoxBlinks()
{
    TRBoton box(QStringLiteral("Pagora"));
    QVERIFY(box.isTextShown());
    // 50 ms periods. QTRY sees the text go hidden and then come back.
    box.setIntermitencia(50);
    QTRY_VERIFY(!box.isTextShown());
    QTRY_VERIFY(box.isTextShown());
    // An interval of 0 stops blinking and leaves the text shown. The 150 ms wait spans three
    // former periods.
    box.setIntermitencia(0);
    QVERIFY(box.isTextShown());
    QTest::qWait(150);
    QVERIFY(box.isTextShown());
}

QTEST_MAIN(TestDecorativeControls)
#include "tst_decorative_controls.moc"
