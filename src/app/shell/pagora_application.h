#pragma once
#include <QApplication>

// The program's application object: no exception crosses the event loop. Whatever a slot
// or event handler lets escape is shown through the standard error display.
class PagoraApplication : public QApplication {
    Q_OBJECT
public:
    PagoraApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
