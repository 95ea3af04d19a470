#pragma once
#include "controls/messages.h"

#include <QList>
#include <QStringList>

// A scripted service for tests: records every message and answers from a queue.
class RecordingMessageService : public MessageService {
public:
    struct Shown {
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QString details;
    };
    QList<Shown> shown;
    QList<QMessageBox::StandardButton> answers;   // taken in order; default Ok (or Yes)
    QStringList inputAnswers;                     // for inputText; empty list = cancel
    QStringList fileAnswers;                      // for open/save file; empty list = cancel
    QStringList fileFilters;                      // the file types each open/save question offered

    QMessageBox::StandardButton message(QWidget *, const QString &text, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons, const QString &details) override;
    bool inputText(QWidget *, const QString &, const QString &, QString *value) override;
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override;
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override;

    QStringList texts() const;
};

// Installs a fresh recording message service for one test and returns it, so the test can
// read what would have been shown and queue its answers. Messages::setService(nullptr)
// puts the real dialogs back.
RecordingMessageService *installRecordingMessages();
