/*
 * Drives the date-range picker on a shown window with real key presses and mouse clicks, and
 * checks when it reports its range and where its parts sit. The Window helper builds the picker,
 * chooses button mode, and only then attaches a signal spy to OnSelFecha, so the spy's count is
 * the number of reports. Without a button, edits restart Ftimer1 and one report follows the last
 * edit. With a button, only FButton reports. The layout rows pin exact positions for each
 * orientation, with and without the button.
 */
#include "controls/date_range_picker.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <QtTest>

// The date-range picker on a window, driven with real keys and clicks: when it reports its
// range, and where its parts sit in each layout.
class TestDateRangePicker : public QObject {
    Q_OBJECT
private slots:
    void withoutButtonReportsAtLoadAndAfterTheLastEdit();
    void withButtonReportsOnlyAtLoadAndOnBuscar();
    void establecerFechaSetsWithoutReporting();
    void layouts_data();
    void layouts();
    void buttonComesAndGoes();
};

namespace {
// Holds the host widget by value. The picker is its Qt child, so destroying the widget deletes the
// picker.
struct Window {
    QWidget widget;
    TSelFechaIniFin *picker;
    // Kept on the heap so the spy can be built after setUtilizaBoton, once the picker is
    // configured.
    std::unique_ptr<QSignalSpy> spy;
    explicit Window(bool button)
    {
        picker = new TSelFechaIniFin(&widget);
        picker->setUtilizaBoton(button);
        // The window connects after creating the picker, as windows do.
        spy = std::make_unique<QSignalSpy>(picker, &TSelFechaIniFin::OnSelFecha);
        // 500 pixels of width leaves room for the widest layout, horizontal with a button, which
        // is 450 wide.
        widget.resize(500, 100);
        widget.show();
    }
};
} // namespace

void TestDateRangePicker::withoutButtonReportsAtLoadAndAfterTheLastEdit()
{
    Window w(false);
    QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
    // The load report arrives only after the window is shown, so QTRY polls for it. Both dates
    // start at today.
    QTRY_COMPARE(w.spy->count(), 1);
    QCOMPARE(w.spy->at(0).at(0).toDate(), QDate::currentDate());
    QCOMPARE(w.spy->at(0).at(1).toDate(), QDate::currentDate());
    QVERIFY(w.picker->isLoaded());

    // Three changes typed in a row: the timer restarts on each, one report follows.
    const QDate start = w.picker->fechaInicial();
    // Focus plus the day section make Key_Down step the day rather than the month or year. Three
    // presses move the start back three days, hence addDays(-3).
    w.picker->Ffechaini->setFocus();
    w.picker->Ffechaini->setCurrentSection(QDateTimeEdit::DaySection);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w.picker->Ffechaini, Qt::Key_Down);
    // The debounce interval is 350 ms. Right after the third key the timer is still pending and
    // the count is still 1.
    QCOMPARE(w.picker->Ftimer1->interval(), 350);
    QVERIFY(w.picker->Ftimer1->isActive());
    QCOMPARE(w.spy->count(), 1);
    // QTRY waits out the 350 ms, and a single report carries the result of all three edits.
    QTRY_COMPARE(w.spy->count(), 2);
    QCOMPARE(w.spy->at(1).at(0).toDate(), start.addDays(-3));
    QCOMPARE(w.spy->at(1).at(1).toDate(), QDate::currentDate());
    QVERIFY(!w.picker->Ftimer1->isActive());

    // The last date reports too; nothing more comes by itself.
    w.picker->Ffechafin->setFocus();
    w.picker->Ffechafin->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(w.picker->Ffechafin, Qt::Key_Up);
    QTRY_COMPARE(w.spy->count(), 3);
    QCOMPARE(w.spy->at(2).at(1).toDate(), QDate::currentDate().addDays(1));
    // 500 ms is longer than the 350 ms interval, so a stray restart of the timer would have fired
    // by now.
    QTest::qWait(500);
    QCOMPARE(w.spy->count(), 3);
}

void TestDateRangePicker::withButtonReportsOnlyAtLoadAndOnBuscar()
{
    Window w(true);
    QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
    QTRY_COMPARE(w.spy->count(), 1);
    w.picker->Ffechaini->setFocus();
    w.picker->Ffechaini->setCurrentSection(QDateTimeEdit::DaySection);
    // In button mode an edit does not start Ftimer1, and the 500 ms wait shows nothing is
    // reported.
    QTest::keyClick(w.picker->Ffechaini, Qt::Key_Down);
    QVERIFY(!w.picker->Ftimer1->isActive());
    QTest::qWait(500);
    QCOMPARE(w.spy->count(), 1);

    QVERIFY(w.picker->FButton);
    QCOMPARE(w.picker->FButton->text(), QStringLiteral("Buscar"));
    // The click reports at once, which is why a plain QCOMPARE is used without QTRY. The one
    // Key_Down left the start at yesterday.
    QTest::mouseClick(w.picker->FButton, Qt::LeftButton);
    QCOMPARE(w.spy->count(), 2);
    QCOMPARE(w.spy->at(1).at(0).toDate(), QDate::currentDate().addDays(-1));
}

