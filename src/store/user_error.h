#pragma once
#include <QString>
#include <stdexcept>

// A refusal or failure meant for the user: its text is shown as it stands.
// Every rule of the program refuses by throwing one; windows and commands catch it at
// their boundary and show it through the standard error display. `details` (the server's
// own text, say) goes in the message box's "Detalles" part, for the administrator.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString &message, const QString &details = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_details(details) {}
    const QString &message() const noexcept { return m_message; }
    const QString &details() const noexcept { return m_details; }

private:
    QString m_message;
    QString m_details;
};
