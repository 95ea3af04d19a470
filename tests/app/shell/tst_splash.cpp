#include "app/shell/splash.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>

// The splash's timers are driven by hand: fading takes 85 steps, then one tick a second.
class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void fadesInThenWaitsForTheMainWindow();
};

void TestSplash::fadesInThenWaitsForTheMainWindow()
{
    QWidget mainWindow;
    QPointer<TFSplash> splash = new TFSplash(&mainWindow);
    splash->fadeTimer->stop();
    QCOMPARE(splash->opacity(), 0);
    QCOMPARE(splash->fadeTimer->interval(), 1);
    QCOMPARE(splash->holdTimer->interval(), 1000);

    for (int i = 0; i < 83; ++i)
        splash->fadeStep();
    QCOMPARE(splash->opacity(), 249);
    QVERIFY(!splash->holdTimer->isActive());
    splash->fadeStep();   // 252 exceeds 250: fully opaque, counting starts
    QCOMPARE(splash->opacity(), 255);
    QVERIFY(!splash->fadeTimer->isActive());
    QVERIFY(splash->holdTimer->isActive());
    splash->holdTimer->stop();

    splash->show();
    for (int i = 0; i < 4; ++i)
        splash->holdTick();   // main window not showing yet: the splash stays
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->ticks(), 4);

    mainWindow.show();
    splash->holdTick();
    QTRY_VERIFY(splash.isNull());
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
