/*
 * Tests the drawn button through its pictures: the colour-value helper, the scheme table, the
 * gradient image, and the pixel rows of each state (Resting, Pressed, Hover and Disabled). The
 * button's state is read from ftipoOperacion. It changes through mouse presses, enter and leave
 * events, the Alt accelerator, the enabled flag and setTipoOperacion. The helpers render a single
 * pixel and send enter and leave events straight to the widget, so no real cursor moves.
 */
#include "controls/drawn_button.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <QtTest>

// The drawn button's looks, read back from its picture, and how the mouse, the accelerator and
// the enabled state move between them.
class TestDrawnButton : public QObject {
    Q_OBJECT
private slots:
    void colourValues();
    void lastSchemeSetGivesTheGradientAndRestingColour();
    void gradientRule();
    void restingAndPressedPixels();
    void hoverRings();
    void disabledIgnoresHoverAndIsGrey();
    void mouseMovesBetweenLooks();
    void acceleratorClicksAndReturns();
    void neverTakesTheFocus();
};

namespace {
// Renders the whole widget on every call, so each pixel reflects the current state.
QColor pixel(QWidget &w, int x, int y)
{
    return w.grab().toImage().pixelColor(x, y);
}

void enter(QWidget *w)
{
    // The global position is mapped from the widget so the local and global points of the event
    // agree.
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &event);
}

void leave(QWidget *w)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}
} // namespace

void TestDrawnButton::colourValues()
{
    // 0x00BBGGRR: the frame 10044416 is RGB(0, 68, 153).
    QCOMPARE(TBtnWin::colourValue(10044416), QColor(0, 68, 153));
    QCOMPARE(TBtnWin::scheme(TBtnWin::tNaranja).resting, QColor(254, 128, 1));
    QCOMPARE(TBtnWin::scheme(TBtnWin::tAzul).pressedRing, QColor(0, 0, 128));
    // The face scheme follows the application palette instead of a fixed colour.
    QCOMPARE(TBtnWin::scheme(TBtnWin::tBtnFace).resting, QApplication::palette().color(QPalette::Button));
    QCOMPARE(TBtnWin::scheme(TBtnWin::tGris).gradientBase, QColor(140, 140, 140));
    QCOMPARE(TBtnWin::scheme(TBtnWin::tRosa).hover[2], QColor(255, 204, 255));
}

void TestDrawnButton::lastSchemeSetGivesTheGradientAndRestingColour()
{
    TBtnWin button;
    button.resize(100, 40);
    button.setColorNormal(TBtnWin::tVerde);
    QCOMPARE(button.gradientBase(), QColor(204, 255, 204));
    // Row 1 is the resting ring, and with only tVerde set it comes from that scheme.
    QCOMPARE(pixel(button, 50, 1), TBtnWin::colourValue(101633));
    // Setting the selection scheme also replaces the gradient base and the resting ring. Whichever
    // scheme is set last wins, while ColorSel still reports tRojo.
    button.setColorSel(TBtnWin::tRojo);
    QCOMPARE(button.gradientBase(), QColor(255, 153, 153));
    // The resting ring too follows the scheme set last.
    QCOMPARE(button.restingColour(), TBtnWin::colourValue(66003));
    QCOMPARE(pixel(button, 50, 1), TBtnWin::colourValue(66003));
    button.setColorNormal(TBtnWin::tAqua);
    QCOMPARE(button.gradientBase(), QColor(104, 230, 236));
    QCOMPARE(pixel(button, 50, 1), TBtnWin::colourValue(10789909));
    QCOMPARE(button.ColorSel(), TBtnWin::tRojo);
}

void TestDrawnButton::gradientRule()
{
    // The row index is i. On row 99 green is 90 + 99 * 165 / 100 = 253.35, which truncates to 253,
    // not 255. Red stays 254 because 99 * 1 / 100 truncates to 0.
    const QImage picture = TBtnWin::gradient(QColor(254, 90, 255));
    QCOMPARE(picture.size(), QSize(300, 100));
    QCOMPARE(picture.pixelColor(0, 0), QColor(254, 90, 255));
    // c + i * (255 - c) / 100, truncated: 90 + 50 * 165 / 100 = 172.5 -> 172.
    QCOMPARE(picture.pixelColor(150, 50), QColor(254, 172, 255));
    QCOMPARE(picture.pixelColor(299, 99), QColor(254, 253, 255));
}

void TestDrawnButton::restingAndPressedPixels()
{
    TBtnWin button(QStringLiteral("Guardar"));
    button.setColorNormal(TBtnWin::tNaranja);
    button.setColorSel(TBtnWin::tVerde);
    button.resize(120, 60);
    // The middle column stays clear of the corners.
    const int x = 60;
    QCOMPARE(button.ftipoOperacion(), int(TBtnWin::Resting));
    // Rows 0 and 59 both carry the same frame colour, at the top and bottom edges.
    QCOMPARE(pixel(button, x, 0), QColor(0, 68, 153));
    QCOMPARE(pixel(button, x, 1), QColor(1, 141, 1));   // 101633: the selection scheme, set last
    QCOMPARE(pixel(button, x, 59), QColor(0, 68, 153));

    // Forces the state without any mouse input. The pressed look has its own outer frame, two rows
    // of dark ring and then a white row.
    button.setTipoOperacion(TBtnWin::Pressed);
    const QImage pressed = button.grab().toImage();
    QCOMPARE(pressed.pixelColor(x, 0), TBtnWin::colourValue(16759699));
    QCOMPARE(pressed.pixelColor(x, 1), QColor(1, 35, 1));   // 74497
    QCOMPARE(pressed.pixelColor(x, 2), QColor(1, 35, 1));
    QCOMPARE(pressed.pixelColor(x, 3), QColor(Qt::white));
    // The gradient from the selection scheme's base at the top to white at the bottom.
    const QColor top = pressed.pixelColor(6, 4);
    const QColor bottom = pressed.pixelColor(6, 55);
    // Small tolerances allow for blending. 204, 255, 204 is the tVerde gradient base checked
    // earlier.
    QVERIFY2(qAbs(top.red() - 204) <= 3 && top.green() == 255 && qAbs(top.blue() - 204) <= 3,
             qPrintable(top.name()));
    QVERIFY(bottom.red() > 250 && bottom.blue() > 250);
}

