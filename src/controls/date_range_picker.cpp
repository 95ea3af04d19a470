/*
 * Builds the date-range frame: two labelled date boxes, an optional "Buscar" button and a
 * single-shot timer. Each date change restarts the timer, so a burst of changes reports once,
 * kDelayMs after the last one. With the button present, only a click reports. A queued call to
 * loaded() gives the first report after construction. placeParts puts every part at fixed
 * coordinates after each property change and resize, and sets the frame's size.
 */
#include "controls/date_range_picker.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kDateWidth = 110;
constexpr int kDateHeight = 22;
constexpr int kButtonWidth = 61;
constexpr int kButtonHeight = 25;
constexpr int kDelayMs = 350;

// Shrinks the label's font until its text ends before `right` (machines without Tahoma draw
// wider letters).
void fitLabel(QLabel *label, int right)
{
    // Starts again from the frame's 11 px font on every placement and stops at 8 px even if the
    // text still overruns; horizontally, FLabel1 at x 5 must end before the box at x 70.
    QFont f = label->parentWidget()->font();
    while (f.pixelSize() > 8 && label->x() + QFontMetrics(f).horizontalAdvance(label->text()) >= right)
        f.setPixelSize(f.pixelSize() - 1);
    label->setFont(f);
    label->adjustSize();
}

QDateEdit *dateBox(QWidget *parent, const char *name)
{
    // Both boxes start at today; this setDate runs before any connection exists, so it reports
    // nothing.
    auto *box = new QDateEdit(QDate::currentDate(), parent);
    box->setObjectName(QLatin1String(name));
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setFixedSize(kDateWidth, kDateHeight);
    return box;
}
} // namespace

TSelFechaIniFin::TSelFechaIniFin(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Small labels, as the boxes sit 65 pixels after them.
    QFont small = font();
    small.setFamily(QStringLiteral("Tahoma"));
    small.setPixelSize(11);
    setFont(small);
    FLabel1 = new QLabel(QStringLiteral("Fecha Inicial:"), this);
    FLabel1->setObjectName(QStringLiteral("FLabel1"));
    Ffechaini = dateBox(this, "Ffechaini");
    FLabel2 = new QLabel(QStringLiteral("Fecha Final:"), this);
    FLabel2->setObjectName(QStringLiteral("FLabel2"));
    Ffechafin = dateBox(this, "Ffechafin");
    Ftimer1 = new QTimer(this);
    Ftimer1->setObjectName(QStringLiteral("Ftimer1"));
    Ftimer1->setInterval(kDelayMs);
    Ftimer1->setSingleShot(true);

    connect(Ffechaini, &QDateEdit::dateChanged, this, &TSelFechaIniFin::dateChanged);
    connect(Ffechafin, &QDateEdit::dateChanged, this, &TSelFechaIniFin::dateChanged);
    connect(Ftimer1, &QTimer::timeout, this, &TSelFechaIniFin::report);
    // Queued so that a connection to OnSelFecha made after construction is already in place when
    // the first report is emitted.
    QMetaObject::invokeMethod(this, &TSelFechaIniFin::loaded, Qt::QueuedConnection);
    placeParts();
}

void TSelFechaIniFin::setUtilizaBoton(bool on)
{
    if (on == m_utilizaBoton)
        return;
    m_utilizaBoton = on;
    if (on) {
        FButton = new QPushButton(QStringLiteral("Buscar"), this);
        FButton->setObjectName(QStringLiteral("FButton"));
        FButton->setAutoDefault(false);
        FButton->setFixedSize(kButtonWidth, kButtonHeight);
        connect(FButton, &QPushButton::clicked, this, &TSelFechaIniFin::report);
        FButton->show();
        // Drops a delayed report that may still be pending, since from now on only a click
        // reports.
        Ftimer1->stop();
    } else {
        delete FButton;
        FButton = nullptr;
    }
    placeParts();
}

void TSelFechaIniFin::setOrientacion(tOrientacion orientacion)
{
    m_orientacion = orientacion;
    placeParts();
}

void TSelFechaIniFin::setAligned(bool aligned)
{
    m_aligned = aligned;
    placeParts();
}

void TSelFechaIniFin::EstablecerFecha(const QDate &pfe, const QDate &ufe)
{
    // The blockers keep dateChanged from starting the timer, so these dates are not reported.
    const QSignalBlocker first(Ffechaini);
    const QSignalBlocker last(Ffechafin);
    Ffechaini->setDate(pfe);
    Ffechafin->setDate(ufe);
}

QDate TSelFechaIniFin::fechaInicial() const
{
    return Ffechaini->date();
}

QDate TSelFechaIniFin::fechaFinal() const
{
    return Ffechafin->date();
}

void TSelFechaIniFin::loaded()
{
    if (FBCargado)
        return;
    report();
    FBCargado = true;
}

void TSelFechaIniFin::dateChanged()
{
    // Before loading the first report is still to come; with the button only "Buscar" reports.
    if (!FBCargado || m_utilizaBoton)
        return;
    // start() restarts a running timer, so each further change pushes the report another 350 ms
    // back.
    Ftimer1->start();
}

void TSelFechaIniFin::report()
{
    // Stopping here keeps a click or the first report from being followed by a second, delayed one
    // for the same change.
    Ftimer1->stop();
    emit OnSelFecha(Ffechaini->date(), Ffechafin->date());
}

void TSelFechaIniFin::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeParts();
}

void TSelFechaIniFin::placeParts()
{
    // setFixedSize or setMinimumSize below can resize the frame and re-enter through resizeEvent;
    // the flag ends that recursion.
    if (m_placing)
        return;
    m_placing = true;
    QSize size;
    if (m_orientacion == toHorizontal) {
        FLabel1->move(5, 7);
        Ffechaini->move(70, 5);
        FLabel2->move(205, 7);
        Ffechafin->move(265, 5);
        if (FButton)
            FButton->setGeometry(385, 2, kButtonWidth, kButtonHeight);
        size = QSize(FButton ? 450 : 400, 35);
    } else {
        FLabel1->move(5, 7);
        Ffechaini->move(70, 5);
        FLabel2->move(5, 32);
        Ffechafin->move(70, 30);
        if (FButton)
            FButton->setGeometry(193, 20, kButtonWidth, kButtonHeight);
        size = QSize(FButton ? 260 : 185, 60);
    }
    fitLabel(FLabel1, Ffechaini->x());
    fitLabel(FLabel2, Ffechafin->x());
    // Aligned, only a minimum is set so a layout may enlarge the frame; otherwise vertical with
    // the button, for example, fixes it at 260 × 60.
    if (m_aligned) {
        setMinimumSize(size);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size);
    }
    m_placing = false;
}
