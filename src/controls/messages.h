#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

// Every message box, input box and file dialog of the program goes through this one
// interface, so that tests can read what would be shown and choose the answer.
// The default implementation shows real Qt dialogs captioned with the application title.
class MessageService {
public:
    virtual ~MessageService() = default;

    // Modal message box; returns the button pressed. `details`, when given, goes in the box's
    // "Detalles" part (the server's own text, for the administrator). Save, Discard and Cancel
    // read "Guardar", "No guardar" and "Cancelar".
    virtual QMessageBox::StandardButton message(QWidget *parent, const QString &text,
                                                QMessageBox::Icon icon,
                                                QMessageBox::StandardButtons buttons,
                                                const QString &details) = 0;

    // Free text asked of the user; returns false on cancel.
    virtual bool inputText(QWidget *parent, const QString &title, const QString &label,
                           QString *value) = 0;

    // File to open / to save; an empty text means cancelled.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &dir,
                                 const QString &filter) = 0;
};

namespace Messages {

// The service in force; tests install their own with setService().
MessageService &service();
void setService(std::unique_ptr<MessageService> service);

// Shorthands for the four styles the program uses.
void info(const QString &text, QWidget *parent = nullptr);                  // OK, information icon
void plain(const QString &text, QWidget *parent = nullptr, const QString &details = QString());   // OK, no icon
void error(const QString &text, QWidget *parent = nullptr);                 // OK, error icon
bool confirm(const QString &text, QWidget *parent = nullptr);               // OK/Cancel, question icon

// The standard error display: error icon, OK, and a full stop added when the text's last
// character sorts after "." (a letter, say); texts ending in "..." or "!" stay as they are.
// `details` goes in the box's "Detalles" part.
QString withFullStop(const QString &text);
void showError(const QString &text, QWidget *parent = nullptr, const QString &details = QString());

// "¿Desea guardar los cambios de <caption>?" with Guardar, No guardar and Cancelar.
enum class SaveAnswer { Save, Discard, Cancel };
SaveAnswer askSave(const QString &caption, QWidget *parent = nullptr);

// Runs an action at a command or slot boundary: a UserError or any std::exception is shown
// through the standard error display instead of escaping into the event loop.
// Returns true when the action completed.
bool guard(const std::function<void()> &action, QWidget *parent = nullptr);

}
