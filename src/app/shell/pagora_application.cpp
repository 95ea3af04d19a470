/*
 * Wraps every event dispatch so that an exception escaping a slot or handler is shown as an error
 * message instead of leaving the event loop.
 */
#include "app/shell/pagora_application.h"

#include "controls/messages.h"
#include "store/user_error.h"

PagoraApplication::PagoraApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool PagoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const UserError &e) {
        Messages::showError(e.message(), nullptr, e.details());
    } catch (const std::exception &e) {
        Messages::showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Messages::showError(QStringLiteral("Error inesperado"));
    }
    // After a caught exception the event is reported as not handled.
    return false;
}