void TestDrawnButton::hoverRings()
{
    QWidget window;
    auto *button = new TBtnWin(QStringLiteral("Buscar"), &window);
    button->setColorSel(TBtnWin::tAzul);
    button->setGeometry(10, 10, 100, 40);
    window.show();
    // The event is handled synchronously, so the state is already Hover. The frame in row 0 keeps
    // its colour, while rows 1 to 3 take the scheme's three hover colours in order.
    enter(button);
    QCOMPARE(button->ftipoOperacion(), int(TBtnWin::Hover));
    QCOMPARE(pixel(*button, 50, 0), QColor(0, 68, 153));
    const TBtnWin::Scheme azul = TBtnWin::scheme(TBtnWin::tAzul);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(pixel(*button, 50, i + 1), azul.hover[i]);
    leave(button);
    QCOMPARE(button->ftipoOperacion(), int(TBtnWin::Resting));
}

void TestDrawnButton::disabledIgnoresHoverAndIsGrey()
{
    QWidget window;
    auto *button = new TBtnWin(QStringLiteral("Eliminar"), &window);
    button->setGeometry(10, 10, 100, 40);
    QSignalSpy clicks(button, &TBtnWin::OnClick);
    window.show();
    // Once disabled, neither an enter event nor setTipoOperacion leaves the Disabled state, and
    // clicks emit nothing.
    button->setEnabled(false);
    QCOMPARE(button->ftipoOperacion(), int(TBtnWin::Disabled));
    enter(button);
    QCOMPARE(button->ftipoOperacion(), int(TBtnWin::Disabled));
    button->setTipoOperacion(TBtnWin::Hover);
    QCOMPARE(button->ftipoOperacion(), int(TBtnWin::Disabled));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 0);

    const QImage look = button->grab().toImage();
    // The disabled look uses the palette: Dark for the frame and Button for the rows inside it.
    QCOMPARE(look.pixelColor(50, 0), button->palette().color(QPalette::Dark));
    QCOMPARE(look.pixelColor(50, 1), button->palette().color(QPalette::Button));
    QCOMPARE(look.pixelColor(50, 2), button->palette().color(QPalette::Button));
    // The caption is grey: no black pixel anywhere.
    bool black = false;
    for (int y = 0; y < look.height(); ++y)
        for (int x = 0; x < look.width(); ++x)
            black = black || look.pixelColor(x, y) == QColor(Qt::black);
    QVERIFY(!black);

    // Enabling again returns to Resting, not to Hover.
    button->setEnabled(true);
    QCOMPARE(button->ftipoOperacion(), int(TBtnWin::Resting));
}

void TestDrawnButton::mouseMovesBetweenLooks()
{
    QWidget window;
    auto *button = new TBtnWin(QStringLiteral("Aceptar"), &window);
    button->setGeometry(10, 10, 100, 40);
    QSignalSpy clicks(button, &TBtnWin::OnClick);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A press alone changes the state to Pressed but emits no click. The click comes on a release
    // inside the button.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 20));
    QCOMPARE(button->ftipoOperacion(), int(TBtnWin::Pressed));
    QCOMPARE(clicks.count(), 0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 20));
    QCOMPARE(button->ftipoOperacion(), int(TBtnWin::Resting));
    QCOMPARE(clicks.count(), 1);
    // Released outside: no click.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 20));
    // x 300 lies outside the 100-pixel-wide button.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(300, 20));
    QCOMPARE(clicks.count(), 1);
}

void TestDrawnButton::acceleratorClicksAndReturns()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    auto *button = new TBtnWin(QStringLiteral("&Guardar"), &window);
    button->setMinimumSize(100, 40);
    layout->addWidget(edit);
    layout->addWidget(button);
    QSignalSpy clicks(button, &TBtnWin::OnClick);
    window.show();
    // The window must be active for the Alt+G shortcut to be delivered.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_G, Qt::AltModifier);
    // The mnemonic from "&Guardar" clicks at once and shows Pressed. The state returns to Resting
    // later, hence QTRY. The focus stays in the edit and no G is typed into it.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(button->ftipoOperacion(), int(TBtnWin::Pressed));
    QTRY_COMPARE(button->ftipoOperacion(), int(TBtnWin::Resting));
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(edit->text().isEmpty());
}

void TestDrawnButton::neverTakesTheFocus()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    auto *button = new TBtnWin(QStringLiteral("Aceptar"), &window);
    button->setMinimumSize(100, 40);
    layout->addWidget(edit);
    layout->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // The mouse click leaves the focus in the edit, and Tab does not move it onto the button.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != button);
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

QTEST_MAIN(TestDrawnButton)
#include "tst_drawn_button.moc"
