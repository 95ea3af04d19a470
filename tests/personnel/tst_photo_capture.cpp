/*
 * Qt Test cases for the photo capture dialog (Tfcaptura) and the camera window (Tfvistacamara),
 * driven through their public accessors rather than by pixel-hunting on screen. Before each test a
 * recording message service is installed: file paths queued in its fileAnswers are what the
 * open-file prompt returns, and every message box shown lands in its shown list. Pictures are
 * written into one temporary folder, which also receives the TEMP variable. Each test loads a
 * picture either through the open prompt or straight through loadPicture. It then checks the drawn
 * rectangle, the 400 × 400 working picture, the frame's position and the cut-out preview.
 */
#include "app/kit/utils/temp_dir.h"
#include "personnel/windows/camera_window.h"
#include "personnel/windows/photo_capture_dialog.h"
#include "recording_messages.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The photo dialog alone, on real picture files: where a picture is drawn at each zoom, the
// frame's drag limits, what the cut-out holds, the refusals; and the camera window on a
// machine without a camera.
class TestPhotoCapture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every test, so each test starts with empty shown and fileAnswers lists.
    void init();

    // Each row pairs a picture size and zoom with where the picture must land in the 400 × 400
    // working picture. It is fitted on its longer side, scaled by zoom/100 and centred: 800 × 400
    // at 50 gives 200 × 100 at ((400−200)/2, (400−100)/2) = (100, 150).
    void drawnAtZoom_data();
    void drawnAtZoom();
    void dragStopsAtThePanelEdges_data();
    void dragStopsAtThePanelEdges();
    void cutOutIsTheFramedPart();
    void zoomAndDragDoNothingWithoutAPicture();
    void okWithoutAPictureGivesAnEmptyPreview();
    void unreadableFileLeavesThePicturesCleared();
    void phoneSizedPhotographLoads();
    void cancelledFileDialogChangesNothing();
    void noCameraClosesTheCameraWindow();
    void failedCameraKeepsThePicture();

private:
    // Writes a blue picture, optionally painted over, and returns its path, or an empty string if
    // saving fails. The file's suffix chooses its format.
    QString picture(const QString &name, const QSize &size, const std::function<void(QPainter &)> &paint = {});
    void drag(Tfcaptura &dialog, const QPoint &from, const QPoint &to);

    // Holds every picture written here and is also the folder TEMP points to.
    QTemporaryDir m_dir;
    RecordingMessageService *m_messages = nullptr;
};

void TestPhotoCapture::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The camera's hand-over file goes to this run's own folder.
    qputenv("TEMP", m_dir.path().toUtf8());
}

void TestPhotoCapture::init()
{
    m_messages = installRecordingMessages();
}

QString TestPhotoCapture::picture(const QString &name, const QSize &size, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    if (paint) {
        QPainter p(&image);
        paint(p);
    }
    const QString path = m_dir.filePath(name);
    if (!image.save(path))
        return QString();
    return path;
}

