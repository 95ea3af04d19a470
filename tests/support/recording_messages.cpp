/*
 * Stands in for the program's dialogs: each message is recorded, and each answer comes from a
 * queue the test fills, with a fallback when that queue is empty. installRecordingMessages hands
 * ownership to Messages and keeps a raw pointer for the test.
 */
#include "recording_messages.h"

QMessageBox::StandardButton RecordingMessageService::message(QWidget *, const QString &text,
                                                             QMessageBox::Icon icon,
                                                             QMessageBox::StandardButtons buttons,
                                                             const QString &details)
{
    shown.append({text, icon, buttons, details});
    // A queued answer wins even if that button was not offered; otherwise the fallback is Ok, then
    // Yes, then NoButton when neither was offered.
    if (!answers.isEmpty())
        return answers.takeFirst();
    if (buttons & QMessageBox::Ok)
        return QMessageBox::Ok;
    if (buttons & QMessageBox::Yes)
        return QMessageBox::Yes;
    return QMessageBox::NoButton;
}

bool RecordingMessageService::inputText(QWidget *, const QString &, const QString &, QString *value)
{
    if (inputAnswers.isEmpty())
        return false;
    *value = inputAnswers.takeFirst();
    return true;
}

QString RecordingMessageService::openFileName(QWidget *, const QString &, const QString &, const QString &filter)
{
    // The filter is recorded even when the question is answered as cancelled with an empty name.
    fileFilters << filter;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString RecordingMessageService::saveFileName(QWidget *, const QString &, const QString &, const QString &filter)
{
    fileFilters << filter;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QStringList RecordingMessageService::texts() const
{
    QStringList out;
    for (const auto &s : shown)
        out << s.text;
    return out;
}

RecordingMessageService *installRecordingMessages()
{
    auto recording = std::make_unique<RecordingMessageService>();
    // The pointer is taken before the move, since recording is empty afterwards.
    RecordingMessageService *installed = recording.get();
    Messages::setService(std::move(recording));
    return installed;
}
