// The wait window on a real X display: its text must be on the screen while the thread is busy.
// The suite starts its own Xvfb on a free display (the offscreen platform paints at once and
// cannot show the fault) with a stand-in window manager that maps new windows a moment after
// they ask, as a real one does; it skips, saying so, when Xvfb or xcb is missing.
#include "app/kit/wait_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#ifdef PAGORA_TEST_XCB
#include <xcb/xcb.h>
#endif

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t xvfbPid = 0;
QString noDisplayReason;

// Starts Xvfb on the first free display from :90; true when it answers.
bool startXvfb()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        noDisplayReason = QStringLiteral("Xvfb is not installed (apt-get install xvfb): the wait window's "
                                         "screen test needs a real X display");
        return false;
    }
    for (int display = 90; display < 120; ++display) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
        if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            continue;
        const QByteArray name = ':' + QByteArray::number(display);
        const pid_t pid = fork();
        if (pid == 0) {
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            execl(xvfb.toLocal8Bit().constData(), "Xvfb", name.constData(), "-screen", "0", "1024x768x24",
                  "-nolisten", "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        if (pid < 0)
            break;
        for (int tries = 0; tries < 500; ++tries) {
            if (QFileInfo::exists(socket)) {
                xvfbPid = pid;
                qputenv("DISPLAY", name);
                qputenv("QT_QPA_PLATFORM", "xcb");
                return true;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                break;   // taken meanwhile: try the next display
            QThread::msleep(10);
        }
        if (!xvfbPid) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    noDisplayReason = QStringLiteral("no Xvfb display could be started on :90 to :119");
    return false;
}

pid_t managerPid = 0;

#ifdef PAGORA_TEST_XCB
// What a window manager does that matters here: a window asking to be mapped is mapped only
// when the manager gets round to it, so the program's first look finds it not yet exposed.
[[noreturn]] void runSlowWindowManager()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        _exit(1);
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        switch (event->response_type & ~0x80) {
        case XCB_MAP_REQUEST:
            usleep(200 * 1000);
            xcb_map_window(c, reinterpret_cast<xcb_map_request_event_t *>(event)->window);
            break;
        case XCB_CONFIGURE_REQUEST: {
            const auto *request = reinterpret_cast<xcb_configure_request_event_t *>(event);
            uint32_t values[7];
            int n = 0;
            const uint16_t m = request->value_mask;
            if (m & XCB_CONFIG_WINDOW_X) values[n++] = uint32_t(request->x);
            if (m & XCB_CONFIG_WINDOW_Y) values[n++] = uint32_t(request->y);
            if (m & XCB_CONFIG_WINDOW_WIDTH) values[n++] = request->width;
            if (m & XCB_CONFIG_WINDOW_HEIGHT) values[n++] = request->height;
            if (m & XCB_CONFIG_WINDOW_BORDER_WIDTH) values[n++] = request->border_width;
            if (m & XCB_CONFIG_WINDOW_SIBLING) values[n++] = request->sibling;
            if (m & XCB_CONFIG_WINDOW_STACK_MODE) values[n++] = request->stack_mode;
            xcb_configure_window(c, request->window, m, values);
            break;
        }
        default:
            break;
        }
        free(event);
        xcb_flush(c);
    }
    _exit(0);
}
#endif

// Starts the stand-in window manager on the display; true when it runs.
bool startWindowManager()
{
#ifdef PAGORA_TEST_XCB
    managerPid = fork();
    if (managerPid == 0)
        runSlowWindowManager();
    QThread::msleep(200);   // its redirect is in place before the first window
    return managerPid > 0 && waitpid(managerPid, nullptr, WNOHANG) == 0;
#else
    return false;
#endif
}

void stopXvfb()
{
    for (pid_t pid : {managerPid, xvfbPid})
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
}

int distance(QRgb a, const QColor &b)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

} // namespace

class TestWaitWindowScreen : public QObject {
    Q_OBJECT
private slots:
    void textIsOnScreenDuringBusyStep_data();
    void textIsOnScreenDuringBusyStep();
};

void TestWaitWindowScreen::textIsOnScreenDuringBusyStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("sign-in") << QStringLiteral("Conectando con origen de datos ...");
    QTest::newRow("upgrade") << QStringLiteral("Actualizando la estructura de la base de datos ...");
}

void TestWaitWindowScreen::textIsOnScreenDuringBusyStep()
{
    if (!noDisplayReason.isEmpty())
        QSKIP(qPrintable(noDisplayReason));
    QFETCH(QString, text);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));

    showWait(text);
    tFrmWait *wait = tFrmWait::current();
    QVERIFY(wait);
    const QLabel *label = wait->prompt1;
    const QRect area(label->mapToGlobal(QPoint(0, 0)), label->size());
    const QColor background = wait->palette().color(QPalette::Window);
    const QColor ink = label->palette().color(QPalette::WindowText);

    // The two-second step: the thread is busy and processes no event; the picture is taken
    // half-way, as a user would see the screen.
    QThread::msleep(1000);
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    QThread::msleep(1000);
    closeWait();

    int backgroundPixels = 0, inkPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (distance(pixel, background) <= 12)
                ++backgroundPixels;
            else if (distance(pixel, ink) <= 150)
                ++inkPixels;
        }
    const int all = shot.width() * shot.height();
    const QString seen = QStringLiteral("%1 of %2 pixels of the window's colour, %3 of the text's (picture: %4)")
                             .arg(backgroundPixels)
                             .arg(all)
                             .arg(inkPixels)
                             .arg(QDir::temp().filePath(QStringLiteral("pagora-wait-window.png")));
    if (backgroundPixels * 2 < all || inkPixels < 40)
        shot.save(QDir::temp().filePath(QStringLiteral("pagora-wait-window.png")));
    // An unpainted window shows the root window's black, not its own colour; a painted one
    // without its text has no ink.
    QVERIFY2(backgroundPixels * 2 >= all, qPrintable(QStringLiteral("the window is not painted: ") + seen));
    QVERIFY2(inkPixels >= 40, qPrintable(QStringLiteral("the text is not on the screen: ") + seen));
}

int main(int argc, char **argv)
{
    if (!startXvfb()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!startWindowManager()) {
        noDisplayReason = QStringLiteral("the stand-in window manager needs xcb (libxcb1-dev)");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        TestWaitWindowScreen test;
        result = QTest::qExec(&test, argc, argv);
    }
    stopXvfb();
    return result;
}

#include "tst_wait_window_screen.moc"