// A left-button drag of the frame, as the mouse does it, in the working panel's coordinates.
void TestPhotoCapture::drag(Tfcaptura &dialog, const QPoint &from, const QPoint &to)
{
    CaptureFrame *frame = dialog.cutFrame();
    // Panel coordinates become frame-local by subtracting the frame's position, which only holds
    // while the frame sits directly on the working panel.
    const QPoint grab = from - frame->pos();
    QMouseEvent press(QEvent::MouseButtonPress, grab, frame->mapToGlobal(grab), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(frame, &press);
    // The mouse's place within the frame after the move.
    const QPoint local = to - frame->pos();
    QMouseEvent move(QEvent::MouseMove, local, frame->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
    // Taken again after the move, because the frame has moved by then; the release lands on the
    // same panel point as the move.
    const QPoint after = to - frame->pos();
    QMouseEvent release(QEvent::MouseButtonRelease, after, frame->mapToGlobal(after), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(frame, &release);
}

void TestPhotoCapture::drawnAtZoom_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QRect>("drawn");
    QTest::newRow("landscape 800 × 400 at 100") << QSize(800, 400) << 100 << QRect(0, 100, 400, 200);
    QTest::newRow("landscape 800 × 400 at 50") << QSize(800, 400) << 50 << QRect(100, 150, 200, 100);
    QTest::newRow("square at 100") << QSize(300, 300) << 100 << QRect(0, 0, 400, 400);
    // 300 × 900 fitted to height 400 is 400·300/900 ≈ 133 wide, and (400−133)/2 ≈ 133 sets it in
    // from the left.
    QTest::newRow("portrait 300 × 900 at 100") << QSize(300, 900) << 100 << QRect(133, 0, 133, 400);
    // At 10 the 800 × 400 picture is 40 × 20, centred at (180, 190).
    QTest::newRow("landscape at 10") << QSize(800, 400) << 10 << QRect(180, 190, 40, 20);
}

void TestPhotoCapture::drawnAtZoom()
{
    QFETCH(QSize, size);
    QFETCH(int, zoom);
    QFETCH(QRect, drawn);
    Tfcaptura dialog;
    dialog.show();
    // Queued before pAbrirArchivo so that its file prompt returns this path.
    m_messages->fileAnswers << picture(QStringLiteral("foto.jpg"), size);
    dialog.pAbrirArchivo();
    QVERIFY(dialog.isPictureLoaded());
    QCOMPARE(dialog.zoomBar()->value(), 100);
    dialog.zoomBar()->setValue(zoom);
    QCOMPARE(dialog.drawnRect(), drawn);
    const QImage working = dialog.workingPicture();
    QCOMPARE(working.size(), QSize(400, 400));
    // White around the picture, the picture inside.
    if (drawn.left() > 0)
        QCOMPARE(QColor(working.pixel(drawn.left() - 1, 200)), QColor(Qt::white));
    if (drawn.top() > 0)
        QCOMPARE(QColor(working.pixel(200, drawn.top() - 1)), QColor(Qt::white));
    const QColor inside = working.pixel(drawn.center());
    // Loose bounds rather than exact blue, because the file is saved as JPEG.
    QVERIFY2(inside.blue() > 200 && inside.red() < 60, qPrintable(inside.name()));
    // Every change of zoom cuts again.
    QCOMPARE(dialog.preview().size(), Tfcaptura::kPreviewPanel);
}

void TestPhotoCapture::dragStopsAtThePanelEdges_data()
{
    QTest::addColumn<QPoint>("to");         // where the frame's top-left corner is dragged
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("inside") << QPoint(50, 60) << QPoint(50, 60);
    QTest::newRow("past the left") << QPoint(-40, 60) << QPoint(0, 60);
    QTest::newRow("past the top") << QPoint(50, -25) << QPoint(50, 0);
    // The panel is 411 wide and the frame 200, so its left edge stops at 411 − 200 = 211; bottom
    // likewise 411 − 300 = 111.
    QTest::newRow("past the right") << QPoint(300, 60) << QPoint(211, 60);
    QTest::newRow("past the bottom") << QPoint(50, 500) << QPoint(50, 111);
    QTest::newRow("past both far edges") << QPoint(1000, 1000) << QPoint(211, 111);
}

void TestPhotoCapture::dragStopsAtThePanelEdges()
{
    QFETCH(QPoint, to);
    QFETCH(QPoint, expected);
    Tfcaptura dialog;
    dialog.show();
    // Geometry is asserted only once the window is exposed, so the limits below are measured
    // against the laid-out panel.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.workingPanel()->size(), QSize(411, 411));
    QCOMPARE(dialog.cutFrame()->geometry(), QRect(94, 49, 200, 300));
    dialog.loadPicture(picture(QStringLiteral("arrastre.png"), QSize(800, 400)));
    // Grabbed 10 pixels inside its corner, released with the corner at `to`.
    drag(dialog, QPoint(104, 59), to + QPoint(10, 10));
    QCOMPARE(dialog.cutFrame()->pos(), expected);
}

void TestPhotoCapture::cutOutIsTheFramedPart()
{
    Tfcaptura dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A square picture: left half red, right half green; at zoom 100 it fills the working picture.
    dialog.loadPicture(picture(QStringLiteral("mitades.png"), QSize(400, 400), [](QPainter &p) {
        p.fillRect(0, 0, 200, 400, Qt::red);
        p.fillRect(200, 0, 200, 400, Qt::green);
    }));
    // A move of −94 from the frame's starting x of 94 puts its left edge at 0, covering picture
    // columns 0–199, the red half.
    drag(dialog, QPoint(100, 100), QPoint(6, 100));   // the frame's left edge at 0: all red
    QCOMPARE(dialog.cutFrame()->x(), 0);
    QImage cut = dialog.preview();
    // The cut-out of the 200 × 300 frame comes out 204 × 304.
    QCOMPARE(cut.size(), QSize(204, 304));
    QCOMPARE(QColor(cut.pixel(100, 150)), QColor(Qt::red));
    // +240 would put the edge at 240, but it is clamped to 211, so the frame covers columns
    // 211–410 and its middle column lands in the green half.
    drag(dialog, QPoint(10, 100), QPoint(250, 100));   // as far right as it goes: all green
    QCOMPARE(dialog.cutFrame()->x(), 211);
    cut = dialog.preview();
    QCOMPARE(QColor(cut.pixel(100, 150)), QColor(Qt::green));
    QVERIFY(!dialog.previewLabel()->pixmap().isNull());
}

void TestPhotoCapture::zoomAndDragDoNothingWithoutAPicture()
{
    Tfcaptura dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.zoomBar()->setValue(40);
    // Even with no picture the frame is dragged, and the zoom change must not make a working
    // picture or preview appear.
    drag(dialog, QPoint(100, 100), QPoint(150, 120));
    QVERIFY(!dialog.isPictureLoaded());
    QVERIFY(dialog.workingPicture().isNull());
    QVERIFY(dialog.preview().isNull());
    QVERIFY(dialog.drawnRect().isNull());
}

void TestPhotoCapture::okWithoutAPictureGivesAnEmptyPreview()
{
    Tfcaptura dialog;
    // Queued with zero delay so the click happens inside exec's event loop; otherwise exec would
    // wait forever.
    QTimer::singleShot(0, &dialog, [&dialog] { QTest::mouseClick(dialog.acceptButton(), Qt::LeftButton); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(dialog.preview().isNull());
}

void TestPhotoCapture::unreadableFileLeavesThePicturesCleared()
{
    Tfcaptura dialog;
    dialog.show();
    dialog.loadPicture(picture(QStringLiteral("buena.png"), QSize(300, 300)));
    QVERIFY(!dialog.preview().isNull());
    const QString broken = m_dir.filePath(QStringLiteral("rota.jpg"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Text under a .jpg name, so the open succeeds but decoding fails.
    file.write("esto no es una imagen");
    file.close();
    m_messages->fileAnswers << broken;
    QTest::mouseClick(dialog.openButton(), Qt::LeftButton);
    QCOMPARE(m_messages->shown.size(), 1);
    QVERIFY2(m_messages->shown.first().text.startsWith(QStringLiteral("No es posible leer la imagen «rota.jpg»")),
             qPrintable(m_messages->shown.first().text));
    QCOMPARE(m_messages->shown.first().icon, QMessageBox::Critical);
    QVERIFY(!dialog.isPictureLoaded());
    QVERIFY(dialog.workingPicture().isNull());
    QVERIFY(dialog.preview().isNull());
    // The load must not leave a busy cursor behind after failing.
    QVERIFY(!QApplication::overrideCursor());
}

// 35 megapixels: more than an image may take in memory at full size.
void TestPhotoCapture::phoneSizedPhotographLoads()
{
    // 7000 × 5000 is 35,000,000 pixels.
    QImage image(7000, 5000, QImage::Format_RGB888);
    image.fill(Qt::blue);
    const QString path = m_dir.filePath(QStringLiteral("telefono.jpg"));
    QVERIFY(image.save(path, "JPG", 80));
    // Released before loading so the test's own copy does not add to the memory the dialog needs.
    image = QImage();
    Tfcaptura dialog;
    dialog.show();
    dialog.loadPicture(path);
    QVERIFY(dialog.isPictureLoaded());
    // A 7:5 landscape fits on its width, about 286 high, centred from about y = 57, so (200, 200)
    // is inside the picture.
    QCOMPARE(dialog.drawnRect().width(), 400);
    QCOMPARE(dialog.preview().size(), Tfcaptura::kPreviewPanel);
    const QColor inside = dialog.workingPicture().pixel(200, 200);
    QVERIFY2(inside.blue() > 200 && inside.red() < 60, qPrintable(inside.name()));
}

void TestPhotoCapture::cancelledFileDialogChangesNothing()
{
    Tfcaptura dialog;
    dialog.show();
    dialog.loadPicture(picture(QStringLiteral("antes.png"), QSize(800, 400)));
    dialog.zoomBar()->setValue(60);
    const QImage before = dialog.preview();
    // No path is queued in fileAnswers, so the prompt returns nothing.
    QTest::mouseClick(dialog.openButton(), Qt::LeftButton);   // no file chosen
    QCOMPARE(dialog.zoomBar()->value(), 60);
    QCOMPARE(dialog.preview(), before);
    QVERIFY(m_messages->shown.isEmpty());
}

void TestPhotoCapture::noCameraClosesTheCameraWindow()
{
    Tfvistacamara camera;
    QCOMPARE(camera.windowTitle(), QStringLiteral("Cámara Web"));
    // With no camera the window rejects itself during exec, without any click.
    QCOMPARE(camera.exec(), int(QDialog::Rejected));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Error de cámara, no es posible conectar...")});
    QCOMPARE(m_messages->shown.first().icon, QMessageBox::Critical);
    QVERIFY(!QFile::exists(Tfvistacamara::handOverFile()));
    // The hand-over path comes from temporaryFilePath, which follows the TEMP set in initTestCase.
    QCOMPARE(Tfvistacamara::handOverFile(), temporaryFilePath(QStringLiteral("MiImagen1.bmp")));
    // The second device is not there either.
    QVERIFY(!camera.selectDriver(1));
}

void TestPhotoCapture::failedCameraKeepsThePicture()
{
    Tfcaptura dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.loadPicture(picture(QStringLiteral("conservada.png"), QSize(800, 400)));
    const QImage before = dialog.preview();
    // The camera fails just as above, and the loaded picture, preview and placement must be
    // untouched.
    QTest::mouseClick(dialog.cameraButton(), Qt::LeftButton);
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Error de cámara, no es posible conectar...")});
    QVERIFY(dialog.isPictureLoaded());
    QCOMPARE(dialog.preview(), before);
    // The same placement as an 800 × 400 picture at zoom 100: 400 × 200 at y = 100.
    QCOMPARE(dialog.drawnRect(), QRect(0, 100, 400, 200));
}

// Creates the QApplication the widgets need and runs every private slot above in order.
QTEST_MAIN(TestPhotoCapture)
#include "tst_photo_capture.moc"
