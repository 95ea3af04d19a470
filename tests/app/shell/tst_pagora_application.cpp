/*
 * Checks that an exception escaping a slot during event delivery is shown through the message
 * service instead of crossing the event loop. A UserError's text is shown as it is, while a
 * std::runtime_error is shown as its what() text followed by a period. main builds a
 * PagoraApplication instead of using QTEST_MAIN, because that class does the catching.
 */
#include "app/shell/pagora_application.h"
#include "recording_messages.h"
#include "store/user_error.h"

#include <QPushButton>
#include <QtTest>
#include <stdexcept>

// An exception a slot lets escape is shown, not carried through the event loop.
class TestPagoraApplication : public QObject {
    Q_OBJECT
private slots:
    void exceptionsFromSlotsAreShown_data();
    void exceptionsFromSlotsAreShown();
};

void TestPagoraApplication::exceptionsFromSlotsAreShown_data()
{
    QTest::addColumn<bool>("userError");
    QTest::addColumn<QString>("shown");
    QTest::newRow("refusal") << true << "No hay ningún registro seleccionado ...";
    QTest::newRow("other failure") << false << "fallo interno.";
}

void TestPagoraApplication::exceptionsFromSlotsAreShown()
{
    QFETCH(bool, userError);
    QFETCH(QString, shown);
    auto recording = std::make_unique<RecordingMessageService>();
    RecordingMessageService *messages = recording.get();
    // Messages takes ownership of the recorder; the raw pointer stays usable until the service is
    // replaced.
    Messages::setService(std::move(recording));

    QPushButton button;
    connect(&button, &QPushButton::clicked, this, [userError] {
        if (userError)
            throw UserError(QStringLiteral("No hay ningún registro seleccionado ..."));
        throw std::runtime_error("fallo interno");
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(messages->texts(), QStringList{shown});
    // Uninstalls the recorder, destroying the service that owned it.
    Messages::setService(nullptr);
}

int main(int argc, char *argv[])
{
    PagoraApplication app(argc, argv);
    TestPagoraApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pagora_application.moc"