void TestDateRangePicker::establecerFechaSetsWithoutReporting()
{
    Window w(false);
    QTRY_COMPARE(w.spy->count(), 1);
    // Sets both dates without starting the debounce timer, so no report is queued.
    w.picker->EstablecerFecha(QDate(2024, 1, 1), QDate(2024, 1, 31));
    QCOMPARE(w.picker->fechaInicial(), QDate(2024, 1, 1));
    QCOMPARE(w.picker->fechaFinal(), QDate(2024, 1, 31));
    QVERIFY(!w.picker->Ftimer1->isActive());
    // A second call to loaded() emits nothing. The 450 ms wait is longer than the timer interval.
    w.picker->loaded();   // loading is over already: no second load report
    QTest::qWait(450);
    QCOMPARE(w.spy->count(), 1);
}

// Each row gives the expected control size, the second label's position, the last box's position,
// and the button's rectangle, which is an empty QRect when there is no button. Horizontal places
// the second pair at x 205 and 265. Vertical moves it to a second row at y 32 and 30. The button
// adds 50 pixels of width horizontally (400 to 450) and 75 vertically (185 to 260).
void TestDateRangePicker::layouts_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("button");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("label2");
    QTest::addColumn<QPoint>("last");
    QTest::addColumn<QRect>("buttonRect");
    QTest::newRow("horizontal") << int(TSelFechaIniFin::toHorizontal) << false << QSize(400, 35) << QPoint(205, 7)
                                << QPoint(265, 5) << QRect();
    QTest::newRow("horizontal, button") << int(TSelFechaIniFin::toHorizontal) << true << QSize(450, 35)
                                        << QPoint(205, 7) << QPoint(265, 5) << QRect(385, 2, 61, 25);
    QTest::newRow("vertical") << int(TSelFechaIniFin::toVertical) << false << QSize(185, 60) << QPoint(5, 32)
                              << QPoint(70, 30) << QRect();
    QTest::newRow("vertical, button") << int(TSelFechaIniFin::toVertical) << true << QSize(260, 60) << QPoint(5, 32)
                                      << QPoint(70, 30) << QRect(193, 20, 61, 25);
}

void TestDateRangePicker::layouts()
{
    QFETCH(int, orientation);
    QFETCH(bool, button);
    QFETCH(QSize, size);
    QFETCH(QPoint, label2);
    QFETCH(QPoint, last);
    QFETCH(QRect, buttonRect);
    // Never shown before the checks, so the size and positions come from the setters alone.
    TSelFechaIniFin picker;
    picker.setOrientacion(TSelFechaIniFin::tOrientacion(orientation));
    picker.setUtilizaBoton(button);
    QCOMPARE(picker.size(), size);
    QCOMPARE(picker.FLabel1->pos(), QPoint(5, 7));
    QCOMPARE(picker.FLabel1->text(), QStringLiteral("Fecha Inicial:"));
    // Only x, y and width are fixed. The height is taken from the box itself.
    QCOMPARE(picker.Ffechaini->geometry(), QRect(QPoint(70, 5), QSize(110, picker.Ffechaini->height())));
    QCOMPARE(picker.FLabel2->pos(), label2);
    QCOMPARE(picker.FLabel2->text(), QStringLiteral("Fecha Final:"));
    QCOMPARE(picker.Ffechafin->pos(), last);
    QCOMPARE(picker.Ffechafin->width(), 110);
    // A null FButton maps to an empty QRect, so the rows without a button compare too.
    QCOMPARE(picker.FButton ? picker.FButton->geometry() : QRect(), buttonRect);
    // The labels end before the boxes begin.
    QVERIFY(picker.FLabel1->geometry().right() < picker.Ffechaini->x());
    QVERIFY(picker.FLabel2->geometry().right() < picker.Ffechafin->x());

    // Aligned in a layout, the control takes the width it is given; the parts stay in place.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(&picker);
    picker.setAligned(true);
    window.resize(700, 200);
    window.show();
    // The 700-pixel window makes the aligned picker wider than its own fixed size.
    QVERIFY(picker.width() > size.width());
    QCOMPARE(picker.Ffechafin->pos(), last);
    // The picker lives on the stack but the window is destroyed first. Detaching the picker stops
    // the window from deleting it as a child.
    layout->removeWidget(&picker);
    picker.setParent(nullptr);
}

void TestDateRangePicker::buttonComesAndGoes()
{
    TSelFechaIniFin picker;
    QVERIFY(!picker.FButton);
    picker.setUtilizaBoton(true);
    // QPointer clears itself when the button is deleted, so the check below proves
    // setUtilizaBoton(false) deletes the button rather than hiding it.
    QPointer<QPushButton> button = picker.FButton;
    QVERIFY(button);
    picker.setUtilizaBoton(false);
    QVERIFY(!button);
    QVERIFY(!picker.FButton);
    // Dropping the button restores the 400 by 35 size of the horizontal layout without a button.
    QCOMPARE(picker.size(), QSize(400, 35));
}

QTEST_MAIN(TestDateRangePicker)
#include "tst_date_range_picker.moc"
