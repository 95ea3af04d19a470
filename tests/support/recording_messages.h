#pragma once
#include "controls/messages.h"

// Installs a fresh recording message service for one test and returns it, so the test can
// read what would have been shown and queue its answers. Messages::setService(nullptr)
// puts the real dialogs back.
inline RecordingMessageService *installRecordingMessages()
{
    auto recording = std::make_unique<RecordingMessageService>();
    RecordingMessageService *installed = recording.get();
    Messages::setService(std::move(recording));
    return installed;
}
